/*
 * Checks the control bar's state rather than its commands: which buttons a toolbar type builds,
 * what the four selectors hold, and how buttons are mirrored into the window menus. Selectors
 * begin with a design word as their tag, which setInfo replaces by an ID; several lookups depend
 * on which of the two is present. Menus are filled from the buttons as they stand at the call, so
 * the tests set status and web links before calling setMenu.
 */
#include <gtest/gtest.h>

#include "control_bar_fixture.h"
#include "core/db/database.h"
#include "core/services/services.h"
#include "core/wait_model.h"
#include "fixture_db.h"

using namespace orv;
using test::Bar;
using test::captions;

TEST(ControlBarLayout, ButtonOrderPerToolbarType) {
  const struct {
    int type, subtype;
    QStringList keys;
    bool selectorBar;
  } cases[] = {
      {0, 0,
       {"c_simple", "c_advanced", "sep1", "c_print", "c_datasheet", "sep3", "c_web_ql", "c_help", "sep4",
        "c_previous", "c_next"},
       true},
      {1, 0, {"c_simple", "c_advanced", "sep1", "c_print", "c_datasheet", "sep3", "c_web_ql", "c_help"}, true},
      {3, 0, {"c_zoom_in", "c_zoom_out", "sep6", "c_print", "c_export_schematic"}, false},
      {3, 1, {"c_print", "c_export_bom"}, false},
      {4, 0, {}, true},
  };
  // Type 4 has the selectors but no buttons, which makes it the blank bar for the addButton test.
  // For type 3 the subtype picks the button set and the selectors are hidden.
  for (const auto& c : cases) {
    Bar b(c.type, c.subtype);
    EXPECT_EQ(b.keys(), c.keys) << "type " << c.type << "/" << c.subtype;
    EXPECT_EQ(b.bar.selectorBarVisible(), c.selectorBar) << "type " << c.type;
  }
}

TEST(ControlBarLayout, ImagesStylesAndDropDownMenus) {
  Bar b(0);
  EXPECT_EQ(b.bar.button("c_print")->image, 5);
  EXPECT_EQ(b.bar.button("c_datasheet")->image, 11);
  EXPECT_EQ(b.bar.button("c_next")->image, 24);
  EXPECT_EQ(b.bar.button("sep1")->image, 0);  // no caption, no image
  EXPECT_EQ(b.bar.button("c_help")->style, ControlBarModel::DropDown);
  EXPECT_EQ(b.bar.button("sep3")->style, ControlBarModel::Separator);

  const auto& help = b.bar.button("c_help")->menu;
  ASSERT_EQ(help.size(), 3u);
  EXPECT_EQ(help[0].key, "c_about");
  EXPECT_EQ(help[0].tag, "c_about");
  EXPECT_EQ(help[1].text, "-");
  EXPECT_EQ(help[2].text, "&Check for updates");
  ASSERT_EQ(b.bar.button("c_web_ql")->menu.size(), 1u);
  // This single entry is the placeholder that setWebLinks looks up by its text and replaces with
  // the real links.
  EXPECT_EQ(b.bar.button("c_web_ql")->menu[0].text, "wwwlinks_bm");

  Bar out(3, 0);
  EXPECT_EQ(out.bar.button("c_print")->toolTip, "Print Image");
  EXPECT_EQ(out.bar.button("c_export_schematic")->image, 15);
}

TEST(ControlBarLayout, AddButtonKeysAndDuplicates) {
  Bar b(4);
  // An empty key is replaced by a generated one, "key1". The last argument decides the image:
  // "Print" gives 5, while a text without an icon gives 0.
  b.bar.addButton({}, 0, "", "Print");
  b.bar.addButton("x", 0, "", "Not an icon");
  // The clash with "x" drops this button without touching the first, so "x" keeps image 0 instead
  // of taking the one for "Print".
  b.bar.addButton("X", 0, "", "Print");  // keys are unique regardless of case
  EXPECT_EQ(b.keys(), (QStringList{"key1", "x"}));
  EXPECT_EQ(b.bar.button("key1")->image, 5);
  EXPECT_EQ(b.bar.button("x")->image, 0);
}

TEST(ControlBarSelectors, SetInfoGetInfoAndDesignWords) {
  Bar b;
  // With false as second argument getInfo returns the tag, which is the design word until setInfo
  // stores an ID there.
  EXPECT_EQ(b.bar.getInfo(2, false), "lamp");
  EXPECT_EQ(b.bar.getInfo(3, false), "configuration");
  b.bar.setInfo(2, 17, "  T5 28W ");
  EXPECT_EQ(b.bar.getInfo(2), "T5 28W");
  EXPECT_EQ(b.bar.getInfo(2, false), "17");
  // The text is stored as given; the trimming happens when getInfo reads it.
  EXPECT_EQ(b.bar.selector(2).text, "  T5 28W ");
}

