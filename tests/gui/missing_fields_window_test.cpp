#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "qstring_print.h"
#include "gui/missing_fields_window.h"
#include "scripted_messenger.h"

using namespace orv;

TEST(MissingFieldsWindow, ListsEntriesAndAClickFlashesTheField) {
  test::ScriptedMessenger messenger;
  MissingFields missing(&messenger);
  FormContext ctx;
  ctx.missing = &missing;
  FormModel form("Advanced", &ctx);
  ValueField::Definition d;
  d.name = "preheat_time";
  d.label = "Preheat Time ";
  ValueField* field = form.addField(d);
  gui::MissingFieldsWindow window(&missing);
  EXPECT_EQ(window.windowTitle(), "Required Fields");
  EXPECT_FALSE(window.isVisible());

  field->getValue(true);
  EXPECT_EQ(missing.countItems(true), 1);
  ASSERT_TRUE(window.isVisible());
  ASSERT_EQ(window.list()->count(), 1);
  EXPECT_EQ(window.list()->item(0)->text(), "Advanced Screen : Preheat Time ");
  EXPECT_TRUE(window.list()->toolTip().startsWith("Required fields list."));

  const QRect r = window.list()->visualItemRect(window.list()->item(0));
  QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_TRUE(field->isFlashing());
  EXPECT_TRUE(form.isVisible());

  missing.reset();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.list()->count(), 0);
}
