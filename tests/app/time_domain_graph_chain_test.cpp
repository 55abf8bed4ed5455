// The time-domain graph inside the whole program: the calculator's button
// simulates the default design's start-up and shows it; the read-out of the
// cursor measures the run amplitude the design asks for; a new catalogue
// item closes the window, and a restored project only redraws it; its print
// reads on any printer.
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/browser_control.h"
#include "core/forms/window_names.h"
#include "frame/menu_model.h"
#include "graphs/graph_time_domain_screen.h"
#include "printed_page.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;
using graphs::GraphTimeDomainScreen;
using graphs::TimeDomainGraph;

namespace {

struct App : test::RunningApp {
  using RunningApp::RunningApp;
  GraphTimeDomainScreen& window() { return screens().timeDomainGraph(); }
  void designDefault() {
    ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
    ASSERT_TRUE(screens().search().calculate(false));
    ASSERT_TRUE(screens().designerPort().calculateInductors(true));  // the bill rates the chokes it wound
    ASSERT_TRUE(screens().calculator().reset(true));
    ASSERT_TRUE(screens().calculator().calculateComponents(true, false)) << messenger.texts().join(" | ").toStdString();
    messenger.clear();
  }
};

// The default design, calculated down to its components.
class TimeDomainGraphChain : public ::testing::Test {
 protected:
  void SetUp() override { a.designDefault(); }
  void TearDown() override {
    if (!HasFatalFailure()) a.app->shutdown();
  }
  App a{{{"display_graph_op_after_calculate", "0"}}};
};

// The calculator's button pressed on it, the window large enough to read.
class TimeDomainGraphShown : public TimeDomainGraphChain {
 protected:
  void SetUp() override {
    TimeDomainGraphChain::SetUp();
    if (HasFatalFailure()) return;
    a.window().resize(1200, 700);
    a.screens().calculator().buttonClick(CalculatorScreen::TimeDomainButton);
    ASSERT_TRUE(a.window().form().isVisible()) << a.messenger.texts().join(" | ").toStdString();
  }
};

}  // namespace

TEST_F(TimeDomainGraphShown, TheCalculatorsButtonShowsTheDefaultStartup) {
  GraphTimeDomainScreen& w = a.window();
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_TRUE(w.rclForm().isVisible());
  const graphs::StartupResult& r = w.graph().result();
  ASSERT_EQ(r.status, graphs::StartupResult::Status::Ok);
  EXPECT_TRUE(r.ignited);
  EXPECT_GT(w.duration(), 10000);
  // The condensed timeline leaves out the bridged preheat; 20 ms at most.
  EXPECT_DOUBLE_EQ(w.totalTime(), w.duration() - r.durationBetweenRepeatEndAndIgnition());
  EXPECT_DOUBLE_EQ(w.viewSpan(), std::min(w.totalTime(), GraphTimeDomainScreen::kMaxSpan));
  EXPECT_TRUE(w.graph().envelopeMode());
  EXPECT_EQ(w.viewHistory().size(), 2u);
}

TEST_F(TimeDomainGraphShown, TheCursorReadsTheRunVoltage) {
  GraphTimeDomainScreen& w = a.window();
  // The last 200 us of the run, read column by column in domain values.
  w.setTimeWindow(200);
  w.jumpTo(GraphTimeDomainScreen::JumpEnd);
  ASSERT_FALSE(w.graph().envelopeMode());
  w.toggleCursorInfo();
  ASSERT_EQ(w.cursorInfoMode(), TimeDomainGraph::DomainValues);
  double vmax = -1e9, vmin = 1e9;
  const double plotWidth = w.graph().plotWidth();
  for (double x = TimeDomainGraph::kMargin; x <= TimeDomainGraph::kMargin + plotWidth; x += 1) {
    SCOPED_TRACE(testing::Message() << "column " << x);
    w.graph().mouseMove(0, x, 50);
    ASSERT_TRUE(w.infoBox().visible);
    const QString vr = w.infoBox().values[2];
    ASSERT_TRUE(vr.endsWith(u'V')) << vr.toStdString();
    const double v = vr.chopped(1).toDouble();
    vmax = std::max(vmax, v);
    vmin = std::min(vmin, v);
  }
  const double design = a.field("running_lamp_voltage")->rawValue().toDouble();
  EXPECT_NEAR((vmax - vmin) / 2 / design, 1.0, 0.08) << vmax << " .. " << vmin << " V, design " << design;
  // Outside the graph the read-out goes.
  w.mouseOutsideGraph();
  EXPECT_FALSE(w.infoBox().visible);
}

TEST_F(TimeDomainGraphShown, ARestoredProjectRedrawsWithoutSimulating) {
  GraphTimeDomainScreen& w = a.window();
  const auto samples = w.graph().result().samples.size();
  a.app->screens().graphPort().drawTimeDomainGraph();
  EXPECT_EQ(w.graph().result().samples.size(), samples);
}

TEST_F(TimeDomainGraphShown, ANewItemClosesTheWindow) {
  GraphTimeDomainScreen& w = a.window();
  a.app->screens().graphPort().unloadTimeDomainGraph();
  EXPECT_FALSE(w.form().isVisible());
  EXPECT_FALSE(w.rclForm().isVisible());
  EXPECT_TRUE(w.graph().result().samples.empty());
}

