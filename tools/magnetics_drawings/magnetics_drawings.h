#pragma once
// The winding drawings of the magnetic parts and the outline drawing of
// every catalogue core, written as the picture viewer's drawing files.
//
// The value boxes of a winding drawing are placed from the viewer's own
// label tables (display::Drawings), so a box always lies under the label
// the viewer centres on it. Each winding drawing leaves the area from
// (4000, 9100) free for the core outline, which the viewer lays over it.
//
// Files are keyed by their path under graphics/schematic, e.g.
// "inductor/LPFC.svg" or "corediagrams/E 25-13-7.svg".
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace orv::drawings {

// A catalogue row of the core table.
struct CoreRow {
  QString size;
  double le = 0, ae = 0, coreFactor = 0, windingArea = 0, maxGap = 0;
  int pins = 0;
};

// A core outline's size in twips: the room a winding drawing leaves for it
// at (4000, 9100).
constexpr double kCoreOutlineWidth = 7000, kCoreOutlineHeight = 3900;

// The catalogue cores (not the user's) of a design database, by name.
std::optional<std::vector<CoreRow>> catalogueCores(const QString& databasePath, QString* error);

// Every drawing for the cores given. A core without outline dimensions is
// named in `error` and gives nullopt: each catalogue core has a diagram.
std::optional<std::map<QString, QByteArray>> magneticsDrawings(const std::vector<CoreRow>& cores, QString* error);

// The seven winding drawings alone.
std::map<QString, QByteArray> windingDrawings();
// Nominal dimensions of a core half in mm: A overall width, B height of
// one half, C depth, D window height of one half, E window width between
// the outer legs, F centre-leg width (its diameter for the round ETD leg),
// t the flat EFD centre leg's thickness (0 for the others).
enum class CoreShape { E, Efd, Etd };
struct CoreOutline {
  const char* size;
  CoreShape shape;
  double a, b, c, d, e, f, t;
};
// The outline dimensions of a core size; nullopt when they are not known.
std::optional<CoreOutline> coreOutline(const QString& size);

// One core's outline drawing; nullopt when its dimensions are not known.
std::optional<QByteArray> coreDiagram(const CoreRow& core);
// The core size names whose outline dimensions are known.
QStringList coresWithOutlines();

// Writes the files under `dir` (folders made as needed).
bool writeDrawings(const std::map<QString, QByteArray>& files, const QString& dir, QString* error);

}  // namespace orv::drawings
