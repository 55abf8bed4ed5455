#pragma once
// The core table as the designers read it: every row in ascending winding
// area, each cell kept as the database gave it. The figures are converted
// (and refused when missing, not numbers or not positive) when a design
// takes the row; the designers leave such rows out before designing.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/value.h"

namespace orv {
class Database;
class RowSet;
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

// The rows a design can take, in order. A row whose figures are missing,
// not numbers or not positive (a user core saved by an older version) is
// left out, and a line naming it and its column goes to *skipped, so one bad
// row no longer stops every design that reaches the table.
std::vector<CoreRow> usableCores(const std::vector<CoreRow>& rows, QStringList* skipped);

// A designer's failure message with its reason: `base`, a line break and,
// when a row was reached, "Core '<name>' : ", then why.
QString withReason(const char* base, const std::vector<CoreRow>& cores, int row, const QString& why);

// The index of the row named exactly `name`; -1 when no row has it.
int findCore(const std::vector<CoreRow>& rows, const QString& name);

// Reads the table in ascending winding area; an empty table is a
// successful read. std::nullopt when the read fails.
std::optional<std::vector<CoreRow>> readCoreTable(Database& db);
// The same in two steps: the table's rows as read, and the cores they hold.
std::optional<RowSet> readCoreTableRows(Database& db);
std::vector<CoreRow> coreRowsOf(const RowSet& rows);

}  // namespace orv::magnetics
