#include "frame/table_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/db/database.h"
#include "fixture_db.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;
using Rows = EditableRowSet::Source::Rows;

namespace {

// Two catalogue cores and three user cores, out of name order; one user lamp.
const char* kData = R"(
INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Le Value", "Winding Area", "UserData", "Include") VALUES
  ('EF16', 37.6, 20, 0, 1), ('U30', 50, 90, 1, 1), ('EE19', 39.4, 30, 0, 1), ('O''Brien 50%', 44, 50, 1, 1),
  ('U10', 20, 10, 1, 1);
INSERT INTO "DATA:LAMP" ("ID", "Name", "UserData", "RecordType", "Group", "Compact Yes/No", "Has RDC Yes/No")
  VALUES (7, 'Catalogue lamp', 0, 2, 1, 'Linear', 'No'), (100001, 'Mine', 1, 2, 9, 'Halogen', 'Yes');
)";

QStringList storedCores(Database& db) {
  QStringList out;
  auto rs = db.select(SqlStatement(R"(SELECT "Core Size" FROM "INDUCTOR:Core Types" WHERE "UserData" <> 0
                                      ORDER BY rowid)"),
                      Database::EmptyIs::Success);
  for (const auto& r : rs->rows()) out << r[0].toString();
  return out;
}

class TableEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db.open(fx.path())); }

  // The editor as the user-core page sets it up.
  void buildCores(TableEditor::EditOptions o = {}) {
    ed.initialise();
    ed.addSelector("Select Core Types", "Core Size");
    for (const char* c : {"Core Size", "Le Value", "Winding Area"}) ed.addField(c, c, TableEditor::KindText, 79);
    ed.hooks().recordAdded = [](EditableRowSet& rs) {
      rs.setValue("UserData", 1);
      rs.setValue("Include", 1);
      return QString();
    };
    o.recordTitle = "User Core";
    ed.editDatabase(&db, "INDUCTOR:Core Types", Rows::UserRowsOnly, o);
  }
  QString field(int i) const { return ed.rows()[static_cast<size_t>(i)].text; }

  test::FixtureDb fx{kData};
  Database db;
  test::ScriptedMessenger m;
  TableEditor ed{&m};
};

TEST_F(TableEditorTest, BuildsRowsAndLaysOutOneSelectorAtTheSelectorsPlace) {
  buildCores();
  EXPECT_EQ(ed.selectionCaption(), "Select User Core");
  EXPECT_EQ(ed.dataCaption(), "User Core Details");
  ASSERT_EQ(ed.rows().size(), 3u);
  EXPECT_EQ(ed.rows()[0].top, 405);  // a 255-twip label row every 345 twips
  EXPECT_EQ(ed.rows()[1].top, 750);
  EXPECT_FALSE(ed.selectorVisible());
  EXPECT_EQ(ed.selectorList().left, 90);
  EXPECT_EQ(ed.selectorList().width, 8505 - 90 - 240);
  // Buttons right-aligned with the navigation buttons' 60-twip margin.
  EXPECT_EQ(ed.deleteButton().left, 8325 - 915 - 60);
  EXPECT_EQ(ed.newButton().left, ed.deleteButton().left - 915 - 60);
  EXPECT_EQ(ed.saveButton().left, ed.newButton().left - 915 - 60);
  ed.resize(9000, 5000);
  EXPECT_EQ(ed.commandsFrame().top, 5000 - 585 - 90);
  EXPECT_EQ(ed.dataFrame().height, ed.commandsFrame().top - ed.dataFrame().top);
}

