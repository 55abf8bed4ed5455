#include "core/services/standard_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace orv {

namespace {
QString ensured(QStandardPaths::StandardLocation where) {
  const QString dir = QStandardPaths::writableLocation(where);
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir;
}
}  // namespace

QString StandardPaths::programDir() const { return QCoreApplication::applicationDirPath(); }
QString StandardPaths::assetsDir() const { return programDir(); }
QString StandardPaths::userDataDir() const { return ensured(QStandardPaths::AppDataLocation); }
QString StandardPaths::userConfigDir() const { return ensured(QStandardPaths::AppConfigLocation); }

namespace place {
QString shippedDatabase(const Paths& p) { return QDir(p.assetsDir()).filePath(QStringLiteral("Data/ORV.db")); }
QString workingDatabase(const Paths& p) { return QDir(p.userDataDir()).filePath(QStringLiteral("ORV.db")); }
QString copyLock(const Paths& p) { return workingDatabase(p) + QStringLiteral(".lock"); }
QString positionFile(const Paths& p) { return QDir(p.userConfigDir()).filePath(QStringLiteral("config.ini")); }
QString clickSound(const Paths& p) { return QDir(p.assetsDir()).filePath(QStringLiteral("sounds/Click1.wav")); }
QString traceFile(const Paths& p) { return QDir(p.userDataDir()).filePath(QStringLiteral("CCBomDebug.txt")); }
}  // namespace place

}  // namespace orv
