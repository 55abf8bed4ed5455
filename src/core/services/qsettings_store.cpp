#include "core/services/qsettings_store.h"

namespace orv {

namespace {
const QString kGroup = QStringLiteral("Configure");
}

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
  s_->sync();
}

void QSettingsStore::remove(const QString& key) {
  s_->remove(key);
  s_->sync();
}

bool QSettingsStore::contains(const QString& key) const { return s_->contains(key); }

}  // namespace orv
