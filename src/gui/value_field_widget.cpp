#include "gui/value_field_widget.h"

#include <algorithm>

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

#include "gui/control_metrics.h"
#include "gui/shown_follower.h"

namespace orv::gui {

namespace {
using L = ValueField::Layout;
constexpr int kFontPx = 12;

// The box's width: a text without units (a part description such as
// "10T+10T, 200T") takes the units column and whatever further width its
// screen gives the field; numbers keep the standard box so that their
// columns line up.
bool isWideText(const ValueField& f) { return f.valueType() == ValueField::Text && f.unitsText().isEmpty(); }
int widthFor(const ValueField& f) { return isWideText(f) ? std::max(L::width, f.geometry().width) : L::width; }
int boxWidthFor(const ValueField& f) { return isWideText(f) ? widthFor(f) - L::boxLeft : L::boxWidth; }

// Focus changes caused by switching windows or opening a popup are not the
// user leaving or entering the box.
bool isUserFocusChange(Qt::FocusReason r) {
  return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}
}  // namespace

ValueFieldWidget::ValueFieldWidget(ValueField* field, QWidget* parent)
    : QWidget(parent),
      field_(field),
      caption_(new QLabel(this)),
      box_(new QLineEdit(this)),
      units_(new QLabel(this)),
      fix_(new QCheckBox(QStringLiteral("Fix"), this)) {
  setObjectName(field->name());
  setFixedSize(px(L::width), px(L::height));
  const QFont font = controlFont(kFontPx);
  for (QWidget* w : {static_cast<QWidget*>(caption_), static_cast<QWidget*>(box_),
                     static_cast<QWidget*>(units_), static_cast<QWidget*>(fix_)})
    w->setFont(font);
  caption_->setGeometry(pxRect(L::captionLeftPlain, L::captionTop, L::captionWidth, L::captionHeight));
  box_->setGeometry(pxRect(L::boxLeft, L::boxTop, L::boxWidth, L::boxHeight));
  units_->setGeometry(pxRect(L::unitsLeft, L::unitsTop, L::unitsWidth, L::unitsHeight));
  fix_->setGeometry(pxRect(L::fixLeft, L::fixTop, L::fixWidth, L::fixHeight));
  caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  units_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  box_->setObjectName(QStringLiteral("ValueTextBox"));
  box_->setFrame(true);
  box_->installEventFilter(this);

  flashTimer_.setInterval(ValueField::kFlashIntervalMs);
  connect(&flashTimer_, &QTimer::timeout, this, [this] {
    if (field_) field_->flashTick();
    if (!field_ || !field_->isFlashing()) flashTimer_.stop();
  });
  connect(field, &ValueField::flashStarted, this, [this] { flashTimer_.start(); });
  connect(field, &ValueField::presentationChanged, this, &ValueFieldWidget::syncFromModel);
  connect(field, &Control::changed, this, &ValueFieldWidget::syncFromModel);
  connect(field, &ValueField::editEnded, this, &ValueFieldWidget::releaseFocus);
  connect(fix_, &QCheckBox::clicked, this, [this](bool checked) {
    if (field_) field_->setFixValue(checked);
  });
  if (field->isFlashing()) flashTimer_.start();
  follower_ = new ShownFollower(this, [this] { follow(); });
  syncFromModel();
}

QSize ValueFieldWidget::sizeHint() const {
  if (!field_) return QSize(px(L::width), px(L::height));
  return QSize(std::max(px(widthFor(*field_)), px(L::unitsLeft + unitsWidthFor(*field_))), px(L::height));
}

int ValueFieldWidget::unitsWidthFor(const ValueField& f) const {
  if (f.unitsText() != measuredUnits_ || unitsNeeded_ == 0) {
    measuredUnits_ = f.unitsText();
    unitsNeeded_ = twips(QFontMetrics(controlFont(kFontPx)).horizontalAdvance(measuredUnits_) + 2);
  }
  return std::clamp(unitsNeeded_, L::unitsWidth, std::max(L::unitsWidth, f.geometry().width - L::unitsLeft));
}

void ValueFieldWidget::placeAtFieldGeometry() {
  if (!field_) return;
  const TwipsRect& g = field_->geometry();
  move(px(g.left), px(g.top));
}

void ValueFieldWidget::syncFromModel() {
  if (!field_) return;
  // Whether the field shows follows at once (a field that comes into sight
  // is told so by its Show event); its layout and texts when it can be seen.
  // A held window keeps even that until the hold ends.
  if (follower_->held()) {
    stateWaits_ = true;
  } else {
    setVisible(field_->isVisible());
    setEnabled(field_->isEnabled());
  }
  follower_->request();
}

void ValueFieldWidget::follow() {
  if (!field_) return;
  if (stateWaits_) {
    stateWaits_ = false;
    setVisible(field_->isVisible());
    setEnabled(field_->isEnabled());
  }
  syncLayout();
}

void ValueFieldWidget::syncLayout() {
  if (!field_) return;
  ValueField& f = *field_;
  fix_->setVisible(f.fixBox());
  {
    const QSignalBlocker block(fix_);
    fix_->setChecked(f.isFixed());
  }
  // With the Fix box the caption moves right; keep it clear of the value box.
  const int left = f.captionLeft();
  const int width = std::min(L::captionWidth, L::boxLeft - 45 - left);
  caption_->setGeometry(pxRect(left, L::captionTop, width, L::captionHeight));
  // A unit with a prefix ("mOhm", "KOhm") is wider than the units column:
  // it takes the room it needs as far as the field's place reaches (and its
  // font steps down beyond that), so that it is never cut off.
  const QRect unitsBox = pxRect(L::unitsLeft, L::unitsTop, unitsWidthFor(f), L::unitsHeight);
  if (units_->geometry() != unitsBox) units_->setGeometry(unitsBox);
  const QSize size(std::max(px(widthFor(f)), unitsBox.right() + 1), px(L::height));
  if (minimumSize() != size || maximumSize() != size) setFixedSize(size);
  box_->setGeometry(pxRect(L::boxLeft, L::boxTop, boxWidthFor(f), L::boxHeight));
  if (box_->toolTip() != f.toolTip()) box_->setToolTip(f.toolTip());
  box_->setReadOnly(f.isLocked());
  const Qt::Alignment alignment = (f.isCentred() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  if (box_->alignment() != alignment) box_->setAlignment(alignment);
  syncTexts();
}

void ValueFieldWidget::syncTexts() {
  if (!field_) return;
  ValueField& f = *field_;
  if (caption_->text() != f.label()) caption_->setText(f.label());
  if (units_->text() != f.unitsText()) units_->setText(f.unitsText());
  if (!f.isEditing() && box_->text() != f.displayText()) box_->setText(f.displayText());

  const QString style = QStringLiteral("QLineEdit#ValueTextBox { background: %1; color: black;"
                                       " border: 1px solid #5a5a78; padding: 0px 1px; }")
                            .arg(rgb(f.boxColour()).name());
  if (style != boxStyle_) {
    boxStyle_ = style;
    box_->setStyleSheet(style);
  }
  if (units_->text() != fittedUnits_ || units_->width() != unitsRoom_) {
    fittedUnits_ = units_->text();
    unitsRoom_ = units_->width();
    fitFont(units_, fittedUnits_, unitsRoom_ - 1, kFontPx);
  }
  if (fitsFonts_) {
    if (caption_->text() != fittedCaption_ || caption_->width() != captionRoom_) {
      fittedCaption_ = caption_->text();
      captionRoom_ = caption_->width();
      fitFont(caption_, fittedCaption_, captionRoom_, kFontPx);
    }
    if (box_->text() != fittedBox_ || box_->width() - 6 != boxRoom_) {
      fittedBox_ = box_->text();
      boxRoom_ = box_->width() - 6;
      fitFont(box_, fittedBox_, boxRoom_, kFontPx);
    }
  }
  update();
}

void ValueFieldWidget::setFitsFonts(bool fits) {
  fitsFonts_ = fits;
  captionRoom_ = boxRoom_ = -1;
  if (field_) syncFromModel();
}

// The box gives up the keyboard focus when an edit ends, so the focus moves
// on as it does after Tab.
void ValueFieldWidget::releaseFocus() {
  if (!box_->hasFocus()) return;
  box_->setEnabled(false);
  box_->setEnabled(true);
}

bool ValueFieldWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || !field_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn: {
      const auto* fe = static_cast<QFocusEvent*>(event);
      if (isUserFocusChange(fe->reason()) && !field_->isEditing() && field_->beginEdit()) {
        box_->setText(field_->displayText());
        box_->end(false);
      }
      break;
    }
    case QEvent::FocusOut: {
      const auto* fe = static_cast<QFocusEvent*>(event);
      if (isUserFocusChange(fe->reason()) && field_->isEditing()) field_->commitEdit(box_->text());
      break;
    }
    case QEvent::KeyPress: {
      const auto* ke = static_cast<QKeyEvent*>(event);
      if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        if (field_->isEditing()) field_->commitEdit(box_->text());
        return true;
      }
      if (ke->key() == Qt::Key_Escape) {
        if (field_->isEditing()) field_->revertEdit();
        return true;
      }
      break;
    }
    case QEvent::ShortcutOverride: {
      // Keep Enter and Esc from reaching a dialog's default or cancel button.
      auto* ke = static_cast<QKeyEvent*>(event);
      if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Escape) {
        ke->accept();
        return true;
      }
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void ValueFieldWidget::paintEvent(QPaintEvent*) {
  // The box's shadow, one step down and right, behind the box.
  QPainter p(this);
  const int width = field_ ? boxWidthFor(*field_) : L::boxWidth;
  p.fillRect(pxRect(L::shadowLeft, L::shadowTop, width, L::boxHeight).translated(1, 1),
             QColor(0x80, 0x80, 0x98));
}

}  // namespace orv::gui
