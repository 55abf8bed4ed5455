#pragma once
// One labelled design value: caption, value, units, optional Fix box.
// The value is held in the units the field shows (no unit conversion on
// storing); stored numbers are rounded to the field's decimal places.
#include <QString>

#include "core/forms/control.h"
#include "core/value.h"

namespace orv {

class ValueField : public Control {
  Q_OBJECT
 public:
  enum Style : int { Input = 0, Calculated = 1, CalculatedSI = 2 };
  enum Kind : int { Numeric = 0, Text = 1 };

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

  // SetValue: the programmatic store, committed as if typed. Empty or Null
  // become 0 (numeric) or "" (text).
  void setValue(const Value& v, bool preventEvent = false);
  // The `value` property write: no edit path, always raises valueChanged.
  // Text that is no number in a numeric field raises VbError (type mismatch).
  void writeValue(const Value& v);
  // GetValue: a copy of the value, or Empty when the field is empty; with
  // reportIfEmpty an empty field adds itself to the missing-inputs list.
  Value getValue(bool reportIfEmpty = false);
  Value rawValue() const { return value_; }
  float multiplyValue(float factor);
  void clear();
  bool isItEmpty() const;
  void copyFrom(ValueField& source);

  bool isFixed() const;
  void setFixed(bool fixed);
  void setFixValue(bool fixState);
  bool fixBox() const { return fixBox_; }
  void setFixBox(bool on);

  int style() const { return style_; }
  void setStyle(int s);
  int valueType() const { return valueType_; }
  void setValueType(int t) { valueType_ = t; }
  const QString& label() const { return caption(); }
  void setLabel(const QString& l) { setCaption(l); }
  const QString& baseUnits() const { return units_; }
  void setBaseUnits(const QString& u);
  QString displayUnits() const;
  const QString& roundPlaces() const { return roundPlaces_; }
  void setRoundPlaces(const QString& p);
  // -1 when the field does not round.
  int roundDigits() const;

  // Editing by the user (the view calls these).
  bool beginEdit();            // false when the field takes no edit (styles 1, 2)
  bool isEditing() const { return editing_; }
  void commitEdit(const QString& typedText);
  void revertEdit();

  // Flash: eight ticks of 300 ms, yellow on the odd ones.
  void startFlash();
  void flashTick();
  bool isFlashing() const { return flashCount_ > 0; }
  int flashCount() const { return flashCount_; }

  // Presentation.
  QString displayText() const;
  bool boxIsYellow() const;
  QString printText() const;
  QString valueLabelTrimmed() const { return caption().trimmed(); }
  int valueXPrintOffset() const { return fixBox_ ? 1950 : 1950; }

 signals:
  void valueChanged(const orv::Value& value);
  void flashStarted();
  void presentationChanged();

 private:
  void store(const QString& text, bool fromSetValue, bool preventEvent);
  void requestClick();
  void refresh();

  Value value_;
  int style_ = Input;
  int storedStyle_ = Input;
  int valueType_ = Numeric;
  QString units_;
  QString roundPlaces_;
  bool fixBox_ = false;
  bool fixed_ = false;
  bool editing_ = false;
  int flashCount_ = 0;
};

}  // namespace orv
