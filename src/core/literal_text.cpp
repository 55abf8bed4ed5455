#include "core/literal_text.h"

#include <unordered_map>

namespace orv {

const QString& literalText(const char* latin1) {
  // A node-based table: what it answered stays where it is as it grows.
  thread_local std::unordered_map<const char*, QString> made;
  QString& text = made[latin1];
  if (text.isNull() || text != QLatin1String(latin1)) text = QString::fromLatin1(latin1);
  return text;
}

}  // namespace orv
