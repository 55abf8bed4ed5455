/*
 * Checks the text helpers and the statement parser against tables of inputs and expected answers.
 * A scripted messenger stands in for the user's message box and records each message, so a test
 * can tell a silent result from a reported one. The parser tests are sequential: each read starts
 * from what the previous one left, and remaining() shows how far the parser has got. The
 * comparison tests hold the helpers to the answers Qt itself gives.
 */
#include <gtest/gtest.h>

#include "core/same_name.h"
#include "core/textfields.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;
using text::StatementParser;

TEST(TextFields, CountAndGetFields) {
  test::ScriptedMessenger m;
  // told marks the rows that must raise a message. "a,b,c" has no field 4, so that is reported,
  // but field 4 of "a,b," and any field of an empty text come back empty in silence.
  struct Case { const char* text; const char* delim; int n; const char* field; bool told; } cases[] = {
      {"a,b,c", ",", 1, "a", false}, {"a,b,c", ",", 2, "b", false}, {"a,b,c", ",", 3, "c", false},
      {"a,b,c", ",", 4, "", true},   {"a,b,", ",", 3, "", false},   {"a,b,", ",", 4, "", false},
      {"", ",", 1, "", false},       {"", ",", 5, "", false},       {"x/y", "/", 2, "y", false},
      {",b", ",", 1, "", false},     {"a,,c", ",", 2, "", false},   {"a,,c", ",", 3, "c", false},
      // An empty delimiter splits nothing (and does not loop).
      {"a,b", "", 1, "a,b", false},  {"a,b", "", 2, "", true}};
  for (auto c : cases) {
    m.clear();
    EXPECT_EQ(text::getField(c.text, c.n, c.delim, true, &m), c.field) << c.text << " " << c.n;
    // An empty field and a missing one both return "", so only the message count tells them apart.
    EXPECT_EQ(m.shown().size(), c.told ? 1u : 0u) << c.text << " " << c.n;
  }
  m.clear();
  text::getField("a,b,c", 4, ",", true, &m);
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].owner, "Text Parse Error");
  EXPECT_EQ(m.shown()[0].text, "Could not find field 4 in string 'a,b,c' with delimiter ','");
  m.clear();
  EXPECT_EQ(text::getField("a,b,c", 4, ",", false, &m), "");
  EXPECT_TRUE(m.shown().empty());

  // The count is the number of delimiters plus one, so an empty text still has one field and
  // "a,b," has three, the last of them empty.
  EXPECT_EQ(text::countFields("", ","), 1);
  EXPECT_EQ(text::countFields("a,b,", ","), 3);
  EXPECT_EQ(text::countFields("a/b/c", "/"), 3);
  EXPECT_EQ(text::countFields("a,b", ""), 1);
  EXPECT_EQ(text::removeChar("1 000 000", " "), "1000000");
  EXPECT_EQ(text::replaceChar("90/265/VAC", "/", "-"), "90-265-VAC");
  EXPECT_EQ(text::replaceChar("a,b", ",", ""), "ab");
  // The replacement contains the delimiter itself; the comma put in must not be replaced again.
  EXPECT_EQ(text::replaceChar("a,b", ",", ", "), "a, b");
}

TEST(StatementParser, DataStatementInLoaderOrder) {
  test::ScriptedMessenger m;
  StatementParser p(&m);
  p.setText(R"(220, 110 if target is "QL4010, QL4020")");
  EXPECT_EQ(p.word("Missing Value In Data"), "220");
  // A word stops before the delimiter that ends it, leaving the comma for comma() to take.
  EXPECT_EQ(p.remaining(), R"(, 110 if target is "QL4010, QL4020")");
  EXPECT_TRUE(p.comma(false));
  EXPECT_EQ(p.remaining(), R"( 110 if target is "QL4010, QL4020")");
  EXPECT_EQ(p.word("Expected Alternative Value In Data"), "110");
  EXPECT_EQ(p.command(""), "if");
  EXPECT_EQ(p.word("x"), "target");
  EXPECT_EQ(p.command("is"), "is");
  // The quotes are consumed but not returned, and the comma between them does not split the
  // string.
  EXPECT_EQ(p.quotedString(""), "QL4010, QL4020");
  EXPECT_EQ(p.remaining(), "");
  EXPECT_FALSE(p.comma(false));
  EXPECT_TRUE(m.shown().empty());
}

TEST(StatementParser, WordsSkipDelimitersButNeverReturnThem) {
  test::ScriptedMessenger m;
  StatementParser p(&m);
  p.setText("name(arg)");
  EXPECT_EQ(p.word(""), "name");
  EXPECT_EQ(p.word(""), "arg");
  EXPECT_EQ(p.remaining(), ")");
  EXPECT_FALSE(p.comma(false));  // ")" is not skipped

  p.setText(" , ( ) ,");
  // The argument of word() is the complaint to raise when no word is found; an empty one keeps the
  // failure silent.
  EXPECT_EQ(p.word(""), "");
  EXPECT_TRUE(m.shown().empty());
  EXPECT_EQ(p.word("Missing Value In Data"), "");
  // Although word() skips delimiters to look for a word, finding none leaves the statement
  // untouched.
  EXPECT_EQ(p.remaining(), " , ( ) ,");
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].owner, "Error in script");
  EXPECT_EQ(m.shown()[0].text, "Error : Missing Value In Data ( , ( ) ,)");

  // Tabs and quotes are word characters.
  p.setText("a\tb\"c d");
  EXPECT_EQ(p.word(""), "a\tb\"c");
}

