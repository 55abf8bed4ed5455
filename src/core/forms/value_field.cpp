#include "core/forms/value_field.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "core/forms/stored_property.h"
#include "core/number_memo.h"
#include "core/same_name.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"

namespace orv {

namespace {

QLocale userLocale(const FormModel* owner) { return owner ? owner->userLocale() : QLocale(); }

// The number of decimals a round-places text gives; -1: none (no rounding).
int digitsOf(const QString& places) {
  const QString t = places.trimmed();
  if (t.isEmpty()) return -1;
  double d = 0;
  if (!vb::parseNumber(t, &d)) return -1;
  try {
    return vb::clng(d);
  } catch (const VbError&) {
    return -1;
  }
}

// What the text of d to that many significant digits reads as.
std::optional<double> digitsReadBack(double d, int significant) {
  char buf[64];
  const char* written = buf;
  if (vbfmt::RoundedDigits digits; vbfmt::roundedDigits(d, significant, &digits)) {
    if (digits.readsBackAsItself) return d;
    written += vbfmt::writeScientific(digits, buf);
  } else {
    const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, significant);
    if (res.ec != std::errc()) return std::nullopt;
    written = res.ptr;
  }
  double read = 0;
  const auto [end, ec] = std::from_chars(buf, written, read);
  if (ec != std::errc() || end != written) return std::nullopt;
  return read;
}

// What the text of a number (Value::toText) reads as (vb::parseNumber): the
// same digits in a buffer, read back. Empty where the text is no plain
// number or reads out of range; such a value goes through its text.
std::optional<double> numberItsTextReads(const Value& v) {
  int significant = 0;
  double d = 0;
  switch (v.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Long: return v.toDouble();  // its digits, exactly
    case Value::Kind::Single:
      d = v.toDouble();
      significant = 7;
      break;
    case Value::Kind::Double:
      d = v.toDouble();
      significant = 15;
      break;
    default: return std::nullopt;
  }
  if (!std::isfinite(d)) return std::nullopt;
  if (d == 0.0) return 0.0;  // "0", also for -0
  thread_local NumberMemo<std::optional<double>, 13> readsAs;
  if (const std::optional<double>* kept = readsAs.find(d, static_cast<std::uint32_t>(significant))) return *kept;
  return readsAs.keep(d, static_cast<std::uint32_t>(significant), digitsReadBack(d, significant));
}

}  // namespace

QString ValueField::generalText(const Value& v, const QLocale& loc) {
  QString t = v.toTextOrEmpty();
  if (v.isNumber() && loc.decimalPoint() != QStringLiteral(".")) t.replace(QLatin1Char('.'), loc.decimalPoint());
  return t;
}

ValueField::ValueField(const Definition& def, FormModel* owner)
    : Control(Type::ValueField, def.name, def.index, owner) {
  setToolTip(def.toolTip);
  setContainer(def.container);
  setGeometry(def.geometry);
  reading_ = true;
  setStyle(def.style);
  valueType_ = def.valueType;
  setCaption(def.label);
  units_ = def.units;
  roundPlaces_ = def.roundPlaces;
  roundDigits_ = digitsOf(roundPlaces_);
  fixBox_ = def.fixBox;
  reading_ = false;
  applyFixRule();
  updateBoxColour();
  refreshDisplay();
}

// ---------------------------------------------------------------- properties

void ValueField::readProperties(const QVariantHash& bag) {
  reading_ = true;
  setStyle(storedProperty(bag, QStringLiteral("VORVStyleType"), 0).toInt());
  setValueType(storedProperty(bag, QStringLiteral("VORVValueType"), 0).toInt());
  setLabel(storedProperty(bag, QStringLiteral("VORVValueLabel"), QString()).toString());
  setBaseUnits(storedProperty(bag, QStringLiteral("VORVValuePostfix"), QStringLiteral("pfx")).toString());
  setRoundPlaces(storedProperty(bag, QStringLiteral("VORVRoundPlaces"), QStringLiteral("2")).toString());
  setFixBox(storedProperty(bag, QStringLiteral("VORVUseCheck"), QStringLiteral("false")).toBool());
  reading_ = false;
  fixed_ = false;
  applyFixRule();
  updateBoxColour();
  refreshDisplay();
}

