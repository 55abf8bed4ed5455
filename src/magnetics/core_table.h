#pragma once
// The core table as the designers read it: every row in ascending winding
// area, each cell kept as the database gave it. The figures are converted
// (and refused when missing, not numbers or not positive) only when a design
// takes the row, so one bad user row fails the design that reaches it and
// no other.
#include <QString>
#include <optional>
#include <vector>

#include "core/value.h"

namespace orv {
class Database;
}

namespace orv::magnetics {

inline constexpr const char* kCoreTable = "INDUCTOR:Core Types";
inline constexpr const char* kCoreTableUnreadable = "Could not read Inductor Core Types table";

struct CoreRow {
  QString name;  // "Core Size"; the fixed-core key (exact comparison)
  Value le;      // effective path length, mm
  Value ae;      // effective area, mm^2
  Value cf;      // core factor sum(l/A), 1/mm
  Value windingArea;  // winding cross-section of the coil former, mm^2
  Value maxGap;  // largest gap of the automatic search, mm
};

// A row's figures in single precision, as the formulas use them.
struct CoreFigures {
  float le = 0, ae = 0, cf = 0, windingArea = 0, maxGap = 0;
};

// Raises VbError (type mismatch / invalid use of Null) for a missing or
// non-numeric cell and InvalidCall for a figure that is zero or negative:
// a core with no area or no path has no design.
CoreFigures figuresOf(const CoreRow& row);

// The index of the row named exactly `name`; -1 when no row has it.
int findCore(const std::vector<CoreRow>& rows, const QString& name);

// Reads the table in ascending winding area; an empty table is a
// successful read. std::nullopt when the read fails.
std::optional<std::vector<CoreRow>> readCoreTable(Database& db);

}  // namespace orv::magnetics
