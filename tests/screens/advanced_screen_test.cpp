/*
 * Drives AdvancedScreen without a real window and checks how it reacts to selections, edits,
 * buttons, menus, closing and printing. The Screen fixture wires the form to a registry, a
 * selection state and a second form named Simple, and its select helper sets the inputs that
 * setLayout reads before running it. Layout tests then ask which controls are visible. The
 * remaining tests replace hooks, ports or the print service with recorders and compare the calls
 * that arrive, in order.
 */
#include <gtest/gtest.h>

#include "qstring_print.h"

#include "catalogue/selection_state.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/item_kind.h"
#include "fake_ports.h"
#include "scripted_messenger.h"
#include "screens/advanced_screen.h"
#include "frame/recording_canvas.h"
#include "frame/web_links.h"
#include "fake_window_services.h"

using namespace orv;

namespace {

// The complete wiring for one screen. Members are built in order, so the messenger and registry
// exist before the objects that take their addresses, and form can refer into screen.
struct Screen {
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  WebLinks links;
  test::FakeWindowServices services;
  FormRegistry registry{&messenger};
  catalogue::SelectionState selection{nullptr, &registry, &messenger};
  AdvancedScreen screen{&ctx, &services, &messenger};
  FormModel simple{"Simple", &ctx};
  FormModel& form = screen.form();

  Screen() {
    // The context was handed out by address while still bare, so it is completed here, before a
    // test touches a field.
    ctx.messenger = &messenger;
    ctx.missing = &missing;
    services.messages = &messenger;
    services.links = &links;
    registry.add(&simple);
    registry.add(&form);
    screen.setRegistry(&registry);
    screen.setSelection(&selection);
    screen.setSimpleForm(&simple);
  }
  // Sets a value silently: the second argument suppresses the change event, so nothing is laid out
  // or relabelled until the caller asks for it.
  void text(const char* name, const char* value) { form.field(name)->setValue(Value(value), true); }
  // Target index, line input with PFC, configuration index.
  void select(int target, bool pfc, int configuration, bool transformer = false) {
    selection.setCurrentTarget(target);
    selection.setCurrentConfiguration(configuration);
    // The differing case of "YES" and "no" here, and "yes" below, also exercises how the flags are
    // read.
    text("line_input_pfc", pfc ? "YES" : "no");
    text("allow_transformer", transformer ? "yes" : "no");
    screen.setLayout();
  }
  bool shown(const char* name, int index = -1) const { return form.control(name, index)->isVisible(); }
};

}  // namespace

// Nine targets fall into two families. Targets 2, 8 and 9 dim and show a pair of MAX and MIN
// fields where the others show one running field. Because the two sets share places on the form,
// each check is an equality that also demands the other set be hidden.
TEST(AdvancedLayout, FramesAndFieldsByTarget) {
  struct Case {
    int target;
    bool dimming;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{4, false}, Case{5, false},
                       Case{7, false}, Case{2, true}, Case{8, true}, Case{9, true}}) {
    // A new Screen for each case, since a layout can otherwise keep state from the previous
    // target.
    Screen s;
    s.select(c.target, true, 0);
    SCOPED_TRACE(c.target);
    EXPECT_EQ(s.shown("frame_run"), !c.dimming);
    EXPECT_EQ(s.shown("frame_dimming"), c.dimming);
    EXPECT_EQ(s.shown("frame_phase_angle"), c.dimming);
    for (const char* f : {"run_frequency", "running_dc_bus_voltage", "lamp_resistance"})
      EXPECT_EQ(s.shown(f), !c.dimming) << f;
    for (const char* f : {"max_frequency", "min_frequency", "max_dc_bus_voltage", "min_dc_bus_voltage",
                          "lamp_resistance_max", "lamp_resistance_min"})
      EXPECT_EQ(s.shown(f), c.dimming) << f;
    // Dimming needs one more row in the bus frame, so its height grows from 1515 to 1875, a step
    // of 360.
    EXPECT_EQ(s.form.control("frame_bus_voltage")->geometry().height, c.dimming ? 1875 : 1515);
    // Targets 5 and 9 lose the preheat points whichever family they are in: 5 is fixed, 9 dims.
    const bool noPreheat = c.target == 5 || c.target == 9;
    EXPECT_EQ(s.shown("preheat_frequency"), !noPreheat);
    EXPECT_EQ(s.shown("preheat_voltage"), !noPreheat);
    EXPECT_TRUE(s.shown("start_frequency"));
  }
}

