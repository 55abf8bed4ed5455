/*
 * Passes each window command on to the application model or the design screens, which do the work.
 * The target is looked up again at every call and nothing is cached here, so a command works on
 * whatever the model and screens hold at that moment. Only the project commands make a decision of
 * their own, before they reach the screens.
 */
#include "app/app_window_services.h"

#include "app/app_model.h"
#include "app/app_screens.h"
#include "catalogue/browser_control.h"
#include "catalogue/browser_form.h"
#include "core/options.h"
#include "core/services/messenger.h"
#include "core/services/services.h"

namespace orv {

// This pointer and the two below are handed on as configured, with no null check here.
Messenger* AppWindowServices::messenger() const { return app_.config().messenger; }
UrlOpener* AppWindowServices::urlOpener() const { return app_.config().urlOpener; }
BusyState* AppWindowServices::busyState() const { return app_.config().busy; }

void AppWindowServices::clickSound() { app_.clickSound().play(); }

void AppWindowServices::startBrowser(int kind, const QString& caption, int id) {
  app_.browserForm().startBrowser(kind, caption, id);
}

std::vector<SelectorEntry> AppWindowServices::listItems(int kind) {
  std::vector<catalogue::PullDownEntry> entries;
  app_.catalogue().setup(kind, &entries);
  // Keeps the catalogue's order and copies just text and id; no entries give an empty list.
  std::vector<SelectorEntry> out;
  for (const auto& e : entries) out.push_back({e.text, e.id});
  return out;
}

bool AppWindowServices::itemSelect(int kind, int id) {
  return app_.catalogue().itemSelect(kind, id, {.checkForConflicts = true});
}

std::optional<QString> AppWindowServices::currentTargetInfo(int field) {
  return app_.selection().targetInfo(field).toTextOrEmpty();
}

void AppWindowServices::printForm(FormModel& form) { screens_.printing().printForm(form); }

void AppWindowServices::configure() { app_.options().configShow(false); }

void AppWindowServices::projectCommand(bool save) {
  FileDialogs* dialogs = app_.config().fileDialogs;
  // Both branches below dereference the dialogs, so without them loading and saving end here with
  // a message.
  if (!dialogs) {
    app_.messenger().msg(QString(), QStringLiteral("Project files are not available without file dialogs"), msg::Ok,
                         0);
    return;
  }
  if (save)
    screens_.projects().saveProject(*dialogs);
  else
    screens_.projects().loadProject(*dialogs);
}

void AppWindowServices::quit() { app_.shutdown(); }

void AppWindowServices::showAbout() { screens_.about().showBox(); }

void AppWindowServices::startUpdateCheck() { screens_.about().startAboutUpdateCheck(); }

}  // namespace orv
