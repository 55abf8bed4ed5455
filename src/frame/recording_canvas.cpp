#include "frame/recording_canvas.h"

#include <QStringList>
#include <utility>

namespace orv {

RecordingCanvas::RecordingCanvas(double widthTwips, double heightTwips, double dpi)
    : width_(widthTwips), height_(heightTwips), dpi_(dpi) {}

double RecordingCanvas::pageWidthTwips() const {
  return orientation() == Orientation::Landscape ? height_ : width_;
}

double RecordingCanvas::pageHeightTwips() const {
  return orientation() == Orientation::Landscape ? width_ : height_;
}

double RecordingCanvas::measureWidth(const QString& text, const PrintFont& f) const {
  return text.size() * f.size * 10;  // half of the font size (20 twips to the point)
}

double RecordingCanvas::measureHeight(const QString&, const PrintFont& f) const { return f.size * 24; }

RecordingCanvas::Op& RecordingCanvas::add(Kind k) {
  Op op;
  op.kind = k;
  op.page = page_;
  op.orientation = pageOrientation_;
  ops_.push_back(std::move(op));
  return ops_.back();
}

void RecordingCanvas::checkFailure() {
  if (failure_.isEmpty()) return;
  const QString why = std::exchange(failure_, QString());
  throw PrintFailure(why);
}

void RecordingCanvas::startPage(bool) {
  checkFailure();
  ++page_;
  pageOrientation_ = orientation();
}

void RecordingCanvas::drawText(double x, double y, const QString& text, const PrintFont& f, bool) {
  checkFailure();
  Op& op = add(Kind::Text);
  op.x1 = x, op.y1 = y, op.text = text, op.font = f;
}

void RecordingCanvas::drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int) {
  checkFailure();
  Op& op = add(Kind::Line);
  op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.colour = colour;
}

void RecordingCanvas::drawBox(double x1, double y1, double x2, double y2, const QColor& colour, int, bool filled) {
  checkFailure();
  Op& op = add(Kind::Box);
  op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.filled = filled, op.colour = colour;
}

void RecordingCanvas::drawPicture(const QImage& picture, double x, double y, double width, double height) {
  checkFailure();
  Op& op = add(Kind::Picture);
  op.x1 = x, op.y1 = y, op.x2 = x + width, op.y2 = y + height, op.pictureSize = picture.size();
  op.picture = picture;
}

void RecordingCanvas::onNewPage() { add(Kind::NewPage); }
void RecordingCanvas::onEndDoc() { add(Kind::EndDoc); }

std::vector<RecordingCanvas::Op> RecordingCanvas::texts(int page) const {
  std::vector<Op> out;
  for (const Op& op : ops_)
    if (op.kind == Kind::Text && (page == 0 || op.page == page)) out.push_back(op);
  return out;
}

const RecordingCanvas::Op* RecordingCanvas::findText(const QString& text) const {
  for (const Op& op : ops_)
    if (op.kind == Kind::Text && op.text == text) return &op;
  return nullptr;
}

QStringList RecordingCanvas::allTexts() const {
  QStringList out;
  for (const Op& op : ops_)
    if (op.kind == Kind::Text) out << op.text;
  return out;
}

int RecordingCanvas::endDocs() const {
  int n = 0;
  for (const Op& op : ops_) n += op.kind == Kind::EndDoc;
  return n;
}

}  // namespace orv
