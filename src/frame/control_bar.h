#pragma once
// The toolbar and selector bar every design and output screen hosts as
// `controlbar`: command buttons in a few fixed layouts (some with drop-down
// menus), mirrored once into the host's menus, and one selector row per
// item kind (caption button + pull-down showing the current item).
//
// Every press ends in executeCommand(), which raises `action` to the host
// first and then carries out the commands that belong to no screen
// (printing, datasheet, web links, About, update check).
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/item_kind.h"
#include "core/target_info.h"
#include "frame/window_services.h"

class QUrl;

namespace orv {

class FormModel;
class MenuArray;

class ControlBarModel : public QObject {
  Q_OBJECT
 public:
  enum Style : int { Normal = 0, Separator = 3, DropDown = 5 };
  // The mask of the Shift/Ctrl/Alt keys at a press.
  enum Modifier : int { Shift = 1, Ctrl = 2, Alt = 4 };

  struct MenuEntry {
    QString key, text, tag;
    bool visible = true;
  };
  struct Button {
    QString key, caption;
    int style = Normal;
    int image = 0;        // position in iconNames(), from 1; 0 none
    QString tag;          // menu text used by setMenu
    QString description;  // menu group used by setMenu
    QString toolTip;
    bool enabled = true;
    bool visible = true;
    std::vector<MenuEntry> menu;
  };
  struct Selector {
    QString caption, buttonToolTip, toolTip;
    QString tag;   // the current item's ID as text; a design word before the first SetInfo
    QString text;  // the current item's name
    std::vector<SelectorEntry> entries;
    bool buttonEnabled = true;
    bool enabled = true;
    unsigned backColor = 0xF0F0FFu;        // RGB
    unsigned buttonBackColor = 0xC0C0FFu;  // RGB
  };

  // services: shared by every window (none: nothing is available).
  ControlBarModel(FormModel* host, WindowServices* services, QObject* parent = nullptr);

  FormModel* host() const { return host_; }
  WindowServices& services() const { return *services_; }

  // The 24 image names; position n (from 1) names image n of the icon lists.
  static const QStringList& iconNames();

  // Builds the layout of a toolbar type (0 and 1 share one, 3 the output
  // windows' one) and subtype.
  void initialiseToolbar(int toolbarType, int toolbarSubtype);
  void addButton(const QString& id = {}, int style = Normal, const QString& menuText = {},
                 const QString& caption = {}, const QString& menuGroup = {},
                 const QString& toolTip = {});
  void addButtonMenu(const QString& caption, const QString& id, const QString& text);
  // The Forward button's calculation entries.
  void createCalculationBrowserMenu(bool reset, int numberToTick = -1, const QString& description = {});

  int toolbarType() const { return toolbarType_; }
  bool selectorBarVisible() const { return selectorBarVisible_; }
  const std::vector<Button>& buttons() const { return buttons_; }
  const Button* button(const QString& key) const;  // key compared without case

  // Selector bar.
  void setInfo(int kind, int selectionId, const QString& name);
  // The pull-down's trimmed text, or (asText false) its tag: the ID as text.
  QString getInfo(int kind, bool asText = true) const;
  // The current item's ID; -1 before the kind's first selection (the tag
  // then holds a design word) and for a kind outside 0..3.
  int currentId(int kind) const;
  // The item browser's caption for a kind ("Select Target IC", ...).
  static QString browserCaption(int kind);
  void setAvailable(SelectorAvailability allow);
  void setEnabledStateOfAllSelectors(bool enabled);
  // The pull-downs are all named "details"; tags are their design words
  // until the first SetInfo.
  void setEnabledByName(const QString& name, bool enabled);
  void setEnabledByTag(const QString& tag, bool enabled);
  const Selector& selector(int kind) const { return selectors_.at(kind); }
  bool detailsFrameVisible() const { return selectorBarVisible_; }

  // Buttons by key (case-insensitive).
  void setStatus(bool enabled, bool visible, std::initializer_list<QString> keys);
  void setStatus(bool enabled, bool visible, const QStringList& keys);

  // Mirrors the toolbar's commands into the host's menu arrays: each
  // array's template item 0 names the menu group.
  void setMenu(std::initializer_list<MenuArray*> menus);
  static void setMenuItem(MenuArray& menu, const QString& caption, const QString& tag);
  // Replaces the web-link placeholder entry with the links.
  void setWebLinks(const QString& placeholder);

  // Commands.
  void executeCommand(const QString& command, const QVariant& parameter = {}, int modifiers = 0);
  void viewDatasheets();
  void showWeb(const QVariant& page);

  // What the view reports.
  void mousePressed(int modifiers);  // click sound, mask kept for the press
  int lastModifiers() const { return modifiers_; }
  void buttonClicked(const QString& key);
  void buttonMenuChosen(const QString& buttonKey, int entryPosition);  // position from 1
  void captionSelectorClicked(int kind);
  void selectorAboutToDrop(int kind);
  void selectorEntryChosen(int kind, int row);

 signals:
  // Raised to the host before the toolbar's own handling.
  void action(const QString& command, const QVariant& parameter, int modifiers);
  void buttonsChanged();
  void selectorChanged(int kind);
  void selectorEntriesChanged(int kind);
  // The view drops the button's menu down (a press on the Help face).
  void dropDownRequested(const QString& key);

 private:
  Button* find(const QString& key);
  void say(const QString& text, int buttons = 1, int picture = 0);

  FormModel* host_;
  WindowServices* services_;
  std::vector<Button> buttons_;
  std::array<Selector, 4> selectors_;
  int buttonCount_ = 0;
  int modifiers_ = 0;
  int toolbarType_ = -1;
  bool selectorBarVisible_ = true;
};

// True when url is an absolute http or https address with a host.
bool isWebAddress(const QUrl& url);
// True when text (trimmed) is such an address; the parsed address goes to
// `out`.
bool parseWebAddress(const QString& text, QUrl* out = nullptr);

}  // namespace orv
