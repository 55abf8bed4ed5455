#include "app/app_model.h"

#include "app/app_screens.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "catalogue/ic/target_traits.h"
#include "core/item_kind.h"
#include "core/services/messenger.h"
#include "core/services/services.h"
#include "core/services/standard_paths.h"
#include "orv/version.h"

namespace orv {

namespace {

// The four selections a start makes, each found by its name. The stage is
// the start-up failure message's number while that selection is made.
struct DefaultSelection {
  int stage;
  ItemKind kind;
  const char* name;
};
constexpr DefaultSelection kDefaults[] = {
    {0, KindTarget, "QL4010"},
    {1, KindInput, "90 to 265VAC/500VDC"},
    {2, KindLamp, "T5 28W"},
    {3, KindConfiguration, "Single lamp/current-mode heating"},
};
static_assert(ic::targetIndexOf(kDefaults[0].name) >= 0, "the default IC is one of the ten the program models");

const QString kAppLocation = QStringLiteral("AppLocation");
const QString kAppVersion = QStringLiteral("AppVersion");

}  // namespace

AppModel::AppModel(AppConfig config, QObject* parent) : QObject(parent), config_(std::move(config)) {
  if (!config_.paths || !config_.settings || !config_.messenger || !config_.sound || !config_.clock)
    throw std::invalid_argument("AppModel needs paths, settings, messenger, sound and clock");
  route_.setTarget(config_.messenger);
  config_.messenger = &route_;
  if (config_.major < 0) {
    config_.major = version::major;
    config_.minor = version::minor;
    config_.revision = version::revision;
  }

  missing_.setMessenger(config_.messenger);
  forms_.setMessenger(config_.messenger);
  database_.setMessenger(config_.messenger);

  clickSound_ = std::make_unique<ClickSound>(*config_.sound, *config_.clock);
  context_.missing = &missing_;
  context_.messenger = config_.messenger;
  context_.locale = config_.locale;
  context_.clickSound = [this] { clickSound_->play(); };
  context_.design = &designStamp_;

  positions_ = std::make_unique<WindowPositionStore>(place::positionFile(*config_.paths));
  // Settings that cannot be read or written would be lost without a word:
  // the first failure of each kind is told, with the file. A file that could
  // not be read is not written either, which its message says too.
  auto tell = [this](SettingsTold* told, bool read, const QString& what) {
    return [this, told, read, what](const QString& where, const QString& why) {
      if (read ? told->unread : told->unsaved) return;
      told->unsaved = true;
      if (read) told->unread = true;
      config_.messenger->systemBox(QString(), what + QStringLiteral("\n\n'%1': %2").arg(where, why),
                                   Messenger::Icon::Warning);
    };
  };
  config_.settings->setWriteFailed(tell(
      &optionsTold_, false, QStringLiteral("The options could not be saved: changes to them last only until Orvane ends.")));
  config_.settings->setReadFailed(tell(&optionsTold_, true,
                                       QStringLiteral("Could not read the options: Orvane starts with the default "
                                                      "options, and changes to them last only until it ends.")));
  positions_->setWriteFailed(tell(
      &placesTold_, false, QStringLiteral("The window places could not be saved: windows open where they were last saved.")));
  positions_->setReadFailed(tell(&placesTold_, true,
                                 QStringLiteral("Could not read the window places: windows open at places of their own, "
                                                "and their places are not saved.")));

  screens_ = std::make_unique<AppScreens>(*this);  // the main window registers first

  options_ = std::make_unique<Options>(&context_, *config_.settings);
  forms_.add(&options_->form());
  options_->hooks().emergencyQuit = [this] { emergencyQuit(); };

  clickSound_->setSilenced([this] { return options_->isSet(QStringLiteral("nosounds")); });
  positions_->setRememberPositions([this] { return options_->isSet(QStringLiteral("rememberwindowpositions")); });

  splash_ = std::make_unique<Splash>(&context_);
  connect(splash_.get(), &Splash::fadeOutFinished, this, &AppModel::showStartScreen);
  connect(splash_.get(), &Splash::optionsRequested, this, [this] { options_->configShow(true); });
  wireCatalogue();
  screens_->wire();
}

AppModel::~AppModel() {
  config_.settings->setWriteFailed(nullptr);  // the store outlives this model
  config_.settings->setReadFailed(nullptr);
  forms_.remove(browserForm_.get());
  forms_.remove(&options_->form());
  screens_.reset();
}

FormModel& AppModel::simple() { return screens_->simple().form(); }

QString AppModel::versionText() const {
  return QStringLiteral("Version %1.%2.%3").arg(config_.major).arg(config_.minor).arg(config_.revision);
}

QString AppModel::releaseText() const {
  return QStringLiteral("v %1.%2.%3").arg(config_.major).arg(config_.minor).arg(config_.revision);
}

void AppModel::fail(const QString& title, const QString& text) {
  splash_->setBusy(false);
  config_.messenger->systemBox(title, text, Messenger::Icon::Critical);
  splash_->unload();
  emit finished(1);
}

AppModel::StartupResult AppModel::startup() {
  stage_ = 0;
  startupComplete_ = false;
  SettingsStore& settings = *config_.settings;
  try {
    // Before anything is written: a second copy on the same working copy
    // and settings would overwrite the rows and options the first one saves.
    copyLock_ = std::make_unique<CopyLock>(place::copyLock(*config_.paths));
    switch (copyLock_->take()) {
      case CopyLock::Outcome::Taken:
        break;
      case CopyLock::Outcome::Held: {
        const QString holder = copyLock_->detail();
        copyLock_.reset();
        fail(QStringLiteral("Orvane"),
             QStringLiteral("Orvane is already running for this user (%1), on the database '%2'.\n\nTwo copies at "
                            "once would overwrite each other's lamps, cores and options, so this one ends without "
                            "changing anything. Use the copy that is running, or close it and start Orvane again.")
                 .arg(holder, QDir::toNativeSeparators(place::workingDatabase(*config_.paths))));
        return StartupResult::AlreadyRunning;
      }
      case CopyLock::Outcome::Unusable:
        config_.messenger->systemBox(
            QStringLiteral("Orvane"),
            QStringLiteral("Orvane could not make sure that no other copy of it is running for this user: the lock "
                           "file '%1' cannot be used (%2). Start only one copy at a time, or two would overwrite each "
                           "other's lamps, cores and options. Once the lock file can be made there (remove what stands "
                           "at its name, or make room on the disk), the next start checks again.")
                .arg(QDir::toNativeSeparators(copyLock_->path()), copyLock_->detail()),
            Messenger::Icon::Warning);
        break;
    }
    // Program folder and version of this run; a stored version that differs
    // (and is not empty, as on a first run) means an upgrade.
    const QString version = versionText();
    const QString folder = QDir::toNativeSeparators(config_.paths->programDir());
    if (settings.value(kAppLocation, QString()) != folder) settings.setValue(kAppLocation, folder);
    const QString stored = settings.value(kAppVersion, QString());
    const bool firstRun = stored.isEmpty();
    const bool upgrade = !firstRun && stored != version;

    // The per-user working copy of the design database, then the connection.
    // The version is stored only once the new copy is in place, so an
    // upgrade stopped half-way is done again at the next start.
    workingCopy_ = prepareWorkingCopy(place::shippedDatabase(*config_.paths),
                                      place::workingDatabase(*config_.paths), upgrade, config_.messenger,
                                      !firstRun);
    const bool blocked = workingCopy_.kind == WorkingCopyOutcome::Kind::Blocked;
    if (stored != version && workingCopy_.kind != WorkingCopyOutcome::Kind::CopyFailed &&
        workingCopy_.kind != WorkingCopyOutcome::Kind::InUse && !blocked)
      settings.setValue(kAppVersion, version);
    const QString workingPath = place::workingDatabase(*config_.paths);
    if (blocked || !database_.open(workingPath)) {
      const QFileInfo info(workingPath);
      QString why = database_.lastError();
      if (blocked)
        why = workingCopy_.error;
      else if (!info.exists())
        why = workingCopy_.kind == WorkingCopyOutcome::Kind::CopyFailed
                  ? QStringLiteral("it is missing, and the shipped database '%1' could not be copied there (%2). %3")
                        .arg(QDir::toNativeSeparators(place::shippedDatabase(*config_.paths)), workingCopy_.error,
                             QFileInfo(place::shippedDatabase(*config_.paths)).isFile()
                                 ? QStringLiteral("Make room on that disk (or let its folder be written), then start "
                                                  "Orvane again.")
                                 : QStringLiteral("Install Orvane again."))
                  : QStringLiteral("it is missing");
      else if (info.isDir())
        why = QStringLiteral("it is a folder");
      else if (!info.isReadable())
        why = QStringLiteral("it is not readable");
      else if (!info.isWritable())
        why = QStringLiteral("it is not writable");
      else if (database_.lastErrorWasLocked())
        why = QStringLiteral("it is in use by another program (%1)").arg(database_.lastError());
      else if (why.trimmed().isEmpty())
        why = QStringLiteral("it could not be opened");
      fail(QStringLiteral("Orvane initialisation error"),
           QStringLiteral("Could not open Orvane Database\n\n'%1': %2").arg(QDir::toNativeSeparators(workingPath), why));
      return StartupResult::DatabaseUnavailable;
    }

    splash_->setRelease(releaseText());
    splash_->beginFadeIn();
    splash_->setBusy(true);
    if (startupHooks_.processEvents) startupHooks_.processEvents();
    if (startupHooks_.loadWebLinks) startupHooks_.loadWebLinks();
    clickSound_->setSoundEnabled(false);  // the selections below make no sound
    options_->loadAll();

    for (const auto& d : kDefaults) {
      stage_ = d.stage;
      if (startupHooks_.findDefaultSelection)
        startupHooks_.findDefaultSelection(d.kind, QString::fromUtf8(d.name));
    }
    stage_ = 4;
    stage_ = 12;
    startupComplete_ = true;
    if (startupHooks_.performInitialisationAndChecking) startupHooks_.performInitialisationAndChecking();
    stage_ = 13;
    clickSound_->setSoundEnabled(true);
    stage_ = 14;
    splash_->enableSplashTimer();
    return StartupResult::Running;
  } catch (...) {
    fail(QStringLiteral("ORV"), QStringLiteral("Orvane Initialisation error : Stage ") + QString::number(stage_));
    return StartupResult::Failed;
  }
}

void AppModel::showStartScreen() {
  const bool advanced = options_->isSet(QStringLiteral("start_in_advanced_screen"));
  if (startupHooks_.showStartScreen)
    startupHooks_.showStartScreen(advanced);
  else
    positions_->showFormAtSavedPosition(simple(), false);
}

void AppModel::shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  positions_->saveFormPosition(simple());
  database_.close();
  // A copy: unload handlers may take windows out of the collection.
  const std::vector<FormModel*> others = forms_.forms();
  for (FormModel* f : others)
    if (f != &simple()) f->unload();
  simple().unload();
  emit finished(0);
}

void AppModel::emergencyQuit() { shutdown(); }

}  // namespace orv
