#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/forms/form_registry.h"
#include "core/literal_text.h"
#include "core/vbnum.h"
#include "value_field_fixture.h"

using namespace orv;
using Fixture = test::ValueFieldForm;

TEST(ValueField, SetValueRoundsHalfToEvenAndRaisesEvent) {
  Fixture f;
  auto* v = f.add("x", "0");
  int events = 0;
  QObject::connect(v, &ValueField::valueChanged, [&](const Value&) { ++events; });
  v->setValue(Value(2.5));
  EXPECT_EQ(v->getValue().toDouble(), 2.0);
  v->setValue(Value(3.5));
  EXPECT_EQ(v->getValue().toDouble(), 4.0);
  v->setValue(Value(), true);
  EXPECT_EQ(v->getValue().toDouble(), 0.0);
  EXPECT_FALSE(v->isItEmpty());
  EXPECT_EQ(events, 2);
}

// Clearing a field its view shows empty tells the view nothing; one that
// holds a value, or whose box is being edited, is shown anew, and units
// changed on an empty field are shown at once.
TEST(ValueField, ClearingAFieldShownEmptyTellsTheViewOnlyWhatChanged) {
  Fixture f;
  auto* v = f.add("x", "2");
  int shown = 0;
  QObject::connect(v, &ValueField::presentationChanged, [&] { ++shown; });
  v->clear();
  EXPECT_EQ(shown, 0) << "made empty and shown so";
  v->setValue(Value(12.5));
  shown = 0;
  v->clear();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(v->displayText(), QString());
  v->clear();
  EXPECT_EQ(shown, 1);
  v->setBaseUnits(QStringLiteral("V"));
  EXPECT_EQ(shown, 2);
  v->clear();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(v->unitsText(), QStringLiteral("V"));
  ASSERT_TRUE(v->beginEdit());
  shown = 0;
  v->clear();
  EXPECT_EQ(shown, 1) << "a box being edited";
  v->revertEdit();
  EXPECT_TRUE(v->isItEmpty());
}

TEST(ValueField, LargeNumbersAreKept) {
  Fixture f;
  auto* v = f.add("x", "2");
  v->setValue(Value(30000000.0));
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 30000000.0);
}

TEST(ValueField, TypedTextAndLocales) {
  Fixture f;
  auto* v = f.add("x", "2");
  ASSERT_TRUE(v->beginEdit());
  v->commitEdit("1,5");  // grouping separator is rejected in a "." locale
  EXPECT_TRUE(v->getValue().isString());
  f.ctx.locale = QLocale(QLocale::German, QLocale::Germany);
  for (const char* typed : {"1.5", "1,5"}) {
    ASSERT_TRUE(v->beginEdit());
    v->commitEdit(typed);
    EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 1.5) << typed;
  }
  ASSERT_TRUE(v->beginEdit());
  v->commitEdit("   ");
  EXPECT_TRUE(v->isItEmpty());
}

TEST(ValueField, EmptyInputIsReportedOnce) {
  Fixture f;
  auto* v = f.add("preheat_time");
  EXPECT_TRUE(v->getValue(true).isEmpty());
  v->getValue(true);
  ASSERT_EQ(f.missing.lines().size(), 1);
  EXPECT_EQ(f.missing.lines()[0], "Advanced Screen : Preheat Time ");
  EXPECT_FALSE(f.missing.isEmpty(false));
  f.missing.reset();
  EXPECT_TRUE(f.missing.isEmpty(true));
}

TEST(ValueField, FixBoxDecidesStyle) {
  Fixture f;
  auto* v = f.add("LValue", "2", ValueField::Numeric, ValueField::CalculatedSI);
  EXPECT_FALSE(v->isFixed());
  v->setFixBox(true);
  EXPECT_EQ(v->style(), ValueField::Calculated);
  v->setFixed(true);
  EXPECT_TRUE(v->isFixed());
  EXPECT_EQ(v->style(), ValueField::Input);
}

TEST(ValueField, SiDisplay) {
  Fixture f;
  auto* v = f.add("run_frequency", "1", ValueField::Numeric, ValueField::CalculatedSI);
  v->writeValue(Value(45678.0));
  EXPECT_EQ(v->displayText(), "45.7");
  EXPECT_EQ(v->displayUnits(), "KHz");
  v->writeValue(Value(0.0));
  EXPECT_EQ(v->displayUnits(), "Hz");
  v->clear();
  EXPECT_EQ(v->displayText(), "");
}

TEST(FormRegistry, FindsWindowsWithoutCase) {
  test::ScriptedMessenger m;
  FormContext ctx;
  FormModel simple("Simple", &ctx), adv("Advanced", &ctx);
  FormRegistry reg(&m);
  reg.add(&simple);
  reg.add(&adv);
  EXPECT_EQ(reg.indexOf("simple"), 0);
  EXPECT_EQ(reg.indexOf("nothing", true), -1);
  EXPECT_TRUE(m.saw("GetFormIndexFromName: Could not find form 'nothing'"));
}

