// The developer tools window as the user sees it: the input frame's check,
// label and selector sit inside the frame (an element of a control array),
// and no label is cut short by the control beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "components/debug_utils.h"
#include "gui/developer_windows.h"

using namespace orv;

TEST(DeveloperToolsWindow, InputFrameHoldsItsControlsAndLabelsFit) {
  components::DebugUtils tools(nullptr, nullptr, nullptr, nullptr, nullptr);
  gui::DebugUtilsWindow window(tools);
  tools.testSelected(components::DebugUtils::CheckUsage);
  window.show();
  QApplication::processEvents();

  QCheckBox* errorsOnly = nullptr;
  for (QCheckBox* c : window.findChildren<QCheckBox*>())
    if (c->text() == "Report errors only for all components") errorsOnly = c;
  ASSERT_TRUE(errorsOnly);
  QWidget* frame = errorsOnly->parentWidget();
  ASSERT_NE(frame, &window);
  const QList<QComboBox*> combos = window.findChildren<QComboBox*>();
  ASSERT_EQ(combos.size(), 2);
  EXPECT_FALSE(combos[0]->geometry().translated(combos[0]->parentWidget()->pos()).intersects(
      errorsOnly->geometry().translated(frame->pos())));

  for (QLabel* l : window.findChildren<QLabel*>()) {
    if (l->text().isEmpty() || !l->isVisible()) continue;
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    for (QComboBox* c : combos) {
      if (c->parentWidget() == l->parentWidget() && c->isVisible()) {
        EXPECT_FALSE(l->geometry().intersects(c->geometry())) << l->text().toStdString();
      }
    }
  }
}
