#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <set>

#include "core/forms/form_model.h"
#include "core/wait_model.h"
#include "gui/control_bar_widget.h"
#include "gui/toolbar_icons.h"
#include "scripted_messenger.h"
#include "frame/web_links.h"
#include "fake_window_services.h"

using namespace orv;

namespace {
struct Bar {
  test::ScriptedMessenger messenger;
  WebLinks links;
  test::FakeWindowServices services;
  FormContext ctx;
  FormModel host{"Advanced", &ctx};
  ControlBarModel model{&host, &services};
  gui::ToolbarIcons icons{QStringLiteral(ORV_SOURCE_DIR "/data")};
  std::vector<std::tuple<QString, QVariant, int>> actions;

  explicit Bar(int type = 0) {
    services.messages = &messenger;
    services.links = &links;
    links.setLinks({{"Maker", "https://example.com/"}});
    model.initialiseToolbar(type, 0);
    model.setWebLinks("wwwlinks_bm");
    QObject::connect(&model, &ControlBarModel::action,
                     [this](const QString& c, const QVariant& p, int m) { actions.emplace_back(c, p, m); });
  }
};
}  // namespace

TEST(ControlBarWidget, ButtonsFollowTheModelAndPressesCarryTheMask) {
  Bar b;
  gui::ControlBarWidget w(b.model, &b.icons);
  w.show();
  EXPECT_EQ(b.icons.loaded(), 24);
  auto* simple = qobject_cast<QToolButton*>(w.buttonWidget("c_simple"));
  ASSERT_TRUE(simple);
  EXPECT_FALSE(simple->icon().isNull());
  QTest::mouseClick(simple, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(b.actions.size(), 1u);
  EXPECT_EQ(std::get<0>(b.actions[0]), "c_simple");
  EXPECT_EQ(std::get<2>(b.actions[0]), ControlBarModel::Ctrl);

  b.model.setStatus(false, true, {"c_simple"});
  simple = qobject_cast<QToolButton*>(w.buttonWidget("c_simple"));
  EXPECT_FALSE(simple->isEnabled());
  b.model.setStatus(false, false, {"c_print"});
  EXPECT_FALSE(w.buttonWidget("c_print")->isVisible());

  // A drop-down entry goes to the model with its position.
  auto* web = qobject_cast<QToolButton*>(w.buttonWidget("c_web_ql"));
  ASSERT_TRUE(web && web->defaultAction()->menu());
  EXPECT_EQ(web->popupMode(), QToolButton::MenuButtonPopup);
  web->defaultAction()->menu()->actions().at(0)->trigger();
  EXPECT_EQ(std::get<0>(b.actions.back()), "c_web");
  EXPECT_EQ(std::get<1>(b.actions.back()).toString(), "https://example.com/");
}

TEST(ControlBarWidget, SelectorsShowTheItemAndCommitThroughTheModel) {
  Bar b;
  std::vector<std::pair<int, int>> committed;
  b.services.onListItems = [](int) { return std::vector<SelectorEntry>{{"T5 28W", 17}, {"T8 36W", 21}}; };
  b.services.onItemSelect = [&](int kind, int id) {
    committed.push_back({kind, id});
    b.model.setInfo(kind, id, id == 21 ? "T8 36W" : "?");
    return true;
  };
  gui::ControlBarWidget w(b.model, &b.icons);
  w.show();
  b.model.setInfo(2, 17, "T5 28W");
  QComboBox* lamp = w.selector(2);
  EXPECT_EQ(lamp->currentText(), "T5 28W");
  lamp->showPopup();
  EXPECT_EQ(lamp->count(), 2);
  EXPECT_EQ(lamp->currentText(), "T5 28W");
  lamp->hidePopup();
  emit lamp->activated(1);
  ASSERT_EQ(committed.size(), 1u);
  EXPECT_EQ(committed[0], std::make_pair(2, 21));
  EXPECT_EQ(lamp->lineEdit()->text(), "T8 36W");
  EXPECT_TRUE(lamp->lineEdit()->isReadOnly());

  // The catalogue's longest names stay whole in the fixed pull-down widths.
  for (auto [kind, name] : {std::pair{1, "230VAC full-bridge rectifier"}, std::pair{2, "Halogen 12V 50W"}}) {
    b.model.setInfo(kind, 6, name);
    QLineEdit* text = w.selector(kind)->lineEdit();
    EXPECT_LE(text->fontMetrics().horizontalAdvance(name), text->width()) << name;
  }
  b.model.setInfo(2, 17, "T5 28W");
  EXPECT_EQ(w.selector(2)->lineEdit()->font().pixelSize(), 12);

  b.model.setAvailable({.input = false});
  EXPECT_FALSE(w.selector(1)->isEnabled());
  EXPECT_FALSE(w.captionButton(1)->isEnabled());
  EXPECT_EQ(w.captionButton(3)->text(), "Configuration");
}

TEST(ControlBarWidget, ClosingAPullDownWithoutAChoiceSelectsNothing) {
  Bar b;
  int selects = 0;
  b.services.onListItems = [](int) { return std::vector<SelectorEntry>{{"T5 28W", 17}, {"T8 36W", 21}}; };
  b.services.onItemSelect = [&](int, int) { return ++selects, true; };
  gui::ControlBarWidget w(b.model, &b.icons);
  w.show();
  b.model.setInfo(2, 17, "T5 28W");
  QComboBox* lamp = w.selector(2);
  lamp->setFocus();
  lamp->showPopup();
  QTest::keyClick(lamp->view(), Qt::Key_Escape);
  EXPECT_FALSE(lamp->view()->isVisible());
  QTest::keyClick(lamp, Qt::Key_Return);  // the shown name matches an entry
  w.captionButton(0)->setFocus();
  lamp->showPopup();
  lamp->hidePopup();
  emit lamp->activated(0);  // the current item again
  EXPECT_EQ(selects, 0);
  EXPECT_EQ(lamp->lineEdit()->text(), "T5 28W");
}

TEST(ControlBarWidget, OutputToolbarHasNoSelectorBar) {
  Bar b(3);
  gui::ControlBarWidget w(b.model, &b.icons);
  w.show();
  EXPECT_FALSE(w.selector(0)->isVisible());
  EXPECT_TRUE(w.buttonWidget("c_zoom_in"));
}

TEST(ControlBarWidget, APressOnTheHelpFaceDropsItsMenu) {
  Bar b;
  gui::ControlBarWidget w(b.model, &b.icons);
  w.show();
  auto* help = qobject_cast<QToolButton*>(w.buttonWidget("c_help"));
  ASSERT_TRUE(help);
  QStringList dropped;
  // The menu runs its own loop while it is open: look at it, then close it.
  QTimer::singleShot(30, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions()) dropped << a->text();
      menu->close();
    }
  });
  QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(4, help->height() / 2));  // the face, not the arrow
  QTest::qWait(100);
  EXPECT_EQ(dropped, (QStringList{"&About Orvane", "", "&Check for updates"}));
  ASSERT_FALSE(b.actions.empty());
  EXPECT_EQ(std::get<0>(b.actions.back()), "c_help");
}

