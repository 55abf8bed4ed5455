#pragma once
// Names (windows, table columns) are found without regard to case, and
// found often: a lookup by name in every row or every field was most of
// the cost of comparing without case in Qt, which folds each character in
// full. The answer here is exactly that comparison's.
#include <QString>

#include <cstring>

namespace orv::text {

// a == b, inline: QString's == compares texts of one length out of line,
// ordering them to find them equal. Copies of one text are equal at once.
inline bool sameText(const QString& a, const QString& b) noexcept {
  if (a.size() != b.size()) return false;
  const QChar* p = a.constData();
  const QChar* q = b.constData();
  return p == q || std::memcmp(p, q, static_cast<std::size_t>(a.size()) * sizeof(QChar)) == 0;
}

// a.compare(b, Qt::CaseInsensitive) == 0. That comparison folds each UTF-16
// unit to one unit, so texts of different lengths differ; between two
// ASCII units it is the ASCII case. A text with any other unit goes to Qt.
inline bool sameIgnoringCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  const QChar* p = a.constData();
  const QChar* q = b.constData();
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = p[i].unicode(), y = q[i].unicode();
    if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
    if (x != y && lower(x) != lower(y)) return false;
  }
  return true;
}

}  // namespace orv::text
