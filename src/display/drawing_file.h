#pragma once
// A drawing file as the picture viewer and the printer paint it: an SVG
// whose root viewBox is in twips (1440 per inch). The physical size comes
// from the viewBox, never from the renderer's default size (which QtSvg
// works out at 90 dpi from physical units).
//
// Loading refuses what a drawing may not be: a file over kMaxBytes, a
// document type declaration (no entity is ever expanded), a root other than
// <svg>, a missing or empty viewBox, or content QtSvg cannot render.
#include <QByteArray>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

namespace orv::display {

class DrawingFile {
 public:
  static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
  static constexpr double kHimetricPerTwip = 2540.0 / 1440.0;

  // nullptr when the file cannot be read or is no drawing.
  static std::shared_ptr<const DrawingFile> load(const QString& path);
  static std::shared_ptr<const DrawingFile> fromData(const QByteArray& svg, const QString& name = {});
  ~DrawingFile();

  // The viewBox, in twips.
  const QRectF& viewBox() const { return viewBox_; }
  double widthTwips() const { return viewBox_.width(); }
  double heightTwips() const { return viewBox_.height(); }
  // The natural size in HIMETRIC (0.01 mm).
  double widthHimetric() const { return viewBox_.width() * kHimetricPerTwip; }
  double heightHimetric() const { return viewBox_.height() * kHimetricPerTwip; }
  const QString& path() const { return path_; }

  // Paints the whole drawing stretched onto `target` (painter units).
  void render(QPainter& painter, const QRectF& target) const;

  // The root viewBox of an SVG text: false when there is no <svg> root, no
  // usable viewBox, or a document type declaration.
  static bool readViewBox(const QByteArray& svg, QRectF* viewBox);

 private:
  DrawingFile() = default;
  QRectF viewBox_;
  QString path_;
  std::unique_ptr<QSvgRenderer> renderer_;
};

}  // namespace orv::display
