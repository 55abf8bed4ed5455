#include "gui/xbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

#include "core/forms/stored_property.h"
#include "gui/control_metrics.h"

namespace orv::gui {

namespace {
std::function<void()>& defaultClickSound() {
  static std::function<void()> sound;
  return sound;
}

struct Pair {
  QColor border, fill;
};

Pair faceColours(int style, bool enabled) {
  if (!enabled || style == XButton::kImageStyle) return {QColor(192, 192, 192), QColor(220, 220, 220)};
  switch (style) {
    case 0: return {QColor(220, 220, 220), QColor(240, 240, 240)};
    case 1: return {QColor(255, 0, 0), QColor(255, 128, 128)};
    case 2: return {QColor(0, 255, 0), QColor(128, 255, 128)};
    case 3: return {QColor(0, 0, 255), QColor(128, 128, 255)};
    case 4: return {QColor(0, 128, 0), QColor(96, 160, 96)};
    case 5: return {QColor(128, 128, 255), QColor(196, 196, 255)};
    case 6: return {QColor(200, 200, 0), QColor(255, 255, 0)};
    case 7: return {QColor(180, 0, 0), QColor(210, 0, 0)};
    default: return {QColor(0, 0, 0), QColor(0, 0, 0)};
  }
}

Qt::PenStyle penFor(int borderStyle) {
  switch (borderStyle) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}
}  // namespace

XImageList::XImageList(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

XButton::XButton(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_Hover, false);
  setFocusPolicy(Qt::StrongFocus);
  layoutFace();
}

XButton::XButton(const QString& caption, int style, QWidget* parent) : XButton(parent) {
  caption_ = caption;
  style_ = style;
  redraw();
}

void XButton::setDefaultClickSound(std::function<void()> sound) { defaultClickSound() = std::move(sound); }

void XButton::readProperties(const QVariantHash& bag) {
  style_ = storedProperty(bag, QStringLiteral("StyleValue"), 1).toInt();
  caption_ = storedProperty(bag, QStringLiteral("CaptionValue"), QString()).toString();
  QWidget::setEnabled(storedProperty(bag, QStringLiteral("EnabledValue"), true).toBool());
  fontSize_ = storedProperty(bag, QStringLiteral("FontSize"), 11.25).toFloat();
  fontBold_ = storedProperty(bag, QStringLiteral("FontBold"), true).toBool();
  borderStyle_ = storedProperty(bag, QStringLiteral("BorderStyleValue"), 1).toInt();
  borderWidth_ = storedProperty(bag, QStringLiteral("BorderWidth"), 1).toInt();
  imageList_ = storedProperty(bag, QStringLiteral("XButtonImageListName"), QString()).toString();
  for (int i = 0; i < 4; ++i)
    images_[static_cast<size_t>(i)] = storedProperty(bag, QStringLiteral("XButtonImage%1").arg(i), QString()).toString();
  mouseInArea_ = false;
  redraw();
}

QVariantHash XButton::writeProperties() const {
  QVariantHash bag;
  bag.insert(QStringLiteral("StyleValue"), style_);
  bag.insert(QStringLiteral("CaptionValue"), caption_);
  bag.insert(QStringLiteral("EnabledValue"), isEnabled());
  bag.insert(QStringLiteral("FontSize"), fontSize_);
  bag.insert(QStringLiteral("FontBold"), fontBold_);
  bag.insert(QStringLiteral("BorderStyleValue"), borderStyle_);
  bag.insert(QStringLiteral("BorderWidth"), borderWidth_);
  if (!imageList_.isEmpty()) bag.insert(QStringLiteral("XButtonImageListName"), imageList_);
  for (int i = 0; i < 4; ++i)
    if (!images_[static_cast<size_t>(i)].isEmpty())
      bag.insert(QStringLiteral("XButtonImage%1").arg(i), images_[static_cast<size_t>(i)]);
  return bag;
}

void XButton::mark(const QString& key) {
  emit propertyChanged(key);
  redraw();
}

void XButton::setStyle(int s) {
  if (s == style_) return;
  style_ = s;
  mark(QStringLiteral("StyleValue"));
}

void XButton::setCaption(const QString& c) {
  if (c == caption_) return;
  caption_ = c;
  mark(QStringLiteral("CaptionValue"));
}

void XButton::setFontSize(float points) {
  if (points == fontSize_) return;
  fontSize_ = points;
  mark(QStringLiteral("FontSize"));
}

void XButton::setFontBold(bool b) {
  if (b == fontBold_) return;
  fontBold_ = b;
  mark(QStringLiteral("FontBold"));
}

void XButton::setBorderStyle(int s) {
  if (s == borderStyle_) return;
  borderStyle_ = s;
  mark(QStringLiteral("BorderStyleValue"));
}

void XButton::setBorderWidth(int pixels) {
  if (pixels == borderWidth_) return;
  borderWidth_ = pixels;
  mark(QStringLiteral("BorderWidth"));
}

void XButton::setImageList(const QString& name) {
  imageList_ = name;
  mark(QStringLiteral("XButtonImageListName"));
}

QString XButton::image(int index) const {
  if (index < 0 || index > 3) throw std::out_of_range("XButton image index");
  return images_[static_cast<size_t>(index)];
}

void XButton::setXButtonImage(int index, const QString& key) {
  if (index < 0 || index > 3) throw std::out_of_range("XButton image index");
  images_[static_cast<size_t>(index)] = key;
  mark(QStringLiteral("XButtonImage%1").arg(index));
}

const XImageList* XButton::findImageList() const {
  if (imageList_.isEmpty()) return nullptr;
  const QWidget* host = window();
  if (!host) return nullptr;
  return host->findChild<XImageList*>(imageList_);
}

XButton::Look XButton::look() const {
  Look l;
  QString text = caption_;
  if (style_ == kImageStyle) {
    const XImageList* list = findImageList();
    if (!list) {
      text = QStringLiteral("!No Imagelist!");
    } else {
      std::vector<int> order;
      if (!isEnabled())
        order = {ImageDisabled, ImageEnabled};
      else if (pressed_)
        order = {ImageClicked, ImageEnabled};
      else if (mouseInArea_)
        order = {ImageOver};
      else
        order = {ImageEnabled};
      for (int i : order) {
        const QString key = images_[static_cast<size_t>(i)];
        if (!key.trimmed().isEmpty() && list->contains(key)) {
          l.picture = true;
          l.imageIndex = i;
          return l;
        }
      }
      text = QStringLiteral("!No Image!");
    }
  }
  const Pair p = faceColours(style_, isEnabled());
  if (pressed_ && isEnabled()) {
    l.border = p.fill;
    l.fill = p.border;
    l.captionColour = Qt::white;
  } else {
    l.border = p.border;
    l.fill = p.fill;
    l.captionColour = isEnabled() ? QColor(Qt::black) : QColor(192, 192, 192);
  }
  l.text = text;
  return l;
}

// Face 30 twips in from the top-left, 64 twips smaller than the button;
// the caption 60 twips plus half the border in from the left. Sizes that
// would not be positive keep their previous values.
void XButton::layoutFace() {
  const int w = twips(width()), h = twips(height());
  if (w - 64 > 0) shapeW_ = w - 64;
  if (h - 64 > 0) shapeH_ = h - 64;
  const int half = twips(borderWidth_) / 2;
  if (w - 120 - 2 * half > 0) labelW_ = w - 120 - 2 * half;
  labelLeft_ = half + 60;
}

void XButton::redraw() {
  ++redraws_;
  layoutFace();
  update();
}

QSize XButton::sizeHint() const { return QSize(px(1305), px(375)); }

void XButton::resizeEvent(QResizeEvent*) {
  layoutFace();
  redraw();
}

void XButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Look l = look();
  if (l.picture) {
    const XImageList* list = findImageList();
    p.drawPixmap(0, 0, list->image(images_[static_cast<size_t>(l.imageIndex)]));
    if (hasFocus()) {
      // A picture has no caption to ring: the ring goes just inside its edge,
      // so that a user on the keyboard sees which button Space or Enter presses.
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(QColor(47, 111, 191, 200), 2, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
    }
    return;
  }
  layoutFace();
  p.setRenderHint(QPainter::Antialiasing, true);
  const int bw = borderWidth_ > 0 ? borderWidth_ : 1;
  QRectF face(px(30), px(30), px(shapeW_), px(shapeH_));
  QPen pen(l.border, bw, penFor(borderStyle_));
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(l.fill);
  const qreal inset = pen.style() == Qt::NoPen ? 0 : bw / 2.0;
  p.drawRoundedRect(face.adjusted(inset, inset, -inset, -inset), 3, 3);

  QFont f = controlFont(12, fontBold_);
  f.setPointSizeF(fontSize_ > 0 ? fontSize_ : 11.25);
  const QRect label(px(labelLeft_), 0, px(labelW_), height());
  // A caption wider than its label is drawn smaller rather than cut off.
  while (f.pointSizeF() > 6 && QFontMetricsF(f).horizontalAdvance(l.text) > label.width())
    f.setPointSizeF(f.pointSizeF() - 0.5);
  p.setFont(f);
  p.setPen(l.captionColour);
  p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, l.text);
  if (hasFocus()) {
    QColor ring = l.captionColour;
    ring.setAlpha(110);
    p.setPen(QPen(ring, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(bw + 1.5, bw + 1.5, -bw - 1.5, -bw - 1.5), 2, 2);
  }
}

void XButton::mousePressEvent(QMouseEvent* e) {
  pressed_ = true;
  redraw();
  e->accept();
}

void XButton::mouseReleaseEvent(QMouseEvent* e) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  redraw();
  if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
  e->accept();
}

void XButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QWidget::keyPressEvent(e);
}

void XButton::click() {
  if (!isEnabled()) return;
  if (clickSound_)
    clickSound_();
  else if (defaultClickSound())
    defaultClickSound()();
  emit clicked();
}

void XButton::enterEvent(QEnterEvent*) {
  if (mouseInArea_) return;
  mouseInArea_ = true;
  if (style_ == kImageStyle) redraw();
  emit mouseEntered();
}

void XButton::leaveEvent(QEvent*) {
  if (!mouseInArea_) return;
  mouseInArea_ = false;
  if (style_ == kImageStyle) redraw();
  emit mouseLeft();
}

void XButton::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    emit propertyChanged(QStringLiteral("EnabledValue"));
    redraw();
  }
  QWidget::changeEvent(e);
}

}  // namespace orv::gui
