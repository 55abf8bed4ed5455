#include <gtest/gtest.h>

#include "qstring_print.h"

#include <QTemporaryDir>

#include "components/bom_list.h"
#include "components/bom_screen.h"
#include "fake_services.h"
#include "frame/command_keys.h"
#include "scripted_messenger.h"
#include "fake_window_services.h"

using namespace orv;
using namespace orv::components;

namespace {

struct Bom {
  test::ScriptedMessenger messenger;
  test::FakeFileDialogs dialogs;
  FormContext ctx;
  test::FakeWindowServices services;
  BomList list;
  BomScreen screen{&ctx, &services, &messenger, &list, &dialogs};
  int calculations = 0, checks = 0;

  Bom() {
    screen.hooks().targetInfo = [](int field) { return field == 0 ? QString("QL4010") : QString("QL4010 full"); };
    screen.hooks().calculateSimple = [this] { ++calculations; };
    screen.hooks().crossCheck = [this] { ++checks; };
  }
  void add(const QString& type, const QString& value, QString rating, const QString& ref) {
    list.add(type, value, rating, "5%", ref);
  }
  QStringList column(int c) const {
    QStringList out;
    const BomTableModel& g = const_cast<BomScreen&>(screen).grid();
    for (int r = 1; r < g.gridRows(); ++r) out << g.gridText(r, c);
    return out;
  }
};

}  // namespace

TEST(BomScreen, FillsTheGridCountsTheItemsAndSortsByReference) {
  Bom b;
  b.ctx.locale = QLocale(QLocale::German);
  b.add("Capacitor", "4.7 uF", "50V", "C1");
  b.add("Capacitor", "4.7 uF", "50V", "C2");  // merged: quantity 2
  b.add("Diode", "1N4148", "", "D1");
  for (const char* r : {"R4", "R2", "R3", "R1"}) b.add("Resistor", "1.2.5", "", r);  // one line of 4
  b.screen.setupBom();
  EXPECT_EQ(b.screen.form().caption(), "QL4010 Bill Of Materials (7 items)");
  EXPECT_TRUE(b.screen.form().isVisible());
  EXPECT_EQ(b.column(5), (QStringList{"C1,C2", "D1", "R4,R2,R3,R1"}));
  EXPECT_EQ(b.column(0), (QStringList{"2", "1", "4"}));
  EXPECT_EQ(b.column(2), (QStringList{"4,7 uF", "1N4148", "1.2,5"}));  // only the last "." is the locale's
  EXPECT_EQ(b.screen.grid().lastSortColumn(), -1);  // the first click on Reference sorts ascending
  EXPECT_EQ(b.checks, 0);
}

TEST(BomScreen, WithoutABillOfMaterialsOffersToCalculateAndCloses) {
  for (int answer : {msg::Yes, msg::No}) {
    SCOPED_TRACE(answer);
    Bom b;
    b.messenger.answer(answer);
    b.screen.setupBom();
    EXPECT_TRUE(b.messenger.saw(
        "The bill of materials cannot be shown until components have been calculated.¬¬Do you wish to calculate now ?"));
    EXPECT_EQ(b.calculations, answer == msg::Yes ? 1 : 0);
    EXPECT_FALSE(b.screen.form().isVisible());
  }
}

TEST(BomScreen, ExportButtonExportsAndWithAModifierKeyStartsTheCrossCheck) {
  Bom b;
  b.add("Diode", "1N4148", "", "D1");
  b.screen.setupBom();
  for (int mod : {ControlBarModel::Shift, ControlBarModel::Ctrl, ControlBarModel::Alt})
    b.screen.controlBar().executeCommand(cmd::ExportBom, {}, mod);
  EXPECT_EQ(b.checks, 3);
  EXPECT_TRUE(b.dialogs.asked().empty());

  QTemporaryDir dir;
  b.dialogs.answer(dir.filePath("bom.csv"), 1);
  b.screen.controlBar().executeCommand(cmd::ExportBom, {}, 0);
  ASSERT_EQ(b.dialogs.asked().size(), 1u);
  EXPECT_EQ(b.dialogs.asked()[0].initial, "QL4010 Bill Of Materials (1 items)");
  EXPECT_TRUE(b.messenger.saw("Exported OK"));

  // The File menu mirrors the toolbar: Print at 2, Export BOM at 3.
  MenuArray* file = b.screen.menuBar().at(0);
  ASSERT_NE(file->item(2), nullptr);
  ASSERT_NE(file->item(3), nullptr);
  EXPECT_EQ(file->item(2)->tag, cmd::Print);
  EXPECT_EQ(file->item(3)->tag, cmd::ExportBom);
}

