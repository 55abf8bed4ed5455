// Circuit diagrams composed from stage fragments: the composer keeps a
// part's drawing only where the bill of materials has the part, and refuses
// a drawing whose designator texts and bill of materials disagree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qstring_print.h"
#include "schematic_compose.h"

using namespace orv::schematics;

namespace {

// Fragments of one IC "IC" in a temporary folder, in absolute twips.
class Fragments {
 public:
  void write(const QString& name, const QByteArray& body, const QByteArray& box = "0 0 1000 1000") {
    QDir(dir.path()).mkpath("IC");
    QFile f(QDir(dir.path()).filePath("IC/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + box + "\">" + body + "</svg>");
  }
  Composed compose(const QStringList& refs) {
    return orv::schematics::compose(dir.path(), DiagramSpec{"IC-IN-CF", "IC", "IN", "CF", refs});
  }
  QTemporaryDir dir;
};

const QByteArray kIcStage =
    "<g data-ref=\"U1\"><rect x=\"100\" y=\"100\" width=\"200\" height=\"200\"/><text x=\"100\" y=\"90\">U1</text></g>"
    "<g data-ref=\"RX\"><line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\"/><text x=\"400\" y=\"90\">RX</text></g>"
    "<g data-unless=\"RX\"><line x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\"/></g>";

}  // namespace

TEST(SchematicCompose, PartsTheBillOfMaterialsLacksAreLeftOutAndTheirPlaceTaken) {
  Fragments f;
  f.write("IN-IN.svg", "<text x=\"10\" y=\"20\">F1</text>", "-500 0 500 1000");
  f.write("IC.svg", kIcStage);
  f.write("CF-CF.svg", "<line x1=\"1000\" y1=\"0\" x2=\"1500\" y2=\"0\"/>", "1000 0 800 1200");

  const Composed with = f.compose({"F1", "RX", "U1"});
  EXPECT_TRUE(with.errors.isEmpty()) << with.errors.join("\n").toStdString();
  EXPECT_TRUE(with.svg.contains("viewBox=\"-500 0 2300 1200\"")) << with.svg.toStdString();
  EXPECT_TRUE(with.svg.contains("x2=\"10\"")) << with.svg.toStdString();
  EXPECT_FALSE(with.svg.contains("x2=\"20\""));
  EXPECT_FALSE(with.svg.contains("data-ref"));
  EXPECT_EQ(designatorTexts(with.svg), (QStringList{"F1", "U1", "RX"}));

  const Composed without = f.compose({"F1", "U1"});
  EXPECT_TRUE(without.errors.isEmpty()) << without.errors.join("\n").toStdString();
  EXPECT_FALSE(without.svg.contains("x2=\"10\""));
  EXPECT_TRUE(without.svg.contains("x2=\"20\""));
  EXPECT_EQ(designatorTexts(without.svg), (QStringList{"F1", "U1"}));
  // The same input gives the same bytes.
  EXPECT_EQ(f.compose({"F1", "U1"}).svg, without.svg);
}

TEST(SchematicCompose, ADrawingThatDisagreesWithItsBillOfMaterialsIsRefused) {
  struct Case {
    const char* what;
    QByteArray inputStage;
    QStringList refs;
    const char* error;  // a part of the one expected message
  };
  const Case cases[] = {
      {"a part without its text", "", {"U1", "C9"}, "C9 is in the bill of materials but not drawn"},
      {"a net name as text", "<text x=\"1\" y=\"1\">GND</text>", {"U1"}, "GND is drawn but not in the bill"},
      {"a designator twice", "<text x=\"1\" y=\"1\">U1</text>", {"U1"}, "U1 is drawn 2 times"},
      {"a transform", "<g transform=\"rotate(90)\"><text x=\"1\" y=\"1\">7</text></g>", {"U1"}, "a transform"},
      {"an element outside the subset", "<image x=\"1\" y=\"1\"/>", {"U1"}, "the element <image>"},
      {"a document type", "", {"U1"}, "document type"},
  };
  for (const Case& c : cases) {
    Fragments f;
    if (QByteArray(c.what) == "a document type") {
      QDir(f.dir.path()).mkpath("IC");
      QFile x(QDir(f.dir.path()).filePath("IC/IN-IN.svg"));
      ASSERT_TRUE(x.open(QIODevice::WriteOnly));
      x.write("<!DOCTYPE svg [<!ENTITY e \"U1\">]><svg viewBox=\"0 0 10 10\"><text x=\"1\" y=\"1\">&e;</text></svg>");
    } else {
      f.write("IN-IN.svg", c.inputStage);
    }
    f.write("IC.svg", kIcStage);
    f.write("CF-CF.svg", "");
    const Composed got = f.compose(c.refs);
    ASSERT_EQ(got.errors.size(), 1) << c.what << ": " << got.errors.join("\n").toStdString();
    EXPECT_TRUE(got.errors[0].contains(c.error)) << c.what << ": " << got.errors[0].toStdString();
  }
  Fragments none;
  none.write("IC.svg", kIcStage);
  const Composed missing = none.compose({"U1"});
  ASSERT_EQ(missing.errors.size(), 2) << missing.errors.join("\n").toStdString();
  EXPECT_TRUE(missing.errors[0].contains("no stage fragment")) << missing.errors[0].toStdString();
}

TEST(SchematicCompose, DesignatorTextsAreThoseACrossCheckReads) {
  const QByteArray svg =
      "<svg viewBox=\"0 0 10 10\"><text x=\"1\" y=\"1\">10k</text><text x=\"1\" y=\"2\">R</text>"
      "<text x=\"1\" y=\"3\"> R <tspan>12</tspan></text><text x=\"1\" y=\"4\">CBUS 1</text><g><text>T1</text></g></svg>";
  EXPECT_EQ(designatorTexts(svg), (QStringList{"R12", "CBUS1", "T1"}));
}
