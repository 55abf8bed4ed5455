/*
 * Checks how an SVG drawing is compared with a bill's designators, on small drawings built in
 * memory. indexDrawingTexts turns bytes into positioned texts, crossCheck compares those with the
 * bill and lists what either side lacks, and crossCheckFile starts from a path and adds the
 * failures of reading a file. The tests follow that path: first the index, then the comparison,
 * then the messages a user gets. Each test builds its own input, so they share no state and can
 * run in any order.
 */
#include "components/schematic_check.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace orv;
using namespace orv::components;

namespace {

struct T {
  int x, y;
  // Goes into the markup unescaped, so a text with & or < must be given as an entity.
  const char* text;
};

// A drawing of the given texts, each a <text> at its baseline.
QByteArray drawing(const std::vector<T>& texts, const char* viewBox = "0 0 14400 10080") {
  QByteArray s = QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"") + viewBox + "\">\n";
  // A shape without text, so that each drawing also holds an element the index has to pass over.
  s += "<path d=\"M0 0 L100 100\" stroke=\"black\"/>\n";
  // The texts keep the order given, not the order of their positions, so a sorted result comes
  // from the check and not from this helper.
  for (const T& t : texts)
    s += "<text x=\"" + QByteArray::number(t.x) + "\" y=\"" + QByteArray::number(t.y) + "\">" + t.text + "</text>\n";
  return s + "</svg>\n";
}

// Drops each item's ref and keeps its text, so that a whole result list can be compared with one
// QStringList.
QStringList texts(const std::vector<CheckItem>& items) {
  QStringList out;
  for (const CheckItem& i : items) out << i.text;
  return out;
}

std::string show(const QStringList& l) { return ("[" + l.join(QStringLiteral(", ")) + "]").toStdString(); }

}  // namespace

// ---------------------------------------------------------------------------
// Reading the drawing's texts.

TEST(DrawingTextIndex, TextsAreReadWithTheirBaselineTranslatedAndRoundedHalfToEven) {
  // Translations add up through both groups and the text itself. A translate with one argument
  // moves x only, so translate(5) translate(0 10) gives (5, 10). The rotated path holds no text
  // and must not spoil the drawing.
  const QByteArray svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-100 -50 14400 10080\">"
      "<g transform=\"translate(1000, 20)\"><g transform=\"translate(5) translate(0 10)\">"
      "<text x=\"10.5\" y=\"11.5\" transform=\"translate(0)\">R<tspan font-weight=\"bold\">T</tspan>"
      "<tspan>12</tspan></text></g></g>"
      "<path d=\"M0 0 L5 5\" transform=\"rotate(45)\"/>"
      "<text x=\"-20 40\" y=\"300\">\n  R&amp;D\t7 </text>"
      "<text x=\"1\" y=\"2\"></text>"
      "</svg>";
  const DrawingTextIndex index = indexDrawingTexts(svg);
  ASSERT_EQ(index.status, DrawingTextIndex::Ok);
  // right and bottom are origin plus size: -100 + 14400 = 14300 and -50 + 10080 = 10030. The
  // origin is not taken off the texts' positions, which stay in the drawing's own units.
  EXPECT_EQ(index.box.left, -100);
  EXPECT_EQ(index.box.top, -50);
  EXPECT_EQ(index.box.right, 14300);
  EXPECT_EQ(index.box.bottom, 10030);
  EXPECT_EQ(index.box.width, 14400);
  EXPECT_EQ(index.box.height, 10080);
  ASSERT_EQ(index.texts.size(), 2u);  // the empty text is no text
  // 1000 + 5 + 10.5 = 1015.5 -> 1016; 20 + 10 + 11.5 = 41.5 -> 42 (both to even)
  EXPECT_EQ(index.texts[0].x, 1016);
  EXPECT_EQ(index.texts[0].y, 42);
  // The runs of the tspans are joined with nothing between them: R, T and 12.
  EXPECT_EQ(index.texts[0].text, QStringLiteral("RT12"));
  // A list of positions places the first character; line breaks are blanks.
  EXPECT_EQ(index.texts[1].x, -20);
  EXPECT_EQ(index.texts[1].y, 300);
  // The line break and the two blanks after it give three blanks, the tab gives one, and the
  // trailing blank stays. Nothing is trimmed here; crossCheck removes blanks later.
  EXPECT_EQ(index.texts[1].text, QStringLiteral("   R&D 7 "));
}