TEST(ControlBarSelectors, AvailabilityAndEnabledByNameOrTag) {
  Bar b;
  // The flags not named here keep their defaults, which leaves selectors 0 and 2 enabled. Input
  // governs selector 1, config selector 3, and advanced a toolbar button.
  b.bar.setAvailable({.input = false, .config = false, .advanced = false});
  EXPECT_FALSE(b.bar.selector(1).enabled);
  EXPECT_FALSE(b.bar.selector(1).buttonEnabled);
  EXPECT_TRUE(b.bar.selector(0).enabled);
  EXPECT_TRUE(b.bar.selector(2).enabled);
  EXPECT_FALSE(b.bar.selector(3).buttonEnabled);
  EXPECT_FALSE(b.bar.button("c_advanced")->enabled);
  EXPECT_EQ(b.bar.selector(1).backColor, 0xF0F0FFu);  // availability leaves colours alone

  // "details" addresses all four selectors at once. Unlike setAvailable, this path also recolours
  // them: 0xF8F8F8 when disabled and 0xFFFFFF when enabled again.
  b.bar.setEnabledByName("details", false);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(b.bar.selector(k).enabled);
    EXPECT_EQ(b.bar.selector(k).backColor, 0xF8F8F8u);
  }
  b.bar.setInfo(0, 1, "QL4010");
  b.bar.setEnabledByTag("target", true);  // the tag is an ID now: no match
  EXPECT_FALSE(b.bar.selector(0).enabled);
  // No setInfo has touched selector 2, so its tag is still the design word and the match succeeds.
  b.bar.setEnabledByTag("lamp", true);
  EXPECT_TRUE(b.bar.selector(2).enabled);
  EXPECT_EQ(b.bar.selector(2).backColor, 0xFFFFFFu);
}

TEST(ControlBarSelectors, PullDownFillsFromCatalogueAndCommitsOnlyRealItems) {
  Bar b;
  std::vector<std::pair<int, int>> committed;
  // The header carries a negative number, which marks it as a line that cannot be chosen.
  b.services.onListItems = [](int) {
    return std::vector<SelectorEntry>{{"header", -1}, {"T5 28W", 17}, {"T8 36W", 21}};
  };
  b.services.onItemSelect = [&](int kind, int id) {
    committed.push_back({kind, id});
    return true;
  };
  b.bar.setInfo(2, 17, "T5 28W");
  // Filling the list on the drop must not disturb the text of the current item.
  b.bar.selectorAboutToDrop(2);
  EXPECT_EQ(b.bar.selector(2).entries.size(), 3u);
  EXPECT_EQ(b.bar.selector(2).text, "T5 28W");
  b.bar.selectorEntryChosen(2, 0);  // negative number: nothing
  b.bar.selectorEntryChosen(2, 9);  // outside the list: nothing
  b.bar.selectorEntryChosen(2, 1);  // the current item: nothing
  EXPECT_TRUE(committed.empty());
  // List positions count from 0, unlike those of the button menus: 2 is "T8 36W", so selector 2
  // commits ID 21.
  b.bar.selectorEntryChosen(2, 2);
  ASSERT_EQ(committed.size(), 1u);
  EXPECT_EQ(committed[0], std::make_pair(2, 21));
}

TEST(ControlBarSelectors, CaptionButtonOpensBrowserOnCurrentItem) {
  Bar b;
  std::vector<std::tuple<int, QString, int>> opened;
  b.services.onStartBrowser = [&](int kind, const QString& caption, int id) { opened.emplace_back(kind, caption, id); };
  b.bar.captionSelectorClicked(1);  // still the design word: no current item
  b.bar.setInfo(3, 4, "Dual lamp");
  // The stored ID 4 is passed on so that the browser can open on it; a selector without an ID
  // passes -1, as in the first call.
  b.bar.captionSelectorClicked(3);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_tuple(1, QString("Select Line Input"), -1));
  EXPECT_EQ(opened[1], std::make_tuple(3, QString("Select Lamp Configuration"), 4));

  // Without a callback the click ends in a message instead of a call.
  b.services.onStartBrowser = nullptr;
  b.bar.captionSelectorClicked(0);
  EXPECT_TRUE(b.messenger.saw("item browser is not yet available"));
}

TEST(ControlBarStatus, KeysCompareWithoutCase) {
  Bar b;
  // The first flag is enabled and the second visible, so this greys the button but leaves it in
  // place; the next call also hides its buttons.
  b.bar.setStatus(false, true, {"C_PRINT"});
  EXPECT_FALSE(b.bar.button("c_print")->enabled);
  EXPECT_TRUE(b.bar.button("c_print")->visible);
  b.bar.setStatus(false, false, {"c_simple", "c_advanced", "sep1"});
  EXPECT_FALSE(b.bar.button("sep1")->visible);
}

