#include <gtest/gtest.h>

#include "qstring_print.h"

#include <memory>

#include "core/forms/form_model.h"
#include "frame/control_bar.h"
#include "screens/design_toolbars.h"
#include "frame/menu_model.h"
#include "fake_window_services.h"

using namespace orv;

namespace {
struct Screens {
  test::FakeWindowServices services;
  FormContext ctx;
  std::vector<std::unique_ptr<FormModel>> forms;
  std::vector<std::unique_ptr<ControlBarModel>> bars;
  DesignToolbars pushes;
  MenuArray view{"&View", "submenu_view"};
  QStringList loads;

  // `present`: which of the five screens exist.
  explicit Screens(std::initializer_list<bool> present = {true, true, true, true, true}) {
    const char* names[] = {"Simple", "Advanced", "Calculator", "Inductor", "Transformer"};
    int i = 0;
    for (bool p : present) {
      forms.push_back(std::make_unique<FormModel>(names[i], &ctx));
      bars.push_back(std::make_unique<ControlBarModel>(forms.back().get(), &services));
      bars.back()->initialiseToolbar(i == 1 ? 0 : 1, 0);
      ControlBarModel* bar = bars.back().get();
      const QString name = names[i];
      if (p)
        pushes.setProvider(static_cast<DesignToolbars::Screen>(i), [this, bar, name] {
          loads << name;
          return bar;
        });
      ++i;
    }
    view.add("view");
    view.add("&Advanced Display", "c_advanced", 2);
    pushes.setSimpleViewMenu(&view);
  }
  ControlBarModel& bar(int i) { return *bars[i]; }
};
}  // namespace

TEST(DesignToolbars, AvailabilityPerScreen) {
  Screens s;
  s.pushes.setAvailableAll({.config = false});
  EXPECT_EQ(s.loads, (QStringList{"Simple", "Advanced", "Calculator", "Inductor", "Transformer"}));
  // Simple, Inductor, Transformer: as received.
  for (int i : {0, 3, 4}) {
    EXPECT_TRUE(s.bar(i).selector(1).enabled) << i;
    EXPECT_FALSE(s.bar(i).selector(3).enabled) << i;
    EXPECT_TRUE(s.bar(i).button("c_advanced")->enabled) << i;
  }
  // The advanced screen's own advanced-screen button stays off.
  EXPECT_TRUE(s.bar(1).selector(0).enabled);
  EXPECT_FALSE(s.bar(1).button("c_advanced")->enabled);
  // The calculator always gets five False values.
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(s.bar(2).selector(k).enabled);
  EXPECT_FALSE(s.bar(2).button("c_advanced")->enabled);
  EXPECT_TRUE(s.view.item(2)->enabled);

  s.pushes.setAvailableAll({.advanced = false});
  EXPECT_FALSE(s.view.item(2)->enabled);
  EXPECT_FALSE(s.bar(0).button("c_advanced")->enabled);
}

TEST(DesignToolbars, SelectionReachesEveryExistingScreenInOrder) {
  Screens s({true, true, false, false, true});  // calculator and inductor not built
  s.pushes.setInfoAll(2, 17, "T5 28W");
  EXPECT_EQ(s.loads, (QStringList{"Simple", "Advanced", "Transformer"}));
  for (int i : {0, 1, 4}) EXPECT_EQ(s.bar(i).getInfo(2, false), "17") << i;
  EXPECT_EQ(s.bar(2).getInfo(2, false), "lamp");  // never reached
}

TEST(DesignToolbars, RecheckSkipsTheChangedKindAndTheIC) {
  Screens s;
  s.pushes.setInfoAll(1, 5, "230V");
  s.pushes.setInfoAll(2, 17, "T5 28W");
  s.pushes.setInfoAll(3, 0, "Single");
  std::vector<std::tuple<int, QString, bool>> checked;
  s.pushes.checkAvailable = [&](int kind, const QString& id, bool autoselect) {
    checked.emplace_back(kind, id, autoselect);
    return false;
  };
  EXPECT_TRUE(s.pushes.checkSelectionsAvailable(2, true));
  ASSERT_EQ(checked.size(), 2u);
  EXPECT_EQ(checked[0], std::make_tuple(1, QString("5"), true));
  EXPECT_EQ(checked[1], std::make_tuple(3, QString("0"), true));
  checked.clear();
  s.pushes.checkSelectionsAvailable(0, false);
  EXPECT_EQ(checked.size(), 3u);
}
