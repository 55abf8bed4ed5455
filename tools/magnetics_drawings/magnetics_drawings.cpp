#include "magnetics_drawings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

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
constexpr double kMainSheetH = 14900, kPlainSheetH = 9900;
constexpr double kFrame = 120;
constexpr double kCaption = 190, kHeader = 170, kNote = 170, kTitle = 340;
constexpr double kSmallBoxH = 440, kLargeBoxH = 540;
constexpr double kCoreBoxW = 3000, kGapBoxW = 1800, kValueBoxW = 2400, kTurnsW = 2400, kPinW = 1000;
constexpr double kTableLeft = 450;
constexpr double kTitleBlockH = 860;
// The core outline's area on every winding drawing but the balance
// transformer's; its size is the core diagram's viewBox.
constexpr double kCoreW = 7000, kCoreH = 3900;
constexpr const char* kBoxFill = "#eef3fa";

const SvgSheet::Stroke kThin{12}, kMedium{20}, kHeavy{35};

struct SpecRow {
  int label;  // index into the label table
  QString caption, unit;
};

struct Winding {
  QString tag, name, start, finish, tap;  // tap: a centre-tap pin, or ""
  int turns = -1, wire = -1;              // label indices; -1: no label
};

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

double labelX(const Sheet& s, int i) { return s.labels.at(static_cast<size_t>(i)).x; }
double labelY(const Sheet& s, int i) { return s.labels.at(static_cast<size_t>(i)).y; }

void valueBox(SvgSheet& svg, double cx, double cy, double w, double h) {
  svg.rect(cx - w / 2, cy - h / 2, w, h, kMedium, kBoxFill);
}

void heading(SvgSheet& svg, const Sheet& s) {
  svg.text(450, 760, kTitle, s.title, Anchor::Start, true);
  svg.text(450, 1120, kCaption, s.subtitle);
  svg.text(kSheetW - 450, 760, kCaption, QStringLiteral("WINDING SPECIFICATION"), Anchor::End, true);
}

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
  svg.line(kFrame, y + 480, kSheetW - kFrame, y + 480, kThin);
}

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
  double top, bottom, turnsLeft, turnsRight, wireRight;
};

std::vector<RowBox> tableRows(const Sheet& s) {
  std::vector<double> ys, tx, wx;
  for (const Winding& w : s.windings) {
    // A drawing without labels has its table rows a box apart.
    const bool labelled = w.turns >= 0;
    ys.push_back(labelled ? labelY(s, w.turns) : 5200 + kLargeBoxH * static_cast<double>(ys.size()));
    tx.push_back(labelled ? labelX(s, w.turns) : 7000);
    wx.push_back(labelled ? labelX(s, w.wire) : 9500);
  }
  std::vector<RowBox> rows;
  const double half = kLargeBoxH / 2, join = 1.2 * kLargeBoxH;
  for (size_t i = 0; i < ys.size(); ++i) {
    RowBox r{};
    const bool joinedAbove = i > 0 && ys[i] - ys[i - 1] <= join;
    const bool joinedBelow = i + 1 < ys.size() && ys[i + 1] - ys[i] <= join;
    if (joinedAbove)
      r.top = rows.back().bottom;
    else
      r.top = joinedBelow ? ys[i] - (ys[i + 1] - ys[i]) / 2 : ys[i] - half;
    r.bottom = joinedAbove || joinedBelow ? 2 * ys[i] - r.top : ys[i] + half;
    r.turnsLeft = tx[i] - kTurnsW / 2;
    r.turnsRight = tx[i] + kTurnsW / 2;
    r.wireRight = wx[i] + (wx[i] - r.turnsRight);
    rows.push_back(r);
  }
  return rows;
}

