#pragma once
// Drawing primitives shared by the graphs. A graph draws on a DeviceContext
// (a QPainter with the state a device context keeps between calls: the pen
// position, the text alignment and the text colour) through one
// GraphicsUtility, which holds the drawing offset, the current pen, brush and
// clip region.
//
// Rule: every coordinate is in device pixels; the offset is added and the sum
// is rounded to a whole number with halves to the even neighbour (a sum that
// does not fit 32 bits throws VbError Overflow, as does a non-finite one). A
// rendering is BeginDraw .. EndDraw and nothing else draws in between.
//
// Releasing a pen or brush (deletePen, deleteBrush) selects nothing else: the
// painter keeps drawing with the last one set until the next setPen/setBrush.
// QPen and QBrush are values, so nothing is left behind between renderings.
#include <QColor>
#include <QFontMetricsF>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace orv::graphs {

// Text alignment flags (combinable): horizontal left, right or centre on x;
// vertical top, bottom or baseline at y.
namespace textalign {
inline constexpr int Left = 0;
inline constexpr int Right = 2;
inline constexpr int Center = 6;
inline constexpr int Top = 0;
inline constexpr int Bottom = 8;
inline constexpr int Baseline = 24;
inline constexpr int CenterTop = Center | Top;      // 6
inline constexpr int LeftBaseline = Left | Baseline;  // 24
}  // namespace textalign

// Pen styles by number (0 solid, as the graphs use; 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot, 5 none).
namespace penstyle {
inline constexpr int Solid = 0;
inline constexpr int Dash = 1;
inline constexpr int Dot = 2;
inline constexpr int DashDot = 3;
inline constexpr int DashDotDot = 4;
inline constexpr int Null = 5;
}  // namespace penstyle

// 0x00BBGGRR, the colour order the graphs' tables are written in.
constexpr int rgb(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
QColor toColor(int bgr);

// A drawing surface: the painter (on a QImage, a PDF page or a printer page)
// and what persists between drawing calls.
struct DeviceContext {
  explicit DeviceContext(QPainter* p) : painter(p) {}
  QPainter* painter;
  QPoint penPosition{0, 0};
  int textAlign = textalign::Left | textalign::Top;
  int textColour = rgb(0, 0, 0);
  // How far along its dash pattern the pen is: a line drawn on from the pen
  // position carries the pattern on, so a curve of one-pixel steps is
  // dashed and not solid.
  double dashRun = 0;
};

// A label as a graph drew it: its text and its box on the surface.
struct DrawnLabel {
  QString text;
  QRect box;
};
// Whether two of the boxes overlap or come closer than `gap` pixels.
bool labelsCrowd(const std::vector<QRect>& boxes, int gap = 0);
// The least whole-pixel gap axis labels keep between one another.
inline constexpr int kLabelGap = 4;

// A graph's print is laid out in pixels of a screen's size (kPrintPlotDpi to
// the inch), so that its text, markers and ticks keep their size next to one
// another on any printer, and drawn on a picture of at most
// kPrintPictureDpi, so that a fine printer does not need a picture of
// hundreds of megabytes.
inline constexpr double kPrintPlotDpi = 96, kPrintPictureDpi = 300;

class GraphicsUtility {
 public:
  GraphicsUtility() = default;
  GraphicsUtility(const GraphicsUtility&) = delete;
  GraphicsUtility& operator=(const GraphicsUtility&) = delete;

  void setDrawOffset(int x, int y);
  QPoint drawOffset() const { return {offsetX_, offsetY_}; }

  // Makes dc the current surface; pen and brush are marked as none held
  // without touching what the painter has selected.
  void beginDraw(DeviceContext* dc);
  // Releases pen, brush and clip region and forgets the surface; a second
  // call does nothing. The offset stays.
  void endDraw();
  bool drawing() const { return dc_ != nullptr; }

  // Clips to the rectangle (x1, y1)-(x2, y2), right and bottom edges outside.
  void setClipRect(double x1, double y1, double x2, double y2);
  // Releases the held clip region; the painter keeps clipping to it.
  void deleteClipRegion();

  void drawLine(double x1, double y1, double x2, double y2);
  void moveToPoint(double x, double y);
  void lineToPoint(double x, double y);
  // Sets the surface's text alignment and colour, then writes the text at
  // (x, y) in the painter's font.
  void drawText(double x, double y, const QString& text, int align, int colour);
  // drawText on a white box the size of the text, so that nothing drawn
  // before (a curve, an arrow) runs through it. Returns the box on the surface.
  QRect drawTextOnWhite(double x, double y, const QString& text, int align, int colour);
  // The box drawText would fill with the text, in the painter's font.
  QRect textBox(double x, double y, const QString& text, int align) const;
  // The painter's font as it measures on the surface.
  QFontMetricsF fontMetrics() const;
  // Outlined with the current pen, filled with the current brush; the right
  // and bottom edges are outside, as for the clip rectangle.
  void drawRectangle(double x1, double y1, double x2, double y2);
  // The ellipse in the box (x - size/2, y - size/2)-(x + size/2, y + size/2),
  // each corner rounded on its own.
  void drawCircle(double x, double y, double size);

  void setPen(int colour, int style, int width);
  // Pen widths count in the surface's own pixels (the default), or in the
  // drawing's units when it is drawn scaled up onto a finer surface.
  void setCosmeticPens(bool cosmetic) { cosmeticPens_ = cosmetic; }
  void setBrush(int colour);
  void deletePen();
  void deleteBrush();

  bool holdsPen() const { return penHeld_; }
  bool holdsBrush() const { return brushHeld_; }
  bool holdsClipRegion() const { return clipHeld_; }

  // The device point of a coordinate pair: offset added, rounded half to even.
  QPoint devicePoint(double x, double y) const;

 private:
  QPainter& painter() const;

  DeviceContext* dc_ = nullptr;
  int offsetX_ = 0, offsetY_ = 0;
  bool penHeld_ = false, brushHeld_ = false, clipHeld_ = false;
  bool cosmeticPens_ = true;
};

// Writes text turned by angle whole degrees counter-clockwise at (x, y)
// (device units, no offset) with the surface's current alignment and
// colour, in a font of the face and a height of size pixels rounded half to
// even; the painter's own font is put back afterwards. At 90 the baseline
// runs from bottom to top.
void drawRotatedText(DeviceContext& dc, int angle, int x, int y, const QString& faceName, float size,
                     const QString& text);

// Turns (x, y) by a radians: x' = y sin a + x cos a, y' = y cos a - x sin a,
// both from the values before the call, in single precision.
void rotatePoint(float& x, float& y, double a);

// The direction of (x, y) measured from +y towards +x, in [0, 2 pi):
// (0, 1) gives 0, (1, 0) pi/2, (0, -1) pi, (-1, 0) 3 pi/2; (0, 0) gives 0.
double getAngle(double x, double y);

}  // namespace orv::graphs
