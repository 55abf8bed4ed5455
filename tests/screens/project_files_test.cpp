#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <cmath>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "core/binary_record.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/services/services.h"
#include "file_size_limit.h"
#include "fake_ports.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"
#include "screens/project_files.h"

using namespace orv;
using project::ProjectData;

namespace {

ValueField::Definition fieldDef(const QString& name, int index = -1, int type = ValueField::Numeric,
                                bool fixBox = false, const QString& places = "2") {
  ValueField::Definition d;
  d.name = name;
  d.index = index;
  d.label = name;
  d.valueType = type;
  d.fixBox = fixBox;
  d.roundPlaces = places;
  return d;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

void writeAll(const QString& path, const QByteArray& b) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(b);
}

// Simple, the real Advanced window, an Inductor window with a control array
// and a list, and a bill-of-materials window that is none of the seven.
// Transformer, Calculator and the graph windows are not built.
struct ProjectFixture {
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  FormRegistry registry{&messenger};
  FormModel simple{"Simple", &ctx};
  std::unique_ptr<FormModel> advanced;
  FormModel inductor{"Inductor", &ctx};
  FormModel bom{"bill_of_materials", &ctx};
  test::FakeGraphs graphs;
  ProjectFiles projects{&registry, &messenger};
  QTemporaryDir dir;

  std::array<int, 4> selected{14, 3, 17, 0};
  std::set<std::pair<int, int>> removed;
  QStringList calls;
  int timeGraphDraws = 0;

  ProjectFixture() {
    ctx.messenger = &messenger;
    ctx.missing = &missing;
    ctx.locale = QLocale::c();
    advanced = createAdvancedForm(&ctx);
    simple.addCombo("cboDesignMode")->setItems({"Quick", "Detailed"});
    inductor.addField(fieldDef("ind_turns", 0, ValueField::Numeric, false, "0"));
    inductor.addField(fieldDef("ind_turns", 1, ValueField::Numeric, false, "0"));
    inductor.addField(fieldDef("ind_core", -1, ValueField::Text));
    inductor.addCombo("ind_core_type")->setItems({"EE", "EF", "ETD", "RM"});
    inductor.addCombo("ind_wire", 0)->setItems({"0.2", "0.3"});
    for (FormModel* f : {&simple, advanced.get(), &inductor, &bom}) registry.add(f);
    simple.show();
    projects.setHooks({
        .ensureWindow = [this](const QString& w) { calls << "ensure:" + w; },
        .selectorId = [this](int kind) { return QString::number(selected[kind]); },
        .showWindow = {},
        .restoreCalculator = {},
        .remakeTimeDomainGraph = {},
        .recordDesign = {},
    });
    graphs.onDrawTimeDomainGraph = [this] { ++timeGraphDraws; };
    projects.setDesignHooks({
        .itemSelect = [this](int kind, int id) {
          calls << QString("select:%1:%2:%3").arg(kind).arg(id).arg(advanced->isEnabled() ? "enabled" : "disabled");
          if (removed.count({kind, id})) return false;
          selected[kind] = id;
          return true;
        },
        .setFramesFromTabstrips = [this] { calls << "frames"; },
        .setLayout = [this] { calls << "layout"; },
        .graphs = &graphs,
        .designChanged = [this] { calls << "design"; },
    });
  }
  QString path(const char* name = "design.orv") const { return QDir(dir.path()).filePath(name); }
  ValueField* adv(const char* name) { return advanced->field(name); }
  QStringList selects() const { return calls.filter("select:"); }
  // The state the windows are in, as a project would hold it.
  ProjectData state() { return projects.collect(); }

