#pragma once
// The circuit diagrams the catalogue offers: every IC with each line input,
// lamp and configuration its rules allow, selected in turn, gives the file
// name the schematic viewer opens for that design and the designators of
// its bill of materials as the calculator assembles them (its stages for
// the full bill of materials, less the parts no rule fits).
#include <map>
#include <vector>

#include "schematic_compose.h"

namespace orv {
class AppModel;
namespace catalogue {
struct OfferedDesign;
}
}  // namespace orv

namespace orv::schematics {

// The drawing the schematic viewer opens for the selected design: its name
// and stages, without designators.
DiagramSpec selectedDiagram(AppModel& app);
// The designators the calculator assembles for the selected design, sorted.
// The calculator's variables are cleared by it: a calculated design's bill
// is read before.
QStringList selectedDesignators(AppModel& app);

// The diagrams of the designs a walk hands over, one per file name.
class DiagramCollector {
 public:
  // Designs that share a file name but not its designators cannot share
  // one drawing: each such design is reported in errors().
  void add(DiagramSpec spec, const catalogue::OfferedDesign& design);
  // In name order.
  std::vector<DiagramSpec> diagrams() const;
  const QStringList& errors() const { return errors_; }

 private:
  std::map<QString, DiagramSpec> byName_;
  QStringList errors_;
};

// Every offered design's diagram, in name order, with the collector's
// errors and a selection that failed in `errors`.
std::vector<DiagramSpec> offeredDiagrams(AppModel& app, QStringList* errors);

}  // namespace orv::schematics
