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

// Each line is wrapped on its own, so a line that fits is never broken
// because another line of the text is too wide.
QString MessageText::wrap(const QString& text, int available) const {
  QStringList out;
  for (QString rest : text.split(QLatin1Char('\n'))) {
    while (width_(rest) >= available) {
      // Blanks in front of the first word are no place to break.
      qsizetype wordStart = 0;
      while (wordStart < rest.size() && rest[wordStart] == QLatin1Char(' ')) ++wordStart;
      qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
      while (blank >= wordStart && width_(rest.left(blank)) >= available)
        blank = blank > 0 ? rest.lastIndexOf(QLatin1Char(' '), blank - 1) : -1;
      if (blank < wordStart) {
        // No break makes the line fit: its first word is too wide. That word
        // stays whole on a line of its own and wrapping goes on after it.
        blank = rest.indexOf(QLatin1Char(' '), wordStart);
        if (blank < 0) break;
      }
      out << rest.left(blank);
      rest = rest.mid(blank + 1);
    }
    out << rest;
  }
  return out.join(QLatin1Char('\n'));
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
