#include "screens/about_model.h"

#include <QRegularExpression>

#include "core/forms/window_names.h"
#include "core/services/services.h"
#include "frame/control_bar.h"
#include "orv/version.h"

namespace orv {

namespace {

const QString kCheckCaption = QStringLiteral("Check for updates");

QList<qulonglong> versionParts(const QString& text) {
  QList<qulonglong> parts;
  for (const QString& p : text.split(u'.')) parts << p.toULongLong();
  return parts;
}

}  // namespace

bool isVersionText(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
  return re.match(text).hasMatch();
}

std::optional<int> compareVersions(const QString& a, const QString& b) {
  if (!isVersionText(a) || !isVersionText(b)) return std::nullopt;
  QList<qulonglong> pa = versionParts(a), pb = versionParts(b);
  while (pa.size() < pb.size()) pa << 0;
  while (pb.size() < pa.size()) pb << 0;
  for (qsizetype i = 0; i < pa.size(); ++i)
    if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
  return 0;
}

QString ProgramVersion::text() const {
  return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

ProgramVersion ProgramVersion::running() {
  return {orv::version::major, orv::version::minor, orv::version::revision};
}

AboutModel::AboutModel(FormContext* context, SettingsStore* settings, UrlOpener* urlOpener,
                       QObject* parent)
    : QObject(parent),
      form_(QLatin1String(window::About), context),
      team_(QStringLiteral("TeamPicture"), context),
      settings_(settings),
      urlOpener_(urlOpener),
      running_(ProgramVersion::running()) {
  form_.setCaption(QStringLiteral("About Orvane"));
  team_.setCaption(QStringLiteral("The Orvane Team"));

  form_.addControl(Control::Type::Label, QStringLiteral("Label8"))->setCaption(QStringLiteral("Orvane"));
  versionLabel_ = form_.addControl(Control::Type::Label, QStringLiteral("lblVersion"));
  form_.addControl(Control::Type::Label, QStringLiteral("status"))
      ->setCaption(QStringLiteral("QLPRD004 - Design assistant for electronic ballasts of fluorescent lamps"));
  form_.addControl(Control::Type::Frame, QStringLiteral("CreditsFrame"))->setCaption(QStringLiteral("Credits"));
  const QStringList credits = {
      QStringLiteral("Algorithm Design"),
      QStringLiteral("Helen Marsh, Daniel Okoro"),
      QStringLiteral("Design Consultants"),
      QStringLiteral("Priya Raman, Tomas Lindqvist, Aiko Mori"),
      QStringLiteral("Additional Material"),
      QStringLiteral("Jonas Weber, Clara Duval"),
  };
  for (int i = 0; i < credits.size(); ++i) {
    Control* c = form_.addControl(Control::Type::Label, QStringLiteral("Credits"), i);
    c->setCaption(credits[i]);
    c->setContainer(QStringLiteral("CreditsFrame"));
    c->setTag(i % 2 == 0 ? QStringLiteral("heading") : QString());
  }
  form_.addControl(Control::Type::Button, QStringLiteral("cmdOK"))->setCaption(QStringLiteral("OK"));
  checkButton_ = form_.addControl(Control::Type::Button, QStringLiteral("CmdCheckUpdate"));
  checkButton_->setToolTip(QStringLiteral("Check for newer versions of the Orvane"));
  restoreButton();

  connect(&client_, &update::UpdateClient::stage, this, &AboutModel::onStage);
  connect(&client_, &update::UpdateClient::found, this, &AboutModel::onFound);
  connect(&client_, &update::UpdateClient::error, this, &AboutModel::onError);
  connect(&client_, &update::UpdateClient::closed, this, &AboutModel::onClosed);
}

AboutModel::~AboutModel() { client_.disconnect(this); }

void AboutModel::setRunningVersion(const ProgramVersion& v) {
  running_ = v;
  if (loaded_) versionLabel_->setCaption(QStringLiteral("Version ") + running_.text());
}

void AboutModel::load() {
  if (loaded_) return;
  loaded_ = true;
  versionLabel_->setCaption(QStringLiteral("Version ") + running_.text());
  restoreButton();
  versionFound_.clear();
  urlFound_.clear();
}

void AboutModel::restoreButton() {
  checkButton_->setEnabled(true);
  checkButton_->setCaption(kCheckCaption);
}

void AboutModel::showBox() {
  load();
  form_.show();
}

void AboutModel::ok() {
  form_.playClick();
  closeBox();
}

void AboutModel::closeBox() {
  concluded_ = true;
  client_.close();  // a running check ends with the box
  loaded_ = false;
  form_.unload();
}

void AboutModel::showTeam() {
  // A window with no place of its own opens where the window system puts
  // new windows (the screen's corner): the picture is centred on the box.
  if (!team_.isVisible()) {
    const TwipsRect box = form_.geometry();
    team_.refreshGeometry();  // the view reports the picture's size
    TwipsRect r = team_.geometry();
    if (form_.isVisible() && box.width > 0 && box.height > 0 && r.width > 0 && r.height > 0) {
      r.left = box.left + (box.width - r.width) / 2;
      r.top = box.top + (box.height - r.height) / 2;
      team_.place(r, false);
    }
  }
  team_.show();
}

QStringList AboutModel::teamNames() const {
  QStringList names;
  for (int i = 1; i < 6; i += 2)
    for (const QString& n : form_.control(QStringLiteral("Credits"), i)->caption().split(u','))
      names << n.trimmed();
  return names;
}

void AboutModel::startAboutUpdateCheck() {
  load();
  checkButton_->setEnabled(false);
  checkButton_->setCaption(QStringLiteral("Checking ..."));
  form_.show();
  checkForUpdate(false);
}

QString AboutModel::updateHost() const {
  return settings_ ? settings_->value(QLatin1String(kHostKey), QString()).trimmed() : QString();
}

void AboutModel::checkForUpdate(bool hidden) {
  hidden_ = hidden;
  versionFound_.clear();
  urlFound_.clear();
  const QString host = updateHost();
  if (host.isEmpty() || !update::isValidHostName(host)) {
    // Nothing is sent anywhere; a check that is already running goes on.
    if (!hidden_)
      report(host.isEmpty()
                 ? QStringLiteral("Update check not configured : no update server has been set "
                                  "(setting UpdateHost)")
                 : QStringLiteral("Update check not configured : the setting UpdateHost is not a "
                                  "valid host name"),
             1);
    if (client_.isIdle()) restoreButton();
    return;
  }
  if (client_.isIdle()) {
    checking_ = true;
    concluded_ = false;
    versionSeen_ = urlSeen_ = false;
  }
  client_.fetch(host, port_, host, QStringLiteral("http://") + host + QStringLiteral("/index.html"),
                QLatin1String(kTagVersion), QLatin1String(kTagUrl));
}

void AboutModel::report(const QString& text, int picture) {
  if (Messenger* m = form_.context() ? form_.context()->messenger : nullptr)
    m->msg(form_.name(), text, msg::Ok, picture);
}

void AboutModel::onStage(const QString& text) { checkButton_->setCaption(text); }

// A check that ends without an answer or an error of its own says why.
void AboutModel::onClosed() {
  const bool unanswered = checking_ && !concluded_;
  checking_ = false;
  concluded_ = true;
  if (unanswered && !hidden_) report(QStringLiteral("Update check error : ") + unansweredReason(), 3);
  restoreButton();
}

QString AboutModel::unansweredReason() const {
  const update::TagScanner& s = client_.scanner();
  if (client_.received() == 0) return QStringLiteral("the update server closed the connection without a reply");
  static const QRegularExpression success(QStringLiteral("^HTTP/[0-9.]+ 2[0-9][0-9]( |$)"));
  const QString& status = s.firstLine();
  if (status.startsWith(QLatin1String("HTTP/")) && !success.match(status).hasMatch()) {
    static const QRegularExpression moved(QStringLiteral("^HTTP/[0-9.]+ 3[0-9][0-9]"));
    return QStringLiteral("the update server answered '%1' instead of sending the update page").arg(status) +
           (moved.match(status).hasMatch() ? QStringLiteral(" (the page has moved; the check does not follow it)")
                                           : QString());
  }
  if (!versionSeen_)
    return s.refused().contains(QLatin1String(kTagVersion))
               ? QStringLiteral("the version number in the update server's reply could not be read")
               : QStringLiteral("the update server's reply held no version number");
  return s.refused().contains(QLatin1String(kTagUrl))
             ? QStringLiteral("the download address in the update server's reply could not be read (it is too long "
                              "or holds characters that are not allowed)")
             : QStringLiteral("the update server's reply held no download address");
}

void AboutModel::onError(int, const QString& description) {
  concluded_ = true;
  if (!hidden_) report(QStringLiteral("Update check error : ") + description, 3);
}

// An empty value is an answer too: it is judged like any other.
void AboutModel::onFound(const QString& tag, const QString& value) {
  if (tag == QLatin1String(kTagVersion)) {
    versionFound_ = value;
    versionSeen_ = true;
  }
  if (tag == QLatin1String(kTagUrl)) {
    urlFound_ = value;
    urlSeen_ = true;
  }
  if (versionSeen_ && urlSeen_ && !concluded_) decide();
}

std::optional<QUrl> AboutModel::acceptableDownloadUrl(const QString& text) const {
  const QUrl url(text, QUrl::StrictMode);
  if (!isWebAddress(url) || !url.userInfo().isEmpty()) return std::nullopt;
  QStringList allowed{updateHost()};
  if (settings_)
    for (const QString& h : settings_->value(QLatin1String(kDownloadHostsKey), QString()).split(u','))
      if (update::isValidHostName(h.trimmed())) allowed << h.trimmed();
  for (const QString& h : allowed)
    if (!h.isEmpty() && url.host().compare(h, Qt::CaseInsensitive) == 0) return url;
  return std::nullopt;
}

void AboutModel::decide() {
  concluded_ = true;
  client_.close();
  const std::optional<int> cmp = compareVersions(versionFound_, running_.text());
  if (!cmp) {
    if (!hidden_)
      report(QStringLiteral("Update check error : the update server sent no valid version number"), 3);
    return;
  }
  if (*cmp > 0) {
    const std::optional<QUrl> url = acceptableDownloadUrl(urlFound_);
    if (!url) {
      if (!hidden_)
        report(QStringLiteral("Update check error : the download address offered by the update "
                              "server is not acceptable"),
               3);
      return;
    }
    Messenger* m = form_.context() ? form_.context()->messenger : nullptr;
    const QString shown = url->toString(QUrl::FullyEncoded);
    if (m && m->msg(form_.name(),
                    QStringLiteral("A newer version (v") + versionFound_ +
                        QStringLiteral(") of the Orvane is available. Do you wish to download it ?") +
                        QStringLiteral("¬¬") + shown,
                    msg::YesNo, 2) == msg::Yes &&
        urlOpener_)
      urlOpener_->open(*url);
  } else if (!hidden_) {
    report(QStringLiteral("You have the most current version installed"), 1);
  }
  closeBox();
}

}  // namespace orv