// These targets match no rule for the frames, so the layout must be left alone rather than reset
// to a default.
TEST(AdvancedLayout, TargetSixAndUnknownTargetsKeepThePreviousLayout) {
  for (int target : {6, 10, -1}) {
    Screen s;
    // Starting from the dimming layout makes the check meaningful: had the second call applied the
    // fixed layout, frame_run would be showing.
    s.select(2, true, 0);  // a dimming IC first
    s.select(target, true, 0);
    EXPECT_TRUE(s.shown("frame_dimming")) << target;
    EXPECT_FALSE(s.shown("frame_run")) << target;
    EXPECT_TRUE(s.shown("max_frequency")) << target;
    EXPECT_EQ(s.form.control("frame_bus_voltage")->geometry().height, 1875) << target;
  }
}

// Two rules meet here. The PFC flag alone decides the four common controls, while the on-time
// frame needs the flag and a suitable target: target 3 shows it with PFC and hides it without. The
// label follows the target alone, so it reads "Minimum PFC Frequency" for target 3 even while
// hidden.
TEST(AdvancedLayout, PfcFramesAndFrequencyLabelByTarget) {
  const struct {
    int target;
    bool pfc;
    bool onTime;
    const char* label;
  } cases[] = {
      {1, false, false, "PFC Frequency"},
      {1, true, false, "PFC Frequency"},
      {3, true, true, "Minimum PFC Frequency"},
      {8, true, true, "Minimum PFC Frequency"},
      {3, false, false, "Minimum PFC Frequency"},
      {6, true, false, "PFC Frequency"},
  };
  for (const auto& c : cases) {
    Screen s;
    s.select(c.target, c.pfc, 0);
    SCOPED_TRACE(testing::Message() << c.target << " pfc " << c.pfc);
    for (const char* f : {"frame_pfc_components", "frame_pfc_input_power", "frame_frequency", "pfc_frequency"})
      EXPECT_EQ(s.shown(f), c.pfc) << f;
    EXPECT_EQ(s.shown("frame_pfc_ontime"), c.onTime);
    EXPECT_EQ(s.form.field("pfc_frequency")->label(), c.label);
  }
  // One Screen is reused on purpose, to show that the tooltip is switched back when the target
  // changes from 4 to 0.
  Screen s;
  s.select(4, true, 0);
  EXPECT_EQ(s.form.field("pfc_frequency")->toolTip(),
            "The minimum PFC switching frequency at the minimum line input voltage");
  s.select(0, true, 0);
  EXPECT_EQ(s.form.field("pfc_frequency")->toolTip(), "The PFC switching frequency at peak line input voltage");
}

