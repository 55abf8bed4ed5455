#include "gui/program_windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <initializer_list>

#include "app/app_model.h"
#include "app/app_screens.h"
#include "components/debug_utils.h"
#include "components/trace_viewer.h"
#include "gui/shown_follower.h"
#include "gui/xbutton.h"

namespace orv::gui {

namespace {

// Lets the window events (timers, painting), not the user's input, through
// when a tenth of a second has passed since it last did: as often as a
// person can follow the names going by.
class FrameYield {
 public:
  static constexpr qint64 kFrameMs = 100;
  void operator()() {
    if (last_.isValid() && last_.elapsed() < kFrameMs) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    last_.start();
  }

 private:
  QElapsedTimer last_;
};

AdvancedWindowHooks historyListHooks(AppScreens& screens) {
  AdvancedWindowHooks hooks;
  hooks.historyLineClicked = [&screens](int row) { screens.history().calculationPulldownClick(row); };
  hooks.historyListLostFocus = [&screens] { screens.history().calculationPulldownLostFocus(); };
  return hooks;
}

}  // namespace

ProgramWindows::ProgramWindows(AppModel& model, const QString& assets)
    : model_(model),
      icons_(assets),
      missingFieldsWindow_(&model.missingFields()),
      mainWindow_(model.screens().simple(), &model.positions(), &icons_, assets),
      advancedWindow_(model.screens().advanced(), &model.positions(), &icons_, assets,
                      historyListHooks(model.screens())),
      calculatorWindow_(model.screens().calculator(), &model.positions(), &icons_, assets),
      progressWindow_(model.screens().progress()),
      inductorWindow_(model.screens().inductor(), &model.positions(), &icons_),
      editUserDataWindow_(model.screens().editUserData()),
      transformerWindow_(model.screens().transformer(), &model.positions(), &icons_),
      browserWindow_(model.browserForm(), assets),
      opGraphWindow_(model.screens().operatingPointGraph(), &model.positions()),
      bomWindow_(model.screens().billOfMaterials(), &model.positions(), &icons_),
      tdGraphWindow_(model.screens().timeDomainGraph(), &model.positions()),
      tdCircuitWindow_(model.screens().timeDomainGraph(), &model.positions(), assets),
      validateSchematicWindow_(model.screens().validateSchematic(), &model.positions()),
      aboutWindow_(model.screens().about()),
      teamWindow_(model.screens().about()),
      traceViewerWindow_(model.screens().traceViewer()),
      traceFindWindow_(model.screens().traceViewer().finder()),
      debugUtilsWindow_(model.screens().debugUtils()),
      splash_(model.splash()),
      options_(model.options()) {
  AppScreens& screens = model.screens();
  XButton::setDefaultClickSound([&model] { model.clickSound().play(); });
  mainWindow_.setCloseHandler([&model] {
    model.shutdown();
    return true;
  });
  for (auto v : {AppScreens::SchematicViewer, AppScreens::LresViewer, AppScreens::PfcViewer,
                 AppScreens::TransformerViewer, AppScreens::BalanceTransformerViewer})
    viewerWindows_.push_back(std::make_unique<ImageDisplayWindow>(screens.viewer(v), &model.positions(), &icons_));
  screens.printing().setRepaintWindows([] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->repaint();
  });
  screens.busyPointer = [](bool on) {
    if (on)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::restoreOverrideCursor();
  };
  screens.holdViews = [](bool hold) { ShownFollower::holdViews(hold); };
  // The checks and the self-test let the window events through as they go,
  // but not the user's clicks; ten times a second at most, since they ask
  // after every row or design, thousands of times a second, and painting
  // every shown window that often took far longer than the designs.
  screens.debugUtils().hooks().yield = [frame = FrameYield()]() mutable { frame(); };
  screens.simple().selfTestParts().yield = [frame = FrameYield()]() mutable { frame(); };
  // Windows that keep no saved place still open each at a place of its own.
  for (FormWindow* w : std::initializer_list<FormWindow*>{&options_, &traceViewerWindow_, &traceFindWindow_,
                                                         &debugUtilsWindow_, &editUserDataWindow_})
    w->setPlacer(&model.positions());
  options_.setCloseHandler([&model] {
    if (!model.options().queryUnload()) return false;  // hidden instead
    model.options().unload();
    return true;
  });
  // Saved places are kept on the screen's usable area.
  model.positions().setAvailableArea([this]() -> std::optional<TwipsRect> {
    const QScreen* s = mainWindow_.screen() ? mainWindow_.screen() : QGuiApplication::primaryScreen();
    if (!s) return std::nullopt;
    return twips::fromPx(&mainWindow_, s->availableGeometry());
  });
}

// The model may outlive the windows, and the click sound is every button's:
// the hooks that reach the main window and the model go with the windows.
ProgramWindows::~ProgramWindows() {
  model_.positions().setAvailableArea({});
  model_.screens().holdViews = {};
  XButton::setDefaultClickSound({});
}

}  // namespace orv::gui
