// Start-up on the shipped database makes the four default selections
// through the catalogue.
#include <gtest/gtest.h>

#include "qstring_print.h"

#include "app/app_model.h"
#include "app_services.h"
#include "core/forms/window_names.h"
#include "screens/advanced_form.h"

using namespace orv;
using namespace orv::catalogue;

namespace {

// The program started on the shipped database; `announced` lists the kinds
// the catalogue said it selected.
class CatalogueStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app.forms().find(window::Advanced)) {
      advanced = createAdvancedForm(&app.context());
      app.forms().add(advanced.get());
    }
    QObject::connect(&app.catalogue(), &BrowserControl::itemSelected, [&](int k) { announced.push_back(k); });
    ASSERT_EQ(app.startup(), AppModel::StartupResult::Running);
  }
  void TearDown() override {
    if (!HasFatalFailure()) app.shutdown();
  }

  test::AppServices services;
  AppModel app{services.appConfig()};
  std::unique_ptr<FormModel> advanced;
  std::vector<int> announced;
};

}  // namespace

TEST_F(CatalogueStartup, SelectsTheDefaultsFromTheShippedDatabase) {
  EXPECT_TRUE(services.messenger.shown().empty()) << services.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(announced, (std::vector<int>{KindTarget, KindInput, KindLamp, KindConfiguration}));
  SelectionState& s = app.selection();
  EXPECT_EQ(s.currentTarget(), 1);
  EXPECT_EQ(s.targetInfo(InfoTarget), Value("QL4010"));
  EXPECT_EQ(s.currentConfiguration(), SLCM);
  EXPECT_EQ(s.currentItemText(KindInput), "90 to 265VAC/500VDC");
  EXPECT_EQ(s.currentItemText(KindLamp), "T5 28W");
  // The values are in the advanced screen.
  FormRegistry& f = app.forms();
  EXPECT_EQ(f.field(window::Advanced, "line_input_schematic")->rawValue().toTextOrEmpty(), "UNIV500");
  EXPECT_DOUBLE_EQ(f.field(window::Advanced, "running_dc_bus_voltage")->rawValue().toDouble(), 500);
  EXPECT_FLOAT_EQ(static_cast<float>(f.field(window::Advanced, "running_lamp_power")->rawValue().toDouble()), 27.8f);
  EXPECT_EQ(f.field(window::Advanced, "allow_inductor")->rawValue().toTextOrEmpty(), "yes");
  EXPECT_FALSE(app.browserForm().isVisible());
}

TEST_F(CatalogueStartup, UnloadingTheBrowserWindowDropsTheCachedGroups) {
  EXPECT_TRUE(app.catalogue().groupsLoaded(KindLamp));
  app.browserForm().unload();
  EXPECT_FALSE(app.catalogue().groupsLoaded(KindLamp));
}
