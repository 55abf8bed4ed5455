/*
 * Prints the Advanced screen through ScreenPrinting with a scripted printer dialog and checks what
 * reaches the recording canvas. The fixture registers the screen, answers the dialog and returns
 * the canvas, while printedFields works out from the form's own state which values ought to
 * appear. One test compares the page's texts with that list; the other measures the same labels on
 * a real PDF canvas, where font widths count.
 */
#include <gtest/gtest.h>

#include "qstring_print.h"

#include <QTemporaryDir>

#include "frame/screen_printing.h"
#include "scripted_messenger.h"
#include "scripted_printer.h"
#include "screens/advanced_screen.h"
#include "fake_window_services.h"

using namespace orv;

namespace {

// Declaration order matters: screen takes pointers to the members above it, form refers into
// screen, and printing takes the dialog, messenger and registry.
struct Advanced {
  test::ScriptedMessenger messenger;
  FormContext ctx;
  test::FakeWindowServices services;
  AdvancedScreen screen{&ctx, &services, &messenger};
  FormModel& form = screen.form();
  test::ScriptedPrinterDialog dialog;
  PrintableRegistry registry;
  ScreenPrinting printing{&dialog, &messenger, nullptr, &registry};

  Advanced() {
    // Printing is given only the form, so the screen has to be registered under the form's name
    // beforehand.
    registry.add(form.name(), &screen);
    form.field("LValue")->setValue(Value(1.5));
  }
  RecordingCanvas& print() {
    // The answer must be queued before printForm, which asks the dialog. The canvas is read from
    // the dialog afterwards.
    dialog.answer(test::ScriptedPrinterDialog::Answer::print());
    EXPECT_TRUE(printing.printForm(form));
    return *dialog.canvas;
  }
  // The value fields that show on screen in a marked frame of a tab the
  // printout holds (both input tabs, the outputs' first tab).
  std::vector<ValueField*> printedFields() const {
    std::vector<ValueField*> out;
    for (ValueField* f : form.fields()) {
      const Control* frame = form.control(f->container());
      if (!f->isVisible() || !frame || frame->tag() != "P" || !frame->isVisible()) continue;
      if (frame->container() == "output_tabstrip" && frame->tab() != 0) continue;
      out.push_back(f);
    }
    return out;
  }
};

}  // namespace

TEST(AdvancedPrint, EveryVisibleMarkedFrameIsOnThePageWithWholeLabels) {
  Advanced a;
  // Shows the on-time frame and its field, so that the label can be demanded on the page below.
  a.form.control("frame_pfc_ontime")->setVisible(true);
  a.form.field("max_pfc_ontime")->setVisible(true);
  RecordingCanvas& c = a.print();
  const QStringList texts = c.allTexts();
  for (const char* caption : {"Bus Voltage", "Input Voltage", "Dimming", "Preheat", "Ignition", "Operating Points",
                              "Tank Components", "Phase Angle", "PFC On-time", "PFC Input Power", "PFC Components"}) {
    const Control* frame = nullptr;
    for (Control* ctl : a.form.controls())
      if (ctl->type() == Control::Type::Frame && ctl->caption() == caption) frame = ctl;
    ASSERT_NE(frame, nullptr) << caption;
    // Works both ways: a hidden frame's caption must be missing from the page, not merely
    // tolerated.
    EXPECT_EQ(texts.contains(caption), frame->isVisible()) << caption;
  }
  const std::vector<ValueField*> fields = a.printedFields();
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GT(fields.size(), 20u);
  for (ValueField* f : fields) EXPECT_TRUE(texts.contains(f->valueLabelTrimmed())) << f->name().toStdString();
  EXPECT_TRUE(texts.contains("MAX PFC On-time"));
  // The tab caption lines, and nothing of the debug tab or the output information.
  for (const char* tab : {"Ballast", "Lamp", "Outputs"}) EXPECT_TRUE(texts.contains(tab)) << tab;
  EXPECT_FALSE(texts.contains("Debug"));
  EXPECT_FALSE(texts.contains("Calculation Values"));
  EXPECT_FALSE(texts.contains("Output Information"));
  // Both input tabs were printed, yet the first must be selected again afterwards.
  EXPECT_EQ(a.form.tabStrip("input_tabstrip")->selected(), 0);
}

TEST(AdvancedPrint, LabelsEndBeforeTheirValuesInThePrintedFont) {
  Advanced a;
  QTemporaryDir dir;
  auto job = makePdfPrintJob(dir.filePath("fonts.pdf"), "fonts");
  PrintCanvas& c = job->canvas();
  ScreenPrinting::setGraphicsModes(c);
  c.setFontSize(7);
  for (ValueField* f : a.printedFields()) {
    // The 24 stands on both sides, so the test is really label width < offset: a width of 100 with
    // an offset of 120 gives 124 < 144.
    const double end = 24 + c.textWidth(f->valueLabelTrimmed());
    EXPECT_LT(end, 24 + f->valueXPrintOffset()) << f->valueLabelTrimmed().toStdString();
  }
}