TEST(BomScreen, HighlightPrefersTheWholeDesignator) {
  Bom b;
  b.add("Resistor", "10k", "", "R10");
  b.add("Resistor", "1k", "", "R1");
  b.screen.setupBom();
  b.screen.highlightComponent("R1");
  EXPECT_EQ(b.screen.grid().gridText(b.screen.grid().currentRow() + 1, 5), "R1");
  b.screen.highlightComponent("R");  // no whole designator: the first row containing it
  EXPECT_EQ(b.screen.grid().currentRow(), 0);
}

TEST(BomScreen, OnlyNumbers) {
  struct Case {
    const char* text;
    bool digits;
  };
  for (const Case& k : {Case{"", true}, Case{"123", true}, Case{"12A", false}, Case{"1.5", false}})
    EXPECT_EQ(BomScreen::isOnlyNumbers(k.text), k.digits) << k.text;
}

TEST(BomScreen, ACheckedDrawingTextIsShownInTheSchematicAtItsPlaceInTheDrawing) {
  Bom b;
  b.add("Resistor", "10k", "", "R10");
  b.add("Resistor", "1k", "", "R1");
  b.screen.setupBom();
  // Box 100..1540 x 0..1000; ordered by X: VBUS (0), GND (1), R1 (2), VCC (3).
  const QByteArray svg =
      "<svg viewBox=\"100 0 1440 1000\"><text x=\"460\" y=\"250\">GND</text><text x=\"2000\" y=\"100\">VCC</text>"
      "<text x=\"200\" y=\"1200\">VBUS</text><text x=\"1540\" y=\"1000\">R1</text></svg>";
  b.screen.keepCheck(crossCheck(b.list.references(), svg));
  ASSERT_EQ(b.screen.check().status, CrossCheck::Ok);
  bool visible = true;
  std::vector<std::pair<double, double>> moves;
  b.screen.hooks().schematicVisible = [&] { return visible; };
  b.screen.hooks().moveSchematicTo = [&](double x, double y) { moves.emplace_back(x, y); };
  struct Case {
    int index;
    const char* component;
    int ref;
    bool schematicShown;
    const char* message;  // "" for none
    double x, y;          // the move, when there is no message
  } cases[] = {
      {1, "GND", 1, true, "", 25, 25},
      {1, "R1", 2, true, "", 100, 100},  // the box's far corner is inside it
      {1, "VCC", 3, true, "Component VCC has invalid x coordinates", 0, 0},
      {1, "VBUS", 0, true, "Component VBUS has invalid y coordinates", 0, 0},
      {1, "GND", -1, true, "Could not find component 'GND' for display in schematic - invalid reference", 0, 0},
      {1, "GND", 4, true, "Could not find component 'GND' for display in schematic - invalid reference", 0, 0},
      {1, "GND", 1, false, "Schematic must be displayed for check", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component + std::to_string(c.ref));
    visible = c.schematicShown;
    moves.clear();
    b.messenger.clear();
    b.screen.validateHighlightComponent(c.index, c.component, c.ref);
    if (*c.message) {
      EXPECT_EQ(b.messenger.texts(), QStringList{c.message});
      EXPECT_EQ(b.messenger.shown()[0].owner, "bill_of_materials");
      EXPECT_TRUE(moves.empty());
    } else {
      EXPECT_TRUE(b.messenger.shown().empty());
      ASSERT_EQ(moves.size(), 1u);
      EXPECT_DOUBLE_EQ(moves[0].first, c.x);
      EXPECT_DOUBLE_EQ(moves[0].second, c.y);
    }
  }
  // From the list of designators the drawing lacks: the grid's row.
  b.screen.validateHighlightComponent(0, "R10", 0);
  EXPECT_EQ(b.screen.grid().gridText(b.screen.grid().currentRow() + 1, 5), "R10");
  EXPECT_TRUE(moves.empty());
}
