#pragma once
// Saving and loading projects: the four selections, which of the seven
// design and graph windows are open, and the value, fixed state and list
// choice of every control on them.
//
// Saving writes a temporary file and renames it over the old one, so a
// failed save keeps the old project. Loading reads and checks the whole
// file before it changes anything; a refused file changes nothing.
#include <QString>
#include <functional>

#include "screens/design_restore.h"
#include "screens/project_format.h"

namespace orv {

class FileDialogs;
class FormRegistry;
class Messenger;

struct ProjectHooks {
  // Asked for each window of the table before saving or loading: loads it
  // (hidden) when it has never been shown; a loaded window stays as it is,
  // and a window that is not built yet stays missing.
  std::function<void(const QString& window)> ensureWindow;
  // GetInfo(kind, False) of the simple screen's selector bar: the ID as text.
  std::function<QString(int kind)> selectorId;
  // Shows a window the project recorded as open the way its screens show
  // it: at its saved place (and size when withSize), or at a first place of
  // its own. Unset: the window is shown where it is.
  std::function<void(FormModel& window, bool withSize)> showWindow;
  // After the values are written: the component calculator takes the
  // project's design (CalculatorScreen::restoreProjectDesign), and a
  // reopened start-up graph is run again on it, since a project keeps no
  // waveform (it is closed when the run fails). Unset: the calculator keeps
  // the values as read and the start-up graph is only redrawn.
  std::function<void()> restoreCalculator;
  std::function<void()> remakeTimeDomainGraph;
  // A project whose advanced screen holds calculated operating points is
  // recorded in the calculation history as the design shown
  // (CalculationHistory::addCalculationRecord): its list and caption spoke
  // of none, or of the calculation shown before the project was loaded.
  std::function<void()> recordDesign;
};

class ProjectFiles {
 public:
  static constexpr const char* kFilter = "Orvane Projects (*.orv)|*.orv|All Files (*.*)|*.*";

  ProjectFiles(FormRegistry* forms, Messenger* messenger);

  void setHooks(ProjectHooks h) { hooks_ = std::move(h); }
  void setDesignHooks(DesignHooks h) { design_ = std::move(h); }
  ProjectHooks& hooks() { return hooks_; }
  DesignHooks& designHooks() { return design_; }

  // The File menus' "Save Project" and "Load Project".
  void saveProject(FileDialogs& dialogs);
  void loadProject(FileDialogs& dialogs);
  // The same without the dialog; false when nothing was saved or loaded.
  bool saveProjectTo(const QString& path);
  bool loadProjectFrom(const QString& path);

  // The full path of the last project saved or loaded in this run.
  const QString& lastProjectFile() const { return last_; }

  // The project of the windows as they are now (exposed for tests).
  project::ProjectData collect(QString* failure = nullptr);

 private:
  void ensureWindows();
  void apply(const project::ProjectData& data);
  void say(const QString& text);
  FormModel* window(int number) const;

  FormRegistry* forms_;
  Messenger* messenger_;
  ProjectHooks hooks_;
  DesignHooks design_;
  QString last_;
};

}  // namespace orv
