#pragma once
#include <QImage>
// A canvas that keeps every drawing operation instead of printing it, with
// the exact twips geometry, the font and the page it fell on. Text is
// measured in a fixed pitch (every character half a font size wide, a line
// 1.2 font sizes high), so a layout's positions can be worked out by hand.
#include <QList>
#include <QString>
#include <vector>

#include "frame/print_canvas.h"

namespace orv {

class RecordingCanvas : public PrintCanvas {
 public:
  enum class Kind { Text, Line, Box, Picture, NewPage, EndDoc };
  struct Op {
    Kind kind;
    int page = 0;                          // 1-based page the operation fell on
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // twips; text and pictures: top-left in x1/y1
    QString text;
    PrintFont font;
    bool filled = false;
    QColor colour;                         // of a line or a box
    Orientation orientation = Orientation::Portrait;  // of the page
    QSize pictureSize;                                // pixels of a painted picture
    QImage picture;                                   // the painted picture itself
  };

  // A4 portrait by default, in twips.
  explicit RecordingCanvas(double widthTwips = 11906, double heightTwips = 16838, double dpi = 600);

  double dotsPerInch() const override { return dpi_; }
  const std::vector<Op>& ops() const { return ops_; }
  // The text operations, optionally only those of one page.
  std::vector<Op> texts(int page = 0) const;
  // The first text operation whose text equals `text`; nullptr when none.
  const Op* findText(const QString& text) const;
  // Every text printed, in order.
  QStringList allTexts() const;
  int endDocs() const;
  void clear() { ops_.clear(); }
  // From now on the canvas throws PrintFailure on the next drawing.
  void failNextDrawing(const QString& why) { failure_ = why; }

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
  void onNewPage() override;
  void onEndDoc() override;

 private:
  Op& add(Kind k);
  void checkFailure();

  double width_, height_, dpi_;
  int page_ = 0;
  Orientation pageOrientation_ = Orientation::Portrait;
  std::vector<Op> ops_;
  QString failure_;
};

}  // namespace orv