// Controls are found by name (with case) and index: a single control at -1,
// each of an array at its own index, the first of a name and index where
// two share them, none at an index no control has.
TEST(FormModel, FindsControlsByNameAndIndex) {
  FormContext ctx;
  FormModel f("Calc", &ctx);
  Control* single = f.addControl(Control::Type::Label, "Caption");
  Control* array[3] = {f.addControl(Control::Type::Label, "Out", 2), f.addControl(Control::Type::Label, "Out", 0),
                       f.addControl(Control::Type::Label, "Out", 5)};
  Control* again = f.addControl(Control::Type::Label, "Out", 0);
  Control* below = f.addControl(Control::Type::Label, "Odd", -3);
  struct Case {
    const char* name;
    int index;
    Control* want;
  } cases[] = {
      {"Caption", -1, single}, {"Caption", 0, nullptr}, {"caption", -1, nullptr}, {"Out", 2, array[0]},
      {"Out", 0, array[1]},    {"Out", 5, array[2]},    {"Out", 1, nullptr},      {"Out", 6, nullptr},
      {"Out", -1, nullptr},    {"Odd", -3, below},      {"Odd", -1, nullptr},     {"None", -1, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(f.control(c.name, c.index), c.want) << c.name << " " << c.index;
  EXPECT_NE(f.control("Out", 0), again);
  EXPECT_EQ(f.controls().size(), 6u);
}

// A name asked for again is found as the first time: the same text, its
// copy, a text changed in place after it was asked with, a literal and a
// name first missing, then added.
TEST(FormModel, ANameAskedAgainFindsWhatItNamesNow) {
  FormContext ctx;
  FormModel f("Calc", &ctx);
  Control* lv = f.addControl(Control::Type::Label, "LValue");
  Control* cv = f.addControl(Control::Type::Label, "CValue");
  Control* out1 = f.addControl(Control::Type::Label, "Out", 1);

  const QString& literal = orv::literalText("LValue");
  EXPECT_EQ(f.control(literal), lv);
  EXPECT_EQ(f.control(literal), lv);
  EXPECT_EQ(f.control(QString(literal)), lv);
  EXPECT_EQ(f.control(literal, 1), nullptr);  // the same text at another index

  QString name = QStringLiteral("LValue");
  name.detach();
  EXPECT_EQ(f.control(name), lv);
  name[0] = QLatin1Char('C');  // its own copy changed: another name now
  EXPECT_EQ(f.control(name), cv);
  name.resize(3);  // "CVa"
  EXPECT_EQ(f.control(name), nullptr);

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(f.control(QStringLiteral("Out"), 1), out1);
    EXPECT_EQ(f.control(QStringLiteral("Out"), 2), nullptr);
  }
  Control* out2 = f.addControl(Control::Type::Label, "Out", 2);
  EXPECT_EQ(f.control(QStringLiteral("Out"), 2), out2);
  EXPECT_EQ(f.control(QString(), -1), nullptr);
  EXPECT_EQ(f.control(QStringLiteral(""), -1), nullptr);
}

// ---------------------------------------------------------------------------
// The missing-inputs list.

TEST(MissingFields, QuestionAndShowing) {
  Fixture f;
  int shows = 0, hides = 0;
  QObject::connect(&f.missing, &MissingFields::showRequested, [&] { ++shows; });
  QObject::connect(&f.missing, &MissingFields::hideRequested, [&] { ++hides; });
  EXPECT_EQ(f.missing.countItems(true), 0);
  EXPECT_EQ(shows, 0);
  auto* v = f.add("preheat_time");
  v->getValue(true);
  f.messenger.answer(msg::No);
  EXPECT_FALSE(f.missing.isEmpty(true));
  ASSERT_EQ(f.messenger.shown().size(), 1u);
  EXPECT_EQ(f.messenger.shown()[0].text, "Required fields are missing, do you wish to see the list ?");
  EXPECT_EQ(f.messenger.shown()[0].owner, "MissingFields");
  EXPECT_EQ(f.messenger.shown()[0].buttons, msg::YesNo);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(f.missing.isShown());
  f.messenger.answer(msg::Yes);
  EXPECT_FALSE(f.missing.isEmpty(true));
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(f.missing.countItems(true), 1);
  EXPECT_EQ(shows, 2);
  f.missing.reset();
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(f.missing.isShown());
  EXPECT_TRUE(f.missing.isEmpty(true));
  EXPECT_EQ(f.messenger.shown().size(), 2u);  // no question on an empty list
}

TEST(MissingFields, FollowingALineShowsTheScreenAndFlashesTheField) {
  Fixture f;
  auto* first = f.add("a", "2", ValueField::Numeric, ValueField::Input, "Same caption");
  auto* second = f.add("b", "2", ValueField::Numeric, ValueField::Input, "Same caption");
  auto* hidden = f.add("c", "2", ValueField::Numeric, ValueField::Input, "Hidden");
  first->getValue(true);
  second->getValue(true);
  hidden->getValue(true);
  ASSERT_EQ(f.missing.lines().size(), 2);  // duplicate description dropped
  f.form.setMinimized(true);
  ValueField* asked = nullptr;
  QObject::connect(&f.missing, &MissingFields::showOwnerRequested, [&](ValueField* x) { asked = x; });
  f.missing.follow(0);
  EXPECT_EQ(asked, first);
  EXPECT_FALSE(f.form.isMinimized());
  EXPECT_TRUE(f.form.isVisible());
  EXPECT_TRUE(first->isFlashing());
  EXPECT_FALSE(second->isFlashing());
  // An invisible field is not flashed, and nothing is said.
  hidden->setVisible(false);
  f.missing.follow(1);
  EXPECT_FALSE(hidden->isFlashing());
  EXPECT_TRUE(f.messenger.shown().empty());
  // A line whose field is gone cannot be followed.
  f.missing.add("Nowhere Screen : gone", nullptr);
  f.missing.follow(2);
  EXPECT_EQ(f.messenger.texts(), QStringList{"This field cannot be displayed"});
}
