#include "core/message_text.h"

#include <QStringList>
#include <algorithm>

#include "core/services/messenger.h"

namespace orv {

namespace {
QString trimBlanks(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == QLatin1Char(' ')) ++a;
  while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}
}  // namespace

QString MessageText::build(const QString& message) {
  QString t = message;
  t.replace(kLineBreakMark, QLatin1Char('\n'));
  return QLatin1Char('\n') + trimBlanks(t) + QLatin1Char('\n');
}

int MessageText::widest(const QString& text) const {
  int w = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, width_(line));
  return w;
}

int MessageText::height(const QString& text) const {
  return static_cast<int>(text.count(QLatin1Char('\n')) + 1) * lineHeight_;
}

QString MessageText::wrap(const QString& text, int available) const {
  QString result;
  QString rest = text;
  auto append = [&result](const QString& piece) {
    if (!result.isEmpty()) result += QLatin1Char('\n');
    result += piece;
  };
  while (widest(rest) >= available) {
    qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
    while (blank >= 0 && widest(rest.left(blank)) >= available)
      blank = blank > 0 ? rest.lastIndexOf(QLatin1Char(' '), blank - 1) : -1;
    if (blank < 0) {
      // No break makes the line fit: the first word is too wide. It goes on
      // a line of its own and wrapping goes on after it.
      blank = rest.indexOf(QLatin1Char(' '));
      if (blank < 0) break;
    }
    append(rest.left(blank));
    rest = rest.mid(blank + 1);
  }
  append(rest);
  return result;
}

int MessageText::pictureFor(int buttons, int picture) {
  if (picture >= 1 && picture <= 3) return picture;
  return buttons == msg::Ok ? 1 : 2;
}

int MessageText::closeResult(int buttons) {
  switch (buttons) {
    case msg::Ok: return msg::OkPressed;
    case msg::YesNo: return msg::No;
    default: return msg::Cancel;
  }
}

MessageLayout MessageText::layout(const std::optional<QString>& ownerCaption, const QString& message, int buttons,
                                  int picture) const {
  MessageLayout l;
  l.title = ownerCaption ? *ownerCaption : QStringLiteral("Orvane");
  l.picture = pictureFor(buttons, picture);
  QString text = wrap(build(message), kTextWidth);
  if (height(text) < kMinHeight) text = QLatin1Char('\n') + text + QLatin1Char('\n');
  l.text = text;
  l.textHeight = height(text);
  l.textWidth = std::max(kTextWidth, widest(text) + 60);
  l.pictureLeft = l.textWidth / 2 - l.textHeight / 2;
  l.buttonRowTop = l.textTop + l.textHeight;
  l.frameHeight = l.buttonRowTop + kButtonRowHeight + 60;
  l.dialogHeight = l.frameHeight + 450;
  l.ok = buttons == msg::Ok;
  l.yes = l.no = buttons != msg::Ok;
  l.cancel = buttons == msg::YesNoCancel;
  l.closeResult = closeResult(buttons);
  return l;
}

}  // namespace orv
