#include "gui/guarded_application.h"

#include <QDebug>
#include <exception>

#include "core/services/messenger.h"
#include "core/vbnum.h"

namespace orv::gui {

void GuardedApplication::nameProgram() {
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  QApplication::setApplicationName(QStringLiteral("Orvane"));
  // No display name: Qt would append it to every title it hands the window
  // manager, and the captions that name the program already would name it
  // twice ("Orvane Development Tools — Orvane"). The windows' titles are
  // their captions.
}

bool EventFaultTrap::run(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const VbError& e) {
    report(e.description());
  } catch (const std::exception& e) {
    report(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    report(QStringLiteral("unknown error"));
  }
  return false;
}

void EventFaultTrap::report(const QString& reason) {
  ++faults_;
  const QString text =
      QStringLiteral("The last action could not be completed (%1). Please check the values entered.").arg(reason);
  qWarning().noquote() << text;
  if (!messenger_ || reporting_) return;
  reporting_ = true;
  try {
    messenger_->msg(QString(), text, msg::Ok, 0);
  } catch (...) {
  }
  reporting_ = false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  return trap_.run([&] { return QApplication::notify(receiver, event); });
}

}  // namespace orv::gui