// The heating mode is applied over the target's layout. In voltage mode the bus fields that target
// 2 would show disappear and a single running voltage replaces them, so the order of the two rules
// matters.
TEST(AdvancedLayout, HeatingModeOverridesTheBusFields) {
  Screen s;
  s.select(2, false, 1);  // dimming IC, voltage mode
  for (const char* f : {"preheat_current", "preheat_dc_bus_voltage", "ignition_dc_bus_voltage",
                        "max_dc_bus_voltage", "min_dc_bus_voltage", "running_dc_bus_voltage"})
    EXPECT_FALSE(s.shown(f)) << f;
  EXPECT_TRUE(s.shown("running_dc_bus_voltage_mode"));
  EXPECT_TRUE(s.shown("preheat_frequency_vm"));

  s.select(2, false, 2);  // current mode: the dimming bus fields come back from the target rule
  for (const char* f : {"preheat_current", "preheat_dc_bus_voltage", "ignition_dc_bus_voltage",
                        "max_dc_bus_voltage", "min_dc_bus_voltage"})
    EXPECT_TRUE(s.shown(f)) << f;
  EXPECT_FALSE(s.shown("running_dc_bus_voltage_mode"));
  EXPECT_FALSE(s.shown("preheat_frequency_vm"));

  // Voltage mode comes first so that the next line has something to keep. Configuration 7 must
  // neither restore the current-mode fields nor hide the voltage-mode ones.
  s.select(1, false, 1);
  s.select(1, false, 7);  // no heating mode: the voltage-mode layout stays
  EXPECT_FALSE(s.shown("preheat_current"));
  EXPECT_TRUE(s.shown("running_dc_bus_voltage_mode"));
}

TEST(AdvancedLayout, TransformerButtonDebugTabAndDisabledScreen) {
  Screen s;
  // Until the first layout the Debug tab is still present, so the later check proves that
  // setLayout removed it.
  EXPECT_TRUE(s.screen.tabVisible("output_tabstrip", 1));
  s.select(1, false, 0, true);
  EXPECT_TRUE(s.form.control("Command_Button", 3)->isEnabled());
  EXPECT_FALSE(s.screen.tabVisible("output_tabstrip", 1));
  EXPECT_TRUE(s.screen.tabVisible("output_tabstrip", 0));
  // Hiding the tab must not renumber the frames: HiddenValues still belongs to tab 1, and its
  // fields remain available to the program.
  EXPECT_EQ(s.form.control("HiddenValues")->tab(), 1);

  // While a project or history record reselects items, layout does nothing
  // but keep the Debug tab away.
  s.form.setEnabled(false);
  s.select(2, false, 0, false);
  // The selection now asks for a dimming target without a transformer, but the button and
  // frame_run still show the earlier choice because the form is disabled.
  EXPECT_TRUE(s.form.control("Command_Button", 3)->isEnabled());
  EXPECT_TRUE(s.shown("frame_run"));
  s.form.setEnabled(true);
  // Enabling the form does not lay it out by itself; the pending selection takes effect with this
  // call.
  s.screen.setLayout();
  EXPECT_FALSE(s.form.control("Command_Button", 3)->isEnabled());
  EXPECT_FALSE(s.shown("frame_run"));
}

// The units come from the text of the selected line input. "90 to 265VAC/500VDC" names both kinds
// and must give VAC, so a mere search for "VDC" would be wrong; only the plain "24VDC" gives VDC.
TEST(AdvancedLayout, TheLineInputLimitsCarryTheSupplysUnits) {
  struct Case {
    const char* input;
    const char* units;
  } cases[] = {
      {"24VDC", "VDC"},
      {"90 to 265VAC/500VDC", "VAC"},
      {"220 to 240VAC/400VDC", "VAC"},
      {"120VAC voltage doubler", "VAC"},
  };
  Screen s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The item has to be current before select runs the layout, which is what refreshes the units.
    s.selection.setCurrentItem(KindInput, 7, c.input);
    s.select(1, false, 0);
    for (const char* name : {"max_input_voltage", "min_input_voltage"}) {
      EXPECT_EQ(s.form.field(name)->unitsText(), c.units) << name;
      // What other windows fetch the value by stays as it was.
      EXPECT_EQ(s.form.field(name)->baseUnits(), "VAC") << name;
    }
  }
}

