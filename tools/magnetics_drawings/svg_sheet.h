#pragma once
// A small writer of drawing files in the form the picture viewer loads:
// a root viewBox in twips, a transparent background, only rect, line,
// path, circle, polygon and text elements, no transforms and nothing
// external. Coordinates are written with at most one decimal, so the same
// drawing always gives the same bytes.
#include <QByteArray>
#include <QString>

namespace orv::drawings {

struct Stroke {
  double width = 20;
  const char* colour = "#000000";
  const char* dash = nullptr;  // e.g. "120 60"
};

class SvgSheet {
 public:
  enum class Anchor { Start, Middle, End };
  using Stroke = drawings::Stroke;

  SvgSheet(double width, double height);

  void comment(const QString& text);
  void rect(double x, double y, double w, double h, Stroke s = {}, const char* fill = "none");
  void line(double x1, double y1, double x2, double y2, Stroke s = {});
  void circle(double cx, double cy, double r, Stroke s = {}, const char* fill = "none");
  void path(const QString& d, Stroke s = {}, const char* fill = "none", bool evenOdd = false);
  void polygon(const QString& points, const char* fill);
  // `size` is the font size in twips; y is the baseline.
  void text(double x, double y, double size, const QString& text, Anchor a = Anchor::Start, bool bold = false,
            const char* colour = "#000000");
  // A text whose capitals are centred on `cy`.
  void textCentred(double x, double cy, double size, const QString& text, Anchor a = Anchor::Start,
                   bool bold = false);

  // A dimension: a line with arrows between two points (horizontal or
  // vertical) and its text beside the middle: above or left of the line
  // for side -1, below or right for +1.
  void dimension(double x1, double y1, double x2, double y2, const QString& label, double textSize, int side = -1);

  QByteArray finish() const;

  static QString num(double v);

 private:
  static QString strokeAttrs(const Stroke& s);
  QString body_;
  double width_, height_;
};

}  // namespace orv::drawings