TEST(ControlBarWidget, EveryPullDownEndsInsideTheBar) {
  Bar b;
  gui::ControlBarWidget w(b.model, &b.icons);
  w.show();
  for (int k = 0; k < 4; ++k) {
    auto* c = w.findChild<QComboBox*>(QString("details_%1").arg(k));
    ASSERT_TRUE(c) << k;
    // The window is as wide as the bar's design width.
    const int barWidth = c->parentWidget()->minimumWidth();
    EXPECT_LT(c->geometry().right(), barWidth) << k;
    EXPECT_GE(c->view()->minimumWidth(), c->width()) << k;
  }
}

// The advanced screen's history menu is emptied and refilled after every
// calculation. The tool bar is brought up to date in place: a thousand
// refills leave it with as many objects as the first, its buttons are the
// ones pressed before, and the menu offers the last fill's entries, each
// going to the model with its position.
TEST(ControlBarWidget, RefillingTheHistoryMenuAddsNothingToTheBar) {
  Bar b;
  gui::ControlBarWidget w(b.model, &b.icons);
  w.show();
  const auto refill = [&](int records) {
    b.model.createCalculationBrowserMenu(true, -1, QString());
    for (int i = 1; i <= records; ++i) b.model.createCalculationBrowserMenu(false, -1, QString("#%1").arg(i));
  };
  refill(20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const qsizetype objects = w.findChildren<QObject*>().size();
  QWidget* const back = w.buttonWidget("c_previous");
  for (int run = 0; run < 1000; ++run) refill(run % 20 + 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.findChildren<QObject*>().size(), objects);
  EXPECT_EQ(w.buttonWidget("c_previous"), back);

  refill(3);
  auto* forward = qobject_cast<QToolButton*>(w.buttonWidget("c_next"));
  ASSERT_TRUE(forward && forward->defaultAction()->menu());
  QStringList shown;
  for (QAction* a : forward->defaultAction()->menu()->actions())
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, (QStringList{"#1", "#2", "#3"}));
  forward->defaultAction()->menu()->actions().at(2)->trigger();
  ASSERT_FALSE(b.actions.empty());
  EXPECT_EQ(std::get<0>(b.actions.back()), "c_browsecalc");
  EXPECT_EQ(std::get<1>(b.actions.back()).toInt(), 3);
}

