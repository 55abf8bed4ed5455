/*
 * Checks the Advanced form's definition against a hand-written contract. One test builds the form
 * and walks its value fields beside the kFields table, position by position. Another looks up tab
 * strips, frames, captions, the history list and the step buttons by name and index. The last
 * builds no form: it reads the raw control table from advancedFormDefinition and tests the
 * rectangles for fit and overlap. A control that is added, moved or reordered in the definition
 * may therefore need its row, index or exclusive pair changed here too.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/forms/missing_fields.h"
#include "screens/advanced_form.h"

using namespace orv;

namespace {

// One expected value field. The strings are compared exactly, so a trailing or doubled space, as
// in "Preheat Time " or "Running Lamp  Power", is part of the expectation and must not be tidied
// away.
struct FieldRow {
  const char* name;
  const char* frame;
  const char* label;
  const char* units;
  int style;
  // Compared as text with roundPlaces(), not as a number.
  const char* places;
  // Expects a Fix box beside the value. Three rows set it: LValue, CValue and pfc_input_power.
  bool fix;
  // True expects ValueField::Text, false ValueField::Numeric. The text rows all sit in
  // HiddenValues, but that frame also holds two numeric ones, so the frame alone does not decide
  // the type.
  bool text;
};

// The field names, labels and units are read by name all over the program
// and by the catalogue's rows; this list is the contract.
const FieldRow kFields[] = {
    {"ignition_dc_bus_voltage", "frame_bus_voltage", "Ignition DC Bus Voltage ", "VDC", 0, "2", false, false},
    {"min_dc_bus_voltage", "frame_bus_voltage", "MIN% DC Bus Voltage ", "VDC", 0, "2", false, false},
    {"running_dc_bus_voltage_mode", "frame_bus_voltage", "Running DC Bus Voltage", "VDC", 0, "2", false, false},
    {"preheat_dc_bus_voltage", "frame_bus_voltage", "Preheat DC Bus Voltage", "VDC", 0, "2", false, false},
    {"running_dc_bus_voltage", "frame_bus_voltage", "Running DC Bus Voltage", "VDC", 0, "2", false, false},
    {"max_dc_bus_voltage", "frame_bus_voltage", "MAX% DC Bus Voltage", "VDC", 0, "2", false, false},
    {"max_input_voltage", "frame_line_voltage", "Maximum Input Voltage", "VAC", 0, "2", false, false},
    {"min_input_voltage", "frame_line_voltage", "Minimum Input Voltage", "VAC", 0, "2", false, false},
    {"pfc_frequency", "frame_frequency", "Minimum PFC Frequency", "KHz", 0, "2", false, false},
    {"ballast_run_frequency", "ballast_frame", "Ballast Run Frequency", "KHz", 0, "2", false, false},
    {"preheat_frequency_vm", "ballast_frame", "Preheat Frequency", "KHz", 0, "2", false, false},
    {"max", "frame_dimming", "MAX%", "%", 0, "2", false, false},
    {"pmax", "frame_dimming", "PMAX%", "W", 0, "2", false, false},
    {"vmax", "frame_dimming", "VMAX%", "Vpk", 0, "2", false, false},
    {"min", "frame_dimming", "MIN%", "%", 0, "2", false, false},
    {"pmin", "frame_dimming", "PMIN%", "W", 0, "2", false, false},
    {"vmin", "frame_dimming", "VMIN%", "Vpk", 0, "2", false, false},
    {"running_lamp_power", "frame_run", "Running Lamp  Power", "W", 0, "2", false, false},
    {"running_lamp_voltage", "frame_run", "Running Lamp Voltage ", "Vpk", 0, "2", false, false},
    {"max_preheat_voltage", "frame_preheat", "Maximum Preheat Voltage", "Vpk", 0, "2", false, false},
    {"preheat_time", "frame_preheat", "Preheat Time ", "Sec", 0, "2", false, false},
    {"preheat_current", "frame_preheat", "Preheat Current", "Arms", 0, "2", false, false},
    {"max_ignition_voltage", "frame_ignition", "Maximum Ignition Voltage", "Vpk", 0, "2", false, false},
    {"start_frequency", "frame_operating_points", "Start Frequency", "Hz", 2, "1", false, false},
    {"preheat_frequency", "frame_operating_points", "Preheat Frequency", "Hz", 2, "1", false, false},
    {"ignition_frequency", "frame_operating_points", "Ignition Frequency", "Hz", 2, "1", false, false},
    {"max_frequency", "frame_operating_points", "MAX % Frequency", "Hz", 2, "1", false, false},
    {"min_frequency", "frame_operating_points", "MIN % Frequency", "Hz", 2, "1", false, false},
    {"lamp_resistance", "frame_operating_points", "Lamp Resistance", "Ohm", 1, "1", false, false},
    {"lamp_resistance_min", "frame_operating_points", "Lamp Resistance MIN%", "Ohm", 2, "1", false, false},
    {"resonance_frequency", "frame_operating_points", "Resonance Frequency", "Hz", 2, "1", false, false},
    {"preheat_voltage", "frame_operating_points", "Preheat Voltage", "Vpk", 2, "1", false, false},
    {"ignition_current", "frame_operating_points", "Ignition Current", "Apk", 2, "1", false, false},
    {"run_frequency", "frame_operating_points", "Run Frequency", "Hz", 2, "1", false, false},
    {"lamp_resistance_max", "frame_operating_points", "Lamp Resistance MAX%", "Ohm", 2, "1", false, false},
    {"LValue", "frame_tank_components", "L", "mH", 1, "2", true, false},
    {"CValue", "frame_tank_components", "C", "nF", 1, "2", true, false},
    {"PhiMaxValue", "frame_phase_angle", "PhiMax", "Deg", 1, "1", false, false},
    {"PhiMinValue", "frame_phase_angle", "PhiMin", "Deg", 1, "1", false, false},
    {"max_pfc_ontime", "frame_pfc_ontime", "MAX PFC On-time", "uSec", 1, "1", false, false},
    {"pfc_input_power", "frame_pfc_input_power", "Input Power", "W", 1, "1", true, false},
    {"pfc_inductor", "frame_pfc_components", "PFC Inductor", "mH", 1, "1", false, false},
    {"max_pfc_current", "frame_pfc_components", "Max PFC Current", "Apk", 1, "1", false, false},
    {"allow_advanced", "HiddenValues", "allow_advanced", "", 1, "2", false, true},
    {"allow_input", "HiddenValues", "allow_input", "", 1, "2", false, true},
    {"allow_config", "HiddenValues", "allow_config", "", 1, "2", false, true},
    {"allow_cc", "HiddenValues", "allow_cc", "", 1, "2", false, true},
    {"allow_inductor", "HiddenValues", "allow_inductor", "", 1, "2", false, true},
    {"allow_transformer", "HiddenValues", "allow_transformer", "", 1, "2", false, true},
    {"line_input_pfc", "HiddenValues", "line_input_pfc", "", 1, "2", false, true},
    {"line_input_schematic", "HiddenValues", "line_input_schematic", "", 1, "2", false, true},
    {"lamp_hasrdc", "HiddenValues", "lamp_hasrdc", "", 1, "2", false, true},
    {"lamp_description", "HiddenValues", "lamp_description", "", 1, "2", false, true},
    {"pfc_input_power_copy", "HiddenValues", "pfc_input_power_copy", "", 1, "2", false, false},
    {"QL4030_DCOMP", "HiddenValues", "QL4030_DCOMP", "V", 1, "2", false, false},
};

// Gives each test its own form. Members are destroyed in reverse order, so the form goes before
// the context it was created with, and the context before the MissingFields object it points to.
// Keep form declared last.
struct Fixture {
  MissingFields missing;
  FormContext ctx;
  std::unique_ptr<FormModel> form;
  Fixture() {
    ctx.missing = &missing;
    // Fixing the locale keeps number formatting the same on every machine that runs the tests.
    ctx.locale = QLocale::c();
    // The context is filled in first, so the form is not created against a context without its
    // MissingFields pointer.
    form = createAdvancedForm(&ctx);
  }
};

// True when the two rectangles share some area. The comparisons are strict, so controls that only
// touch do not count: with a at left 0, width 100 and b at left 100, the second test asks 100 <
// 100 and fails. Both rectangles must be measured from the same container for the answer to mean
// anything.
bool overlaps(const TwipsRect& a, const TwipsRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

}  // namespace

// Order is part of the contract: row i is held against field i, so inserting a field in the middle
// of the definition fails each later row until the table gets its row at the same place.
TEST(AdvancedForm, HoldsEveryFieldInControlOrderWithItsContract) {
  Fixture f;
  EXPECT_EQ(f.form->name(), "Advanced");
  EXPECT_EQ(f.form->caption(), "Calculate Operating Points & Tank Components");
  const auto fields = f.form->fields();
  // Must stop the test on a mismatch, because the loop runs to fields.size() and would otherwise
  // read past the end of kFields.
  ASSERT_EQ(fields.size(), std::size(kFields));
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldRow& r = kFields[i];
    const ValueField* v = fields[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(v->name(), r.name);
    // An index of -1 marks a control that is not a member of an indexed group such as FrameCaption
    // or Command_Button.
    EXPECT_EQ(v->index(), -1);
    EXPECT_EQ(v->container(), r.frame);
    EXPECT_EQ(v->label(), r.label);
    EXPECT_EQ(v->baseUnits(), r.units);
    EXPECT_EQ(v->fixBox(), r.fix);
    // A field with a Fix box shows as an unfixed (calculated) field at first.
    EXPECT_EQ(v->style(), r.style);
    EXPECT_EQ(v->roundPlaces(), r.places);
    EXPECT_EQ(v->valueType(), r.text ? ValueField::Text : ValueField::Numeric);
    // A new form starts with no values, the hidden calculation values included.
    EXPECT_TRUE(v->isItEmpty());
  }
}

// Ties each frame to its tab strip, its tab and its printed mark, then checks the controls that
// are not value fields.
TEST(AdvancedForm, FramesTabsAndArrays) {
  Fixture f;
  FormModel& m = *f.form;
  // Stops here if the strip is absent, since the next line dereferences the same lookup.
  ASSERT_NE(m.tabStrip("input_tabstrip"), nullptr);
  EXPECT_EQ(m.tabStrip("input_tabstrip")->tabs(), QStringList({"Ballast", "Lamp"}));
  EXPECT_EQ(m.tabStrip("output_tabstrip")->tabs(), QStringList({"Outputs", "Debug"}));

  // One expected frame. The tab counts from 0 within the named strip, and printed means that the
  // frame's tag is "P".
  struct FrameRow { const char* name; const char* caption; const char* strip; int tab; bool printed; };
  const FrameRow frames[] = {
      {"frame_bus_voltage", "Bus Voltage", "input_tabstrip", 0, true},
      {"frame_line_voltage", "Input Voltage", "input_tabstrip", 0, true},
      {"frame_frequency", "Frequency", "input_tabstrip", 0, true},
      {"ballast_frame", "Ballast Frequency", "input_tabstrip", 0, true},
      {"frame_dimming", "Dimming", "input_tabstrip", 1, true},
      {"frame_run", "Run", "input_tabstrip", 1, true},
      {"frame_preheat", "Preheat", "input_tabstrip", 1, true},
      {"frame_ignition", "Ignition", "input_tabstrip", 1, true},
      {"frame_operating_points", "Operating Points", "output_tabstrip", 0, true},
      {"frame_tank_components", "Tank Components", "output_tabstrip", 0, true},
      {"frame_phase_angle", "Phase Angle", "output_tabstrip", 0, true},
      {"frame_pfc_ontime", "PFC On-time", "output_tabstrip", 0, true},
      {"frame_pfc_input_power", "PFC Input Power", "output_tabstrip", 0, true},
      {"frame_pfc_components", "PFC Components", "output_tabstrip", 0, true},
      {"HiddenValues", "Calculation Values", "output_tabstrip", 1, false},
  };
  // The row number does double duty as the index of the frame's FrameCaption label, so the rows
  // must stay in the order of those labels and not merely list the right frames.
  for (int i = 0; i < int(std::size(frames)); ++i) {
    const FrameRow& r = frames[i];
    SCOPED_TRACE(r.name);
    Control* c = m.control(r.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type(), Control::Type::Frame);
    EXPECT_EQ(c->caption(), r.caption);
    EXPECT_EQ(c->container(), r.strip);
    // Compares two booleans, so an unprinted frame fails if it carries the "P" tag just as a
    // printed one fails without it.
    EXPECT_EQ(c->tag() == "P", r.printed);
    // The tab is read from the definition rather than from the live control, so this checks the
    // table itself.
    const ControlDef* d = findControlDef(advancedFormDefinition(), r.name);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tab, r.tab);
    // Each frame repeats its caption in its own FrameCaption label.
    Control* label = m.control("FrameCaption", i);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->container(), r.name);
    // Row 14 is HiddenValues, the one frame whose label differs from its caption: "Internal
    // Calculation Values" against "Calculation Values".
    EXPECT_EQ(label->caption(), i == 14 ? QString("Internal Calculation Values") : QString(r.caption));
  }
  // Fifteen frames use the indexes 0 to 14, so a label at 15 would belong to no frame in the
  // table.
  EXPECT_EQ(m.control("FrameCaption", 15), nullptr);

  // There is one details line for each input tab, and its index equals its tab: 0 for Ballast, 1
  // for Lamp.
  for (int i = 0; i < 2; ++i) {
    Control* info = m.control("InputInfo", i);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->caption(), "Details Line");
    EXPECT_EQ(findControlDef(advancedFormDefinition(), "InputInfo", i)->tab, i);
  }
  EXPECT_EQ(m.control("OutputInfo")->toolTip(), "Current and previous calculations");
  EXPECT_EQ(m.control("ShowCalculationPulldown")->caption(), "v");
  ComboModel* list = m.combo("CalculationPulldown");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->type(), Control::Type::ListBox);
  EXPECT_EQ(list->toolTip(), "Select a previous calculations from the list");
  // The history list starts hidden; it lies over the output frames and would cover them.
  EXPECT_FALSE(list->isVisible());

  const char* tips[] = {"Calculate Recommended Operating Points and Tank Components",
                        "Display Operating Points Frequency Graph", "Inductor Calculator", "Transformer Calculator",
                        "Component Calculator"};
  // The array position is the button's index, so the order of the tips fixes which step each
  // button stands for. Reordering the buttons changes what a click on a given index does.
  for (int i = 0; i < 5; ++i) {
    Control* b = m.control("Command_Button", i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type(), Control::Type::Button);
    EXPECT_EQ(b->container(), "frame_steps");
    EXPECT_EQ(b->toolTip(), tips[i]);
    // The buttons carry no text, which leaves the tooltip as their only wording.
    EXPECT_TRUE(b->caption().isEmpty());
  }
}

// The window is drawn from the table's geometry: every control must name a
// real container, sit inside it, and overlap a sibling only where the two
// are never shown together.
TEST(AdvancedForm, GeometryFitsAndSharesSlotsOnlyBetweenExclusiveControls) {
  const auto defs = advancedFormDefinition();
  // Each entry is "first|second" by control name, and the lookup below tries both orders, so a
  // pair is written once. A name followed by "|*" may overlap whatever shares its container and
  // tab. An entry only permits the overlap; that the two are not shown together is up to the
  // layout code.
  const QSet<QString> exclusive = {
      "ignition_dc_bus_voltage|running_dc_bus_voltage_mode",  // current vs voltage mode
      "running_dc_bus_voltage|max_dc_bus_voltage",            // fixed vs dimming IC
      "max_frequency|run_frequency",
      "lamp_resistance|lamp_resistance_max",
      "frame_dimming|frame_run",
      // The history list drops down over the output frames.
      "CalculationPulldown|*",
  };
  // Joins name and index, so members of a group stay distinct: InputInfo with index 1 becomes
  // "InputInfo1", while a control with index -1 keeps its bare name.
  auto key = [](const ControlDef& a) { return QString(a.name) + (a.index >= 0 ? QString::number(a.index) : ""); };
  QSet<QString> seen;
  for (const ControlDef& d : defs) {
    SCOPED_TRACE(d.name);
    EXPECT_FALSE(seen.contains(key(d))) << "duplicate control";
    seen.insert(key(d));
    EXPECT_GT(d.geometry.width, 0);
    EXPECT_GT(d.geometry.height, 0);
    // A control without a container lies directly on the window, so it is measured against the
    // client area and skips the parent checks, which would find no parent.
    if (QString(d.container).isEmpty()) {
      EXPECT_LE(d.geometry.left + d.geometry.width, kAdvancedClientArea.width);
      EXPECT_LE(d.geometry.top + d.geometry.height, kAdvancedClientArea.height);
      continue;
    }
    const ControlDef* parent = findControlDef(defs, d.container);
    // Stops the test on an unknown container name, since the parent is dereferenced from here on.
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(parent->type == Control::Type::Frame || parent->type == Control::Type::TabStrip);
    if (parent->type == Control::Type::TabStrip) {
      // Tab captions are held in one string parted by '|', so one bar means two tabs and the valid
      // numbers are 0 and 1.
      const int tabs = int(QString(parent->tabs).split('|').size());
      EXPECT_TRUE(d.tab >= 0 && d.tab < tabs);
    } else {
      // Only children of a tab strip belong to a tab. Fields inside a frame follow the frame, so
      // they must carry -1.
      EXPECT_EQ(d.tab, -1);
    }
    // The bus frame is laid out for its tallest form (four rows).
    const int parentHeight = QString(d.container) == "frame_bus_voltage" ? 1875 : parent->geometry.height;
    EXPECT_GE(d.geometry.left, 0);
    EXPECT_GE(d.geometry.top, 0);
    EXPECT_LE(d.geometry.left + d.geometry.width, parent->geometry.width);
    EXPECT_LE(d.geometry.top + d.geometry.height, parentHeight);
  }
  // Starting j at i + 1 visits each pair once and keeps a control from being compared with itself.
  for (size_t i = 0; i < defs.size(); ++i)
    for (size_t j = i + 1; j < defs.size(); ++j) {
      const ControlDef& a = defs[i];
      const ControlDef& b = defs[j];
      // Coordinates are relative to the container, so only siblings can be compared, and controls
      // on different tabs are not on screen together. Wrapping one side in QString makes this a
      // comparison of text, not of pointers.
      if (QString(a.container) != b.container || a.tab != b.tab) continue;
      // Copies, because the bus frame's height is raised for the comparison and the table must
      // stay as it is. Its neighbours have to clear the tall form as well.
      TwipsRect ga = a.geometry, gb = b.geometry;
      if (QString(a.name) == "frame_bus_voltage") ga.height = 1875;
      if (QString(b.name) == "frame_bus_voltage") gb.height = 1875;
      if (!overlaps(ga, gb)) continue;
      const QString pair = QString(a.name) + "|" + b.name;
      const QString pairR = QString(b.name) + "|" + a.name;
      const bool allowed = exclusive.contains(pair) || exclusive.contains(pairR) ||
                           exclusive.contains(QString(a.name) + "|*") || exclusive.contains(QString(b.name) + "|*");
      EXPECT_TRUE(allowed) << a.name << " overlaps " << b.name;
    }
}
