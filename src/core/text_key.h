#pragma once
// A text as the key of the lookup tables the calculation reads by the
// million (its variables, rules, descriptions, bill lines, form controls).
//
// It is hashed by its UTF-16 code units (textHash), in integer steps only.
// Qt's seeded hash of a text shorter than 16 bytes, which most designators
// and variable names are ("RT", "CPH", "R12"), mixes the two encodings of
// the processor's vector instructions: on a processor with vector AES a
// look-up by such a text took about 135 ns where this takes about 15
// (BM_LookUpByQtStringHash, BM_LookUpByTextKey), and it leaves the vector
// registers' upper halves in use, so that every scalar floating-point step
// after it waits on them (see vector_state.h).
//
// A TextKey is made from a QString where one is given, so a table is
// looked up with a text as before; the text itself is `text()`.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace orv {

class TextKey {
 public:
  TextKey() = default;
  TextKey(const QString& text) : text_(text) {}  // NOLINT(google-explicit-constructor): a text is its own key
  TextKey(QString&& text) : text_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  const QString& text() const { return text_; }
  // Compared for equality alone, inline: QString's own == orders the texts
  // to find them equal, and the view's, out of line, cost more than the
  // few code units of a name it compares. Texts that share their units
  // (copies of one text) are equal without reading them.
  friend bool operator==(const TextKey& a, const TextKey& b) noexcept {
    const qsizetype n = a.text_.size();
    if (n != b.text_.size()) return false;
    const QChar* x = a.text_.constData();
    const QChar* y = b.text_.constData();
    return x == y || std::memcmp(x, y, static_cast<std::size_t>(n) * sizeof(QChar)) == 0;
  }

 private:
  QString text_;
};

// The hash of a text's UTF-16 code units: the same texts give the same hash.
// Four units at a time, each block folded in with a multiply, inline: the
// texts looked up are mostly names of a few units ("RT", "CPH", "R12"),
// for which the library's general byte hash, out of line, cost more than
// the look-up around it. The last multiply and shift spread every unit
// over the low bits a table's buckets are chosen by.
inline size_t textHash(QStringView text) noexcept {
  constexpr std::uint64_t kFold = 0xff51afd7ed558ccdULL, kSpread = 0xc4ceb9fe1a85ec53ULL;
  const char16_t* unit = text.utf16();
  std::size_t left = static_cast<std::size_t>(text.size());
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ left;
  const auto fold = [&h](std::uint64_t block) {
    h = (h ^ block) * kFold;
    h ^= h >> 32;
  };
  for (; left >= 4; left -= 4, unit += 4) {
    std::uint64_t block;
    std::memcpy(&block, unit, sizeof block);
    fold(block);
  }
  if (left > 0) {
    std::uint64_t block = 0;
    for (std::size_t i = 0; i < left; ++i) block |= std::uint64_t(unit[i]) << (16 * i);
    fold(block);
  }
  h *= kSpread;
  h ^= h >> 29;
  return static_cast<size_t>(h);
}

// The order of two texts by their UTF-16 code units, as
// QString::compare(a, b, Qt::CaseSensitive) gives it (below, equal or
// above 0), inlined where it is called instead of through Qt's general
// comparison.
inline int compareUnits(QStringView a, QStringView b) noexcept {
  const std::u16string_view x(a.utf16(), static_cast<size_t>(a.size()));
  const std::u16string_view y(b.utf16(), static_cast<size_t>(b.size()));
  return x.compare(y);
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
