// Every design the shipped catalogue offers finds its operating points:
// each IC with each line input, lamp and configuration its rules allow runs
// the operating-point search (and the PFC sizing) without a warning, a
// question or a missing input.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "catalogue/browser_control.h"
#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "fixture_db.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"
#include "screens/operating_point_search.h"

using namespace orv;
using namespace orv::catalogue;

TEST(CatalogueCombinations, EveryOfferedDesignHasAnOperatingPoint) {
  test::ScriptedMessenger m;
  MissingFields missing(&m);
  FormContext context;
  context.messenger = &m;
  context.missing = &missing;
  FormRegistry forms(&m);
  auto advanced = createAdvancedForm(&context);
  forms.add(advanced.get());
  Database db;
  db.setMessenger(&m);
  const QString path = test::FixtureDb::shippedDbPath();
  ASSERT_TRUE(db.open(path));
  SelectionState selection(&db, &forms, &m);
  BrowserControl browser(&db, &selection, &m, QFileInfo(path).absolutePath() + "/..");
  OperatingPointSearch search(*advanced, selection, &m, &missing);
  search.hooks().optionTicked = [](const QString&) { return false; };
  search.hooks().itemSelect = [&](int kind, int id) { return browser.itemSelect(true, kind, id, false, false, true); };

  const auto valid = [&](int kind) {
    browser.setup(kind);
    return browser.validItems();
  };
  int designs = 0;
  QStringList failures;
  for (const ValidItem& ic : valid(KindTarget)) {
    ASSERT_TRUE(browser.itemSelect(true, KindTarget, ic.id, false));
    for (const ValidItem& in : valid(KindInput)) {
      ASSERT_TRUE(browser.itemSelect(true, KindInput, in.id, false));
      for (const ValidItem& lamp : valid(KindLamp)) {
        if (lamp.userData) continue;
        ASSERT_TRUE(browser.itemSelect(true, KindLamp, lamp.id, false));
        for (const ValidItem& config : valid(KindConfiguration)) {
          ASSERT_TRUE(browser.itemSelect(true, KindConfiguration, config.id, false));
          m.clear();
          const bool ok = search.calculate(false);
          ++designs;
          if (!ok || !m.shown().empty())
            failures << QString("%1 / %2 / %3 / %4: %5")
                            .arg(ic.name, in.name, lamp.name, config.pullDownName, m.texts().join(" | ").left(160));
        }
      }
    }
  }
  EXPECT_GT(designs, 500);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << designs << ":\n"
                                  << failures.join("\n").toStdString();
}