// The control bar's info is the source of both summaries. Kind 1 is the line input on the first
// tab and kind 2 the lamp on the second; the trailing space in the input's name is trimmed.
TEST(AdvancedScreen, SelectionSummaryAndTabForSelection) {
  Screen s;
  s.screen.setFramesFromTabstrips();
  EXPECT_EQ(s.form.control("InputInfo", 0)->caption(), "No Line Input Selected");
  EXPECT_EQ(s.form.control("InputInfo", 1)->caption(), "No Lamp Selected");
  s.screen.controlBar().setInfo(1, 3, "90 to 265VAC/500VDC ");
  s.screen.controlBar().setInfo(2, 17, "T5 28W");
  TabStripModel* tabs = s.form.tabStrip("input_tabstrip");
  s.screen.showTabstripForSelection(2);
  EXPECT_EQ(tabs->selected(), 1);
  EXPECT_EQ(s.form.control("InputInfo", 0)->caption(), "Line Input : 90 to 265VAC/500VDC");
  EXPECT_EQ(s.form.control("InputInfo", 1)->caption(), "Lamp : T5 28W");
  // Kind 0 belongs to neither input tab, so the Lamp tab stays selected.
  s.screen.showTabstripForSelection(0);
  EXPECT_EQ(tabs->selected(), 1);
  s.screen.showTabstripForSelection(1);
  EXPECT_EQ(tabs->selected(), 0);
  // A disabled form ignores the request: the tab stays at 0 although kind 2 would choose 1.
  s.form.setEnabled(false);
  s.screen.showTabstripForSelection(2);
  EXPECT_EQ(tabs->selected(), 0);
}

// Reset clears results but spares inputs and fixed values. LValue and CValue hold the same number
// and differ only in the fixed mark, so LValue goes and CValue stays; ballast_run_frequency stays
// without being fixed.
TEST(AdvancedScreen, ResetKeepsFixedValuesAndTheOnTime) {
  Screen s;
  for (const char* f : {"run_frequency", "PhiMaxValue", "pfc_inductor", "pfc_input_power", "LValue", "CValue",
                        "max_pfc_ontime", "ballast_run_frequency"})
    s.form.field(f)->setValue(Value(1.5), true);
  s.form.field("pfc_input_power")->setFixed(true);
  s.form.field("CValue")->setFixed(true);
  s.screen.reset();
  // The PFC on-time belongs to the previous design like the PFC inductor.
  for (const char* f : {"run_frequency", "PhiMaxValue", "pfc_inductor", "max_pfc_ontime", "LValue"})
    EXPECT_TRUE(s.form.field(f)->isItEmpty()) << f;
  for (const char* f : {"pfc_input_power", "CValue", "ballast_run_frequency"})
    EXPECT_FALSE(s.form.field(f)->isItEmpty()) << f;
  // A PFC input power the user did not fix is the previous design's.
  s.form.field("pfc_input_power")->setFixed(false);
  s.screen.reset();
  EXPECT_TRUE(s.form.field("pfc_input_power")->isItEmpty());
}

// Changing a level rewrites the labels that mention it, here and on the registered Calculator
// form. With max at 10, "MAX % Frequency" becomes "10% Frequency" and the lamp power label becomes
// "Lamp Power 10%".
TEST(AdvancedScreen, DimmingLevelsRelabelTheirFields) {
  Screen s;
  FormModel calculator("Calculator", &s.ctx);
  ValueField::Definition d;
  d.name = "cc_max_frequency";
  d.label = "MAX % Frequency";
  calculator.addField(d);
  // Must come before the first change of level, since the other form is reached through the
  // registry.
  s.registry.add(&calculator);

  s.form.field("max")->setValue(Value(10.0));
  EXPECT_EQ(s.form.field("max_frequency")->label(), "10% Frequency");
  EXPECT_EQ(calculator.field("cc_max_frequency")->label(), "10% Frequency");
  EXPECT_EQ(s.form.field("pmax")->label(), "Lamp Power 10%");
  EXPECT_EQ(s.form.field("vmax")->label(), "Lamp Voltage 10%");
  EXPECT_EQ(s.form.field("lamp_resistance_max")->label(), "Lamp Resistance 10%");

  // The same relabelling has to follow an edit by the user, and it touches only the MIN labels;
  // the MAX label keeps its 10%.
  s.form.field("min")->beginEdit();
  s.form.field("min")->commitEdit("2.5");
  EXPECT_EQ(s.form.field("min_frequency")->label(), "2.5% Frequency");
  EXPECT_EQ(s.form.field("pmin")->label(), "Lamp Power 2.5%");
  EXPECT_EQ(s.form.field("max_frequency")->label(), "10% Frequency");

  s.form.field("max")->setValue(Value(20.0), true);  // no event: no relabel
  EXPECT_EQ(s.form.field("pmax")->label(), "Lamp Power 10%");
}

