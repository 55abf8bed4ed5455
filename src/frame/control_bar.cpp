/*
 * Builds the command toolbar from fixed tables and keeps four selector rows, one per item kind,
 * whose tags double as the current item's ID. Button clicks and drop-down choices all run through
 * executeCommand(), which signals the host before it acts itself; selector clicks go straight to
 * the window services. Setup has an order: initialiseToolbar() creates the buttons, setWebLinks()
 * swaps the placeholder for links, and setMenu() then copies the result into the host's menus, so
 * a later change to a button does not reach those menus. Views learn of changes only through the
 * signals.
 */
#include "frame/control_bar.h"

#include <QUrl>

#include "core/forms/form_model.h"
#include "core/same_name.h"
#include "core/services/services.h"
#include "core/wait_model.h"
#include "frame/command_keys.h"
#include "frame/menu_model.h"
#include "frame/web_links.h"

namespace orv {

namespace {

// The caption is also a lookup key: addButton() finds the image by it and addButtonMenu() finds
// the button by it, so a changed caption has to change there too. An empty menuText keeps the
// button itself out of the menus, while its drop-down entries are still mirrored into menuGroup,
// as for Help.
struct ButtonRow {
  const char* key;
  int style;
  const char* caption;
  const char* toolTip;
  const char* menuText;
  const char* menuGroup;
};

// Toolbar types 0 and 1; the history buttons (last three rows) only for type 0.
constexpr ButtonRow kDesignRows[] = {
    {cmd::Simple, 0, "Simple", "Select simple display", "&Simple Display", "view"},
    {cmd::Advanced, 0, "Advanced", "Select advanced display", "&Advanced Display", "view"},
    {"sep1", 3, "", "", "-", "view"},
    {cmd::Print, 0, "Print", "Print", "", ""},
    {cmd::Datasheet, 0, "Datasheet", "View datasheet for selected IC", "IC &Datasheet", "window"},
    {"sep3", 3, "", "", "-", ""},
    {cmd::WebLinksButton, 5, "Weblinks", "Access internet links", "", "weblinks"},
    {cmd::Help, 5, "Help", "Orvane help", "", "help"},
    {"sep4", 3, "", "", "-", ""},
    {cmd::Previous, 0, "Back", "Back to previous calculation", "&Back to previous calculation", "history"},
    {cmd::Next, 5, "Forward", "Forward to next calculation", "&Forward to next calculation", "history"},
};
// Has to equal the number of history rows at the tail of kDesignRows, since type 1 simply stops
// that many rows early: 11 - 3 = 8 rows, ending with Help.
constexpr int kHistoryRows = 3;

// Toolbar type 3 (picture and bill-of-materials windows): -1 always, else
// the subtype that adds the row.
struct OutputRow {
  ButtonRow row;
  int subtype;
};
// Subtype 0 gets five rows (both zooms, the separator, Print and Save Image), subtype 1 gets two
// (Print and Save BOM), and any other subtype gets Print alone.
constexpr OutputRow kOutputRows[] = {
    {{cmd::ZoomIn, 0, "Zoom In", "Zoom In", "Zoom &In", "view"}, 0},
    {{cmd::ZoomOut, 0, "Zoom Out", "Zoom Out", "Zoom &Out", "view"}, 0},
    {{"sep6", 3, "", "", "", ""}, 0},
    {{cmd::Print, 0, "Print", "Print Image", "&Print", "file"}, -1},
    {{cmd::ExportSchematic, 0, "Save Image", "Save image", "&Save", "file"}, 0},
    {{cmd::ExportBom, 0, "Save BOM", "Export bill of materials", "Export &BOM", "file"}, 1},
};

// designWord is the selector's tag until setInfo() puts an ID there. It must not read as a number,
// or currentId() would take it for a selection.
struct SelectorRow {
  const char* caption;
  const char* buttonToolTip;
  const char* toolTip;
  const char* designWord;
};
// The row index is the item kind, 0 to 3, the same index that selectors_ and kBrowserCaptions use,
// so the order of the three must agree.
constexpr SelectorRow kSelectorRows[4] = {
    {"IC", "Select a Target IC", "Current Target IC", "target"},
    {"Input", "Select Line Input", "Current Line Input", "design"},
    {"Lamp", "Select a Lamp", "Current Lamp", "lamp"},
    {"Configuration", "Select a Lamp Configuration", "Current Configuration", "configuration"},
};

const char* const kBrowserCaptions[4] = {"Select Target IC", "Select Line Input", "Select Lamp",
                                         "Select Lamp Configuration"};

QString s(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// A relative URL has no scheme and fails at once. The host test is separate because a URL can be
// valid without one; a file or mail address already fails on its scheme.
bool isWebAddress(const QUrl& url) {
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
  return !url.host().isEmpty();
}

// StrictMode refuses malformed text, where Qt's tolerant mode would try to repair it. On failure
// `out` keeps its old value.
bool parseWebAddress(const QString& text, QUrl* out) {
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!isWebAddress(url)) return false;
  if (out) *out = url;
  return true;
}

namespace {
// Takes the place of a null services argument, so services_ is never null. The messenger, URL
// opener and web links it returns may still be null and are tested at each use.
UnavailableWindowServices noServices;
}  // namespace

// The host may be null; printing then only shows a message. Neither host nor services is owned
// here, so both must outlive the bar. No buttons exist until initialiseToolbar() or addButton() is
// called.
ControlBarModel::ControlBarModel(FormModel* host, WindowServices* services, QObject* parent)
    : QObject(parent), host_(host), services_(services ? services : &noServices) {
  for (int k = 0; k < 4; ++k) {
    Selector& sel = selectors_[k];
    sel.caption = s(kSelectorRows[k].caption);
    sel.buttonToolTip = s(kSelectorRows[k].buttonToolTip);
    sel.toolTip = s(kSelectorRows[k].toolTip);
    sel.tag = s(kSelectorRows[k].designWord);
  }
}

// The position in this list is the image number, counted from 1, so a name inserted in the middle
// shifts the image of every name after it.
const QStringList& ControlBarModel::iconNames() {
  static const QStringList names = {
      "Simple",     "Advanced",  "Edt",      "Pft",          "Print",       "Help",
      "Weblinks",   "Materials", "Photoplot", "Schematic",   "Datasheet",   "Zoom In",
      "Zoom Out",   "Save BOM",  "Save Image", "Save Photoplot", "Save Schematic", "New",
      "Delete",     "Load",      "Save",     "Export Data",  "Back",        "Forward"};
  return names;
}

// Call it once per bar: buttons and drop-down entries are appended to what is already there. A
// type other than 0, 1 or 3 is recorded but adds no buttons.
void ControlBarModel::initialiseToolbar(int toolbarType, int toolbarSubtype) {
  toolbarType_ = toolbarType;
  if (toolbarType == 0 || toolbarType == 1) {
    const int rows = static_cast<int>(std::size(kDesignRows)) - (toolbarType == 0 ? 0 : kHistoryRows);
    for (int i = 0; i < rows; ++i) {
      const ButtonRow& r = kDesignRows[i];
      addButton(s(r.key), r.style, s(r.menuText), s(r.caption), s(r.menuGroup), s(r.toolTip));
    }
    // Entries are attached by caption, so the buttons must exist by now. The Weblinks entry is the
    // placeholder: setWebLinks() looks for its text and uses its tag, the web-link command, as the
    // prefix of each real link.
    addButtonMenu(QStringLiteral("Weblinks"), QLatin1String(cmd::WebLink), QStringLiteral("wwwlinks_bm"));
    addButtonMenu(QStringLiteral("Help"), QLatin1String(cmd::About), QStringLiteral("&About Orvane"));
    addButtonMenu(QStringLiteral("Help"), QStringLiteral("sep1"), QStringLiteral("-"));
    addButtonMenu(QStringLiteral("Help"), QLatin1String(cmd::Update), QStringLiteral("&Check for updates"));
  } else if (toolbarType == 3) {
    for (const OutputRow& o : kOutputRows) {
      if (o.subtype >= 0 && o.subtype != toolbarSubtype) continue;
      const ButtonRow& r = o.row;
      addButton(s(r.key), r.style, s(r.menuText), s(r.caption), s(r.menuGroup), s(r.toolTip));
    }
    selectorBarVisible_ = false;
  }
  emit buttonsChanged();
}

void ControlBarModel::addButton(const QString& id, int style, const QString& menuText, const QString& caption,
                                const QString& menuGroup, const QString& toolTip) {
  ++buttonCount_;
  // The counter also rises for a button that is then refused as a duplicate, so generated keys can
  // skip numbers but do not repeat.
  const QString key = id.isEmpty() ? QStringLiteral("key") + QString::number(buttonCount_) : id;
  // Keys are unique in the toolbar; a second button with a key it holds is
  // not added.
  if (find(key)) return;
  Button b;
  b.key = key;
  b.caption = caption;
  b.style = style;
  // indexOf() gives -1 for a caption without an image, which becomes 0, meaning none; "Simple",
  // the first name, becomes 1.
  b.image = static_cast<int>(iconNames().indexOf(caption)) + 1;
  b.tag = menuText;
  b.description = menuGroup;
  b.toolTip = toolTip;
  buttons_.push_back(std::move(b));
}

// The caption is compared with case, and an unknown one adds nothing. The id serves as both key
// and tag, and the tag is what executeCommand() receives. No signal is raised here;
// initialiseToolbar() raises it once at its end.
void ControlBarModel::addButtonMenu(const QString& caption, const QString& id, const QString& text) {
  for (Button& b : buttons_)
    if (b.caption == caption) b.menu.push_back({id, text, id, true});
}

// numberToTick names the current record, but the menu marks no entry: the
// history sends it after each rebuild and expects the menu to stay as it is.
void ControlBarModel::createCalculationBrowserMenu(bool reset, [[maybe_unused]] int numberToTick,
                                                   const QString& description) {
  // Of the built-in layouts only type 0 has a Forward button; on the others the call does nothing.
  Button* forward = nullptr;
  for (Button& b : buttons_)
    if (b.caption == QLatin1String("Forward")) {
      forward = &b;
      break;
    }
  if (!forward) return;
  if (reset) {
    forward->menu.clear();
  } else if (!description.isEmpty()) {
    // Numbered from the current size: the first entry after a reset is ForwardCalc0. All entries
    // share one command, so the host tells them apart by the parameter, the position from 1 that
    // buttonMenuChosen() sends.
    const QString key = QStringLiteral("ForwardCalc") + QString::number(forward->menu.size());
    forward->menu.push_back({key, description, QLatin1String(cmd::BrowseCalculation), true});
  } else {
    return;
  }
  emit buttonsChanged();
}

// The pointer refers into buttons_ and goes stale as soon as a button is added, so don't keep it
// across addButton() or a signal.
ControlBarModel::Button* ControlBarModel::find(const QString& key) {
  for (Button& b : buttons_)
    if (text::sameIgnoringCase(b.key, key)) return &b;
  return nullptr;
}

const ControlBarModel::Button* ControlBarModel::button(const QString& key) const {
  return const_cast<ControlBarModel*>(this)->find(key);
}

// Only records and shows the item; it does not ask the services to load it. The ID replaces the
// design word, so setEnabledByTag() no longer finds the selector by that word.
void ControlBarModel::setInfo(int kind, int selectionId, const QString& name) {
  if (kind < 0 || kind > 3) return;
  selectors_[kind].tag = QString::number(selectionId);
  selectors_[kind].text = name;
  emit selectorChanged(kind);
}

QString ControlBarModel::getInfo(int kind, bool asText) const {
  if (kind < 0 || kind > 3) return {};
  return asText ? selectors_[kind].text.trimmed() : selectors_[kind].tag;
}

// After setInfo(2, 17, name) the tag "17" gives 17. Before that the tag is "lamp", which does not
// convert, so the result is -1; an invalid kind yields an empty tag and ends the same way.
int ControlBarModel::currentId(int kind) const {
  bool ok = false;
  const int id = getInfo(kind, false).trimmed().toInt(&ok);
  return ok ? id : -1;
}

QString ControlBarModel::browserCaption(int kind) {
  return kind >= 0 && kind < 4 ? s(kBrowserCaptions[kind]) : QString();
}

void ControlBarModel::setAvailable(SelectorAvailability allow) {
  // Indexed by item kind, so the order must stay IC, input, lamp, configuration.
  const bool byKind[kItemKindCount] = {allow.ic, allow.input, allow.lamp, allow.config};
  for (int k : {KindInput, KindLamp, KindTarget, KindConfiguration}) {
    selectors_[k].buttonEnabled = byKind[k];
    selectors_[k].enabled = byKind[k];
    emit selectorChanged(k);
  }
  if (Button* b = find(QLatin1String(cmd::Advanced))) {
    b->enabled = allow.advanced;
    emit buttonsChanged();
  }
}

// Switches the caption buttons as well as the pull-downs, unlike the two functions below, and
// leaves the background colour alone.
void ControlBarModel::setEnabledStateOfAllSelectors(bool enabled) {
  for (int k = 0; k < 4; ++k) {
    selectors_[k].buttonEnabled = enabled;
    selectors_[k].enabled = enabled;
    emit selectorChanged(k);
  }
}

void ControlBarModel::setEnabledByName(const QString& name, bool enabled) {
  if (name != QLatin1String("details")) return;
  for (int k = 0; k < 4; ++k) {
    selectors_[k].enabled = enabled;
    selectors_[k].backColor = enabled ? 0xFFFFFFu : 0xF8F8F8u;
    emit selectorChanged(k);
  }
}

// For example, "lamp" matches selector 2 until its first setInfo(); with item 17 current, only
// "17" matches. The search goes on after a hit because two kinds can hold the same ID.
void ControlBarModel::setEnabledByTag(const QString& tag, bool enabled) {
  for (int k = 0; k < 4; ++k) {
    if (selectors_[k].tag != tag) continue;
    selectors_[k].enabled = enabled;
    selectors_[k].backColor = enabled ? 0xFFFFFFu : 0xF8F8F8u;
    emit selectorChanged(k);
  }
}

void ControlBarModel::setStatus(bool enabled, bool visible, std::initializer_list<QString> keys) {
  setStatus(enabled, visible, QStringList(keys));
}

// Both flags are set together, so a caller that wants to change one must pass the other's present
// value too. Unknown keys are ignored.
void ControlBarModel::setStatus(bool enabled, bool visible, const QStringList& keys) {
  for (Button& b : buttons_)
    for (const QString& k : keys)
      if (b.key.compare(k, Qt::CaseInsensitive) == 0) {
        b.enabled = enabled;
        b.visible = visible;
      }
  emit buttonsChanged();
}

void ControlBarModel::setMenu(std::initializer_list<MenuArray*> menus) {
  for (MenuArray* menu : menus) {
    if (!menu) continue;
    const MenuItem* templ = menu->item(0);
    const QString group = templ ? templ->caption.toLower() : QString();
    for (const Button& b : buttons_) {
      // A button disabled at this moment is left out of the menu altogether, and enabling it later
      // does not add it.
      if (!b.enabled || b.description.toLower() != group) continue;
      if (!b.tag.isEmpty()) setMenuItem(*menu, b.tag, b.key);
      // Drop-down entries carry their own tag, not the button's key, so a mirrored web link keeps
      // its address.
      for (const MenuEntry& e : b.menu)
        if (!e.text.isEmpty()) setMenuItem(*menu, e.text, e.tag);
    }
    // The template only names the group; it is never a command of its own,
    // so a menu that receives nothing (no web links) is simply empty.
    menu->setVisible(0, false);
  }
}

void ControlBarModel::setMenuItem(MenuArray& menu, const QString& caption, const QString& tag) {
  // New items go to index count + 1: with only the template present the
  // first mirrored item is index 2 and index 1 stays free.
  menu.add(caption, tag, menu.count() + 1);
}

void ControlBarModel::setWebLinks(const QString& placeholder) {
  for (Button& b : buttons_) {
    for (size_t i = 0; i < b.menu.size(); ++i) {
      if (b.menu[i].text != placeholder) continue;
      // Copied because the inserts below can move the menu's storage.
      const QString prefix = b.menu[i].tag;
      if (WebLinks* webLinks = services_->webLinks()) {
        WebLinks& links = *webLinks;
        // The link list is read through a cursor: 0 is called once before reading, 1 reads the
        // name or address of the current link, and 2 moves on. The name "end" stops the loop, so
        // the call with 2 must stay at its end.
        links.getWebLink(0);
        for (;;) {
          const QString name = links.getWebLink(1, 0);
          if (name == QLatin1String("end")) break;
          const QString url = links.getWebLink(1, 1);
          // With only the placeholder present the first link gets key k1, the next k2. Its tag is
          // the prefix, a star and the address, which executeCommand() splits again.
          const int count = static_cast<int>(b.menu.size());
          MenuEntry e{QStringLiteral("k") + QString::number(count), name,
                      prefix + QLatin1Char('*') + url, true};
          // Inserting before the last entry keeps the links in their listed order and leaves the
          // placeholder last for pop_back(). The placeholder therefore has to be the final entry
          // of its menu. Without a link service it is just removed, leaving no dead entry.
          b.menu.insert(b.menu.end() - 1, e);
          links.getWebLink(2);
        }
      }
      b.menu.pop_back();
      emit buttonsChanged();
      return;
    }
  }
}

// Without a messenger the text is dropped. The answer is discarded too, so a question has to call
// msg() itself, as viewDatasheets() does.
void ControlBarModel::say(const QString& text, int buttons, int picture) {
  if (Messenger* m = services_->messenger()) m->msg(QString(), text, buttons, picture);
}

void ControlBarModel::executeCommand(const QString& command, const QVariant& parameter, int modifiers) {
  // While the services are busy the command is dropped, not queued, and the host gets no action
  // signal either.
  if (services_->isBusy()) return;
  QString c = command;
  QVariant i = parameter;
  // A command may carry its parameter after the first star: the web-link command, a star and an
  // address become the bare command with the address as parameter. This overrides the parameter
  // passed in, such as the menu position from buttonMenuChosen(). Later stars stay in the address.
  const qsizetype star = c.indexOf(QLatin1Char('*'));
  if (star >= 0) {
    i = c.mid(star + 1);
    c = c.left(star);
  }
  emit action(c, i, modifiers);

  if (c == QLatin1String(cmd::Print)) {
    if (host_)
      services_->printForm(*host_);
    else
      say(QStringLiteral("Printing is not yet available"));
  } else if (c == QLatin1String(cmd::Datasheet)) {
    viewDatasheets();
  } else if (c == QLatin1String(cmd::WebLink)) {
    showWeb(i);
  } else if (c == QLatin1String(cmd::About)) {
    services_->showAbout();
  } else if (c == QLatin1String(cmd::Update)) {
    services_->startUpdateCheck();
  }
}

void ControlBarModel::viewDatasheets() {
  const std::optional<QString> info = services_->currentTargetInfo(InfoUrl);
  // No current IC ends the call silently, whereas an IC with an empty or unusable address gets the
  // message below.
  if (!info) return;
  const QString url = info->trimmed();
  const auto field = [this](int f) { return services_->currentTargetInfo(f).value_or(QString()); };
  QUrl address;
  // An address that is no web address is treated like a missing one: it is
  // never handed to the system.
  if (url.isEmpty() || !parseWebAddress(url, &address)) {
    say(QStringLiteral("The Datasheet for the ") + field(InfoTarget) +
        QStringLiteral(" is not currently available"));
    return;
  }
  Messenger* messenger = services_->messenger();
  // Without a messenger nobody can agree, so the answer counts as No and nothing is opened.
  const int answer = messenger
                         ? messenger->msg(
                               QString(),
                               QStringLiteral("Do you wish to view the ") + field(InfoGroupName) +
                                   QStringLiteral(" datasheet from the Quellor website? You must have a .pdf "
                                                  "viewer such as Adobe Acrobat installed."),
                               msg::YesNo, 0)
                         : msg::No;
  if (answer != msg::Yes) return;
  if (UrlOpener* opener = services_->urlOpener()) opener->open(address);
}

// An absent parameter is ignored without a message; text that fails the address check is reported
// and not opened.
void ControlBarModel::showWeb(const QVariant& page) {
  if (!page.isValid() || page.isNull()) return;
  const QString text = page.toString();
  QUrl address;
  if (!parseWebAddress(text, &address)) {
    say(QStringLiteral("The web link \"") + text + QStringLiteral("\" is not a web address and was not opened"));
    return;
  }
  if (UrlOpener* opener = services_->urlOpener()) opener->open(address);
}

// The mask stays until the next press, and buttonClicked() reads it, so the view must report the
// press before the click.
void ControlBarModel::mousePressed(int modifiers) {
  services_->clickSound();
  modifiers_ = modifiers;
}

void ControlBarModel::buttonClicked(const QString& key) {
  const Button* b = find(key);
  if (!b || !b->enabled || b->style == Separator) return;
  const QString pressed = b->key;  // the host's handler may rebuild the buttons
  // Worked out before the command runs, because b may no longer be valid afterwards.
  const bool opensDropDown = b->style == DropDown && (pressed.compare(QLatin1String(cmd::Help), Qt::CaseInsensitive) == 0 ||
                                                      pressed.compare(QLatin1String(cmd::WebLinksButton), Qt::CaseInsensitive) == 0);
  executeCommand(pressed, QVariant(), modifiers_);
  // The faces of the Help and Weblinks buttons have no command of their
  // own: they open the drop-down, so that a press on them is not lost.
  if (opensDropDown && !services_->isBusy()) emit dropDownRequested(pressed);
}

// On the Help button position 1 sends the About command and position 3 the update check, as the
// separator counts as position 2. The keys held at the press are not passed on.
void ControlBarModel::buttonMenuChosen(const QString& buttonKey, int entryPosition) {
  const Button* b = find(buttonKey);
  if (!b || entryPosition < 1 || entryPosition > static_cast<int>(b->menu.size())) return;
  // A copy, since handlers of the action signal may rebuild the menu while the command runs.
  const QString tag = b->menu[entryPosition - 1].tag;
  executeCommand(tag, entryPosition, 0);
}

void ControlBarModel::captionSelectorClicked(int kind) {
  if (kind < 0 || kind > 3 || !selectors_[kind].buttonEnabled) return;
  // Before the first selection the browser opens without a current item.
  services_->startBrowser(kind, browserCaption(kind), currentId(kind));
}

// Entries are fetched anew at each drop, so the list is current when it opens; the shown name is
// left as it was.
void ControlBarModel::selectorAboutToDrop(int kind) {
  if (kind < 0 || kind > 3) return;
  Selector& sel = selectors_[kind];
  const QString text = sel.text;
  sel.entries.clear();
  sel.text = text;
  sel.entries = services_->listItems(kind);
  emit selectorEntriesChanged(kind);
}

void ControlBarModel::selectorEntryChosen(int kind, int row) {
  if (kind < 0 || kind > 3) return;
  // The row refers to the entries loaded by the last selectorAboutToDrop(); before the first drop
  // the list is empty and every row is refused.
  const Selector& sel = selectors_[kind];
  if (row < 0 || row >= static_cast<int>(sel.entries.size())) return;
  const int id = sel.entries[row].id;
  // Only a different item is a choice: the pull-down also reports the shown
  // item when it closes on its own name, and selecting that again would
  // reload it over the user's edits and clear the results.
  if (id < 0 || id == currentId(kind)) return;
  // Neither tag nor text changes here. The selector shows the new item only once setInfo() is
  // called for it, so a selection that does not go through leaves the old one standing.
  services_->itemSelect(kind, id);
}

}  // namespace orv
