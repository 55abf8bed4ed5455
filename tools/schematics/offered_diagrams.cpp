#include "offered_diagrams.h"

#include <map>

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

std::vector<DiagramSpec> offeredDiagrams(AppModel& app, QStringList* errors) {
  using namespace catalogue;
  const auto advanced = [&](const char* name) {
    ValueField* f = app.forms().field(QLatin1String(window::Advanced), QLatin1String(name));
    return f ? f->getValue() : Value();
  };
  std::map<QString, DiagramSpec> byName;
  const OfferedDesignWalk walk = forEachOfferedDesign(app.catalogue(), [&](const OfferedDesign& d) {
    DiagramSpec spec;
    spec.ic = app.selection().targetInfo(InfoTarget).toTextOrEmpty();
    spec.inputKey = advanced("line_input_schematic").toTextOrEmpty();
    spec.configCode = app.selection().configurationInfo(InfoCode);
    spec.name = display::Drawings::schematicName(spec.ic, isSwitchOn(advanced("allow_input")) ? spec.inputKey : QString(),
                                                 isSwitchOn(advanced("allow_config")) ? spec.configCode : QString());
    spec.references = app.screens().componentCalculator().stageReferences();
    spec.references.sort();
    auto [it, added] = byName.try_emplace(spec.name, spec);
    if (!added && (it->second.references != spec.references || it->second.inputKey != spec.inputKey ||
                   it->second.configCode != spec.configCode) &&
        errors)
      *errors << QStringLiteral("%1: designs with other stages or designators share this drawing (%2 / %3 / %4)")
                     .arg(spec.name, d.ic.name, d.input.name, d.configuration.pullDownName);
    return true;
  });
  // The designs after a failed selection would be other designs than their
  // names say: the diagrams stop there, and say so.
  if (!walk.notSelected.isEmpty() && errors)
    *errors << QStringLiteral("%1: could not be selected; the designs after it were not read").arg(walk.notSelected);
  std::vector<DiagramSpec> out;
  out.reserve(byName.size());
  for (auto& [name, spec] : byName) out.push_back(std::move(spec));
  return out;
}

}  // namespace orv::schematics