TEST_F(TimeDomainGraphChain, AButtonPressWithMissingInputsClosesTheWindow) {
  GraphTimeDomainScreen& w = a.window();
  a.app->forms().field(window::Calculator, QStringLiteral("cc_deadtime"))->clear();
  a.messenger.answer(msg::No);
  a.screens().calculator().buttonClick(CalculatorScreen::TimeDomainButton);
  EXPECT_TRUE(a.messenger.saw("Required fields are missing")) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_FALSE(w.form().isVisible());
}

// The window's menus are the screen's: their marks follow its state and a
// choice reaches the command it names.
TEST_F(TimeDomainGraphShown, TheMenusFollowTheGraphAndReachItsCommands) {
  GraphTimeDomainScreen& w = a.window();
  QStringList titles;
  for (const MenuArray* m : w.menuBar()) titles << m->title();
  EXPECT_EQ(titles, (QStringList{"Graph", "View"}));
  EXPECT_EQ(w.graphMenu().item(GraphTimeDomainScreen::TypeItem)->submenu, &w.typeMenu());
  EXPECT_EQ(w.viewMenu().item(GraphTimeDomainScreen::JumpItem)->submenu, &w.jumpMenu());
  QStringList jumps;
  for (const MenuItem* it : w.jumpMenu().shownItems()) jumps << it->caption;
  EXPECT_EQ(jumps, (QStringList{"Start", w.jumpCaption(GraphTimeDomainScreen::JumpIgnition), "Run", "End"}));

  const auto marked = [](MenuArray& m, int index) { return m.item(index)->checked; };
  for (int type : {0, 1}) {
    w.typeMenu().trigger(type);
    EXPECT_EQ(w.timelineType(), type);
    EXPECT_TRUE(marked(w.typeMenu(), type));
    EXPECT_FALSE(marked(w.typeMenu(), 1 - type));
  }
  const bool autofit = w.autofit();
  w.viewMenu().trigger(GraphTimeDomainScreen::AutofitItem);
  EXPECT_NE(w.autofit(), autofit);
  EXPECT_EQ(marked(w.viewMenu(), GraphTimeDomainScreen::AutofitItem), w.autofit());
  const int vr = GraphTimeDomainScreen::FirstTraceItem + int(GraphTimeDomainScreen::VR);
  const bool shown = w.checkState(GraphTimeDomainScreen::VR);
  w.viewMenu().trigger(vr);
  EXPECT_NE(w.checkState(GraphTimeDomainScreen::VR), shown);
  EXPECT_EQ(marked(w.viewMenu(), vr), w.checkState(GraphTimeDomainScreen::VR));

  EXPECT_EQ(w.viewMenu().item(GraphTimeDomainScreen::PreviousItem)->enabled, w.previousViewEnabled());
  EXPECT_EQ(w.viewMenu().item(GraphTimeDomainScreen::ZoomInItem)->enabled, w.zoomInEnabled());
}

// A grey-scale printer gets grey: the advanced screen's page and the
// start-up graph's (its logo and tick marks were printed in colour, and the
// advanced screen's page as on a colour printer), while a colour printer
// still gets their colours.
TEST_F(TimeDomainGraphShown, AGreyScalePrintIsGrey) {
  for (FormModel* form : {&a.window().form(), &a.screens().advanced().form()}) {
    SCOPED_TRACE(form->name().toStdString());
    const auto colour = test::printOn(a.screens(), *form, 300, false);
    const auto grey = test::printOn(a.screens(), *form, 300, true);
    ASSERT_TRUE(colour && grey);
    EXPECT_GT(test::colouredMarks(*colour), 100);
    EXPECT_EQ(test::colouredMarks(*grey), 0);
  }
}

// The printed start-up reads on any printer: the graph stands below the
// page header's last line whatever the printer's resolution, inside the
// page; on a colour printer each trace's colour is on the paper, on a
// grey-scale one the traces are lines, not one black block.
TEST_F(TimeDomainGraphShown, ThePrintReadsOnAnyPrinter) {
  GraphTimeDomainScreen& w = a.window();
  for (double dpi : {300.0, 600.0, 1200.0})
    for (bool grey : {false, true}) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi" << (grey ? ", grey" : ", colour"));
      const auto canvas = test::printOn(a.screens(), w.form(), dpi, grey);
      ASSERT_TRUE(canvas);
      const test::PrintedPage page = test::printedPage(*canvas);
      ASSERT_NE(page.picture, nullptr);
      EXPECT_GT(page.headerBottom, 1000);  // the header's lines were seen
      EXPECT_GE(page.picture->y1, page.headerBottom + 200);
      EXPECT_LE(page.picture->x2, 16838);  // a landscape page
      EXPECT_LE(page.picture->y2, 11906);
      const QImage& picture = page.picture->picture;
      // Counted on every fourth row and column.
      int dark = 0, all = 0;
      for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4, ++all) dark += qGray(picture.pixel(x, y)) < 100;
      EXPECT_LT(dark, all / 10);
      if (grey) continue;
      for (const auto& pen : w.graph().drawnTracePens()) {
        const QColor c = graphs::toColor(pen.colour);
        int inked = 0;
        for (int y = 0; y < picture.height(); y += 2)
          for (int x = 0; x < picture.width(); x += 2) {
            const QColor p = QColor::fromRgb(picture.pixel(x, y));
            inked += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 60;
          }
        EXPECT_GT(inked, 50) << pen.trace.toStdString();
      }
    }
}
