#include <gtest/gtest.h>

#include "qstring_print.h"

#include <QUrl>

#include "core/db/database.h"
#include "core/forms/form_model.h"
#include "core/services/services.h"
#include "core/wait_model.h"
#include "fixture_db.h"
#include "scripted_messenger.h"
#include "frame/control_bar.h"
#include "frame/menu_model.h"
#include "frame/web_links.h"
#include "fake_window_services.h"

using namespace orv;

namespace {

class RecordingOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override {
    opened << url.toString();
    return true;
  }
  QStringList opened;
};

struct Action {
  QString command;
  QVariant parameter;
  int modifiers;
};

struct Bar {
  test::ScriptedMessenger messenger;
  RecordingOpener opener;
  WebLinks links;
  test::FakeWindowServices services;
  FormContext ctx;
  FormModel host{"Advanced", &ctx};
  ControlBarModel bar{&host, &services};
  std::vector<Action> actions;
  QStringList log;  // the order in which things happened

  explicit Bar(int type = 0, int subtype = 0) {
    services.messages = &messenger;
    services.urls = &opener;
    services.links = &links;
    QObject::connect(&bar, &ControlBarModel::action, [this](const QString& c, const QVariant& p, int m) {
      actions.push_back({c, p, m});
      log << "action " + c;
    });
    bar.initialiseToolbar(type, subtype);
  }
  QStringList keys() const {
    QStringList out;
    for (const auto& b : bar.buttons()) out << b.key;
    return out;
  }
};

QStringList captions(const MenuArray& m) {
  QStringList out;
  for (const MenuItem* it : m.shownItems()) out << QString::number(it->index) + ":" + it->caption + "=" + it->tag;
  return out;
}

}  // namespace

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
  EXPECT_EQ(b.bar.button("c_web_ql")->menu[0].text, "wwwlinks_bm");

  Bar out(3, 0);
  EXPECT_EQ(out.bar.button("c_print")->toolTip, "Print Image");
  EXPECT_EQ(out.bar.button("c_export_schematic")->image, 15);
}

TEST(ControlBarLayout, AddButtonKeysAndDuplicates) {
  Bar b(4);
  b.bar.addButton({}, 0, "", "Print");
  b.bar.addButton("x", 0, "", "Not an icon");
  b.bar.addButton("X", 0, "", "Print");  // keys are unique regardless of case
  EXPECT_EQ(b.keys(), (QStringList{"key1", "x"}));
  EXPECT_EQ(b.bar.button("key1")->image, 5);
  EXPECT_EQ(b.bar.button("x")->image, 0);
}

TEST(ControlBarSelectors, SetInfoGetInfoAndDesignWords) {
  Bar b;
  EXPECT_EQ(b.bar.getInfo(2, false), "lamp");
  EXPECT_EQ(b.bar.getInfo(3, false), "configuration");
  b.bar.setInfo(2, 17, "  T5 28W ");
  EXPECT_EQ(b.bar.getInfo(2), "T5 28W");
  EXPECT_EQ(b.bar.getInfo(2, false), "17");
  EXPECT_EQ(b.bar.selector(2).text, "  T5 28W ");
}

TEST(ControlBarSelectors, AvailabilityAndEnabledByNameOrTag) {
  Bar b;
  b.bar.setAvailable({.input = false, .config = false, .advanced = false});
  EXPECT_FALSE(b.bar.selector(1).enabled);
  EXPECT_FALSE(b.bar.selector(1).buttonEnabled);
  EXPECT_TRUE(b.bar.selector(0).enabled);
  EXPECT_TRUE(b.bar.selector(2).enabled);
  EXPECT_FALSE(b.bar.selector(3).buttonEnabled);
  EXPECT_FALSE(b.bar.button("c_advanced")->enabled);
  EXPECT_EQ(b.bar.selector(1).backColor, 0xF0F0FFu);  // availability leaves colours alone

  b.bar.setEnabledByName("details", false);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(b.bar.selector(k).enabled);
    EXPECT_EQ(b.bar.selector(k).backColor, 0xF8F8F8u);
  }
  b.bar.setInfo(0, 1, "QL4010");
  b.bar.setEnabledByTag("target", true);  // the tag is an ID now: no match
  EXPECT_FALSE(b.bar.selector(0).enabled);
  b.bar.setEnabledByTag("lamp", true);
  EXPECT_TRUE(b.bar.selector(2).enabled);
  EXPECT_EQ(b.bar.selector(2).backColor, 0xFFFFFFu);
}

