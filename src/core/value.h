#pragma once
// The tagged value every design value travels in: value fields, the IC
// models, the variable store and the script host share it. The kind matters:
// later steps test for Single or String.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace orv {

class Value {
 public:
  enum class Kind { Empty, Null, Boolean, Integer, Long, Single, Double, String };

  Value() = default;  // Empty
  static Value null();
  Value(bool b) : data_(b) {}
  Value(int16_t i) : data_(i) {}
  Value(int32_t l) : data_(l) {}
  Value(float f) : data_(f) {}
  Value(double d) : data_(d) {}
  Value(const QString& s) : data_(s) {}
  Value(const char* s) : data_(QString::fromUtf8(s)) {}
  // Plain `int` literals are Longs.
  static Value fromInt(int v) { return Value(static_cast<int32_t>(v)); }
  // A database cell: null stays Null, numbers keep their width, text is text.
  static Value fromVariant(const QVariant& v);

  Kind kind() const;
  bool isEmpty() const { return kind() == Kind::Empty; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isString() const { return kind() == Kind::String; }
  bool isNumber() const;  // Boolean, Integer, Long, Single or Double

  // Numeric view: Empty is 0, Boolean True is -1, numeric text is read with
  // "." as the decimal point. Null and other text raise VbError.
  double toDouble() const;
  // CStr: Empty "", Boolean "True"/"False", numbers in the general number
  // format (7 significant digits for Single, 15 for Double). Null raises.
  QString toText() const;
  // Text or "" for Null; never raises.
  QString toTextOrEmpty() const;
  // "Empty", "Null", "Boolean", "Integer", "Long", "Single", "Double", "String"
  QString typeName() const;
  QVariant toVariant() const;

  bool operator==(const Value& o) const { return data_ == o.data_; }
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  struct EmptyTag { bool operator==(const EmptyTag&) const { return true; } };
  struct NullTag { bool operator==(const NullTag&) const { return true; } };
  std::variant<EmptyTag, NullTag, bool, int16_t, int32_t, float, double, QString> data_{EmptyTag{}};
};

}  // namespace orv
