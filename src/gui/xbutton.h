#pragma once
// The program's push button. Colour styles 0..7 paint a coloured face with a
// caption; style 99 paints one of four pictures (normal, pressed, disabled,
// pointer over) from a named image list on the host window. A click while
// enabled plays the click sound and emits clicked().
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QVariantHash>
#include <QWidget>
#include <array>
#include <functional>

namespace orv::gui {

// Named pictures for image buttons. Put one on the host window (as a child
// QObject) with the name the buttons give as their image list.
class XImageList : public QObject {
  Q_OBJECT
 public:
  explicit XImageList(const QString& name, QObject* parent = nullptr);
  void add(const QString& key, const QPixmap& picture) { images_.insert(key, picture); }
  bool contains(const QString& key) const { return images_.contains(key); }
  QPixmap image(const QString& key) const { return images_.value(key); }

 private:
  QHash<QString, QPixmap> images_;
};

class XButton : public QWidget {
  Q_OBJECT
 public:
  enum ImageIndex : int { ImageEnabled = 0, ImageClicked = 1, ImageDisabled = 2, ImageOver = 3 };
  static constexpr int kImageStyle = 99;

  // A button newly placed on a window: style 4, border width 3, not bold.
  explicit XButton(QWidget* parent = nullptr);
  XButton(const QString& caption, int style, QWidget* parent = nullptr);

  // Saved properties ("StyleValue", "CaptionValue", ...); absent keys take
  // their defaults (style 1, bold, border width 1 ...).
  void readProperties(const QVariantHash& bag);
  QVariantHash writeProperties() const;

  int style() const { return style_; }
  void setStyle(int s);
  QString caption() const { return caption_; }
  void setCaption(const QString& c);
  float fontSize() const { return fontSize_; }
  void setFontSize(float points);
  bool fontBold() const { return fontBold_; }
  void setFontBold(bool b);
  int borderStyle() const { return borderStyle_; }
  void setBorderStyle(int s);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int pixels);
  QString imageList() const { return imageList_; }
  void setImageList(const QString& name);
  QString image(int index) const;
  // Index outside 0..3 throws std::out_of_range.
  void setXButtonImage(int index, const QString& key);

  // A click as by the user: sound and clicked() when enabled.
  void click();

  bool isPressed() const { return pressed_; }
  bool mouseInArea() const { return mouseInArea_; }

  // The click sound: this button's own, else the program-wide one.
  void setClickSound(std::function<void()> sound) { clickSound_ = std::move(sound); }
  static void setDefaultClickSound(std::function<void()> sound);

  // What the next paint shows (tests and the paint code share it).
  struct Look {
    bool picture = false;   // an image from the list
    int imageIndex = -1;    // which one
    QString text;           // the caption drawn on a colour face
    QColor border, fill, captionColour;
  };
  Look look() const;
  // Face and caption geometry in twips inside the button (kept from the
  // last layout when the button is too small for a new one).
  int shapeWidth() const { return shapeW_; }
  int shapeHeight() const { return shapeH_; }
  int labelWidth() const { return labelW_; }
  int labelLeft() const { return labelLeft_; }
  int redrawCount() const { return redraws_; }

  QSize sizeHint() const override;

 signals:
  void clicked();
  void mouseEntered();
  void mouseLeft();
  // A saved property changed under its key.
  void propertyChanged(const QString& key);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void redraw();
  void mark(const QString& key);
  void layoutFace();
  const XImageList* findImageList() const;

  int style_ = 4;
  QString caption_;
  float fontSize_ = 11.25f;
  bool fontBold_ = false;
  int borderStyle_ = 1;
  int borderWidth_ = 3;
  QString imageList_;
  std::array<QString, 4> images_;
  bool pressed_ = false;
  bool mouseInArea_ = false;
  int shapeW_ = 0, shapeH_ = 0, labelW_ = 0, labelLeft_ = 60;
  int redraws_ = 0;
  std::function<void()> clickSound_;
};

}  // namespace orv::gui
