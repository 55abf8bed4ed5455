/*
 * Runs the LoadInputs engine over small tables built per test and checks the fields it leaves
 * behind. A row names a load set, a destination field, the ICs it is for, a unit, and optionally a
 * default and a source field on another form. The engine goes through the rows twice: the first
 * pass hides fields marked InvisibleIfUnused, and the second applies the rows that match the IC.
 * Applying sets unit and default, overwrites the value from the source, then settles locking and
 * visibility. The fixture supplies the forms, the registry that finds them by name, and the
 * messenger that records faults.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/db/database.h"
#include "core/forms/form_context.h"
#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "fixture_db.h"
#include "frame/load_inputs.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;

namespace {

// An advanced screen with three sources (one of them empty), an inductor
// designer and a calculator with a frame, a control array and the two
// preheat/ignition times, over a LoadInputs table given per test.
struct LoadFixture {
  explicit LoadFixture(const QString& rows)
      : file(std::make_unique<test::FixtureDb>(loadInputsTable() + rows, false)) {
    // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(db.open(file->path()));
    context.missing = &missing;
    context.messenger = &messenger;
    context.locale = QLocale::c();
    // Values are held in the field's own base unit, so 0.0015 H is what a row with unit mH has to
    // turn into 1.5.
    addField(advanced, "LValue", "Resonant Inductor", "H").setValue(Value(0.0015));
    addField(advanced, "run_frequency", "Run Frequency", "Hz").setValue(Value(45000.0));
    addField(advanced, "max_dc_bus_voltage", "Max Bus Voltage", "V");  // left empty
    calculator.addControl(Control::Type::Frame, QStringLiteral("frame_misc"));
    addField(calculator, "cc_phimin", "Phase Minimum", "Deg", "frame_misc").setValue(Value(12.0));
    addField(calculator, "cc_misc_other", "Other", "V", "frame_misc").setValue(Value(3.0));
    // The two times lie outside frame_misc, so clearing that frame does not touch them.
    addField(calculator, "cc_preheat_time", "Preheat Time", "Sec");
    addField(calculator, "cc_ignition_time", "Ignition Time", "Sec");
    // Five elements share one name and differ by index 0 to 4; the other fields have index -1.
    for (int i = 0; i < 5; ++i) addField(calculator, "CC_ShowOutputs", "Output", "", "", i);
    addField(inductor, "ind_inductance", "Inductance", "mH").setValue(Value(9.0));
    for (FormModel* f : {&advanced, &calculator, &inductor}) forms.add(f);
    // A standing answer to the missing-fields question, so that tests with an empty source need
    // not queue one.
    messenger.rule(QStringLiteral("Required fields are missing"), msg::No);
  }

  // The shipped schema's LoadInputs table alone: quick to build per case.
  static QString loadInputsTable() {
    // Built once per process and then shared, as the schema text is the same for every test.
    static const QString table = [] {
      const QString schema = test::FixtureDb::schemaSql();
      const auto from = schema.indexOf(QStringLiteral("CREATE TABLE \"LoadInputs\""));
      // The cut runs from CREATE TABLE through the first ");" after it; the + 2 keeps those two
      // characters. If the table is not found the result is empty, and the inserts would then have
      // no table to go into.
      return from < 0 ? QString() : schema.mid(from, schema.indexOf(QStringLiteral(");"), from) + 2 - from) + "\n";
    }();
    return table;
  }

  // An index of -1 makes a single field, and an empty container one that sits in no frame. The
  // reference returned lets the caller set a value in the same statement.
  static ValueField& addField(FormModel& form, const char* name, const char* label, const char* units,
                              const char* container = "", int index = -1) {
    ValueField::Definition d;
    d.name = QString::fromUtf8(name);
    d.index = index;
    d.label = QString::fromUtf8(label);
    d.units = QString::fromUtf8(units);
    d.roundPlaces = QStringLiteral("6");
    d.container = QString::fromUtf8(container);
    return *form.addField(d);
  }

  // The defaults describe the plain case: IC QL4010, sources read, no tie between the two times,
  // no frames to clear. The calculator is passed on every call, whatever the load set, as the form
  // that owns the frames.
  bool apply(const QString& set, const QString& ic = QStringLiteral("QL4010"), bool skipSources = false,
             bool ignitionFollowsPreheat = false, const QStringList& frames = {}) {
    return engine.apply(set, LoadInputsDesign{ic, ignitionFollowsPreheat}, skipSources, &calculator, frames);
  }

  // The pointer is dereferenced unchecked, so pass only names and indexes that the calculator has.
  ValueField& calc(const char* name, int index = -1) { return *calculator.field(QString::fromUtf8(name), index); }

  // Declared before db, so it is destroyed after it and the database file outlasts the connection
  // object.
  std::unique_ptr<test::FixtureDb> file;
  Database db;
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  // The forms below take its address while its pointers are still unset; the constructor body
  // fills them before it adds the first field.
  FormContext context;
  FormModel advanced{QStringLiteral("Advanced"), &context};
  FormModel calculator{QStringLiteral("Calculator"), &context};
  FormModel inductor{QStringLiteral("Inductor"), &context};
  FormRegistry forms{&messenger};
  // Comes last because it is built from db, forms, missing and messenger, which have to exist by
  // then.
  LoadInputs engine{db, forms, missing, messenger};
};

// The parameters are ordered by how often tests need them, not in column order: the flags come
// last here but are spread among the columns in the statement. The optional ones default to NULL
// or 0.
QString row(const char* set, const char* dest, const char* field, const char* target, const char* unit,
            const char* def = nullptr, const char* source = nullptr, int invisibleIfUnused = 0, int copy = 0,
            int locked = 0, int invisibleIfEmpty = 0) {
  // A null pointer gives SQL NULL and "" gives an empty string, which are different cases for the
  // engine. Quotes are doubled, so O'Brien becomes 'O''Brien'.
  const auto text = [](const char* s) {
    return s ? QStringLiteral("'%1'").arg(QString::fromUtf8(s).replace(QLatin1Char('\''), QStringLiteral("''")))
             : QStringLiteral("NULL");
  };
  // The first arg call fills %1 to %9 in one pass, and the two chained calls then take the lowest
  // markers left, %10 and %11. A text value must therefore not contain a marker such as %2, or a
  // later call would fill that instead.
  return QStringLiteral(
             "INSERT INTO \"LoadInputs\" (\"LoadID\", \"InvisibleIfUnused\", \"Destination\", "
             "\"DestinationField\", \"target\", \"CopyRegardlessOfTarget\", \"ValueUnit\", \"DefaultValue\", "
             "\"Source\", \"Locked\", \"InvisibleIfEmpty\") VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11);\n")
      .arg(text(set), QString::number(invisibleIfUnused), text(dest), text(field), text(target),
           QString::number(copy), text(unit), text(def), text(source))
      .arg(locked)
      .arg(invisibleIfEmpty);
}

}  // namespace

TEST(LoadInputs, ALoadSetWithoutRowsIsToldAndStillClearsTheFrames) {
  // The table has rows for "Transformer" alone, so neither name finds any. The second one also
  // carries a quote through the query and into the message.
  for (const char* set : {"Calculator", "O'Brien"}) {
    SCOPED_TRACE(set);
    LoadFixture fx(row("Transformer", "Calculator", "cc_phimin", "*", "Deg", "5"));
    EXPECT_FALSE(fx.apply(QString::fromUtf8(set), QStringLiteral("QL4060"), false, false,
                          {QStringLiteral("frame_misc")}));
    EXPECT_EQ(fx.messenger.texts(),
              QStringList{QStringLiteral("Could not find LoadInputs Records for Form '%1', IC 'QL4060' in "
                                         "components database")
                              .arg(QString::fromUtf8(set))});
    // Although the answer is false, the frame named in the call has been emptied and hidden: the
    // 12 set by the fixture is gone.
    EXPECT_TRUE(fx.calc("cc_phimin").isItEmpty());
    EXPECT_FALSE(fx.calc("cc_phimin").isVisible());
    EXPECT_FALSE(fx.calculator.control(QStringLiteral("frame_misc"))->isVisible());
  }
}

TEST(LoadInputs, TargetListsMatchTheIcNameExactly) {
  struct Case {
    const char* target;
    const char* ic;
    bool applies;
  };
  // A lone "*" stands for every IC, but it is no wildcard inside a name, so "QL40*" does not match
  // QL4010. Blanks around the commas are ignored and case counts.
  const Case cases[] = {
      {"*", "QL4100", true},
      {"QL4010, QL4060", "QL4060", true},
      {" QL4060 ,QL4010", "QL4010", true},
      {"QL4010, QL4060", "ql4060", false},
      {"QL4010, QL4060", "QL4020", false},
      {"QL40*", "QL4010", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " / " + c.ic);
    LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", c.target, "Deg", "5"));
    // Hidden beforehand, so that finding it visible proves the row was applied.
    fx.calc("cc_phimin").setVisible(false);
    EXPECT_TRUE(fx.apply(QStringLiteral("Calculator"), QString::fromUtf8(c.ic)));
    EXPECT_EQ(fx.calc("cc_phimin").getValue(), c.applies ? Value(5.0) : Value(12.0));
    EXPECT_EQ(fx.calc("cc_phimin").isVisible(), c.applies);
    // A row for another IC is an ordinary case: the answer stays true and nothing is told.
    EXPECT_TRUE(fx.messenger.shown().empty());
  }
}

TEST(LoadInputs, RowsThatDoNotApplyAreHiddenOrCopiedAsMarked) {
  // Not applying, InvisibleIfUnused: hidden, old value kept.
  {
    LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "QL4060", "Deg", "5", nullptr, 1));
    EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
    EXPECT_FALSE(fx.calc("cc_phimin").isVisible());
    // The default of 5 must not get through, since the row is for QL4060 and the call is for
    // QL4010.
    EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(12.0));
  }
  // Not applying, CopyRegardlessOfTarget: unit, default and source applied,
  // the field is not made visible.
  {
    LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "QL4060", "KHz", "5", "Advanced,run_frequency", 1, 1));
    EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
    EXPECT_FALSE(fx.calc("cc_phimin").isVisible());
    EXPECT_EQ(fx.calc("cc_phimin").baseUnits(), QStringLiteral("KHz"));
    // The source overrides the default of 5: 45000 Hz becomes 45 in the new unit KHz.
    EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(45.0));
  }
  // Applying InvisibleIfUnused row: hidden in the first pass, shown again in
  // the second, container included.
  {
    LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "QL4010", "Deg", "5", nullptr, 1));
    // Hiding the frame first shows that making a field visible also makes its container visible.
    fx.calculator.control(QStringLiteral("frame_misc"))->setVisible(false);
    EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
    EXPECT_TRUE(fx.calc("cc_phimin").isVisible());
    EXPECT_TRUE(fx.calculator.control(QStringLiteral("frame_misc"))->isVisible());
  }
}

TEST(LoadInputs, DestinationsNameAFieldOrAnElementOfAControlArray) {
  // A destination is a name with an optional index after a comma. Blanks around the index are
  // allowed and a third part is ignored, so the last row reaches element 1.
  LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "*", "Deg", "7") +
                 row("Calculator", "Calculator", "CC_ShowOutputs,3", "*", "Ohm", "22") +
                 row("Calculator", "Calculator", "CC_ShowOutputs, 1, ignored", "*", "F", "1"));
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
  EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(7.0));
  EXPECT_EQ(fx.calc("CC_ShowOutputs", 3).getValue(), Value(22.0));
  EXPECT_EQ(fx.calc("CC_ShowOutputs", 3).baseUnits(), QStringLiteral("Ohm"));
  EXPECT_EQ(fx.calc("CC_ShowOutputs", 1).getValue(), Value(1.0));
  for (int i : {0, 2, 4}) EXPECT_TRUE(fx.calc("CC_ShowOutputs", i).isItEmpty()) << i;
}

TEST(LoadInputs, SourcesAreConvertedIntoTheFieldsPrefixedUnit) {
  struct Case {
    const char* source;
    const char* unit;
    double expected;
  };
  // The same 0.0015 H gives 1.5 in mH and 1500 in uH. When source and row share a unit, as with mH
  // to mH, the value passes unchanged.
  const Case cases[] = {
      {"Advanced,LValue", "mH", 1.5},
      {" Advanced , LValue ", "uH", 1500.0},
      {"Advanced,run_frequency", "KHz", 45.0},
      {"Advanced,run_frequency", "Hz", 45000.0},
      {"Inductor,ind_inductance", "mH", 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The default of 5 differs from all the expected values, so a source that was not read would
    // show. The final 1 locks the field, which appears as the Calculated style.
    LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "*", c.unit, "5", c.source, 0, 0, 1));
    EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
    // Compared with a tolerance of a few units in the last place, because the unit scaling is done
    // in floating point.
    EXPECT_DOUBLE_EQ(fx.calc("cc_phimin").getValue().toDouble(), c.expected);
    EXPECT_EQ(fx.calc("cc_phimin").style(), ValueField::Calculated);
    EXPECT_TRUE(fx.messenger.shown().empty()) << fx.messenger.texts().join("\n").toStdString();
  }
}

TEST(LoadInputs, AnEmptySourceIsListedAsMissingAndTheAnswerIsFalse) {
  const QString rows = row("Calculator", "Calculator", "cc_phimin", "*", "V", "5", "Advanced,max_dc_bus_voltage") +
                       row("Calculator", "Calculator", "cc_misc_other", "*", "mH", nullptr, "Advanced,LValue");
  {
    LoadFixture fx(rows);
    // One empty source makes the answer false, yet the row after it is still applied.
    EXPECT_FALSE(fx.apply(QStringLiteral("Calculator")));
    EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(5.0));  // the default stays
    EXPECT_EQ(fx.calc("cc_misc_other").getValue(), Value(1.5));
    // The entry is made of the source form's name and the field's label, not of the field name in
    // the row.
    EXPECT_EQ(fx.missing.lines(), QStringList{QStringLiteral("Advanced screen : Max Bus Voltage")});
    EXPECT_TRUE(fx.messenger.saw(QStringLiteral("Required fields are missing")));
  }
  // With sources skipped nothing is read: defaults and units only, True.
  {
    LoadFixture fx(rows);
    EXPECT_TRUE(fx.apply(QStringLiteral("Calculator"), QStringLiteral("QL4010"), true));
    EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(5.0));
    // This row has no default, so without its source there is nothing to put in; the unit is set
    // all the same.
    EXPECT_TRUE(fx.calc("cc_misc_other").isItEmpty());
    EXPECT_EQ(fx.calc("cc_misc_other").baseUnits(), QStringLiteral("mH"));
    EXPECT_TRUE(fx.missing.lines().isEmpty());
    EXPECT_TRUE(fx.messenger.shown().empty());
  }
}

TEST(LoadInputs, FaultyRowsAreToldAndApplyWhatTheyCan) {
  struct Case {
    QString rows;
    QString message;
    bool locked;   // the field ends locked
    bool visible;  // the field ends visible
    bool answer;
  };
  // The bar in a message separates two texts. Rows marked InvisibleIfUnused tell a bad destination
  // twice, once per pass. A missing form leaves the answer true, but a missing field makes it
  // false and ends the run: after "cc_nothing" the valid second row is not applied. An empty unit
  // leaves the field shown but unlocked, whereas a malformed source still lets it be locked.
  const Case cases[] = {
      {row("Calculator", "Calculator", "", "*", "Deg", "5", nullptr, 1),
       QStringLiteral("LoadInput record has empty Destination field¦LoadInput record has empty Destination field"),
       false, false, true},
      {row("Calculator", "Calculator", "cc_phimin", "", "Deg", "5"),
       QStringLiteral("LoadInput record has empty target field"), false, false, true},
      {row("Calculator", "Calculator", "cc_phimin", "*", "", "5", nullptr, 0, 0, 1),
       QStringLiteral("LoadInput record has empty ValueUnit field"), false, true, true},
      {row("Calculator", "Calculator", "cc_phimin", "*", "Deg", "5", "Advanced,LValue,extra", 0, 0, 1),
       QStringLiteral("LoadInput record has invalid Source field"), true, true, true},
      {row("Calculator", "Calculator", "cc_phimin", "*", "Deg", "5", "Simple,LValue", 0, 0, 1),
       QStringLiteral("GetFormIndexFromName: Could not find form 'Simple'"), true, true, true},
      {row("Calculator", "Graphs", "cc_phimin", "*", "Deg", "5", nullptr, 1),
       QStringLiteral("GetFormIndexFromName: Could not find form 'Graphs'¦"
                      "GetFormIndexFromName: Could not find form 'Graphs'"),
       false, false, true},
      {row("Calculator", "Calculator", "cc_nothing", "*", "Deg", "5") +
           row("Calculator", "Calculator", "cc_phimin", "*", "Deg", "5"),
       QStringLiteral("LoadInput record names field 'cc_nothing', which form 'Calculator' does not have"), false,
       false, false},
      {row("Calculator", "Calculator", "cc_phimin", "*", "Deg", "5", "Advanced,no_such_field"),
       QStringLiteral("LoadInput record names field 'no_such_field', which form 'Advanced' does not have"), false,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    LoadFixture fx(c.rows);
    // Starts hidden, so the visible column tells whether the row got as far as showing the field.
    fx.calc("cc_phimin").setVisible(false);
    EXPECT_EQ(fx.apply(QStringLiteral("Calculator")), c.answer);
    EXPECT_EQ(fx.messenger.texts().join(QStringLiteral("¦")), c.message);
    EXPECT_EQ(fx.calc("cc_phimin").style(), c.locked ? ValueField::Calculated : ValueField::Input);
    EXPECT_EQ(fx.calc("cc_phimin").isVisible(), c.visible);
    // Every call tells its faults again.
    fx.messenger.clear();
    EXPECT_EQ(fx.apply(QStringLiteral("Calculator")), c.answer);
    EXPECT_EQ(fx.messenger.texts().join(QStringLiteral("¦")), c.message);
  }
}

TEST(LoadInputs, ALaterCallFollowsTheTableTheWindowsAndTheSourcesAsTheyAreThen) {
  LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "*", "mH", "5", "Advanced,LValue") +
                 row("Calculator", "Inductor", "ind_inductance", "*", "mH", "3") +
                 row("Calculator", "Transformer", "tr_turns", "*", "", "2"));
  const QString noTransformer = QStringLiteral("GetFormIndexFromName: Could not find form 'Transformer'");
  // The Transformer row names a form that is not registered yet; that is told, but the answer
  // stays true and the other rows are applied.
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
  EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(1.5));
  EXPECT_EQ(fx.messenger.texts(), QStringList{noTransformer});

  // A source's value is read at every call.
  fx.advanced.field(QStringLiteral("LValue"))->setValue(Value(0.0025));
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
  EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(2.5));

  // A row changed in the table.
  ASSERT_EQ(fx.db.exec(SqlStatement(QStringLiteral(R"(UPDATE "LoadInputs" SET "Source" = 'Advanced,run_frequency', )"
                                                   R"("ValueUnit" = 'KHz' WHERE "DestinationField" = 'cc_phimin')"))),
            1);
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
  // Both the new source and the new unit are in force: 45000 Hz read as KHz.
  EXPECT_EQ(fx.calc("cc_phimin").getValue(), Value(45.0));

  // A window that comes and one that goes.
  FormModel transformer{QStringLiteral("Transformer"), &fx.context};
  LoadFixture::addField(transformer, "tr_turns", "Turns", "");
  fx.forms.add(&transformer);
  fx.forms.remove(&fx.inductor);
  // The earlier calls had set this field to the default of 3. Putting back 9 makes it visible,
  // further down, that a form out of the registry is not written to.
  fx.inductor.field(QStringLiteral("ind_inductance"))->setValue(Value(9.0));
  fx.messenger.clear();
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
  // The messages follow the order of the rows. The empty unit of the Transformer row is told only
  // now, because before this its form was not found and the row got no further.
  EXPECT_EQ(fx.messenger.texts(),
            (QStringList{QStringLiteral("GetFormIndexFromName: Could not find form 'Inductor'"),
                         QStringLiteral("LoadInput record has empty ValueUnit field")}));
  EXPECT_EQ(fx.inductor.field(QStringLiteral("ind_inductance"))->getValue(), Value(9.0));
  // The transformer is a local declared after fx and is destroyed first, so it must leave the
  // registry before the registry is left with a dangling pointer.
  fx.forms.remove(&transformer);
}

TEST(LoadInputs, AFieldAddedAfterACallThatMissedItIsFound) {
  LoadFixture fx(row("Calculator", "Calculator", "cc_later", "*", "V", "4"));
  // The missing field makes this call answer false. The next one must look the name up afresh
  // instead of keeping that result.
  EXPECT_FALSE(fx.apply(QStringLiteral("Calculator")));
  LoadFixture::addField(fx.calculator, "cc_later", "Later", "V");
  fx.messenger.clear();
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
  EXPECT_TRUE(fx.messenger.shown().empty()) << fx.messenger.texts().join("\n").toStdString();
  EXPECT_EQ(fx.calc("cc_later").getValue(), Value(4.0));
}

TEST(LoadInputs, LockingAndHidingAnEmptyField) {
  // The trailing flags lock the field and hide it when empty. With neither default nor source the
  // row empties it, so the 12 from the fixture goes and the hiding takes effect.
  LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "*", "Deg", nullptr, nullptr, 0, 0, 1, 1) +
                 row("Calculator", "Calculator", "cc_misc_other", "*", "V", "2", nullptr, 0, 0, 0, 1));
  // Starts locked, so that ending as Input shows a row with Locked 0 unlocks the field.
  fx.calc("cc_misc_other").setStyle(ValueField::Calculated);
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator")));
  EXPECT_TRUE(fx.calc("cc_phimin").isItEmpty());
  EXPECT_FALSE(fx.calc("cc_phimin").isVisible());
  EXPECT_EQ(fx.calc("cc_phimin").style(), ValueField::Calculated);
  // The hide-when-empty mark is set on this row too, but the default of 2 fills the field, so it
  // stays visible.
  EXPECT_TRUE(fx.calc("cc_misc_other").isVisible());
  EXPECT_EQ(fx.calc("cc_misc_other").style(), ValueField::Input);
}

TEST(LoadInputs, FramesEndClearedAndHiddenWhereNoApplyingRowReaches) {
  LoadFixture fx(row("Calculator", "Calculator", "cc_phimin", "*", "Deg", "4"));
  EXPECT_TRUE(fx.apply(QStringLiteral("Calculator"), QStringLiteral("QL4010"), false, false,
                       {QStringLiteral("frame_misc")}));
  // The frame is cleared and hidden first, and the applying row then brings back its own field and
  // with it the frame.
  EXPECT_TRUE(fx.calc("cc_phimin").isVisible());
  EXPECT_TRUE(fx.calculator.control(QStringLiteral("frame_misc"))->isVisible());
  // It shares the frame but has no row, so its 3 is lost and it stays hidden inside the visible
  // frame.
  EXPECT_TRUE(fx.calc("cc_misc_other").isItEmpty());
  EXPECT_FALSE(fx.calc("cc_misc_other").isVisible());
}

TEST(LoadInputs, IgnitionTimeFollowsPreheatTimeForTheIcsThatTieThem) {
  struct Case {
    bool ties;
    const char* preheat;  // nullptr: empty
    const char* expected;  // nullptr: untouched (empty)
  };
  // The ignition time is 0.4 of the preheat time: 1.0 gives 0.4 and 2.5 gives 1. An empty preheat
  // time, or an IC that does not tie the two, leaves it alone.
  const Case cases[] = {
      {true, "1.0", "0.4"},
      {true, "2.5", "1"},
      {true, nullptr, nullptr},
      {false, "1.0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preheat ? c.preheat : "empty");
    // Any load set does it, here the transformer's.
    LoadFixture fx(row("Transformer", "Inductor", "ind_inductance", "*", "mH", "3"));
    // Set as text rather than as a number, so the calculation also has to cope with a value held
    // as a string.
    if (c.preheat) fx.calc("cc_preheat_time").setValue(Value(QString::fromUtf8(c.preheat)));
    EXPECT_TRUE(fx.apply(QStringLiteral("Transformer"), QStringLiteral("QL4090"), false, c.ties));
    if (c.expected)
      EXPECT_EQ(fx.calc("cc_ignition_time").getValue().toText(), QString::fromUtf8(c.expected));
    else
      EXPECT_TRUE(fx.calc("cc_ignition_time").isItEmpty());
  }
}
