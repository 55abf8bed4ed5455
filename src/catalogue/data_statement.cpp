#include "catalogue/data_statement.h"

#include "core/services/messenger.h"
#include "core/textfields.h"

namespace orv::catalogue {

QString evaluateDataStatement(const QString& statement, const DataStatementContext& ctx) {
  const auto tell = [&](const QString& t) {
    if (ctx.messenger) ctx.messenger->msg(QString(), t, msg::Ok, 0);
  };
  text::StatementParser tk(ctx.messenger);
  tk.setText(statement);
  QString result = tk.word(QStringLiteral("Missing Value In Data"));
  while (tk.comma(false)) {
    bool last = false;
    const QString alternative = tk.word(QStringLiteral("Expected Alternative Value In Data"));
    if (tk.command(QString()).toLower() != QLatin1String("if")) {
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
    if (tk.command(QString()).toLower() != QLatin1String("is")) {
      tell(QStringLiteral("Expected 'is' in If Statement"));
      last = true;
    }
    const QString match = tk.quotedString(QStringLiteral("string to match in If statement")).trimmed();
    if (match.compare(current, Qt::CaseInsensitive) == 0) return alternative;
    if (last) break;
  }
  return result;
}

}  // namespace orv::catalogue