TEST(DrawingTextIndex, DrawingsTheCheckCannotReadAreNotInValidFormat) {
  // The blanks before the closing tag keep the XML well formed, so the size is the one reason to
  // refuse this drawing.
  const QByteArray big = drawing({{0, 0, "R1"}}).replace("</svg>", QByteArray(kMaxDrawingBytes, ' ') + "</svg>");
  // A transform other than a translation is refused by its kind, not by its effect: the matrix row
  // is the identity and still fails. It counts at any depth above a text, as the rotated group two
  // levels up shows, while a rotated rect without text passes.
  struct Case {
    const char* what;
    QByteArray svg;
    DrawingTextIndex::Status status;
  } cases[] = {
      {"document type", "<!DOCTYPE svg [<!ENTITY e \"R1\">]><svg viewBox=\"0 0 10 10\"><text>&e;</text></svg>",
       DrawingTextIndex::NotValidFormat},
      {"root is no svg", "<html><svg viewBox=\"0 0 10 10\"/></html>", DrawingTextIndex::NotValidFormat},
      {"no viewBox", "<svg width=\"10\" height=\"10\"><text>R1</text></svg>", DrawingTextIndex::NotValidFormat},
      {"empty viewBox", "<svg viewBox=\"0 0 0 10\"><text>R1</text></svg>", DrawingTextIndex::NotValidFormat},
      {"not XML", "\x89PNG\r\n\x1a\n", DrawingTextIndex::NotValidFormat},
      {"broken XML", "<svg viewBox=\"0 0 10 10\"><text>R1</svg>", DrawingTextIndex::NotValidFormat},
      {"rotated group", "<svg viewBox=\"0 0 10 10\"><g transform=\"rotate(90)\"><g><text>R1</text></g></g></svg>",
       DrawingTextIndex::NotValidFormat},
      {"scaled text", "<svg viewBox=\"0 0 10 10\"><text transform=\"translate(1) scale(2)\">R1</text></svg>",
       DrawingTextIndex::NotValidFormat},
      {"matrix on a tspan", "<svg viewBox=\"0 0 10 10\"><text>R<tspan transform=\"matrix(1 0 0 1 0 0)\">1</tspan>"
       "</text></svg>", DrawingTextIndex::NotValidFormat},
      {"transform on the root", "<svg viewBox=\"0 0 10 10\" transform=\"skewX(5)\"><text>R1</text></svg>",
       DrawingTextIndex::NotValidFormat},
      {"position with units", "<svg viewBox=\"0 0 10 10\"><text x=\"1in\">R1</text></svg>",
       DrawingTextIndex::NotValidFormat},
      {"over the size cap", big, DrawingTextIndex::NotValidFormat},
      {"position past 32 bits", "<svg viewBox=\"0 0 10 10\"><text x=\"3e9\">R1</text></svg>",
       DrawingTextIndex::Failed},
      {"rotated shape, plain text", "<svg viewBox=\"0 0 10 10\"><rect transform=\"rotate(3)\"/><text>R1</text></svg>",
       DrawingTextIndex::Ok},
  };
  for (const Case& c : cases) {
    const DrawingTextIndex index = indexDrawingTexts(c.svg);
    EXPECT_EQ(index.status, c.status) << c.what;
    // A drawing that fails must not hand over the texts read before the fault.
    if (c.status != DrawingTextIndex::Ok) {
      EXPECT_TRUE(index.texts.empty()) << c.what;
    }
  }
  // 3e9 is a proper number but lies beyond 2147483647, so this is Failed with an error text and
  // not a format fault. crossCheckFile puts the same text into its message.
  EXPECT_EQ(indexDrawingTexts("<svg viewBox=\"0 0 10 10\"><text x=\"3e9\">R1</text></svg>").error,
            QStringLiteral("Overflow"));
}

