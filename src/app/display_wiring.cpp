// The picture viewers' place in the application: the five viewers (circuit
// diagram, resonant and PFC inductors, transformer, balance transformer),
// the drawings composed on them, and the display port that the progress
// window, the designers' datasheet buttons and the bill of materials call.
#include "app/app_model.h"
#include "app/app_screens.h"
#include "components/calculator/component_calculator.h"
#include "components/progress_screen.h"
#include "core/forms/window_names.h"
#include "core/services/standard_paths.h"
#include "display/drawing_paths.h"

namespace orv {

namespace {

class ViewersPort final : public DisplayPort {
 public:
  ViewersPort(display::Drawings& drawings, display::ImageDisplay& schematic, display::ValidateSchematic& check)
      : drawings_(drawings), schematic_(schematic), check_(check) {}
  void showLres() override { drawings_.showLres(); }
  void showPfc() override { drawings_.showPfc(); }
  void hidePfc() override { drawings_.hidePfc(); }
  void showTransformer() override { drawings_.showTransformer(); }
  void showBalanceTransformer() override { drawings_.showBalanceTransformer(); }
  void showSchematic() override { drawings_.showSchematic(); }
  bool schematicVisible() const override { return schematic_.form().isVisible(); }
  void moveSchematicTo(double x, double y) override { schematic_.moveDisplayTo(x, y); }
  bool bomCheckAvailable() const override { return true; }
  void checkBomAgainstSchematic() override { check_.check(); }
  bool bomCheckShown() const override { return check_.form().isVisible(); }

 private:
  display::Drawings& drawings_;
  display::ImageDisplay& schematic_;
  display::ValidateSchematic& check_;
};

}  // namespace

void AppScreens::wireDisplay() {
  Messenger* messenger = app_.config().messenger;
  WindowOps ops;
  usePositions(ops);
  const auto make = [&](const char* name) {
    auto v = std::make_unique<display::ImageDisplay>(QLatin1String(name), &app_.context(), &windowServices,
                                                     messenger);
    app_.forms().add(&v->form());
    printables.add(v->form().name(), v.get());
    v->windowOps() = ops;
    display::ImageDisplayHooks& h = v->hooks();
    h.dialogs = app_.config().fileDialogs;
    return v;
  };
  viewers_.push_back(make(window::ImageSchematic));
  viewers_.push_back(make(window::ImageLres));
  viewers_.push_back(make(window::ImagePfc));
  viewers_.push_back(make(window::ImageTransformer));
  viewers_.push_back(make(window::ImageBalanceTransformer));

  display::DrawingViewers v{viewers_[1].get(), viewers_[2].get(), viewers_[3].get(), viewers_[4].get(),
                            viewers_[0].get()};
  display::DrawingSources s;
  s.forms = &app_.forms();
  s.messenger = messenger;
  if (const Paths* paths = app_.config().paths) s.dir = display::drawingsDir(paths->assetsDir());
  s.configurationCode = [this] { return app_.selection().configurationInfo(catalogue::InfoCode); };
  s.heatingMode = [this] { return app_.selection().configurationInfo(catalogue::InfoHeating); };
  s.currentTarget = [this] { return app_.selection().currentTarget(); };
  s.targetName = [this] { return app_.selection().targetInfo(InfoTarget).toTextOrEmpty(); };
  s.bomEmpty = [this] { return componentCalculator_->bomList().isEmpty(); };
  s.calculateForSchematic = [this] { simple_->calculateSimple({.all = false, .bom = false, .inductor = false}); };
  drawings_ = std::make_unique<display::Drawings>(v, s);

  validateSchematic_ =
      std::make_unique<display::ValidateSchematic>(&app_.context(), messenger, bom_.get(), viewers_[0].get());
  app_.forms().add(&validateSchematic_->form());
  validateSchematic_->windowOps() = ops;
  display::ValidateSchematicHooks& vh = validateSchematic_->hooks();
  vh.targetName = s.targetName;
  vh.configurationCode = s.configurationCode;
  vh.advancedField = [this](const char* field) {
    ValueField* f = app_.forms().field(QLatin1String(window::Advanced), QLatin1String(field));
    return f ? f->getValue().toTextOrEmpty() : QString();
  };
  vh.dialogs = app_.config().fileDialogs;
  vh.opener = app_.config().localFileOpener;
  viewersPort_ = std::make_unique<ViewersPort>(*drawings_, *viewers_[0], *validateSchematic_);
  setDisplayPort(viewersPort_.get());

  components::ProgressViews& pv = progress_->views();
  pv.showSchematic = [this] { displayPort_->showSchematic(); };
  pv.showTransformer = [this] { displayPort_->showTransformer(); };
  pv.showBalanceTransformer = [this] { displayPort_->showBalanceTransformer(); };
  pv.showLres = [this] { displayPort_->showLres(); };
  pv.showPfc = [this] { displayPort_->showPfc(); };
  pv.hidePfc = [this] { displayPort_->hidePfc(); };
  inductor_->hooks().showDatasheet = [this](int drawing) {
    if (drawing == 1)
      displayPort_->showPfc();
    else
      displayPort_->showLres();
  };
  transformer_->hooks().showDatasheet = [this](int) { displayPort_->showTransformer(); };
  bom_->hooks().schematicVisible = [this] { return displayPort_->schematicVisible(); };
  bom_->hooks().moveSchematicTo = [this](double x, double y) { displayPort_->moveSchematicTo(x, y); };
}

}  // namespace orv
