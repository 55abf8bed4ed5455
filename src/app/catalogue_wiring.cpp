// The catalogue's place in the application: the selection state, the
// catalogue engine and the item browser window, and the start-up hooks that
// make the four default selections through it.
#include "app/app_model.h"
#include "core/services/services.h"

namespace orv {

void AppModel::wireCatalogue() {
  selection_ = std::make_unique<catalogue::SelectionState>(&database_, &forms_, config_.messenger);
  catalogue_ = std::make_unique<catalogue::BrowserControl>(&database_, selection_.get(), config_.messenger,
                                                           config_.paths->assetsDir());
  browserForm_ = std::make_unique<catalogue::BrowserForm>(catalogue_.get(), &context_);
  forms_.add(browserForm_.get());

  catalogue_->hooks().startupComplete = [this] { return startupComplete_; };
  // Unloading the browser (the user lamp editor does after a change) drops
  // the cached groups, so the next use reads groups and rules afresh.
  connect(browserForm_.get(), &FormModel::unloadRequested, catalogue_.get(),
          [this] { catalogue_->resetGroupCache(); });
  auto& b = browserForm_->hooks();
  b.showAtSavedPosition = [this](FormModel& f) { positions_->showFormAtSavedPosition(f, false); };
  b.savePositionAndHide = [this](FormModel& f) { positions_->saveFormPosition(f); };

  // Start-up: Find by name and commit; a name that is not offered is
  // reported by Find and start-up goes on.
  startupHooks_.findDefaultSelection = [this](int kind, const QString& name) {
    catalogue_->find(-1, kind, name, false);
  };
  startupHooks_.performInitialisationAndChecking = [this] { catalogue_->performInitialisationAndChecking(); };
}

}  // namespace orv