void windingTable(SvgSheet& svg, const Sheet& s) {
  const std::vector<RowBox> rows = tableRows(s);
  if (rows.empty()) return;
  // Column headers above the first row.
  const RowBox& f = rows.front();
  const double hTop = f.top - 400, hMid = f.top - 200;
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
    const double mid = (r.top + r.bottom) / 2, fl = r.turnsLeft - kPinW, sl = fl - kPinW;
    svg.rect(kTableLeft, r.top, sl - kTableLeft, r.bottom - r.top, kMedium);
    svg.rect(sl, r.top, kPinW, r.bottom - r.top, kMedium);
    svg.rect(fl, r.top, kPinW, r.bottom - r.top, kMedium);
    svg.rect(r.turnsLeft, r.top, kTurnsW, r.bottom - r.top, kMedium, kBoxFill);
    svg.rect(r.turnsRight, r.top, r.wireRight - r.turnsRight, r.bottom - r.top, kMedium, kBoxFill);
    svg.textCentred(kTableLeft + 120, mid, kCaption, w.tag + QStringLiteral("  ") + w.name);
    svg.textCentred(sl + kPinW / 2, mid, kCaption, w.start, Anchor::Middle);
    svg.textCentred(fl + kPinW / 2, mid, kCaption, w.finish, Anchor::Middle);
    if (w.turns < 0) svg.textCentred(r.turnsLeft + kTurnsW / 2, mid, kCaption, QStringLiteral("see BOM"), Anchor::Middle);
    if (w.wire < 0)
      svg.textCentred((r.turnsRight + r.wireRight) / 2, mid, kCaption, QStringLiteral("see BOM"), Anchor::Middle);
  }
}

// The winding sketch: the core drawn as two bars (broken where the core is
// gapped) and each winding as a coil from its start pin to its finish pin,
// a dot at the start.
void windingSketch(SvgSheet& svg, const Sheet& s, double top, double bottom) {
  svg.text(kTableLeft, top + 200, kHeader, QStringLiteral("Winding diagram (\u25cf = start)"), Anchor::Start, true);
  const double coilL = 1350, coilR = 3150;
  const double barY = top + 420;
  if (s.gapped) {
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
  double pitch = n > 1 ? (bottom - first) / static_cast<double>(n - 1) : 0;
  pitch = std::min(pitch, 900.0);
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
    const double hw = (coilR - coilL) / humps;
    QString d = QStringLiteral("M %1 %2 L %3 %2").arg(SvgSheet::num(sx + 60), SvgSheet::num(y), SvgSheet::num(coilL));
    for (int k = 0; k < humps; ++k)
      d += QStringLiteral(" a %1 %2 0 0 1 %3 0").arg(SvgSheet::num(hw / 2), SvgSheet::num(ry), SvgSheet::num(hw));
    d += QStringLiteral(" L %1 %2").arg(SvgSheet::num(fx - 60), SvgSheet::num(y));
    svg.path(d, kMedium);
    svg.circle(coilL + 40, y - ry - 90, 40, kThin, "#000000");
    if (!w.tap.isEmpty()) {
      const double tx = (coilL + coilR) / 2;
      svg.line(tx, y, tx, y + 260, kMedium);
      svg.circle(tx, y + 320, 60, kMedium, "#ffffff");
      svg.textCentred(tx + 110, y + 320, kNote, w.tap, Anchor::Start);
    }
  }
}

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
  const double lx = labelX(s, s.lowerLimit), ux = labelX(s, s.upperLimit), y = labelY(s, s.lowerLimit);
  const double w = 2000;
  valueBox(svg, lx, y, w, kLargeBoxH);
  valueBox(svg, ux, y, w, kLargeBoxH);
  svg.textCentred((lx + ux) / 2, y, kCaption, QStringLiteral("to"), Anchor::Middle);
  svg.textCentred(lx - w / 2 - 150, y, kCaption, QStringLiteral("Primary inductance limits"), Anchor::End, true);
  svg.textCentred(ux + w / 2 + 100, y, kCaption, QStringLiteral("mH"));
}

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
  base.chop(4);  // ".svg"
  svg.text(8800, l1, kNote, base, Anchor::Start, true);
  svg.text(8800, l2, kNote, QStringLiteral("Units: mm   Sheet 1 of 1"));
}

