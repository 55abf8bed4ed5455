#include "app/app_screens.h"

#include "components/debug_utils.h"
#include "components/trace_viewer.h"

#include "app/app_model.h"
#include "app/kept_design.h"
#include "components/calculator/component_calculator.h"
#include "components/progress_screen.h"
#include "core/forms/window_names.h"
#include "catalogue/ic/target_traits.h"
#include "frame/load_inputs.h"
#include "core/services/messenger.h"
#include "core/services/services.h"
#include "core/services/standard_paths.h"

namespace orv {

AppScreens::AppScreens(AppModel& app) : windowServices(app, *this, webLinks), app_(app) {
  FormContext* ctx = &app.context();
  Messenger* messenger = app.config().messenger;
  simple_ = std::make_unique<SimpleScreen>(ctx, &windowServices, messenger);
  advanced_ = std::make_unique<AdvancedScreen>(ctx, &windowServices, messenger);
  calculator_ = std::make_unique<CalculatorScreen>(ctx, &windowServices);
  app.forms().add(&simple_->form());
  app.forms().add(&advanced_->form());
  app.forms().add(&calculator_->form());
  inductor_ = std::make_unique<magnetics::InductorScreen>(ctx, &windowServices);
  transformer_ = std::make_unique<magnetics::TransformerScreen>(ctx, &windowServices);
  app.forms().add(&inductor_->form());
  app.forms().add(&transformer_->form());
  printables.add(advanced_->form().name(), advanced_.get());
  printables.add(inductor_->form().name(), inductor_.get());
  printables.add(transformer_->form().name(), transformer_.get());

  PrintHeaderSource header;
  header.selection = [this](int kind) { return simple_->controlBar().getInfo(kind); };
  header.targetFullName = [this] { return app_.selection().targetInfo(InfoFullName).toTextOrEmpty(); };
  printing_ = std::make_unique<ScreenPrinting>(app.config().printerDialog, messenger, app.config().wait, &printables,
                                               std::move(header));
}

AppScreens::~AppScreens() {
  FormRegistry& forms = app_.forms();
  for (auto& v : viewers_) forms.remove(&v->form());
  if (validateSchematic_) forms.remove(&validateSchematic_->form());
  if (opGraph_) forms.remove(&opGraph_->form());
  if (about_) {
    forms.remove(&about_->form());
    forms.remove(&about_->teamForm());
  }
  if (progress_) forms.remove(&progress_->form());
  if (editUserData_) forms.remove(editUserData_.get());
  if (bom_) forms.remove(&bom_->form());
  if (debugUtils_) forms.remove(&debugUtils_->form());
  if (traceViewer_) {
    forms.remove(&traceViewer_->finder().form());
    forms.remove(&traceViewer_->form());
  }
  forms.remove(&transformer_->form());
  forms.remove(&inductor_->form());
  forms.remove(&calculator_->form());
  forms.remove(&advanced_->form());
  forms.remove(&simple_->form());
}

void AppScreens::wire() {
  Messenger* messenger = app_.config().messenger;
  search_ = std::make_unique<OperatingPointSearch>(advanced_->form(), app_.selection(), messenger,
                                                   &app_.missingFields(), graphPort_);
  search_->setDesignValues(&app_.designValues());
  history_ = std::make_unique<CalculationHistory>(&app_.forms(), messenger);
  projects_ = std::make_unique<ProjectFiles>(&app_.forms(), messenger);
  about_ = std::make_unique<AboutModel>(&app_.context(), app_.config().settings, app_.config().urlOpener);
  app_.forms().add(&about_->form());
  app_.forms().add(&about_->teamForm());

  wireToolbars();
  wireScreens();
  wireCalculation();
  wireComponentCalculator();
  wireCatalogueHooks();
  wireUserData();
  handOutPorts();
  wireGraphs();
  wireDisplay();

  app_.startupHooks().loadWebLinks = [this] { webLinks.load(app_.database(), app_.config().messenger); };
  app_.startupHooks().showStartScreen = [this](bool advanced) { showStartScreen(advanced); };
}

void AppScreens::wireToolbars() {
  // The five design screens' toolbars, each built when first reached.
  toolbars.setProvider(DesignToolbars::Simple, [this] {
    simple_->load();
    return &simple_->controlBar();
  });
  toolbars.setProvider(DesignToolbars::Advanced, [this] {
    advanced_->load();
    return &advanced_->controlBar();
  });
  toolbars.setProvider(DesignToolbars::Calculator, [this] {
    calculator_->load();
    return &calculator_->controlBar();
  });
  toolbars.setProvider(DesignToolbars::Inductor, [this] {
    inductor_->load();
    return &inductor_->controlBar();
  });
  toolbars.setProvider(DesignToolbars::Transformer, [this] {
    transformer_->load();
    return &transformer_->controlBar();
  });
  toolbars.setSimpleViewMenu(&simple_->viewMenu());
  // The re-check after a choice asks the catalogue about the IDs the simple
  // screen's selector bar shows; an empty or unreadable ID is no item.
  toolbars.checkAvailable = [this](int kind, const QString& id, bool autoselect) {
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    return app_.catalogue().checkAvailable(kind, ok ? std::optional<int>(n) : std::nullopt, autoselect);
  };
}

void AppScreens::setCalculatorPort(CalculatorPort* port) {
  calculatorPort_ = port ? port : &noCalculator_;
  handOutPorts();
}

void AppScreens::setDesignerPort(DesignerPort* port) {
  designerPort_ = port ? port : &noDesigners_;
  handOutPorts();
}

void AppScreens::setGraphPort(GraphPort* port) {
  graphPort_ = port ? port : &noGraphs_;
  handOutPorts();
}

void AppScreens::setDisplayPort(DisplayPort* port) {
  displayPort_ = port ? port : &noDisplay_;
  handOutPorts();
}

// The one place that tells the screens which ports to call; the catalogue's
// hooks and the options read the current port when they run.
void AppScreens::handOutPorts() {
  simple_->setPorts(designerPort_, calculatorPort_);
  advanced_->setPorts(designerPort_, graphPort_);
  if (search_) search_->setGraphPort(graphPort_);
  if (history_) history_->designHooks().graphs = graphPort_;
  if (projects_) projects_->designHooks().graphs = graphPort_;
}

void AppScreens::printForm(FormModel& form) { windowServices.printForm(form); }

void AppScreens::usePositions(WindowOps& ops) {
  ops.showAtSavedPosition = [this](FormModel& f, bool withSize, const QString& section) {
    app_.positions().showFormAtSavedPosition(f, withSize, section);
  };
  ops.savePosition = [this](FormModel& f, const QString& section) { app_.positions().saveFormPosition(f, section); };
}

void AppScreens::wireScreens() {
  WindowOps ops;
  usePositions(ops);

  SimpleScreen& simple = *simple_;
  simple.windowOps() = ops;
  simple.setAdvancedForm(&advanced_->form());
  simple.setBusyState(app_.config().busy);
  SimpleHooks& sh = simple.hooks();
  sh.enforceSettings = [this] { app_.options().enforceSettings(); };
  sh.calculateOperatingPoints = [this](bool advanced) { return search_->calculate(advanced); };
  sh.icWithoutOperatingPoints = [this] {
    const ic::TargetTraits* traits = ic::targetTraits(app_.selection().currentTarget());
    return traits && !traits->searched ? QString::fromLatin1(traits->name) : QString();
  };

  AdvancedScreen& adv = *advanced_;
  adv.windowOps() = ops;
  adv.setSelection(&app_.selection());
  adv.setRegistry(&app_.forms());
  adv.setSimpleForm(&simple.form());
  AdvancedHooks& ah = adv.hooks();
  ah.calculate = [this](bool advanced) { return search_->calculate(advanced); };
  ah.setCaption = [this] { history_->setCaption(); };
  ah.showCalculationRecord = [this](bool absolute, int n) { history_->showCalculationRecord(absolute, n); };
  ah.setupCalculationPulldown = [this](bool pull) { history_->setupCalculationPulldown(pull); };
  ah.mainButton = [this](int index) { simple_->mainButtonClick(index); };
  wireDesigners(ops);

  // The options' series choice goes into the calculator's option buttons.
  app_.options().hooks().calculatorSeries = [this](int e12, int e24) {
    calculator_->setSeries(e12, e24);
    calculatorPort_->setSeriesChoice(e12 == 1, e24 == 1);
  };
}

void AppScreens::wireDesigners(const WindowOps& ops) {
  const auto skippedCoresTold = std::make_shared<QStringList>();
  for (magnetics::DesignerScreen* w : {static_cast<magnetics::DesignerScreen*>(inductor_.get()),
                                       static_cast<magnetics::DesignerScreen*>(transformer_.get())}) {
    magnetics::DesignerServices& s = w->services();
    s.database = &app_.database();
    s.messenger = app_.config().messenger;
    s.missing = &app_.missingFields();
    s.advanced = &advanced_->form();
    s.windowOps = ops;
    s.designValues = &app_.designValues();
    s.skippedCoresTold = skippedCoresTold;
    s.currentTarget = [this] { return app_.selection().currentTarget(); };
    s.startupPeak = [this] { return startupChokePeak(); };
    s.loadInputs = [this](const QString& loadSet, bool skipSources) {
      if (!loadInputs_) return false;
      LoadInputsDesign design;
      design.icName = app_.selection().targetInfo(InfoTarget).toTextOrEmpty().trimmed();
      design.ignitionFollowsPreheat = ic::tiesIgnitionToPreheat(app_.selection().currentTarget());
      return loadInputs_->apply(loadSet, design, skipSources);
    };
  }
  designers_ = std::make_unique<magnetics::Designers>(*inductor_, *transformer_);
  setDesignerPort(designers_.get());
}

void AppScreens::holdBusyPointer(bool busy) {
  if (busy) {
    if (busyPointerHolds_++ == 0 && busyPointer) busyPointer(true);
  } else if (busyPointerHolds_ > 0 && --busyPointerHolds_ == 0 && busyPointer) {
    busyPointer(false);
  }
}

void AppScreens::wireCalculation() {
  OperatingPointHooks& oh = search_->hooks();
  oh.setBusy = [this](bool busy) { holdBusyPointer(busy); };
  // A new calculation is a new design: what was shown of the one before is
  // out of date until it is made again.
  oh.addCalculationRecord = [this] {
    app_.designStamp().advance();
    history_->addCalculationRecord();
  };
  oh.calculationCounter = [this] { return history_->calculationCounter(); };
  oh.optionTicked = [this](const QString& key) { return app_.options().isSet(key); };
  oh.currentConfigurationId = [this] { return advanced_->controlBar().getInfo(KindConfiguration, false); };
  oh.itemSelect = [this](int kind, int id) { return app_.catalogue().itemSelect(kind, id, {.suppressError = true}); };
  oh.standLimits = [this] {
    return componentCalculator_ ? componentCalculator_->standLimits() : components::StandLimits{};
  };

  DesignHooks design;
  design.itemSelect = [this](int kind, int id) {
    return app_.catalogue().itemSelect(kind, id, {.suppressError = true});
  };
  design.setFramesFromTabstrips = [this] { advanced_->setFramesFromTabstrips(); };
  design.setLayout = [this] { advanced_->setLayout(); };
  design.graphs = graphPort_;
  design.designChanged = [this] { app_.designStamp().advance(); };

  HistoryHooks hh;
  hh.selectorInfo = [this](int kind, bool asText) { return advanced_->controlBar().getInfo(kind, asText); };
  hh.configurationCode = [this] { return app_.selection().configurationInfo(catalogue::InfoCode); };
  hh.browserMenu = [this](bool reset, int tick, const QString& description) {
    advanced_->controlBar().createCalculationBrowserMenu(reset, tick, description);
  };
  history_->setHooks(hh);
  history_->setDesignHooks(design);

  ProjectHooks ph;
  ph.ensureWindow = [this](const QString& name) {
    const auto is = [&name](const char* w) { return name.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
    if (is(window::Advanced))
      advanced_->load();
    else if (is(window::Calculator))
      calculator_->load();
    else if (is(window::Inductor))
      designerPort_->loadInductor();
    else if (is(window::Transformer))
      designerPort_->loadTransformer();
    else if (is(window::GraphOperatingPoints))
      graphPort_->loadOperatingPointGraph();
    else if (is(window::GraphTimeDomain))
      graphPort_->loadTimeDomainGraph();
  };
  ph.selectorId = [this](int kind) { return simple_->controlBar().getInfo(kind, false); };
  ph.showWindow = [this](FormModel& f, bool withSize) { app_.positions().showFormAtSavedPosition(f, withSize); };
  ph.restoreCalculator = [this] { calculator_->restoreProjectDesign(); };
  ph.remakeTimeDomainGraph = [this] { calculator_->drawTimeDomain(); };
  ph.recordDesign = [this] { history_->addCalculationRecord(); };
  projects_->setHooks(ph);
  projects_->setDesignHooks(design);
}

void AppScreens::wireCatalogueHooks() {
  catalogue::CatalogueHooks& c = app_.catalogue().hooks();
  c.setInfoAll = [this](int kind, int id, const QString& text) { toolbars.setInfoAll(kind, id, text); };
  c.setAvailableAll = [this](SelectorAvailability allow) { toolbars.setAvailableAll(allow); };
  c.checkSelectionsAvailable = [this](int kind, bool autoselect) {
    return toolbars.checkSelectionsAvailable(kind, autoselect);
  };
  c.advancedReset = [this] { advanced_->reset(); };
  c.advancedSetLayout = [this] { advanced_->setLayout(); };
  c.setFramesFromTabstrips = [this] { advanced_->setFramesFromTabstrips(); };
  // A design that the self-test selects changes no window the user has
  // open or closed: the user's own design comes back into them.
  c.leaveAdvancedScreen = [this] {
    if (!keepsWindows_ && advanced_->form().isVisible()) advanced_->showSimpleScreen();
  };
  c.setMainButtonEnabled = [this](int button, bool enabled) { simple_->setMainButtonEnabled(button, enabled); };
  // The catalogue sits below the subsystems, so it reaches them through
  // these hooks, all filled from the ports here.
  c.calculatorReset = [this](bool loadOpPoints) { return calculatorPort_->reset(loadOpPoints); };
  c.resetBomList = [this] { calculatorPort_->resetBomList(); };
  c.unloadTimeDomainGraph = [this] {
    if (!keepsWindows_) graphPort_->unloadTimeDomainGraph();
  };
  c.hideInductorDesigner = [this] {
    if (!keepsWindows_) designerPort_->hideInductor();
  };
  c.hideTransformerDesigner = [this] {
    if (!keepsWindows_) designerPort_->hideTransformer();
  };
  app_.browserForm().hooks().showTabstripForSelection = [this](int kind) {
    advanced_->showTabstripForSelection(kind);
  };
  c.designChanged = [this] { app_.designStamp().advance(); };
}

void AppScreens::showStartScreen(bool advanced) {
  simple_->load();
  advanced_->load();
  FormModel& start = advanced ? advanced_->form() : simple_->form();
  app_.positions().showFormAtSavedPosition(start, false);
}

}  // namespace orv
