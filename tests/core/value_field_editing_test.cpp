#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/forms/form_registry.h"
#include "core/vbnum.h"
#include "value_field_fixture.h"

using namespace orv;
using Fixture = test::ValueFieldForm;

// ---------------------------------------------------------------------------
// Stored properties, styles, editing, events, flash and printing.

namespace {
struct Events {
  int count = 0;
  Value last;
  void watch(ValueField* v) {
    QObject::connect(v, &ValueField::valueChanged, [this](const Value& x) {
      ++count;
      last = x;
    });
  }
};
}  // namespace

TEST(ValueField, StoredPropertiesReadDefaultsAndWriteEveryKey) {
  Fixture f;
  auto* v = f.add("x", "3", ValueField::Numeric, ValueField::Calculated, "Old");
  v->readProperties({});
  EXPECT_EQ(v->style(), ValueField::Input);
  EXPECT_EQ(v->valueType(), ValueField::Numeric);
  EXPECT_EQ(v->label(), "");
  EXPECT_EQ(v->baseUnits(), "pfx");
  EXPECT_EQ(v->roundPlaces(), "2");
  EXPECT_FALSE(v->fixBox());
  EXPECT_TRUE(v->isItEmpty());

  // Keys are matched without regard to case; the Fix box then decides the style.
  v->readProperties({{"vorvstyletype", 2}, {"VORVVALUETYPE", 1}, {"VorvValueLabel", "Run "},
                     {"VORVValuePostfix", "Hz"}, {"VORVRoundPlaces", ""}, {"VORVUseCheck", "True"}});
  EXPECT_EQ(v->style(), ValueField::Calculated);
  EXPECT_EQ(v->valueType(), ValueField::Text);
  EXPECT_EQ(v->label(), "Run ");
  EXPECT_EQ(v->roundDigits(), -1);
  EXPECT_TRUE(v->fixBox());
  EXPECT_FALSE(v->isFixed());
  const QVariantHash out = v->writeProperties();
  EXPECT_EQ(out.size(), 6);
  EXPECT_EQ(out.value("VORVValuePostfix").toString(), "Hz");
  EXPECT_EQ(out.value("VORVRoundPlaces").toString(), "");
  EXPECT_TRUE(out.value("VORVUseCheck").toBool());

  v->initNewField();
  EXPECT_EQ(v->roundPlaces(), "1");
  EXPECT_EQ(v->baseUnits(), "");
  EXPECT_FALSE(v->fixBox());
  EXPECT_EQ(v->style(), ValueField::Input);
  EXPECT_EQ(v->getValue().kind(), Value::Kind::Double);
  EXPECT_EQ(v->displayText(), "0");
}

TEST(ValueField, StylesLockRecolourAndAlign) {
  Fixture f;
  struct Case { int style; bool locked; uint32_t colour; } cases[] = {
      {ValueField::Input, false, ValueField::kWhite},
      {ValueField::Calculated, true, ValueField::kCalculatedBlue},
      {ValueField::CalculatedSI, true, ValueField::kCalculatedBlue}};
  for (auto c : cases) {
    auto* v = f.add(QString("s%1").arg(c.style), "2", ValueField::Numeric, c.style);
    EXPECT_EQ(v->isLocked(), c.locked) << c.style;
    EXPECT_EQ(v->isCentred(), c.locked) << c.style;
    EXPECT_EQ(v->boxColour(), c.colour) << c.style;
    // A locked box takes no edit and does not turn yellow, but still clicks.
    const int clicks = f.clicks;
    EXPECT_EQ(v->beginEdit(), !c.locked);
    EXPECT_EQ(v->boxIsYellow(), !c.locked);
    EXPECT_EQ(f.clicks, clicks + 1);
  }
}

