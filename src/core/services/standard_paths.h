#pragma once
// The program's places on a real installation, and fixed places for tests.
#include <QString>

#include "core/services/services.h"

namespace orv {

// Assets next to the executable; user data and config in the per-user
// locations of the platform (QStandardPaths AppDataLocation and
// AppConfigLocation), created on first use.
class StandardPaths : public Paths {
 public:
  QString programDir() const override;
  QString assetsDir() const override;
  QString userDataDir() const override;
  QString userConfigDir() const override;
};

// Paths given by the caller (tests, or a run pointed at other folders).
class FixedPaths : public Paths {
 public:
  FixedPaths(QString program, QString userData, QString userConfig)
      : program_(std::move(program)), data_(std::move(userData)), config_(std::move(userConfig)) {}
  QString programDir() const override { return program_; }
  QString assetsDir() const override { return program_; }
  QString userDataDir() const override { return data_; }
  QString userConfigDir() const override { return config_; }

 private:
  QString program_, data_, config_;
};

// Files the program finds through its Paths.
namespace place {
QString shippedDatabase(const Paths& p);  // <assets>/Data/ORV.db (read-only)
QString workingDatabase(const Paths& p);  // <user data>/ORV.db
QString copyLock(const Paths& p);         // <user data>/ORV.db.lock (held by the copy that runs)
QString positionFile(const Paths& p);     // <user config>/config.ini
QString clickSound(const Paths& p);       // <assets>/sounds/Click1.wav
QString traceFile(const Paths& p);        // <user data>/CCBomDebug.txt (the calculation trace)
}  // namespace place

}  // namespace orv
