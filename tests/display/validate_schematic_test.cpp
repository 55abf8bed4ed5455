// The cross-check's result window: the check run from the bill of
// materials on the drawing the schematic viewer shows, the lists with
// removal and highlighting, and the exported report.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "components/bom_list.h"
#include "components/bom_screen.h"
#include "display/image_display.h"
#include "display/validate_schematic.h"
#include "fake_services.h"
#include "qstring_print.h"
#include "scripted_messenger.h"
#include "fake_window_services.h"

using namespace orv;
using namespace orv::display;

namespace {

// Stands in for whatever opens the finished report: no program is started, the path is recorded
// and success reported, so a test can tell which file would have opened, or that none did.
struct RecordingOpener : LocalFileOpener {
  QStringList opened;
  bool openTextFile(const QString& path) override {
    opened << path;
    return true;
  }
};

// Wires the bill of materials, the drawing viewer and the result window together as the program
// would, with scripted messages and file dialogs. The windows take the addresses of the members
// declared above them, so those must stay first: they are built earlier and destroyed later.
struct Check : ::testing::Test {
  QTemporaryDir dir;
  test::ScriptedMessenger messenger;
  test::FakeFileDialogs dialogs;
  RecordingOpener opener;
  FormContext ctx;
  test::FakeWindowServices bar;
  components::BomList list;
  components::BomScreen bom{&ctx, &bar, &messenger, &list, &dialogs};
  ImageDisplay schematic{"image_schematic", &ctx, &bar, &messenger};
  ValidateSchematic window{&ctx, &messenger, &bom, &schematic};
  std::vector<std::pair<double, double>> moves;
  // The hook below looks these up on each call, so a test can change an entry after SetUp and the
  // next export sees it. "Yes" and "yes" both switch their part of the name on.
  std::map<QString, QString> advanced = {
      {"allow_input", "Yes"}, {"allow_config", "yes"}, {"line_input_schematic", "X"}};

  void SetUp() override {
    for (const char* r : {"R1", "R2", "C3"}) {
      QString rating;
      list.add("Part", r, rating, "", r);  // one row each
    }
    bom.hooks().targetInfo = [](int) { return QStringLiteral("QL4010"); };
    bom.hooks().schematicVisible = [this] { return schematic.form().isVisible(); };
    bom.hooks().moveSchematicTo = [this](double x, double y) { moves.emplace_back(x, y); };
    bom.setupBom();
    ValidateSchematicHooks& h = window.hooks();
    h.targetName = [] { return QStringLiteral("QL4010"); };
    h.configurationCode = [] { return QStringLiteral("SLCM"); };
    h.advancedField = [this](const char* f) { return advanced[QString::fromLatin1(f)]; };
    // A fixed clock, so that the report's date line can be compared exactly.
    h.now = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
    h.dialogs = &dialogs;
    h.opener = &opener;
    // The drawing: R1 and R2 (split as prefix and number), GND; C3 missing.
    schematic.setSchematicFilename(file("QL4010-X-SLCM.svg",
                                        "<svg viewBox=\"0 0 1000 1000\"><text x=\"100\" y=\"100\">R1</text>"
                                        "<text x=\"300\" y=\"500\">R</text><text x=\"500\" y=\"500\">2</text>"
                                        "<text x=\"200\" y=\"300\">RR</text><text x=\"400\" y=\"300\">2</text>"
                                        "<text x=\"750\" y=\"250\">GND</text></svg>"));
    schematic.form().show();
    // Drops anything shown during set-up; the tests count messages from here.
    messenger.clear();
  }
  // Returns the path of a new file in the temporary folder. The local QFile closes on return, so
  // the content is on disk before the caller reads it.
  QString file(const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile f(path);
    // EXPECT rather than ASSERT, which returns without a value and so can't be used in a function
    // that returns one.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  QStringList texts(int index) const {
    QStringList out;
    for (const auto& i : window.list(index)) out << i.text;
    return out;
  }
};

}  // namespace

