#pragma once
// A SettingsStore held in memory (tests, and runs that must not touch the
// user's settings).
#include <QHash>

#include "core/services/services.h"

namespace orv {

class MemorySettingsStore : public SettingsStore {
 public:
  QString value(const QString& key, const QString& defaultValue) const override {
    return values_.value(key, defaultValue);
  }
  void setValue(const QString& key, const QString& value) override {
    values_.insert(key, value);
    ++writes_;
  }
  void remove(const QString& key) override { values_.remove(key); }
  bool contains(const QString& key) const override { return values_.contains(key); }
  int writes() const { return writes_; }
  const QHash<QString, QString>& all() const { return values_; }

 private:
  QHash<QString, QString> values_;
  int writes_ = 0;
};

}  // namespace orv
