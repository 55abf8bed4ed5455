#pragma once
// The toolbar pictures, loaded once from graphics/icons and shared by every
// screen's toolbar: image n (from 1) with its normal, disabled and
// pointer-over looks. A missing or unreadable file leaves that image empty
// (the button shows its caption only).
#include <QIcon>
#include <QString>
#include <vector>

namespace orv::gui {

class ToolbarIcons {
 public:
  // assetsDir holds graphics/icons.
  explicit ToolbarIcons(const QString& assetsDir);
  // Image n from 1; a null icon for 0 or an image that could not be read.
  QIcon icon(int image) const;
  int loaded() const { return loaded_; }

 private:
  std::vector<QIcon> icons_;
  int loaded_ = 0;
};

// An SVG or other picture file drawn at a size in device-independent
// pixels (sharp on high-density screens); a null pixmap when unreadable.
QPixmap renderPicture(const QString& path, const QSize& size, qreal devicePixelRatio = 2.0);

}  // namespace orv::gui
