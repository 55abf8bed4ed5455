#include <gtest/gtest.h>

#include "qstring_print.h"

#include <QFile>
#include <QTemporaryDir>

#include "fake_services.h"
#include "scripted_messenger.h"
#include "screens/advanced_screen.h"
#include "screens/pdf_print.h"

using namespace orv;

namespace {
QStringList names(const std::vector<Control*>& controls) {
  QStringList out;
  for (Control* c : controls) out << c->name();
  return out;
}
struct Advanced {
  test::ScriptedMessenger messenger;
  FormContext ctx;
  ControlBarServices services;
  AdvancedScreen screen{&ctx, &services, &messenger};
  FormModel& form = screen.form();
};
}  // namespace

TEST(PdfPrint, FramesOfTheSelectedTabMarkedForPrinting) {
  Advanced a;
  a.form.tabStrip("input_tabstrip")->setSelected(0);
  EXPECT_EQ(names(framesToPrint(a.form, "input_tabstrip")),
            (QStringList{"frame_bus_voltage", "frame_line_voltage", "frame_frequency", "ballast_frame"}));
  a.form.control("frame_frequency")->setVisible(false);
  a.form.tabStrip("input_tabstrip")->setSelected(1);
  EXPECT_EQ(names(framesToPrint(a.form, "input_tabstrip")),
            (QStringList{"frame_dimming", "frame_run", "frame_preheat", "frame_ignition"}));
  // The output tab: the on-time frame and the internal values are never printed.
  const QStringList outputs = names(framesToPrint(a.form, "output_tabstrip"));
  EXPECT_TRUE(outputs.contains("frame_tank_components"));
  EXPECT_FALSE(outputs.contains("frame_pfc_ontime"));
  EXPECT_FALSE(outputs.contains("HiddenValues"));
  EXPECT_FALSE(outputs.contains("OutputInfoFrame"));
}

TEST(PdfPrint, WritesTheChosenFileOrSaysWhy) {
  Advanced a;
  QTemporaryDir dir;
  test::FakeFileDialogs dialogs;
  const QString path = dir.filePath("advanced.pdf");
  dialogs.answer(path);
  a.form.field("LValue")->setValue(Value(1.5));
  ASSERT_TRUE(printFormToPdf(a.form, &a.screen, dialogs, &a.messenger, [](int k) { return QString::number(k); }));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5) == "%PDF-");
  EXPECT_TRUE(a.messenger.shown().empty());
  EXPECT_TRUE(dialogs.asked().at(0).confirmOverwrite);

  // Cancel: nothing, no message.
  EXPECT_FALSE(printFormToPdf(a.form, &a.screen, dialogs, &a.messenger, {}));
  EXPECT_TRUE(a.messenger.shown().empty());

  // A folder that does not exist.
  dialogs.answer(dir.filePath("missing/x.pdf"));
  EXPECT_FALSE(printFormToPdf(a.form, nullptr, dialogs, &a.messenger, {}));
  EXPECT_TRUE(a.messenger.saw("A problem occured while printing¬Error : "));
}