TEST(ValueField, SiStyleScalesValueAndPrefixesUnits) {
  Fixture f;
  struct Case { double v; const char* units; const char* places; const char* text; const char* shown; } cases[] = {
      {45678, "Hz", "1", "45.7", "KHz"},   {1500000, "Hz", "2", "1.5", "M Hz"}, {0.05, "A", "2", "50", "mA"},
      {0.5, "A", "2", "0.5", "A"},         {0, "Hz", "1", "0", "Hz"},          {3.3e-9, "F", "", "3.3", "nF"},
      {-0.0012, "A", "", "-1.2", "mA"},    {1000, "Hz", "0", "1", "KHz"}};
  for (auto c : cases) {
    auto* v = f.add("si", c.places, ValueField::Numeric, ValueField::CalculatedSI);
    v->setBaseUnits(c.units);
    v->writeValue(Value(c.v));
    EXPECT_EQ(v->displayText(), c.text) << c.v;
    EXPECT_EQ(v->unitsText(), c.shown) << c.v;
    EXPECT_EQ(v->displayUnits(), QString(c.shown).trimmed()) << c.v;
  }
  auto* v = f.add("empty", "1", ValueField::Numeric, ValueField::CalculatedSI);
  EXPECT_EQ(v->displayText(), "");
  EXPECT_EQ(v->unitsText(), "Hz");
  // The stored value keeps base units; only the display is scaled.
  v->writeValue(Value(45678.0));
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 45678.0);
  EXPECT_EQ(v->printText(), "45.7 KHz");
}

