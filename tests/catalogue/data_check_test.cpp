// Checks over the catalogue data as shipped (Data/ORV.db built from data/).
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <map>
#include <set>

#include "advanced_fixture.h"
#include "catalogue/browser_control.h"
#include "catalogue/ic/target_traits.h"
#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "core/si.h"
#include "core/vbnum.h"
#include "fixture_db.h"
#include "scripted_messenger.h"

using namespace orv;
using namespace orv::catalogue;

namespace {

// The advanced screen's fields the catalogue may write: its input fields on
// the "Ballast" and "Lamp" tabs, the hidden switches and texts, and the PFC
// input power.
const QStringList kNumericFields = {
    "ignition_dc_bus_voltage", "min_dc_bus_voltage", "running_dc_bus_voltage_mode", "preheat_dc_bus_voltage",
    "running_dc_bus_voltage", "max_dc_bus_voltage", "max_input_voltage", "min_input_voltage", "pfc_frequency",
    "ballast_run_frequency", "preheat_frequency_vm", "max", "pmax", "vmax", "min", "pmin", "vmin",
    "running_lamp_power", "running_lamp_voltage", "max_preheat_voltage", "preheat_time", "preheat_current",
    "max_ignition_voltage", "pfc_input_power", "pfc_input_power_copy"};
const QStringList kTextFields = {"allow_advanced", "allow_input",    "allow_config",         "allow_cc",
                                 "allow_inductor", "allow_transformer", "line_input_pfc", "line_input_schematic",
                                 "lamp_hasrdc",    "lamp_description"};
// Switches: each must be tagged by exactly one table.
const QStringList kSwitches = {"allow_advanced", "allow_input",    "allow_config",        "allow_cc",
                               "allow_inductor", "allow_transformer", "line_input_pfc", "line_input_schematic",
                               "lamp_hasrdc"};

struct ShippedCatalogue : ::testing::Test {
  test::ScriptedMessenger m;
  Database db;
  test::AdvancedFixture adv{&m, kNumericFields, kTextFields};
  SelectionState selection{&db, &adv.registry, &m};
  std::unique_ptr<BrowserControl> browser;

  void SetUp() override {
    const QString path = test::FixtureDb::shippedDbPath();
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    db.setMessenger(&m);
    ASSERT_TRUE(db.open(path));
    browser = std::make_unique<BrowserControl>(&db, &selection, &m, QFileInfo(path).absolutePath() + "/..");
  }
  RowSet rows(const QString& sql) {
    auto rs = db.selectQuiet(SqlStatement(sql));
    EXPECT_TRUE(rs.has_value()) << sql.toStdString();
    return rs.value_or(RowSet());
  }
  std::vector<ValidItem> valid(int kind) {
    browser->setup(kind);
    return browser->validItems();
  }
  QString messages() const { return m.texts().join(" | "); }
};

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

}  // namespace

TEST_F(ShippedCatalogue, FieldTagsNameAdvancedFields) {
  std::map<QString, QStringList> switchTables;
  for (const char* table : {"DATA:IC", "DATA:INPUT", "DATA:LAMP", "DATA:CONFIG"}) {
    const RowSet tags = rows(QString("SELECT * FROM \"%1\" WHERE \"RecordType\" = 0").arg(table));
    ASSERT_EQ(tags.recordCount(), 1) << table;
    std::map<QString, int> columnOf;
    for (int c = 5; c < tags.columnCount(); ++c) {
      const QString cell = text(tags.cell(0, c));
      if (cell.isEmpty()) continue;
      for (QString tag : cell.split(',')) {
        tag = tag.trimmed();
        const QString field = tag.startsWith('#') ? tag.mid(1) : tag.endsWith('*') ? tag.chopped(1) : tag;
        EXPECT_TRUE(kNumericFields.contains(field) || kTextFields.contains(field))
            << table << " column " << tags.columns()[c].toStdString() << ": " << tag.toStdString();
        if (tag.startsWith('#')) {
          EXPECT_EQ(tag, "#pmin") << table;
        }
        if (kSwitches.contains(tag)) switchTables[tag] << table;
        columnOf[tag] = c;
      }
    }
    // The calculated pmin reads fields loaded to its left.
    if (columnOf.count("#pmin"))
      for (const char* f : {"pmax", "min", "max"}) {
        ASSERT_TRUE(columnOf.count(f)) << f;
        EXPECT_LT(columnOf[f], columnOf["#pmin"]) << f;
      }
  }
  for (const QString& s : kSwitches) EXPECT_EQ(switchTables[s].size(), 1) << s.toStdString() << " tagged in " << switchTables[s].join(",").toStdString();
}

