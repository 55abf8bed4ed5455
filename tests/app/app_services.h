#pragma once
// The services a headless program is given in the application tests:
// per-user folders in temporary directories, settings in memory, scripted
// messages and fakes for sound and time, on a program folder (the build's
// by default, with the shipped database).
#include <QString>
#include <QTemporaryDir>

#include "app/app_model.h"
#include "core/services/memory_settings.h"
#include "core/services/standard_paths.h"
#include "fake_services.h"
#include "scripted_messenger.h"

namespace orv::test {

// The configuration of a headless program on these services.
inline AppConfig headlessConfig(Paths& paths, SettingsStore& settings, ScriptedMessenger& messenger,
                                FakeSoundPlayer& sound, FakeClock& clock, FakeFileDialogs& dialogs) {
  AppConfig cfg;
  cfg.paths = &paths;
  cfg.settings = &settings;
  cfg.messenger = &messenger;
  cfg.sound = &sound;
  cfg.clock = &clock;
  cfg.fileDialogs = &dialogs;
  return cfg;
}

struct AppServices {
  explicit AppServices(const QString& programDir = QStringLiteral(ORV_BIN_DIR))
      : paths(programDir, data.path(), config.path()) {}

  // The configuration of a program of the given version (-1: the build's).
  AppConfig appConfig(int major = -1, int minor = -1, int revision = -1) {
    AppConfig cfg = headlessConfig(paths, settings, messenger, sound, clock, dialogs);
    cfg.major = major, cfg.minor = minor, cfg.revision = revision;
    return cfg;
  }

  QTemporaryDir data, config;
  FixedPaths paths;
  MemorySettingsStore settings;
  ScriptedMessenger messenger;
  FakeSoundPlayer sound;
  FakeClock clock;
  FakeFileDialogs dialogs;  // cancels every box it is not given an answer for
};

}  // namespace orv::test
