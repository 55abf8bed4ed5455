#pragma once
// Every design the shipped catalogue offers: each IC with each line input,
// lamp (not the user's) and configuration its rules allow, selected in turn
// on a headless advanced screen with the operating-point search at hand.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <memory>

#include "catalogue/browser_control.h"
#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "fixture_db.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"
#include "screens/operating_point_search.h"

namespace orv::test {

class OfferedDesigns {
 public:
  OfferedDesigns() : missing(&m), forms(&m) {
    context.messenger = &m;
    context.missing = &missing;
    advanced = createAdvancedForm(&context);
    forms.add(advanced.get());
    db.setMessenger(&m);
    const QString path = FixtureDb::shippedDbPath();
    opened = db.open(path);
    selection = std::make_unique<catalogue::SelectionState>(&db, &forms, &m);
    browser = std::make_unique<catalogue::BrowserControl>(&db, selection.get(), &m,
                                                          QFileInfo(path).absolutePath() + "/..");
    search = std::make_unique<OperatingPointSearch>(*advanced, *selection, &m, &missing);
    search->hooks().optionTicked = [](const QString&) { return false; };
    search->hooks().itemSelect = [this](int kind, int id) {
      return browser->itemSelect(kind, id, {.suppressError = true});
    };
  }

  // Selects every offered design in turn and calls `each` with its name
  // ("IC / input / lamp / configuration"); returns how many there were.
  int forEach(const std::function<void(const QString& design)>& each) {
    using namespace catalogue;
    const auto valid = [this](int kind) {
      browser->setup(kind);
      return browser->validItems();
    };
    int designs = 0;
    for (const ValidItem& ic : valid(KindTarget)) {
      EXPECT_TRUE(browser->itemSelect(KindTarget, ic.id));
      for (const ValidItem& in : valid(KindInput)) {
        EXPECT_TRUE(browser->itemSelect(KindInput, in.id));
        for (const ValidItem& lamp : valid(KindLamp)) {
          if (lamp.userData) continue;
          EXPECT_TRUE(browser->itemSelect(KindLamp, lamp.id));
          for (const ValidItem& config : valid(KindConfiguration)) {
            EXPECT_TRUE(browser->itemSelect(KindConfiguration, config.id));
            ++designs;
            each(QString("%1 / %2 / %3 / %4").arg(ic.name, in.name, lamp.name, config.pullDownName));
          }
        }
      }
    }
    return designs;
  }

  ScriptedMessenger m;
  MissingFields missing;
  FormContext context;
  FormRegistry forms;
  std::unique_ptr<FormModel> advanced;
  Database db;
  bool opened = false;
  std::unique_ptr<catalogue::SelectionState> selection;
  std::unique_ptr<catalogue::BrowserControl> browser;
  std::unique_ptr<OperatingPointSearch> search;
};

}  // namespace orv::test