TEST(ControlBarMenus, MirrorsEnabledButtonsIntoMenuGroups) {
  Bar b(1);
  b.links.setLinks({{"Maker", "https://example.com/"}, {"Lamps", "http://lamps.example.org/x"}});
  MenuArray view("&View", "submenu_view"), window("&Window", "submenu_window"),
      web("&Web Links", "submenu_weblinks"), help("&Help", "submenu_help"), odd("&Odd", "submenu_odd");
  // The caption of a menu's template entry names the group of buttons that goes into it.
  view.add("view");
  window.add("window");
  web.add("weblinks");
  help.add("help");
  odd.add("&window");  // an access key in the template matches no group
  b.bar.setStatus(false, true, {"c_simple", "c_print"});
  // Has to precede setMenu, so that the links and not the placeholder are mirrored.
  b.bar.setWebLinks("wwwlinks_bm");
  b.bar.setMenu({&view, &window, &web, &help, &odd});

  // Numbering starts at 2 in each menu. The disabled "c_simple" takes no number, so "c_advanced"
  // moves up to 2.
  EXPECT_EQ(captions(view), (QStringList{"2:&Advanced Display=c_advanced", "3:-=sep1"}));
  EXPECT_EQ(captions(window), (QStringList{"2:IC &Datasheet=c_datasheet"}));
  // A link's tag is "c_web*" followed by its address, the form that executeCommand splits at the
  // first "*".
  EXPECT_EQ(captions(web), (QStringList{"2:Maker=c_web*https://example.com/",
                                        "3:Lamps=c_web*http://lamps.example.org/x"}));
  EXPECT_EQ(captions(help),
            (QStringList{"2:&About Orvane=c_about", "3:-=sep1", "4:&Check for updates=c_update"}));
  EXPECT_TRUE(captions(odd).isEmpty());  // nothing added; the template is never shown
  EXPECT_EQ(view.item(1), nullptr);                       // index 1 stays free

  // A disabled "c_advanced" gives no "&Advanced Display" item.
  Bar a(0);
  MenuArray view2("&View", "submenu_view");
  view2.add("view");
  a.bar.setStatus(false, true, {"c_advanced"});
  a.bar.setMenu({&view2});
  EXPECT_EQ(captions(view2), (QStringList{"2:&Simple Display=c_simple", "3:-=sep1"}));
}

TEST(ControlBarMenus, OutputWindowMenusByIndex) {
  Bar b(3, 0);
  MenuArray file("&File", "submenu_file"), view("&View", "submenu_view");
  file.add("file");
  view.add("view");
  b.bar.setMenu({&view, &file});
  EXPECT_EQ(captions(view), (QStringList{"2:Zoom &In=c_zoom_in", "3:Zoom &Out=c_zoom_out"}));  // no sep6
  // "c_export_schematic" appears under the caption "&Save"; the tag, not the caption, ties the
  // item to its command.
  EXPECT_EQ(captions(file), (QStringList{"2:&Print=c_print", "3:&Save=c_export_schematic"}));
}

TEST(ControlBarMenus, WebLinksReplacePlaceholderOnce) {
  Bar b(1);
  b.links.setLinks({{"A", "http://a.example/"}, {"B", "http://b.example/"}, {"C", "http://c.example/"}});
  b.bar.setWebLinks("wwwlinks_bm");
  const auto& m = b.bar.button("c_web_ql")->menu;
  // The one placeholder gives way to three entries, so the menu has three and not four.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].key, "k1");
  EXPECT_EQ(m[1].key, "k2");
  EXPECT_EQ(m[2].key, "k3");
  EXPECT_EQ(m[2].text, "C");
  EXPECT_EQ(m[2].tag, "c_web*http://c.example/");
  b.bar.setWebLinks("wwwlinks_bm");  // placeholder gone: nothing changes
  EXPECT_EQ(b.bar.button("c_web_ql")->menu.size(), 3u);

  Bar empty(1);
  empty.bar.setWebLinks("wwwlinks_bm");
  // With no links the placeholder still goes, leaving the menu empty.
  EXPECT_TRUE(empty.bar.button("c_web_ql")->menu.empty());
}

TEST(ControlBarMenus, CalculationBrowserMenu) {
  Bar b(0);
  // A reference to the live menu, so the checks below see each change without fetching the button
  // again.
  const auto& m = b.bar.button("c_next")->menu;
  b.bar.createCalculationBrowserMenu(false, -1, "#1 - a");
  b.bar.createCalculationBrowserMenu(false, 3);  // no description: unchanged
  EXPECT_EQ(m.size(), 1u);
  b.bar.createCalculationBrowserMenu(true);
  EXPECT_TRUE(m.empty());
  for (const char* d : {"#1", "#2", "#3"}) b.bar.createCalculationBrowserMenu(false, -1, d);
  ASSERT_EQ(m.size(), 3u);
  // The key ends in the entry's position counted from 0, so the third is "ForwardCalc2". The tag
  // is the same for all three, and the chosen position tells them apart.
  EXPECT_EQ(m[2].key, "ForwardCalc2");
  EXPECT_EQ(m[2].tag, "c_browsecalc");

  Bar noForward(1);  // without a Forward button nothing happens
  noForward.bar.createCalculationBrowserMenu(false, -1, "#1");
  // The web menu keeps just its placeholder: the entry was not added to another drop-down instead.
  EXPECT_EQ(noForward.bar.button("c_web_ql")->menu.size(), 1u);
}