QByteArray sheetSvg(const Sheet& s) {
  const double h = s.coreArea ? kMainSheetH : kPlainSheetH;
  SvgSheet svg(kSheetW, h);
  svg.rect(kFrame, kFrame, kSheetW - 2 * kFrame, h - 2 * kFrame, kHeavy);
  heading(svg, s);
  if (!s.labels.empty()) coreRow(svg, s);
  specRows(svg, s);
  windingTable(svg, s);
  const std::vector<RowBox> rows = tableRows(s);
  const double tableTop = rows.empty() ? 6000 : rows.front().top - 400;
  windingSketch(svg, s, s.labels.empty() ? 1500 : labelY(s, 0) + 650, tableTop - 400);
  if (s.coreArea) {
    svg.text(Drawings::kCoreX, Drawings::kCoreY - 110, kHeader, QStringLiteral("Core outline"), Anchor::Start, true);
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
  std::sort(pairs.begin(), pairs.end(), [&](auto a, auto b) { return labelY(s, a.first) < labelY(s, b.first); });
  int pin = 5, n = 1;
  for (const auto& [t, w] : pairs) {
    const QString tag = QStringLiteral("W%1").arg(s.windings.size() + 1);
    const QString label = pairs.size() > 1 ? QStringLiteral("%1 %2").arg(name).arg(n++) : name;
    s.windings.push_back({tag, label, QString::number(pin), QString::number(pin + 1), {}, t, w});
    pin += 2;
  }
}

const QStringList kInductorNotes = {
    QStringLiteral("1. Wind in the order of the table, each"), QStringLiteral("    winding from its start pin (\u25cf)."),
    QStringLiteral("2. Wire: enamelled copper, diameters"),   QStringLiteral("    are of the bare copper."),
    QStringLiteral("3. Polyester tape between windings,"),    QStringLiteral("    two layers over the last."),
    QStringLiteral("4. Gap ground in the centre leg only,"),  QStringLiteral("    outer legs butted."),
    QStringLiteral("5. Check the inductance after"),          QStringLiteral("    assembly against the value above.")};

std::vector<SpecRow> inductorSpec(const QString& peakUnit) {
  return {{2, QStringLiteral("Inductance"), QStringLiteral("mH")},
          {3, QStringLiteral("Peak current"), peakUnit}};
}

Sheet lres(const QString& code, const QString& heating, const QString& subtitle) {
  Sheet s;
  s.file = Drawings::lresFile(code, heating);
  s.title = QStringLiteral("RESONANT INDUCTOR  LRES");
  s.subtitle = subtitle;
  s.labels = Drawings::lresLabels(code, heating, blankInductor());
  s.spec = inductorSpec(QStringLiteral("A"));
  s.windings.push_back(main(4, 5));
  std::vector<std::pair<int, int>> heaters;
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
  s.spec = inductorSpec(QStringLiteral("A peak"));
  s.windings.push_back(main(4, 5));
  addWindings(s, {{6, 7}}, QStringLiteral("Auxiliary winding"));
  s.notes = kInductorNotes;
  return s;
}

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
  s.notes = {QStringLiteral("1. Primary: two halves wound bifilar,"), QStringLiteral("    joined at pin 2 (centre tap)."),
             QStringLiteral("2. Turns are given as half + half."),   QStringLiteral("3. Wire: enamelled copper, diameters"),
             QStringLiteral("    are of the bare copper."),          QStringLiteral("4. Three layers of polyester tape"),
             QStringLiteral("    between primary and secondary."),   QStringLiteral("5. Core set ungapped; the primary"),
             QStringLiteral("    inductance must lie in the limits.")};
  return s;
}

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