// The caption column follows the longest label the view measures, never
// narrower than its design width and never so wide that the edit controls
// lose their room; every edit control starts right of its caption and ends
// inside the data frame.
TEST_F(TableEditorTest, TheCaptionColumnHoldsTheLongestLabel) {
  struct Case {
    const char* label;
    int twipsPerChar;  // 0: no measure from the view
    int labelWidth;
  };
  const int dataWidth = 8505 - 180;
  const int widest = dataWidth - 120 - 465 - 120 - TableEditor::kMinValueWidth;
  const Case cases[] = {
      {"Le Value", 0, 2445},
      {"Max Lamp Ignition Voltage (VPk)", 0, 2445},         // unmeasured: the design width
      {"Le Value", 90, 2445},                               // short labels keep the design width
      {"Max Lamp Ignition Voltage (VPk)", 90, 31 * 90 + 30},  // widened to the measure
      {"Max Lamp Ignition Voltage (VPk)", 400, widest},     // capped: the edit controls keep 1200
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(c.twipsPerChar));
    ed.setTextWidth(c.twipsPerChar ? TableEditor::TextWidth([&c](const QString& t) {
      return static_cast<int>(t.size()) * c.twipsPerChar;
    })
                                   : TableEditor::TextWidth());
    ed.initialise();
    ed.addSelector("Select", "Core Size");
    ed.addField("Core Size", "Core Size");
    ed.addField(c.label, "Le Value");
    ed.addField("Pins", "Winding Area", TableEditor::KindPulldown);
    ed.editDatabase(&db, "INDUCTOR:Core Types", Rows::UserRowsOnly);
    for (int i = 0; i < 3; ++i) {
      const auto label = ed.labelBox(i), value = ed.valueBox(i);
      EXPECT_EQ(label.width, c.labelWidth);
      EXPECT_EQ(label.top, ed.rows()[static_cast<size_t>(i)].top);
      EXPECT_EQ(value.left, label.left + label.width + 465);
      EXPECT_EQ(value.left + value.width, dataWidth - 120);
      EXPECT_GE(value.width, TableEditor::kMinValueWidth);
    }
    EXPECT_EQ(ed.valueBox(2).top, ed.rows()[2].top - 30);  // the pulldown
    EXPECT_EQ(ed.valueBox(2).height, 330);
  }
}

TEST_F(TableEditorTest, WithoutSelectorsItSaysSoAndReadsNothing) {
  ed.addField("Core Size", "Core Size");
  ed.editDatabase(&db, "INDUCTOR:Core Types", Rows::UserRowsOnly);
  EXPECT_TRUE(m.saw("No selectors have been entered. Cannot edit database"));
  EXPECT_EQ(ed.records(), nullptr);
}

TEST_F(TableEditorTest, ListsOnlyUserRowsInSelectorOrderAndMovesBetweenThem) {
  buildCores();
  EXPECT_EQ(ed.recordList(), (QStringList{"O'Brien 50%", "U10", "U30"}));
  EXPECT_EQ(ed.recordCountText(), "1 of 3");
  EXPECT_EQ(field(0), "O'Brien 50%");
  ed.moveLast();
  EXPECT_EQ(field(0), "U30");
  ed.moveNext();  // past the end stays on the last
  EXPECT_EQ(ed.recordCountText(), "3 of 3");
  ed.chooseListEntry(1);
  EXPECT_EQ(field(0), "U10");
  EXPECT_EQ(field(1), "20");
  EXPECT_FALSE(ed.recordChanged());
  EXPECT_TRUE(m.shown().empty());
}

TEST_F(TableEditorTest, EditAndSaveWritesInOneTransactionAndRenamesTheListEntry) {
  buildCores();
  ed.chooseListEntry(1);
  ed.typeText(0, "U10 Ñ \"quoted\"");
  EXPECT_TRUE(ed.recordChanged());
  EXPECT_TRUE(ed.saveEnabled());
  ed.save();
  EXPECT_FALSE(ed.recordChanged());
  EXPECT_EQ(ed.recordList()[1], "U10 Ñ \"quoted\"");
  EXPECT_TRUE(storedCores(db).contains("U10 Ñ \"quoted\""));
  EXPECT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
}

TEST_F(TableEditorTest, NewRecordGetsTheHostsColumnsAndIsAppendedAtTheEnd) {
  buildCores();
  ed.newRecord();
  EXPECT_TRUE(ed.isNewRecord());
  EXPECT_EQ(field(0), "");
  ed.typeText(0, "AA new");
  ed.typeText(1, "12.5");
  ed.typeText(2, "33");
  ed.save();
  EXPECT_EQ(ed.recordList().back(), "AA new");  // not at its sorted place until the next query
  EXPECT_EQ(storedCores(db).back(), "AA new");
  ed.reQuery();
  EXPECT_EQ(ed.recordList().front(), "AA new");
}

