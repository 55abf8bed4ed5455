#include "frame/window_services.h"

#include "core/services/messenger.h"
#include "core/wait_model.h"

namespace orv {

bool WindowServices::isBusy() const {
  const BusyState* busy = busyState();
  return busy && busy->isBusy();
}

void UnavailableWindowServices::notAvailable(const QString& what) const {
  if (Messenger* m = messenger()) m->msg(QString(), what + QStringLiteral(" is not yet available"), msg::Ok, 0);
}

void UnavailableWindowServices::startBrowser(int, const QString&, int) {
  notAvailable(QStringLiteral("The item browser"));
}

bool UnavailableWindowServices::itemSelect(int, int) {
  notAvailable(QStringLiteral("Choosing items"));
  return false;
}

std::optional<QString> UnavailableWindowServices::currentTargetInfo(int) {
  notAvailable(QStringLiteral("The IC information"));
  return std::nullopt;
}

void UnavailableWindowServices::printForm(FormModel&) { notAvailable(QStringLiteral("Printing")); }
void UnavailableWindowServices::configure() { notAvailable(QStringLiteral("The options window")); }
void UnavailableWindowServices::loadProject() { notAvailable(QStringLiteral("Loading projects")); }
void UnavailableWindowServices::saveProject() { notAvailable(QStringLiteral("Saving projects")); }
void UnavailableWindowServices::quit() { notAvailable(QStringLiteral("Quitting from here")); }
void UnavailableWindowServices::showAbout() { notAvailable(QStringLiteral("The About box")); }
void UnavailableWindowServices::startUpdateCheck() { notAvailable(QStringLiteral("The update check")); }

}  // namespace orv
