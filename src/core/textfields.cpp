#include "core/textfields.h"

#include "core/services/messenger.h"

namespace orv::text {

bool isWordChar(QChar c) {
  return c != QLatin1Char(',') && c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char(')');
}

QString removeChar(const QString& text, const QString& ch) {
  if (ch.isEmpty()) return text;
  QString out = text;
  return out.remove(ch);
}

QString replaceChar(const QString& text, const QString& ch, const QString& replacement) {
  if (ch.isEmpty()) return text;
  QString out = text;
  return out.replace(ch, replacement);
}

int countFields(const QString& text, const QString& delimiter) {
  if (delimiter.isEmpty()) return 1;
  return 1 + static_cast<int>(text.count(delimiter));
}

QString getField(const QString& text, int n, const QString& delimiter, bool report, Messenger* messenger) {
  qsizetype start = 0;  // 0-based position where the next search begins
  qsizetype previous = -1;  // position of the delimiter before the field
  int countdown = n;
  while (true) {
    if (start >= text.size()) return QString();
    const qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, start);
    --countdown;
    if (countdown == 0) {
      const qsizetype end = at < 0 ? text.size() : at;
      return text.mid(previous + 1, end - previous - 1);
    }
    if (at < 0) {
      if (report && messenger)
        messenger->systemBox(QStringLiteral("Text Parse Error"),
                             QStringLiteral("Could not find field %1 in string '%2' with delimiter '%3'")
                                 .arg(n)
                                 .arg(text, delimiter),
                             Messenger::Icon::Critical);
      return QString();
    }
    previous = at;
    start = at + 1;
  }
}

void StatementParser::setText(const QString& statement) {
  remaining_ = statement;
  text_ = statement;
}

void StatementParser::reportError(const QString& message, const QString& context) {
  QString t = QStringLiteral("Error : ") + message;
  if (!context.isEmpty()) t += QStringLiteral(" (") + context + QLatin1Char(')');
  if (messenger_) messenger_->systemBox(QStringLiteral("Error in script"), t, Messenger::Icon::Information);
}

QString StatementParser::word(const QString& errorText) {
  qsizetype i = 0;
  const qsizetype n = remaining_.size();
  while (i < n && !isWordChar(remaining_[i])) ++i;
  const qsizetype begin = i;
  while (i < n && isWordChar(remaining_[i])) ++i;
  if (i == begin) {
    if (!errorText.isEmpty()) reportError(errorText, text_);
    return QString();
  }
  const QString w = remaining_.mid(begin, i - begin);
  remaining_ = remaining_.mid(i);
  return w;
}

QString StatementParser::command(const QString& expected) {
  const QString w = word(QStringLiteral("Missing Command"));
  if (!expected.isEmpty() && w != expected && messenger_)
    messenger_->systemBox(QStringLiteral("Orvane"), QStringLiteral("Expected ") + expected);
  return w;
}

QString StatementParser::quotedString(const QString& description) {
  const QString what = description.isEmpty() ? QStringLiteral("String") : description;
  const qsizetype open = remaining_.indexOf(QLatin1Char('"'));
  if (open < 0) {
    reportError(QStringLiteral("Expected ") + what, text_);
    return QString();
  }
  const qsizetype close = remaining_.indexOf(QLatin1Char('"'), open + 1);
  if (close < 0) {
    reportError(QStringLiteral("String Not Delimited"), text_);
    return remaining_.mid(open + 1);
  }
  const QString s = remaining_.mid(open + 1, close - open - 1);
  remaining_ = remaining_.mid(close + 1);
  return s;
}

bool StatementParser::comma(bool required) {
  return expectChar(QLatin1Char(','), required ? QStringLiteral("Expected comma") : QString());
}

bool StatementParser::expectChar(QChar ch, const QString& errorText) {
  qsizetype i = 0;
  while (i < remaining_.size() && remaining_[i] == QLatin1Char(' ')) ++i;
  if (i < remaining_.size() && remaining_[i] == ch) {
    remaining_ = remaining_.mid(i + 1);
    return true;
  }
  if (!errorText.isEmpty()) reportError(errorText, remaining_);
  return false;
}

}  // namespace orv::text
