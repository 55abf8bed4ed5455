#pragma once
// Text procedures for the statements and delimited lists stored in the
// database: a small statement tokenizer and helpers on one-character
// delimited fields (counted from 1).
//
// Words are runs of anything but ",", " ", "(" and ")"; a quoted string is
// the text between two double quotes (no escapes). Tokenizer errors are told
// in a system box titled "Error in script" and never stop the caller: each
// read returns its neutral result ("" or false).
#include <QString>

namespace orv {

class Messenger;

namespace text {

// False for ",", " ", "(" and ")".
bool isWordChar(QChar c);

QString removeChar(const QString& text, const QString& ch);
QString replaceChar(const QString& text, const QString& ch, const QString& replacement);
// 1 plus the number of delimiters; an empty text gives 1. An empty
// delimiter splits nothing: the whole text is one field.
int countFields(const QString& text, const QString& delimiter);
// The n-th field, or "". Asking beyond the last field of a text that does
// not end with the delimiter is a missing field, told (with report) in a
// "Text Parse Error" box; beyond a trailing delimiter, or in an empty text,
// it is just "".
QString getField(const QString& text, int n, const QString& delimiter, bool report, Messenger* messenger);

class StatementParser {
 public:
  explicit StatementParser(Messenger* messenger = nullptr) : messenger_(messenger) {}

  // ParseSetText: starts a new statement.
  void setText(const QString& statement);
  const QString& remaining() const { return remaining_; }
  const QString& text() const { return text_; }

  // ParseWord: the next word, consumed with the delimiters in front of it;
  // the delimiter after it stays. "" when none is left (then errorText, if
  // any, is told with the whole statement as context).
  QString word(const QString& errorText);
  // ParseCommand: a word; when `expected` is given and differs, "Expected
  // <expected>" is shown; the word read is returned all the same.
  QString command(const QString& expected);
  // ParseQuotedString: the text between the next two double quotes.
  QString quotedString(const QString& description);
  // ParseComma: expectChar(",") with "Expected comma" when required.
  bool comma(bool required);
  // ParseExpectChar: after blanks, `ch` is next: consumed with what precedes
  // it. Otherwise false, nothing consumed, errorText told with the rest of
  // the statement as context.
  bool expectChar(QChar ch, const QString& errorText);
  // ParseReportError: "Error : <message>[ (<context>)]".
  void reportError(const QString& message, const QString& context);

 private:
  Messenger* messenger_;
  QString remaining_;
  QString text_;
};

}  // namespace text
}  // namespace orv
