#pragma once
// The time-domain graph: runs the start-up simulation of the current design
// and draws it like an oscilloscope: up to six traces (IC, IR, VIN, VR, IL
// and the switching frequency) against time over bands that show the stage,
// a voltage axis on the left, a current axis on the right, a time axis
// below. The mouse reads values off the picture, marks a time span for
// zooming and scrolls from the side margins.
//
// Rule: the graph draws into its own picture (the control's surface) or,
// for a print, onto a picture of the print area, always through the drawing
// primitives, from the last run's samples. The drawing is per pixel column:
// one sample per column, or the envelope's minima and maxima when a column
// spans 20 samples or more. A step that cannot be drawn (a scale of no span)
// is skipped; nothing shows inf or NaN. The host (the window) decides the
// view and hears the zoom, scroll and autofit requests through signals.
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "graphs/graphics_utility.h"
#include "graphs/startup_inputs.h"
#include "graphs/startup_simulation.h"

namespace orv {
class FileDialogs;
class Messenger;
class WaitIndicator;
}  // namespace orv

namespace orv::graphs {

// One plot column of the last drawing.
struct PlotColumn {
  int x = 0;
  std::int64_t sampleIndex = 0;
  double time = 0;
  float freqKHz = 0;
  double ilLow = 0, irLow = 0, vinLow = 0, vrLow = 0;
  double ilHigh = 0, irHigh = 0, vinHigh = 0, vrHigh = 0;
};

// Which traces a drawing shows.
struct TraceFlags {
  bool vin = true, il = true, vr = true, ir = true, ic = true, freq = true;
};

// The read-out of the mouse: the time line and five value lines.
using InfoLines = std::array<QString, 6>;

class TimeDomainGraph : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMargin = 100, kTimeStrip = 32;
  static constexpr const char* kNotAvailable = "Graph Inputs Not Available, Retry Calculation";
  static constexpr const char* kExportFile = "Time Domain Graph.bmp";
  static constexpr int kScrollTimerMs = 20;
  enum CursorMode : int { AbsoluteValues = 0, DomainValues = 1, NoValues = 2 };
  enum Button : int { NoButton = 0, LeftButton = 1, RightButton = 2 };

  // Colours (0x00BBGGRR) of the drawing, and the traces' pen styles.
  struct Colours {
    int freq, ir, vin, vr, il, ic, text;
    std::array<int, 3> stageBack, stageStrip;
    int freqStyle = penstyle::Solid, irStyle = penstyle::Solid, vinStyle = penstyle::Solid,
        vrStyle = penstyle::Solid, ilStyle = penstyle::Solid, icStyle = penstyle::Solid;
  };
  // A trace's pen as a drawing used it.
  struct TracePen {
    QString trace;
    int colour = 0, style = penstyle::Solid;
  };
  // A print is laid out and drawn as the graphs' prints are (graphics_utility.h).
  static constexpr double kPlotDpi = kPrintPlotDpi, kPrintPictureDpi = graphs::kPrintPictureDpi;

  TimeDomainGraph(StartupSources sources, Messenger* messenger, WaitIndicator* wait, QObject* parent = nullptr);

  // ---- simulation
  // Reads the inputs; false (and not valid) when a field is missing.
  bool initialiseGraph();
  // Runs the simulation: the duration in us, or -1 when the inputs are
  // missing, the run failed (said) or was cancelled.
  double generateTimeDomain();
  const StartupResult& result() const { return result_; }
  const StartupInputs& inputs() const { return inputs_; }
  bool inputsValid() const { return inputsValid_; }
  // Forgets the run (the window was closed).
  void clearResult();
  // Shows a run computed elsewhere, as if this graph had run it.
  void adoptResult(StartupResult r);
  // Who the messages of a run belong to (the window's name).
  void setOwner(const QString& owner) { owner_ = owner; }

  // ---- drawing
  void setSurfaceSize(int width, int height);
  const QImage& picture() const { return picture_; }
  int scaleWidth() const { return picture_.width(); }
  int scaleHeight() const { return picture_.height(); }
  // The print's size in plot pixels (kPlotDpi to the inch); the page
  // picture renderTimeDomain() draws on may be finer, the drawing is scaled
  // to fill it.
  void setPrintSize(double left, double top, double width, double height);
  // Every trace of a print keeps a pen of its own: a colour that reads on
  // white, or on a grey-scale printer black or grey with a dash pattern of
  // its own.
  void setGreyPrint(bool grey) { greyPrint_ = grey; }
  void setColours(bool printing);
  const Colours& colours() const { return colours_; }
  void setVScale(double min, double max) { vMin_ = min, vMax_ = max; }
  void setAScale(double min, double max) { aMin_ = min, aMax_ = max; }
  void setFScale(double min, double max) { fMin_ = min, fMax_ = max; }
  double vScaleMin() const { return vMin_; }
  double vScaleMax() const { return vMax_; }
  double aScaleMin() const { return aMin_; }
  double aScaleMax() const { return aMax_; }
  void setCursorMode(int mode) { cursorMode_ = mode; }
  int cursorMode() const { return cursorMode_; }