// A batch of designs selects items thousands of times a second. A hidden
// bar follows the model when it shows, and a shown one, while the wait box
// keeps the program busy, once the window events go through; either way it
// ends showing what the model holds, and at once again when nothing is busy.
TEST(ControlBarWidget, ABarFollowsTheModelWhenItCanBeSeen) {
  Bar b;
  BusyState busy;
  b.services.busy = &busy;
  gui::ControlBarWidget w(b.model, &b.icons);
  QComboBox* lamp = w.selector(2);

  b.model.setInfo(2, 17, "T5 28W");
  b.model.setAvailable({.input = false});
  b.model.setStatus(false, false, {"c_print"});
  w.show();
  EXPECT_EQ(lamp->lineEdit()->text(), "T5 28W");
  EXPECT_FALSE(w.selector(1)->isEnabled());
  EXPECT_FALSE(w.buttonWidget("c_print")->isVisible());

  {
    const BusyGuard batch(busy);
    b.model.setInfo(2, 21, "T8 36W");
    b.model.setInfo(2, 22, "Halogen 12V 50W");
    EXPECT_EQ(lamp->lineEdit()->text(), "T5 28W");
    QCoreApplication::processEvents();
    EXPECT_EQ(lamp->lineEdit()->text(), "Halogen 12V 50W");
    QLineEdit* text = lamp->lineEdit();
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width());
  }
  b.model.setInfo(2, 17, "T5 28W");
  EXPECT_EQ(lamp->lineEdit()->text(), "T5 28W");
  EXPECT_EQ(lamp->lineEdit()->font().pixelSize(), 12);

  w.hide();
  b.model.setAvailable({.input = true});
  b.model.setStatus(true, true, {"c_print"});
  w.show();
  EXPECT_TRUE(w.selector(1)->isEnabled());
  EXPECT_TRUE(w.buttonWidget("c_print")->isVisible());
}

namespace {
// The program's style, noting the palette each paint of one drop-down
// hands it.
class PaletteSpy : public QProxyStyle {
 public:
  explicit PaletteSpy(const QString& base) : QProxyStyle(QStyleFactory::create(base)) {}
  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* o, QPainter* p, const QWidget* w) const override {
    if (cc == CC_ComboBox && w == watched) palettes.insert(o->palette.cacheKey());
    QProxyStyle::drawComplexControl(cc, o, p, w);
  }
  const QWidget* watched = nullptr;
  mutable std::set<qint64> palettes;
};
}  // namespace

// The style keeps a picture of a drop-down's box for each palette it is
// painted with. A selector that names design after design, as in the
// self-test through the windows, is painted with its one palette: a new
// palette at every paint left some 25 KB a paint behind, up to the picture
// cache's 10 MB.
TEST(ControlBarWidget, ASelectorNamingDesignAfterDesignPaintsWithOnePalette) {
  const QString styleName = QApplication::style()->name();
  auto* spy = new PaletteSpy(styleName);  // the application owns it
  QApplication::setStyle(spy);
  {
    Bar b;
    gui::ControlBarWidget w(b.model, &b.icons);
    w.show();
    QComboBox* lamp = w.selector(2);
    spy->watched = lamp;
    for (int i = 0; i < 20; ++i) {
      b.model.setInfo(2, 100 + i, QStringLiteral("T5 %1W").arg(i));
      lamp->grab();
    }
    EXPECT_EQ(lamp->lineEdit()->text(), "T5 19W");
    EXPECT_EQ(spy->palettes.size(), 1u);
  }
  QApplication::setStyle(QStyleFactory::create(styleName));
}