TEST(ControlBarSelectors, PullDownFillsFromCatalogueAndCommitsOnlyRealItems) {
  Bar b;
  std::vector<std::pair<int, int>> committed;
  b.services.onListItems = [](int) {
    return std::vector<SelectorEntry>{{"header", -1}, {"T5 28W", 17}, {"T8 36W", 21}};
  };
  b.services.onItemSelect = [&](int kind, int id) {
    committed.push_back({kind, id});
    return true;
  };
  b.bar.setInfo(2, 17, "T5 28W");
  b.bar.selectorAboutToDrop(2);
  EXPECT_EQ(b.bar.selector(2).entries.size(), 3u);
  EXPECT_EQ(b.bar.selector(2).text, "T5 28W");
  b.bar.selectorEntryChosen(2, 0);  // negative number: nothing
  b.bar.selectorEntryChosen(2, 9);  // outside the list: nothing
  b.bar.selectorEntryChosen(2, 1);  // the current item: nothing
  EXPECT_TRUE(committed.empty());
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
  b.bar.captionSelectorClicked(3);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_tuple(1, QString("Select Line Input"), -1));
  EXPECT_EQ(opened[1], std::make_tuple(3, QString("Select Lamp Configuration"), 4));

  b.services.onStartBrowser = nullptr;
  b.bar.captionSelectorClicked(0);
  EXPECT_TRUE(b.messenger.saw("item browser is not yet available"));
}

TEST(ControlBarStatus, KeysCompareWithoutCase) {
  Bar b;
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
  view.add("view");
  window.add("window");
  web.add("weblinks");
  help.add("help");
  odd.add("&window");  // an access key in the template matches no group
  b.bar.setStatus(false, true, {"c_simple", "c_print"});
  b.bar.setWebLinks("wwwlinks_bm");
  b.bar.setMenu({&view, &window, &web, &help, &odd});

  EXPECT_EQ(captions(view), (QStringList{"2:&Advanced Display=c_advanced", "3:-=sep1"}));
  EXPECT_EQ(captions(window), (QStringList{"2:IC &Datasheet=c_datasheet"}));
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
  EXPECT_EQ(captions(file), (QStringList{"2:&Print=c_print", "3:&Save=c_export_schematic"}));
}

TEST(ControlBarMenus, WebLinksReplacePlaceholderOnce) {
  Bar b(1);
  b.links.setLinks({{"A", "http://a.example/"}, {"B", "http://b.example/"}, {"C", "http://c.example/"}});
  b.bar.setWebLinks("wwwlinks_bm");
  const auto& m = b.bar.button("c_web_ql")->menu;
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
  EXPECT_TRUE(empty.bar.button("c_web_ql")->menu.empty());
}

TEST(ControlBarMenus, CalculationBrowserMenu) {
  Bar b(0);
  const auto& m = b.bar.button("c_next")->menu;
  b.bar.createCalculationBrowserMenu(false, -1, "#1 - a");
  b.bar.createCalculationBrowserMenu(false, 3);  // no description: unchanged
  EXPECT_EQ(m.size(), 1u);
  b.bar.createCalculationBrowserMenu(true);
  EXPECT_TRUE(m.empty());
  for (const char* d : {"#1", "#2", "#3"}) b.bar.createCalculationBrowserMenu(false, -1, d);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[2].key, "ForwardCalc2");
  EXPECT_EQ(m[2].tag, "c_browsecalc");

  Bar noForward(1);  // without a Forward button nothing happens
  noForward.bar.createCalculationBrowserMenu(false, -1, "#1");
  EXPECT_EQ(noForward.bar.button("c_web_ql")->menu.size(), 1u);
}

