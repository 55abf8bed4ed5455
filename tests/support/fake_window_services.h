#pragma once
// Window services whose members a test fills one by one. A call without
// its member answers as the unavailable stand-in does: it says "... is not
// yet available" through `messages` (none: silently).
#include <functional>

#include "frame/window_services.h"

namespace orv::test {

struct FakeWindowServices : UnavailableWindowServices {
  Messenger* messages = nullptr;
  UrlOpener* urls = nullptr;
  WebLinks* links = nullptr;
  BusyState* busy = nullptr;
  std::function<void()> onClickSound;
  std::function<void(int kind, const QString& caption, int id)> onStartBrowser;
  std::function<std::vector<SelectorEntry>(int kind)> onListItems;
  std::function<bool(int kind, int id)> onItemSelect;
  std::function<QString(int field)> onCurrentTargetInfo;
  std::function<void(FormModel& form)> onPrintForm;
  std::function<void()> onConfigure, onLoadProject, onSaveProject, onQuit, onShowAbout, onStartUpdateCheck;

  Messenger* messenger() const override { return messages; }
  UrlOpener* urlOpener() const override { return urls; }
  WebLinks* webLinks() const override { return links; }
  BusyState* busyState() const override { return busy; }

  void clickSound() override {
    if (onClickSound) onClickSound();
  }
  void startBrowser(int kind, const QString& caption, int id) override {
    onStartBrowser ? onStartBrowser(kind, caption, id) : UnavailableWindowServices::startBrowser(kind, caption, id);
  }
  std::vector<SelectorEntry> listItems(int kind) override {
    return onListItems ? onListItems(kind) : UnavailableWindowServices::listItems(kind);
  }
  bool itemSelect(int kind, int id) override {
    return onItemSelect ? onItemSelect(kind, id) : UnavailableWindowServices::itemSelect(kind, id);
  }
  std::optional<QString> currentTargetInfo(int field) override {
    if (onCurrentTargetInfo) return onCurrentTargetInfo(field);
    return UnavailableWindowServices::currentTargetInfo(field);
  }
  void printForm(FormModel& form) override {
    onPrintForm ? onPrintForm(form) : UnavailableWindowServices::printForm(form);
  }
  void configure() override { onConfigure ? onConfigure() : UnavailableWindowServices::configure(); }
  void loadProject() override { onLoadProject ? onLoadProject() : UnavailableWindowServices::loadProject(); }
  void saveProject() override { onSaveProject ? onSaveProject() : UnavailableWindowServices::saveProject(); }
  void quit() override { onQuit ? onQuit() : UnavailableWindowServices::quit(); }
  void showAbout() override { onShowAbout ? onShowAbout() : UnavailableWindowServices::showAbout(); }
  void startUpdateCheck() override {
    onStartUpdateCheck ? onStartUpdateCheck() : UnavailableWindowServices::startUpdateCheck();
  }
};

}  // namespace orv::test
