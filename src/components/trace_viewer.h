#pragma once
// The trace viewer "TextfileViewer" ("Calculation Information") and its
// find dialog "TextfileFind" ("Find"): a trace file shown one entry per
// line, searched with or without case, and the two developer settings kept
// in the TraceState: the break text (a logged text equal to it shows a
// break box) and the name of a variable to watch.
//
// Models only: the views (gui::TraceViewerWindow, gui::TraceFindWindow)
// show the list, follow the selection and the top line, and hand clicks,
// the right button and the Enter key back here.
#include <QObject>
#include <QString>
#include <memory>

#include "core/forms/form_model.h"
#include "core/forms/window_names.h"
#include "frame/menu_model.h"

namespace orv {
class Messenger;
}

namespace orv::components {

struct TraceState;
class TextfileFind;

class TextfileViewer : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = window::TextfileViewer;
  static constexpr const char* kList = "FileLines";
  // The File menu's entries, by index.
  enum MenuEntry : int { MnuFind = 0, MnuSetBreak, MnuClearBreak, MnuSetTrapVariable, MnuClearTrapVariable };

  TextfileViewer(FormContext* context, Messenger* messenger, TraceState* state, QObject* parent = nullptr);
  ~TextfileViewer() override;

  FormModel& form() { return *form_; }
  ComboModel& fileLines() { return *lines_; }
  MenuArray& fileMenu() { return *menu_; }
  TextfileFind& finder() { return *find_; }
  TraceState& state() { return *state_; }

  // ShowFile: fills the list from the file and shows the window; a missing
  // or empty/unreadable file hides it and says so.
  void showFile(const QString& filename);
  // FindNext: from the first line, or after the selected one, wrapping at
  // the end; the hit becomes the top line and the selection.
  void findNext(QString stringToFind, bool matchCase, bool resetStartPosition = false);
  int lastFound() const { return lastFound_; }
  // The entry the view scrolls to the top of the list.
  int topIndex() const { return topIndex_; }

  void menuClicked(int index);
  // The right button on the list: the File menu keeps only "Find" from now
  // on, and the view pops it up at the mouse.
  void rightButtonOnList();
  // The client area changed (twips): the list fills it less 15.
  void resized(int clientWidth, int clientHeight);
  // Unload: the find dialog goes too.
  void unload();

 signals:
  void topIndexChanged(int index);
  void popupRequested();

 private:
  std::unique_ptr<FormModel> form_;
  Messenger* messenger_;
  TraceState* state_;
  ComboModel* lines_;
  std::unique_ptr<MenuArray> menu_;
  std::unique_ptr<TextfileFind> find_;
  int lastFound_ = 0;
  int topIndex_ = 0;
};

class TextfileFind : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = window::TextfileFind;

  TextfileFind(FormContext* context, Messenger* messenger, TextfileViewer& viewer, QObject* parent = nullptr);
  ~TextfileFind() override;

  FormModel& form() { return *form_; }
  ComboModel& findString() { return *findString_; }
  CheckModel& matchCase() { return *matchCase_; }

  // Shows the dialog, not modal.
  void displayFindWindow() { form_->show(); }
  // "Find Next" (and Enter in the text): a new text searches from the
  // first line and joins the history; the same text again goes on after
  // the selected line.
  void findNextClicked();

 private:
  std::unique_ptr<FormModel> form_;
  Messenger* messenger_;
  TextfileViewer& viewer_;
  ComboModel* findString_;
  CheckModel* matchCase_;
  QString lastSearched_;
};

}  // namespace orv::components
