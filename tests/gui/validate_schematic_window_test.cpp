// The cross-check's result window as the user sees it: what a list shows as
// highlighted is what the window's buttons act on, and nothing else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <memory>

#include "display/validate_schematic.h"
#include "gui/validate_schematic_window.h"
#include "gui/xbutton.h"
#include "scripted_messenger.h"

using namespace orv;

namespace {

struct CheckWindow : ::testing::Test {
  test::ScriptedMessenger messenger;
  display::ValidateSchematic model{nullptr, &messenger, nullptr, nullptr};
  std::unique_ptr<gui::ValidateSchematicWindow> window;
  void SetUp() override {
    model.reset();
    model.addItem(0, "R1 100K", 1);
    model.addItem(0, "R2 47K", 2);
    model.addItem(1, "C9", 9);
    window = std::make_unique<gui::ValidateSchematicWindow>(model, nullptr);
    window->show();
    QApplication::processEvents();
  }
  QListWidget* list(int i) { return window->findChildren<QListWidget*>().at(i); }
  gui::XButton* removeButton(int i) {
    int n = 0;
    for (gui::XButton* b : window->findChildren<gui::XButton*>())
      if (b->caption().startsWith("Remove") && n++ == i) return b;
    return nullptr;
  }
};

}  // namespace

// A list that takes the focus shows its first row as current, not selected;
// Remove then removes nothing.
TEST_F(CheckWindow, AFocusedListWithNothingSelectedRemovesNothing) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const size_t before = model.list(i).size();
    list(i)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(list(i)->selectedItems().isEmpty());
    EXPECT_EQ(model.selected(i), -1);
    ASSERT_TRUE(removeButton(i));
    removeButton(i)->click();
    EXPECT_EQ(model.list(i).size(), before);
  }
}

TEST_F(CheckWindow, TheHighlightedRowIsTheOneRemoved) {
  list(0)->setCurrentRow(1);  // as a click on "R2 47K" selects it
  ASSERT_EQ(list(0)->selectedItems().size(), 1);
  EXPECT_EQ(model.selected(0), 1);
  removeButton(0)->click();
  ASSERT_EQ(model.list(0).size(), 1u);
  EXPECT_EQ(model.list(0)[0].text, "R1 100K");
  EXPECT_EQ(list(0)->count(), 1);
  EXPECT_TRUE(list(0)->selectedItems().isEmpty());  // nothing stays highlighted after the removal
  EXPECT_EQ(model.selected(0), -1);
}
