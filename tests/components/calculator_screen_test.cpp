#include <gtest/gtest.h>

#include <QStringList>

#include "catalogue/selection_state.h"
#include "components/calculator_screen.h"
#include "components/calculator/component_calculator.h"
#include "core/forms/form_registry.h"
#include "frame/recording_canvas.h"
#include "qstring_print.h"
#include "scripted_messenger.h"
#include "fake_window_services.h"

using namespace orv;

namespace {

struct Calculator : ::testing::Test {
  test::ScriptedMessenger m;
  FormContext ctx;
  test::FakeWindowServices services;
  FormRegistry registry{&m};
  catalogue::SelectionState selection{nullptr, &registry, &m};
  FormModel advanced{QStringLiteral("Advanced"), &ctx};
  CalculatorScreen calc{&ctx, &services};
  QStringList calls;

  Calculator() {
    ctx.messenger = &m;
    for (const char* name : {"allow_inductor", "allow_transformer", "allow_cc"}) {
      ValueField::Definition d;
      d.name = QString::fromLatin1(name);
      d.valueType = ValueField::Text;
      advanced.addField(d)->setValue(Value(QStringLiteral("yes")));
    }
    CalculatorScreenParts parts;
    parts.selection = &selection;
    parts.advanced = &advanced;
    calc.setParts(parts);
  }
  void hookEverything(bool inductorOk, bool transformerOk, bool graphOk) {
    CalculatorScreenHooks& h = calc.hooks();
    h.designInductors = [this, inductorOk] { calls << "inductor"; return inductorOk; };
    h.designTransformer = [this, transformerOk] { calls << "transformer"; return transformerOk; };
    h.generateTimeDomain = [this, graphOk] { calls << "generate"; return graphOk; };
    h.drawTimeDomain = [this] { calls << "draw"; };
    h.unloadTimeDomain = [this] { calls << "unload graph"; };
    services.onConfigure = [this] { calls << "options"; };
    services.onPrintForm = [this](FormModel& f) { calls << "print " + f.name(); };
  }
  ValueField* field(const char* name) { return calc.form().field(QString::fromLatin1(name)); }
};

// The rectangle of a control in window twips, through its containers.
TwipsRect absolute(const FormModel& form, const Control& c) {
  TwipsRect r = c.geometry();
  for (Control* p = form.control(c.container()); p; p = form.control(p->container())) {
    r.left += p->geometry().left;
    r.top += p->geometry().top;
  }
  return r;
}

bool inside(const TwipsRect& inner, const TwipsRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

bool overlap(const TwipsRect& a, const TwipsRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

}  // namespace

TEST_F(Calculator, InputFieldsSitInTheirFramesWithTheirLabelsAndUnits) {
  struct Case {
    const char* frame;
    const char* caption;
    QStringList fields;
  };
  const Case cases[] = {
      {"frame_misc", "IC Parameters",
       {"cc_ct", "cc_deadtime", "cc_ignition_ramp_time", "cc_ROC", "cc_ignition_time", "cc_max_pfc_current"}},
      {"frame_preheat", "Lamp Preheat", {"cc_preheat_time", "cc_preheat_current"}},
      {"frame_operating_points", "Operating Points",
       {"cc_start_frequency", "cc_ignition_frequency", "cc_preheat_frequency", "cc_ignition_current",
        "cc_max_frequency", "cc_min_frequency", "cc_run_frequency"}},
      {"frame_phase_angle", "Phase Angle", {"cc_phimax", "cc_phimin"}},
  };
  FormModel& f = calc.form();
  for (const Case& c : cases) {
    Control* frame = f.control(c.frame);
    ASSERT_TRUE(frame) << c.frame;
    EXPECT_EQ(frame->container(), "ComponentCalculatorInputsTab");
    EXPECT_TRUE(frame->tag().contains('P')) << c.frame;  // printed
    QStringList inFrame, captions;
    for (Control* child : f.controlsIn(c.frame)) {
      if (child->type() == Control::Type::ValueField) inFrame << child->name();
      if (child->name() == "FrameCaption") captions << child->caption();
    }
    EXPECT_EQ(inFrame, c.fields) << c.frame;
    EXPECT_EQ(captions, QStringList{c.caption}) << c.frame;
  }
  EXPECT_EQ(field("cc_preheat_time")->label(), "Preheat Time ");
  EXPECT_EQ(field("cc_ct")->baseUnits(), "pF");
  EXPECT_EQ(field("cc_run_frequency")->baseUnits(), "KHz");
  EXPECT_EQ(field("cc_ignition_current")->baseUnits(), "Apk");
  EXPECT_EQ(field("cc_preheat_current")->baseUnits(), "Arms");
  EXPECT_EQ(field("cc_ct")->style(), ValueField::Input);
  // The two tabs and the engine's output fields on the second.
  EXPECT_EQ(f.control("ComponentCalculatorInputsTab")->container(), "calculator_tabstrip");
  EXPECT_EQ(f.control("outputs_frame")->container(), "ComponentCalculatorOutputsTab");
  for (int i = 0; i < components::kOutputFieldCount; ++i)
    EXPECT_EQ(f.field("CC_ShowOutputs", i)->container(), "outputs_frame") << i;
}

TEST_F(Calculator, EveryControlLiesInsideItsContainerAndClearOfItsNeighbours) {
  const FormModel& f = calc.form();
  const TwipsRect client = kCalculatorClientArea;
  for (Control* c : f.controls()) {
    const TwipsRect r = absolute(f, *c);
    Control* parent = f.control(c->container());
    EXPECT_TRUE(inside(r, parent ? absolute(f, *parent) : client)) << c->name().toStdString() << " " << c->index();
    // Output fields are stacked by the layout run, hidden until then.
    if (c->name() == "CC_ShowOutputs") continue;
    for (Control* other : f.controlsIn(c->container())) {
      if (other == c || other->name() == "CC_ShowOutputs" || other->name() == "FrameCaption") continue;
      if (c->name() == "FrameCaption") continue;
      // The two pages of the tab strip take turns in one place.
      if (c->container() == "calculator_tabstrip") continue;
      EXPECT_FALSE(overlap(c->geometry(), other->geometry()))
          << c->name().toStdString() << " / " << other->name().toStdString();
    }
  }
  // The output frame takes the layout's eleven rows with four new initials.
  const Control* out = f.control("outputs_frame");
  EXPECT_GE(out->geometry().height, 480 + 4 * 150 + 90 + 10 * 300 + 315);
}

TEST_F(Calculator, FileMenuAndToolbar) {
  QStringList items;
  for (const MenuItem& it : calc.fileMenu().items()) items << it.caption;
  EXPECT_EQ(items, (QStringList{"&Load Operating Points", "&Find Ideal Components", "&Design Ballast", "-", "&Print",
                                "-", "Configure", "&Close"}));
  EXPECT_EQ(calc.e24(), 1);
  // The options apply their choice; the first access loads the window.
  calc.setSeries(1, 0);
  EXPECT_TRUE(calc.isLoaded());
  EXPECT_EQ(calc.e12(), 1);
  EXPECT_EQ(calc.e24(), 0);
  calc.form().check("component_match_e24")->setValue(1);  // the user's click
  EXPECT_EQ(calc.e12(), 0);
  calc.load();
  EXPECT_EQ(calc.e24(), 1);
  EXPECT_FALSE(calc.controlBar().button("c_advanced")->visible);
  EXPECT_FALSE(calc.controlBar().button("c_simple")->visible);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(calc.controlBar().selector(k).enabled);
  // Every mirrored menu holds the toolbar's commands, none only its template.
  std::vector<MenuArray*> menus = calc.menuBar();
  ASSERT_EQ(menus.size(), 4u);
  for (size_t i = 1; i < menus.size(); ++i) EXPECT_FALSE(menus[i]->item(0)->visible) << menus[i]->title().toStdString();
}

TEST_F(Calculator, ButtonsAndMenuRunTheirSteps) {
  struct Case {
    bool inductorOk, transformerOk, graphOk;
    int button;  // -1: a File menu entry instead
    int menu;
    QStringList want;
  };
  const Case cases[] = {
      // Design Ballast stops quietly after a failed inductor design.
      {false, true, true, CalculatorScreen::DesignBallastButton, -1, {"inductor"}},
      {true, false, true, -1, CalculatorScreen::DesignBallast, {"inductor", "transformer"}},
      {true, true, true, CalculatorScreen::TimeDomainButton, -1, {"generate", "draw"}},
      {true, true, false, CalculatorScreen::TimeDomainButton, -1, {"generate", "unload graph"}},
      {true, true, true, -1, CalculatorScreen::PrintItem, {"print Calculator"}},
      {true, true, true, -1, CalculatorScreen::ConfigureItem, {"options"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    m.clear();
    hookEverything(c.inductorOk, c.transformerOk, c.graphOk);
    if (c.button >= 0)
      calc.buttonClick(c.button);
    else
      calc.fileMenu().trigger(c.menu);
    EXPECT_EQ(calls, c.want) << c.button << " " << c.menu;
    EXPECT_TRUE(m.shown().empty()) << m.texts().join(" | ").toStdString();
  }
  // Both designers passed but there is no calculation: said, not silent.
  calls.clear();
  hookEverything(true, true, true);
  EXPECT_FALSE(calc.designBallast());
  EXPECT_EQ(calls, (QStringList{"inductor", "transformer"}));
  EXPECT_TRUE(m.saw("component calculation is not yet available"));

  calc.form().show();
  calc.fileMenu().trigger(CalculatorScreen::CloseItem);
  EXPECT_FALSE(calc.form().isVisible());
}

TEST_F(Calculator, MissingDesignersStopOnlyTheDesignsThatNeedThem) {
  calc.hooks() = {};
  // No inductor designer while the design needs one.
  EXPECT_FALSE(calc.designBallast());
  EXPECT_TRUE(m.saw("inductor designer is not yet available"));
  m.clear();
  advanced.field("allow_inductor")->setValue(Value(QStringLiteral("no")));
  advanced.field("allow_transformer")->setValue(Value(QStringLiteral("No")));
  EXPECT_FALSE(calc.designBallast());
  EXPECT_EQ(m.texts(), QStringList{"The component calculation is not yet available"});
}

TEST_F(Calculator, IgnitionTimeFollowsPreheatTimeForTheICsThatTieThem) {
  struct Case {
    int target;
    const char* typed;
    double value;
    double preheatWant, ignitionWant;  // -1: empty
  };
  const Case cases[] = {
      {7, "cc_preheat_time", 1.0, 1.0, 0.4}, {7, "cc_ignition_time", 0.2, 0.5, 0.2},
      {8, "cc_preheat_time", 2.0, 2.0, 0.8}, {2, "cc_preheat_time", 1.0, 1.0, -1},
      {1, "cc_ignition_time", 0.2, -1, 0.2},
  };
  for (const Case& c : cases) {
    field("cc_preheat_time")->clear();
    field("cc_ignition_time")->clear();
    selection.setCurrentTarget(c.target);
    field(c.typed)->setValue(Value(c.value));
    const auto check = [&](const char* name, double want) {
      if (want < 0)
        EXPECT_TRUE(field(name)->isItEmpty()) << c.target << " " << name;
      else
        EXPECT_DOUBLE_EQ(field(name)->getValue().toDouble(), want) << c.target << " " << name;
    };
    check("cc_preheat_time", c.preheatWant);
    check("cc_ignition_time", c.ignitionWant);
  }
  // Emptying the preheat time leaves the ignition time.
  selection.setCurrentTarget(7);
  field("cc_preheat_time")->setValue(Value(1.0));
  field("cc_preheat_time")->clear();
  EXPECT_DOUBLE_EQ(field("cc_ignition_time")->getValue().toDouble(), 0.4);
}

TEST_F(Calculator, PrintsTheHeaderThenTheInputsAndTheOutputsTab) {
  struct Recorder : PrintService {
    QStringList steps;
    RecordingCanvas canvas;
    PrintCanvas& printer() override { return canvas; }
    void setGraphicsModes() override { steps << "modes"; }
    void printFormCaption(FormModel& f, bool details) override {
      steps << QString("caption %1 %2").arg(f.name()).arg(details);
    }
    void printFrame(FormModel&, const QString& container, double x, double y) override {
      steps << QString("%1 %2 %3").arg(container).arg(x).arg(y);
    }
    void printFormInfo(FormModel&, bool, double, double, const std::vector<FrameOffset>&) override { steps << "info"; }
    void endDoc() override { steps << "end"; }
  } printer;
  calc.printScreen(printer);
  EXPECT_EQ(printer.steps, (QStringList{"modes", "caption Calculator 1", "ComponentCalculatorInputsTab 500 1500",
                                        "ComponentCalculatorOutputsTab 500 7000", "end"}));
}
