#include "core/services/qsettings_store.h"

#include <QDir>
#include <QFileInfo>

namespace orv {

namespace {
const QString kGroup = QStringLiteral("Configure");

// Why the settings file could not be written, as far as the file system tells.
QString whyNotWritten(const QString& file, QSettings::Status status) {
  if (status == QSettings::FormatError) return QStringLiteral("the file is not in a settings format");
  const QFileInfo info(file);
  if (info.isDir()) return QStringLiteral("it is a folder");
  if (info.exists() && !info.isWritable()) return QStringLiteral("the file is not writable");
  // The nearest folder on the way that exists decides whether the file can be made.
  QFileInfo up(info.absolutePath());
  while (!up.exists() && up.absoluteFilePath() != up.absolutePath()) up = QFileInfo(up.absolutePath());
  if (up.exists() && !up.isDir())
    return QStringLiteral("'%1' is a file, so the folder cannot be made").arg(QDir::toNativeSeparators(up.absoluteFilePath()));
  if (up.exists() && !up.isWritable())
    return QStringLiteral("the folder '%1' is not writable").arg(QDir::toNativeSeparators(up.absoluteFilePath()));
  return QStringLiteral("the file could not be written");
}
}  // namespace

QSettingsStore::QSettingsStore()
    : s_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvane"),
                                     QStringLiteral("Orvane"))) {
  s_->beginGroup(kGroup);
}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : s_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {
  s_->beginGroup(kGroup);
}

// A value that is not text (a list written by something else) reads as the
// default, like a missing one.
QString QSettingsStore::value(const QString& key, const QString& defaultValue) const {
  const QVariant v = s_->value(key);
  if (!v.isValid() || !v.canConvert<QString>() || v.typeId() == QMetaType::QStringList) return defaultValue;
  return v.toString();
}

void QSettingsStore::setValue(const QString& key, const QString& value) {
  s_->setValue(key, value);
  flush();
}

void QSettingsStore::remove(const QString& key) {
  s_->remove(key);
  flush();
}

void QSettingsStore::flush() {
  s_->sync();
  if (s_->status() == QSettings::NoError) return;
  reportWriteFailed(QDir::toNativeSeparators(s_->fileName()), whyNotWritten(s_->fileName(), s_->status()));
}

bool QSettingsStore::contains(const QString& key) const { return s_->contains(key); }

}  // namespace orv