// ------------------------------------------------------------- core outlines

enum class Shape { E, Efd, Etd };

// Nominal dimensions of a core half in mm: A overall width, B height of
// one half, C depth, D window height of one half, E window width between
// the outer legs, F centre-leg width (its diameter for the round ETD leg),
// t the flat EFD centre leg's thickness.
struct Outline {
  const char* size;
  Shape shape;
  double a, b, c, d, e, f, t;
};

// Nominal figures of the core makers' data sheets (Ferroxcube "E cores and
// accessories", "EFD cores and accessories", "ETD cores and accessories",
// 2008-09-01; E13/7/4 and ETD29/16/10 as printed there); centre legs F and
// C as in the core table's sources (IEC 63093-8). Two checks against the
// core table hold for every row: one bare window (E - F) x D is 0.89..1.0
// of the table's mid-tolerance window, and the back of a half (B - D) x C
// is about half to two thirds of A_e (it carries half the flux).
constexpr Outline kOutlines[] = {
    {"E 13/7/4", Shape::E, 12.6, 6.5, 3.7, 4.5, 8.9, 3.7, 0},
    {"E 16/8/5", Shape::E, 16.0, 8.2, 4.7, 5.7, 11.3, 4.7, 0},
    {"E 19/8/5", Shape::E, 19.1, 8.0, 4.85, 5.7, 14.0, 4.75, 0},
    {"E 20/10/6", Shape::E, 20.0, 10.1, 5.9, 7.0, 14.1, 5.9, 0},
    {"E 25/13/7", Shape::E, 25.0, 12.8, 7.5, 8.7, 17.5, 7.5, 0},
    {"E 30/15/7", Shape::E, 30.0, 15.2, 7.3, 9.7, 19.5, 7.2, 0},
    {"E 32/16/9", Shape::E, 32.0, 16.4, 9.5, 11.2, 22.7, 9.5, 0},
    {"EFD 15/8/5", Shape::Efd, 15.0, 7.5, 4.65, 5.5, 11.0, 5.3, 2.4},
    {"EFD 20/10/7", Shape::Efd, 20.0, 10.0, 6.65, 7.7, 15.4, 8.9, 4.5},
    {"EFD 25/13/9", Shape::Efd, 25.0, 12.5, 9.1, 9.3, 18.7, 11.4, 5.2},
    {"EFD 30/15/9", Shape::Efd, 30.0, 15.0, 9.1, 11.2, 22.4, 14.6, 4.9},
    {"ETD 29/16/10", Shape::Etd, 30.6, 15.8, 9.8, 11.0, 22.0, 9.8, 0},
    {"ETD 34/17/11", Shape::Etd, 34.2, 17.3, 11.1, 11.8, 25.6, 11.1, 0},
    {"ETD 39/20/13", Shape::Etd, 39.1, 19.8, 12.8, 14.2, 29.3, 12.8, 0},
};

const Outline* outlineOf(const QString& size) {
  for (const Outline& o : kOutlines)
    if (size.trimmed() == QLatin1String(o.size)) return &o;
  return nullptr;
}

QString mm(double v) { return QString::number(v, 'g', 4); }

