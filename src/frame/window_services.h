#pragma once
// The commands and facilities every window shares: printing a window, the
// options window, projects, quitting, the item browser and the selector
// bar's calls, the current IC's row, the About box and the update check,
// and the messenger, URL opener, web links and busy state behind them.
//
// The composition root implements it once and hands the same instance to
// every window model and its control bar; a window's own hook struct keeps
// only what is particular to that window. Where none is given, a window uses
// UnavailableWindowServices, which says that the facility is not available.
#include <QString>
#include <optional>
#include <vector>

namespace orv {

class BusyState;
class FormModel;
class Messenger;
class UrlOpener;
class WebLinks;

// One entry of a selector's pull-down list: the item's name and number
// (its ID; a negative number commits nothing).
struct SelectorEntry {
  QString name;
  int id = -1;
};

class WindowServices {
 public:
  virtual ~WindowServices() = default;

  // Each may be null: then nothing is said, opened or listed through it.
  virtual Messenger* messenger() const = 0;
  virtual UrlOpener* urlOpener() const = 0;
  virtual WebLinks* webLinks() const = 0;
  virtual BusyState* busyState() const = 0;
  // While a long operation lets window events through, commands are refused.
  bool isBusy() const;

  virtual void clickSound() = 0;
  // The item browser on a kind, with its caption and the current item's ID
  // (negative for none).
  virtual void startBrowser(int kind, const QString& caption, int id) = 0;
  // The items of a kind that may be chosen now, for a pull-down.
  virtual std::vector<SelectorEntry> listItems(int kind) = 0;
  // Commits an item as a choice on a selector bar (conflicts are checked).
  virtual bool itemSelect(int kind, int id) = 0;
  // A field of the current IC's row (TargetInfo: name, full name, group
  // name, URL); nothing when the catalogue is not there.
  virtual std::optional<QString> currentTargetInfo(int field) = 0;

  virtual void printForm(FormModel& form) = 0;
  virtual void configure() = 0;  // the options window in normal mode
  virtual void loadProject() = 0;
  virtual void saveProject() = 0;
  virtual void quit() = 0;  // the shutdown road
  virtual void showAbout() = 0;
  virtual void startUpdateCheck() = 0;
};

// Every command says "... is not yet available" through the messenger it
// is given (none: silently); the lists are empty and nothing is chosen.
class UnavailableWindowServices : public WindowServices {
 public:
  explicit UnavailableWindowServices(Messenger* messenger = nullptr) : messenger_(messenger) {}

  Messenger* messenger() const override { return messenger_; }
  UrlOpener* urlOpener() const override { return nullptr; }
  WebLinks* webLinks() const override { return nullptr; }
  BusyState* busyState() const override { return nullptr; }

  void clickSound() override {}
  void startBrowser(int kind, const QString& caption, int id) override;
  std::vector<SelectorEntry> listItems(int) override { return {}; }
  bool itemSelect(int kind, int id) override;
  std::optional<QString> currentTargetInfo(int field) override;

  void printForm(FormModel& form) override;
  void configure() override;
  void loadProject() override;
  void saveProject() override;
  void quit() override;
  void showAbout() override;
  void startUpdateCheck() override;

 protected:
  void notAvailable(const QString& what) const;

 private:
  Messenger* messenger_;
};

}  // namespace orv
