#include "components/bom_list.h"

namespace orv::components {

void BomList::reset() {
  lines_.clear();
  references_.clear();
}

void BomList::add(const QString& type, const QString& value, QString& rating, const QString& tolerance,
                  const QString& reference) {
  references_.append(reference);
  if (type.trimmed().compare(QLatin1String("resistor"), Qt::CaseInsensitive) == 0) rating.clear();
  for (BOMLine& line : lines_) {
    // Membership in the merged list, not equality with the whole text:
    // otherwise a reference added again after a merge raises the quantity.
    if (line.reference.split(QLatin1Char(',')).contains(reference)) return;
    if (line.type == type && line.value == value && line.rating == rating && line.tolerance == tolerance) {
      ++line.qty;
      line.reference += QLatin1Char(',') + reference;
      return;
    }
  }
  lines_.push_back({1, type, value, rating, tolerance, reference});
}

}  // namespace orv::components