TEST_F(Check, TheCheckShowsWhatEachSideLacksAndHandsItsListsToTheBillOfMaterials) {
  window.check();
  EXPECT_TRUE(messenger.shown().empty()) << messenger.texts().join("\n").toStdString();
  EXPECT_TRUE(window.form().isVisible());
  EXPECT_EQ(window.form().caption(), "BOM vs Schematic : QL4010-X-SLCM");
  EXPECT_EQ(texts(0), (QStringList{"R2", "C3"}));
  EXPECT_EQ(texts(1), (QStringList{"RR", "GND"}));
  // ref is the entry's index among the references read from the drawing. Sorted by X these are R1
  // (100), RR (200) and GND (750), so GND, second in this list, has index 2. The separate "R" and
  // "2" texts add no reference, which is why R2 is listed as missing above.
  EXPECT_EQ(window.list(1)[1].ref, 2);  // R1, RR, GND by X
  EXPECT_EQ(bom.check().refs.size(), 3u);
  // The width comes from the viewBox: 1000 * 2540 / 1440 is about 1763.9.
  EXPECT_FLOAT_EQ(window.validateWmfSizeX(), 1000 * 2540.0f / 1440);

  // A check that stops leaves the window as it was, says why in the bill of
  // materials' name, and leaves it no lists to highlight from.
  schematic.form().hide();
  window.check();
  EXPECT_EQ(messenger.texts(), QStringList{"Schematic must be displayed for check"});
  EXPECT_EQ(messenger.shown()[0].owner, "bill_of_materials");
  EXPECT_EQ(texts(0), (QStringList{"R2", "C3"}));
  EXPECT_TRUE(bom.check().refs.empty());
}

TEST_F(Check, ARefilledBillOfMaterialsIsCheckedAgainWhileTheResultsAreShown) {
  bom.hooks().crossCheckShown = [this] { return window.form().isVisible(); };
  bom.hooks().crossCheck = [this] { window.check(); };
  window.check();
  QString rating;
  list.add("Part", "1", rating, "", "GND");
  // No check is called here: refilling must run it through the two hooks. GND now has a row, so
  // only RR is left over.
  bom.setupBom();
  EXPECT_EQ(texts(1), QStringList{"RR"});
}

TEST_F(Check, DoubleClickedEntriesAreFoundInTheGridOrTheDrawingAndRemovedOnRequest) {
  window.check();
  window.listDoubleClicked(1);  // nothing selected
  EXPECT_TRUE(moves.empty());

  window.select(1, 1);  // GND at (750, 250)
  window.listDoubleClicked(1);
  ASSERT_EQ(moves.size(), 1u);
  // The position arrives as a percentage of the 1000-unit viewBox: 750 gives 75 and 250 gives 25.
  EXPECT_DOUBLE_EQ(moves[0].first, 75);
  EXPECT_DOUBLE_EQ(moves[0].second, 25);

  window.select(0, 1);  // C3
  window.listDoubleClicked(0);
  // gridText counts rows one higher than currentRow, hence the + 1; column 5 holds the designator.
  EXPECT_EQ(bom.grid().gridText(bom.grid().currentRow() + 1, 5), "C3");
  bom.form().hide();
  window.listDoubleClicked(0);
  EXPECT_EQ(messenger.texts(), QStringList{"BOM must be visible to highlight"});
  EXPECT_EQ(messenger.shown()[0].owner, "ValidateSchematic");

  // C3 is still selected from the double click, so it is the entry that goes.
  window.removeClicked(0);
  EXPECT_EQ(texts(0), QStringList{"R2"});
  window.removeClicked(0);  // the selection went with the entry
  EXPECT_EQ(texts(0), QStringList{"R2"});
}

