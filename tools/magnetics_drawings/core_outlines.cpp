#include "magnetics_drawings.h"

#include <algorithm>
#include <cmath>

#include "svg_sheet.h"

namespace orv::drawings {

using Anchor = SvgSheet::Anchor;

namespace {

constexpr double kCoreW = kCoreOutlineWidth, kCoreH = kCoreOutlineHeight;
const SvgSheet::Stroke kThin{12}, kMedium{20};

using Shape = CoreShape;
using Outline = CoreOutline;

// Nominal dimensions in mm: the middle of each dimension's tolerance band
// (taken as the nominal where the table gives one: E 30/15/7's A, 30). The
// limits are the IEC 63093 dimension tables' (E cores: IEC 63093-8:2018;
// EFD and ETD: the EFD and ETD parts of the series) as the public
// core-shape data set OpenMagnetics/MAS carries them
// (data/core_shapes.ndjson, its "standard" shapes), checked against the
// makers' data sheets where one was at hand:
//   E 13/7/4     Ferroxcube E13/7/4 (2008-09-01): the same limits, printed
//                as 12.6 +0.5/-0.4, 6.5 0/-0.2, 3.7 0/-0.3, 4.5 +0.3/0,
//                8.9 +0.6/0, 3.7 0/-0.3.
//   EFD 15/8/5   EPCOS B66413 EFD 15/8/5 (08/01): 15 +-0.4, 7.5 +-0.15,
//                4.65 +-0.15, 5.5 +-0.2 (the data set: +-0.25),
//                11 +-0.35, 5.3 +-0.15, 2.4 +-0.1.
//   EFD 20/10/7  Ferroxcube EFD20/10/7 (2008-09-01): 20 +-0.55, 10 +-0.15,
//                6.65 +-0.15, 7.7 +-0.25, 15.4 +-0.5, 8.9 +-0.2, 3.6 +-0.15.
//   ETD 29/16/10 Ferroxcube ETD29/16/10 (2008-09-01): the same limits,
//                printed as 30.6 0/-1.6, 15.8 +-0.2, 9.8 0/-0.6,
//                11 +-0.3, 22 +1.4/0, 9.8 0/-0.6.
// The other rows (E 16/8/5, E 19/8/5, E 20/10/6, E 25/13/7, E 30/15/7,
// E 32/16/9, EFD 25/13/9, EFD 30/15/9, ETD 34/17/11, ETD 39/20/13,
// ETD 44/22/15, ETD 49/25/16) rest on
// the standard's limits alone; no maker's sheet of them was at hand.
// Makers print one-sided tolerances from a limit (e.g. 8.9 +0.6/0), so
// their printed figure can differ from the middle used here by half the
// band. The core table's l_e, A_e and windows come from the same
// mid-tolerance dimensions; the drawings tests hold the two together.
constexpr Outline kOutlines[] = {
    {"E 13/7/4", Shape::E, 12.65, 6.4, 3.55, 4.65, 9.2, 3.55, 0},
    {"E 16/8/5", Shape::E, 16.1, 8.05, 4.5, 5.9, 11.6, 4.55, 0},
    {"E 19/8/5", Shape::E, 19.0, 8.0, 5.0, 5.6, 14.5, 4.5, 0},
    {"E 20/10/6", Shape::E, 20.1, 10.0, 5.65, 7.2, 14.4, 5.7, 0},
    {"E 25/13/7", Shape::E, 25.05, 12.55, 7.2, 8.95, 17.9, 7.25, 0},
    {"E 30/15/7", Shape::E, 30.0, 15.0, 7.05, 10.0, 19.9, 7.0, 0},
    {"E 32/16/9", Shape::E, 32.1, 16.1, 9.15, 11.5, 23.2, 9.2, 0},
    {"EFD 15/8/5", Shape::Efd, 15.0, 7.5, 4.65, 5.5, 11.0, 5.3, 2.4},
    {"EFD 20/10/7", Shape::Efd, 20.0, 10.0, 6.65, 7.7, 15.4, 8.9, 3.6},
    {"EFD 25/13/9", Shape::Efd, 25.0, 12.5, 9.1, 9.3, 18.7, 11.4, 5.2},
    {"EFD 30/15/9", Shape::Efd, 30.0, 15.0, 9.1, 11.2, 22.4, 14.6, 4.9},
    {"ETD 29/16/10", Shape::Etd, 29.8, 15.8, 9.5, 11.0, 22.7, 9.5, 0},
    {"ETD 34/17/11", Shape::Etd, 34.2, 17.3, 10.8, 12.1, 26.3, 10.8, 0},
    {"ETD 39/20/13", Shape::Etd, 39.1, 19.8, 12.5, 14.6, 30.1, 12.5, 0},
    {"ETD 44/22/15", Shape::Etd, 44.1, 22.3, 14.9, 16.5, 33.3, 14.9, 0},
    {"ETD 49/25/16", Shape::Etd, 48.9, 24.7, 16.4, 18.1, 36.9, 16.4, 0},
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
  // The effective length and area as l and A with a lowered small "e",
  // drawn as its own text: the subscript letter U+2091 is missing from
  // common fonts, which left a bare "A" that read like the dimension A.
  // The offsets are the letters' advances in Arial (l 0.222 em, A 0.667 em).
  const auto effective = [&](const char* letter, double advance, const QString& value) {
    svg.text(tx + advance * dimText, y + 0.25 * dimText, 0.7 * dimText, QStringLiteral("e"));
    item(QLatin1String(letter), value);
  };
  effective("l", 0.222, mm(row.le) + QStringLiteral(" mm"));
  effective("A", 0.667, mm(row.ae) + QStringLiteral(" mm\u00b2"));
  item(QStringLiteral("\u03a3 l/A"), mm(row.coreFactor) + QStringLiteral(" /mm"));
  item(QStringLiteral("Former area"), mm(row.windingArea) + QStringLiteral(" mm\u00b2"));
  item(QStringLiteral("Max. gap"), mm(row.maxGap) + QStringLiteral(" mm"));
  item(QStringLiteral("Former pins"), QString::number(row.pins));
  svg.rect(tx - 120, 600, vx - tx + 240, y - 600 - 80, kThin);
  return svg.finish();
}

}  // namespace

std::optional<CoreOutline> coreOutline(const QString& size) {
  const Outline* o = outlineOf(size);
  if (!o) return std::nullopt;
  return *o;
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

}  // namespace orv::drawings
