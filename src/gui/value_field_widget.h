#pragma once
// The view of one value field: caption, value box with its shadow, units
// and the Fix box, laid out in the field's fixed twips positions. All rules
// live in the ValueField model; this widget forwards focus, keys and clicks
// to it and shows what it says. It owns the 300 ms flash timer.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/forms/value_field.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orv::gui {

class ShownFollower;

class ValueFieldWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ValueFieldWidget(ValueField* field, QWidget* parent = nullptr);

  ValueField* field() const { return field_; }
  QLineEdit* box() const { return box_; }
  QLabel* captionLabel() const { return caption_; }
  QLabel* unitsLabel() const { return units_; }
  QCheckBox* fixCheck() const { return fix_; }
  const QTimer& flashTimer() const { return flashTimer_; }

  // Moves the widget to the field's geometry (twips) inside its container.
  void placeAtFieldGeometry();
  QSize sizeHint() const override;
  // Long captions and values step their font down so that they stay whole
  // in the field's fixed places (off: the font stays the control font).
  void setFitsFonts(bool fits);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Shows or hides the field as its model says, and has the rest follow
  // when the field can be seen.
  void syncFromModel();
  void follow();
  // The layout (caption, units, box and Fix box), the texts, the box's
  // colour and the fitted fonts: laid out, measured and shaped only when
  // they can be seen, since a batch of designs writes a hidden window's
  // fields thousands of times.
  void syncLayout();
  void syncTexts();
  void releaseFocus();
  // The units' width (twips): what their text needs, at least the design's
  // column and at most what the field's place leaves.
  int unitsWidthFor(const ValueField& f) const;

  QPointer<ValueField> field_;
  QLabel* caption_;
  QLineEdit* box_;
  QLabel* units_;
  QCheckBox* fix_;
  QTimer flashTimer_;
  QString boxStyle_;
  bool fitsFonts_ = false;
  ShownFollower* follower_ = nullptr;
  // Whether showing and enabling wait for the hold of the views to end.
  bool stateWaits_ = false;
  // What the fonts were last fitted to: text and room of caption and box.
  QString fittedCaption_, fittedBox_, fittedUnits_;
  int captionRoom_ = -1, boxRoom_ = -1, unitsRoom_ = -1;
  // The units text last measured and the twips it needs.
  mutable QString measuredUnits_;
  mutable int unitsNeeded_ = 0;
};

}  // namespace orv::gui
