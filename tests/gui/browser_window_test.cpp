#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QtGlobal>

#include "../catalogue/catalogue_fixture.h"
#include "catalogue/browser_form.h"
#include "gui/browser_window.h"

using namespace orv;
using namespace orv::catalogue;

namespace {
const QString kRows = R"(
INSERT INTO "groups" VALUES ('INPUT', 0, 'Mains/with PFC', 1, 'pic.svg', NULL), ('INPUT', 1, 'DC', 1, 'pic.svg', NULL);
INSERT INTO "DATA:INPUT" ("RecordType","ID","Group","Include","Name") VALUES
  (0, 100000, 0, 0, NULL), (2, 0, 0, 1, '230 V'), (2, 1, 0, 1, '120 V'), (2, 2, 1, 1, '24 V');
)";
}  // namespace

TEST(BrowserWindow, MirrorsTheModelAndCommitsAClickedItem) {
  test::CatalogueFixture f(kRows);
  BrowserForm form(&f.browser, &f.adv.context);
  gui::BrowserWindow window(form, f.fx.dir());
  form.startBrowser(KindInput, "Select Line Input", -1);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Select Line Input");
  auto* list = window.findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text(), "120 V");

  const QRect row = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(f.selection.currentItemId(KindInput), 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(form.isVisible());

  // The close box hides the window and keeps it.
  form.startBrowser(KindInput, "Select Line Input", 1);
  ASSERT_TRUE(window.isVisible());
  EXPECT_FALSE(window.close());  // refused: the model hides the window instead
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(form.isVisible());
}

TEST(BrowserWindow, EscapeClosesItAndChoosesNothing) {
  test::CatalogueFixture f(kRows);
  BrowserForm form(&f.browser, &f.adv.context);
  gui::BrowserWindow window(form, f.fx.dir());
  form.startBrowser(KindInput, "Select Line Input", 1);
  ASSERT_TRUE(window.isVisible());
  auto* list = window.findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  const std::optional<int> before = f.selection.currentItemId(KindInput);
  // From the item list (where the focus is) and from the window itself.
  for (QWidget* target : {static_cast<QWidget*>(list), static_cast<QWidget*>(&window)}) {
    form.startBrowser(KindInput, "Select Line Input", 1);
    ASSERT_TRUE(window.isVisible());
    QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(f.selection.currentItemId(KindInput), before);
  }
}

namespace {
QStringList* capturedWarnings = nullptr;
// Warnings about opening files (the platform's own, such as "does not
// support raise()", are not the browser's).
void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (capturedWarnings && type != QtDebugMsg && type != QtInfoMsg && text.contains("file", Qt::CaseInsensitive))
    *capturedWarnings << text;
}
}  // namespace

TEST(BrowserWindow, SlotsLeftEmptyLoadNoPicture) {
  // Four lamp groups fill every slot; the two input groups leave two empty.
  test::CatalogueFixture f(kRows + R"(
INSERT INTO "groups" VALUES ('LAMP', 0, 'T5', 1, 'pic.svg', NULL), ('LAMP', 1, 'T8', 1, 'pic.svg', NULL),
  ('LAMP', 2, 'CFL', 1, 'pic.svg', NULL), ('LAMP', 3, 'T12', 1, 'pic.svg', NULL);
INSERT INTO "DATA:LAMP" ("RecordType","ID","Group","Include","Name") VALUES
  (0, 100000, 0, 0, NULL), (2, 0, 0, 1, 'A'), (2, 1, 1, 1, 'B'), (2, 2, 2, 1, 'C'), (2, 3, 3, 1, 'D');
)");
  BrowserForm form(&f.browser, &f.adv.context);
  gui::BrowserWindow window(form, f.fx.dir());
  QStringList warnings;
  capturedWarnings = &warnings;
  const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
  form.startBrowser(KindLamp, "Select Lamp", -1);
  QCoreApplication::processEvents();
  form.tickClicked();
  form.startBrowser(KindInput, "Select Line Input", -1);
  QCoreApplication::processEvents();
  qInstallMessageHandler(previous);
  capturedWarnings = nullptr;
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}