QVariantHash ValueField::writeProperties() const {
  QVariantHash bag;
  bag.insert(QStringLiteral("VORVStyleType"), style_);
  bag.insert(QStringLiteral("VORVValueType"), valueType_);
  bag.insert(QStringLiteral("VORVValueLabel"), caption());
  bag.insert(QStringLiteral("VORVValuePostfix"), units_);
  bag.insert(QStringLiteral("VORVRoundPlaces"), roundPlaces_);
  bag.insert(QStringLiteral("VORVUseCheck"), fixBox_);
  return bag;
}

void ValueField::initNewField() {
  reading_ = true;
  setLabel(QString());
  setBaseUnits(QString());
  setStyle(Input);
  setValueType(Numeric);
  setRoundPlaces(QStringLiteral("1"));
  setFixBox(false);
  reading_ = false;
  value_ = Value(0.0);
  updateBoxColour();
  refreshDisplay();
}

// ------------------------------------------------------------------- helpers

int ValueField::roundDigits() const { return roundDigits_; }

void ValueField::requestClick() {
  if (owner()) owner()->playClick();
}

void ValueField::applyFixRule() {
  if (fixBox_) setStyle(fixed_ ? Input : Calculated);
}

void ValueField::updateBoxColour() {
  if (editing_)
    boxColour_ = kYellow;
  else
    boxColour_ = style_ == Input ? kWhite : kCalculatedBlue;
  if (!reading_ && heard()) emit presentationChanged();
}

void ValueField::refreshDisplay() {
  if (reading_) return;
  const QString& shown = unitsShown_.isEmpty() ? units_ : unitsShown_;
  if (pending_ && owner() && owner()->context()) {
    // The texts of the last refresh not made yet (a calculation refreshes
    // a field many times between two readings of it): its source is brought
    // up to now in place, the texts and the locale copied only where they
    // are others, instead of the whole source made anew each time.
    DisplaySource& d = *pending_;
    d.value = value_;
    d.style = style_;
    d.valueType = valueType_;
    if (!d.units.isSharedWith(units_)) d.units = units_;
    if (!d.unitsShown.isSharedWith(shown)) d.unitsShown = shown;
    d.roundDigits = roundDigits();
    const QLocale& locale = owner()->context()->locale;
    if (d.locale != locale) d.locale = locale;
  } else {
    pending_ = DisplaySource{value_, style_, valueType_, units_, shown, roundDigits(), userLocale(owner())};
  }
  showsEmpty_ = value_.isEmpty();
  if (heard()) emit presentationChanged();
}

void ValueField::makeTexts() const {
  if (!pending_) return;
  const DisplaySource& d = *pending_;
  unitsText_ = d.unitsShown;
  if (d.value.isEmpty() || d.value.isNull()) {
    boxText_.clear();
  } else if (d.valueType == Text || d.value.isString()) {
    boxText_ = d.value.toTextOrEmpty();
  } else if (d.style != CalculatedSI) {
    boxText_ = generalText(d.value, d.locale);
  } else {
    boxText_ = generalText(si::roundToDigits(si::scaleValue(d.value), d.roundDigits), d.locale);
    unitsText_ = si::prefix(d.value) + d.units;
  }
  pending_.reset();
}

QString ValueField::displayText() const {
  makeTexts();
  return boxText_;
}

QString ValueField::unitsText() const {
  makeTexts();
  return unitsText_;
}

// Typed text in a numeric field: the last "." becomes the locale's decimal
// separator, the text is read in the user's locale (grouping separators are
// refused, so "1,5" in a "." locale stays text instead of reading as 15) and
// rounded. Text that is no number is kept as text.
//
// Plain number text with "." (what setValue writes, and most typed text)
// reads as the same number in every locale, so it is read without the
// locale: the locale's lookups were most of the cost of storing a value.
Value ValueField::parseTyped(const QString& text) const {
  double plain = 0;
  if (vb::parseNumber(text, &plain)) return roundedNumber(plain);
  const QLocale loc = userLocale(owner());
  QLocale reader = loc;
  reader.setNumberOptions(QLocale::RejectGroupSeparator);
  const QString localised = si::localiseDecimalPoint(text.trimmed(), QStringLiteral("."), loc);
  bool ok = false;
  const double d = reader.toDouble(localised, &ok);
  if (!ok || !std::isfinite(d)) return Value(text);
  return roundedNumber(d);
}

