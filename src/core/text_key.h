#pragma once
// A text as the key of the lookup tables the calculation reads by the
// million (its variables, rules, descriptions, bill lines, form controls).
//
// It is hashed by the standard library's hash of its UTF-16 code units, in
// integer steps only. Qt's seeded hash of a text shorter than 16 bytes,
// which most designators and variable names are ("RT", "CPH", "R12"), mixes
// the two encodings of the processor's vector instructions: on a processor
// with vector AES a look-up by such a text took about 135 ns where this
// takes about 15 (BM_LookUpByQtStringHash, BM_LookUpByTextKey), and it
// leaves the vector registers' upper halves in use, so that every scalar
// floating-point step after it waits on them (see vector_state.h).
//
// A TextKey is made from a QString where one is given, so a table is
// looked up with a text as before; the text itself is `text()`.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <functional>
#include <string_view>

namespace orv {

class TextKey {
 public:
  TextKey() = default;
  TextKey(const QString& text) : text_(text) {}  // NOLINT(google-explicit-constructor): a text is its own key
  TextKey(QString&& text) : text_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  const QString& text() const { return text_; }
  friend bool operator==(const TextKey& a, const TextKey& b) noexcept { return a.text_ == b.text_; }

 private:
  QString text_;
};

// The hash of a text's UTF-16 code units: the same texts give the same hash.
inline size_t textHash(QStringView text) noexcept {
  const std::u16string_view units(text.utf16(), static_cast<size_t>(text.size()));
  return std::hash<std::u16string_view>{}(units);
}

// A TextKey's hash in a table with the seed given.
inline size_t qHash(const TextKey& key, size_t seed = 0) noexcept { return textHash(key.text()) ^ seed; }

// The same hash for a standard library table keyed by QString.
struct TextHasher {
  size_t operator()(const QString& text) const noexcept { return textHash(text); }
};

template <class V>
using TextHash = QHash<TextKey, V>;
using TextSet = QSet<TextKey>;

// The value of `key` in `table`, made (value-initialised) where it is
// absent, in one look-up; `made` says whether it was.
template <class V>
V& slotOf(TextHash<V>& table, const QString& key, bool* made) {
  const qsizetype before = table.size();
  V& slot = table[key];
  *made = table.size() != before;
  return slot;
}

}  // namespace orv
