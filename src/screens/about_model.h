#pragma once
// The About box: product name, version, credits, the team picture and the
// update check. The box is a FormModel ("About") so views, printing and the
// project loader see it like every other window; the team picture is a
// window of its own ("TeamPicture") with no controls.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "core/forms/form_model.h"
#include "screens/update_client.h"

namespace orv {

class SettingsStore;
class UrlOpener;

// "1", "1.2", "1.2.3" or "1.2.3.4": digits separated by single dots.
bool isVersionText(const QString& text);
// Numeric comparison part by part (missing parts count as 0): <0, 0, >0;
// nothing when either text is not a version.
std::optional<int> compareVersions(const QString& a, const QString& b);

struct ProgramVersion {
  int major = 0, minor = 0, revision = 0;
  QString text() const;  // "major.minor.revision"
  static ProgramVersion running();  // this build's version
};

class AboutModel : public QObject {
  Q_OBJECT
 public:
  // Setting keys (SettingsStore): the update host (empty: no check), and a
  // comma-separated list of further hosts a download address may point to.
  static constexpr const char* kHostKey = "UpdateHost";
  static constexpr const char* kDownloadHostsKey = "UpdateDownloadHosts";
  static constexpr const char* kTagVersion = "(orv-version)";
  static constexpr const char* kTagUrl = "(orv-url)";

  AboutModel(FormContext* context, SettingsStore* settings, UrlOpener* urlOpener,
             QObject* parent = nullptr);
  ~AboutModel() override;

  FormModel& form() { return form_; }
  FormModel& teamForm() { return team_; }
  update::UpdateClient& client() { return client_; }

  // The version the check compares with (the build's by default).
  void setRunningVersion(const ProgramVersion& v);
  const ProgramVersion& runningVersion() const { return running_; }
  // The update host's port: 80; tests point it at a local server.
  void setUpdatePort(quint16 port) { port_ = port; }

  bool isLoaded() const { return loaded_; }
  // Shows the box, not modal, loading it first when it is not loaded
  // (a fresh version label and button).
  void showBox();
  // cmdOK: click sound, then the box closes.
  void ok();
  // Closes the box; a running check ends with it.
  void closeBox();
  // A click on the credits: the team picture, not modal.
  void showTeam();
  // The people named in the credits, in credit order.
  QStringList teamNames() const;
  // The toolbar's update command and the box's own button.
  void startAboutUpdateCheck();
  // A hidden check shows neither its errors nor the up-to-date message.
  void checkForUpdate(bool hidden);

  const QString& versionFound() const { return versionFound_; }
  const QString& urlFound() const { return urlFound_; }
  Control* checkButton() const { return checkButton_; }

  // The address a download may be offered at: http or https, a host from
  // the allow-list (the update host and the configured download hosts), no
  // user name or password. Nothing when it is not acceptable.
  std::optional<QUrl> acceptableDownloadUrl(const QString& text) const;

 private:
  void load();
  void onStage(const QString& text);
  void onFound(const QString& tag, const QString& value);
  void onError(int number, const QString& description);
  void onClosed();
  void decide();
  // Why a check ended without an answer when nothing else said so.
  QString unansweredReason() const;
  void restoreButton();
  void report(const QString& text, int picture);
  QString updateHost() const;

  FormModel form_;
  FormModel team_;
  SettingsStore* settings_;
  UrlOpener* urlOpener_;
  update::UpdateClient client_;
  ProgramVersion running_;
  quint16 port_ = 80;
  bool loaded_ = false;
  bool hidden_ = false;
  // A check this box started is running; it has ended with something said
  // (an answer, an error) or been ended by the box.
  bool checking_ = false;
  bool concluded_ = false;
  bool versionSeen_ = false, urlSeen_ = false;
  QString versionFound_, urlFound_;
  Control* versionLabel_ = nullptr;
  Control* checkButton_ = nullptr;
};

}  // namespace orv
