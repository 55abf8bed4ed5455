#pragma once
// The printer as the screens draw on it: a page in twips (1/1440 inch), a
// current print position that print() advances line by line, one current
// font and line width, boxes, lines and pictures. Windows lay out their
// printed pages on a PrintCanvas from their models, so a print job is the
// same headless as on paper.
//
// The base class keeps the state every back end shares (units, position,
// font, orientation) and hands each drawing operation on in twips measured
// from the top-left corner of the printable area. Back ends: the QPainter
// canvas below (a printer or a PDF file) and RecordingCanvas (tests).
//
// A back end that cannot go on (no printer, a file that cannot be written)
// throws PrintFailure; the printing service reports it and stops the job.
#include <QColor>
#include <QImage>
#include <QString>
#include <memory>
#include <stdexcept>

class QPainter;
class QPagedPaintDevice;

namespace orv {

class PrintFailure : public std::runtime_error {
 public:
  explicit PrintFailure(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
  const QString& why() const { return why_; }

 private:
  QString why_;
};

constexpr double kTwipsPerInch = 1440.0;

struct PrintFont {
  QString name = QStringLiteral("MS Sans Serif");
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;
  bool operator==(const PrintFont&) const = default;
};

class PrintCanvas {
 public:
  enum class Orientation { Portrait = 1, Landscape = 2 };
  // Twips, or the device's own pixels (the graphs size their plots in them).
  enum class ScaleMode { Twips = 1, Pixels = 3 };

  virtual ~PrintCanvas() = default;

  // ---- job and page
  // Takes effect on the next page that is started (at once before the first).
  void setOrientation(Orientation o);
  Orientation orientation() const { return orientation_; }
  void setScaleMode(ScaleMode m) { scaleMode_ = m; }
  ScaleMode scaleMode() const { return scaleMode_; }
  // The printable area in the current units.
  double pageWidth() const { return fromTwips(pageWidthTwips()); }
  double pageHeight() const { return fromTwips(pageHeightTwips()); }
  // Device pixels per inch (what ScaleMode::Pixels counts in).
  virtual double dotsPerInch() const = 0;
  // Ends the page; the next drawing starts a fresh one at the top.
  void newPage();
  // Ends one copy of a document. Copies printed one after the other stay in
  // one job: the next drawing starts a new page.
  void endDoc();
  // Pages started so far (1 once anything was drawn).
  int pageCount() const { return pages_; }
  // A printer that prints in shades of grey only: drawings tell their lines
  // apart by dash patterns there, as colours would all come out alike, and
  // every line, box and picture reaches the back end in grey.
  bool greyScale() const { return greyScale_; }
  void setGreyScale(bool grey) { greyScale_ = grey; }

  // ---- position (current units)
  double currentX() const { return currentX_; }
  double currentY() const { return currentY_; }
  void setCurrentX(double x) { currentX_ = x; }
  void setCurrentY(double y) { currentY_ = y; }
  void moveTo(double x, double y) { currentX_ = x, currentY_ = y; }

  // ---- drawing state
  const PrintFont& font() const { return font_; }
  void setFont(const PrintFont& f) { font_ = f; }
  void setFontName(const QString& n) { font_.name = n; }
  void setFontSize(double points) { font_.size = points; }
  void setFontBold(bool b) { font_.bold = b; }
  void setFontItalic(bool b) { font_.italic = b; }
  void setFontUnderline(bool b) { font_.underline = b; }
  void setFontStrikethru(bool b) { font_.strikethru = b; }
  // Transparent text leaves what is under it; opaque text clears its box.
  bool fontTransparent() const { return transparent_; }
  void setFontTransparent(bool t) { transparent_ = t; }
  // Line width in device pixels.
  int drawWidth() const { return drawWidth_; }
  void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }

  // ---- drawing (current units)
  // Prints the text with its top-left corner at the current position, then
  // moves to the start of the next line (x = 0, y + the text's height).
  void print(const QString& text);
  // The text at (x, y) without moving the current position.
  void printAt(double x, double y, const QString& text);
  double textWidth(const QString& text) const { return fromTwips(measureWidth(text, font_)); }
  double textHeight(const QString& text = QStringLiteral("Wg")) const {
    return fromTwips(measureHeight(text, font_));
  }
  void line(double x1, double y1, double x2, double y2, const QColor& colour = Qt::black);
  // Outline (or filled) rectangle between two corners.
  void box(double x1, double y1, double x2, double y2, const QColor& colour = Qt::black, bool filled = false);
  // The picture with its top-left at (x, y); width or height below 0 means
  // the picture's own size (its pixels at its own resolution, 96 per inch
  // when it has none).
  void paintPicture(const QImage& picture, double x, double y, double width = -1, double height = -1);

  // ---- unit conversion
  double toTwips(double v) const { return scaleMode_ == ScaleMode::Pixels ? v * kTwipsPerInch / dotsPerInch() : v; }
  double fromTwips(double t) const {
    return scaleMode_ == ScaleMode::Pixels ? t * dotsPerInch() / kTwipsPerInch : t;
  }

 protected:
  // What a back end does, all in twips from the printable area's top-left.
  virtual double pageWidthTwips() const = 0;
  virtual double pageHeightTwips() const = 0;
  virtual double measureWidth(const QString& text, const PrintFont& f) const = 0;
  virtual double measureHeight(const QString& text, const PrintFont& f) const = 0;
  // Called before the first drawing of every page; `first` for the job's
  // first page. The orientation to print the page in is orientation().
  virtual void startPage(bool first) = 0;
  virtual void drawText(double x, double y, const QString& text, const PrintFont& f, bool transparent) = 0;
  virtual void drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int width) = 0;
  virtual void drawBox(double x1, double y1, double x2, double y2, const QColor& colour, int width, bool filled) = 0;
  virtual void drawPicture(const QImage& picture, double x, double y, double width, double height) = 0;
  virtual void onNewPage() {}
  virtual void onEndDoc() {}

 private:
  void beginDrawing();

  Orientation orientation_ = Orientation::Portrait;
  ScaleMode scaleMode_ = ScaleMode::Twips;
  double currentX_ = 0, currentY_ = 0;
  PrintFont font_;
  bool transparent_ = true;
  int drawWidth_ = 1;
  int pages_ = 0;
  bool pageOpen_ = false;
  bool greyScale_ = false;
};

// The canvas on a printer or a PDF writer. The page starts when the first
// thing is drawn; finish() ends the job and says whether the device took it.
class PainterPrintCanvas : public PrintCanvas {
 public:
  // `device` must outlive the canvas.
  explicit PainterPrintCanvas(QPagedPaintDevice& device);
  ~PainterPrintCanvas() override;

  double dotsPerInch() const override;
  // Ends the painting. Throws PrintFailure when the device failed.
  void finish();

  // The typeface a system font name is printed in (fonts every Linux desktop has).
  static QString typefaceFor(const QString& name);

 protected:
  double pageWidthTwips() const override;
  double pageHeightTwips() const override;
  double measureWidth(const QString& text, const PrintFont& f) const override;
  double measureHeight(const QString& text, const PrintFont& f) const override;
  void startPage(bool first) override;
  void drawText(double x, double y, const QString& text, const PrintFont& f, bool transparent) override;
  void drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int width) override;
  void drawBox(double x1, double y1, double x2, double y2, const QColor& colour, int width, bool filled) override;
  void drawPicture(const QImage& picture, double x, double y, double width, double height) override;

 private:
  double px(double twips) const { return twips * dotsPerInch() / kTwipsPerInch; }
  void applyOrientation();

  QPagedPaintDevice& device_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace orv
