#include <gtest/gtest.h>


#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "scripted_messenger.h"

using namespace orv;

namespace {
struct Fixture {
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  FormModel form{"Advanced", &ctx};
  int clicks = 0;
  Fixture() {
    ctx.missing = &missing;
    ctx.messenger = &messenger;
    ctx.clickSound = [this] { ++clicks; };
    ctx.locale = QLocale::c();
  }
  ValueField* add(const QString& name, const QString& places = "2", int type = ValueField::Numeric,
                  int style = ValueField::Input, const QString& label = "Preheat Time ") {
    ValueField::Definition d;
    d.name = name;
    d.label = label;
    d.units = "Hz";
    d.roundPlaces = places;
    d.valueType = type;
    d.style = style;
    return form.addField(d);
  }
};
}  // namespace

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
