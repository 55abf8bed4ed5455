#pragma once
// The operators of the script language on orv::Value, with its coercion rules
// (see script_host.h for the summary). Every operation either answers a value
// of the kind the language gives or throws VbError; none answers inf or NaN.
#include <QString>

#include "core/value.h"

namespace orv::script {

// Error numbers the interpreter raises besides the run-time ones of VbError.
namespace err {
inline constexpr int OutOfStringSpace = 14;
inline constexpr int OutOfStackSpace = 28;
inline constexpr int ObjectRequired = 424;
inline constexpr int NotSupported = 438;      // "Object doesn't support this property or method"
inline constexpr int WrongArguments = 450;    // "Wrong number of arguments or invalid property assignment"
inline constexpr int IllegalAssignment = 501;
inline constexpr int SyntaxError = 1002;
inline constexpr int ExpectedRParen = 1006;
inline constexpr int ExpectedIdentifier = 1010;
inline constexpr int ExpectedThen = 1017;
inline constexpr int ExpectedEndOfStatement = 1025;
inline constexpr int InvalidCharacter = 1032;
inline constexpr int UnterminatedString = 1033;
inline constexpr int NameRedefined = 1041;
inline constexpr int ParenthesesOnSub = 1044;
}  // namespace err

// Throws OutOfStringSpace when a text grows past the limit.
const QString& checkedText(const QString& s);

Value add(const Value& a, const Value& b);
Value subtract(const Value& a, const Value& b);
Value multiply(const Value& a, const Value& b);
Value divide(const Value& a, const Value& b);      // "/"
Value intDivide(const Value& a, const Value& b);   // "\"
Value modulo(const Value& a, const Value& b);      // Mod
Value power(const Value& a, const Value& b);       // "^"
Value negate(const Value& a);
Value concat(const Value& a, const Value& b);      // "&"

enum class Comparison { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };
Value compare(Comparison op, const Value& a, const Value& b);

Value logicalNot(const Value& a);
Value logicalAnd(const Value& a, const Value& b);
Value logicalOr(const Value& a, const Value& b);
Value logicalXor(const Value& a, const Value& b);

// CBool: Null is an error; text must be "True", "False" or a number.
bool toBoolean(const Value& v);
// The condition of If: as toBoolean, but Null counts as False.
bool isTrue(const Value& v);

}  // namespace orv::script