  // Draws the view [timeOffset, timeOffset + timeWindow) on the picture, or
  // with `printing` on `page` (a picture of the print area).
  void renderTimeDomain(bool shortTimeline, double timeOffset, double timeWindow, bool printing, TraceFlags flags,
                        bool autofit, QImage* page = nullptr);

  // What the last drawing laid out.
  double plotWidth() const { return plotWidth_; }
  double plotHeight() const { return plotHeight_; }
  const std::vector<PlotColumn>& columns() const { return columns_; }
  int firstColumn() const { return firstColumn_; }
  bool envelopeMode() const { return envelopeMode_; }
  double timeOffset() const { return timeOffset_; }
  double timeWindow() const { return timeWindow_; }
  // Stage segments of the last drawing: {x, stage}, the last entry closing
  // the plot.
  const std::vector<std::pair<int, int>>& stageSegments() const { return segments_; }
  // The labels drawn: trace labels, stage labels and time labels.
  const QStringList& drawnTexts() const { return texts_; }
  // The numbers of the voltage, current and time axes as drawn.
  const std::vector<DrawnLabel>& drawnAxisLabels() const { return axisLabels_; }
  // The traces' pens, in drawing order.
  const std::vector<TracePen>& drawnTracePens() const { return tracePens_; }

  // ---- mouse (control pixels)
  void mouseDown(int button, double x, double y);
  void mouseMove(int buttons, double x, double y);
  void mouseUp();
  void scrollTimerTick();
  bool scrollTimerOn() const { return scrollTimer_; }
  // The selection: anchor and moving end; an end x below 0 is none.
  QPointF anchor() const { return cursor_[0]; }
  QPointF selectionEnd() const { return cursor_[1]; }
  // Where the read-out goes: (x, y) beside the cursor, or (-1, -1) to clear.
  std::function<void(double x, double y, const InfoLines& lines)> displayInfo;

  // Offers the picture for saving, proposing "Time Domain Graph.bmp", in
  // the format of the chosen name's suffix. False when it could not be
  // saved (said).
  bool exportGraph(FileDialogs& dialogs);

  // Helpers of the mouse code.
  double timeAt(double x) const;
  int columnAt(double x) const;
  static QString formatTime(double us);

 signals:
  void zoom(bool zoomInEnabled, double zoomStart, double zoomEnd);
  void scrollView(bool scrollLeft);
  void newA(double newMaxA);
  void newV(double newMaxV);
  void pictureChanged();

 private:
  void draw(bool printing, TraceFlags flags, bool autofit, int fullWidth, int fullHeight);
  void fillColumns(bool shortTimeline);
  void autofitScales(TraceFlags flags);
  void drawTraces(TraceFlags flags, bool shortTimeline);
  void drawAxes(bool printing, int fullWidth, int fullHeight);
  void drawTimeAxis(bool printing, int fullHeight);
  double yOf(double v, double min, double perUnit) const { return plotHeight_ - (v - min) * perUnit; }
  void xorMarks(double x2, double y2);
  void clearReadout();
  InfoLines readout(double x, double y, bool dragging) const;

  StartupSources sources_;
  Messenger* messenger_;
  WaitIndicator* wait_;
  QString owner_;
  StartupInputs inputs_;
  StartupResult result_;
  bool inputsValid_ = false;

  QImage picture_;
  GraphicsUtility g_;
  Colours colours_{};
  double vMin_ = -500, vMax_ = 500, aMin_ = -1, aMax_ = 1, fMin_ = 0, fMax_ = 200;
  double pxPerVolt_ = 0, pxPerAmp_ = 0, pxPerKHz_ = 0;
  int printLeft_ = 0, printTop_ = 0, printWidth_ = 0, printHeight_ = 0;
  bool printing_ = false, greyPrint_ = false;
  double plotWidth_ = 0, plotHeight_ = 0;
  double timeOffset_ = 0, timeWindow_ = 0, columnCount_ = 0;
  bool shortTimeline_ = false;
  std::vector<PlotColumn> columns_;
  int firstColumn_ = 0;
  bool envelopeMode_ = false;
  std::vector<std::pair<int, int>> segments_;
  QStringList texts_;
  std::vector<DrawnLabel> axisLabels_;
  std::vector<TracePen> tracePens_;

  int cursorMode_ = AbsoluteValues;
  int selectionBandColour_ = rgb(255, 0, 0), cursorBoxColour_ = rgb(255, 255, 255);
  std::array<QPointF, 2> cursor_{QPointF(-1, -1), QPointF(-1, -1)};
  bool dragInPlot_ = false;
  int button_ = NoButton;
  double lastMouseX_ = 0;
  bool scrollTimer_ = false;
};

}  // namespace orv::graphs
