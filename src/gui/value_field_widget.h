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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void syncFromModel();
  void releaseFocus();

  QPointer<ValueField> field_;
  QLabel* caption_;
  QLineEdit* box_;
  QLabel* units_;
  QCheckBox* fix_;
  QTimer flashTimer_;
  QString boxStyle_;
};

}  // namespace orv::gui
