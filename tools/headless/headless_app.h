#pragma once
// The program as the developer tools start it: on the build's program folder
// (its shipped database), with throw-away user folders, options held in
// memory, no sound, and a messenger that prints each message on stderr
// instead of waiting for someone to answer it.
//
// A tool chooses the options to store before start-up and may add services
// to config() (file dialogs, a printer); start() then builds the AppModel on
// them and runs its start-up. The services are members declared before the
// model, so they outlive it. The tool keeps what it shows: windows, steps
// and file names stay in the tool.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "app/app_model.h"
#include "app/app_screens.h"
#include "core/services/memory_settings.h"
#include "core/services/messenger.h"
#include "core/services/services.h"
#include "core/services/standard_paths.h"
#include "core/services/steady_clock.h"

namespace orv::headless {

// Prints each message on stderr and answers it as a user pressing OK, or
// with `answer` when it asks a question.
class PrintingMessenger : public SilentMessenger {
 public:
  explicit PrintingMessenger(int answer = msg::No) : answer_(answer) {}
  int msg(const QString& owner, const QString& text, int buttons, int picture) override;

 private:
  int answer_;
};

class HeadlessApp {
 public:
  // Options stored before start-up, as (key, value).
  using Options = std::vector<std::pair<QString, QString>>;
  enum class Messages { Printed, Silent };

  // What a tool gets unless it asks for other options: the operating-point
  // graph stays closed after a calculation.
  static Options defaultOptions();

  explicit HeadlessApp(const Options& options = defaultOptions(), Messages messages = Messages::Printed);
  explicit HeadlessApp(Messages messages) : HeadlessApp(defaultOptions(), messages) {}
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;
  ~HeadlessApp();

  // What start() hands the model; set extra services before it.
  AppConfig& config() { return config_; }
  // Builds the model and starts it; true when the program runs. Call once.
  bool start();

  // After start() has returned true:
  AppModel& model() { return *model_; }
  AppScreens& screens() { return model_->screens(); }

  const FixedPaths& paths() const { return paths_; }
  QString assetsDir() const { return paths_.assetsDir(); }
  QString userDataDir() const { return paths_.userDataDir(); }
  MemorySettingsStore& settings() { return settings_; }

 private:
  QTemporaryDir userData_, userConfig_;
  FixedPaths paths_;
  MemorySettingsStore settings_;
  PrintingMessenger printing_;
  SilentMessenger silent_;
  NullSoundPlayer sound_;
  SteadyClock clock_;
  AppConfig config_;
  std::unique_ptr<AppModel> model_;
};

}  // namespace orv::headless
