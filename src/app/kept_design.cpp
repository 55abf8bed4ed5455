// The user's design taken before the self-test over the catalogue and put
// back after it: the run selects and calculates thousands of designs
// through the same windows, and left behind its last design, its history
// and its windows (the advanced screen hidden behind the main window).
#include "app/kept_design.h"

#include "app/app_model.h"
#include "catalogue/selection_state.h"
#include "components/calculator/component_calculator.h"
#include "core/forms/form_registry.h"
#include "core/forms/window_names.h"
#include "screens/design_restore.h"

namespace orv {

namespace {

// The windows that show the design, in the order they are put back: the
// design screens, whose values the others are made from, first.
constexpr const char* kDesignWindows[] = {
    window::Simple,          window::Advanced,          window::Calculator,       window::Inductor,
    window::Transformer,     window::BillOfMaterials,   window::GraphOperatingPoints, window::GraphTimeDomain,
    window::TimeDomainRcl,   window::ImageSchematic,    window::ImageLres,        window::ImagePfc,
    window::ImageTransformer, window::ImageBalanceTransformer, window::ValidateSchematic,
};

}  // namespace

void AppScreens::keepUserDesign() {
  auto kept = std::make_unique<KeptDesign>();
  catalogue::SelectionState& selection = app_.selection();
  for (int kind = 0; kind < 4; ++kind) kept->ids[static_cast<size_t>(kind)] = selection.currentItemId(kind).value_or(-1);
  for (const char* name : kDesignWindows)
    if (FormModel* form = app_.forms().find(QLatin1String(name)))
      kept->windows.push_back({FormState(*form), form->isVisible()});
  kept->variables = componentCalculator_->store();
  kept->bom = componentCalculator_->bomList();
  kept->shared = app_.designValues();
  kept->pfcTab = inductor_->tabVisible(QStringLiteral("output_tabstrip"), magnetics::InductorScreen::Pfc);
  kept->derivedMagnetisingCurrent = transformer_->derivedMagnetisingCurrent();
  kept_ = std::move(kept);
}

void AppScreens::putBackUserDesign() {
  if (!kept_) return;
  const std::unique_ptr<KeptDesign> kept = std::move(kept_);
  // The items as a stored calculation brings them back (their values and
  // the advanced screen's layout), then everything each window held.
  ReselectRequest request;
  request.advanced = &advanced_->form();
  for (int kind = 0; kind < 4; ++kind) request.ids[static_cast<size_t>(kind)] = kept->ids[static_cast<size_t>(kind)];
  request.refused = refusedItemMessages(QStringLiteral("The design before the check"));
  request.messenger = app_.config().messenger;
  request.owner = QLatin1String(window::Advanced);
  reselectItems(history_->designHooks(), request);
  componentCalculator_->store() = kept->variables;
  componentCalculator_->bomList() = kept->bom;
  app_.designValues() = kept->shared;
  inductor_->showPfcTab(kept->pfcTab);
  transformer_->putBackDerivedMagnetisingCurrent(kept->derivedMagnetisingCurrent);
  for (const KeptDesign::Window& w : kept->windows) w.state.putBack();
  // Whatever opened or closed in the meantime is as the user left it.
  for (const KeptDesign::Window& w : kept->windows)
    if (w.open && !w.state.form().isVisible()) app_.positions().showFormAtSavedPosition(w.state.form(), false);
  for (const KeptDesign::Window& w : kept->windows)
    if (!w.open && w.state.form().isVisible()) w.state.form().hide();
}

}  // namespace orv
