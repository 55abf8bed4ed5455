// The magnetics drawings inside the whole program: Design Ballast on the
// shipped database opens the chokes' and the transformer's winding
// drawings with the designers' figures in their boxes and the chosen
// core's outline as the second layer.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/forms/window_names.h"
#include "core/item_kind.h"
#include "catalogue/browser_control.h"
#include "catalogue/selection_state.h"
#include "display/drawing_paths.h"
#include "display/image_display.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

struct App : test::RunningApp {
  using RunningApp::RunningApp;
  QString text(const char* window, const char* field, int index = -1) {
    return app->forms().field(window, field, index)->getValue().toTextOrEmpty();
  }
};

QStringList labelsOf(const display::ImageDisplay& v) {
  QStringList out;
  for (const display::ImageText& t : v.texts()) out << t.text;
  return out;
}

// The viewer shows `main` with the core's outline at its place, and every
// value in its labels.
void expectDrawing(const display::ImageDisplay& v, const QString& mainFile, const QString& core,
                   const QStringList& values) {
  SCOPED_TRACE(qPrintable(mainFile));
  ASSERT_TRUE(v.form().isVisible());
  ASSERT_EQ(v.layers().size(), 2u);
  EXPECT_EQ(QFileInfo(v.layers()[0].picture->path()).fileName(), mainFile);
  EXPECT_EQ(QFileInfo(v.layers()[1].picture->path()).fileName(), display::coreDiagramName(core));
  EXPECT_EQ(v.layers()[1].name, "Core");
  EXPECT_EQ(v.layers()[1].xoffset, 4000);
  EXPECT_EQ(v.layers()[1].yoffset, 9100);
  const QStringList labels = labelsOf(v);
  EXPECT_EQ(labels.value(0), core);
  for (const QString& value : values) {
    EXPECT_FALSE(value.isEmpty());
    EXPECT_TRUE(labels.contains(value)) << value.toStdString() << " not in " << labels.join(" | ").toStdString();
  }
}

// The program with every winding drawing switched on, started.
class DrawingsChain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    running = true;
    a.messenger.clear();
  }
  void TearDown() override {
    if (running) a.app->shutdown();
  }

  App a{{{"display_graph_op_after_calculate", "0"}, {"display_lres", "1"}, {"display_pfc", "1"},
         {"display_transformer", "1"}, {"display_schematic", "0"}}};
  bool running = false;
};

}  // namespace

TEST_F(DrawingsChain, DesignBallastOpensTheChokesDrawingsWithTheDesignersFigures) {
  a.designBallast();
  const char* ind = window::Inductor;
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab == 0 ? "resonant choke" : "PFC choke");
    const display::ImageDisplay& v =
        a.screens().viewer(tab == 0 ? AppScreens::LresViewer : AppScreens::PfcViewer);
    const QString core = a.app->forms().find(ind)->combo("ind_comboCore", tab)->text();
    catalogue::SelectionState& sel = a.app->selection();
    // Each current as the bill rates the choke for it (the resonant choke's
    // start-up peak, the PFC choke's current limit) and the flux there; the
    // PFC choke's wire as its strands in parallel and its auxiliary winding
    // as the designer wound them (the drawing read the ignition or design
    // peak and a fixed 10 turns of 0.2 mm).
    const QString strands = a.text(ind, "ind_pfcstrands");
    const QString wire = tab == 1 && strands.toInt() > 1 ? strands + "x" + a.text(ind, "ind_primarydiameter", tab)
                                                         : a.text(ind, "ind_primarydiameter", tab);
    QStringList figures{a.text(ind, "ind_gapsize", tab), a.text(ind, "ind_numberofturns", tab),
                        a.text(ind, "ind_inductance", tab), wire,
                        a.text(ind, tab == 0 ? "ind_startuppeakcurrent" : "ind_limitcurrent")};
    if (tab == 1)
      figures << a.text(ind, "ind_peakfluxdensity", tab) << a.text(ind, "ind_auxturns")
              << a.text(ind, "ind_auxdiameter") << a.text(ind, "ind_peakignitioncurrent", tab);
    expectDrawing(v, tab == 0 ? display::Drawings::lresFile(sel.configurationInfo(catalogue::InfoCode),
                                                            sel.configurationInfo(catalogue::InfoHeating))
                              : QStringLiteral("LPFC.svg"),
                  core, figures);
    if (tab == 1) {
      // The bill's line names the same winding.
      const QString line = a.text(ind, "ind_pfcwinding");
      EXPECT_TRUE(line.startsWith(a.text(ind, "ind_numberofturns", tab) + "T " + wire + "mm, aux " +
                                  a.text(ind, "ind_auxturns") + "T " + a.text(ind, "ind_auxdiameter") + "mm, " + core))
          << line.toStdString();
    }
  }
  // The default design has no transformer.
  EXPECT_FALSE(a.screens().viewer(AppScreens::TransformerViewer).form().isVisible());
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
}

// The default design's 24 V DC variant has a transformer.
TEST_F(DrawingsChain, DesignBallastOpensTheTransformersDrawingWithTheDesignersFigures) {
  ASSERT_TRUE(a.app->catalogue().itemSelect(KindInput, 7));
  a.designBallast();
  const char* tfr = window::Transformer;
  expectDrawing(a.screens().viewer(AppScreens::TransformerViewer), "Transformer.svg",
                a.app->forms().find(tfr)->combo("tfr_ComboCore")->text(),
                {a.text(tfr, "tfr_primaryturns"), a.text(tfr, "tfr_secondaryturns"),
                 a.text(tfr, "tfr_primaryinductance")});
  // The primary's wire as the bill asks it to be wound: its strands in
  // parallel ("2x0.5", where the drawing said "0.5", one strand of the two).
  const QString bill = a.text(tfr, "tfr_BOMValue");
  const QString strand = a.text(tfr, "tfr_primarydiameter");
  ASSERT_TRUE(bill.contains(QStringLiteral("x") + strand + QStringLiteral("mm,"))) << bill.toStdString();
  const QString strands = bill.section(QLatin1Char(' '), 1, 1).chopped(3);  // "2x0.5mm," -> "2x0.5"
  const QStringList shown = labelsOf(a.screens().viewer(AppScreens::TransformerViewer));
  EXPECT_TRUE(shown.contains(strands)) << strands.toStdString() << " not in " << shown.join(" | ").toStdString();
  EXPECT_FALSE(shown.contains(strand)) << shown.join(" | ").toStdString();
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
}