// The box shows the field as it was at its last refresh, even when the
// texts are asked for later: a new style or locale alone reformats nothing.
// A field tells nothing while nothing is connected to it; whatever is
// connected, in any way and at any time, hears every change from then on
// and nothing once it is disconnected.
TEST(ValueField, EveryChangeReachesWhatIsConnectedToIt) {
  Fixture f;
  auto* v = f.add("heard", "1");
  v->setValue(Value(1.5));  // nobody connected yet
  int presentation = 0, ended = 0, changed = 0, values = 0;
  QObject::connect(v, &ValueField::presentationChanged, [&presentation] { ++presentation; });
  QObject::connect(v, &ValueField::editEnded, [&ended] { ++ended; });
  QObject::connect(v, &Control::changed, [&changed] { ++changed; });
  const QMetaObject::Connection c = QObject::connect(v, &ValueField::valueChanged, [&values] { ++values; });
  v->setValue(Value(2.5));
  EXPECT_EQ(values, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_GE(presentation, 1);
  v->setVisible(false);
  v->setCaption(QStringLiteral("Heard"));
  EXPECT_EQ(changed, 2);
  QObject::disconnect(c);
  v->setValue(Value(3.5));
  EXPECT_EQ(values, 1);
  EXPECT_EQ(ended, 2);
}

TEST(ValueField, ShownTextsAreThoseOfTheLastRefresh) {
  Fixture f;
  auto* v = f.add("late", "1");
  v->setValue(Value(45678.25));
  v->setStyle(ValueField::CalculatedSI);
  f.ctx.locale = QLocale(QLocale::German);
  EXPECT_EQ(v->displayText(), "45678.2");
  EXPECT_EQ(v->unitsText(), "Hz");
  v->setBaseUnits("A");  // a refresh: the new style and locale show
  EXPECT_EQ(v->displayText(), "45,7");
  EXPECT_EQ(v->unitsText(), "KA");
}

TEST(ValueField, FixBoxRule) {
  Fixture f;
  auto* plain = f.add("plain");
  EXPECT_FALSE(plain->isFixed());
  plain->setFixed(true);
  plain->setFixValue(true);
  EXPECT_FALSE(plain->isFixed());
  EXPECT_EQ(plain->captionLeft(), 0);

  auto* v = f.add("LValue", "2", ValueField::Numeric, ValueField::CalculatedSI);
  v->setFixBox(true);
  EXPECT_EQ(v->captionLeft(), 630);
  EXPECT_EQ(v->style(), ValueField::Calculated);  // unticked: calculated
  EXPECT_EQ(v->boxColour(), ValueField::kCalculatedBlue);
  v->setFixValue(true);
  EXPECT_TRUE(v->isFixed());
  EXPECT_EQ(v->style(), ValueField::Input);
  EXPECT_EQ(v->boxColour(), ValueField::kWhite);
  v->setFixed(false);
  EXPECT_EQ(v->style(), ValueField::Calculated);
  // The style is reapplied by setFixValue even when the tick does not change.
  v->setStyle(ValueField::Input);
  v->setFixed(false);
  EXPECT_EQ(v->style(), ValueField::Input);
  v->setFixValue(false);
  EXPECT_EQ(v->style(), ValueField::Calculated);
  // Without the box the field returns to its own style.
  v->setFixBox(false);
  EXPECT_EQ(v->style(), ValueField::CalculatedSI);
  EXPECT_EQ(v->captionLeft(), 0);
}

TEST(ValueField, EventsRaisedAndSuppressed) {
  Fixture f;
  auto* v = f.add("x");
  auto* src = f.add("src");
  src->setBaseUnits("mH");
  Events e;
  e.watch(v);
  struct Case { const char* what; std::function<void()> act; int events; } cases[] = {
      {"setValue", [&] { v->setValue(Value(1.0)); }, 1},
      {"setValue same value", [&] { v->setValue(Value(1.0)); }, 1},
      {"setValue suppressed", [&] { v->setValue(Value(2.0), true); }, 0},
      {"writeValue", [&] { v->writeValue(Value(3.0)); }, 1},
      {"copyFrom empty", [&] { v->copyFrom(*src); }, 1},
      {"clear", [&] { v->clear(); }, 0},
      {"multiplyValue", [&] { v->setValue(Value(2.0), true); v->multiplyValue(2); }, 0},
      {"setFixed/setFixValue", [&] { v->setFixBox(true); v->setFixed(true); v->setFixValue(false); }, 0},
      {"startFlash", [&] { v->startFlash(); v->flashTick(); }, 0},
      {"revert", [&] { v->setFixValue(true); v->beginEdit(); v->revertEdit(); }, 0},
      {"commit", [&] { v->beginEdit(); v->commitEdit("5"); }, 1},
      {"commit without an edit", [&] { v->commitEdit("6"); }, 0},
  };
  for (auto& c : cases) {
    const int before = e.count;
    c.act();
    EXPECT_EQ(e.count - before, c.events) << c.what;
  }
  // copyFrom took the source's units and stored 0 for its empty value.
  EXPECT_EQ(v->baseUnits(), "mH");
}

TEST(ValueField, CommittedEditsAndWhatTheyStore) {
  Fixture f;
  auto* v = f.add("x", "0");
  Events e;
  e.watch(v);
  struct Case { const char* typed; Value::Kind kind; double number; const char* shown; } cases[] = {
      {"2.5", Value::Kind::Double, 2, "2"},        {"3.5", Value::Kind::Double, 4, "4"},
      {" 12 ", Value::Kind::Double, 12, "12"},     {"1e3", Value::Kind::Double, 1000, "1000"},
      {"abc", Value::Kind::String, 0, "abc"},      {"1,5", Value::Kind::String, 0, "1,5"},
      {"   ", Value::Kind::Empty, 0, ""},          {"30000000", Value::Kind::Double, 3e7, "30000000"}};
  for (auto c : cases) {
    ASSERT_TRUE(v->beginEdit()) << c.typed;
    EXPECT_TRUE(v->boxIsYellow());
    v->commitEdit(c.typed);
    EXPECT_FALSE(v->isEditing());
    EXPECT_FALSE(v->boxIsYellow());
    EXPECT_EQ(v->rawValue().kind(), c.kind) << c.typed;
    EXPECT_EQ(e.last.kind(), c.kind) << c.typed;
    if (c.kind == Value::Kind::Double) {
      EXPECT_DOUBLE_EQ(v->rawValue().toDouble(), c.number) << c.typed;
    }
    EXPECT_EQ(v->displayText(), c.shown) << c.typed;
  }
  // Letters stay what the user typed and are not reported as empty.
  v->beginEdit();
  v->commitEdit("abc");
  EXPECT_FALSE(v->isItEmpty());
  EXPECT_EQ(e.last.toText(), "abc");

  // A text field trims; blank text counts as empty.
  auto* t = f.add("t", "2", ValueField::Text);
  t->beginEdit();
  t->commitEdit("  yes ");
  EXPECT_EQ(t->getValue().toText(), "yes");
  t->setValue(Value());
  EXPECT_TRUE(t->getValue().isEmpty());
  EXPECT_TRUE(t->isItEmpty());
}

TEST(ValueField, TwoDecimalsOfThirtyMillionKeepTheValue) {
  Fixture f;
  auto* v = f.add("x", "2");
  v->beginEdit();
  v->commitEdit("30000000.126");
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 30000000.13);
  v->writeValue(Value(5e12));
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 5e12);
}

