#pragma once
// The window services of the running program: every window's print,
// options, project, quit, browser, About and update commands reach the
// subsystem that carries them out through this one object.
#include "frame/window_services.h"

namespace orv {

class AppModel;
class AppScreens;
class WebLinks;

class AppWindowServices final : public WindowServices {
 public:
  AppWindowServices(AppModel& app, AppScreens& screens, WebLinks& webLinks)
      : app_(app), screens_(screens), webLinks_(webLinks) {}

  Messenger* messenger() const override;
  UrlOpener* urlOpener() const override;
  WebLinks* webLinks() const override { return &webLinks_; }
  BusyState* busyState() const override;

  void clickSound() override;
  void startBrowser(int kind, const QString& caption, int id) override;
  std::vector<SelectorEntry> listItems(int kind) override;
  bool itemSelect(int kind, int id) override;
  std::optional<QString> currentTargetInfo(int field) override;

  void printForm(FormModel& form) override;
  void configure() override;
  void loadProject() override { projectCommand(false); }
  void saveProject() override { projectCommand(true); }
  void quit() override;
  void showAbout() override;
  void startUpdateCheck() override;

 private:
  void projectCommand(bool save);

  AppModel& app_;
  AppScreens& screens_;
  WebLinks& webLinks_;
};

}  // namespace orv
