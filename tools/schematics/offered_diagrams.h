#pragma once
// The circuit diagrams the catalogue offers: every IC with each line input,
// lamp and configuration its rules allow, selected in turn, gives the file
// name the schematic viewer opens for that design and the designators of
// its bill of materials as the calculator assembles them (its stages for
// the full bill of materials, less the parts no rule fits).
#include <vector>

#include "schematic_compose.h"

namespace orv {
class AppModel;
}

namespace orv::schematics {

// In name order. Designs that share a file name but not its designators
// cannot share one drawing: each such name is reported in `errors`.
std::vector<DiagramSpec> offeredDiagrams(AppModel& app, QStringList* errors);

}  // namespace orv::schematics
