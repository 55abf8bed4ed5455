#include "screens/advanced_form.h"
#include "core/forms/window_names.h"

#include <array>

namespace orv {

namespace {

using T = Control::Type;

// Value fields sit in rows of one column inside their frame; fields that are
// never shown together (run or dimming variants, current or voltage mode)
// share a row.
constexpr int kFieldLeft = 120;
constexpr int kFieldTop = 300;
constexpr int kFieldWidth = 4440;
constexpr int kFieldHeight = 315;
constexpr int kRowPitch = 360;
constexpr int kFrameWidth = 4680;
constexpr int kWideFrameWidth = 9480;
constexpr int kColumn1 = 120;
constexpr int kColumn2 = 4920;

constexpr int frameHeight(int rows) { return 435 + rows * kRowPitch; }
constexpr TwipsRect fieldRow(int row) { return {kFieldLeft, kFieldTop + row * kRowPitch, kFieldWidth, kFieldHeight}; }
constexpr TwipsRect frameAt(int left, int top, int rows, int width = kFrameWidth) {
  return {left, top, width, frameHeight(rows)};
}

constexpr ControlDef frame(const char* name, const char* container, int tab, const char* caption, bool printed,
                           TwipsRect g) {
  return {.type = T::Frame, .name = name, .container = container, .tab = tab, .caption = caption,
          .tag = printed ? "P" : "", .geometry = g};
}

// The label inside each frame that repeats the frame's caption.
constexpr ControlDef frameCaption(int index, const char* frameName, const char* caption, int frameWidth = kFrameWidth) {
  return {.type = T::Label, .name = "FrameCaption", .index = index, .container = frameName, .caption = caption,
          .geometry = {kFieldLeft, 30, frameWidth - 2 * kFieldLeft, 240}};
}

constexpr ControlDef input(const char* frameName, int row, const char* name, const char* label, const char* units,
                           const char* tip) {
  return {.type = T::ValueField, .name = name, .container = frameName, .caption = label, .units = units,
          .style = ValueField::Input, .places = "2", .toolTip = tip, .geometry = fieldRow(row)};
}

constexpr ControlDef output(const char* frameName, int row, const char* name, const char* label, const char* units,
                            int style, const char* places, bool fix, const char* tip) {
  return {.type = T::ValueField, .name = name, .container = frameName, .caption = label, .units = units,
          .style = style, .places = places, .fixBox = fix, .toolTip = tip, .geometry = fieldRow(row)};
}

// Hidden fields: the label is the field's own name.
constexpr ControlDef hidden(int row, const char* name, int valueType, const char* units, const char* tip) {
  return {.type = T::ValueField, .name = name, .container = "HiddenValues", .caption = name, .units = units,
          .style = ValueField::Calculated, .valueType = valueType, .places = "2", .toolTip = tip,
          .geometry = fieldRow(row)};
}

constexpr ControlDef stepButton(int index, const char* tip) {
  return {.type = T::Button, .name = "Command_Button", .index = index, .container = "frame_steps", .toolTip = tip,
          .geometry = {120 + index * 780, 120, 660, 660}};
}

constexpr int SI = ValueField::CalculatedSI;
constexpr int CALC = ValueField::Calculated;
constexpr int TEXT = ValueField::Text;
constexpr int NUM = ValueField::Numeric;

constexpr auto kDefinition = std::to_array<ControlDef>({
    // ---- input tab strip: "Ballast" and "Lamp" ----
    {.type = T::TabStrip, .name = "input_tabstrip", .tag = "P", .geometry = {120, 120, 4920, 6720}, .tabs = "Ballast|Lamp"},

    {.type = T::Label, .name = "InputInfo", .index = 0, .container = "input_tabstrip", .tab = 0,
     .caption = "Details Line", .geometry = {120, 420, kFrameWidth, 255}},
    frame("frame_bus_voltage", "input_tabstrip", 0, "Bus Voltage", true, frameAt(kColumn1, 780, 3)),
    frameCaption(0, "frame_bus_voltage", "Bus Voltage"),
    input("frame_bus_voltage", 0, "ignition_dc_bus_voltage", "Ignition DC Bus Voltage ", "VDC",
          "DC bus voltage while the lamp ignites"),
    input("frame_bus_voltage", 3, "min_dc_bus_voltage", "MIN% DC Bus Voltage ", "VDC",
          "DC bus voltage at the minimum dimming level"),
    input("frame_bus_voltage", 0, "running_dc_bus_voltage_mode", "Running DC Bus Voltage", "VDC",
          "DC bus voltage for every operating point of a voltage-mode heating configuration"),
    input("frame_bus_voltage", 1, "preheat_dc_bus_voltage", "Preheat DC Bus Voltage", "VDC",
          "DC bus voltage during preheat"),
    input("frame_bus_voltage", 2, "running_dc_bus_voltage", "Running DC Bus Voltage", "VDC",
          "DC bus voltage while the lamp runs"),
    input("frame_bus_voltage", 2, "max_dc_bus_voltage", "MAX% DC Bus Voltage", "VDC",
          "DC bus voltage at the maximum dimming level"),

    frame("frame_line_voltage", "input_tabstrip", 0, "Input Voltage", true, frameAt(kColumn1, 2775, 2)),
    frameCaption(1, "frame_line_voltage", "Input Voltage"),
    input("frame_line_voltage", 0, "max_input_voltage", "Maximum Input Voltage", "VAC",
          "Highest RMS line input voltage"),
    input("frame_line_voltage", 1, "min_input_voltage", "Minimum Input Voltage", "VAC",
          "Lowest RMS line input voltage"),

    frame("frame_frequency", "input_tabstrip", 0, "Frequency", true, frameAt(kColumn1, 5325, 1)),
    frameCaption(2, "frame_frequency", "Frequency"),
    input("frame_frequency", 0, "pfc_frequency", "Minimum PFC Frequency", "KHz",
          "The minimum PFC switching frequency at the minimum line input voltage"),

    frame("ballast_frame", "input_tabstrip", 0, "Ballast Frequency", true, frameAt(kColumn1, 4050, 2)),
    frameCaption(3, "ballast_frame", "Ballast Frequency"),
    input("ballast_frame", 0, "ballast_run_frequency", "Ballast Run Frequency", "KHz",
          "Lowest run frequency the half-bridge may be designed for"),
    input("ballast_frame", 1, "preheat_frequency_vm", "Preheat Frequency", "KHz",
          "Half-bridge frequency during voltage-mode preheat"),

    {.type = T::Label, .name = "InputInfo", .index = 1, .container = "input_tabstrip", .tab = 1,
     .caption = "Details Line", .geometry = {120, 420, kFrameWidth, 255}},
    frame("frame_dimming", "input_tabstrip", 1, "Dimming", true, frameAt(kColumn1, 3330, 6)),
    frameCaption(4, "frame_dimming", "Dimming"),
    input("frame_dimming", 0, "max", "MAX%", "%", "Maximum dimming level in percent of the lamp power"),
    input("frame_dimming", 1, "pmax", "PMAX%", "W", "Lamp power at the maximum dimming level"),
    input("frame_dimming", 2, "vmax", "VMAX%", "Vpk", "Peak lamp voltage at the maximum dimming level"),
    input("frame_dimming", 3, "min", "MIN%", "%", "Minimum dimming level in percent of the lamp power"),
    input("frame_dimming", 4, "pmin", "PMIN%", "W", "Lamp power at the minimum dimming level"),
    input("frame_dimming", 5, "vmin", "VMIN%", "Vpk", "Peak lamp voltage at the minimum dimming level"),

    frame("frame_run", "input_tabstrip", 1, "Run", true, frameAt(kColumn1, 3330, 2)),
    frameCaption(5, "frame_run", "Run"),
    input("frame_run", 0, "running_lamp_power", "Running Lamp  Power", "W", "Lamp power while running"),
    input("frame_run", 1, "running_lamp_voltage", "Running Lamp Voltage ", "Vpk", "Peak lamp voltage while running"),

    frame("frame_preheat", "input_tabstrip", 1, "Preheat", true, frameAt(kColumn1, 780, 3)),
    frameCaption(6, "frame_preheat", "Preheat"),
    input("frame_preheat", 0, "max_preheat_voltage", "Maximum Preheat Voltage", "Vpk",
          "Highest peak lamp voltage allowed during preheat (no glow before the filaments are hot)"),
    input("frame_preheat", 1, "preheat_time", "Preheat Time ", "Sec", "Duration of the filament preheat"),
    input("frame_preheat", 2, "preheat_current", "Preheat Current", "Arms", "RMS filament current during preheat"),

    frame("frame_ignition", "input_tabstrip", 1, "Ignition", true, frameAt(kColumn1, 2415, 1)),
    frameCaption(7, "frame_ignition", "Ignition"),
    input("frame_ignition", 0, "max_ignition_voltage", "Maximum Ignition Voltage", "Vpk",
          "Peak open-circuit voltage the tank must reach to ignite the lamp"),

    // ---- output tab strip: "Outputs" and the never-shown "Debug" ----
    {.type = T::TabStrip, .name = "output_tabstrip", .tag = "P", .geometry = {5160, 120, 9720, 6720}, .tabs = "Outputs|Debug"},

    {.type = T::Frame, .name = "OutputInfoFrame", .container = "output_tabstrip", .tab = 0,
     .geometry = {120, 420, kWideFrameWidth, 495}},
    {.type = T::Label, .name = "OutputInfo", .container = "OutputInfoFrame", .caption = "Output Information",
     .toolTip = "Current and previous calculations", .geometry = {120, 120, 8880, 255}},
    {.type = T::Label, .name = "ShowCalculationPulldown", .container = "OutputInfoFrame", .caption = "v",
     .toolTip = "Click here to select a previous calculation from the list", .geometry = {9060, 120, 300, 255}},

    frame("frame_operating_points", "output_tabstrip", 0, "Operating Points", true, frameAt(kColumn1, 1035, 10)),
    frameCaption(8, "frame_operating_points", "Operating Points"),
    output("frame_operating_points", 0, "start_frequency", "Start Frequency", "Hz", SI, "1", false,
           "Half-bridge frequency when the ballast starts"),
    output("frame_operating_points", 1, "preheat_frequency", "Preheat Frequency", "Hz", SI, "1", false,
           "Frequency that drives the preheat current through the filaments"),
    output("frame_operating_points", 2, "ignition_frequency", "Ignition Frequency", "Hz", SI, "1", false,
           "Frequency at which the unloaded tank reaches the ignition voltage"),
    output("frame_operating_points", 3, "max_frequency", "MAX % Frequency", "Hz", SI, "1", false,
           "Run frequency at the maximum dimming level"),
    output("frame_operating_points", 8, "min_frequency", "MIN % Frequency", "Hz", SI, "1", false,
           "Run frequency at the minimum dimming level"),
    output("frame_operating_points", 4, "lamp_resistance", "Lamp Resistance", "Ohm", CALC, "1", false,
           "Lamp modelled as a resistance while running"),
    output("frame_operating_points", 9, "lamp_resistance_min", "Lamp Resistance MIN%", "Ohm", SI, "1", false,
           "Lamp resistance at the minimum dimming level"),
    output("frame_operating_points", 5, "resonance_frequency", "Resonance Frequency", "Hz", SI, "1", false,
           "Resonance frequency of the unloaded tank"),
    output("frame_operating_points", 6, "preheat_voltage", "Preheat Voltage", "Vpk", SI, "1", false,
           "Peak lamp voltage during preheat"),
    output("frame_operating_points", 7, "ignition_current", "Ignition Current", "Apk", SI, "1", false,
           "Peak tank current at the ignition voltage"),
    output("frame_operating_points", 3, "run_frequency", "Run Frequency", "Hz", SI, "1", false,
           "Frequency at which the tank delivers the lamp power"),
    output("frame_operating_points", 4, "lamp_resistance_max", "Lamp Resistance MAX%", "Ohm", SI, "1", false,
           "Lamp resistance at the maximum dimming level"),

    frame("frame_tank_components", "output_tabstrip", 0, "Tank Components", true, frameAt(kColumn2, 1035, 2)),
    frameCaption(9, "frame_tank_components", "Tank Components"),
    output("frame_tank_components", 0, "LValue", "L", "mH", CALC, "2", true,
           "Resonant inductor; tick Fix to keep your own value"),
    output("frame_tank_components", 1, "CValue", "C", "nF", CALC, "2", true,
           "Resonant capacitor; tick Fix to keep your own value"),

    frame("frame_phase_angle", "output_tabstrip", 0, "Phase Angle", true, frameAt(kColumn2, 2310, 2)),
    frameCaption(10, "frame_phase_angle", "Phase Angle"),
    output("frame_phase_angle", 0, "PhiMaxValue", "PhiMax", "Deg", CALC, "1", false,
           "Phase of the tank current at the maximum dimming level"),
    output("frame_phase_angle", 1, "PhiMinValue", "PhiMin", "Deg", CALC, "1", false,
           "Phase of the tank current at the minimum dimming level"),

    frame("frame_pfc_ontime", "output_tabstrip", 0, "PFC On-time", true, frameAt(kColumn1, 5190, 1)),
    frameCaption(11, "frame_pfc_ontime", "PFC On-time"),
    output("frame_pfc_ontime", 0, "max_pfc_ontime", "MAX PFC On-time", "uSec", CALC, "1", false,
           "Longest on-time of the PFC switch, at the minimum line voltage"),

    frame("frame_pfc_input_power", "output_tabstrip", 0, "PFC Input Power", true, frameAt(kColumn2, 3585, 1)),
    frameCaption(12, "frame_pfc_input_power", "PFC Input Power"),
    output("frame_pfc_input_power", 0, "pfc_input_power", "Input Power", "W", CALC, "1", true,
           "Input power of the PFC stage; tick Fix to keep your own value"),

    frame("frame_pfc_components", "output_tabstrip", 0, "PFC Components", true, frameAt(kColumn2, 4500, 2)),
    frameCaption(13, "frame_pfc_components", "PFC Components"),
    output("frame_pfc_components", 0, "pfc_inductor", "PFC Inductor", "mH", CALC, "1", false,
           "Boost inductor of the PFC stage"),
    output("frame_pfc_components", 1, "max_pfc_current", "Max PFC Current", "Apk", CALC, "1", false,
           "Peak PFC inductor current at the minimum line voltage"),

    {.type = T::ListBox, .name = "CalculationPulldown", .container = "output_tabstrip", .tab = 0,
     .toolTip = "Select a previous calculations from the list", .geometry = {120, 915, kWideFrameWidth, 2340},
     .visible = false},

    frame("HiddenValues", "output_tabstrip", 1, "Calculation Values", false, frameAt(kColumn1, 420, 12, kWideFrameWidth)),
    frameCaption(14, "HiddenValues", "Internal Calculation Values", kWideFrameWidth),
    hidden(0, "allow_advanced", TEXT, "", "\"yes\" when the advanced screen may be used with this selection"),
    hidden(1, "allow_input", TEXT, "", "\"yes\" when a line input may be chosen for this IC"),
    hidden(2, "allow_config", TEXT, "", "\"yes\" when a lamp configuration may be chosen for this IC"),
    hidden(3, "allow_cc", TEXT, "", "\"yes\" when the component calculator window may be shown"),
    hidden(4, "allow_inductor", TEXT, "", "\"yes\" when the inductor designer runs"),
    hidden(5, "allow_transformer", TEXT, "", "\"yes\" when the transformer designer runs"),
    hidden(6, "line_input_pfc", TEXT, "", "\"yes\" when the line input has a power-factor-correction stage"),
    hidden(7, "line_input_schematic", TEXT, "", "Schematic name of the line input"),
    hidden(8, "lamp_hasrdc", TEXT, "", "\"yes\" when the lamp needs the RDC component"),
    hidden(9, "lamp_description", TEXT, "", "Description of the lamp"),
    hidden(10, "pfc_input_power_copy", NUM, "", "PFC input power of the line input, before configuration scaling"),
    hidden(11, "QL4030_DCOMP", NUM, "V", "Compensation value of the QL4030 PFC stage"),

    // ---- design steps ----
    {.type = T::Frame, .name = "frame_steps", .geometry = {120, 6960, 14760, 900}},
    stepButton(0, "Calculate Recommended Operating Points and Tank Components"),
    stepButton(1, "Display Operating Points Frequency Graph"),
    stepButton(2, "Inductor Calculator"),
    stepButton(3, "Transformer Calculator"),
    stepButton(4, "Component Calculator"),
});

}  // namespace

std::span<const ControlDef> advancedFormDefinition() { return kDefinition; }

std::unique_ptr<FormModel> createAdvancedForm(FormContext* context, QObject* parent) {
  auto form = std::make_unique<FormModel>(QLatin1String(window::Advanced), context, parent);
  form->setCaption(QString::fromUtf8(kAdvancedCaption));
  buildForm(*form, advancedFormDefinition());
  return form;
}

}  // namespace orv