TEST(ValueField, ProgrammaticStoreEndsARunningEdit) {
  Fixture f;
  auto* v = f.add("x");
  int ended = 0;
  QObject::connect(v, &ValueField::editEnded, [&] { ++ended; });
  v->beginEdit();
  v->setValue(Value(7.25));
  EXPECT_FALSE(v->isEditing());
  EXPECT_EQ(v->boxColour(), ValueField::kWhite);
  EXPECT_EQ(v->displayText(), "7.25");
  EXPECT_EQ(ended, 1);
  // A second commit from the view finds no edit and changes nothing.
  v->commitEdit("9");
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 7.25);
}

TEST(ValueField, RevertKeepsValueAndShownText) {
  Fixture f;
  auto* v = f.add("x");
  v->setValue(Value(1.5));
  v->beginEdit();
  const int clicks = f.clicks;
  v->revertEdit();
  EXPECT_EQ(f.clicks, clicks + 1);
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 1.5);
  EXPECT_EQ(v->displayText(), "1.5");
}

TEST(ValueField, WriteValueRefusesTextInNumericField) {
  Fixture f;
  auto* v = f.add("x", "1");
  v->writeValue(Value(2.25));
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 2.2);  // half to even
  EXPECT_THROW(v->writeValue(Value("abc")), VbError);
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 2.2);
  v->writeValue(Value("4.44"));
  EXPECT_DOUBLE_EQ(v->getValue().toDouble(), 4.4);
  auto* t = f.add("t", "1", ValueField::Text);
  t->writeValue(Value(2.25));
  EXPECT_EQ(t->getValue().kind(), Value::Kind::String);
  EXPECT_EQ(t->getValue().toText(), "2.25");
}

TEST(ValueField, MultiplyValue) {
  Fixture f;
  auto* t = f.add("t", "2", ValueField::Text);
  t->setValue(Value("abc"));
  EXPECT_EQ(t->multiplyValue(2), 0.0f);
  EXPECT_TRUE(f.messenger.saw("Error : Can only multiply value for numeric fields"));
  EXPECT_EQ(t->getValue().toText(), "abc");

  auto* v = f.add("x", "0");
  EXPECT_EQ(v->multiplyValue(3), 0.0f);
  EXPECT_TRUE(v->isItEmpty());
  v->setValue(Value(3.0));
  EXPECT_FLOAT_EQ(v->multiplyValue(0.41f), 1.23f);  // not rounded to 0 places
  EXPECT_EQ(v->getValue().kind(), Value::Kind::Single);
  EXPECT_EQ(v->displayText(), "1.23");
}

TEST(ValueField, MultiplyingANumericFieldThatHoldsNoUsableNumberKeepsItAndSaysSo) {
  const Value held[] = {Value("27,8"), Value("abc"), Value(std::numeric_limits<double>::infinity()),
                        Value(std::numeric_limits<double>::quiet_NaN()), Value(3e38)};
  for (const Value& h : held) {
    SCOPED_TRACE(h.toTextOrEmpty().toStdString());
    Fixture f;
    auto* v = f.add("x", "2");
    v->setValue(h);
    const Value before = v->rawValue();
    EXPECT_EQ(v->multiplyValue(2), 0.0f);  // never throws
    EXPECT_EQ(f.messenger.count("Error : Can only multiply value for numeric fields"), 1);
    // The message names the field, so the user can find what to correct.
    EXPECT_TRUE(f.messenger.saw("¬Advanced Screen : Preheat Time : ")) << f.messenger.texts().join("|").toStdString();
    EXPECT_EQ(v->rawValue().kind(), before.kind());
    EXPECT_EQ(v->rawValue().toTextOrEmpty(), before.toTextOrEmpty());
  }
  Fixture f;  // text that reads as a number is multiplied
  auto* v = f.add("x", "2");
  v->setValue(Value("27.8"));
  EXPECT_FLOAT_EQ(v->multiplyValue(2), 55.6f);
  EXPECT_TRUE(f.messenger.shown().empty());
}

