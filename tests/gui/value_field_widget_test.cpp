#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "gtest_qt.h"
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
  ValueFieldWidget* add(const QString& name, int style = ValueField::Input, bool fix = false) {
    ValueField::Definition d;
    d.name = name;
    d.label = "Preheat Frequency";
    d.units = "KHz";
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