Value ValueField::roundedNumber(double plain) const {
  if (roundDigits() < 0) return Value(plain);  // no places: the number as it is
  const Value rounded = si::roundToDigits(Value(plain), roundDigits());
  return rounded.isEmpty() ? Value(plain) : rounded;
}

void ValueField::endEdit(EndKind kind, const QString& text, bool fromSetValue, bool preventEvent) {
  if (!editing_ && !fromSetValue) return;
  if (kind == EndKind::Revert) return finishEdit(std::nullopt, preventEvent);
  if (valueType_ == Text) return finishEdit(Value(text.trimmed()), preventEvent);
  if (text.trimmed().isEmpty()) return finishEdit(Value(), preventEvent);
  finishEdit(parseTyped(text), preventEvent);
}

void ValueField::finishEdit(const std::optional<Value>& read, bool preventEvent) {
  requestClick();
  editing_ = false;
  updateBoxColour();
  if (read) {
    value_ = *read;
    if (!preventEvent && heard()) emit valueChanged(value_);
  }
  refreshDisplay();
  if (heard()) emit editEnded();
}

// --------------------------------------------------------------------- value

void ValueField::setValue(const Value& v, bool preventEvent) {
  // A number is stored as the text it gives would read: the number it
  // gives in a buffer, read back, without the text (most of the cost of
  // the thousands of values a calculation stores).
  if (valueType_ != Text)
    if (const std::optional<double> plain = numberItsTextReads(v)) return finishEdit(roundedNumber(*plain), preventEvent);
  QString text;
  if (v.isEmpty() || v.isNull())
    text = valueType_ == Text ? QString() : QStringLiteral("0");
  else
    text = v.toText();
  endEdit(EndKind::Commit, text, true, preventEvent);
}

void ValueField::writeValue(const Value& v) {
  if (valueType_ == Text) {
    value_ = Value(v.toTextOrEmpty());
  } else if (v.isEmpty() || v.isNull()) {
    value_ = Value(0.0);
  } else {
    const double d = v.toDouble();  // raises on text that is no number
    const Value rounded = si::roundToDigits(Value(d), roundDigits());
    value_ = rounded.isEmpty() ? Value(d) : rounded;
  }
  refreshDisplay();
  if (heard()) emit valueChanged(value_);
}

Value ValueField::getValue(bool reportIfEmpty) {
  if (!isItEmpty()) return value_;
  if (reportIfEmpty && owner() && owner()->context() && owner()->context()->missing)
    owner()->context()->missing->add(owner()->name() + QStringLiteral(" Screen : ") + caption(), this);
  return Value();
}

float ValueField::multiplyValue(float factor, QStringList* refused) {
  // The message names the field and what it holds, so the user can find it.
  auto refuse = [&](const QString& why) {
    const QString screen = owner() ? owner()->name() + QStringLiteral(" Screen : ") : QString();
    const QString line = screen + caption().trimmed() + QStringLiteral(" : ") + why;
    if (refused) {
      *refused << line;
    } else if (owner() && owner()->context() && owner()->context()->messenger) {
      owner()->context()->messenger->msg(QString(), QString::fromLatin1(kMultiplyRefused) + QStringLiteral("¬") + line,
                                         msg::Ok, 0);
    }
    return 0.0f;
  };
  auto holds = [this] {
    return QStringLiteral("it holds \"%1\", which is no number it can scale").arg(value_.toTextOrEmpty());
  };
  if (valueType_ == Text) return refuse(QStringLiteral("it is a text field"));
  if (value_.isEmpty() || value_.isNull()) return 0.0f;
  // A numeric field can still hold text the user typed ("27,8", "abc") or a
  // number that does not fit: it is reported like a text field and kept as
  // it is, so a caller scaling several fields never stops half-way.
  float product = 0.0f;
  try {
    const double v = value_.toDouble();
    if (!std::isfinite(v)) return refuse(holds());
    product = vb::csng(vb::mul(v, static_cast<double>(factor)));
  } catch (const VbError& e) {
    return refuse(value_.isString() ? holds() : e.description());
  }
  value_ = Value(product);
  refreshDisplay();
  return product;
}

