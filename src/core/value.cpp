#include "core/value.h"

#include "core/vbfmt.h"
#include "core/vbnum.h"

namespace orv {

Value Value::null() {
  Value v;
  v.data_ = NullTag{};
  return v;
}

Value Value::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Value::null();
  switch (v.typeId()) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Short: return Value(static_cast<int16_t>(v.toInt()));
    case QMetaType::Int: return Value(static_cast<int32_t>(v.toInt()));
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt: {
      const qlonglong l = v.toLongLong();
      if (l >= INT32_MIN && l <= INT32_MAX) return Value(static_cast<int32_t>(l));
      return Value(static_cast<double>(l));
    }
    case QMetaType::Float: return Value(v.toFloat());
    case QMetaType::Double: return Value(v.toDouble());
    default: return Value(v.toString());
  }
}

Value::Kind Value::kind() const { return static_cast<Kind>(data_.index()); }

bool Value::isNumber() const {
  switch (kind()) {
    case Kind::Boolean:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double: return true;
    default: return false;
  }
}

double Value::toDouble() const {
  switch (kind()) {
    case Kind::Empty: return 0.0;
    case Kind::Null: throw VbError(VbError::InvalidNull);
    case Kind::Boolean: return std::get<bool>(data_) ? -1.0 : 0.0;
    case Kind::Integer: return std::get<int16_t>(data_);
    case Kind::Long: return std::get<int32_t>(data_);
    case Kind::Single: return std::get<float>(data_);
    case Kind::Double: return std::get<double>(data_);
    case Kind::String: {
      double d = 0.0;
      if (!vb::parseNumber(std::get<QString>(data_), &d)) throw VbError(VbError::TypeMismatch);
      return d;
    }
  }
  return 0.0;
}

QString Value::toText() const {
  switch (kind()) {
    case Kind::Empty: return QString();
    case Kind::Null: throw VbError(VbError::InvalidNull);
    case Kind::Boolean: return std::get<bool>(data_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer: return QString::number(std::get<int16_t>(data_));
    case Kind::Long: return QString::number(std::get<int32_t>(data_));
    case Kind::Single: return vbfmt::generalNumber(std::get<float>(data_), 7);
    case Kind::Double: return vbfmt::generalNumber(std::get<double>(data_), 15);
    case Kind::String: return std::get<QString>(data_);
  }
  return QString();
}

QString Value::toTextOrEmpty() const { return isNull() ? QString() : toText(); }

QString Value::typeName() const {
  static const char* names[] = {"Empty", "Null", "Boolean", "Integer", "Long", "Single", "Double", "String"};
  return QString::fromLatin1(names[data_.index()]);
}

QVariant Value::toVariant() const {
  switch (kind()) {
    case Kind::Empty: return QVariant();
    case Kind::Null: return QVariant(QMetaType(QMetaType::QString));
    case Kind::Boolean: return QVariant(std::get<bool>(data_));
    case Kind::Integer: return QVariant::fromValue<short>(std::get<int16_t>(data_));
    case Kind::Long: return QVariant(static_cast<int>(std::get<int32_t>(data_)));
    case Kind::Single: return QVariant(std::get<float>(data_));
    case Kind::Double: return QVariant(std::get<double>(data_));
    case Kind::String: return QVariant(std::get<QString>(data_));
  }
  return QVariant();
}

}  // namespace orv
