#include "offered_diagrams.h"

#include "app/app_model.h"
#include "app/app_screens.h"
#include "catalogue/browser_control.h"
#include "catalogue/offered_designs.h"
#include "catalogue/selection_state.h"
#include "components/calculator/component_calculator.h"
#include "core/design_switch.h"
#include "core/forms/form_registry.h"
#include "core/forms/window_names.h"
#include "display/drawings.h"

namespace orv::schematics {

DiagramSpec selectedDiagram(AppModel& app) {
  const auto advanced = [&](const char* name) {
    ValueField* f = app.forms().field(QLatin1String(window::Advanced), QLatin1String(name));
    return f ? f->getValue() : Value();
  };
  DiagramSpec spec;
  spec.ic = app.selection().targetInfo(InfoTarget).toTextOrEmpty();
  spec.inputKey = advanced("line_input_schematic").toTextOrEmpty();
  spec.configCode = app.selection().configurationInfo(catalogue::InfoCode);
  spec.name = display::Drawings::schematicName(spec.ic, isSwitchOn(advanced("allow_input")) ? spec.inputKey : QString(),
                                               isSwitchOn(advanced("allow_config")) ? spec.configCode : QString());
  return spec;
}

QStringList selectedDesignators(AppModel& app) {
  QStringList references = app.screens().componentCalculator().stageReferences();
  references.sort();
  return references;
}

void DiagramCollector::add(DiagramSpec spec, const catalogue::OfferedDesign& d) {
  auto [it, added] = byName_.try_emplace(spec.name, spec);
  if (!added && (it->second.references != spec.references || it->second.inputKey != spec.inputKey ||
                 it->second.configCode != spec.configCode))
    errors_ << QStringLiteral("%1: designs with other stages or designators share this drawing (%2 / %3 / %4)")
                   .arg(spec.name, d.ic.name, d.input.name, d.configuration.pullDownName);
}

std::vector<DiagramSpec> DiagramCollector::diagrams() const {
  std::vector<DiagramSpec> out;
  out.reserve(byName_.size());
  for (const auto& [name, spec] : byName_) out.push_back(spec);
  return out;
}

std::vector<DiagramSpec> offeredDiagrams(AppModel& app, QStringList* errors) {
  DiagramCollector collector;
  const catalogue::OfferedDesignWalk walk =
      catalogue::forEachOfferedDesign(app.catalogue(), [&](const catalogue::OfferedDesign& d) {
        DiagramSpec spec = selectedDiagram(app);
        spec.references = selectedDesignators(app);
        collector.add(std::move(spec), d);
        return true;
      });
  if (errors) {
    *errors << collector.errors();
    // The designs after a failed selection would be other designs than
    // their names say: the diagrams stop there, and say so.
    if (!walk.notSelected.isEmpty())
      *errors << QStringLiteral("%1: could not be selected; the designs after it were not read").arg(walk.notSelected);
  }
  return collector.diagrams();
}

}  // namespace orv::schematics
