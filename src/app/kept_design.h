#pragma once
// What the self-test over the catalogue takes of the user's design before it
// runs and puts back after it (AppScreens::keepUserDesign): the four items,
// every window that shows the design with all it holds and whether it is
// open, what the component calculation holds (its variables and the bill of
// materials the diagram and the bill's window read), the values the
// subsystems share, and the designers' own state beside their windows.
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "app/app_screens.h"
#include "components/bom_list.h"
#include "components/variable_store.h"
#include "core/design_values.h"
#include "core/forms/form_state.h"

namespace orv {

struct AppScreens::KeptDesign {
  std::array<int, 4> ids{-1, -1, -1, -1};
  struct Window {
    FormState state;
    bool open;
  };
  std::vector<Window> windows;
  components::VariableStore variables;
  components::BomList bom;
  DesignValues shared;
  bool pfcTab = true;
  std::optional<Value> derivedMagnetisingCurrent;
};

}  // namespace orv
