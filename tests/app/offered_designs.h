#pragma once
// Every design the shipped catalogue offers: each IC with each line input,
// lamp (not the user's) and configuration its rules allow, selected in turn
// through a catalogue browser, here or in the running program; and a
// headless advanced screen with the operating-point search at hand to
// select them on.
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

// One design of the walk: its IC and its name ("IC / input / lamp /
// configuration").
struct OfferedDesign {
  const catalogue::ValidItem& ic;
  QString name;
};

// Selects every design `browser` offers in turn and calls `each` on it,
// tracing the IC, input, lamp and configuration it is at; `count`, when
// given, gets how many designs there were. A selection that fails stops the walk with a
// fatal failure: every design after it would be some other design.
inline void forEachOfferedDesign(catalogue::BrowserControl& browser,
                                 const std::function<void(const OfferedDesign&)>& each, int* count = nullptr) {
  using namespace catalogue;
  const auto valid = [&browser](int kind) {
    browser.setup(kind);
    return browser.validItems();
  };
  if (count) *count = 0;
  for (const ValidItem& ic : valid(KindTarget)) {
    SCOPED_TRACE(qPrintable(ic.name));
    ASSERT_TRUE(browser.itemSelect(KindTarget, ic.id));
    for (const ValidItem& in : valid(KindInput)) {
      SCOPED_TRACE(qPrintable(in.name));
      ASSERT_TRUE(browser.itemSelect(KindInput, in.id));
      for (const ValidItem& lamp : valid(KindLamp)) {
        SCOPED_TRACE(qPrintable(lamp.name));
        if (lamp.userData) continue;
        ASSERT_TRUE(browser.itemSelect(KindLamp, lamp.id));
        for (const ValidItem& config : valid(KindConfiguration)) {
          SCOPED_TRACE(qPrintable(config.pullDownName));
          ASSERT_TRUE(browser.itemSelect(KindConfiguration, config.id));
          if (count) ++*count;
          each({ic, QString("%1 / %2 / %3 / %4").arg(ic.name, in.name, lamp.name, config.pullDownName)});
        }
      }
    }
  }
}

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

  // Selects every offered design in turn on this screen and calls `each`
  // with its name; returns how many there were.
  int forEach(const std::function<void(const QString& design)>& each) {
    int designs = 0;
    forEachOfferedDesign(*browser, [&](const OfferedDesign& d) { each(d.name); }, &designs);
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
