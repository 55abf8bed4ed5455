#pragma once
// The operating-point graph: the resonant tank's transfer ratio (lamp
// voltage over the half-bridge's input) against frequency, for the lamp not
// yet ignited and for the running lamp (at both ends of the dimming range
// for the dimming ICs), with the design's operating points marked, arrows
// for the sweep down to ignition and a chain of arrows from ignition to the
// run point.
//
// Rule: a new graph loads its inputs from the advanced screen once;
// resizing, panning and printing redraw from them. The graph draws into its
// own picture (the control's surface) or, for a print, onto a page in device
// pixels, always through the drawing primitives. Every formula is checked:
// a failure ends the rendering with a message and false, never a picture of
// inf or NaN.
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "frame/print_canvas.h"
#include "graphs/graphics_utility.h"

namespace orv {
class FileDialogs;
class FormModel;
class Messenger;
class MissingFields;
}  // namespace orv

namespace orv::graphs {

// The transfer ratio of the tank (series l feeding c in parallel with R) at
// f: 1 / sqrt((1 - f^2 l c k)^2 + f^2 (l^2 / R^2) k) with k = 39.478 (not
// 4 pi^2), in double, returned in single precision. R = 0 throws
// DivisionByZero; a ratio that is no single number throws Overflow.
float calculateVlamp(float l, float c, float r, float f);
// The same ratio where it can be drawn: nothing where it is no finite single
// number (right at resonance with an unbounded R), so that a curve breaks
// there instead of running off to infinity. R = 0 still throws.
std::optional<float> transferRatio(double l, double c, double r, double f);

// The frequency axis' grid: a tick every tickStep from fmin up to fmax, a
// labelled grid line where f - fmin is a whole multiple of labelStep.
struct FrequencyTick {
  float f = 0;
  bool labelled = false;
  QString label;  // whole kHz, on labelled ticks
};
struct FrequencyGrid {
  int labelStep = 0, tickStep = 0;
  std::vector<FrequencyTick> ticks;
};
// Steps by plot width: 5 kHz labels and 1 kHz ticks; below 600 pixels 10 and
// 1; below 400, 20 and 2; below 200, 50 and 5. Given the width a label takes
// (pixels), the labels then thin out further (100, 200, 500 kHz and on,
// ticks a tenth of that) until no two centred labels come closer than
// kLabelGap: three-digit kHz run together at 5 kHz steps. Nullopt for an
// axis that cannot be drawn: an end that is not finite, fmax below fmin, or
// more than kMaxTicks ticks.
inline constexpr int kMaxTicks = 20000;
using LabelWidth = std::function<double(const QString& label)>;
std::optional<FrequencyGrid> frequencyGrid(float fmin, float fmax, int plotWidth, const LabelWidth& labelWidth = {});

// What a new graph loads.
struct OperatingPointInputs {
  int target = -1;
  float lmH = 0, cnF = 0;  // as the fields show them
  float l = 0, c = 0;      // H, F
  std::array<float, 3> r{};  // unignited, running (maximum), minimum dimming / 10
  int lastCurve = -1;        // -1: no curve loaded yet
  float dimMax = 0, dimMin = 0;
  float fRun = 0, fStart = 0, fMaximum = 0, fMinimum = 0, fIgnition = 0, fPreheat = 0;
  QString configuration, lineInput, lamp;  // selector texts
  QString targetName;
};

// Where a new graph reads its inputs: the advanced screen's fields, the
// missing-inputs list, the current IC's target index and name, and the
// advanced screen's selector texts by item kind (0 IC, 1 line input, 2
// lamp, 3 configuration).
struct GraphSources {
  FormModel* advanced = nullptr;
  MissingFields* missing = nullptr;
  std::function<int()> currentTarget;
  std::function<QString()> targetName;
  std::function<QString(int kind)> selectorText;
};

// What the last rendering drew, for the view's tooltip and for checks.
struct DrawnCurve {
  int index = 0;  // 0 unignited, 1 running, 2 minimum dimming
  std::vector<QPointF> points;   // device points, before the offset
  std::vector<std::pair<float, float>> samples;  // (f, ratio)
};
struct DrawnMarker {
  QString label;
  float f = 0, ratio = 0;
  QPointF at;
  QRect labelBox;  // on the surface
};

class OperatingPointGraph : public QObject {
  Q_OBJECT
 public:
  // The plot's frame inside the drawing area.
  static constexpr int kPlotLeft = 50, kPlotTop = 40, kBottomMargin = 40;
  static constexpr int kWidthMargin = 60, kHeightMargin = 80;
  static constexpr float kVmin = 0, kVmax = 7;
  static constexpr int kGrey = rgb(140, 140, 140);
  static constexpr int kDarkBlue = rgb(0, 0, 160);
  static constexpr int kRed = rgb(255, 0, 0);
  static constexpr int kBlack = rgb(0, 0, 0);
  static constexpr int kWhite = rgb(255, 255, 255);
  enum Pointer { Cross, SizeAll };

