// The time-domain graph of the default design in its views (the whole run,
// the ignition, the run with a cursor read-out and a selection, the
// envelope in the full timeline), the circuit window and printed pages of
// the whole run and of the full timeline, each on a colour and on a
// grey-scale printer (PDF files through the print dialog's print-to-file
// path): time_domain_shots <output folder>. Run it under xvfb-run for the
// fonts.
#include <QApplication>
#include <QDir>

#include "frame/screen_printing.h"
#include "graphs/graph_time_domain_screen.h"
#include "gui/graph_time_domain_window.h"
#include "headless/headless_app.h"
#include "shot_support/printer_pdf.h"
#include "shot_support/window_shots.h"

using namespace orv;
using shots::save;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shots::useWindowFont();
  const QString out = shots::outputFolder(argc, argv);
  shots::PrinterPdfDialog pdf;  // before the program, which points at it to its end
  headless::HeadlessApp headless;
  headless.config().printerDialog = &pdf;
  if (!headless.start()) return 1;
  AppScreens& screens = headless.screens();
  if (!screens.search().calculate(false) || !screens.calculator().reset(true) ||
      !screens.calculator().calculateComponents(true, false))
    return 2;

  graphs::GraphTimeDomainScreen& td = screens.timeDomainGraph();
  gui::GraphTimeDomainWindow window(td, nullptr);
  gui::TimeDomainCircuitWindow circuit(td, nullptr, headless.assetsDir());
  window.resize(1200, 680);
  window.show();
  QApplication::processEvents();
  screens.calculator().buttonClick(CalculatorScreen::TimeDomainButton);
  save(window, out, "td_whole.png");
  save(circuit, out, "td_circuit.png");
  // Printed in colour and in grey, as "name.pdf" and "name_grey.pdf".
  auto printBoth = [&](const QString& name) {
    for (bool grey : {false, true}) {
      pdf.path = QDir(out).filePath(name + (grey ? QStringLiteral("_grey.pdf") : QStringLiteral(".pdf")));
      pdf.grey = grey;
      screens.printForm(td.form());
    }
  };
  printBoth(QStringLiteral("td_print_whole"));

  td.jumpTo(graphs::GraphTimeDomainScreen::JumpIgnition);
  td.setTimeWindow(1500);
  td.jumpTo(graphs::GraphTimeDomainScreen::JumpIgnition);
  save(window, out, "td_ignition.png");

  td.setTimeWindow(100);
  td.jumpTo(graphs::GraphTimeDomainScreen::JumpEnd);
  td.toggleCursorInfo();  // domain values
  graphs::TimeDomainGraph& g = td.graph();
  g.mouseDown(graphs::TimeDomainGraph::LeftButton, 400, 200);
  g.mouseMove(graphs::TimeDomainGraph::LeftButton, 700, 300);
  g.mouseUp();
  save(window, out, "td_run_selection.png");
  g.mouseMove(0, 600, 250);
  save(window, out, "td_run_hover.png");

  td.setTimelineType(0);
  td.setTimeWindow(20000);
  save(window, out, "td_full_timeline.png");
  printBoth(QStringLiteral("td_print_full_timeline"));
  td.toggleTrace(graphs::GraphTimeDomainScreen::IC);
  td.toggleTrace(graphs::GraphTimeDomainScreen::IR);
  save(window, out, "td_some_traces.png");
  save(circuit, out, "td_circuit_some.png");
  return 0;
}
