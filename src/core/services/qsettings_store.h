#pragma once
// The per-user settings store of the platform: organisation and application
// "Orvane", group "Configure". Every write is flushed at once.
#include <QSettings>
#include <memory>

#include "core/services/services.h"

namespace orv {

class QSettingsStore : public SettingsStore {
 public:
  QSettingsStore();
  // A store on a given file (INI format), for tests and portable runs.
  explicit QSettingsStore(const QString& iniFile);

  QString value(const QString& key, const QString& defaultValue) const override;
  void setValue(const QString& key, const QString& value) override;
  void remove(const QString& key) override;
  bool contains(const QString& key) const override;
  // The file the settings are written to.
  QString fileName() const { return s_->fileName(); }

 private:
  // Writes the changes out; one that does not reach the file is reported.
  void flush();

  std::unique_ptr<QSettings> s_;
};

}  // namespace orv
