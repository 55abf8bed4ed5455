#pragma once
// The options window "configure" and the program's options. Each option is
// a check box or option button of the window whose tag is its key in the
// settings store; other parts read the controls' values. The window is
// created hidden at start-up and only hidden until shutdown; in start-up mode
// (entered with the key C on the start-up window) closing it ends the program.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "core/forms/form_model.h"
#include "core/forms/window_names.h"

namespace orv {

class SettingsStore;

class Options : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = window::Configure;
  static constexpr const char* kMissing = "*MISSING*";

  struct Hooks {
    // The calculator half of enforcing the settings: its E12 and E24 option
    // buttons take these values. Empty until the calculator exists.
    std::function<void(int e12, int e24)> calculatorSeries;
    // Ends the program (closing the window in start-up mode).
    std::function<void()> emergencyQuit;
    // The "Debug" button: the developer tools, not modal.
    std::function<void()> showDebugUtils;
  };

  Options(FormContext* context, SettingsStore& store, QObject* parent = nullptr);
  ~Options() override;

  FormModel& form() { return *form_; }
  const FormModel& form() const { return *form_; }
  Hooks& hooks() { return hooks_; }

  // The thirteen option keys in control order.
  static const QStringList& keys();
  // The current value of an option's control (check box 0/1/2, option button
  // 0/1); -1 for an unknown key. Readers test for 1.
  int value(const QString& key) const;
  bool isSet(const QString& key) const { return value(key) == 1; }
  void setValue(const QString& key, int v);  // as if the user clicked it

  // Opens the window: reloads every option from the store and lays the
  // window out for the selected tab. startupMode: closing ends the program.
  void configShow(bool startupMode = false);
  bool startupMode() const { return startupMode_; }
  // Stacks the frame of the selected tab and the buttons under the tab strip
  // and shows the window.
  void setDisplay();

  void loadAll();
  void saveAll();
  // The stored text; "" and the missing flag when the key is not stored.
  QString loadItem(const QString& key);
  void saveItem(const QString& key, const QString& value);
  bool missingFlag() const { return missing_; }
  void enforceSettings();

  // The window's events.
  void tabClicked(int index);
  void okClicked();
  void applyClicked();
  void cancelClicked();
  void debugClicked();
  // The close box: true when the window may unload (start-up mode only);
  // otherwise the window is hidden instead.
  bool queryUnload();
  // Unloads the window; in start-up mode that ends the program.
  void unload();

 signals:
  void layoutChanged();  // frames moved or window height changed

 private:
  void onUnloaded();
  void revert();
  void remember();
  CheckModel* option(const QString& key) const;

  std::unique_ptr<FormModel> form_;
  SettingsStore& store_;
  Hooks hooks_;
  bool startupMode_ = false;
  bool missing_ = false;
  std::map<QString, int> saved_;  // values as last loaded or saved
};

}  // namespace orv