// ---------------------------------------------------------------------------
// The check's steps and results.

TEST(SchematicCheck, ListsWhatTheBillAndTheDrawingDoNotShareAndNothingElse) {
  // Two texts join when the prefix has at least two letters, the number stands to its right and
  // both share the same y: RT at 300 with 12 at 100 stays apart, and so do y 500 and 501. The
  // bill's RT12 is then missing, and RT is listed alone because 12 starts with a digit.
  struct Case {
    const char* what;
    QStringList bom;
    std::vector<T> drawing;
    // A designator twice in the bill is marked on both entries, and the drawing's single R5 is
    // listed as well. A split RT and 12 does satisfy one of two RT12 entries, leaving one marked.
    // Drawing items run by x: VBUS at 300 comes before GND at 900 although GND was written first.
    QStringList notInDrawing, notInBom;
  } cases[] = {
      {"same designators", {"R1", "R2"}, {{100, 100, "R1"}, {900, 100, "R2"}}, {}, {}},
      {"each side lacks one", {"R1", "C3"}, {{100, 100, "R1"}, {200, 100, "Q4"}}, {"C3"}, {"Q4"}},
      {"blanks are removed", {"R7"}, {{100, 100, " R 7 "}}, {}, {}},
      {"prefix and number on one baseline", {"RT12"}, {{100, 500, "RT"}, {300, 500, "12"}}, {}, {}},
      {"number left of the prefix", {"RT12"}, {{300, 500, "RT"}, {100, 500, "12"}}, {"RT12"}, {"RT"}},
      {"prefix and number on two lines", {"RT12"}, {{100, 500, "RT"}, {300, 501, "12"}}, {"RT12"}, {"RT"}},
      {"a one-letter prefix is never joined", {"R12", "C1"}, {{100, 500, "R"}, {300, 500, "12"}, {50, 50, "C1"}},
       {"R12"}, {}},
      {"a letter after the prefix is no number", {"RT12"}, {{100, 500, "RT"}, {300, 500, "1A"}}, {"RT12"}, {"RT"}},
      {"values and single characters are never listed", {"R1"},
       {{100, 100, "R1"}, {200, 100, "10k"}, {300, 100, "2"}, {400, 100, "A"}}, {}, {}},
      {"net names are listed", {"R1"}, {{100, 100, "R1"}, {200, 100, "GND"}, {300, 100, "+15V"}}, {},
       {"GND", "+15V"}},
      {"a designator twice in the bill", {"R5", "R1", "R5"}, {{100, 100, "R5"}, {200, 100, "R1"}},
       {"R5 (duplicate)", "R5 (duplicate)"}, {"R5"}},
      {"a prefix twice in the drawing", {"R1"},
       {{100, 500, "RT"}, {300, 500, "12"}, {100, 900, "RT"}, {50, 50, "R1"}}, {},
       {"RT (duplicate) RT12 ?", "RT (duplicate)"}},
      {"a duplicate bill entry joins a split designator", {"RT12", "RT12"}, {{100, 500, "RT"}, {300, 500, "12"}},
       {"RT12 (duplicate)"}, {}},
      {"listed by position from left to right", {"R1"}, {{900, 10, "GND"}, {50, 10, "R1"}, {300, 20, "VBUS"}}, {},
       {"VBUS", "GND"}},
  };
  for (const Case& c : cases) {
    const CrossCheck r = crossCheck(c.bom, drawing(c.drawing));
    // An assertion ends the whole test here, because the lists mean nothing without Ok.
    ASSERT_EQ(r.status, CrossCheck::Ok) << c.what << ": " << r.message.toStdString();
    EXPECT_EQ(texts(r.notInDrawing), c.notInDrawing) << c.what << ": " << show(texts(r.notInDrawing));
    EXPECT_EQ(texts(r.notInBom), c.notInBom) << c.what << ": " << show(texts(r.notInBom));
  }
}

