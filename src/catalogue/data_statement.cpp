#include "catalogue/data_statement.h"

#include "core/services/messenger.h"

namespace orv::catalogue {

namespace {

// Reads one statement word by word. Words are runs of characters other than
// ",", " ", "(" and ")"; errors go to the "Error in script" box.
class Tokenizer {
 public:
  Tokenizer(const QString& text, Messenger* m) : text_(text), rest_(text), messenger_(m) {}

  QString word(const QString& error) {
    qsizetype i = 0;
    while (i < rest_.size() && !isWordChar(rest_[i])) ++i;
    const qsizetype start = i;
    while (i < rest_.size() && isWordChar(rest_[i])) ++i;
    if (i == start) {
      if (!error.isEmpty()) report(error, text_);
      return {};
    }
    const QString w = rest_.mid(start, i - start);
    rest_ = rest_.mid(i);
    return w;
  }

  QString command() { return word(QStringLiteral("Missing Command")); }

  bool comma() {
    qsizetype i = 0;
    while (i < rest_.size() && rest_[i] == QLatin1Char(' ')) ++i;
    if (i < rest_.size() && rest_[i] == QLatin1Char(',')) {
      rest_ = rest_.mid(i + 1);
      return true;
    }
    return false;
  }

  QString quoted(const QString& description) {
    const qsizetype open = rest_.indexOf(QLatin1Char('"'));
    if (open < 0) {
      report(QStringLiteral("Expected ") + description, text_);
      return {};
    }
    const qsizetype close = rest_.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) {
      report(QStringLiteral("String Not Delimited"), text_);
      return rest_.mid(open + 1);
    }
    const QString s = rest_.mid(open + 1, close - open - 1);
    rest_ = rest_.mid(close + 1);
    return s;
  }

 private:
  static bool isWordChar(QChar c) {
    return c != QLatin1Char(',') && c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char(')');
  }
  void report(const QString& message, const QString& context) const {
    if (!messenger_) return;
    QString text = QStringLiteral("Error : ") + message;
    if (!context.isEmpty()) text += QStringLiteral(" (") + context + QLatin1Char(')');
    messenger_->systemBox(QStringLiteral("Error in script"), text, Messenger::Icon::Information);
  }

  QString text_;
  QString rest_;
  Messenger* messenger_;
};

}  // namespace

QString evaluateDataStatement(const QString& statement, const DataStatementContext& ctx) {
  const auto tell = [&](const QString& t) {
    if (ctx.messenger) ctx.messenger->msg(QString(), t, msg::Ok, 0);
  };
  Tokenizer tk(statement, ctx.messenger);
  QString result = tk.word(QStringLiteral("Missing Value In Data"));
  while (tk.comma()) {
    bool last = false;
    const QString alternative = tk.word(QStringLiteral("Expected Alternative Value In Data"));
    if (tk.command().toLower() != QLatin1String("if")) {
      tell(QStringLiteral("Expected 'if' in Data Statement"));
      last = true;
    }
    const QString selector = tk.word(QStringLiteral("Expected if ... <value> In Data")).toLower();
    QString current;
    if (selector == QLatin1String("target"))
      current = ctx.target ? ctx.target() : QString();
    else if (selector == QLatin1String("config"))
      current = ctx.configCode ? ctx.configCode() : QString();
    else
      tell(QStringLiteral("Expected target or config in if statement"));
    if (tk.command().toLower() != QLatin1String("is")) {
      tell(QStringLiteral("Expected 'is' in If Statement"));
      last = true;
    }
    const QString match = tk.quoted(QStringLiteral("string to match in If statement")).trimmed();
    if (match.compare(current, Qt::CaseInsensitive) == 0) return alternative;
    if (last) break;
  }
  return result;
}

}  // namespace orv::catalogue
