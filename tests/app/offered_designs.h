#pragma once
// Every design the shipped catalogue offers, selected in turn through a
// catalogue browser, here or in the running program; and a
// headless advanced screen with the operating-point search at hand to
// select them on.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <memory>

#include "catalogue/browser_control.h"
#include "catalogue/offered_designs.h"
#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "fixture_db.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"
#include "screens/operating_point_search.h"

namespace orv::test {

// The catalogue's walk (catalogue::forEachOfferedDesign) with each design's
// name on the failures it causes; `count`, when given, gets how many designs
// there were. A selection that fails ends the walk with a fatal failure:
// every design after it would be some other design.
inline void forEachOfferedDesign(catalogue::BrowserControl& browser,
                                 const std::function<void(const catalogue::OfferedDesign&)>& each,
                                 int* count = nullptr) {
  const catalogue::OfferedDesignWalk walk =
      catalogue::forEachOfferedDesign(browser, [&](const catalogue::OfferedDesign& d) {
        SCOPED_TRACE(qPrintable(d.name()));
        each(d);
        return true;
      });
  if (count) *count = walk.designs;
  ASSERT_TRUE(walk.notSelected.isEmpty()) << "not selected: " << walk.notSelected.toStdString();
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
    forEachOfferedDesign(*browser, [&](const catalogue::OfferedDesign& d) { each(d.name()); }, &designs);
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