QByteArray coreSvg(const Outline& o, const CoreRow& row) {
  SvgSheet svg(kCoreW, kCoreH);
  const double dimText = 160;
  const char* ferrite = "#d5d9de";
  svg.text(150, 330, 230, row.size + QStringLiteral(" core set"), Anchor::Start, true);
  svg.text(kCoreW - 150, 330, dimText, QStringLiteral("nominal dimensions in mm"), Anchor::End);

  // Both views to one scale, sized to the space of the front view.
  const double s = std::min(2400.0 / o.a, 1900.0 / (2 * o.b));
  const double top = 1150, fx = 750, h = 2 * o.b * s, w = o.a * s;
  const double mate = top + o.b * s;
  // Front view: the mated pair with its two windows.
  const double wl1 = fx + (o.a - o.e) / 2 * s, wr1 = fx + (o.a - o.f) / 2 * s;
  const double wl2 = fx + (o.a + o.f) / 2 * s, wr2 = fx + (o.a + o.e) / 2 * s;
  const double wt = mate - o.d * s, wb = mate + o.d * s;
  const auto R = [](double x, double y, double rw, double rh) {
    return QStringLiteral("M %1 %2 h %3 v %4 h %5 Z ")
        .arg(SvgSheet::num(x), SvgSheet::num(y), SvgSheet::num(rw), SvgSheet::num(rh), SvgSheet::num(-rw));
  };
  svg.path(R(fx, top, w, h) + R(wl1, wt, wr1 - wl1, wb - wt) + R(wl2, wt, wr2 - wl2, wb - wt), kMedium, ferrite, true);
  svg.line(fx, mate, wl1, mate, kThin);
  svg.line(wr1, mate, wl2, mate, kThin);
  svg.line(wr2, mate, fx + w, mate, kThin);
  // Dimensions of the front view: A below, B left (one half), E and F
  // above, D in the left window (one half).
  svg.line(fx, top + h + 60, fx, top + h + 330, kThin);
  svg.line(fx + w, top + h + 60, fx + w, top + h + 330, kThin);
  svg.dimension(fx, top + h + 270, fx + w, top + h + 270, QStringLiteral("A"), dimText);
  svg.line(fx - 60, top, fx - 330, top, kThin);
  svg.line(fx - 60, mate, fx - 330, mate, kThin);
  svg.dimension(fx - 270, top, fx - 270, mate, QStringLiteral("B"), dimText);
  for (double x : {wl1, wr2}) svg.line(x, top - 60, x, top - 580, kThin);
  svg.dimension(wl1, top - 520, wr2, top - 520, QStringLiteral("E"), dimText);
  for (double x : {wr1, wl2}) svg.line(x, top - 60, x, top - 300, kThin);
  svg.dimension(wr1, top - 240, wl2, top - 240, o.shape == Shape::Etd ? QStringLiteral("\u00d8F") : QStringLiteral("F"),
                dimText);
  // D to the right, from the window's top edge (seen through the leg).
  svg.line(wr2, wt, fx + w + 330, wt, kThin);
  svg.line(fx + w + 60, mate, fx + w + 330, mate, kThin);
  svg.dimension(fx + w + 270, wt, fx + w + 270, mate, QStringLiteral("D"), dimText, +1);
  svg.text(fx + w / 2, kCoreH - 120, dimText, QStringLiteral("Front view"), Anchor::Middle, true);

  // Side view: the depth C, the windows hidden behind the outer leg and,
  // for EFD, the thinner centre leg.
  const double sx = fx + w + 800, cw = o.c * s;
  svg.rect(sx, top, cw, h, kMedium, ferrite);
  svg.line(sx, mate, sx + cw, mate, kThin);
  const SvgSheet::Stroke hidden{10, "#000000", "60 40"};
  svg.line(sx, wt, sx + cw, wt, hidden);
  svg.line(sx, wb, sx + cw, wb, hidden);
  if (o.shape == Shape::Efd) {
    const double tl = sx + (o.c - o.t) / 2 * s, tr = sx + (o.c + o.t) / 2 * s;
    svg.line(tl, wt, tl, wb, hidden);
    svg.line(tr, wt, tr, wb, hidden);
  }
  svg.line(sx, top + h + 60, sx, top + h + 330, kThin);
  svg.line(sx + cw, top + h + 60, sx + cw, top + h + 330, kThin);
  svg.dimension(sx, top + h + 270, sx + cw, top + h + 270, QStringLiteral("C"), dimText);
  svg.text(sx + cw / 2, kCoreH - 120, dimText, QStringLiteral("Side view"), Anchor::Middle, true);

  // The figures: dimensions, then the catalogue's effective parameters.
  const double tx = 5000, vx = kCoreW - 200;
  double y = 800;
  const auto item = [&](const QString& name, const QString& value) {
    svg.text(tx, y, dimText, name);
    svg.text(vx, y, dimText, value, Anchor::End);
    y += 225;
  };
  item(QStringLiteral("A"), mm(o.a));
  item(QStringLiteral("B"), mm(o.b));
  item(QStringLiteral("C"), mm(o.c));
  item(QStringLiteral("D"), mm(o.d));
  item(QStringLiteral("E"), mm(o.e));
  item(o.shape == Shape::Etd ? QStringLiteral("\u00d8F") : QStringLiteral("F"), mm(o.f));
  if (o.shape == Shape::Efd) item(QStringLiteral("t (centre leg)"), mm(o.t));
  svg.line(tx, y - 150, vx, y - 150, kThin);
  y += 40;
  item(QStringLiteral("l\u2091"), mm(row.le) + QStringLiteral(" mm"));
  item(QStringLiteral("A\u2091"), mm(row.ae) + QStringLiteral(" mm\u00b2"));
  item(QStringLiteral("\u03a3 l/A"), mm(row.coreFactor) + QStringLiteral(" /mm"));
  item(QStringLiteral("Former area"), mm(row.windingArea) + QStringLiteral(" mm\u00b2"));
  item(QStringLiteral("Max. gap"), mm(row.maxGap) + QStringLiteral(" mm"));
  item(QStringLiteral("Former pins"), QString::number(row.pins));
  svg.rect(tx - 120, 600, vx - tx + 240, y - 600 - 80, kThin);
  return svg.finish();
}

}  // namespace

