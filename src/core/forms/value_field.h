#pragma once
// One labelled design value: caption, value box, units and an optional Fix
// box. The value is held in the units the field shows (no unit conversion on
// storing); stored numbers are rounded to the field's decimal places.
//
// The model holds everything a view shows (box text, units text, box colour,
// lock, alignment, caption position), so views stay thin and every rule is
// tested headless. Timers belong to the view: it calls flashTick() every
// kFlashIntervalMs while isFlashing().
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <cstdint>
#include <optional>

#include "core/forms/control.h"
#include "core/value.h"

namespace orv {

class ValueField : public Control {
  Q_OBJECT
 public:
  enum Style : int { Input = 0, Calculated = 1, CalculatedSI = 2 };
  enum Kind : int { Numeric = 0, Text = 1 };

  // Box colours (0xRRGGBB).
  static constexpr uint32_t kWhite = 0xFFFFFF;
  static constexpr uint32_t kYellow = 0xFFFF00;
  static constexpr uint32_t kCalculatedBlue = 0xD0D0FF;  // RGB(208, 208, 255)
  static constexpr int kFlashIntervalMs = 300;
  static constexpr int kFlashSteps = 8;

  // Layout inside the field, in twips (fixed; does not follow the size).
  struct Layout {
    static constexpr int captionTop = 75, captionWidth = 1905, captionHeight = 285;
    static constexpr int captionLeftPlain = 0, captionLeftWithFix = 630;
    static constexpr int boxLeft = 1950, boxTop = 30, boxWidth = 615, boxHeight = 285;
    static constexpr int shadowLeft = 1965, shadowTop = 45;
    static constexpr int unitsLeft = 2640, unitsTop = 75, unitsWidth = 495, unitsHeight = 285;
    static constexpr int fixLeft = 30, fixTop = 30, fixWidth = 555, fixHeight = 315;
    static constexpr int width = unitsLeft + unitsWidth, height = fixTop + fixHeight;
  };

  // What a screen's definition table says about a field.
  struct Definition {
    QString name;
    int index = -1;
    QString label;
    QString units;
    int style = Input;
    int valueType = Numeric;
    QString roundPlaces = QStringLiteral("2");
    bool fixBox = false;
    QString toolTip;
    QString container;
    TwipsRect geometry;
  };

  ValueField(const Definition& def, FormModel* owner);

  // --- stored properties ("VORV..." keys, matched without regard to case) ---
  // Applies the six keys in order; a missing key takes its read default.
  void readProperties(const QVariantHash& bag);
  // Every key, whatever its value.
  QVariantHash writeProperties() const;
  // A field placed new on a screen: caption "", units "", style 0, numeric,
  // one decimal, no Fix box, value 0.
  void initNewField();

  // --- value ---
  // SetValue: the programmatic store, committed as if typed. Empty or Null
  // become 0 (numeric) or "" (text).
  void setValue(const Value& v, bool preventEvent = false);
  // The `value` property write: no edit path, always raises valueChanged.
  // Text that is no number in a numeric field raises VbError (type mismatch)
  // and leaves the value unchanged.
  void writeValue(const Value& v);
  // GetValue: a copy of the value, or Empty when the field is empty; with
  // reportIfEmpty an empty field adds itself to the missing-inputs list.
  Value getValue(bool reportIfEmpty = false);
  Value rawValue() const { return value_; }
  // value * factor stored as a Single, no rounding, no event. Text fields
  // (and text in a numeric field) report and return 0; empty fields return
  // 0. With `refused` the report is a line appended there (for one message
  // over many fields) instead of a message of its own.
  float multiplyValue(float factor, QStringList* refused = nullptr);
  static constexpr const char* kMultiplyRefused = "Error : Can only multiply value for numeric fields";
  void clear();
  bool isItEmpty() const;
  void copyFrom(ValueField& source);

  // --- state: everything the field holds but an edit and a flash, taken to
  // be put back as it was (the value with its bits and kind, not through
  // its text) ---
  struct State {
    Value value;
    int style = Input, storedStyle = Input, valueType = Numeric;
    QString units, unitsShown, roundPlaces;
    bool fixBox = false, fixed = false;
  };
  State state() const;
  // Raises no valueChanged (the state came from the field as a whole); the
  // views follow.
  void putBack(const State& s);