TEST(ControlBarCommands, ActionFirstThenOwnHandling) {
  Bar b(1);
  b.bar.executeCommand("c_web*http://example.com/a*b");
  ASSERT_EQ(b.actions.size(), 1u);
  EXPECT_EQ(b.actions[0].command, "c_web");
  EXPECT_EQ(b.actions[0].parameter.toString(), "http://example.com/a*b");  // split at the first "*"
  EXPECT_EQ(b.opener.opened, (QStringList{"http://example.com/a*b"}));

  // The host's handler has run to its end before the toolbar acts.
  b.services.onPrintForm = [&](FormModel& host) { b.log << "print " + host.name(); };
  b.bar.executeCommand("c_print");
  EXPECT_EQ(b.log.mid(1), (QStringList{"action c_print", "print Advanced"}));

  // Commands compare with case: "C_PRINT" is nobody's.
  b.bar.executeCommand("C_PRINT");
  EXPECT_EQ(b.log.size(), 4);
}

TEST(ControlBarCommands, ArrivalPathsCarryParameterAndMask) {
  Bar b(0);
  b.bar.createCalculationBrowserMenu(false, -1, "#1");
  b.bar.createCalculationBrowserMenu(false, -1, "#2");
  b.bar.buttonMenuChosen("c_next", 2);
  b.bar.mousePressed(ControlBarModel::Ctrl);
  b.bar.buttonClicked("c_datasheet");
  b.bar.mousePressed(0);
  b.bar.buttonClicked("sep1");  // separators cannot be pressed
  b.bar.setStatus(false, true, {"c_simple"});
  b.bar.buttonClicked("c_simple");  // disabled
  ASSERT_GE(b.actions.size(), 2u);
  EXPECT_EQ(b.actions[0].command, "c_browsecalc");
  EXPECT_EQ(b.actions[0].parameter.toInt(), 2);
  EXPECT_EQ(b.actions[0].modifiers, 0);
  EXPECT_EQ(b.actions[1].command, "c_datasheet");
  EXPECT_FALSE(b.actions[1].parameter.isValid());
  EXPECT_EQ(b.actions[1].modifiers, ControlBarModel::Ctrl);
  EXPECT_EQ(b.actions.size(), 2u);
}

TEST(ControlBarCommands, WebLinksOpenOnlyWebAddresses) {
  const struct {
    const char* page;
    bool opens;
  } cases[] = {
      {"https://example.com/ballast", true},
      {"http://example.org", true},
      {"  HTTP://example.org/x  ", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {"http://", false},
      {"cmd.exe /c calc", false},
  };
  for (const auto& c : cases) {
    Bar b(1);
    b.bar.showWeb(QString(c.page));
    EXPECT_EQ(b.opener.opened.size(), c.opens ? 1 : 0) << c.page;
    EXPECT_EQ(b.messenger.saw("not a web address"), !c.opens) << c.page;
  }
  Bar none(1);
  none.bar.showWeb(QVariant());  // no page: nothing at all
  EXPECT_TRUE(none.opener.opened.isEmpty());
  EXPECT_TRUE(none.messenger.shown().empty());
}

TEST(ControlBarCommands, DatasheetAsksFirstAndOpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    int answer;  // 0: no question expected
    bool opens;
  };
  const Case cases[] = {
      {"", 0, false},
      {"   ", 0, false},
      {"file:///c:/x.pdf", 0, false},
      {"https://example.com/ql4010.pdf", msg::No, false},
      {" https://example.com/ql4010.pdf ", msg::Yes, true},
  };
  for (const Case& c : cases) {
    Bar b(1);
    b.services.onCurrentTargetInfo = [&](int field) {
      switch (field) {
        case 0: return QString("QL4010");
        case 2: return QString("QL40xx");
        case 3: return QString(c.url);
        default: return QString();
      }
    };
    if (c.answer) b.messenger.answer(c.answer);
    b.bar.executeCommand("c_datasheet");
    EXPECT_EQ(b.opener.opened.size(), c.opens ? 1 : 0) << c.url;
    if (c.answer) {
      ASSERT_EQ(b.messenger.shown().size(), 1u);
      EXPECT_EQ(b.messenger.shown()[0].text,
                "Do you wish to view the QL40xx datasheet from the Quellor website? You must have a .pdf viewer "
                "such as Adobe Acrobat installed.");
    } else {
      EXPECT_EQ(b.messenger.texts(), (QStringList{"The Datasheet for the QL4010 is not currently available"}));
    }
  }
}