std::map<QString, QByteArray> windingDrawings() {
  std::map<QString, QByteArray> out;
  for (const Sheet& s : sheets()) out[QStringLiteral("inductor/") + s.file] = sheetSvg(s);
  out[QStringLiteral("transformer/Transformer.svg")] = sheetSvg(transformer());
  out[QStringLiteral("transformer/Balance Transformer.svg")] = sheetSvg(balanceTransformer());
  return out;
}

std::optional<QByteArray> coreDiagram(const CoreRow& core) {
  const Outline* o = outlineOf(core.size);
  if (!o) return std::nullopt;
  return coreSvg(*o, core);
}

QStringList coresWithOutlines() {
  QStringList out;
  for (const Outline& o : kOutlines) out << QLatin1String(o.size);
  return out;
}

std::optional<std::vector<CoreRow>> catalogueCores(const QString& databasePath, QString* error) {
  Database db;
  if (!QFileInfo::exists(databasePath) || !db.open(databasePath)) {
    if (error) *error = QStringLiteral("cannot open the database %1").arg(databasePath);
    return std::nullopt;
  }
  QString why;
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

std::optional<std::map<QString, QByteArray>> magneticsDrawings(const std::vector<CoreRow>& cores, QString* error) {
  std::map<QString, QByteArray> out = windingDrawings();
  for (const CoreRow& c : cores) {
    std::optional<QByteArray> svg = coreDiagram(c);
    if (!svg) {
      if (error) *error = QStringLiteral("no outline dimensions for the core \"%1\"").arg(c.size);
      return std::nullopt;
    }
    out[QStringLiteral("corediagrams/") + display::coreDiagramName(c.size)] = *svg;
  }
  return out;
}

bool writeDrawings(const std::map<QString, QByteArray>& files, const QString& dir, QString* error) {
  for (const auto& [name, data] : files) {
    const QString path = QDir(dir).filePath(name);
    if (!QDir().mkpath(QFileInfo(path).path())) {
      if (error) *error = QStringLiteral("cannot make the folder of %1").arg(path);
      return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
      if (error) *error = QStringLiteral("cannot write %1").arg(path);
      return false;
    }
  }
  return true;
}

}  // namespace orv::drawings
