#include <gtest/gtest.h>

#include <QStringList>

#include "core/message_text.h"
#include "core/services/messenger.h"
#include "qstring_print.h"

using namespace orv;

namespace {
// 100 twips a character, 250 a line: the text width holds 65 characters.
MessageText model() {
  return MessageText([](const QString& line) { return static_cast<int>(line.size()) * 100; }, 250);
}
}  // namespace

TEST(MessageText, ButtonSetsPicturesAndCloseBox) {
  struct Case { int set; int icon; bool ok, yes, no, cancel; int close; int picture; } cases[] = {
      {1, 0, true, false, false, false, msg::OkPressed, 1}, {2, 0, false, true, true, false, msg::No, 2},
      {3, 0, false, true, true, true, msg::Cancel, 2},      {7, 0, false, true, true, false, msg::Cancel, 2},
      {1, 3, true, false, false, false, msg::OkPressed, 3}, {2, 1, false, true, true, false, msg::No, 1},
      {3, 9, false, true, true, true, msg::Cancel, 2}};
  for (auto c : cases) {
    const MessageLayout l = model().layout(std::nullopt, "Hello", c.set, c.icon);
    EXPECT_EQ(l.ok, c.ok) << c.set;
    EXPECT_EQ(l.yes, c.yes) << c.set;
    EXPECT_EQ(l.no, c.no) << c.set;
    EXPECT_EQ(l.cancel, c.cancel) << c.set;
    EXPECT_EQ(l.closeResult, c.close) << c.set;
    EXPECT_EQ(l.picture, c.picture) << c.set << " " << c.icon;
  }
  EXPECT_EQ(model().layout(std::nullopt, "x", 1, 0).title, "Orvane");
  EXPECT_EQ(model().layout(QString("Advanced Design"), "x", 1, 0).title, "Advanced Design");
  EXPECT_EQ(model().layout(QString(), "x", 1, 0).title, "");
}

TEST(MessageText, LineBreakMarksAndShortTextHeight) {
  const MessageText m = model();
  EXPECT_EQ(MessageText::build(QString::fromUtf8("  First sentence.¬Second one.  ")), "\nFirst sentence.\nSecond one.\n");
  // One short line: a blank line above and below, then one more of each
  // because the box would be under 2000 twips.
  const MessageLayout l = m.layout(std::nullopt, "Done", 1, 0);
  EXPECT_EQ(l.text, "\n\nDone\n\n");
  EXPECT_EQ(l.textHeight, 5 * 250);
  EXPECT_EQ(l.buttonRowTop, 150 + 1250);
  EXPECT_EQ(l.frameHeight, 1400 + 615 + 60);
  EXPECT_EQ(l.dialogHeight, l.frameHeight + 450);
  EXPECT_EQ(l.pictureLeft, 6525 / 2 - 1250 / 2);
  // Enough lines to pass 2000 twips get no extra padding, and a taller box.
  const QString eight = QString::fromUtf8("1¬2¬3¬4¬5¬6¬7¬8");
  const MessageLayout tall = m.layout(std::nullopt, eight, 1, 0);
  EXPECT_EQ(tall.textHeight, 10 * 250);
  EXPECT_GT(tall.dialogHeight, l.dialogHeight);
}

TEST(MessageText, WrapsAtBlanksAndKeepsEveryCharacter) {
  const MessageText m = model();
  const QString words = QString("word ").repeated(30).trimmed();  // 149 characters
  const QString wrapped = m.wrap(words, 6525);
  for (const QString& line : wrapped.split('\n')) EXPECT_LT(line.size() * 100, 6525) << line.toStdString();
  QString joined = wrapped;
  EXPECT_EQ(joined.replace('\n', ' '), words);

  // A path wider than the box: whole, on its own line, and the rest wrapped on.
  const QString path = "C:/" + QString("x").repeated(80) + "/file.orv";
  const QString text = "Could not open " + path + " " + QString("because ").repeated(12).trimmed();
  const QStringList lines = m.wrap(text, 6525).split('\n');
  EXPECT_TRUE(lines.contains(path));
  for (const QString& line : lines) {
    if (line != path) {
      EXPECT_LT(line.size() * 100, 6525) << line.toStdString();
    }
  }
  EXPECT_EQ(lines.join(' '), text);
  // Lines of their own around that word keep their words together.
  EXPECT_EQ(m.wrap("\nCould not open\n" + path + "\nfor reading\n", 6525),
            "\nCould not open\n" + path + "\nfor reading\n");
  // The dialog widens to show that word whole.
  const MessageLayout l = m.layout(std::nullopt, text, 1, 0);
  EXPECT_GE(l.textWidth, static_cast<int>(path.size()) * 100);
}
