#include "graphs/graph_operating_points_screen.h"

#include <gtest/gtest.h>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "fake_window_services.h"
#include "qstring_print.h"
#include "frame/print_service.h"
#include "frame/recording_canvas.h"
#include "scripted_messenger.h"

namespace orv::graphs {
namespace {

// The window on an advanced screen that holds only L and C: enough for the
// inputs to count as available.
struct WindowFixture {
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  FormModel advanced{QStringLiteral("Advanced"), &ctx};
  int target = 1;
  test::FakeWindowServices services;
  std::unique_ptr<GraphOperatingPointsScreen> screen;
  QStringList shown, saved, printed;

  WindowFixture() {
    ctx.missing = &missing;
    ctx.messenger = &messenger;
    for (const char* name : {"LValue", "CValue", "lamp_resistance", "run_frequency", "ignition_frequency",
                             "preheat_frequency", "start_frequency"}) {
      ValueField::Definition d;
      d.name = QString::fromLatin1(name);
      advanced.addField(d);
    }
    set("LValue", 3.4);
    set("CValue", 3.3);
    set("lamp_resistance", 1028.6);
    set("run_frequency", 50660);
    set("ignition_frequency", 54555);
    set("preheat_frequency", 63586);
    GraphSources s;
    s.advanced = &advanced;
    s.missing = &missing;
    s.currentTarget = [this] { return target; };
    screen = std::make_unique<GraphOperatingPointsScreen>(&ctx, s, &messenger);
    WindowOps& ops = screen->windowOps();
    ops.showAtSavedPosition = [this](FormModel& f, bool withSize, const QString&) {
      shown << f.name() + (withSize ? " with size" : "");
      f.show(withSize);
    };
    ops.savePosition = [this](FormModel& f, const QString&) {
      saved << f.name();
      f.hide();
    };
    services.onPrintForm = [this](FormModel& f) { printed << f.name(); };
    screen->setWindowServices(&services);
  }
  void set(const char* name, double v) { advanced.field(QString::fromLatin1(name))->setValue(Value(v), true); }
};

TEST(GraphOperatingPointsScreen, DrawGraphEnablesTheMenuExactlyWhenTheGraphIsDrawn) {
  WindowFixture fx;
  EXPECT_EQ(fx.screen->form().name(), QStringLiteral("GraphOperatingPoints"));
  EXPECT_EQ(fx.screen->form().caption(), QStringLiteral("Operating Points Graph"));
  fx.screen->drawGraph();
  EXPECT_TRUE(fx.screen->graphMenu().isMenuEnabled());
  EXPECT_EQ(fx.shown, QStringList{"GraphOperatingPoints with size"});
  EXPECT_TRUE(fx.screen->form().isVisible());
  fx.advanced.field(QStringLiteral("CValue"))->clear();
  fx.screen->drawGraph();
  EXPECT_FALSE(fx.screen->graphMenu().isMenuEnabled());
  EXPECT_EQ(fx.shown.size(), 2);
  fx.set("CValue", 3.3);
  fx.screen->drawGraph();
  EXPECT_TRUE(fx.screen->graphMenu().isMenuEnabled());
}

TEST(GraphOperatingPointsScreen, TheGraphFillsTheWindowButForItsMargins) {
  struct Case {
    QSize inner, graph;
  };
  const Case cases[] = {
      {{804, 502}, {800, 500}}, {{104, 102}, {100, 100}}, {{11, 9}, {7, 7}}, {{5, 3}, {7, 7}}, {{0, 0}, {7, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inner.width() << " x " << c.inner.height());
    EXPECT_EQ(GraphOperatingPointsScreen::graphSizeFor(c.inner.width(), c.inner.height()), c.graph);
  }
  WindowFixture fx;
  fx.screen->drawGraph();
  QSize told;
  QObject::connect(fx.screen.get(), &GraphOperatingPointsScreen::graphSizeChanged, [&](QSize s) { told = s; });
  fx.screen->resize(604, 402);
  EXPECT_EQ(told, QSize(600, 400));
  EXPECT_EQ(fx.screen->graph().picture().size(), QSize(600, 400));
  // Redrawn from the loaded inputs at the new size: 540 px of plot label every 10 kHz.
  EXPECT_EQ(fx.screen->graph().plotWidth(), 540);
  EXPECT_FALSE(fx.screen->graph().drawnCurves().empty());
}

TEST(GraphOperatingPointsScreen, MenuPrintsAndUnloadSavesThePosition) {
  WindowFixture fx;
  fx.screen->drawGraph();
  fx.screen->graphMenu().trigger(GraphOperatingPointsScreen::PrintItem);
  EXPECT_EQ(fx.printed, QStringList{"GraphOperatingPoints"});
  // Export without an export folder says so.
  fx.screen->graphMenu().trigger(GraphOperatingPointsScreen::ExportItem);
  EXPECT_TRUE(fx.messenger.saw("Exporting is not yet available"));
  fx.screen->unload();
  EXPECT_EQ(fx.saved, QStringList{"GraphOperatingPoints"});
  EXPECT_FALSE(fx.screen->form().isVisible());
}

}  // namespace
}  // namespace orv::graphs

namespace orv::graphs {
namespace {

struct PagePrinter : PrintService {
  PagePrinter(double widthTwips, double heightTwips, double dpi = 600) : canvas(widthTwips, heightTwips, dpi) {}
  PrintCanvas& printer() override { return canvas; }
  void setGraphicsModes() override {}
  void printFormCaption(FormModel&, bool) override {}
  void printFrame(FormModel&, const QString&, double, double) override {}
  void printFormInfo(FormModel&, bool, double, double, const std::vector<FrameOffset>&) override {}
  void endDoc() override {}
  RecordingCanvas canvas;
};

// The printed graph keeps the shape it has on the screen on either page
// and carries its ratio axis's title.
TEST(GraphOperatingPointsScreen, ThePrintKeepsTheGraphsShapeAndItsAxisTitle) {
  struct Case {
    const char* page;
    double width, height;  // twips
    bool heightLimited;    // the page's height, not the shape, sets the plot's height
  } cases[] = {{"portrait", 11906, 16838, false}, {"landscape", 16838, 11906, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    WindowFixture fx;
    fx.screen->drawGraph();
    fx.screen->resize(804, 502);  // an 800 x 500 graph
    PagePrinter printer(c.width, c.height);
    fx.screen->printScreen(printer);
    const auto& ops = printer.canvas.ops();
    const auto pic = std::find_if(ops.begin(), ops.end(), [](const RecordingCanvas::Op& o) {
      return o.kind == RecordingCanvas::Kind::Picture;
    });
    ASSERT_NE(pic, ops.end());
    // The plot area lies between the page's margins; the picture reaches 64
    // plot pixels below it (600 dpi: 6.25 printer pixels to the plot pixel).
    const double k = 600 / OperatingPointGraph::kPlotDpi, twipsPerPixel = 1440.0 / 600;
    const double plotW = (c.width - 2 * GraphOperatingPointsScreen::kPrintMargin) / twipsPerPixel;
    const double plotH = (pic->y2 - pic->y1) / twipsPerPixel - 64 * k;
    if (c.heightLimited)
      EXPECT_NEAR(plotH, c.height / twipsPerPixel - 3000, k);
    else
      EXPECT_NEAR(plotH / plotW, 500.0 / 800.0, 0.01);
    EXPECT_LE(plotH / plotW, 500.0 / 800.0 + 0.01);
    // The title "V Lamp / V in" stands left of the ratio axis's numbers
    // (which are centred 30 plot pixels right of the print place).
    const QImage& img = pic->picture;
    const double scale = img.width() / ((pic->x2 - pic->x1) / twipsPerPixel / k);  // picture pixels per plot pixel
    int inked = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = static_cast<int>((64 + 3) * scale); x < static_cast<int>((64 + 22) * scale); ++x)
        inked += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(inked, 20);
  }
}

// The printed picture lies on the printable area, whatever the page and
// the printer's resolution: nothing of it is laid beyond the page's right
// edge or below its bottom.
TEST(GraphOperatingPointsScreen, ThePrintedPictureStaysOnThePrintableArea) {
  struct Case {
    const char* page;
    double width, height, dpi;  // twips, dots per inch
  } cases[] = {{"portrait at 600 dpi", 11906, 16838, 600},
               {"landscape at 600 dpi", 16838, 11906, 600},
               {"portrait at 300 dpi", 11906, 16838, 300},
               {"letter at 1200 dpi", 12240, 15840, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    WindowFixture fx;
    fx.screen->drawGraph();
    fx.screen->resize(804, 502);
    PagePrinter printer(c.width, c.height, c.dpi);
    fx.screen->printScreen(printer);
    const auto& ops = printer.canvas.ops();
    const auto pic = std::find_if(ops.begin(), ops.end(), [](const RecordingCanvas::Op& o) {
      return o.kind == RecordingCanvas::Kind::Picture;
    });
    ASSERT_NE(pic, ops.end());
    const double dot = 1440.0 / c.dpi;  // twips
    EXPECT_GE(pic->x1, -dot);
    EXPECT_LE(pic->x2, c.width + dot);
    EXPECT_LE(pic->y2, c.height + dot);
  }
}

}  // namespace
}  // namespace orv::graphs
