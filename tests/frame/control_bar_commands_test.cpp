/*
 * Feeds commands to the control bar as direct calls, button clicks and menu choices, and checks
 * what comes out: the recorded action first, then an opened address, a message or a service
 * callback. Table-driven cases build a fresh fixture per row, so the recorded lists start empty
 * and counts can be compared exactly. A press on a disabled button or during a running operation
 * must leave no action at all. The web link list is tested on its own, as a stepping reader and as
 * a loader from the database.
 */
#include <gtest/gtest.h>

#include "control_bar_fixture.h"
#include "core/db/database.h"
#include "core/services/services.h"
#include "core/wait_model.h"
#include "fixture_db.h"

using namespace orv;
using test::Bar;
using test::Action;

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
  // mid(1) skips the "action c_web" entry left by the first command; the remaining pair shows that
  // the action signal comes before the print service.
  EXPECT_EQ(b.log.mid(1), (QStringList{"action c_print", "print Advanced"}));

  // Commands compare with case: "C_PRINT" is nobody's.
  b.bar.executeCommand("C_PRINT");
  // The fourth entry is "action C_PRINT": the host still hears a command the toolbar does not
  // know, but no print callback follows it.
  EXPECT_EQ(b.log.size(), 4);
}

TEST(ControlBarCommands, ArrivalPathsCarryParameterAndMask) {
  Bar b(0);
  b.bar.createCalculationBrowserMenu(false, -1, "#1");
  b.bar.createCalculationBrowserMenu(false, -1, "#2");
  // Menu positions count from 1, so 2 is the "#2" entry. The entry's tag becomes the command and
  // its position the parameter, hence "c_browsecalc" and not "c_next" below.
  b.bar.buttonMenuChosen("c_next", 2);
  // A click has no argument for the modifier mask; it takes the one left by the mouse press before
  // it.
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
    // Field 0 is the name used in the "not currently available" notice, field 2 the name used in
    // the question, and field 3 the address.
    b.services.onCurrentTargetInfo = [&](int field) {
      switch (field) {
        case 0: return QString("QL4010");
        case 2: return QString("QL40xx");
        case 3: return QString(c.url);
        default: return QString();
      }
    };
    // The answer has to be queued before the command, because the question is asked inside
    // executeCommand.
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
  // The action goes out for a command even when no service stands behind it.
  EXPECT_EQ(b.actions.size(), 3u);
}

TEST(WebLinks, ReaderProtocol) {
  WebLinks w;
  w.setLinks({{"A", "http://a/"}, {"B", "http://b/"}, {"C", "http://c/"}});
  // The first argument selects the operation: 0 goes back to the first link, 1 reads a column of
  // the current link, 2 steps forward. An unknown operation or column reads as an empty string.
  w.getWebLink(0);
  EXPECT_EQ(w.getWebLink(1, 0), "A");
  EXPECT_EQ(w.getWebLink(1, 1), "http://a/");
  EXPECT_EQ(w.getWebLink(1, 5), "");
  EXPECT_EQ(w.getWebLink(7), "");
  // Three steps from the first of three links pass the last one, where column 0 reads "end" until
  // the next rewind.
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
  // A NULL homepage becomes an empty string and its row is kept, so the list still has three
  // links.
  EXPECT_EQ(w.links()[1].homepage, "");
  EXPECT_EQ(w.links()[2].manufacturer, "Mid");
  EXPECT_TRUE(messenger.shown().empty());

  db.exec("DELETE FROM web");
  w.load(db, &messenger);
  EXPECT_TRUE(w.links().empty());
  EXPECT_TRUE(messenger.shown().empty());  // an empty table is no failure

  db.exec("DROP TABLE web");
  // Seeding a link makes the clearing visible: after a failed read the list must be empty, not
  // left with its former contents.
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
    // The guard marks the state busy until the closing brace, so both commands below fall inside
    // the operation.
    BusyGuard running(busy);
    b.bar.executeCommand("c_about");
    b.bar.buttonClicked("c_advanced");
  }
  // The refusal comes before the action signal and is silent, so neither the host nor the user
  // hears of it.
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
    // The press refused while busy and the press on the disabled face add nothing; the one drop is
    // from the first click.
    EXPECT_EQ(dropped.size(), 1);
  }
}
