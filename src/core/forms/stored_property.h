#pragma once
// Saved control properties travel as a bag of named values (a value field's
// "VORV..." keys, a button's look). Names are matched without regard to case.
#include <QString>
#include <QVariant>
#include <QVariantHash>

namespace orv {

// The value saved under `key`, or `fallback` when the bag has none.
inline QVariant storedProperty(const QVariantHash& bag, const QString& key, const QVariant& fallback) {
  for (auto it = bag.constBegin(); it != bag.constEnd(); ++it)
    if (it.key().compare(key, Qt::CaseInsensitive) == 0) return it.value();
  return fallback;
}

}  // namespace orv