TEST_F(Check, TheReportListsTheEntriesAsTheyStandAndIsOpenedOnlyAsATextFile) {
  window.check();
  // Takes RR out before exporting, so the report must follow the edited list and name GND alone.
  window.select(1, 0);
  window.removeClicked(1);
  struct Case {
    const char* answer;  // "" cancels
    const char* written;
  } cases[] = {{"", ""}, {"report", "report.txt"}, {"Report.TXT", "Report.TXT"}, {"run.sh", "run.sh.txt"},
               {"run.desktop", "run.desktop.txt"}};
  // An ending of .txt in either case is kept, while another extension gets .txt appended, so a
  // script or launcher name is never what gets opened.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    opener.opened.clear();
    dialogs.answer(*c.answer ? dir.filePath(c.answer) : QString());
    window.exportClicked();
    EXPECT_EQ(dialogs.asked().back().title, "Select export filename");
    EXPECT_EQ(dialogs.asked().back().initial, "ERROR - QL4010 X SLCM");
    if (!*c.written) {
      EXPECT_TRUE(opener.opened.isEmpty());
      continue;
    }
    EXPECT_EQ(opener.opened, QStringList{dir.filePath(c.written)});
    EXPECT_TRUE(QFile::exists(dir.filePath(c.written)));
  }
  // The name as typed must not be left behind beside the suffixed file.
  EXPECT_FALSE(QFile::exists(dir.filePath("run.sh")));
  QFile f(dir.filePath("report.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString rule(60, '-');
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
  // Date and time go through the system locale, as their short form differs between machines.
  const QStringList expected = {
      "BOM / Schematic discrepancies for QL4010 X SLCM",
      QLocale::system().toString(when.date(), QLocale::ShortFormat) + " : " +
          QLocale::system().toString(when.time(), QLocale::ShortFormat),
      "", rule, "BOM Components not found in schematic", rule, "", "R2", "C3",
      "", rule, "Schematic components not found in BOM", rule, "", "GND", ""};
  // The file is read without text translation, so a line ended by a bare "\n" would fail here. The
  // last empty entry stands for the final line end.
  EXPECT_EQ(QString::fromUtf8(f.readAll()).split("\r\n"), expected);

  // Without the input and configuration switches the name holds the IC only.
  advanced["allow_input"] = "no";
  advanced["allow_config"] = "";
  // The folder doesn't exist, so the file can't be created.
  dialogs.answer(dir.filePath("missing/none.txt"));
  window.exportClicked();
  // Both separating spaces stay when the input and configuration parts are empty.
  EXPECT_EQ(dialogs.asked().back().initial, "ERROR - QL4010  ");
  // The messenger wasn't cleared since SetUp, so this also proves that the earlier exports showed
  // no message.
  ASSERT_EQ(messenger.shown().size(), 1u);
  EXPECT_TRUE(messenger.texts()[0].startsWith("Could not export file : ")) << messenger.texts()[0].toStdString();
  EXPECT_EQ(messenger.shown()[0].picture, 3);
}

// The ".txt" is added after the dialog, which only asked about the name as
// typed: replacing an existing report of the final name is asked here.
TEST_F(Check, AnExistingReportReachedByTheAddedSuffixIsReplacedOnlyWhenTheUserSaysSo) {
  window.check();
  struct Case {
    int answer;
    bool replaced;
  } cases[] = {{msg::No, false}, {msg::Yes, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Written afresh on each pass, and closed before the export so that "mine" is on disk when the
    // question comes up.
    QFile keep(dir.filePath("notes.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly | QIODevice::Truncate));
    keep.write("mine");
    keep.close();
    messenger.clear();
    opener.opened.clear();
    // The reply must be set beforehand, since the question is put and answered inside
    // exportClicked.
    messenger.answer(c.answer);
    dialogs.answer(dir.filePath("notes"));
    window.exportClicked();
    ASSERT_EQ(messenger.shown().size(), 1u);
    EXPECT_TRUE(messenger.texts()[0].contains("notes.txt' already exists")) << messenger.texts()[0].toStdString();
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    // Answering No must leave "mine" untouched; Yes must overwrite it.
    EXPECT_EQ(keep.readAll() == "mine", !c.replaced);
    keep.close();
    // A refused export opens nothing either, not even the old file.
    EXPECT_EQ(opener.opened.size(), c.replaced ? 1 : 0);
  }
}