TEST_F(ShippedCatalogue, IdentitiesAgree) {
  const RowSet targets = rows("SELECT * FROM \"Target:Info\" ORDER BY \"TargetNo\"");
  const RowSet ics = rows("SELECT * FROM \"DATA:IC\" WHERE \"RecordType\" = 2 ORDER BY \"ID\"");
  ASSERT_EQ(targets.recordCount(), ic::kTargetCount);
  ASSERT_EQ(ics.recordCount(), ic::kTargetCount);
  for (int t = 0; t < ic::kTargetCount; ++t) {
    EXPECT_EQ(targets.cell(t, "TargetNo").toInt(), t);
    EXPECT_EQ(ics.cell(t, "ID").toInt(), t);
    const QString name = targets.cell(t, "target").toString();
    EXPECT_EQ(ics.cell(t, "Name").toString(), name) << t;
    // The IC's calculation model has the same number.
    EXPECT_EQ(QString::fromLatin1(ic::targetModel(t)->className().data(), ic::targetModel(t)->className().size()),
              name.toLower());
    // The traits row of the same number is that IC's, and its name leads back to it.
    EXPECT_EQ(QString::fromLatin1(ic::targetTraits(t)->name), name) << t;
    EXPECT_EQ(ic::targetIndexOf(name.toStdString()), t);
    for (const char* c : {"FullName", "GroupName", "URL"}) EXPECT_FALSE(targets.cell(t, c).isNull()) << c;
  }
  static_assert(ic::targetIndexOf("QL4000") == -1 && ic::targetIndexOf("") == -1);
  const RowSet configs = rows("SELECT * FROM \"DATA:CONFIG\" WHERE \"RecordType\" = 2 ORDER BY \"ID\"");
  ASSERT_EQ(configs.recordCount(), kConfigurationCount);
  for (int c = 0; c < kConfigurationCount; ++c) {
    EXPECT_EQ(configs.cell(c, "ID").toInt(), c);
    EXPECT_EQ(configs.cell(c, "Name").toString(), configurations()[c].name);
  }
  // Catalogue lamps stay below the FieldTags row's ID, which user lamps are numbered above.
  const RowSet lampIds = rows("SELECT MAX(\"ID\") FROM \"DATA:LAMP\" WHERE \"RecordType\" = 2 AND \"UserData\" = 0");
  const RowSet sentinel = rows("SELECT \"ID\" FROM \"DATA:LAMP\" WHERE \"RecordType\" = 0");
  EXPECT_LT(lampIds.cell(0, 0).toInt(), sentinel.cell(0, 0).toInt());
}

TEST_F(ShippedCatalogue, GroupsRulesAndPicturesLoad) {
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    browser->setup(kind);
    EXPECT_TRUE(browser->groupsLoaded(kind)) << kind;
    // Every item names a group of its kind; no item sits in a group never listed.
    const int groups = static_cast<int>(browser->groups(kind).size());
    const RowSet items = rows(QString("SELECT \"Group\", \"Name\" FROM \"DATA:%1\" WHERE \"RecordType\" = 2").arg(itemKindName(kind)));
    for (int r = 0; r < items.recordCount(); ++r) {
      const int g = items.cell(r, 0).toInt();
      ASSERT_TRUE(g >= 0 && g < groups) << items.cell(r, 1).toString().toStdString();
      EXPECT_TRUE(browser->groups(kind)[g].include) << items.cell(r, 1).toString().toStdString();
    }
  }
  EXPECT_TRUE(m.shown().empty()) << messages().toStdString();

  // Lamp groups 0..9, the user lamps' group 9 last, listed and without a rule.
  const auto& lamps = browser->groups(KindLamp);
  ASSERT_EQ(lamps.size(), 10u);
  EXPECT_TRUE(lamps[9].include);
  for (const RuleList& r : lamps[9].rules) EXPECT_TRUE(r.entries.empty());
  // No rule names its own kind or one chosen after it.
  for (int kind = 0; kind < kItemKindCount; ++kind)
    for (const GroupRecord& g : browser->groups(kind))
      for (int k = kind; k < kItemKindCount; ++k)
        EXPECT_TRUE(g.rules[k].entries.empty()) << g.title.toStdString() << " names kind " << k;
}