// The label must repeat the box's text, not the typed text: under the German locale "12.5" is
// accepted, shown as "12,5", and the labels then read "12,5%". Formatting the number apart from
// the box could make the two disagree.
TEST(AdvancedScreen, DimmingLabelsWriteTheLevelAsItsBoxShowsIt) {
  struct Case {
    QLocale locale;
    const char* typed;
    const char* shown;  // in the box and in every label
  };
  const QLocale point(QLocale::English, QLocale::UnitedStates);
  const QLocale comma(QLocale::German, QLocale::Germany);
  for (const Case& c : {Case{point, "12.5", "12.5"}, Case{comma, "12,5", "12,5"}, Case{comma, "12.5", "12,5"},
                        Case{comma, "10", "10"}, Case{point, "7.25", "7.25"}, Case{comma, "0,5", "0,5"}}) {
    Screen s;
    // The form holds the context by address, so the locale can be changed after construction, as
    // long as it happens before the edit is read and displayed.
    s.ctx.locale = c.locale;
    FormModel calculator("Calculator", &s.ctx);
    ValueField::Definition d;
    d.name = "cc_min_frequency";
    d.label = "MIN % Frequency";
    calculator.addField(d);
    s.registry.add(&calculator);
    const std::string trace = (c.locale.name() + " " + c.typed).toStdString();
    s.form.field("min")->beginEdit();
    s.form.field("min")->commitEdit(c.typed);
    const QString t = QString::fromLatin1(c.shown);
    EXPECT_EQ(s.form.field("min")->displayText(), t) << trace;
    EXPECT_EQ(s.form.field("min_frequency")->label(), t + "% Frequency") << trace;
    EXPECT_EQ(calculator.field("cc_min_frequency")->label(), t + "% Frequency") << trace;
    EXPECT_EQ(s.form.field("pmin")->label(), "Lamp Power " + t + "%") << trace;
    EXPECT_EQ(s.form.field("vmin")->label(), "Lamp Voltage " + t + "%") << trace;
    EXPECT_EQ(s.form.field("lamp_resistance_min")->label(), "Lamp Resistance " + t + "%") << trace;
  }
}

// The button and the menu item for calculating must share one hook. The other buttons have nothing
// behind them yet, and each must say so once instead of failing silently.
TEST(AdvancedScreen, StepButtonsAndMissingParts) {
  Screen s;
  QStringList calls;
  s.screen.hooks().calculate = [&](bool advanced) {
    // QString::arg writes the boolean as a number, so true gives "calculate 1".
    calls << QString("calculate %1").arg(advanced);
    return true;
  };
  s.screen.commandButtonClick(AdvancedScreen::CalculateButton);
  s.screen.fileMenuClicked(AdvancedScreen::CalculateItem);
  EXPECT_EQ(calls, (QStringList{"calculate 1", "calculate 1"}));
  for (int i : {1, 2, 3, 4}) s.screen.commandButtonClick(i);
  EXPECT_EQ(s.messenger.count("is not yet available"), 4);

  FormModel calculator("Calculator", &s.ctx);
  // Once a form named Calculator is registered, the calculator command opens it instead of
  // reporting it as unavailable.
  s.registry.add(&calculator);
  s.screen.fileMenuClicked(AdvancedScreen::DesignCalculator);
  EXPECT_TRUE(calculator.isVisible());
}

