#include "magnetics_drawings.h"

#include <algorithm>
#include <cmath>

#include "svg_sheet.h"

namespace orv::drawings {

using Anchor = SvgSheet::Anchor;

namespace {

constexpr double kCoreW = kCoreOutlineWidth, kCoreH = kCoreOutlineHeight;
const SvgSheet::Stroke kThin{12}, kMedium{20};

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
