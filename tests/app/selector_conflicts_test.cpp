// A choice in a selector bar re-checks the other choices: an IC that takes
// none of the current line input, lamp and configuration replaces each with
// the first item the catalogue offers for it, and every design screen's bar
// shows the replacements; an IC that takes them all changes nothing else.
#include <gtest/gtest.h>

#include <optional>

#include "catalogue/browser_control.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

struct App : test::RunningApp {
  App() : RunningApp({{"display_graph_op_after_calculate", "0"}}) {}
  // Drops the advanced screen's IC pull-down and picks the entry by name.
  void chooseIcInTheBar(const QString& name) {
    ControlBarModel& bar = screens().advanced().controlBar();
    bar.selectorAboutToDrop(KindTarget);
    const auto& entries = bar.selector(KindTarget).entries;
    for (int row = 0; row < static_cast<int>(entries.size()); ++row)
      if (entries[static_cast<std::size_t>(row)].name == name) return bar.selectorEntryChosen(KindTarget, row);
    ADD_FAILURE() << "no " << name.toStdString() << " in the IC pull-down";
  }
  std::optional<int> firstOffered(ItemKind kind) {
    app->catalogue().setup(kind);
    const auto items = app->catalogue().validItems();
    return items.empty() ? std::nullopt : std::optional<int>(items.front().id);
  }
  std::vector<ControlBarModel*> bars() {
    return {&screens().simple().controlBar(), &screens().advanced().controlBar(),
            &screens().calculator().controlBar()};
  }
};

}  // namespace

TEST(SelectorConflicts, AnICThatTakesNoneOfTheDesignReplacesTheOtherChoicesEverywhere) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const QString input = a.app->selection().currentItemText(KindInput);
  const QString lamp = a.app->selection().currentItemText(KindLamp);
  const QString config = a.app->selection().currentItemText(KindConfiguration);
  a.messenger.clear();

  a.chooseIcInTheBar("QL4070");  // the halogen transformer controller
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(a.app->selection().currentItemText(KindTarget), "QL4070");
  for (ItemKind kind : {KindInput, KindLamp, KindConfiguration}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    const QString now = a.app->selection().currentItemText(kind);
    EXPECT_FALSE(now.isEmpty());
    EXPECT_EQ(a.app->selection().currentItemId(kind), a.firstOffered(kind));
    for (ControlBarModel* bar : a.bars()) EXPECT_EQ(bar->getInfo(kind), now);
  }
  EXPECT_NE(a.app->selection().currentItemText(KindInput), input);
  EXPECT_NE(a.app->selection().currentItemText(KindLamp), lamp);
  EXPECT_NE(a.app->selection().currentItemText(KindConfiguration), config);
  a.app->shutdown();
}

TEST(SelectorConflicts, AnICThatTakesTheDesignKeepsTheOtherChoices) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  QStringList before;
  for (ItemKind kind : {KindInput, KindLamp, KindConfiguration}) before << a.app->selection().currentItemText(kind);
  a.chooseIcInTheBar("QL4020");
  EXPECT_EQ(a.app->selection().currentItemText(KindTarget), "QL4020");
  QStringList after;
  for (ItemKind kind : {KindInput, KindLamp, KindConfiguration}) after << a.app->selection().currentItemText(kind);
  EXPECT_EQ(after, before);
  for (ControlBarModel* bar : a.bars()) EXPECT_EQ(bar->getInfo(KindTarget), "QL4020");
  a.app->shutdown();
}
