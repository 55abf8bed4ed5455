#pragma once
// The item browser window "browser_form": four group pictures side by side
// with two-line captions and the tick on the selected group, a scroll bar
// along the groups and a list to jump to one; clicking a group opens the
// lower half with its big picture and its items. The window model works on
// the catalogue (BrowserControl); the view only mirrors it.
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "catalogue/browser_control.h"
#include "core/forms/form_model.h"

namespace orv::catalogue {

struct BrowserFormHooks {
  // Window positions: show at the saved place (not the size), save and hide.
  std::function<void(FormModel& form)> showAtSavedPosition;
  std::function<void(FormModel& form)> savePositionAndHide;
  // The advanced screen shows the input tab of a kind.
  std::function<void(int kind)> showTabstripForSelection;
  // The user lamp editor (opened by Edit).
  std::function<void()> editUserLamps;
};

class BrowserForm : public FormModel {
  Q_OBJECT
 public:
  static constexpr int kSlots = 4;
  // Window heights (twips): with and without the lower half.
  static constexpr int kTallHeight = 5850;
  static constexpr int kShortHeight = 3065;
  static constexpr int kWidth = 7800;

  BrowserForm(BrowserControl* browser, FormContext* context, QObject* parent = nullptr);

  BrowserFormHooks& hooks() { return hooks_; }
  BrowserControl& browser() { return *browser_; }

  // Opens the window on a kind: the current item's group is selected and
  // scrolled into view; nothing is committed.
  void startBrowser(int kind, const QString& caption, int findThisOne);

  // What the view shows.
  struct Slot {
    bool visible = false;
    int position = -1;  // group-list position shown
    QString picture;    // file, "" for none
    QString toolTip, line1, line2;
  };
  const Slot& slot(int s) const { return slots_[static_cast<size_t>(s)]; }
  bool tickVisible() const { return tickSlot_ >= 0; }
  int tickSlot() const { return tickSlot_; }
  int scrollMax() const { return browser_->scrollMax(); }
  int scrollValue() const { return browser_->firstShown(); }
  const QString& bigPicture() const { return bigPicture_; }
  const std::vector<int>& itemIds() const { return itemIds_; }
  int windowHeight() const { return geometry().height; }
  bool isTall() const { return tall_; }

  ComboModel* groupList() const { return groupList_; }
  ComboModel* itemList() const { return itemList_; }
  Control* editButton() const { return edit_; }
  Control* selectionFrame() const { return selectionFrame_; }
  Control* browserFrame() const { return browserFrame_; }

  // Handlers (the view calls them for the user's actions).
  void setSelectionPictures();
  void selectSelectionItem(int listPosition);  // a picture or the tick clicked
  void viewSelectionItem(bool userHasSelectedThisItem);
  void pictureClicked(int s);
  void tickClicked();
  void scrollChanged(int value);
  void groupListClicked(int index);
  void itemListClicked(int row);
  void editClicked();
  void closeRequested();

 signals:
  // The lower half is filled; true asks for the tall window.
  void groupDisplayed(bool moreThanOneItem);
  void picturesChanged();

 private:
  void onItemSelected(int kind);
  void onGroupDisplayed(bool moreThanOneItem);

  BrowserControl* browser_;
  BrowserFormHooks hooks_;
  std::array<Slot, kSlots> slots_;
  int tickSlot_ = -1;
  QString bigPicture_;
  std::vector<int> itemIds_;
  bool tall_ = false;
  Control* selectionFrame_;
  ComboModel* groupList_;
  Control* browserFrame_;
  ComboModel* itemList_;
  Control* edit_;
};

}  // namespace orv::catalogue