void ValueField::clear() {
  // Already shown empty (an empty box and the units, which every change of
  // them refreshes): nothing to show anew. A form's reset clears some
  // hundreds of fields, most of them empty, each telling its view again.
  // A box being edited is refreshed as before.
  if (value_.isEmpty() && showsEmpty_ && !editing_) return;
  value_ = Value();
  refreshDisplay();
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

// --------------------------------------------------------------------- state

ValueField::State ValueField::state() const {
  return {value_, style_, storedStyle_, valueType_, units_, unitsShown_, roundPlaces_, fixBox_, fixed_};
}

void ValueField::putBack(const State& s) {
  value_ = s.value;
  style_ = s.style;
  storedStyle_ = s.storedStyle;
  valueType_ = s.valueType;
  units_ = s.units;
  unitsShown_ = s.unitsShown;
  roundPlaces_ = s.roundPlaces;
  roundDigits_ = digitsOf(roundPlaces_);
  fixBox_ = s.fixBox;
  fixed_ = s.fixed;
  if (!editing_) boxColour_ = style_ == Input ? kWhite : kCalculatedBlue;
  refreshDisplay();
}

// ------------------------------------------------------------------- Fix box

bool ValueField::isFixed() const { return fixBox_ && fixed_; }

void ValueField::setFixBox(bool on) {
  if (on == fixBox_) return;
  fixBox_ = on;
  if (reading_) return;
  if (fixBox_)
    applyFixRule();
  else
    setStyle(storedStyle_);
  refreshDisplay();
}

void ValueField::setFixed(bool fixed) {
  if (!fixBox_ || fixed == fixed_) return;
  fixed_ = fixed;
  applyFixRule();
  if (heard()) emit presentationChanged();
}

void ValueField::setFixValue(bool fixState) {
  if (!fixBox_) return;
  fixed_ = fixState;
  applyFixRule();
  if (heard()) emit presentationChanged();
}

// ------------------------------------------------------------------ settings

// A new style locks or unlocks the box and recolours it; the text is not
// reformatted until the next refresh.
void ValueField::setStyle(int s) {
  if (s == style_) return;
  style_ = s;
  if (!fixBox_ || reading_) storedStyle_ = s;
  if (!reading_) updateBoxColour();
}

void ValueField::setLabel(const QString& l) {
  if (l == caption()) return;
  setCaption(l);
  refreshDisplay();
}

void ValueField::setBaseUnits(const QString& u) {
  if (text::sameText(u, units_)) return;
  units_ = u;
  refreshDisplay();
}

void ValueField::setUnitsShown(const QString& u) {
  if (u == unitsShown_) return;
  unitsShown_ = u;
  refreshDisplay();
}

void ValueField::setRoundPlaces(const QString& p) {
  if (p == roundPlaces_) return;
  roundPlaces_ = p;
  roundDigits_ = digitsOf(roundPlaces_);
  refreshDisplay();
}

QString ValueField::displayUnits() const {
  if (style_ == CalculatedSI) {
    const QString shown = unitsText().trimmed();
    if (shown != units_) return shown;
  }
  return units_;
}

void ValueField::ensureParentVisible() {
  if (owner() && !container().isEmpty())
    if (Control* parent = owner()->control(container())) parent->setVisible(true);
  setVisible(true);
}

// ------------------------------------------------------------------- editing

bool ValueField::beginEdit() {
  if (editing_) return style_ == Input;
  requestClick();
  if (style_ != Input) return false;
  editing_ = true;
  updateBoxColour();
  return true;
}

void ValueField::commitEdit(const QString& typedText) { endEdit(EndKind::Commit, typedText, false, false); }

void ValueField::revertEdit() { endEdit(EndKind::Revert, QString(), false, false); }

// --------------------------------------------------------------------- flash

void ValueField::startFlash() {
  if (flashCount_ > 0) return;
  savedColour_ = boxColour_;
  flashCount_ = kFlashSteps;
  emit flashStarted();
}

void ValueField::flashTick() {
  if (flashCount_ <= 0) return;
  --flashCount_;
  boxColour_ = (flashCount_ % 2) == 1 ? kYellow : savedColour_;
  if (heard()) emit presentationChanged();
}

// ------------------------------------------------------------------ printing

QString ValueField::printText() const {
  QString t;
  if (isVisible()) t = displayText().trimmed();
  if (isVisible()) {
    const QString u = unitsText().trimmed();
    if (!t.isEmpty()) t += QLatin1Char(' ');
    t += u;
  }
  return t;
}

}  // namespace orv