// A new record nobody typed into has nothing to lose: leaving it (a move,
// another New, closing) asks nothing and drops it; once a field is changed
// the question comes back.
TEST_F(TableEditorTest, AnUntouchedNewRecordIsLeftWithoutAQuestion) {
  struct Case {
    const char* how;
    std::function<void(TableEditor&)> touch;  // nothing: left untouched
    bool asks;
  };
  const Case cases[] = {
      {"untouched", {}, false},
      {"typed into", [](TableEditor& e) { e.typeText(1, "12.5"); }, true},
      {"typed and typed back", [](TableEditor& e) { e.typeText(1, "1"), e.typeText(1, ""); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    m.clear();
    buildCores();
    ed.newRecord();
    ASSERT_TRUE(ed.isNewRecord());
    EXPECT_TRUE(ed.saveEnabled());  // it can still be saved as it is
    if (c.touch) c.touch(ed);
    if (c.asks) m.answer(msg::No);  // an unexpected question fails the test
    ed.moveFirst();
    EXPECT_EQ(m.saw("This Record has been modified"), c.asks);
    EXPECT_FALSE(ed.isNewRecord());  // the new record was dropped
    EXPECT_EQ(ed.recordCountText(), "1 of 3");
    // New on an untouched new record, then closing: nothing asked.
    m.clear();
    ed.newRecord();
    ed.newRecord();
    EXPECT_TRUE(ed.recordSetOKToProceed());
    EXPECT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
  }
  // An edited shown record still asks.
  ed.moveFirst();
  ed.typeText(1, "99");
  m.answer(msg::Cancel);
  EXPECT_FALSE(ed.recordSetOKToProceed());
}

// While a new record is being typed the record count says so, whatever it
// said before; a failed save keeps saying it, and saving or leaving the new
// record shows the count of the record shown then.
TEST_F(TableEditorTest, TheRecordCountSaysANewRecordIsBeingEntered) {
  struct Case {
    const char* how;
    int rowsBefore;  // user cores left before New
    std::function<void(TableEditor&)> leave;
    const char* after;
  } cases[] = {
      {"saved on an empty table", 0, [](TableEditor& e) { e.save(); }, "1 of 1"},
      {"saved after three rows", 3, [](TableEditor& e) { e.save(); }, "4 of 4"},
      {"left by a move", 3, [](TableEditor& e) { e.moveFirst(); }, "1 of 3"},
      {"left by a list entry", 3, [](TableEditor& e) { e.chooseListEntry(2); }, "3 of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(db.execScript(R"(DELETE FROM "INDUCTOR:Core Types" WHERE "UserData" <> 0;
      INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Le Value", "Winding Area", "UserData", "Include")
        VALUES ('O''Brien 50%', 44, 50, 1, 1), ('U10', 20, 10, 1, 1), ('U30', 50, 90, 1, 1);)"));
    buildCores();
    m.rule("Are you sure you wish to delete this Record ?", msg::Yes);
    for (int i = c.rowsBefore; i < 3; ++i) ed.deleteRecord();
    ASSERT_EQ(ed.recordCountText(), c.rowsBefore ? "1 of 3" : "No Records");
    ed.newRecord();
    EXPECT_EQ(ed.recordCountText(), "New Record");
    ed.save();  // the core size is required
    EXPECT_TRUE(m.saw("Field 'Core Size' Must have a value"));
    EXPECT_EQ(ed.recordCountText(), "New Record");
    ed.typeText(0, "AA new");
    ed.typeText(1, "12.5");
    ed.typeText(2, "33");
    EXPECT_EQ(ed.recordCountText(), "New Record");
    m.answer(msg::No);  // leaving asks first
    c.leave(ed);
    EXPECT_EQ(ed.recordCountText(), c.after);
    m.clear();
  }
}

// Only a new value is a change: choosing the entry a pulldown already
// shows, or setting a check box to the state it has, changes nothing, so
// leaving the record asks nothing and Save stays off.
TEST_F(TableEditorTest, ChoosingTheValueAFieldAlreadyHoldsIsNoChange) {
  struct Case {
    const char* how;
    bool newRecord;
    std::function<void(TableEditor&)> gesture;
    bool changes;
  } cases[] = {
      {"the shown entry again", false, [](TableEditor& e) { e.choosePulldown(1, 2); }, false},
      {"another entry", false, [](TableEditor& e) { e.choosePulldown(1, 0); }, true},
      {"another entry and back", false, [](TableEditor& e) { e.choosePulldown(1, 0), e.choosePulldown(1, 2); }, true},
      {"the tick it has", false, [](TableEditor& e) { e.clickCheck(2, true); }, false},
      {"the other tick", false, [](TableEditor& e) { e.clickCheck(2, false); }, true},
      {"a new record's first entry again", true, [](TableEditor& e) { e.choosePulldown(1, 0); }, false},
      {"a new record's other entry", true, [](TableEditor& e) { e.choosePulldown(1, 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    m.clear();
    ed.initialise();
    ed.addSelector("Select Lamp", "Name");
    ed.addField("Name", "Name", TableEditor::KindText, 79);
    ed.addField("Compact Yes/No", "Compact Yes/No", TableEditor::KindPulldown, 64);
    for (const char* e : {"CFL", "Linear", "Halogen"}) ed.addPulldown(-1, e, e, 0xFFFFFF);
    ed.addField("Has RDC", "Has RDC Yes/No", TableEditor::KindCheck);
    ed.editDatabase(&db, "DATA:LAMP", Rows::UserRowsOnly);
    ASSERT_EQ(field(1), "Halogen");
    ASSERT_TRUE(ed.rows()[2].checked);
    if (c.newRecord) ed.newRecord();
    c.gesture(ed);
    if (!c.newRecord) {
      EXPECT_EQ(ed.recordChanged(), c.changes);
      EXPECT_EQ(ed.saveEnabled(), c.changes);
    }
    if (c.changes) m.answer(msg::No);  // an unexpected question fails the test
    EXPECT_TRUE(ed.recordSetOKToProceed());
    EXPECT_EQ(m.saw("This Record has been modified"), c.changes);
  }
}

TEST_F(TableEditorTest, AFailedSaveKeepsTheRecordAndTheUsersEdits) {
  buildCores();
  ed.typeText(0, "");  // required
  ed.typeText(1, "99");
  m.answer(msg::Yes);  // "save first?" on the move
  ed.moveNext();
  EXPECT_TRUE(m.saw("Field 'Core Size' Must have a value, Changes have not been saved"));
  EXPECT_EQ(ed.recordCountText(), "1 of 3");  // did not move on
  EXPECT_EQ(field(1), "99");
  EXPECT_TRUE(ed.recordChanged());
  m.answer(msg::Cancel);
  ed.moveNext();
  EXPECT_EQ(ed.recordCountText(), "1 of 3");
  m.answer(msg::No);
  ed.moveNext();
  EXPECT_EQ(field(0), "U10");
}

TEST_F(TableEditorTest, LampsDuplicateIdGivesTheDuplicateMessageAndAnIdFailureStopsTheSave) {
  ed.addSelector("Select Lamp", "Name");
  ed.addField("Name", "Name", TableEditor::KindText, 79);
  ed.addField("Compact Yes/No", "Compact Yes/No", TableEditor::KindPulldown, 64);
  for (const char* e : {"CFL", "Linear", "Halogen"}) ed.addPulldown(-1, e, e, 0xFFFFFF);
  int nextId = 7;  // collides with the catalogue lamp
  ed.hooks().recordAdded = [&](EditableRowSet& rs) {
    if (nextId < 0) return QString("no free lamp ID");
    rs.setValue("UserData", 1);
    rs.setValue("ID", nextId);
    return QString();
  };
  ed.editDatabase(&db, "DATA:LAMP", Rows::UserRowsOnly);
  EXPECT_EQ(field(1), "Halogen");
  EXPECT_EQ(ed.rows()[1].selected, 2);
  ed.newRecord();
  EXPECT_EQ(field(1), "CFL");  // a new record starts on the first entry
  ed.typeText(0, "Bench lamp");
  ed.save();
  EXPECT_TRUE(m.saw("duplicate value in one of the fields which is meant to be unique"));
  EXPECT_TRUE(ed.isNewRecord());
  EXPECT_EQ(field(0), "Bench lamp");
  m.clear();
  nextId = -1;
  ed.save();
  EXPECT_TRUE(m.saw("This record could not be saved.¬¬Error: no free lamp ID"));
  nextId = 100002;
  ed.save();
  EXPECT_FALSE(ed.isNewRecord());
  EXPECT_EQ(ed.recordList(), (QStringList{"Mine", "Bench lamp"}));
}

TEST_F(TableEditorTest, DeletingTheLastRowsEndsInNoRecords) {
  buildCores();
  m.rule("Are you sure you wish to delete this Record ?", msg::Yes);
  for (int i = 0; i < 3; ++i) ed.deleteRecord();
  EXPECT_EQ(ed.recordCountText(), "No Records");
  EXPECT_FALSE(ed.dataFrameEnabled());
  EXPECT_FALSE(ed.deleteEnabled());
  EXPECT_TRUE(storedCores(db).isEmpty());
  EXPECT_EQ(m.count("Are you sure"), 3);
}

TEST_F(TableEditorTest, SearchOverUserRowsBindsTheTypedValue) {
  ed.addSearchSelector("Find core", "Core Size", TableEditor::Letters);
  ed.addSelector("By name", "Core Size");
  ed.addField("Core Size", "Core Size", TableEditor::KindText, 79);
  ed.editDatabase(&db, "INDUCTOR:Core Types", Rows::UserRowsOnly);
  EXPECT_TRUE(ed.searchBoxVisible());
  EXPECT_FALSE(ed.listVisible());
  ed.search("O'Brien 50%");
  EXPECT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
  EXPECT_EQ(field(0), "O'Brien 50%");
  EXPECT_TRUE(ed.searchBoxVisible());  // one match keeps the box
  ed.search("EF16");                   // a catalogue core is not a user row
  EXPECT_EQ(ed.recordCountText(), "No Records");
}

TEST_F(TableEditorTest, NumberFieldsStoreTheLeadingNumberOtherFieldsTheText) {
  buildCores();
  ed.addField("Winding Area", "Winding Area", TableEditor::KindText, TableEditor::Digits | TableEditor::Required);
  ed.editDatabase(&db, "INDUCTOR:Core Types", Rows::UserRowsOnly);
  ed.typeText(3, "12.5mm");
  ed.save();
  auto rs = db.select(SqlStatement(R"(SELECT typeof("Winding Area"), "Winding Area" FROM "INDUCTOR:Core Types"
                                      WHERE "Core Size" = 'O''Brien 50%')"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->cell(0, 0).toString(), "real");
  EXPECT_DOUBLE_EQ(rs->cell(0, 1).toDouble(), 12.5);
}

TEST_F(TableEditorTest, ANumberBeyondRangeIsRefusedAndTheRowKept) {
  buildCores();
  ed.addField("Winding Area", "Winding Area", TableEditor::KindText, TableEditor::Digits | TableEditor::Required);
  ed.editDatabase(&db, "INDUCTOR:Core Types", Rows::UserRowsOnly);
  const QString huge(400, QLatin1Char('9'));
  ed.typeText(3, huge);
  ed.save();
  EXPECT_TRUE(m.saw("This record could not be saved.¬¬Error: 'Winding Area' Overflow")) << m.texts().join("\n").toStdString();
  EXPECT_EQ(field(3), huge);  // kept for another try
  auto rs = db.select(SqlStatement(R"(SELECT "Winding Area" FROM "INDUCTOR:Core Types"
                                      WHERE "Core Size" = 'O''Brien 50%')"));
  ASSERT_TRUE(rs);
  EXPECT_DOUBLE_EQ(rs->cell(0, 0).toDouble(), 50.0);
}

TEST_F(TableEditorTest, DateFieldPutsBackItsTextAndTakesThePickedDay) {
  ed.addSelector("Select Core Types", "Core Size");
  ed.addField("Core Size", "Core Size", TableEditor::KindText, 79);
  ed.addField("Added", "Core Size", TableEditor::KindText, TableEditor::Date);
  ASSERT_EQ(ed.fields()[1].kind, TableEditor::KindPulldown);
  ASSERT_EQ(ed.fields()[1].pulldowns.size(), 1u);
  ed.editDatabase(&db, "INDUCTOR:Core Types", Rows::UserRowsOnly);
  ed.choosePulldown(1, 0);
  EXPECT_TRUE(ed.datePicker().visible);
  EXPECT_EQ(ed.datePicker().date, QDate::currentDate());  // the stored text is no date
  ed.pickDate(QDate(2004, 2, 5));
  EXPECT_EQ(field(1), "05/02/2004");
  EXPECT_FALSE(ed.datePicker().visible);
  EXPECT_TRUE(ed.recordChanged());
}

TEST(TableEditorText, KeyFilterSearchValuesAndDates) {
  struct Case {
    const char* ch;
    int bits;
    bool passes;
  } cases[] = {{"a", 2, false}, {"a", 1, true}, {"7", 2, true}, {".", 2, true}, {" ", 0, true},
               {"\b", 0, true}, {"%", 8, true}, {"%", 3, false}, {"\u00a3", 8, true}, {"@", 8, false},
               {"?", 8, true}, {"[", 15, false}};
  for (const auto& c : cases)
    EXPECT_EQ(!TableEditor::isCharValid(QString::fromUtf8(c.ch), c.bits).isEmpty(), c.passes)
        << c.ch << " bits " << c.bits;

  EXPECT_EQ(TableEditor::searchValue("yes", TableEditor::Truth)->toInt(), 1);
  for (const char* no : {"No", "n", "F", "false"})
    EXPECT_EQ(TableEditor::searchValue(no, TableEditor::Truth)->toInt(), 0) << no;
  EXPECT_EQ(TableEditor::searchValue("O'Hara", TableEditor::Letters)->toString(), "O'Hara");
  EXPECT_EQ(TableEditor::searchValue("5/2/2004", TableEditor::Date)->toString(), "2004-02-05");
  EXPECT_FALSE(TableEditor::searchValue("not a date", TableEditor::Date));
  EXPECT_EQ(TableEditor::makeUSDate("5/2/2004"), "#2/5/2004#");
  EXPECT_TRUE(TableEditor::makeUSDate("soon").isEmpty());
}

}  // namespace
