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

// ---------------------------------------------------------------------------
// Nets: terminals of part symbols joined by wires.

namespace {

// A two-terminal part from (x1, y1) to (x2, y2): its own lead between the
// terminals, inside the symbol, is no wire.
QByteArray part(const char* ref, int x1, int y1, int x2, int y2, const char* extra = "") {
  return QStringLiteral("<g data-pins=\"1:%1,%2 2:%3,%4\"%5><line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>"
                        "<text x=\"%1\" y=\"%2\">%6</text></g>")
      .arg(x1).arg(y1).arg(x2).arg(y2).arg(QString::fromLatin1(extra), QString::fromLatin1(ref))
      .toUtf8();
}

QByteArray sheet(const QByteArray& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2000 2000\">" + body + "</svg>";
}

}  // namespace

TEST(SchematicNetlist, WiresJoinTheTerminalsOnThemAndCrossingWiresDoNot) {
  const QByteArray svg = sheet(
      // R1 -> wire -> R2, end to end.
      part("R1", 0, 0, 100, 0) + "<line x1=\"100\" y1=\"0\" x2=\"300\" y2=\"0\"/>" + part("R2", 300, 0, 400, 0) +
      // R3 hangs on the middle of that wire (a T junction).
      part("R3", 200, 0, 200, 100) +
      // C1 and C2 meet terminal to terminal, no wire between.
      "<polyline points=\"400,0 500,0 500,200\"/>" + part("C1", 500, 200, 500, 300) + part("C2", 500, 300, 500, 400) +
      // R4 and R5 sit on two wires that cross without a junction.
      "<line x1=\"1000\" y1=\"500\" x2=\"1400\" y2=\"500\"/><line x1=\"1200\" y1=\"300\" x2=\"1200\" y2=\"700\"/>" +
      part("R4", 900, 500, 1000, 500) + part("R5", 1200, 700, 1200, 800) +
      "<line x1=\"1400\" y1=\"500\" x2=\"1400\" y2=\"600\"/><line x1=\"1200\" y1=\"800\" x2=\"1300\" y2=\"800\"/>" +
      "<line x1=\"900\" y1=\"500\" x2=\"800\" y2=\"500\"/><line x1=\"1200\" y1=\"300\" x2=\"1300\" y2=\"300\"/>" +
      // The free ends of R1, R3 and C2 go on to the rest of the circuit.
      "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"50\"/><line x1=\"200\" y1=\"100\" x2=\"200\" y2=\"150\"/>"
      "<line x1=\"500\" y1=\"400\" x2=\"500\" y2=\"450\"/>");
  const Netlist n = readNetlist(svg);
  EXPECT_TRUE(n.problems.isEmpty()) << n.problems.join("\n").toStdString();
  struct Case {
    const char *a, *b;
    bool joined;
  } cases[] = {
      {"R1.2", "R2.1", true},  {"R1.2", "R3.1", true},  {"R2.2", "C1.1", true}, {"C1.2", "C2.1", true},
      {"R1.1", "R1.2", false},  // the part's own lead is no wire
      {"C1.1", "C2.2", false},  {"R4.2", "R5.1", false},  // crossing wires
      {"R1.2", "X9.1", false},  // no such terminal
  };
  for (const Case& c : cases) EXPECT_EQ(n.joined(c.a, c.b), c.joined) << c.a << " ~ " << c.b;
}

TEST(SchematicNetlist, APartNotJoinedAtEveryTerminalOrWithoutItsSymbolIsAProblem) {
  const QByteArray wire = "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"500\"/>";
  struct Case {
    const char* what;
    QByteArray body;
    QStringList problems;
  } cases[] = {
      {"joined at both ends", wire + part("R1", 0, 0, 100, 0) + "<line x1=\"100\" y1=\"0\" x2=\"100\" y2=\"9\"/>", {}},
      {"one end in the air", wire + part("R1", 0, 0, 100, 0), {"R1.2 at 100,0 touches no net"}},
      {"near a wire is not on it", wire + part("R1", 1, 0, 100, 0) + "<line x1=\"100\" y1=\"0\" x2=\"100\" y2=\"9\"/>",
       {"R1.1 at 1,0 touches no net"}},
      {"a dot is no wire", wire + part("R1", 0, 0, 100, 0) + "<circle cx=\"100\" cy=\"0\" r=\"40\"/>",
       {"R1.2 at 100,0 touches no net"}},
      {"a designator without its symbol", wire + "<text x=\"5\" y=\"5\">RCS</text>",
       {"RCS is drawn without a symbol and its terminals"}},
      {"values and single letters are no designators", wire + "<text x=\"5\" y=\"5\">10k</text><text>R</text>", {}},
      {"a symbol with two designators",
       "<g data-pins=\"1:0,0\"><text>R1</text><text>R2</text></g>" + wire, {"a symbol with 2 designators [R1, R2]"}},
      {"further pins carry no designator",
       wire + "<g data-pins=\"ZCD:0,0\" data-of=\"U1\"><text>U1</text></g>",
       {"a symbol of U1 with 1 designators [U1]"}},
      {"unreadable terminals", wire + "<g data-pins=\"1:0;0\"><text>R1</text></g>",
       {"R1: unreadable terminals \"1:0;0\""}},
      {"a wire off the grid", part("R1", 0, 0, 0, 9) + "<line x1=\"0.5\" y1=\"0\" x2=\"0\" y2=\"9\"/>",
       {"a wire off the whole-twip grid (line 1)", "R1.1 at 0,0 touches no net", "R1.2 at 0,9 touches no net"}},
  };
  for (const Case& c : cases) EXPECT_EQ(readNetlist(sheet(c.body)).problems, c.problems) << c.what;
  // Further pins of a part join its nets under its name.
  const Netlist n = readNetlist(sheet(wire + part("R1", 0, 500, 0, 600) + "<line x1=\"0\" y1=\"600\" x2=\"0\" y2=\"700\"/>" +
                                      "<g data-pins=\"ZCD:0,0\" data-of=\"U1\"><line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\"/></g>"));
  EXPECT_TRUE(n.problems.isEmpty()) << n.problems.join("\n").toStdString();
  EXPECT_TRUE(n.joined("U1.ZCD", "R1.1"));
}