// Once a subsystem fills its port, its button reaches it and nothing says
// "not available"; each button reaches only its own member.
TEST(AdvancedScreen, StepButtonsReachThePorts) {
  struct Case {
    int button;
    const char* call;
  } cases[] = {{1, "graph"}, {2, "inductor"}, {3, "transformer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Screen s;
    QStringList calls;
    test::FakeDesigners designers;
    test::FakeGraphs graphs;
    // The calculations succeed without logging, so the list holds just the step that opens each
    // designer or graph.
    designers.onCalculateInductors = designers.onCalculateTransformer = [](bool) { return true; };
    designers.onReInitialiseInductor = [&] { calls << "inductor"; };
    designers.onReInitialiseTransformer = [&] { calls << "transformer"; };
    graphs.onDrawOperatingPointGraph = [&] { calls << "graph"; };
    s.screen.setPorts(&designers, &graphs);
    s.screen.commandButtonClick(c.button);
    // Comparing the whole list also proves that no other port member was called.
    EXPECT_EQ(calls, QStringList{c.call});
    EXPECT_TRUE(s.messenger.shown().empty());
    // Null takes the ports away again: the list stays at one entry and the message appears instead
    // of a crash.
    s.screen.setPorts(nullptr, nullptr);  // the stand-ins again
    s.screen.commandButtonClick(c.button);
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(s.messenger.count("is not yet available"), 1);
  }
}

// The hook's first argument tells an absolute record number from a relative step. Choosing item 2
// of the menu asks for record 1 itself, while the plain buttons ask for -1 and 1 from the current
// record.
TEST(AdvancedScreen, ToolbarCommandsReachHistoryAndSimpleScreen) {
  Screen s;
  // The toolbar and menus exist only after load, so it comes before any command is sent to them.
  s.screen.load();
  std::vector<std::pair<bool, int>> records;
  s.screen.hooks().showCalculationRecord = [&](bool absolute, int n) { records.push_back({absolute, n}); };
  s.screen.controlBar().createCalculationBrowserMenu(false, -1, "#1");
  s.screen.controlBar().createCalculationBrowserMenu(false, -1, "#2");
  s.screen.controlBar().buttonMenuChosen("c_next", 2);
  s.screen.controlBar().buttonClicked("c_previous");
  s.screen.controlBar().buttonClicked("c_next");
  // Stops the test before the fixed positions 0 to 2 are read.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], std::make_pair(true, 1));
  EXPECT_EQ(records[1], std::make_pair(false, -1));
  EXPECT_EQ(records[2], std::make_pair(false, 1));

  s.form.show();
  // The View menu's "&Simple Display" reaches the same handler as the button.
  const MenuItem* simpleItem = nullptr;
  // The item is found by its tag, so its place in the menu may change without breaking the test.
  for (const MenuItem* it : s.screen.viewMenu().shownItems())
    if (it->tag == "c_simple") simpleItem = it;
  ASSERT_NE(simpleItem, nullptr);
  s.screen.viewMenu().trigger(simpleItem->index);
  EXPECT_FALSE(s.form.isVisible());
  EXPECT_TRUE(s.simple.isVisible());
}

// Loading twice must leave single entries: the exact lists and the count of 15 would fail if the
// second call appended to the menus again.
TEST(AdvancedScreen, LoadBuildsToolbarAndMenusOnce) {
  Screen s;
  // The links are set before load, which builds the web menu from them.
  s.links.setLinks({{"Maker", "https://example.com/"}});
  s.screen.load();
  s.screen.load();
  // The button for this very screen is disabled, as it would lead nowhere.
  EXPECT_FALSE(s.screen.controlBar().button("c_advanced")->enabled);
  EXPECT_TRUE(s.screen.controlBar().button("c_previous"));
  QStringList view, history, web;
  for (const MenuItem* it : s.screen.viewMenu().shownItems()) view << it->tag;
  for (const MenuItem* it : s.screen.historyMenu().shownItems()) history << it->tag;
  for (const MenuItem* it : s.screen.webLinksMenu().shownItems()) web << it->caption;
  EXPECT_EQ(view, (QStringList{"c_simple", "sep1"}));
  EXPECT_EQ(history, (QStringList{"c_previous", "c_next"}));
  EXPECT_EQ(web, (QStringList{"Maker"}));
  EXPECT_EQ(s.screen.fileMenu().count(), 15);
  EXPECT_TRUE(s.screen.fileMenu().item(12)->isSeparator());
}

// A close by the user is turned into hiding. True from queryUnload means the unload is cancelled,
// so the form survives with its values, here 1.2 in LValue; false lets it proceed when the program
// itself is ending.
TEST(AdvancedScreen, ClosingHidesAndReturnsToTheSimpleScreen) {
  Screen s;
  s.form.show();
  s.form.field("LValue")->setValue(Value(1.2));
  EXPECT_TRUE(s.screen.queryUnload(true));
  EXPECT_FALSE(s.form.isVisible());
  EXPECT_TRUE(s.simple.isVisible());
  EXPECT_EQ(s.form.field("LValue")->rawValue().toDouble(), 1.2);
  EXPECT_FALSE(s.screen.queryUnload(false));  // the program's own unload goes ahead

  QStringList saved;
  // Set only now, so the list records the unload below and nothing from the earlier hiding.
  s.screen.windowOps().savePosition = [&](FormModel& f, const QString&) { saved << f.name(); };
  s.form.unload();  // the end of the program saves the position
  EXPECT_EQ(saved, (QStringList{"Advanced"}));
}

namespace {
// Logs the print calls in order instead of drawing. Anything the screen does between two calls
// shows only through what the entries contain.
class RecordingPrinter : public PrintService {
 public:
  explicit RecordingPrinter(FormModel& f) : form(f) {}
  PrintCanvas& printer() override { return canvas; }
  void yield() override { log << "yield"; }
  void setGraphicsModes() override { log << "modes"; }
  void printFormCaption(FormModel& f, bool details) override {
    log << QString("caption %1 %2").arg(f.name()).arg(details);
  }
  void printFrame(FormModel& f, const QString& container, double x, double y) override {
    // Notes the tab selected at the moment of the call, which is how the log proves that the
    // screen switched tabs before printing. A container that is not a tab strip is logged as -1.
    const TabStripModel* t = f.tabStrip(container);
    log << QString("%1 tab %2 at %3,%4").arg(container).arg(t ? t->selected() : -1).arg(x).arg(y);
  }
  void printFormInfo(FormModel&, bool, double, double, const std::vector<FrameOffset>&) override { log << "info"; }
  void endDoc() override { log << "end"; }
  RecordingCanvas canvas;
  FormModel& form;
  QStringList log;
};
}  // namespace

// A tab strip prints only its selected tab, so the input strip is printed twice, side by side at x
// 500 and 6000, with the tab changed between. The output strip follows below at y 8500.
TEST(AdvancedScreen, PrintScreenPrintsBothInputTabsAndTheOutputs) {
  Screen s;
  // Starts on the second tab so that the last check can tell a restored selection from one left at
  // the first tab.
  s.form.tabStrip("input_tabstrip")->setSelected(1);
  RecordingPrinter p(s.form);
  s.screen.printScreen(p);
  // The full list fixes the order as well: graphics modes before anything is drawn, the caption
  // before the frames, and endDoc last. No "info" entry may appear.
  EXPECT_EQ(p.log, (QStringList{"yield", "modes", "caption Advanced 1", "input_tabstrip tab 0 at 500,1500",
                                "input_tabstrip tab 1 at 6000,1500", "output_tabstrip tab 0 at 500,8500", "end"}));
  EXPECT_EQ(s.form.tabStrip("input_tabstrip")->selected(), 1);
}