TEST(SchematicCheck, ResultItemsCarryTheirPlaceInTheOrderedEntriesAndTheDrawingsBox) {
  const CrossCheck r =
      crossCheck({"R1", "C2", "Q9"}, drawing({{900, 10, "GND"}, {50, 20, "R1"}, {300, 30, "VBUS"}}, "0 0 1440 2880"));
  ASSERT_EQ(r.status, CrossCheck::Ok);
  ASSERT_EQ(r.notInDrawing.size(), 2u);
  // ref counts from 0 in the bill's own order. Sorted by name, C2 and Q9 would be 0 and 1.
  EXPECT_EQ(r.notInDrawing[0].ref, 1);  // C2
  EXPECT_EQ(r.notInDrawing[1].ref, 2);  // Q9
  ASSERT_EQ(r.notInBom.size(), 2u);
  // Ordered by X: R1 (0), VBUS (1), GND (2).
  EXPECT_EQ(r.notInBom[0].ref, 1);
  EXPECT_EQ(r.notInBom[1].ref, 2);
  // refs also holds the matched R1, so the refs above index this list and not the list of missing
  // items.
  ASSERT_EQ(r.refs.size(), 3u);
  EXPECT_EQ(r.refs[1].x, 300);
  EXPECT_EQ(r.refs[1].y, 30);
  EXPECT_EQ(r.box.right, 1440);
  EXPECT_EQ(r.box.bottom, 2880);
  // An inch is 1440 twips or 25.4 mm, so a width of 1440 gives 2540 hundredths, and a height of
  // 2880 gives 5080.
  EXPECT_FLOAT_EQ(r.sizeX, 2540.0f);  // twips to 0.01 mm
  EXPECT_FLOAT_EQ(r.sizeY, 5080.0f);
}

TEST(SchematicCheck, StopsWithTheMessageOfWhatItCannotCheck) {
  // Deletes the folder when it goes out of scope, so it has to live until the loop below is done.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The file is closed when the lambda returns, so its data is on disk before the check opens it.
  // EXPECT is used because ASSERT returns void and would not compile in a lambda that returns a
  // path.
  const auto write = [&](const char* name, const QByteArray& data) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return f.fileName();
  };
  const QString good = write("good.svg", drawing({{100, 100, "R1"}}));
  const QString empty = write("empty.svg", {});
  const QString picture = write("picture.svg", "\x89PNG\r\n\x1a\n");
  // Well-formed, but 10k starts with a digit and A is a single character, so no text is left to
  // compare.
  const QString values = write("values.svg", drawing({{100, 100, "10k"}, {200, 100, "A"}}));
  const QString far = write("far.svg", "<svg viewBox=\"0 0 10 10\"><text y=\"-3e9\">R1</text></svg>");
  // An empty file and a missing one have different messages. Bill entries made of blanks count as
  // no entries. Stopped is for input that cannot be checked, Failed for an error while reading it.
  struct Case {
    QStringList bom;
    QString file;
    CrossCheck::Status status;
    const char* message;
  } cases[] = {
      {{"R1"}, good, CrossCheck::Ok, ""},
      {{}, good, CrossCheck::Stopped, "No reference items in BOM to check"},
      {{" ", ""}, good, CrossCheck::Stopped, "No reference items in BOM to check"},
      {{"R1"}, dir.filePath(QStringLiteral("none.svg")), CrossCheck::Stopped,
       "Could not access schematic filename to validate"},
      {{"R1"}, QString(), CrossCheck::Stopped, "Could not access schematic filename to validate"},
      {{"R1"}, empty, CrossCheck::Stopped, "Could not find schematic filename to validate"},
      {{"R1"}, picture, CrossCheck::Stopped, "Schematic is not in valid .svg format for comparison"},
      {{"R1"}, values, CrossCheck::Stopped, "No reference items in Schematic to check"},
      {{"R1"}, far, CrossCheck::Failed, "Validate error : Overflow"},
  };
  for (const Case& c : cases) {
    const CrossCheck r = crossCheckFile(c.bom, c.file);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.message, QString::fromLatin1(c.message));
  }
}
