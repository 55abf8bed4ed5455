#pragma once
// The whole program, headless, on the shipped database: per-user folders in
// temporary directories, settings in memory, scripted messages and fakes for
// sound and time.
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>

#include "app/app_model.h"
#include "app/app_screens.h"
#include "core/services/memory_settings.h"
#include "core/services/standard_paths.h"
#include "fake_services.h"
#include "scripted_messenger.h"

namespace orv::test {

struct RunningApp {
  QTemporaryDir data, config;
  FixedPaths paths{QStringLiteral(ORV_BIN_DIR), data.path(), config.path()};
  MemorySettingsStore settings;
  ScriptedMessenger messenger;
  FakeSoundPlayer sound;
  FakeClock clock;
  std::unique_ptr<AppModel> app;

  // Options stored before start-up (key -> "0"/"1").
  explicit RunningApp(std::initializer_list<std::pair<const char*, const char*>> options = {}) {
    for (const auto& [k, v] : options) settings.setValue(k, v);
    AppConfig cfg;
    cfg.paths = &paths;
    cfg.settings = &settings;
    cfg.messenger = &messenger;
    cfg.sound = &sound;
    cfg.clock = &clock;
    app = std::make_unique<AppModel>(cfg);
  }
  AppScreens& screens() { return app->screens(); }
  ValueField* field(const char* name) { return app->forms().field("Advanced", name); }
};

}  // namespace orv::test