  // A recognisable design.
  void design() {
    adv("LValue")->setFixed(true);
    adv("LValue")->setValue(Value(1.85));
    adv("run_frequency")->setValue(Value(45.5));
    adv("allow_cc")->setValue(Value("yes"));
    adv("QL4030_DCOMP")->setValue(Value(3.0));
    adv("preheat_frequency")->clear();
    inductor.field("ind_turns", 0)->setValue(Value(120.0));
    inductor.field("ind_turns", 1)->setValue(Value(14.0));
    inductor.field("ind_core")->setValue(Value("ETD29"));
    inductor.combo("ind_core_type")->setListIndex(2);
    inductor.combo("ind_wire", 0)->setListIndex(1);
    simple.combo("cboDesignMode")->setListIndex(1);
    simple.hide();
    advanced->show();
    inductor.show();
  }
  // Something else entirely.
  void scramble() {
    for (FormModel* f : {&simple, advanced.get(), &inductor}) {
      for (ValueField* v : f->fields()) {
        v->setFixed(false);
        v->setValue(v->valueType() == ValueField::Text ? Value("x") : Value(7.0));
      }
      for (ComboModel* c : f->combos()) c->setListIndex(0);
    }
    simple.show();
    advanced->hide();
    inductor.hide();
    bom.show();
    selected = {1, 1, 1, 1};
  }
};

TEST(ProjectFiles, SaveThenLoadGivesBackTheWholeDesign) {
  ProjectFixture f;
  f.design();
  const ProjectData saved = f.state();
  ASSERT_TRUE(f.projects.saveProjectTo(f.path()));
  EXPECT_EQ(f.messenger.texts(), QStringList{"Project 'design.orv' Saved OK"});
  EXPECT_EQ(f.projects.lastProjectFile(), f.path());
  f.scramble();
  f.messenger.clear();
  f.calls.clear();

  ASSERT_TRUE(f.projects.loadProjectFrom(f.path()));
  EXPECT_TRUE(f.messenger.shown().empty()) << f.messenger.texts().join("|").toStdString();
  EXPECT_EQ(f.selects(), (QStringList{"select:0:14:disabled", "select:1:3:disabled", "select:2:17:disabled",
                                      "select:3:0:disabled"}));
  EXPECT_EQ(f.calls.filter(QRegularExpression("^(frames|layout)$")), (QStringList{"frames", "layout"}));
  EXPECT_EQ(f.calls.indexOf("frames"), f.calls.indexOf("select:3:0:disabled") + 1);
  EXPECT_EQ(f.calls.indexOf("design"), f.calls.indexOf("select:0:14:disabled") - 1);  // another design
  EXPECT_TRUE(f.advanced->isEnabled());

  const ProjectData loaded = f.state();
  EXPECT_EQ(loaded.fields, saved.fields);
  EXPECT_EQ(loaded.combos, saved.combos);
  EXPECT_EQ(loaded.ids, saved.ids);
  EXPECT_TRUE(f.adv("LValue")->isFixed());
  EXPECT_DOUBLE_EQ(f.adv("LValue")->getValue().toDouble(), 1.85);
  EXPECT_EQ(f.adv("allow_cc")->getValue().toText(), "yes");
  EXPECT_DOUBLE_EQ(f.inductor.field("ind_turns", 1)->getValue().toDouble(), 14.0);
  EXPECT_EQ(f.inductor.combo("ind_core_type")->listIndex(), 2);
  // An empty numeric field comes back as 0.
  EXPECT_FALSE(f.adv("preheat_frequency")->isItEmpty());
  EXPECT_DOUBLE_EQ(f.adv("preheat_frequency")->getValue().toDouble(), 0.0);
  // The open windows, and nothing else.
  EXPECT_FALSE(f.simple.isVisible());
  EXPECT_TRUE(f.advanced->isVisible());
  EXPECT_TRUE(f.inductor.isVisible());
  EXPECT_FALSE(f.bom.isVisible());
}

TEST(ProjectFiles, NumbersAreWrittenWithAPointInEveryLocale) {
  ProjectFixture f;
  f.ctx.locale = QLocale(QLocale::German);
  f.design();
  ASSERT_TRUE(f.projects.saveProjectTo(f.path()));
  const QByteArray bytes = readAll(f.path());
  EXPECT_TRUE(bytes.contains(QByteArray("1.85").leftJustified(64, ' ')));
  EXPECT_TRUE(bytes.contains(QByteArray("45.5").leftJustified(64, ' ')));
  f.scramble();
  ASSERT_TRUE(f.projects.loadProjectFrom(f.path()));
  EXPECT_DOUBLE_EQ(f.adv("LValue")->getValue().toDouble(), 1.85);
  EXPECT_DOUBLE_EQ(f.adv("run_frequency")->getValue().toDouble(), 45.5);
}

TEST(ProjectFiles, WrittenBytesFollowTheLayout) {
  // A small registry so every record can be checked.
  test::ScriptedMessenger messenger;
  FormContext ctx;
  ctx.messenger = &messenger;
  ctx.locale = QLocale::c();
  FormRegistry registry;
  FormModel simple("Simple", &ctx), adv("Advanced", &ctx), extra("browser_form", &ctx);
  adv.addField(fieldDef("LValue", -1, ValueField::Numeric, true, "3"))->setValue(Value(0.5));
  adv.field("LValue")->setFixed(true);
  adv.addField(fieldDef("allow_cc", -1, ValueField::Text))->setValue(Value("yes"));
  adv.addCombo("cboSpeed", 3)->setItems({"a", "b", "c"});
  adv.combo("cboSpeed", 3)->setListIndex(2);
  adv.addCombo("CalculationPulldown", -1, Control::Type::ListBox);  // a list box is not saved
  for (FormModel* w : {&simple, &adv, &extra}) registry.add(w);
  adv.show();
  ProjectFiles projects(&registry, &messenger);
  projects.hooks().selectorId = [](int kind) { return QString::number(1000 * (kind + 1) - 7); };
  QTemporaryDir dir;
  const QString path = dir.filePath("layout.orv");
  ASSERT_TRUE(projects.saveProjectTo(path));
  const QByteArray b = readAll(path);

  bin::RecordReader r(b);
  auto at = [&](qsizetype off) -> bin::RecordReader& {
    r.seek(off);
    return r;
  };
  ASSERT_EQ(b.size(), 28 + 4 + 2 * 102 + 4 + 41);
  EXPECT_EQ(at(0).getByte(), 2);
  EXPECT_EQ(at(1).getLong(), 3);  // windows loaded
  EXPECT_EQ(at(5).getLong(), 993);
  EXPECT_EQ(at(9).getLong(), 1993);
  EXPECT_EQ(at(13).getLong(), 2993);
  EXPECT_EQ(at(17).getLong(), 3993);
  EXPECT_EQ(b.mid(21, 7), QByteArray("\0\1\0\0\0\0\0", 7));
  EXPECT_EQ(at(28).getLong(), 2);
  // Value-field record 0 at 32.
  EXPECT_EQ(b[32], 1);
  EXPECT_EQ(b.mid(33, 32), QByteArray("LValue").leftJustified(32, ' '));
  EXPECT_EQ(at(65).getLong(), -1);
  EXPECT_EQ(b[69], 1);
  EXPECT_EQ(b.mid(70, 64), QByteArray("0.5").leftJustified(64, ' '));
  // Record 1 at 134.
  EXPECT_EQ(b.mid(135, 32).trimmed(), "allow_cc");
  EXPECT_EQ(b[171], 0);
  EXPECT_EQ(b.mid(172, 64).trimmed(), "yes");
  // The list records after 32 + 102n.
  EXPECT_EQ(at(236).getLong(), 1);
  EXPECT_EQ(b[240], 1);
  EXPECT_EQ(b.mid(241, 32).trimmed(), "cboSpeed");
  EXPECT_EQ(at(273).getLong(), 3);
  EXPECT_EQ(at(277).getLong(), 2);
}

TEST(ProjectFiles, VersionOneRenamesTheCompensationSwitch) {
  for (int version : {1, 2}) {
    ProjectFixture f;
    ProjectData d = f.state();
    d.version = version;
    for (auto& r : d.fields)
      if (r.name == "QL4030_DCOMP") {
        r.name = "QL4035_DCOMP";
        r.value = "4.25";
      }
    writeAll(f.path(), project::encodeProject(d).bytes);
    ASSERT_TRUE(f.projects.loadProjectFrom(f.path()));
    if (version == 1) {
      EXPECT_DOUBLE_EQ(f.adv("QL4030_DCOMP")->getValue().toDouble(), 4.25);
      EXPECT_TRUE(f.messenger.shown().empty());
    } else {
      EXPECT_TRUE(f.adv("QL4030_DCOMP")->isItEmpty());
      // Skipped and reported once.
      ASSERT_EQ(f.messenger.shown().size(), 1u);
      EXPECT_TRUE(f.messenger.texts()[0].contains("Advanced, QL4035_DCOMP"));
    }
  }
}

// Older files hold the transformer's flux field in tesla under its "mT"
// label: a number below 1 there is read in mT; any other number, and the
// same name on another window, as written.
TEST(ProjectFiles, AFluxFieldSavedInTeslaIsReadInMilliTesla) {
  struct Case {
    int window;
    const char* written;
    const char* read;
  } cases[] = {{3, "0.2", "200"}, {3, "0.35", "350"}, {3, "200", "200"}, {3, "0", "0"}, {1, "0.2", "0.2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ProjectData d;
    d.fields.push_back({c.window, "tfr_peakfluxdensity", -1, false, c.written});
    const auto decoded = project::decodeProject(project::encodeProject(d).bytes);
    ASSERT_TRUE(std::holds_alternative<ProjectData>(decoded));
    EXPECT_EQ(std::get<ProjectData>(decoded).fields.at(0).value.trimmed(), c.read);
  }
}

TEST(ProjectFiles, DamagedOrForeignFilesChangeNothing) {
  ProjectFixture f;
  f.design();
  ASSERT_TRUE(f.projects.saveProjectTo(f.path("good.orv")));
  const QByteArray good = readAll(f.path("good.orv"));
  f.scramble();
  const ProjectData before = f.state();
  f.messenger.clear();

  auto with = [&](qsizetype at, const QByteArray& bytes) {
    QByteArray b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* what;
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {"cut in the header", good.left(20), "incomplete"},
      {"cut in the values", good.left(32 + 102 * 3 + 50), "incomplete"},
      {"cut in the lists", good.left(good.size() - 10), "incomplete"},
      {"one byte too many", good + '\0', "more than its records"},
      {"foreign version", with(0, "\x07"), "not an Orvane project file"},
      {"text file", "<html>hello</html>\n", "not an Orvane project file"},
      {"value count too large", with(28, QByteArray("\xff\xff\xff\x7f", 4)), "incomplete"},
      {"negative value count", with(28, QByteArray("\xfe\xff\xff\xff", 4)), "negative"},
      {"window number 9", with(32 + 102 * 5, "\x09"), "window number 9"},
      {"control name of blanks", with(32 + 102 * 5 + 1, QByteArray(32, ' ')), "no valid control name"},
  };
  for (const auto& c : cases) {
    writeAll(f.path("bad.orv"), c.bytes);
    f.calls.clear();
    EXPECT_FALSE(f.projects.loadProjectFrom(f.path("bad.orv"))) << c.what;
    ASSERT_EQ(f.messenger.shown().size(), 1u) << c.what;
    EXPECT_TRUE(f.messenger.texts()[0].startsWith("Could not load project 'bad.orv'¬")) << c.what;
    EXPECT_TRUE(f.messenger.texts()[0].contains(c.reason)) << c.what << ": " << f.messenger.texts()[0].toStdString();
    EXPECT_TRUE(f.messenger.texts()[0].endsWith("¬" + f.path("bad.orv"))) << c.what << ": " << f.messenger.texts()[0].toStdString();
    EXPECT_TRUE(f.selects().isEmpty()) << c.what;
    const ProjectData after = f.state();
    EXPECT_EQ(after.fields, before.fields) << c.what;
    EXPECT_EQ(after.combos, before.combos) << c.what;
    EXPECT_EQ(after.visible, before.visible) << c.what;
    EXPECT_TRUE(f.bom.isVisible()) << c.what;
    EXPECT_EQ(f.projects.lastProjectFile(), f.path("good.orv"));
    f.messenger.clear();
  }
  // Missing, empty and non-regular files say why, with the path, and a
  // pipe is refused before it is opened (opening it would wait for ever).
  writeAll(f.path("empty.orv"), {});
  QDir(f.dir.path()).mkdir("folder.orv");
  ASSERT_EQ(::mkfifo(QFile::encodeName(f.path("pipe.orv")).constData(), 0600), 0);
  const struct { const char* name; const char* reason; } refused[] = {
      {"empty.orv", "The file is empty."},
      {"missing.orv", "The file does not exist."},
      {"folder.orv", "It is a folder, not a file."},
      {"pipe.orv", "It is not a regular file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(f.projects.loadProjectFrom(f.path(c.name)));
    const QString text = f.messenger.texts().last();
    EXPECT_TRUE(text.startsWith(QString("Could not load project '%1'¬%2").arg(c.name, c.reason))) << text.toStdString();
    EXPECT_TRUE(text.contains(f.path(c.name))) << text.toStdString();
  }
}

TEST(ProjectFiles, NonFiniteNumbersAreSkippedLikeOverflows) {
  ProjectFixture f;
  f.design();
  ProjectData d = f.state();
  for (project::FieldRecord& r : d.fields) {
    if (r.window == 1 && r.name == "run_frequency") r.value = "inf";
    if (r.window == 1 && r.name == "LValue") r.value = "1e400";
    if (r.window == 2 && r.name == "ind_turns") r.value = r.index == 0 ? "nan" : "-inf";
  }
  writeAll(f.path(), project::encodeProject(d).bytes);
  f.scramble();
  f.messenger.clear();
  ASSERT_TRUE(f.projects.loadProjectFrom(f.path()));
  const QString report = f.messenger.texts().join("|");
  for (const char* skipped : {"run_frequency : \"inf\"", "ind_turns(0) : \"nan\"", "ind_turns(1) : \"-inf\"",
                              "LValue : \"1e400\""})
    EXPECT_TRUE(report.contains(skipped)) << skipped << ": " << report.toStdString();
  EXPECT_TRUE(report.contains("could not be restored"));
  for (ValueField* v : f.advanced->fields()) {
    if (v->valueType() != ValueField::Numeric || v->isItEmpty()) continue;
    const Value raw = v->rawValue();
    if (raw.isNumber()) {
      EXPECT_TRUE(std::isfinite(raw.toDouble())) << v->name().toStdString();
    }
  }
  EXPECT_DOUBLE_EQ(f.inductor.field("ind_turns", 0)->rawValue().toDouble(), 7.0);  // left as it was
}

TEST(ProjectFiles, RefusedItemsAndUnknownControlsAreReportedAndLoadingGoesOn) {
  ProjectFixture f;
  f.design();
  ProjectData d = f.state();
  d.fields.push_back({2, "ind_gap", -1, false, "0.4"});
  d.fields.push_back({2, "ind_turns", 5, false, "3"});
  d.fields.push_back({3, "tfr_turns", -1, false, "9"});  // the Transformer window is not built
  d.combos.push_back({2, "ind_core_type", -1, 17});     // no 18th entry
  writeAll(f.path(), project::encodeProject(d).bytes);
  f.scramble();
  f.removed = {{1, 3}};
  f.messenger.clear();
  ASSERT_TRUE(f.projects.loadProjectFrom(f.path()));
  ASSERT_EQ(f.messenger.shown().size(), 2u);
  EXPECT_EQ(f.messenger.texts()[0], "This project refers to an input type which has been removed");
  EXPECT_EQ(f.messenger.shown()[0].owner, "");
  const QString report = f.messenger.texts()[1];
  EXPECT_TRUE(report.contains("Inductor, ind_gap")) << report.toStdString();
  EXPECT_TRUE(report.contains("Inductor, ind_turns(5)"));
  EXPECT_TRUE(report.contains("Inductor, ind_core_type : entry 17"));
  EXPECT_FALSE(report.contains("tfr_turns"));
  EXPECT_DOUBLE_EQ(f.adv("LValue")->getValue().toDouble(), 1.85);  // the rest is restored
  EXPECT_EQ(f.inductor.combo("ind_core_type")->listIndex(), 2);
}

TEST(ProjectFiles, GraphsRedrawnWhenVisibleAndTheDesignScreenNeverLost) {
  ProjectFixture f;
  FormModel opGraph("GraphOperatingPoints", &f.ctx), timeGraph("GraphTimeDomain", &f.ctx);
  f.registry.add(&opGraph);
  f.registry.add(&timeGraph);
  int opDraws = 0;
  f.graphs.onDrawOperatingPointGraph = [&] { ++opDraws; };
  opGraph.show();
  timeGraph.show();
  ASSERT_TRUE(f.projects.saveProjectTo(f.path()));
  ASSERT_TRUE(f.projects.loadProjectFrom(f.path()));
  EXPECT_EQ(opDraws, 1);
  EXPECT_EQ(f.timeGraphDraws, 1);

  // A file that opens no design screen still leaves the main window open.
  ProjectData d = f.state();
  d.visible = {false, false, false, false, false, false, false};
  writeAll(f.path("none.orv"), project::encodeProject(d).bytes);
  ASSERT_TRUE(f.projects.loadProjectFrom(f.path("none.orv")));
  EXPECT_TRUE(f.simple.isVisible());
  EXPECT_FALSE(opGraph.isVisible());
}

TEST(ProjectFiles, FailedSaveKeepsTheOldFile) {
  ProjectFixture f;
  f.design();
  ASSERT_TRUE(f.projects.saveProjectTo(f.path()));
  const QByteArray old = readAll(f.path());
  f.scramble();
  f.messenger.clear();

  // The disk refuses the new file part-way.
  bool ok;
  {
    test::FileSizeLimit limit(1000);
    ok = f.projects.saveProjectTo(f.path());
  }
  EXPECT_FALSE(ok);
  ASSERT_EQ(f.messenger.texts().size(), 1);
  EXPECT_TRUE(f.messenger.texts()[0].startsWith("Could not save project 'design.orv'¬" + f.path() + " : "))
      << f.messenger.texts()[0].toStdString();
  // The reason is the disk's, not what abandoning the temporary file says.
  EXPECT_EQ(f.messenger.texts()[0], "Could not save project 'design.orv'¬" + f.path() + " : " +
                                        QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_EQ(readAll(f.path()), old);
  EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"design.orv"});  // no temporary left

  // A value that is no single-precision number stops the save before the disk.
  f.adv("run_frequency")->writeValue(Value(1e300));
  EXPECT_FALSE(f.projects.saveProjectTo(f.path()));
  EXPECT_TRUE(f.messenger.texts().last().startsWith("Could not save project 'design.orv'¬" + f.path() + " : "))
      << f.messenger.texts().last().toStdString();
  EXPECT_TRUE(f.messenger.texts().last().contains("Advanced, run_frequency cannot be written as a number"));
  EXPECT_EQ(readAll(f.path()), old);
}

TEST(ProjectFiles, DialogsProposeTheLastFileAndCancelDoesNothing) {
  struct Dialogs : FileDialogs {
    QString answer;
    QStringList asked;
    QString openFile(const QString& title, const QString& filter, const QString& initial) override {
      asked << title + "|" + filter + "|" + initial;
      return answer;
    }
    QString saveFile(const QString& title, const QString& filter, const QString& initial, bool, int*) override {
      asked << title + "|" + filter + "|" + initial;
      return answer;
    }
    QString folder(const QString&) override { return {}; }
  } dialogs;
  ProjectFixture f;
  f.projects.saveProject(dialogs);  // cancelled
  EXPECT_TRUE(f.messenger.shown().empty());
  EXPECT_EQ(f.calls.filter("ensure:").size(), 7);  // every window, before the dialog
  dialogs.answer = f.path();
  f.projects.saveProject(dialogs);
  f.projects.loadProject(dialogs);
  const QString filter = "Orvane Projects (*.orv)|*.orv|All Files (*.*)|*.*";
  EXPECT_EQ(dialogs.asked, (QStringList{"Select project filename to save|" + filter + "|",
                                        "Select project filename to save|" + filter + "|",
                                        "Select project filename to load|" + filter + "|" + f.path()}));
}

}  // namespace