TEST(ValueField, FlashBlinksFourTimesAndRestoresColour) {
  Fixture f;
  auto* v = f.add("x", "2", ValueField::Numeric, ValueField::Calculated);
  int starts = 0;
  QObject::connect(v, &ValueField::flashStarted, [&] { ++starts; });
  v->startFlash();
  QString pattern;
  for (int i = 0; i < 3; ++i) {
    v->flashTick();
    pattern += v->boxIsYellow() ? 'Y' : '-';
  }
  v->startFlash();  // running: not restarted
  EXPECT_EQ(v->flashCount(), 5);
  while (v->isFlashing()) {
    v->flashTick();
    pattern += v->boxIsYellow() ? 'Y' : '-';
  }
  EXPECT_EQ(pattern, "Y-Y-Y-Y-");
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(v->boxColour(), ValueField::kCalculatedBlue);
}

TEST(ValueField, PrintTextAndParentVisibility) {
  Fixture f;
  auto* frame = f.form.addControl(Control::Type::Frame, "Frame1");
  ValueField::Definition d;
  d.name = "lamp_current";
  d.label = "Lamp current ";
  d.units = "A";
  d.container = "Frame1";
  auto* v = f.form.addField(d);
  EXPECT_EQ(v->printText(), "A");
  v->setValue(Value(0.17));
  EXPECT_EQ(v->printText(), "0.17 A");
  EXPECT_EQ(v->valueLabelTrimmed(), "Lamp current");
  EXPECT_EQ(v->valueXPrintOffset(), 1950.0f);
  frame->setVisible(false);
  v->setVisible(false);
  v->ensureParentVisible();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(v->isVisible());
}

// A number set in a numeric field is stored as its text would read, without
// making the text: the same kind and bits, and the same events, as setting
// that text. Among them the numbers whose text does not read back as the
// number (single precision shown with 7 digits, doubles with 15), -0, the
// edges of double's range and values no text reads as a plain number.
TEST(ValueField, ANumberSetIsStoredAsItsTextReads) {
  const double dmax = std::numeric_limits<double>::max(), inf = std::numeric_limits<double>::infinity();
  const Value numbers[] = {
      Value(45678.25),  Value(0.1),        Value(1.0 / 3.0),  Value(-2.5e-7),       Value(123456789012345678.0),
      Value(1e21),      Value(-0.0),       Value(0.0),        Value(dmax),          Value(-dmax),
      Value(1e308),     Value(4.9e-324),   Value(2.2250738585072014e-308), Value(inf), Value(-inf),
      Value(std::numeric_limits<double>::quiet_NaN()),        Value(0.1f),  Value(3.14159274f),
      Value(-1e-30f),   Value(std::numeric_limits<float>::max()), Value(-0.0f), Value::fromInt(-40),
      Value(static_cast<int16_t>(7)),    Value(std::numeric_limits<float>::denorm_min()),
      // Doubles whose shortest text has 15 digits or fewer, and their
      // neighbours with 16 and 17.
      Value(0.3),       Value(0.1 + 0.2),  Value(1e23),       Value(9.999999999999999e22), Value(123456789012345.0),
      Value(999999999999999.9), Value(std::nextafter(1.0, 2.0)), Value(-1e-300), Value(12345.678901234567)};
  for (const char* places : {"", "0", "2", "5"}) {
    for (const Value& n : numbers) {
      SCOPED_TRACE(std::string(places) + " places, " + n.toText().toStdString());
      Fixture f;
      ValueField* direct = f.add("direct", places);
      ValueField* typed = f.add("typed", places);
      Events directEvents, typedEvents;
      directEvents.watch(direct);
      typedEvents.watch(typed);
      int directEnds = 0, typedEnds = 0;
      QObject::connect(direct, &ValueField::editEnded, [&] { ++directEnds; });
      QObject::connect(typed, &ValueField::editEnded, [&] { ++typedEnds; });
      direct->setValue(n);
      typed->setValue(Value(n.toText()));
      const Value& got = direct->rawValue();
      const Value& want = typed->rawValue();
      EXPECT_EQ(got.kind(), want.kind());
      if (got.isNumber() && want.isNumber()) {
        const double a = got.toDouble(), b = want.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " against " << b;
      } else {
        EXPECT_EQ(got.toTextOrEmpty(), want.toTextOrEmpty());
      }
      EXPECT_EQ(directEvents.count, typedEvents.count);
      EXPECT_EQ(directEnds, typedEnds);
      EXPECT_EQ(direct->displayText(), typed->displayText());
      // Without events, as the calculations store them.
      direct->setValue(n, true);
      EXPECT_EQ(directEvents.count, 1);
    }
  }
}
