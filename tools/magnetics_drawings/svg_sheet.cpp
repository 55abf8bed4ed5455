#include "svg_sheet.h"

#include <cmath>

namespace orv::drawings {

namespace {

QString escaped(const QString& t) { return t.toHtmlEscaped(); }

const char* anchorName(SvgSheet::Anchor a) {
  switch (a) {
    case SvgSheet::Anchor::Middle: return "middle";
    case SvgSheet::Anchor::End: return "end";
    case SvgSheet::Anchor::Start: break;
  }
  return "start";
}

}  // namespace

SvgSheet::SvgSheet(double width, double height) : width_(width), height_(height) {}

QString SvgSheet::num(double v) {
  // One decimal at most; "-0" would make two equal drawings differ.
  QString s = QString::number(v, 'f', 1);
  if (s.endsWith(QLatin1String(".0"))) s.chop(2);
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

QString SvgSheet::strokeAttrs(const Stroke& s) {
  QString a = QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(QLatin1String(s.colour), num(s.width));
  if (s.dash) a += QStringLiteral(" stroke-dasharray=\"%1\"").arg(QLatin1String(s.dash));
  return a;
}

void SvgSheet::comment(const QString& text) { body_ += QStringLiteral("  <!-- %1 -->\n").arg(text); }

void SvgSheet::rect(double x, double y, double w, double h, Stroke s, const char* fill) {
  body_ += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"%6/>\n")
               .arg(num(x), num(y), num(w), num(h), QLatin1String(fill), strokeAttrs(s));
}

void SvgSheet::line(double x1, double y1, double x2, double y2, Stroke s) {
  body_ += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5/>\n")
               .arg(num(x1), num(y1), num(x2), num(y2), strokeAttrs(s));
}

void SvgSheet::circle(double cx, double cy, double r, Stroke s, const char* fill) {
  body_ += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"%5/>\n")
               .arg(num(cx), num(cy), num(r), QLatin1String(fill), strokeAttrs(s));
}

void SvgSheet::path(const QString& d, Stroke s, const char* fill, bool evenOdd) {
  body_ += QStringLiteral("  <path d=\"%1\" fill=\"%2\"%3%4/>\n")
               .arg(d, QLatin1String(fill), evenOdd ? QStringLiteral(" fill-rule=\"evenodd\"") : QString(),
                    strokeAttrs(s));
}

void SvgSheet::polygon(const QString& points, const char* fill) {
  body_ += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"/>\n").arg(points, QLatin1String(fill));
}

void SvgSheet::text(double x, double y, double size, const QString& text, Anchor a, bool bold, const char* colour) {
  body_ += QStringLiteral("  <text x=\"%1\" y=\"%2\" font-family=\"Arial\" font-size=\"%3\"%4%5 fill=\"%6\">%7</text>\n")
               .arg(num(x), num(y), num(size),
                    a == Anchor::Start ? QString()
                                       : QStringLiteral(" text-anchor=\"%1\"").arg(QLatin1String(anchorName(a))),
                    bold ? QStringLiteral(" font-weight=\"bold\"") : QString(), QLatin1String(colour), escaped(text));
}

void SvgSheet::textCentred(double x, double cy, double size, const QString& t, Anchor a, bool bold) {
  // Capitals of a sans face are about 0.72 of the size high.
  text(x, cy + 0.36 * size, size, t, a, bold);
}

void SvgSheet::dimension(double x1, double y1, double x2, double y2, const QString& label, double textSize,
                         int side) {
  const Stroke thin{10};
  line(x1, y1, x2, y2, thin);
  const double len = std::hypot(x2 - x1, y2 - y1);
  if (!(len > 0)) return;
  const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  const double head = std::min(90.0, len / 3), half = head / 3;
  const auto arrow = [&](double px, double py, double dx, double dy) {
    // Tip at (px, py), pointing along (dx, dy).
    const double bx = px - dx * head, by = py - dy * head;
    polygon(QStringLiteral("%1,%2 %3,%4 %5,%6")
                .arg(num(px), num(py), num(bx - dy * half), num(by + dx * half), num(bx + dy * half),
                     num(by - dx * half)),
            "#000000");
  };
  arrow(x1, y1, -ux, -uy);
  arrow(x2, y2, ux, uy);
  const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  if (std::abs(uy) < 0.5)
    text(mx, side < 0 ? my - 50 : my + 50 + 0.72 * textSize, textSize, label, Anchor::Middle);
  else
    textCentred(side < 0 ? mx - 60 : mx + 60, my, textSize, label, side < 0 ? Anchor::End : Anchor::Start);
}

QByteArray SvgSheet::finish() const {
  QString out = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
                    "viewBox=\"0 0 %1 %2\" data-units-per-inch=\"1440\">\n")
                    .arg(num(width_), num(height_));
  out += body_;
  out += QStringLiteral("</svg>\n");
  return out.toUtf8();
}

}  // namespace orv::drawings
