#pragma once
// A stand-in for the advanced screen: a window named "Advanced" holding the
// value fields the catalogue writes, registered in its own registry.
#include <QStringList>
#include <memory>

#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"

namespace orv::test {

struct AdvancedFixture {
  // Numeric fields (two decimals, pfc_input_power with a Fix box) and text
  // fields; pass the names the test needs, or the defaults below.
  explicit AdvancedFixture(Messenger* messenger, const QStringList& numeric = defaultNumeric(),
                           const QStringList& text = defaultText())
      : missing(messenger) {
    context.messenger = messenger;
    context.missing = &missing;
    form = std::make_unique<FormModel>(QStringLiteral("Advanced"), &context);
    for (const QString& n : numeric) {
      ValueField::Definition d;
      d.name = n;
      d.label = n;
      d.fixBox = n == QLatin1String("pfc_input_power");
      form->addField(d);
    }
    for (const QString& n : text) {
      ValueField::Definition d;
      d.name = n;
      d.label = n;
      d.valueType = ValueField::Text;
      d.roundPlaces.clear();
      form->addField(d);
    }
    registry.add(form.get());
  }

  static QStringList defaultNumeric() {
    return {"max_preheat_voltage", "max_ignition_voltage", "running_lamp_voltage", "vmax", "vmin",
            "running_lamp_power",  "pmax",                 "pmin",                 "max", "min",
            "preheat_current",     "preheat_time",         "pfc_input_power",      "pfc_input_power_copy",
            "min_input_voltage",   "max_input_voltage",    "running_dc_bus_voltage",
            "running_dc_bus_voltage_mode", "preheat_dc_bus_voltage", "ignition_dc_bus_voltage",
            "max_dc_bus_voltage",  "min_dc_bus_voltage",   "ballast_run_frequency", "pfc_frequency",
            "preheat_frequency_vm"};
  }
  static QStringList defaultText() {
    return {"allow_advanced", "allow_input", "allow_config", "allow_cc", "allow_inductor",
            "allow_transformer", "line_input_pfc", "line_input_schematic", "lamp_hasrdc",
            "lamp_description"};
  }

  ValueField* field(const QString& name) const { return form->field(name); }
  double number(const QString& name) const { return form->field(name)->rawValue().toDouble(); }

  MissingFields missing;
  FormContext context;
  std::unique_ptr<FormModel> form;
  FormRegistry registry;
};

}  // namespace orv::test