TEST(ControlBarCommands, UnfilledServicesSayNotAvailable) {
  Bar b(1);
  for (const char* c : {"c_print", "c_about", "c_update"}) b.bar.executeCommand(c);
  EXPECT_EQ(b.messenger.count("not yet available"), 3);
  EXPECT_EQ(b.actions.size(), 3u);
}

TEST(WebLinks, ReaderProtocol) {
  WebLinks w;
  w.setLinks({{"A", "http://a/"}, {"B", "http://b/"}, {"C", "http://c/"}});
  w.getWebLink(0);
  EXPECT_EQ(w.getWebLink(1, 0), "A");
  EXPECT_EQ(w.getWebLink(1, 1), "http://a/");
  EXPECT_EQ(w.getWebLink(1, 5), "");
  EXPECT_EQ(w.getWebLink(7), "");
  for (int i = 0; i < 3; ++i) w.getWebLink(2);
  EXPECT_EQ(w.getWebLink(1, 0), "end");
  w.getWebLink(0);
  EXPECT_EQ(w.getWebLink(1, 0), "A");
}

TEST(WebLinks, LoadsInStoredOrderAndReportsAFailedRead) {
  test::FixtureDb fx(R"(
CREATE TABLE "web" ("manufacturer" TEXT, "homepage" TEXT);
INSERT INTO "web" VALUES ('Zeta', 'http://z.example/'), ('Alpha', NULL), ('Mid', 'http://m.example/');
)",
                     false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  test::ScriptedMessenger messenger;
  WebLinks w;
  w.load(db, &messenger);
  ASSERT_EQ(w.links().size(), 3u);
  EXPECT_EQ(w.links()[0].manufacturer, "Zeta");
  EXPECT_EQ(w.links()[1].homepage, "");
  EXPECT_EQ(w.links()[2].manufacturer, "Mid");
  EXPECT_TRUE(messenger.shown().empty());

  db.exec("DELETE FROM web");
  w.load(db, &messenger);
  EXPECT_TRUE(w.links().empty());
  EXPECT_TRUE(messenger.shown().empty());  // an empty table is no failure

  db.exec("DROP TABLE web");
  w.setLinks({{"old", "http://old/"}});
  w.load(db, &messenger);
  EXPECT_TRUE(w.links().empty());
  EXPECT_EQ(messenger.texts(), (QStringList{"Could not read web table"}));
}

TEST(ControlBarCommands, RefusedWhileALongOperationRuns) {
  Bar b(1);
  BusyState busy;
  b.services.busy = &busy;
  {
    BusyGuard running(busy);
    b.bar.executeCommand("c_about");
    b.bar.buttonClicked("c_advanced");
  }
  EXPECT_TRUE(b.actions.empty());
  EXPECT_TRUE(b.messenger.shown().empty());
  b.bar.buttonClicked("c_advanced");
  EXPECT_EQ(b.actions.size(), 1u);
}

TEST(ControlBarCommands, TheHelpAndWeblinksFacesOpenTheirDropDowns) {
  for (const char* face : {"c_help", "c_web_ql"}) {
    SCOPED_TRACE(face);
    Bar b(1);
    BusyState busy;
    b.services.busy = &busy;
    QStringList dropped;
    QObject::connect(&b.bar, &ControlBarModel::dropDownRequested, [&](const QString& key) { dropped << key; });
    b.bar.buttonClicked(face);
    EXPECT_EQ(dropped, QStringList{face});
    ASSERT_EQ(b.actions.size(), 1u);
    EXPECT_EQ(b.actions[0].command, face);  // the host still hears the press

    b.bar.buttonMenuChosen(face, 1);  // an entry is a command, not a drop
    b.bar.buttonClicked("c_simple");
    EXPECT_EQ(dropped.size(), 1);
    {
      BusyGuard running(busy);
      b.bar.buttonClicked(face);
    }
    b.bar.setStatus(false, true, {face});
    b.bar.buttonClicked(face);
    EXPECT_EQ(dropped.size(), 1);
  }
}
