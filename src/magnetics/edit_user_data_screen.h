#pragma once
// The user-data editor window "EditUserData": one table editor configured
// either for the user's own cores (INDUCTOR:Core Types) or for the user's
// own lamps (DATA:LAMP), rows marked UserData. New rows get the columns the
// editor does not show (UserData, Include; for lamps RecordType, Group and
// the next ID never handed out before, core/db/used_ids); after a save or a delete the windows that show the data
// are refreshed through hooks the composition root fills. The window neither
// restores nor saves a screen position. The core page is shorter; the lamp
// page always has the design height, so every lamp row is in reach.
#include <QString>
#include <functional>

#include "core/forms/form_model.h"
#include "frame/table_editor.h"

namespace orv {
class Database;
class Messenger;
}  // namespace orv

namespace orv::magnetics {

class EditUserDataScreen : public FormModel {
  Q_OBJECT
 public:
  enum class Mode { Cores = 0, Lamps = 1 };
  struct Hooks {
    std::function<void()> reinitialiseDesigners;  // after a user core changed
    std::function<void()> unloadItemBrowser;      // after a user lamp changed
  };
  // The user lamps' group in the item browser.
  static constexpr int kUserLampGroup = 9;
  static constexpr int kLampRecordType = 2;
  // Design sizes (twips): the window's inner size and the editor's place.
  static constexpr int kInnerWidth = 6105, kInnerHeight = 8745;
  static constexpr int kCoreWindowHeight = 5280, kCoreEditorHeight = 4570;
  static constexpr TwipsRect kEditorPlace{30, 90, 6045, 8625};

  EditUserDataScreen(Database* db, Messenger* messenger, FormContext* context, QObject* parent = nullptr);

  Hooks& hooks() { return hooks_; }
  TableEditor& editor() { return editor_; }
  Mode mode() const { return mode_; }

  void initialiseInductor();
  void initialiseLamp();
  // The close box: false (stay open) when the user cancels at the question
  // about unsaved changes.
  bool queryClose();

 private:
  QString newRowDefaults(EditableRowSet& rs);
  void refreshDependentForms();

  Database* db_;
  TableEditor editor_;
  Hooks hooks_;
  Mode mode_ = Mode::Cores;
};

}  // namespace orv::magnetics