TEST_F(ShippedCatalogue, DefaultsAreOfferedTogetherAndLoad) {
  ASSERT_TRUE(browser->find(-1, KindTarget, "QL4010", false));
  ASSERT_TRUE(browser->find(-1, KindInput, "90 to 265VAC/500VDC", false));
  ASSERT_TRUE(browser->find(-1, KindLamp, "T5 28W", false));
  // Enough lamp groups are listed for the user group's Edit button.
  EXPECT_GE(browser->groupList().size(), 4u);
  EXPECT_EQ(browser->groupList().back().group, 9);
  ASSERT_TRUE(browser->find(-1, KindConfiguration, "Single lamp/current-mode heating", false));
  EXPECT_TRUE(m.shown().empty()) << messages().toStdString();
  EXPECT_EQ(selection.currentTarget(), 1);
  EXPECT_EQ(selection.currentConfiguration(), 0);
  EXPECT_EQ(adv.field("allow_inductor")->rawValue().toTextOrEmpty(), "yes");
  EXPECT_EQ(adv.field("line_input_pfc")->rawValue().toTextOrEmpty(), "yes");
  EXPECT_GT(adv.number("pfc_frequency"), 0);
  EXPECT_FLOAT_EQ(adv.number("running_lamp_voltage"), 236.17f);  // 167 V rms, scaled (single)
  EXPECT_GT(adv.number("pfc_input_power_copy"), 0);
  EXPECT_DOUBLE_EQ(adv.number("running_dc_bus_voltage_mode"), 500);
}

TEST_F(ShippedCatalogue, LampsCarryWhatTheirICsNeed) {
  const RowSet lamps = rows("SELECT * FROM \"DATA:LAMP\" WHERE \"RecordType\" = 2");
  ASSERT_GT(lamps.recordCount(), 20);
  const auto num = [&](int r, const char* c) {
    double d = -1;
    return vb::parseNumber(text(lamps.cell(r, c)), &d) ? d : -1.0;
  };
  for (int r = 0; r < lamps.recordCount(); ++r) {
    const std::string name = lamps.cell(r, "Name").toString().toStdString();
    const QString type = text(lamps.cell(r, "Compact Yes/No"));
    EXPECT_TRUE(QStringList({"CFL", "Linear", "Halogen"}).contains(type)) << name;
    EXPECT_TRUE(QStringList({"Yes", "No"}).contains(text(lamps.cell(r, "Has RDC Yes/No")))) << name;
    EXPECT_GT(num(r, "Run Lamp Power (W)"), 0) << name;
    EXPECT_GT(num(r, "Run Lamp Voltage (VPk)"), 0) << name;
    if (type == "Halogen") continue;
    const double vrun = num(r, "Run Lamp Voltage (VPk)");
    // Preheat below ignition, both above the run voltage; a real preheat.
    EXPECT_GT(num(r, "Max Lamp Preheat Voltage (VPk)"), vrun) << name;
    EXPECT_GT(num(r, "Max Lamp Ignition Voltage (VPk)"), num(r, "Max Lamp Preheat Voltage (VPk)")) << name;
    EXPECT_GT(num(r, "Preheat Current (A)"), 0.04) << name;
    EXPECT_GE(num(r, "Preheat Time (Sec)"), 0.4) << name;
    // Dimming data for the dimming ICs.
    EXPECT_EQ(num(r, "Max (%)"), 100) << name;
    EXPECT_EQ(num(r, "Pmax% (W)"), num(r, "Run Lamp Power (W)")) << name;
    EXPECT_EQ(num(r, "Vmax% (VPk)"), vrun) << name;
    EXPECT_GT(num(r, "Min (%)"), 0) << name;
    EXPECT_LT(num(r, "Min (%)"), 100) << name;
    EXPECT_GT(num(r, "Vmin% (VPk)"), vrun) << name;
  }
}

