#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "qstring_print.h"
#include "gui/control_metrics.h"
#include "gui/value_field_widget.h"
#include "scripted_messenger.h"

using namespace orv;
using orv::gui::ValueFieldWidget;

namespace {
struct Screen {
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  FormModel form{"Advanced", &ctx};
  QWidget window;
  QLineEdit other{&window};  // somewhere else to put the focus
  Screen() {
    ctx.missing = &missing;
    ctx.messenger = &messenger;
    ctx.locale = QLocale::c();
    new QVBoxLayout(&window);
    window.layout()->addWidget(&other);
  }
  ValueFieldWidget* add(const QString& name, int style = ValueField::Input, bool fix = false,
                        int valueType = ValueField::Numeric, const QString& units = "KHz") {
    ValueField::Definition d;
    d.name = name;
    d.label = "Preheat Frequency";
    d.units = units;
    d.valueType = valueType;
    d.geometry = {0, 0, 4440, 315};
    d.style = style;
    d.fixBox = fix;
    auto* w = new ValueFieldWidget(form.addField(d), &window);
    window.layout()->addWidget(w);
    return w;
  }
  void show() {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

void focus(QWidget* w) {
  w->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}
}  // namespace

TEST(ValueFieldWidget, TypingCommitsThroughTheModelAndEscReverts) {
  Screen s;
  auto* w = s.add("preheat_frequency");
  s.show();
  int events = 0;
  QObject::connect(w->field(), &ValueField::valueChanged, [&](const Value&) { ++events; });

  focus(w->box());
  ASSERT_TRUE(w->field()->isEditing());
  EXPECT_TRUE(w->box()->styleSheet().contains("#ffff00"));  // yellow while editing
  QTest::keyClicks(w->box(), "12.5");
  QTest::keyClick(w->box(), Qt::Key_Return);
  EXPECT_FALSE(w->field()->isEditing());
  EXPECT_DOUBLE_EQ(w->field()->getValue().toDouble(), 12.5);
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(w->box()->hasFocus());
  EXPECT_TRUE(w->box()->styleSheet().contains("#ffffff"));

  focus(w->box());
  ASSERT_TRUE(w->field()->isEditing());
  w->box()->selectAll();
  QTest::keyClicks(w->box(), "99");
  EXPECT_EQ(w->box()->text(), "99");
  QTest::keyClick(w->box(), Qt::Key_Escape);
  EXPECT_DOUBLE_EQ(w->field()->getValue().toDouble(), 12.5);
  EXPECT_EQ(w->box()->text(), "12.5");
  EXPECT_EQ(events, 1);
}

TEST(ValueFieldWidget, LeavingTheBoxCommits) {
  Screen s;
  auto* w = s.add("preheat_frequency");
  s.show();
  focus(w->box());
  QTest::keyClicks(w->box(), "45");
  focus(&s.other);
  EXPECT_FALSE(w->field()->isEditing());
  EXPECT_DOUBLE_EQ(w->field()->getValue().toDouble(), 45.0);
}

TEST(ValueFieldWidget, CalculatedBoxIsLockedAndFollowsTheModel) {
  Screen s;
  auto* w = s.add("run_frequency", ValueField::CalculatedSI);
  s.show();
  EXPECT_TRUE(w->box()->isReadOnly());
  EXPECT_TRUE(w->box()->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(w->box()->styleSheet().contains("#d0d0ff"));
  focus(w->box());
  EXPECT_FALSE(w->field()->isEditing());
  w->field()->setBaseUnits("Hz");
  w->field()->writeValue(Value(45000.0));
  EXPECT_EQ(w->box()->text(), "45");
  EXPECT_EQ(w->unitsLabel()->text(), "KHz");
}

TEST(ValueFieldWidget, FixBoxMovesCaptionAndSwitchesStyle) {
  Screen s;
  auto* plain = s.add("a");
  auto* w = s.add("LValue", ValueField::Calculated, true);
  s.show();
  EXPECT_FALSE(plain->fixCheck()->isVisible());
  EXPECT_EQ(plain->captionLabel()->x(), 0);
  EXPECT_TRUE(w->fixCheck()->isVisible());
  EXPECT_EQ(w->captionLabel()->x(), 42);  // 630 twips
  EXPECT_EQ(w->box()->geometry(), QRect(130, 2, 41, 19));
  EXPECT_TRUE(w->box()->isReadOnly());
  w->fixCheck()->click();
  EXPECT_TRUE(w->field()->isFixed());
  EXPECT_FALSE(w->box()->isReadOnly());
  w->field()->setFixed(false);
  EXPECT_FALSE(w->fixCheck()->isChecked());
  EXPECT_TRUE(w->box()->isReadOnly());
}

TEST(ValueFieldWidget, FlashRunsTheTimerAtThreeHundredMs) {
  Screen s;
  auto* w = s.add("a");
  w->field()->startFlash();
  EXPECT_TRUE(w->flashTimer().isActive());
  EXPECT_EQ(w->flashTimer().interval(), 300);
}

// A part text without units is shown whole: its box takes the units
// column; numbers, and texts with units, keep the standard box.
TEST(ValueFieldWidget, UnitlessTextBoxTakesTheUnitsColumn) {
  Screen s;
  struct Case { int type; const char* units; bool wide; };
  const Case cases[] = {{ValueField::Text, "", true}, {ValueField::Text, "mm", false}, {ValueField::Numeric, "", false}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    ValueFieldWidget* w = s.add(QString("f%1").arg(i++), ValueField::Calculated, false, c.type, c.units);
    w->field()->setValue(Value("10T+10T, 200T"));
    s.show();  // a field is laid out when it can be seen
    auto* box = w->findChild<QLineEdit*>("ValueTextBox");
    ASSERT_TRUE(box);
    const QLabel* units = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->geometry().left() > box->geometry().left()) units = l;
    ASSERT_TRUE(units);
    EXPECT_EQ(box->geometry().right() >= units->geometry().left(), c.wide);
    if (c.wide) {
      EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("10T+10T, 200T"));
    } else {
      EXPECT_LT(box->width(), box->fontMetrics().horizontalAdvance("10T+10T, 200T"));
    }
  }
}

// A unit with a prefix is written whole: "mOhm" and "KOhm" are wider than
// the units column, and take the room the field's place leaves beside it
// (the component calculator's outputs are that wide); in a field no wider
// than the design, the font steps down instead. Plain units keep the font.
TEST(ValueFieldWidget, UnitsAreNeverCutOff) {
  struct Case {
    const char* units;
    int placeWidth;  // twips
    bool shrinks;
  };
  const Case cases[] = {{"mOhm", 4440, false}, {"KOhm", 4440, false}, {"MOhm", 4440, false}, {"Ohm", 4440, false},
                        {"uSec", 3135, false}, {"mOhm", 3135, true},  {"KOhm", 3135, true},  {"Arms", 3135, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.units << " in " << c.placeWidth << " twips");
    Screen s;
    ValueField::Definition d;
    d.name = "out";
    d.units = c.units;
    d.geometry = {0, 0, c.placeWidth, 315};
    auto* w = new ValueFieldWidget(s.form.addField(d), &s.window);
    s.window.layout()->addWidget(w);
    s.show();
    QLabel* units = w->unitsLabel();
    ASSERT_EQ(units->text(), QString::fromLatin1(c.units));
    EXPECT_LE(units->fontMetrics().horizontalAdvance(units->text()), units->width());
    EXPECT_LE(units->geometry().right(), w->width() - 1);  // inside the field
    EXPECT_LE(w->width(), gui::px(c.placeWidth));          // and the field inside its place
    EXPECT_EQ(units->font().pixelSize() < 12, c.shrinks);
    EXPECT_GE(units->font().pixelSize(), 10);
  }
}

// A batch of designs writes the fields of hidden windows thousands of times:
// a hidden field is not laid out, measured or shaped at each change, only
// when it shows, and then as its model stands (here a prefixed unit that
// needs a wider units column).
TEST(ValueFieldWidget, AHiddenFieldLaysItselfOutWhenItShows) {
  Screen s;
  ValueField::Definition d;
  d.name = "out";
  d.units = "Ohm";
  d.style = ValueField::Calculated;
  d.geometry = {0, 0, 4440, 315};
  auto* w = new ValueFieldWidget(s.form.addField(d), &s.window);
  s.window.layout()->addWidget(w);
  const QRect before = w->unitsLabel()->geometry();
  for (int i = 0; i < 100; ++i) {
    w->field()->setBaseUnits(i % 2 ? "Ohm" : "MOhm");
    w->field()->writeValue(Value(1.5 + i));
  }
  w->field()->setBaseUnits("MOhm");
  EXPECT_EQ(w->unitsLabel()->geometry(), before);
  EXPECT_TRUE(w->unitsLabel()->text().isEmpty());

  s.show();
  QLabel* units = w->unitsLabel();
  EXPECT_EQ(units->text(), "MOhm");
  EXPECT_EQ(w->box()->text(), "100.5");
  EXPECT_GT(units->width(), before.width());
  EXPECT_LE(units->fontMetrics().horizontalAdvance(units->text()), units->width());
  EXPECT_LE(units->geometry().right(), w->width() - 1);
}