TEST(StatementParser, ErrorsAndTheirContexts) {
  test::ScriptedMessenger m;
  StatementParser p(&m);
  // Each action must raise exactly one message. The unread statement follows in brackets unless it
  // is empty, but a wrong command gives just "Expected is" and still returns the word it read.
  struct Case { const char* statement; std::function<void(StatementParser&)> act; const char* message; } cases[] = {
      {"abc", [](StatementParser& s) { EXPECT_FALSE(s.comma(true)); }, "Error : Expected comma (abc)"},
      {"", [](StatementParser& s) { EXPECT_FALSE(s.comma(true)); }, "Error : Expected comma"},
      {"x, y", [](StatementParser& s) { EXPECT_EQ(s.quotedString(""), ""); }, "Error : Expected String (x, y)"},
      {"x", [](StatementParser& s) { EXPECT_EQ(s.quotedString("Target"), ""); }, "Error : Expected Target (x)"},
      {R"(a "open)", [](StatementParser& s) { EXPECT_EQ(s.quotedString(""), "open"); },
       R"(Error : String Not Delimited (a "open))"},
      {"if x", [](StatementParser& s) { EXPECT_EQ(s.command("is"), "if"); }, "Expected is"},
      {"   ", [](StatementParser& s) { EXPECT_EQ(s.command(""), ""); }, "Error : Missing Command (   )"},
  };
  for (auto& c : cases) {
    m.clear();
    p.setText(c.statement);
    c.act(p);
    // Stops the test here if nothing was shown, since the next line indexes the first message.
    ASSERT_EQ(m.shown().size(), 1u) << c.statement;
    EXPECT_EQ(m.shown()[0].text, c.message);
  }
  // A failed read leaves the statement where it was.
  p.setText(R"(a "open)");
  p.quotedString("");
  EXPECT_EQ(p.remaining(), R"(a "open)");
  m.clear();
  p.setText("abc");
  EXPECT_FALSE(p.comma(false));
  EXPECT_TRUE(m.shown().empty());
  // The quoted string is found past commas and further words.
  p.setText(R"(one, two "three four" five)");
  EXPECT_EQ(p.quotedString(""), "three four");
  // Everything before the opening quote is dropped, while the space after the closing one stays.
  EXPECT_EQ(p.remaining(), " five");
}

// The quick comparison answers as Qt's comparison without case does, also
// where a letter outside ASCII folds to an ASCII one (Kelvin sign, long s)
// or where only the characters past the ASCII ones differ.
TEST(TextFields, SameIgnoringCaseAnswersAsQtDoes) {
  // "[" and "{" differ by 0x20, just as "A" and "a" do, so ignoring that bit for every character
  // would wrongly match "[x]" with "{x}".
  const struct {
    QString a, b;
    bool same;
  } cases[] = {
      {"RefDes", "REFDES", true},          {"RefDes", "RefDe", false},
      {"value", "Value", true},            {"Stage", "Stagf", false},
      {"", "", true},                      {"Ab@", "aB@", true},
      {"[x]", "{x}", false},               {"K", QString(QChar(0x212A)), true},
      {"s", QString(QChar(0x017F)), true}, {QString::fromUtf8("Größe"), QString::fromUtf8("GRÖSSE"), false},
      {QString::fromUtf8("größe"), QString::fromUtf8("GRÖßE"), true},
      {QString::fromUtf8("Ab\u00e9"), QString::fromUtf8("aB\u00c9"), true},
      {QString::fromUtf8("Xb\u00e9"), QString::fromUtf8("aB\u00c9"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.toStdString() + " / " + c.b.toStdString());
    // Checks the table against Qt first, so a wrong expectation is not blamed on the helper.
    EXPECT_EQ(c.a.compare(c.b, Qt::CaseInsensitive) == 0, c.same);
    EXPECT_EQ(text::sameIgnoringCase(c.a, c.b), c.same);
    EXPECT_EQ(text::sameIgnoringCase(c.b, c.a), c.same);
    // Exactly the same texts, as QString's == has them.
    EXPECT_EQ(text::sameText(c.a, c.b), c.a == c.b);
    EXPECT_EQ(text::sameText(c.b, c.a), c.a == c.b);
    // This constructor copies the characters, so equality has to hold for separate storage too.
    EXPECT_TRUE(text::sameText(c.a, QString(c.a.constData(), c.a.size())));
  }
  EXPECT_TRUE(text::sameText(QString(), QStringLiteral("")));  // null and empty, as QString has them
}
