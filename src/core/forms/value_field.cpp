#include "core/forms/value_field.h"

#include <cmath>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"

namespace orv {

ValueField::ValueField(const Definition& def, FormModel* owner)
    : Control(Type::ValueField, def.name, def.index, owner),
      style_(def.style),
      storedStyle_(def.style),
      valueType_(def.valueType),
      units_(def.units),
      roundPlaces_(def.roundPlaces) {
  setCaption(def.label);
  setToolTip(def.toolTip);
  setContainer(def.container);
  setGeometry(def.geometry);
  if (def.fixBox) setFixBox(true);
}

int ValueField::roundDigits() const {
  const QString t = roundPlaces_.trimmed();
  if (t.isEmpty()) return -1;
  double d = 0;
  if (!vb::parseNumber(t, &d)) return -1;
  return vb::clng(d);
}

void ValueField::requestClick() {
  if (owner() && owner()->context() && owner()->context()->clickSound) owner()->context()->clickSound();
}

void ValueField::refresh() { emit presentationChanged(); }

void ValueField::store(const QString& text, bool fromSetValue, bool preventEvent) {
  if (valueType_ == Text) {
    value_ = Value(text.trimmed());
  } else if (text.trimmed().isEmpty()) {
    value_ = Value();
  } else {
    value_ = Value(text);
    const QLocale loc = owner() && owner()->context() ? owner()->context()->locale : QLocale();
    QLocale reader = loc;
    reader.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString localised = si::localiseDecimalPoint(text.trimmed(), QStringLiteral("."), loc);
    bool ok = false;
    const double d = reader.toDouble(localised, &ok);
    if (ok && std::isfinite(d)) value_ = si::roundToDigits(Value(d), roundDigits());
  }
  Q_UNUSED(fromSetValue);
  if (!preventEvent) emit valueChanged(value_);
}

void ValueField::setValue(const Value& v, bool preventEvent) {
  requestClick();
  editing_ = false;
  QString text;
  if (v.isEmpty() || v.isNull())
    text = valueType_ == Text ? QString() : QStringLiteral("0");
  else
    text = v.toText();
  store(text, true, preventEvent);
  refresh();
}

void ValueField::writeValue(const Value& v) {
  if (valueType_ == Text) {
    value_ = Value(v.toTextOrEmpty());
  } else if (v.isEmpty() || v.isNull()) {
    value_ = Value(0.0);
  } else {
    const double d = v.toDouble();  // raises on text that is no number
    const int digits = roundDigits();
    value_ = digits >= 0 ? si::roundToDigits(Value(d), digits) : Value(d);
  }
  refresh();
  emit valueChanged(value_);
}

Value ValueField::getValue(bool reportIfEmpty) {
  if (!isItEmpty()) return value_;
  if (reportIfEmpty && owner() && owner()->context() && owner()->context()->missing)
    owner()->context()->missing->add(owner()->name() + QStringLiteral(" Screen : ") + caption(), this);
  return Value();
}

float ValueField::multiplyValue(float factor) {
  if (valueType_ == Text) {
    if (owner() && owner()->context() && owner()->context()->messenger)
      owner()->context()->messenger->msg(QString(), QStringLiteral("Error : Can only multiply value for numeric fields"));
    return 0.0f;
  }
  if (value_.isEmpty() || value_.isNull()) return 0.0f;
  const float product = vb::csng(value_.toDouble() * static_cast<double>(factor));
  value_ = Value(product);
  refresh();
  return product;
}

void ValueField::clear() {
  value_ = Value();
  refresh();
}

bool ValueField::isItEmpty() const {
  if (value_.isEmpty() || value_.isNull()) return true;
  if (valueType_ == Text && value_.toTextOrEmpty().trimmed().isEmpty()) return true;
  return false;
}

void ValueField::copyFrom(ValueField& source) {
  setBaseUnits(source.baseUnits());
  writeValue(source.getValue(false));
}

bool ValueField::isFixed() const { return fixBox_ && fixed_; }

void ValueField::setFixBox(bool on) {
  if (on == fixBox_) return;
  fixBox_ = on;
  if (fixBox_)
    setStyle(fixed_ ? Input : Calculated);
  else
    setStyle(storedStyle_);
  refresh();
}

void ValueField::setFixed(bool fixed) {
  if (!fixBox_ || fixed == fixed_) return;
  fixed_ = fixed;
  setStyle(fixed_ ? Input : Calculated);
}

void ValueField::setFixValue(bool fixState) {
  if (!fixBox_) return;
  fixed_ = fixState;
  setStyle(fixed_ ? Input : Calculated);
}

void ValueField::setStyle(int s) {
  if (s == style_) return;
  style_ = s;
  if (!fixBox_) storedStyle_ = s;
  refresh();
}

void ValueField::setBaseUnits(const QString& u) {
  if (u == units_) return;
  units_ = u;
  refresh();
}

void ValueField::setRoundPlaces(const QString& p) {
  if (p == roundPlaces_) return;
  roundPlaces_ = p;
  refresh();
}

QString ValueField::displayUnits() const {
  if (style_ != CalculatedSI || value_.isEmpty() || value_.isNull() || value_.isString()) return units_;
  return si::prefix(value_) + units_;
}

QString ValueField::displayText() const {
  if (value_.isEmpty() || value_.isNull()) return QString();
  if (valueType_ == Text || value_.isString()) return value_.toTextOrEmpty();
  const QLocale loc = owner() && owner()->context() ? owner()->context()->locale : QLocale();
  Value shown = value_;
  if (style_ == CalculatedSI) {
    shown = si::roundToDigits(si::scaleValue(value_), roundDigits());
    if (shown.isEmpty()) return QString();
  }
  QString t = shown.toText();
  if (loc.decimalPoint() != QStringLiteral(".")) t.replace(QLatin1Char('.'), loc.decimalPoint());
  return t;
}

bool ValueField::beginEdit() {
  if (editing_) return style_ == Input;
  requestClick();
  if (style_ != Input) return false;
  editing_ = true;
  refresh();
  return true;
}

void ValueField::commitEdit(const QString& typedText) {
  if (!editing_) return;
  requestClick();
  editing_ = false;
  store(typedText, false, false);
  refresh();
}

void ValueField::revertEdit() {
  if (!editing_) return;
  requestClick();
  editing_ = false;
  refresh();
}

void ValueField::startFlash() {
  if (flashCount_ > 0) return;
  flashCount_ = 8;
  emit flashStarted();
  refresh();
}

void ValueField::flashTick() {
  if (flashCount_ <= 0) return;
  --flashCount_;
  refresh();
}

bool ValueField::boxIsYellow() const { return editing_ || (flashCount_ > 0 && (flashCount_ % 2) == 1); }

QString ValueField::printText() const {
  QString t = displayText().trimmed();
  const QString u = displayUnits().trimmed();
  if (!u.isEmpty()) {
    if (!t.isEmpty()) t += QLatin1Char(' ');
    t += u;
  }
  return t;
}

}  // namespace orv
