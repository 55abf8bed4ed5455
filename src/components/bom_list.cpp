#include "components/bom_list.h"

#include <QStringBuilder>
#include <QStringTokenizer>
#include <algorithm>
#include <cmath>

#include "core/number_memo.h"
#include "core/same_name.h"
#include "core/si.h"

namespace orv::components {

namespace {

QString billTextOf(const Value& number, const QString& unit) {
  constexpr int kDecimals = 2, kFigures = 3;
  const Value scaled = si::scaleValue(number);
  const double x = std::abs(scaled.toDouble());
  int decimals = kDecimals;
  if (x > 0 && x < 1) decimals = std::max(kDecimals, kFigures - 1 - static_cast<int>(std::floor(std::log10(x))));
  return si::roundToDigits(scaled, decimals).toTextOrEmpty() % QLatin1Char(' ') % si::prefix(number) % unit;
}

struct BillText {
  QString unit, text;
};

}  // namespace

QString billValueText(const Value& number, const QString& unit) {
  // The text depends on the number (its kind and its bits) and the unit
  // alone; every bill writes the same few values again.
  const Value::Kind kind = number.kind();
  if (kind != Value::Kind::Integer && kind != Value::Kind::Long && kind != Value::Kind::Single &&
      kind != Value::Kind::Double)
    return billTextOf(number, unit);
  thread_local NumberMemo<BillText, 10> texts;
  const double x = number.toDouble();
  const auto tag = static_cast<std::uint32_t>(kind);
  if (const BillText* kept = texts.find(x, tag); kept && kept->unit == unit) return kept->text;
  return texts.keep(x, tag, {unit, billTextOf(number, unit)}).text;
}

void BomList::reset() {
  lines_.clear();
  references_.clear();
  firstLineOf_.clear();
}

void BomList::add(const QString& type, const QString& value, QString& rating, const QString& tolerance,
                  const QString& reference) {
  references_.append(reference);
  if (type.trimmed().compare(QLatin1String("resistor"), Qt::CaseInsensitive) == 0) rating.clear();
  // The lines are taken in order: the first that lists the reference, alone
  // or merged, ends the search (membership in the merged list, not equality
  // with the whole text: otherwise a reference added again after a merge
  // raises the quantity); a line before it of the same part takes it.
  const auto listed = firstLineOf_.constFind(reference);
  const size_t end = listed == firstLineOf_.cend() ? lines_.size() : listed.value();
  const auto index = [this](const QString& added, size_t line) {
    // One look-up a designator: set to this line where it is new, kept at
    // the first line where it is there.
    const auto first = [&](const QString& part) {
      bool made = false;
      size_t& at = slotOf(firstLineOf_, part, &made);
      if (made || line < at) at = line;
    };
    if (!added.contains(QLatin1Char(','))) return first(added);
    for (QStringView part : QStringTokenizer{added, u','}) first(part.toString());
  };
  for (size_t i = 0; i < end; ++i) {
    BOMLine& line = lines_[i];
    if (text::sameText(line.type, type) && text::sameText(line.value, value) && text::sameText(line.rating, rating) &&
        text::sameText(line.tolerance, tolerance)) {
      ++line.qty;
      line.reference += QLatin1Char(',') + reference;
      index(reference, i);
      return;
    }
  }
  if (end < lines_.size()) return;
  lines_.push_back({1, type, value, rating, tolerance, reference});
  index(reference, lines_.size() - 1);
}

}  // namespace orv::components