  // --- Fix box ---
  bool isFixed() const;
  void setFixed(bool fixed);
  void setFixValue(bool fixState);  // also what a click on the box does
  bool fixBox() const { return fixBox_; }
  void setFixBox(bool on);          // the ValueFix property

  // --- settings ---
  int style() const { return style_; }
  void setStyle(int s);
  int valueType() const { return valueType_; }
  void setValueType(int t) { valueType_ = t; }
  const QString& label() const { return caption(); }
  void setLabel(const QString& l);
  const QString& baseUnits() const { return units_; }
  void setBaseUnits(const QString& u);
  // Units shown (and printed) beside the box in place of the base units,
  // "" for the base units. The base units stay what conversions read the
  // value in: a field that other windows fetch by its units keeps them.
  void setUnitsShown(const QString& u);
  QString displayUnits() const;
  const QString& roundPlaces() const { return roundPlaces_; }
  void setRoundPlaces(const QString& p);
  // -1 when the field does not round.
  int roundDigits() const;

  // Shows the field's container (when hidden), then the field.
  void ensureParentVisible();

  // --- editing by the user (the view calls these) ---
  bool beginEdit();  // false when the field takes no edit (styles 1, 2)
  bool isEditing() const { return editing_; }
  void commitEdit(const QString& typedText);
  void revertEdit();

  // --- flash: eight ticks of 300 ms, yellow on the odd ones ---
  void startFlash();
  void flashTick();
  bool isFlashing() const { return flashCount_ > 0; }
  int flashCount() const { return flashCount_; }

  // --- presentation ---
  QString displayText() const;  // the box text
  // The text a box shows for a stored number: the general number format
  // with the locale's decimal separator (other values as their text).
  static QString generalText(const Value& v, const QLocale& loc);
  QString unitsText() const;  // the units label as shown
  uint32_t boxColour() const { return boxColour_; }
  bool boxIsYellow() const { return boxColour_ == kYellow; }
  bool isLocked() const { return style_ != Input; }
  bool isCentred() const { return style_ != Input; }
  int captionLeft() const { return fixBox_ ? Layout::captionLeftWithFix : Layout::captionLeftPlain; }
  // Printing: box text and units as shown; the value box's left in twips.
  QString printText() const;
  QString valueLabelTrimmed() const { return caption().trimmed(); }
  float valueXPrintOffset() const { return static_cast<float>(Layout::boxLeft); }

 signals:
  void valueChanged(const orv::Value& value);
  void flashStarted();
  // Anything a view shows changed (texts, colour, lock, Fix box).
  void presentationChanged();
  // An edit ended (commit, revert or a programmatic store): the box gives up
  // the keyboard focus.
  void editEnded();

 private:
  enum class EndKind { Commit, Revert };
  void endEdit(EndKind kind, const QString& text, bool fromSetValue, bool preventEvent);
  // The end of an edit that commits `read` (what the committed text reads
  // as) or, without it, reverts.
  void finishEdit(const std::optional<Value>& read, bool preventEvent);
  Value parseTyped(const QString& text) const;
  // A number read at this field's rounding.
  Value roundedNumber(double plain) const;
  void applyFixRule();
  void updateBoxColour();
  // Takes what the box and units texts are made from; makeTexts() makes
  // them when they are asked for.
  void refreshDisplay();
  void makeTexts() const;
  void requestClick();

  Value value_;
  int style_ = Input;
  int storedStyle_ = Input;
  int valueType_ = Numeric;
  QString units_;
  QString unitsShown_;
  QString roundPlaces_;
  int roundDigits_ = -1;  // roundPlaces_ as a number, read when it is set
  bool fixBox_ = false;
  bool fixed_ = false;
  bool editing_ = false;
  bool reading_ = false;
  bool showsEmpty_ = false;  // the last refresh showed an empty value
  int flashCount_ = 0;
  uint32_t boxColour_ = kWhite;
  uint32_t savedColour_ = kWhite;
  // The box and units texts are made from the state of the last refresh,
  // but only when a view or a printout asks for them: a calculation stores
  // thousands of values that no window shows, and making their texts cost
  // more than storing them.
  struct DisplaySource {
    Value value;
    int style;
    int valueType;
    QString units;
    QString unitsShown;
    int roundDigits;
    QLocale locale;
  };
  mutable std::optional<DisplaySource> pending_;
  mutable QString boxText_;
  mutable QString unitsText_;
};

}  // namespace orv
