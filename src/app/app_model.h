#pragma once
// The headless application: it owns the window models, the design database,
// the options, window positions and click sound, holds the services it was
// given, and runs the start-up and shutdown roads. Views are built on it;
// tests run it on a fixture database without widgets.
//
// Later parts plug in through the hook structs: what start-up calls of the
// catalogue and the screens, and what the shutdown road needs of the views.
#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "catalogue/browser_control.h"
#include "catalogue/browser_form.h"
#include "catalogue/selection_state.h"
#include "core/click_sound.h"
#include "core/copy_lock.h"
#include "core/db/database.h"
#include "core/db/working_copy.h"
#include "core/design_stamp.h"
#include "core/design_values.h"
#include "core/forms/form_context.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/options.h"
#include "core/services/messenger.h"
#include "core/splash.h"
#include "core/wait_model.h"
#include "core/window_positions.h"

namespace orv {

class Paths;
class SettingsStore;
class Messenger;
class SoundPlayer;
class Clock;
class FileDialogs;
class UrlOpener;
class LocalFileOpener;
class WaitIndicator;
class PrinterDialog;
class AppScreens;

// The services the application is given. Every pointer must outlive the
// AppModel; all but the first five may stay empty.
struct AppConfig {
  Paths* paths = nullptr;
  SettingsStore* settings = nullptr;
  Messenger* messenger = nullptr;
  SoundPlayer* sound = nullptr;
  Clock* clock = nullptr;
  FileDialogs* fileDialogs = nullptr;
  UrlOpener* urlOpener = nullptr;
  // Opens the text reports the program writes.
  LocalFileOpener* localFileOpener = nullptr;
  WaitIndicator* wait = nullptr;
  // The printer dialog; without one, printing says no printer is available.
  PrinterDialog* printerDialog = nullptr;
  // Set while a wait box is open: command dispatch refuses a second command.
  BusyState* busy = nullptr;
  QLocale locale = QLocale();
  // Version numbers of the running program (the build's by default).
  int major = -1, minor = -1, revision = -1;
};

// What start-up calls of parts built later. An empty hook means the part is
// not there yet and its step is skipped.
struct StartupHooks {
  std::function<void()> loadWebLinks;
  // A default catalogue selection: kind 0 IC, 1 line input, 2 lamp,
  // 3 configuration, found by name and committed. May throw to fail start-up.
  std::function<void(int kind, const QString& name)> findDefaultSelection;
  std::function<void()> performInitialisationAndChecking;
  // Shows the start screen (the advanced one when asked). Empty: the main
  // window is shown at its saved position.
  std::function<void(bool advanced)> showStartScreen;
  // Lets the views paint while start-up works (the start-up window fades in).
  std::function<void()> processEvents;
};

class AppModel : public QObject {
  Q_OBJECT
 public:
  // AlreadyRunning: another copy of the program runs for this user; this
  // one changed nothing and must end.
  enum class StartupResult { Running, Failed, DatabaseUnavailable, AlreadyRunning };

  explicit AppModel(AppConfig config, QObject* parent = nullptr);
  ~AppModel() override;

  const AppConfig& config() const { return config_; }
  Messenger& messenger() const { return *config_.messenger; }
  // The program-wide messenger (config().messenger); a long check can set
  // a taker on it that answers every message for a while.
  RoutedMessenger& messageRoute() { return route_; }
  const Paths& paths() const { return *config_.paths; }
  FormContext& context() { return context_; }
  FormRegistry& forms() { return forms_; }
  MissingFields& missingFields() { return missing_; }
  Database& database() { return database_; }
  Options& options() { return *options_; }
  WindowPositionStore& positions() { return *positions_; }
  ClickSound& clickSound() { return *clickSound_; }
  Splash& splash() { return *splash_; }
  // The main window ("Simple"), first in the registry.
  FormModel& simple();
  // The design screens, their toolbars and the calculation around them.
  AppScreens& screens() { return *screens_; }
  StartupHooks& startupHooks() { return startupHooks_; }
  // The design catalogue: the selection state, the catalogue engine with
  // its upward hooks, and the item browser window.
  catalogue::SelectionState& selection() { return *selection_; }
  catalogue::BrowserControl& catalogue() { return *catalogue_; }
  catalogue::BrowserForm& browserForm() { return *browserForm_; }
  // The design values the search, the component calculator and the
  // designers share.
  DesignValues& designValues() { return designValues_; }
  // The design the program works on; the windows showing an earlier one
  // say that they are out of date.
  DesignStamp& designStamp() { return designStamp_; }

  // "Version 1.0.0" and "v 1.0.0".
  QString versionText() const;
  QString releaseText() const;

  // The start-up road up to the start-up window's 3000 ms wait. On failure
  // the user has been told and the program must end (finished() was emitted).
  StartupResult startup();
  int stage() const { return stage_; }
  bool startupComplete() const { return startupComplete_; }
  const WorkingCopyOutcome& workingCopy() const { return workingCopy_; }

  // The shutdown road (the main window is closed or Quit chosen): save the
  // main window's position, close the database, unload every other window,
  // unload the main window, then finished(0).
  void shutdown();
  // The same road, asked for by the options window in start-up mode.
  void emergencyQuit();
  bool isShuttingDown() const { return shuttingDown_; }

 signals:
  // The program ends with this exit code.
  void finished(int exitCode);

 private:
  void showStartScreen();
  void wireCatalogue();
  void fail(const QString& title, const QString& text);

  // Every part gets this one; it hands messages to the given messenger.
  RoutedMessenger route_;
  AppConfig config_;
  StartupHooks startupHooks_;
  DesignStamp designStamp_;
  FormContext context_;
  MissingFields missing_;
  FormRegistry forms_;
  Database database_;
  // Held from the start of start-up until this model ends.
  std::unique_ptr<CopyLock> copyLock_;
  std::unique_ptr<ClickSound> clickSound_;
  std::unique_ptr<WindowPositionStore> positions_;
  // Which of the settings' troubles were told in this run: a file that
  // could not be read (which is not written either) and a write that failed.
  struct SettingsTold {
    bool unread = false, unsaved = false;
  };
  SettingsTold optionsTold_, placesTold_;
  std::unique_ptr<AppScreens> screens_;
  std::unique_ptr<Options> options_;
  std::unique_ptr<Splash> splash_;
  std::unique_ptr<catalogue::SelectionState> selection_;
  std::unique_ptr<catalogue::BrowserControl> catalogue_;
  std::unique_ptr<catalogue::BrowserForm> browserForm_;
  WorkingCopyOutcome workingCopy_;
  DesignValues designValues_;
  int stage_ = 0;
  bool startupComplete_ = false;
  bool shuttingDown_ = false;
};

}  // namespace orv