TEST_F(ShippedCatalogue, LineInputs) {
  const RowSet inputs = rows("SELECT * FROM \"DATA:INPUT\" WHERE \"RecordType\" = 2");
  QSet<QString> keys;
  for (int r = 0; r < inputs.recordCount(); ++r) {
    const std::string name = inputs.cell(r, "Name").toString().toStdString();
    const QString key = text(inputs.cell(r, "Schematic"));
    static const QRegularExpression token("^[A-Za-z0-9_]+$");
    EXPECT_TRUE(token.match(key).hasMatch()) << name;
    EXPECT_FALSE(keys.contains(key)) << name;
    keys.insert(key);
    const double lo = inputs.cell(r, "Min Input Voltage (VAC)").toDouble();
    const double hi = inputs.cell(r, "Max Input Voltage (VAC)").toDouble();
    EXPECT_GT(lo, 15) << name;
    EXPECT_LT(lo, hi) << name;
    for (const char* c : {"PFC", "Allow Transformer"}) EXPECT_TRUE(QStringList({"yes", "no"}).contains(text(inputs.cell(r, c)))) << name;
    // A boost PFC's bus stands above the highest line peak.
    if (text(inputs.cell(r, "PFC")) == "yes") {
      EXPECT_GT(inputs.cell(r, "Run DC Bus Voltage (VDC)").toDouble(), hi * std::sqrt(2.0)) << name;
    }
    if (key == "DC24") {
      EXPECT_EQ((lo + hi) / 2, 24.0);
      EXPECT_EQ(text(inputs.cell(r, "Allow Transformer")), "yes");
    }
  }
}

TEST_F(ShippedCatalogue, EveryChoiceLeadsToACompleteDesign) {
  // Walk the catalogue in start-up order: every IC offers inputs, every input
  // lamps, every lamp configurations.
  int designs = 0;
  for (const ValidItem& ic : valid(KindTarget)) {
    selection.setCurrentItem(KindTarget, ic.id, ic.name);
    const auto inputs = valid(KindInput);
    ASSERT_FALSE(inputs.empty()) << ic.name.toStdString();
    std::set<std::tuple<QString, QString, QString>> ranges;
    for (const ValidItem& in : inputs) {
      selection.setCurrentItem(KindInput, in.id, in.name);
      const RowSet row = rows(QString("SELECT * FROM \"DATA:INPUT\" WHERE \"ID\" = %1").arg(in.id));
      ranges.insert({text(row.cell(0, "Min Input Voltage (VAC)")), text(row.cell(0, "Max Input Voltage (VAC)")),
                     text(row.cell(0, "Run DC Bus Voltage (VDC)"))});
      const auto lamps = valid(KindLamp);
      ASSERT_FALSE(lamps.empty()) << ic.name.toStdString() << " / " << in.name.toStdString();
      for (const ValidItem& lamp : lamps) {
        if (lamp.userData) continue;
        const RowSet lr = rows(QString("SELECT \"Compact Yes/No\" FROM \"DATA:LAMP\" WHERE \"ID\" = %1").arg(lamp.id));
        // Halogen lamps with the transformer IC only, and only they.
        EXPECT_EQ(text(lr.cell(0, 0)) == "Halogen", ic.name == "QL4070") << ic.name.toStdString() << " " << lamp.name.toStdString();
        selection.setCurrentItem(KindLamp, lamp.id, lamp.name);
        const auto configs = valid(KindConfiguration);
        ASSERT_FALSE(configs.empty()) << ic.name.toStdString() << " / " << in.name.toStdString() << " / " << lamp.name.toStdString();
        for (const ValidItem& c : configs) {
          EXPECT_EQ(c.id == ET, ic.name == "QL4070") << ic.name.toStdString() << " " << c.name.toStdString();
          ++designs;
        }
      }
    }
    if (ic.name == "QL4080") {
      const std::set<std::tuple<QString, QString, QString>> known = {
          {"90", "265", "500"}, {"90", "265", "400"}, {"80", "140", "400"}, {"185", "265", "400"}, {"80", "140", "300"}};
      EXPECT_EQ(ranges, known);
    }
  }
  EXPECT_GT(designs, 500);
  EXPECT_TRUE(m.shown().empty()) << messages().toStdString();
}
