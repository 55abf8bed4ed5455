#include "components/bom_list.h"

#include <QStringTokenizer>

namespace orv::components {

void BomList::reset() {
  lines_.clear();
  references_.clear();
}

namespace {

// Whether a merged reference list ("R1,R2") holds the reference itself.
bool listsReference(const QString& list, const QString& reference) {
  for (QStringView part : QStringTokenizer{list, u','})
    if (part == reference) return true;
  return false;
}

}  // namespace

void BomList::add(const QString& type, const QString& value, QString& rating, const QString& tolerance,
                  const QString& reference) {
  references_.append(reference);
  if (type.trimmed().compare(QLatin1String("resistor"), Qt::CaseInsensitive) == 0) rating.clear();
  for (BOMLine& line : lines_) {
    // Membership in the merged list, not equality with the whole text:
    // otherwise a reference added again after a merge raises the quantity.
    if (listsReference(line.reference, reference)) return;
    if (line.type == type && line.value == value && line.rating == rating && line.tolerance == tolerance) {
      ++line.qty;
      line.reference += QLatin1Char(',') + reference;
      return;
    }
  }
  lines_.push_back({1, type, value, rating, tolerance, reference});
}

}  // namespace orv::components
