#pragma once
// The application object of the program. Every gesture reaches the models
// from the event loop through notify(); a fault that escapes a model there
// (a VbError from a value that holds text, a std::exception from a library)
// would otherwise end the program through std::terminate. It is reported
// once, the event counts as handled, and the program keeps running.
#include <QApplication>
#include <functional>

namespace orv {
class Messenger;
}

namespace orv::gui {

// Runs one delivery; what escapes it is reported through the messenger (or
// written to the log before the messenger exists) and false is returned.
// A report that itself fails is never re-entered.
class EventFaultTrap {
 public:
  void setMessenger(Messenger* m) { messenger_ = m; }
  bool run(const std::function<bool()>& deliver);
  int faults() const { return faults_; }

 private:
  void report(const QString& reason);
  Messenger* messenger_ = nullptr;
  bool reporting_ = false;
  int faults_ = 0;
};

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  // The names the settings and the per-user folders are kept under; the
  // window titles are the windows' captions alone.
  static void nameProgram();
  EventFaultTrap& trap() { return trap_; }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  EventFaultTrap trap_;
};

}  // namespace orv::gui