  OperatingPointGraph(GraphSources sources, Messenger* messenger, QObject* parent = nullptr);

  // "Graph L = ..mH, C = ..nF, <input>,<lamp>,<configuration>,<IC>".
  const QString& ttText() const { return ttText_; }

  // The control's surface in pixels; its picture has this size.
  void setSurfaceSize(int width, int height);
  const QImage& picture() const { return picture_; }
  int areaWidth() const;
  int areaHeight() const;
  int plotWidth() const { return areaWidth() - kWidthMargin; }
  int plotHeight() const { return areaHeight() - kHeightMargin; }

  // The place on a page of the next print, in device pixels.
  void setPrintSize(double left, double top, double width, double height);

  // Draws the graph on its picture. A new graph loads the inputs and starts
  // unpanned; a missing offset keeps the stored one. False when the inputs
  // are missing or drawing failed (then said in a message).
  bool renderOperatingPoints(bool newGraph, std::optional<int> startOffset = {}, std::optional<int> endOffset = {});
  // The same on a printed page at the print size, without the caption band,
  // the first caption line and the ratio axis' title.
  bool renderForPrint(DeviceContext& page);
  // The print on a page in pixel scale: laid out in kPlotDpi pixels over the
  // print size, drawn on a picture of the area the print may cover (at
  // most kPrintPictureDpi, so a fine printer does not need a picture of
  // hundreds of megabytes) and painted in place. False when nothing could
  // be drawn (said in a message, or a print size too small for the page).
  bool printOn(PrintCanvas& page);
  static constexpr double kPrintPictureDpi = graphs::kPrintPictureDpi;
  static constexpr double kPlotDpi = kPrintPlotDpi;

  // A chain of small arrows from (px1, py1) towards (px2, py2), on the
  // surface being drawn.
  void graphArrows(float px1, float py1, float px2, float py2, int colour);

  // Offers the picture for saving, proposing "Operating Points Graph.bmp",
  // in the format of the chosen name's suffix. False when it could not be
  // saved (said).
  bool exportGraph(FileDialogs& dialogs);
  static constexpr const char* kExportFile = "Operating Points Graph.bmp";

  // Panning, in surface pixels; active only while the inputs are available.
  void leftButtonDown(int x, int y);
  void buttonUp();
  void leftButtonMove(int x, int y);
  Pointer pointer() const { return pointer_; }

  bool inputsAvailable() const { return inputsAvailable_; }
  const OperatingPointInputs& inputs() const { return in_; }
  float fmin() const { return fmin_; }
  float fmax() const { return fmax_; }
  int startOffset() const { return startOffset_; }
  int endOffset() const { return endOffset_; }
  const std::vector<DrawnCurve>& drawnCurves() const { return curves_; }
  const std::vector<DrawnMarker>& drawnMarkers() const { return markers_; }
  // The numbers of both axes as the last rendering wrote them.
  const std::vector<DrawnLabel>& drawnAxisLabels() const { return axisLabels_; }
  // The curves' pens of the last rendering ({colour, style} by curve).
  const std::vector<std::pair<int, int>>& drawnCurvePens() const { return curvePens_; }

 signals:
  void pictureChanged();
  void pointerChanged();

 private:
  bool render(DeviceContext& dc, bool newGraph, std::optional<int> startOffset, std::optional<int> endOffset,
              bool printing);
  void loadInputs();
  bool draw(DeviceContext& dc, bool printing);
  void drawNotAvailable();
  double xOf(double f) const;
  double yOf(double v) const;
  std::optional<QPointF> pointOn(int curve, float f) const;
  void drawCurves();
  void drawSweepArrows();
  void drawMarkers();

  GraphSources sources_;
  Messenger* messenger_;
  GraphicsUtility g_;
  QImage picture_;
  OperatingPointInputs in_;
  QString ttText_;
  bool inputsAvailable_ = false;
  bool printing_ = false;
  int printLeft_ = 0, printTop_ = 0, printWidth_ = 0, printHeight_ = 0;
  int startOffset_ = 0, endOffset_ = 0;
  int lastX_ = 0, lastY_ = 0;
  float fmin_ = 0, fmax_ = 0;
  int fminWhole_ = 0, fmaxWhole_ = 0;
  // Of the rendering in progress.
  int w_ = 0, h_ = 0;
  Pointer pointer_ = Cross;
  std::vector<DrawnCurve> curves_;
  std::vector<DrawnMarker> markers_;
  std::vector<DrawnLabel> axisLabels_;
  std::vector<std::pair<int, int>> curvePens_;
  bool greyPrint_ = false;  // the print in progress goes to a grey-scale printer
};

}  // namespace orv::graphs
