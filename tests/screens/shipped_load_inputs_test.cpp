/*
 * Applies the shipped load sets to real form windows and checks the values that arrive, or the
 * list of missing sources when nothing has been entered. SetUp reads the IC names and the load
 * rows from the database once; each test then walks every pair of load set and IC and works out
 * for itself which rows the engine should have used. The forms and the engine live for a whole
 * test, so field values carry over from one pair to the next unless a test clears them.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

#include "core/db/database.h"
#include "core/forms/form_context.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/si.h"
#include "fixture_db.h"
#include "frame/control_bar.h"
#include "frame/load_inputs.h"
#include "catalogue/ic/ic_model.h"
#include "components/calculator_screen.h"
#include "magnetics/inductor_screen.h"
#include "magnetics/transformer_screen.h"
#include "qstring_print.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"
#include "fake_window_services.h"

using namespace orv;

namespace {

// The shipped load sets applied by the load-inputs engine to the real
// advanced screen, calculator and designer windows.
class ShippedLoadSets : public ::testing::Test {
 protected:
  struct Row {
    QString loadSet, destination, field, target, unit, source;
  };

  // An ASSERT that fails here ends SetUp early, and gtest then skips the test body, so the tests
  // can rely on non-empty tables.
  void SetUp() override {
    ASSERT_TRUE(db.open(test::FixtureDb::shippedDbPath()));
    context.messenger = &messenger;
    context.missing = &missing;
    context.locale = QLocale::c();
    advanced = createAdvancedForm(&context);
    for (FormModel* f : {advanced.get(), &calculator.form(), &inductor.form(), &transformer.form()}) forms.add(f);
    messenger.rule(QStringLiteral("Required fields are missing"), msg::No);

    // The order matters: a name's position in icNames is later passed to tiesIgnitionToPreheat as
    // the target number.
    const auto ics = db.selectQuiet(SqlStatement(R"(SELECT "target" FROM "Target:Info" ORDER BY "TargetNo")"));
    ASSERT_TRUE(ics && ics->recordCount() > 0);
    for (const auto& r : ics->rows()) icNames << r[0].toString();
    const auto rs = db.selectQuiet(SqlStatement(R"(SELECT * FROM "LoadInputs" ORDER BY rowid)"));
    ASSERT_TRUE(rs && rs->recordCount() > 0);
    for (int i = 0; i < rs->recordCount(); ++i) {
      const auto t = [&](const char* c) { return si::trimNull(Value::fromVariant(rs->cell(i, QLatin1String(c)))); };
      rows.push_back({t("LoadID"), t("Destination"), t("DestinationField"), t("target"), t("ValueUnit"), t("Source")});
      loadSets.insert(rows.back().loadSet);
    }
  }

  // The target column is a comma-separated list and "*" stands for every IC. Entries are trimmed,
  // so "QL4010, QL4020" matches QL4020 in spite of the space.
  static bool appliesTo(const Row& r, const QString& ic) {
    for (const QString& e : r.target.split(QLatin1Char(',')))
      if (e.trimmed() == QLatin1String("*") || e.trimmed() == ic) return true;
    return false;
  }
  // A field entry of "name,2" asks for index 2 of that field; without a comma the index passed is
  // -1.
  ValueField* destination(const Row& r) {
    const QStringList parts = r.field.split(QLatin1Char(','));
    return forms.field(r.destination, parts[0].trimmed(), parts.size() > 1 ? parts[1].toInt() : -1);
  }
  // A source is written as "form,field". Any other shape, an empty source included, gives nullptr,
  // so callers must test the result.
  ValueField* source(const Row& r) {
    const QStringList parts = r.source.split(QLatin1Char(','));
    return parts.size() == 2 ? forms.field(parts[0].trimmed(), parts[1].trimmed()) : nullptr;
  }

  // Declaration order is construction order: the messenger, database and registry come before the
  // members that hold references to them, and are destroyed after them.
  Database db;
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext context;
  test::FakeWindowServices toolbar;
  std::unique_ptr<FormModel> advanced;
  CalculatorScreen calculator{&context, &toolbar};
  magnetics::InductorScreen inductor{&context, &toolbar};
  magnetics::TransformerScreen transformer{&context, &toolbar};
  FormRegistry forms{&messenger};
  LoadInputs engine{db, forms, missing, messenger};
  QStringList icNames;
  std::vector<Row> rows;
  // A set because many rows share one load ID. Its iteration order is not fixed, so the tests name
  // the current pair in a trace.
  QSet<QString> loadSets;
};

}  // namespace

TEST_F(ShippedLoadSets, EveryIcsRowsReachTheirFieldsAndConvertTheirSources) {
  // Every source holds 1000 in its own unit.
  for (const Row& r : rows)
    if (ValueField* s = source(r)) s->setValue(Value(1000.0));
  ValueField* preheat = calculator.form().field(QStringLiteral("cc_preheat_time"));
  ValueField* ignition = calculator.form().field(QStringLiteral("cc_ignition_time"));
  ASSERT_TRUE(preheat && ignition);
  for (const QString& set : loadSets) {
    for (int target = 0; target < icNames.size(); ++target) {
      const QString& ic = icNames[target];
      SCOPED_TRACE((set + QLatin1Char(' ') + ic).toStdString());
      messenger.clear();
      // Cleared for each pair, so a value found below cannot be left over from the previous IC.
      ignition->clear();
      const bool ties = ic::tiesIgnitionToPreheat(target);
      EXPECT_TRUE(engine.apply(set, LoadInputsDesign{ic, ties}, false));
      EXPECT_TRUE(messenger.shown().empty()) << messenger.texts().join("\n").toStdString();
      for (const Row& r : rows) {
        if (r.loadSet != set || !appliesTo(r, ic)) continue;
        SCOPED_TRACE(r.field.toStdString());
        ValueField* f = destination(r);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->baseUnits(), r.unit);
        // Rows without a source have only their destination and its unit checked.
        if (r.source.isEmpty()) continue;
        ValueField* s = source(r);
        ASSERT_NE(s, nullptr) << r.source.toStdString();
        // Worked out apart from the engine: where the row's unit is a thousandth of the source's,
        // 1000 becomes 1e6 and the tolerance below becomes 1.
        const double expected = si::to(Value(1000.0), s->baseUnits(), r.unit, nullptr);
        EXPECT_NEAR(f->getValue().toDouble(), expected, 1e-6 * expected);
      }
      // For ICs with the tie, a preheat time of 1000 must give an ignition time of 400. An empty
      // preheat time leaves nothing to compare.
      if (ties && !preheat->isItEmpty()) {
        EXPECT_DOUBLE_EQ(ignition->getValue().toDouble(), 0.4 * preheat->getValue().toDouble());
      }
    }
  }
}

TEST_F(ShippedLoadSets, AnEmptyAdvancedScreenListsEverySourceTheIcsRowsRead) {
  for (const QString& set : loadSets) {
    for (const QString& ic : icNames) {
      SCOPED_TRACE((set + QLatin1Char(' ') + ic).toStdString());
      QStringList expected;
      for (const Row& r : rows)
        if (r.loadSet == set && appliesTo(r, ic) && !r.source.isEmpty())
          if (ValueField* s = source(r)) expected << QStringLiteral("Advanced screen : ") + s->label();
      // Several rows can read the same source, but the missing list names it once, at its first
      // place. The comparison below is exact, order included, so the list must also start afresh
      // with each apply.
      expected.removeDuplicates();
      EXPECT_EQ(engine.apply(set, LoadInputsDesign{ic, false}, false), expected.isEmpty());
      EXPECT_EQ(missing.lines(), expected);
    }
  }
}
