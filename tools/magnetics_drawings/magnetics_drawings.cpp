/*
 * Draws the winding sheets of the ballast's inductors and transformers as SVG and gathers them,
 * with a core diagram for each core given, into a map from relative path to file contents. A Sheet
 * holds what one drawing says, and sheetSvg() turns it into a picture through helpers that place
 * boxes, table rows and captions around the label positions of display::Drawings. Label indices
 * therefore tie the two sides together: a Sheet must use the index its label has in that list.
 * Catalogue cores are read first, then drawn, and the finished map is written to disk last.
 * Functions that can fail return an empty optional or false and explain themselves through an
 * error pointer that may be null.
 */
#include "magnetics_drawings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/db/database.h"
#include "display/drawing_paths.h"
#include "display/drawings.h"
#include "svg_sheet.h"

namespace orv::drawings {

using display::Drawings;
using Anchor = SvgSheet::Anchor;
using Label = Drawings::Label;

namespace {

// ------------------------------------------------------------------ sheet

constexpr double kSheetW = 11400;
// sheetSvg() takes the taller sheet when a core outline area is wanted and the shorter one
// otherwise.
constexpr double kMainSheetH = 14900, kPlainSheetH = 9900;
// The distance from the sheet's edge to its border. The title block stands on the lower border, so
// it moves with this value.
constexpr double kFrame = 120;
constexpr double kCaption = 190, kHeader = 170, kNote = 170, kTitle = 340;
constexpr double kSmallBoxH = 440, kLargeBoxH = 540;
// The turns and wire columns of the table are placed by their labels, while the start and finish
// columns are kPinW wide and stacked to the left of the turns column.
constexpr double kCoreBoxW = 3000, kGapBoxW = 1800, kValueBoxW = 2400, kTurnsW = 2400, kPinW = 1000;
constexpr double kTableLeft = 450;
constexpr double kTitleBlockH = 860;
// The core outline's area on every winding drawing but the balance
// transformer's; its size is the core diagram's viewBox.
constexpr double kCoreW = kCoreOutlineWidth, kCoreH = kCoreOutlineHeight;
// The tint marks the boxes that hold a value, apart from the plain cells with fixed text.
constexpr const char* kBoxFill = "#eef3fa";

const SvgSheet::Stroke kThin{12}, kMedium{20}, kHeavy{35};

// One captioned value box; the caption goes to the left of the label's position and the unit to
// the right.
struct SpecRow {
  int label;  // index into the label table
  QString caption, unit;
};

// A row of the table and a coil of the sketch. Set turns and wire together: tableRows() tests
// turns alone and then looks up the wire label too, so a row with turns but a wire of -1 would
// throw.
struct Winding {
  QString tag, name, start, finish, tap;  // tap: a centre-tap pin, or ""
  int turns = -1, wire = -1;              // label indices; -1: no label
};

// The description of one drawing. Label 0 is the core and, when gapped is true, label 1 is the air
// gap; the meaning of the later indices is up to the function that fills the sheet. With no labels
// the core row is left out and the table falls back to fixed positions. lowerLimit and upperLimit
// go together, and -1 means no limits row.
struct Sheet {
  QString file, title, subtitle;
  std::vector<Label> labels;
  bool gapped = true;
  bool coreArea = true;
  std::vector<SpecRow> spec;
  std::vector<Winding> windings;  // in table order, top to bottom
  int lowerLimit = -1, upperLimit = -1;
  QStringList notes;
};

// The labels of the viewer with their indices as texts, so each box is
// tied to its label by construction.
Drawings::InductorValues blankInductor() { return {}; }

// at() throws std::out_of_range for an index outside the list. That includes -1, which the cast
// turns into a huge number, so callers test for "no label" first.
double labelX(const Sheet& s, int i) { return s.labels.at(static_cast<size_t>(i)).x; }
double labelY(const Sheet& s, int i) { return s.labels.at(static_cast<size_t>(i)).y; }

// Takes the centre of the box, not its corner, so that a label's own position can be passed
// straight in.
void valueBox(SvgSheet& svg, double cx, double cy, double w, double h) {
  svg.rect(cx - w / 2, cy - h / 2, w, h, kMedium, kBoxFill);
}

// The positions here are fixed and lie above the core row, so a sheet without labels can use them
// too.
void heading(SvgSheet& svg, const Sheet& s) {
  svg.text(450, 760, kTitle, s.title, Anchor::Start, true);
  svg.text(450, 1120, kCaption, s.subtitle);
  svg.text(kSheetW - 450, 760, kCaption, QStringLiteral("WINDING SPECIFICATION"), Anchor::End, true);
}

// Needs label 0, and label 1 on a gapped sheet, so sheetSvg() skips it when there are no labels.
void coreRow(SvgSheet& svg, const Sheet& s) {
  const double y = labelY(s, 0);
  valueBox(svg, labelX(s, 0), y, kCoreBoxW, kSmallBoxH);
  svg.textCentred(labelX(s, 0) - kCoreBoxW / 2 - 150, y, kCaption, QStringLiteral("Core"), Anchor::End, true);
  if (s.gapped) {
    const double gx = labelX(s, 1);
    valueBox(svg, gx, y, kGapBoxW, kSmallBoxH);
    svg.textCentred(gx - kGapBoxW / 2 - 150, y, kCaption, QStringLiteral("Air gap (mm)"), Anchor::End, true);
  } else {
    svg.textCentred(7700, y, kCaption, QStringLiteral("Core set ungapped"), Anchor::Start, true);
  }
  // The rule lies 480 below the label's centre. The box reaches 220 down, which leaves 260 clear,
  // and the sketch starts at 650, below the rule.
  svg.line(kFrame, y + 480, kSheetW - kFrame, y + 480, kThin);
}

// Captions end and units begin 150 outside the box, which is 1350 from the label's centre. An
// empty spec draws nothing.
void specRows(SvgSheet& svg, const Sheet& s) {
  for (const SpecRow& r : s.spec) {
    const double x = labelX(s, r.label), y = labelY(s, r.label);
    valueBox(svg, x, y, kValueBoxW, kLargeBoxH);
    svg.textCentred(x - kValueBoxW / 2 - 150, y, kCaption, r.caption, Anchor::End, true);
    svg.textCentred(x + kValueBoxW / 2 + 150, y, kCaption, r.unit);
  }
}

// The winding table: one row per winding, centred on its labels. Rows
// closer than a box and a fifth share their borders: the first of such a
// run is as high as the distance to the next, and each border after it
// mirrors the one before about the row's centre, so every row stays centred
// on its labels however their spacing varies.
struct RowBox {
  // The edges of one table row. The pin columns are not stored, as they follow from turnsLeft.
  double top, bottom, turnsLeft, turnsRight, wireRight;
};

// Expects the windings from top to bottom, since it compares each row with its neighbours in list
// order. The result has one entry per winding, in the same order, which windingTable() relies on
// when it indexes both lists together.
std::vector<RowBox> tableRows(const Sheet& s) {
  std::vector<double> ys, tx, wx;
  for (const Winding& w : s.windings) {
    // A drawing without labels has its table rows a box apart.
    const bool labelled = w.turns >= 0;
    // The size is read before the push, so the first unlabelled row is centred at 5200 and the
    // second at 5740. They are 540 apart, within the joining distance, and so share a border at
    // 5470.
    ys.push_back(labelled ? labelY(s, w.turns) : 5200 + kLargeBoxH * static_cast<double>(ys.size()));
    tx.push_back(labelled ? labelX(s, w.turns) : 7000);
    wx.push_back(labelled ? labelX(s, w.wire) : 9500);
  }
  std::vector<RowBox> rows;
  // Rows join when their centres are at most 1.2 x 540 = 648 apart.
  const double half = kLargeBoxH / 2, join = 1.2 * kLargeBoxH;
  for (size_t i = 0; i < ys.size(); ++i) {
    RowBox r{};
    const bool joinedAbove = i > 0 && ys[i] - ys[i - 1] <= join;
    const bool joinedBelow = i + 1 < ys.size() && ys[i + 1] - ys[i] <= join;
    if (joinedAbove)
      r.top = rows.back().bottom;
    else
      r.top = joinedBelow ? ys[i] - (ys[i + 1] - ys[i]) / 2 : ys[i] - half;
    // Mirrors the top edge about the row's centre. With centres at 5000, 5600 and 6100, the first
    // row runs from 4700 to 5300, the second from 5300 to 5900 and the third from 5900 to 6300. A
    // row that stands alone gets the plain box height.
    r.bottom = joinedAbove || joinedBelow ? 2 * ys[i] - r.top : ys[i] + half;
    r.turnsLeft = tx[i] - kTurnsW / 2;
    r.turnsRight = tx[i] + kTurnsW / 2;
    // The wire column reaches as far to the right of its label as the turns column's edge lies to
    // the left, which centres the label in it. Without labels that is 9500 + (9500 - 8200) =
    // 10800.
    r.wireRight = wx[i] + (wx[i] - r.turnsRight);
    rows.push_back(r);
  }
  return rows;
}

void windingTable(SvgSheet& svg, const Sheet& s) {
  const std::vector<RowBox> rows = tableRows(s);
  // front() below must not be called on an empty list.
  if (rows.empty()) return;
  // Column headers above the first row.
  const RowBox& f = rows.front();
  // The header is 400 high and sits directly on the first row. sheetSvg() uses the same 400 to
  // find the table's top, so change both together.
  const double hTop = f.top - 400, hMid = f.top - 200;
  // The header's columns follow the first row. The other rows compute theirs from their own
  // labels, so the columns line up as long as the labels share their x positions.
  const double finishL = f.turnsLeft - kPinW, startL = finishL - kPinW;
  svg.rect(kTableLeft, hTop, f.wireRight - kTableLeft, 400, kMedium);
  svg.line(startL, hTop, startL, f.top, kThin);
  svg.line(finishL, hTop, finishL, f.top, kThin);
  svg.line(f.turnsLeft, hTop, f.turnsLeft, f.top, kThin);
  svg.line(f.turnsRight, hTop, f.turnsRight, f.top, kThin);
  svg.textCentred(kTableLeft + 120, hMid, kHeader, QStringLiteral("Winding"), Anchor::Start, true);
  svg.textCentred((startL + finishL) / 2, hMid, kHeader, QStringLiteral("Start"), Anchor::Middle, true);
  svg.textCentred((finishL + f.turnsLeft) / 2, hMid, kHeader, QStringLiteral("Finish"), Anchor::Middle, true);
  svg.textCentred((f.turnsLeft + f.turnsRight) / 2, hMid, kHeader, QStringLiteral("Turns"), Anchor::Middle, true);
  svg.textCentred((f.turnsRight + f.wireRight) / 2, hMid, kHeader, QStringLiteral("Wire \u00d8 (mm)"),
                  Anchor::Middle, true);
  for (size_t i = 0; i < rows.size(); ++i) {
    const RowBox& r = rows[i];
    const Winding& w = s.windings[i];
    // The middle of a row is its label's y again, because tableRows() builds rows symmetric about
    // it. The fixed texts thus stand level with the values.
    const double mid = (r.top + r.bottom) / 2, fl = r.turnsLeft - kPinW, sl = fl - kPinW;
    svg.rect(kTableLeft, r.top, sl - kTableLeft, r.bottom - r.top, kMedium);
    svg.rect(sl, r.top, kPinW, r.bottom - r.top, kMedium);
    svg.rect(fl, r.top, kPinW, r.bottom - r.top, kMedium);
    svg.rect(r.turnsLeft, r.top, kTurnsW, r.bottom - r.top, kMedium, kBoxFill);
    svg.rect(r.turnsRight, r.top, r.wireRight - r.turnsRight, r.bottom - r.top, kMedium, kBoxFill);
    svg.textCentred(kTableLeft + 120, mid, kCaption, w.tag + QStringLiteral("  ") + w.name);
    svg.textCentred(sl + kPinW / 2, mid, kCaption, w.start, Anchor::Middle);
    svg.textCentred(fl + kPinW / 2, mid, kCaption, w.finish, Anchor::Middle);
    // A winding without labels has no value to be filled in, so its cells point to the bill of
    // materials instead.
    if (w.turns < 0) svg.textCentred(r.turnsLeft + kTurnsW / 2, mid, kCaption, QStringLiteral("see BOM"), Anchor::Middle);
    if (w.wire < 0)
      svg.textCentred((r.turnsRight + r.wireRight) / 2, mid, kCaption, QStringLiteral("see BOM"), Anchor::Middle);
  }
}

// The winding sketch: the core drawn as two bars (broken where the core is
// gapped) and each winding as a coil from its start pin to its finish pin,
// a dot at the start.
void windingSketch(SvgSheet& svg, const Sheet& s, double top, double bottom) {
  // The coils are spread between top and bottom, which the caller sets to the space between the
  // core row and the table.
  svg.text(kTableLeft, top + 200, kHeader, QStringLiteral("Winding diagram (\u25cf = start)"), Anchor::Start, true);
  const double coilL = 1350, coilR = 3150;
  const double barY = top + 420;
  if (s.gapped) {
    // The break is 120 wide, in the middle of both bars.
    const double mid = (coilL + coilR) / 2;
    svg.line(coilL, barY, mid - 60, barY, kHeavy);
    svg.line(mid + 60, barY, coilR, barY, kHeavy);
    svg.line(coilL, barY + 90, mid - 60, barY + 90, kHeavy);
    svg.line(mid + 60, barY + 90, coilR, barY + 90, kHeavy);
  } else {
    svg.line(coilL, barY, coilR, barY, kHeavy);
    svg.line(coilL, barY + 90, coilR, barY + 90, kHeavy);
  }
  const size_t n = s.windings.size();
  const double first = barY + 380;
  // Spreads the coils so that the last one lands on bottom, with the distance capped at 900. One
  // winding needs no distance, and the test also avoids dividing by zero. On the balance
  // transformer, top is 1500 and bottom 4130: the first coil is at 2300, the full distance would
  // be 1830, and the cap puts the second at 3200.
  double pitch = n > 1 ? (bottom - first) / static_cast<double>(n - 1) : 0;
  pitch = std::min(pitch, 900.0);
  // The humps shrink with the distance between coils, to 28 % of it, so that closely packed coils
  // stay apart. From a distance of about 536 upwards they keep their full height of 150.
  const double ry = n > 1 ? std::min(150.0, pitch * 0.28) : 150.0;
  for (size_t i = 0; i < n; ++i) {
    const Winding& w = s.windings[i];
    const double y = first + pitch * static_cast<double>(i);
    svg.textCentred(kTableLeft, y, kCaption, w.tag, Anchor::Start, true);
    const double sx = 1150, fx = 3350;
    svg.circle(sx, y, 60, kMedium, "#ffffff");
    svg.circle(fx, y, 60, kMedium, "#ffffff");
    svg.textCentred(sx - 100, y, kNote, w.start, Anchor::End);
    svg.textCentred(fx + 100, y, kNote, w.finish, Anchor::Start);
    const int humps = 6;
    // Six humps over 1800 are 300 wide each. The horizontal radius is half of that, so an arc is
    // exactly half an ellipse that rises ry above the line and ends where the next begins.
    const double hw = (coilR - coilL) / humps;
    // The lead starts 60 right of the pin's centre, on the edge of its circle. %2 stands twice
    // because both ends have the same y.
    QString d = QStringLiteral("M %1 %2 L %3 %2").arg(SvgSheet::num(sx + 60), SvgSheet::num(y), SvgSheet::num(coilL));
    for (int k = 0; k < humps; ++k)
      d += QStringLiteral(" a %1 %2 0 0 1 %3 0").arg(SvgSheet::num(hw / 2), SvgSheet::num(ry), SvgSheet::num(hw));
    d += QStringLiteral(" L %1 %2").arg(SvgSheet::num(fx - 60), SvgSheet::num(y));
    svg.path(d, kMedium);
    // The start dot is centred 90 above the top of the first hump, near the start pin's end of the
    // coil.
    svg.circle(coilL + 40, y - ry - 90, 40, kThin, "#000000");
    if (!w.tap.isEmpty()) {
      const double tx = (coilL + coilR) / 2;
      // The tap drops from the coil's middle and ends at 260, where the pin's circle, centred at
      // 320 with a radius of 60, begins.
      svg.line(tx, y, tx, y + 260, kMedium);
      svg.circle(tx, y + 320, 60, kMedium, "#ffffff");
      svg.textCentred(tx + 110, y + 320, kNote, w.tap, Anchor::Start);
    }
  }
}

// Nothing is wrapped here: one list entry is one printed line, so a long note has to be split in
// the list, its continuation indented with spaces.
void notes(SvgSheet& svg, const Sheet& s, double top) {
  svg.text(kTableLeft, top, kHeader, QStringLiteral("Notes"), Anchor::Start, true);
  double y = top + 300;
  for (const QString& line : s.notes) {
    svg.text(kTableLeft, y, kNote, line);
    y += 250;
  }
}

void limitsRow(SvgSheet& svg, const Sheet& s) {
  if (s.lowerLimit < 0) return;
  // Both boxes take their height from the lower limit's label, so the two labels have to lie on
  // one line of the drawing.
  const double lx = labelX(s, s.lowerLimit), ux = labelX(s, s.upperLimit), y = labelY(s, s.lowerLimit);
  const double w = 2000;
  valueBox(svg, lx, y, w, kLargeBoxH);
  valueBox(svg, ux, y, w, kLargeBoxH);
  svg.textCentred((lx + ux) / 2, y, kCaption, QStringLiteral("to"), Anchor::Middle);
  svg.textCentred(lx - w / 2 - 150, y, kCaption, QStringLiteral("Primary inductance limits"), Anchor::End, true);
  svg.textCentred(ux + w / 2 + 100, y, kCaption, QStringLiteral("mH"));
}

// Measured from the sheet's lower edge, so the block fits both sheet heights.
void titleBlock(SvgSheet& svg, const Sheet& s, double sheetH) {
  const double top = sheetH - kFrame - kTitleBlockH, l1 = top + 330, l2 = top + 660;
  svg.line(kFrame, top, kSheetW - kFrame, top, kHeavy);
  svg.line(2600, top, 2600, sheetH - kFrame, kMedium);
  svg.line(8600, top, 8600, sheetH - kFrame, kMedium);
  svg.text(300, l1, 260, QStringLiteral("ORVANE"), Anchor::Start, true);
  svg.text(300, l2, kNote, QStringLiteral("Ballast magnetics"));
  svg.text(2800, l1, kCaption, s.title, Anchor::Start, true);
  svg.text(2800, l2, kNote, s.subtitle);
  QString base = s.file;
  // Assumes the file name ends in a four-character extension; a name without one would lose its
  // last letters.
  base.chop(4);  // ".svg"
  svg.text(8800, l1, kNote, base, Anchor::Start, true);
  svg.text(8800, l2, kNote, QStringLiteral("Units: mm   Sheet 1 of 1"));
}

// Later shapes are drawn over earlier ones. The table's rows are computed here a second time
// because the sketch above it and the notes below it are placed by its edges.
QByteArray sheetSvg(const Sheet& s) {
  const double h = s.coreArea ? kMainSheetH : kPlainSheetH;
  SvgSheet svg(kSheetW, h);
  svg.rect(kFrame, kFrame, kSheetW - 2 * kFrame, h - 2 * kFrame, kHeavy);
  heading(svg, s);
  if (!s.labels.empty()) coreRow(svg, s);
  specRows(svg, s);
  windingTable(svg, s);
  const std::vector<RowBox> rows = tableRows(s);
  // The top of the table's header, or a fixed height when the sheet has no windings.
  const double tableTop = rows.empty() ? 6000 : rows.front().top - 400;
  // The sketch begins 650 below the core label, past the rule under the core row, and its last
  // coil stays at least 400 above the table's header, as long as there is room for the first.
  windingSketch(svg, s, s.labels.empty() ? 1500 : labelY(s, 0) + 650, tableTop - 400);
  if (s.coreArea) {
    svg.text(Drawings::kCoreX, Drawings::kCoreY - 110, kHeader, QStringLiteral("Core outline"), Anchor::Start, true);
    // The area is left empty but for this dashed frame, which has the size of a core diagram. The
    // notes start 200 below its upper edge at the left margin, which is why the notes of these
    // sheets are broken into short lines.
    svg.rect(Drawings::kCoreX, Drawings::kCoreY, kCoreW, kCoreH, SvgSheet::Stroke{12, "#808080", "120 80"});
    notes(svg, s, Drawings::kCoreY + 200);
  } else {
    notes(svg, s, rows.empty() ? 6500 : rows.back().bottom + 600);
  }
  limitsRow(svg, s);
  titleBlock(svg, s, h);
  return svg.finish();
}

// ------------------------------------------------------- the seven sheets

Winding main(int turns, int wire, const char* start = "1", const char* finish = "4") {
  return {QStringLiteral("W1"), QStringLiteral("Main winding"), QLatin1String(start), QLatin1String(finish), {}, turns,
          wire};
}

// Extra windings of `turns`/`wire` label pairs, put in table order by
// their rows on the drawing.
void addWindings(Sheet& s, std::vector<std::pair<int, int>> pairs, const QString& name) {
  // The table needs its rows from top to bottom, and the pin and winding numbers below are given
  // out in this order. The pairs were passed by value, so sorting leaves the caller's list alone.
  std::sort(pairs.begin(), pairs.end(), [&](auto a, auto b) { return labelY(s, a.first) < labelY(s, b.first); });
  // Pins 1 to 4 are left to the main winding, and an extra winding takes the next two. Two heaters
  // after a main winding become W2 "Heater 1" on pins 5 and 6 and W3 "Heater 2" on pins 7 and 8; a
  // single extra winding gets no number after its name.
  int pin = 5, n = 1;
  for (const auto& [t, w] : pairs) {
    const QString tag = QStringLiteral("W%1").arg(s.windings.size() + 1);
    const QString label = pairs.size() > 1 ? QStringLiteral("%1 %2").arg(name).arg(n++) : name;
    s.windings.push_back({tag, label, QString::number(pin), QString::number(pin + 1), {}, t, w});
    pin += 2;
  }
}

// pfc() changes its copy of this list by position, so adding, removing or splitting a line before
// the third note means adjusting the indices there.
const QStringList kInductorNotes = {
    QStringLiteral("1. Wind in the order of the table, each"), QStringLiteral("    winding from its start pin (\u25cf)."),
    QStringLiteral("2. Wire: enamelled copper, diameters"),   QStringLiteral("    are of the bare copper."),
    QStringLiteral("3. Polyester tape between windings,"),    QStringLiteral("    two layers over the last."),
    QStringLiteral("4. Gap ground in the centre leg only,"),  QStringLiteral("    outer legs butted."),
    QStringLiteral("5. Check the inductance after"),          QStringLiteral("    assembly against the value above.")};

// The current box of a resonant choke holds its start-up peak, the current
// it is wound and rated for.
std::vector<SpecRow> inductorSpec(const QString& peakUnit) {
  // Labels 2 and 3 follow the core and the air gap.
  return {{2, QStringLiteral("Inductance"), QStringLiteral("mH")},
          {3, QStringLiteral("Start-up peak current"), peakUnit}};
}

// The code and the heating choose both the file name and the label list, and the list decides how
// many heaters are drawn.
Sheet lres(const QString& code, const QString& heating, const QString& subtitle) {
  Sheet s;
  s.file = Drawings::lresFile(code, heating);
  s.title = QStringLiteral("RESONANT INDUCTOR  LRES");
  s.subtitle = subtitle;
  s.labels = Drawings::lresLabels(code, heating, blankInductor());
  s.spec = inductorSpec(QStringLiteral("A"));
  s.windings.push_back(main(4, 5));
  std::vector<std::pair<int, int>> heaters;
  // Labels 4 and 5 belong to the main winding; from 6 on they are pairs of turns and wire. Ten
  // labels give (6, 7) and (8, 9), so two heaters; six give none, and addWindings() then adds
  // nothing. A last label without a partner is passed over.
  for (int i = 6; i + 1 < static_cast<int>(s.labels.size()); i += 2) heaters.emplace_back(i, i + 1);
  addWindings(s, heaters, QStringLiteral("Heater"));
  s.notes = kInductorNotes;
  return s;
}

Sheet pfc() {
  Sheet s;
  s.file = QStringLiteral("LPFC.svg");
  s.title = QStringLiteral("PFC INDUCTOR  LPFC");
  s.subtitle = QStringLiteral("Boost choke of the power-factor stage with an auxiliary winding");
  s.labels = Drawings::pfcLabels(blankInductor());
  // Each current says which it is: the design peak at the lowest line, the
  // current limit's highest trip the choke is wound and rated for, and the
  // flux there.
  s.spec = {{2, QStringLiteral("Inductance"), QStringLiteral("mH")},
            {3, QStringLiteral("Design peak current"), QStringLiteral("A peak")},
            {8, QStringLiteral("Current limit (highest trip)"), QStringLiteral("A peak")},
            {9, QStringLiteral("Flux at current limit"), QStringLiteral("mT")}};
  s.windings.push_back(main(4, 5));
  addWindings(s, {{6, 7}}, QStringLiteral("Auxiliary winding (ZCD)"));
  s.notes = kInductorNotes;
  // Entry 3 is the second line of the wire note. It is replaced and a third line put in after it,
  // before the tape note. The shared list stays as it was, since s.notes is its own copy.
  s.notes[3] = QStringLiteral("    are of the bare copper; n x d is");
  s.notes.insert(4, QStringLiteral("    n strands of d in parallel."));
  return s;
}

// This sheet has no air gap label, so the indices after the core differ from the inductors': label
// 1 is already the primary's turns. The windings are written out because their pins leave room for
// the centre tap and do not follow the numbering of addWindings().
Sheet transformer() {
  Sheet s;
  s.file = QStringLiteral("Transformer.svg");
  s.title = QStringLiteral("TRANSFORMER");
  s.subtitle = QStringLiteral("Push-pull transformer: centre-tapped primary, one secondary");
  s.labels = Drawings::transformerLabels({});
  s.gapped = false;
  s.spec = {{6, QStringLiteral("Primary inductance"), QStringLiteral("mH")},
            {5, QStringLiteral("Magnetising current"), QStringLiteral("A")}};
  s.windings = {{QStringLiteral("W1"), QStringLiteral("Primary"), QStringLiteral("1"), QStringLiteral("3"),
                 QStringLiteral("2"), 1, 2},
                {QStringLiteral("W2"), QStringLiteral("Secondary"), QStringLiteral("5"), QStringLiteral("7"), {}, 3, 4}};
  s.lowerLimit = 7;
  s.upperLimit = 8;
  // The insulation as T1's bill of materials names it
  // (ic::push_pull::kTransformerInsulation).
  s.notes = {QStringLiteral("1. Primary: two halves wound bifilar,"), QStringLiteral("    joined at pin 2 (centre tap)."),
             QStringLiteral("2. Turns are given as half + half."),   QStringLiteral("3. Wire: enamelled copper, diameters"),
             QStringLiteral("    are of the bare copper; n x d is"),  QStringLiteral("    n strands of d in parallel."),
             QStringLiteral("4. Polyester tape 0.05 mm: 1 layer"),   QStringLiteral("    over every secondary layer, 3"),
             QStringLiteral("    between the windings and over"),    QStringLiteral("    the secondary; 2 mm margins at"),
             QStringLiteral("    both flanges of the secondary."),  QStringLiteral("5. Core set ungapped; the primary"),
             QStringLiteral("    inductance must lie in the limits.")};
  return s;
}

// Without labels this sheet has no core row, its table uses the fallback positions and its cells
// refer to the bill of materials. With no core outline beside them, the notes can run over the
// full width.
Sheet balanceTransformer() {
  Sheet s;
  s.file = QStringLiteral("Balance Transformer.svg");
  s.title = QStringLiteral("BALANCE TRANSFORMER");
  s.subtitle = QStringLiteral("Lamp-current balance transformer (LCT): two equal windings");
  s.gapped = false;
  s.coreArea = false;
  s.windings = {{QStringLiteral("W1"), QStringLiteral("Lamp 1 winding"), QStringLiteral("1"), QStringLiteral("2"), {}, -1,
                 -1},
                {QStringLiteral("W2"), QStringLiteral("Lamp 2 winding"), QStringLiteral("3"), QStringLiteral("4"), {}, -1,
                 -1}};
  s.notes = {QStringLiteral("1. Both windings have the same turns and wire; wind them bifilar."),
             QStringLiteral("2. The lamp currents flow in opposite senses: start pins 1 and 3 go to the lamps."),
             QStringLiteral("3. Core, turns and wire as in the bill of materials.")};
  return s;
}

// The subtitles state the number of heater windings as fixed text, while lres() draws as many as
// the labels hold, so a change to the labels needs a matching change here. These five sheets and
// the two transformers make up the seven.
std::vector<Sheet> sheets() {
  std::vector<Sheet> out;
  out.push_back(lres(QStringLiteral("SLCM"), QStringLiteral("Current Mode"),
                     QStringLiteral("Filaments heated by the lamp current: one winding")));
  out.push_back(lres(QStringLiteral("SLVM"), QStringLiteral("Voltage Mode"),
                     QStringLiteral("Filaments heated from two heater windings")));
  out.push_back(lres(QStringLiteral("DLSVM"), QStringLiteral("Voltage Mode"),
                     QStringLiteral("Two lamps in series: three heater windings")));
  out.push_back(lres(QStringLiteral("DLPVMB"), QStringLiteral("Voltage Mode"),
                     QStringLiteral("Two lamps in parallel, balance transformer: four heater windings")));
  out.push_back(pfc());
  return out;
}

}  // namespace

// The keys are paths relative to the output folder, with forward slashes; writeDrawings() makes
// the folders from them.
std::map<QString, QByteArray> windingDrawings() {
  std::map<QString, QByteArray> out;
  for (const Sheet& s : sheets()) out[QStringLiteral("inductor/") + s.file] = sheetSvg(s);
  out[QStringLiteral("transformer/Transformer.svg")] = sheetSvg(transformer());
  out[QStringLiteral("transformer/Balance Transformer.svg")] = sheetSvg(balanceTransformer());
  return out;
}

// Returns the cores whose UserData is 0, sorted by size. A query that finds none gives an empty
// list, not an error.
std::optional<std::vector<CoreRow>> catalogueCores(const QString& databasePath, QString* error) {
  Database db;
  // A missing file is turned down before open() is tried, and both cases give the same message.
  if (!QFileInfo::exists(databasePath) || !db.open(databasePath)) {
    if (error) *error = QStringLiteral("cannot open the database %1").arg(databasePath);
    return std::nullopt;
  }
  QString why;
  // The loop below reads the columns by position, so their order here must match the order of
  // CoreRow's fields.
  auto rs = db.selectQuiet(SqlStatement(
                               "SELECT \"Core Size\", \"Le Value\", \"Ae Value\", \"Core Factor\", \"Winding Area\", "
                               "\"Maximum Allowable Gap\", \"Number of Pins on Former\" FROM \"INDUCTOR:Core Types\" "
                               "WHERE \"UserData\" = 0 ORDER BY \"Core Size\""),
                           &why);
  if (!rs) {
    if (error) *error = why;
    return std::nullopt;
  }
  std::vector<CoreRow> out;
  for (const auto& r : rs->rows())
    out.push_back({r[0].toString(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble(),
                   r[5].toDouble(), r[6].toInt()});
  return out;
}

// All or nothing: the first core without an entry in the outline table ends the run with its name
// in the error, and the drawings made so far are dropped. A core added to the catalogue therefore
// needs its outline dimensions as well.
std::optional<std::map<QString, QByteArray>> magneticsDrawings(const std::vector<CoreRow>& cores, QString* error) {
  std::map<QString, QByteArray> out = windingDrawings();
  for (const CoreRow& c : cores) {
    std::optional<QByteArray> svg = coreDiagram(c);
    if (!svg) {
      if (error) *error = QStringLiteral("no outline dimensions for the core \"%1\"").arg(c.size);
      return std::nullopt;
    }
    // Cores that share a diagram name share one entry, and the later one replaces the earlier.
    out[QStringLiteral("corediagrams/") + display::coreDiagramName(c.size)] = *svg;
  }
  return out;
}

// Existing files are overwritten. It stops at the first failure, and the files written before it
// stay on disk.
bool writeDrawings(const std::map<QString, QByteArray>& files, const QString& dir, QString* error) {
  for (const auto& [name, data] : files) {
    const QString path = QDir(dir).filePath(name);
    // mkpath() also succeeds when the folder is already there, so files that share a folder need
    // no special case.
    if (!QDir().mkpath(QFileInfo(path).path())) {
      if (error) *error = QStringLiteral("cannot make the folder of %1").arg(path);
      return false;
    }
    QFile f(path);
    // write() is reached only if the file opened, and a short count is treated as a failure just
    // like an error.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
      if (error) *error = QStringLiteral("cannot write %1").arg(path);
      return false;
    }
  }
  return true;
}

}  // namespace orv::drawings
