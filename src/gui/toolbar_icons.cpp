#include "gui/toolbar_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include "screens/simple_screen.h"

namespace orv::gui {

QPixmap renderPicture(const QString& path, const QSize& size, qreal dpr) {
  if (!QFileInfo::exists(path)) return {};
  QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer r(path);
    if (!r.isValid()) return {};
    QPainter p(&img);
    r.render(&p);
  } else {
    QImageReader reader(path);
    const QImage src = reader.read();
    if (src.isNull()) return {};
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), img.size()), src);
  }
  QPixmap pm = QPixmap::fromImage(img);
  pm.setDevicePixelRatio(dpr);
  return pm;
}

ToolbarIcons::ToolbarIcons(const QString& assetsDir) {
  const QDir dir(QDir(assetsDir).filePath(QStringLiteral("graphics/icons")));
  for (const ToolbarIconFile& f : toolbarIconFiles()) {
    QIcon icon;
    for (int size : {24, 32}) {
      const QPixmap on = renderPicture(dir.filePath(QString::fromUtf8(f.on)), QSize(size, size));
      const QPixmap off = renderPicture(dir.filePath(QString::fromUtf8(f.off)), QSize(size, size));
      if (!on.isNull()) {
        icon.addPixmap(on, QIcon::Normal);
        icon.addPixmap(on, QIcon::Active);
      }
      if (!off.isNull()) icon.addPixmap(off, QIcon::Disabled);
    }
    if (!icon.isNull()) ++loaded_;
    icons_.push_back(icon);
  }
}

QIcon ToolbarIcons::icon(int image) const {
  if (image < 1 || image > static_cast<int>(icons_.size())) return {};
  return icons_[image - 1];
}

}  // namespace orv::gui
