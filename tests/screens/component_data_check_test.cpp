// Checks over the component calculator's shipped data (Data/ORV.db built
// from data/): for every design the catalogue offers with an IC whose
// reference circuit is in the database, the stages assemble without
// duplicate designators and every variable, and every helper or source its
// rule reaches, resolves through exactly one best-scoring rule, calling
// members that exist with their arity, reading fields that are filled for
// that design, in units that convert.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "catalogue/browser_control.h"
#include "catalogue/ic/ic_model.h"
#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/si.h"
#include "core/vbnum.h"
#include "frame/window_services.h"
#include "fixture_db.h"
#include "magnetics/inductor_screen.h"
#include "magnetics/transformer_screen.h"
#include "qstring_print.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"

using namespace orv;
using namespace orv::catalogue;

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
bool yes(const QVariant& v) { return v.toInt() != 0; }

QStringList pieces(const QString& list) {
  QStringList out;
  for (const QString& p : list.split(QLatin1Char(','))) out << p.trimmed();
  return out;
}

// The rule matcher's list test: exact, with case.
bool inList(const QString& item, const QString& list) {
  if (item.trimmed() == list.trimmed()) return true;
  if (!list.contains(QLatin1Char(','))) return false;
  return pieces(list).contains(item);
}

// Members whose answer can be a text (a part number, "2x10mH", "N/C",
// "Do Not Place"): their designators must never be E-series matched.
const QStringList kTextMembers = {"component_L1", "component_MPFC", "component_MHSorMLS", "component_MLS",
                                  "component_RDC", "component_RRUN"};

struct Design {
  int target = -1;
  QString ic, input, config;
  bool pfc = false;
  std::string name() const { return (ic + " " + input + " " + config).toStdString(); }
};

struct Declared {
  QString name;
  int row = -1;  // BOM row
  bool needsRule = false;
  bool output = false;
};

struct ShippedComponentData : ::testing::Test {
  test::ScriptedMessenger m;
  Database db;
  FormContext ctx;
  MissingFields missing{&m};
  FormRegistry registry{&m};
  std::unique_ptr<FormModel> advanced;
  SelectionState selection{&db, &registry, &m};
  std::unique_ptr<BrowserControl> browser;
  UnavailableWindowServices noWindows{&m};
  // The designers' forms, for the units of the fields the rules read.
  std::unique_ptr<magnetics::TransformerScreen> transformer;
  std::unique_ptr<magnetics::InductorScreen> inductor;
  RowSet rules, sources, descriptions, loadInputs, targets;

  void SetUp() override {
    const QString path = test::FixtureDb::shippedDbPath();
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    db.setMessenger(&m);
    ASSERT_TRUE(db.open(path));
    ctx.messenger = &m;
    ctx.missing = &missing;
    ctx.locale = QLocale::c();
    advanced = createAdvancedForm(&ctx);
    registry.add(advanced.get());
    browser = std::make_unique<BrowserControl>(&db, &selection, &m, QFileInfo(path).absolutePath() + "/..");
    transformer = std::make_unique<magnetics::TransformerScreen>(&ctx, &noWindows);
    inductor = std::make_unique<magnetics::InductorScreen>(&ctx, &noWindows);
    rules = rows(R"(SELECT * FROM "CC:Calculations" ORDER BY rowid)");
    sources = rows(R"(SELECT * FROM "CC:SourceVariables" ORDER BY rowid)");
    descriptions = rows(R"(SELECT * FROM "ComponentDescriptions" ORDER BY rowid)");
    loadInputs = rows(R"(SELECT * FROM "LoadInputs" WHERE "LoadID" = 'Calculator' ORDER BY rowid)");
    targets = rows(R"(SELECT * FROM "Target:Info" ORDER BY "TargetNo")");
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
  QString inputKey(int id) {
    const RowSet r = rows(QString(R"(SELECT "Schematic" FROM "DATA:INPUT" WHERE "ID" = %1)").arg(id));
    return text(r.cell(0, 0));
  }
  bool inputHasPfc(int id) {
    const RowSet r = rows(QString(R"(SELECT "PFC" FROM "DATA:INPUT" WHERE "ID" = %1)").arg(id));
    return text(r.cell(0, 0)) == "yes";
  }

  // Every (input, configuration) the catalogue offers with the IC, by walking
  // its inputs, lamps and configurations as the item browser offers them.
  std::vector<Design> designsOf(int target) {
    const QString ic = text(targets.cell(target, "target"));
    selection.setCurrentItem(KindTarget, target, ic);
    std::set<std::pair<QString, QString>> seen;
    std::vector<Design> out;
    for (const ValidItem& in : valid(KindInput)) {
      selection.setCurrentItem(KindInput, in.id, in.name);
      for (const ValidItem& lamp : valid(KindLamp)) {
        if (lamp.userData) continue;
        selection.setCurrentItem(KindLamp, lamp.id, lamp.name);
        for (const ValidItem& c : valid(KindConfiguration)) {
          const QString code = configurations()[static_cast<size_t>(c.id)].code;
          if (seen.insert({inputKey(in.id), code}).second)
            out.push_back({target, ic, inputKey(in.id), code, inputHasPfc(in.id)});
        }
      }
    }
    return out;
  }

  int sourceRow(const QString& name) const {
    for (int r = 0; r < sources.recordCount(); ++r)
      if (text(sources.cell(r, "Variable")) == name) return r;
    return -1;
  }
  int descriptionRow(const QString& ref) const {
    for (int r = 0; r < descriptions.recordCount(); ++r)
      if (text(descriptions.cell(r, "RefDes")) == ref) return r;
    return -1;
  }
  // The "Calculator" row that fills a calculator field for the IC.
  int calculatorRow(const QString& field, const QString& ic) const {
    for (int r = 0; r < loadInputs.recordCount(); ++r) {
      if (text(loadInputs.cell(r, "DestinationField")) != field) continue;
      const QStringList t = pieces(text(loadInputs.cell(r, "target")));
      if (t.contains("*") || t.contains(ic)) return r;
    }
    return -1;
  }
};

// One design's assembly and rule resolution, collecting every fault as text.
class DesignCheck {
 public:
  DesignCheck(ShippedComponentData& data, const Design& d, const RowSet& bom, bool fullBom)
      : data_(data), d_(d), bom_(bom), fullBom_(fullBom) {}

  QStringList run(const RowSet& info) {
    const std::pair<QString, QString> stages[] = {{text(info.cell(0, "Input")), d_.input},
                                                  {text(info.cell(0, "IC")), d_.ic},
                                                  {text(info.cell(0, "Config")), d_.config}};
    for (const auto& [names, key] : stages)
      if (!names.isEmpty())
        for (const QString& stage : names.split(QLatin1Char('/'))) assemble(stage.trimmed() + key);
    for (const Declared& v : declared_) {
      if (v.needsRule) resolve(v.name, v.name);
      if (data_.descriptionRow(v.name) < 0) fault(v.name, "no ComponentDescriptions row");
    }
    int outputs = 0;
    for (const Declared& v : declared_) outputs += v.output ? 1 : 0;
    if (outputs > 11) fault("", QString("%1 output variables").arg(outputs));
    return faults_;
  }
  const std::vector<Declared>& declared() const { return declared_; }
  bool canBeText(const QString& name) const { return textNames_.contains(name); }

 private:
  void fault(const QString& name, const QString& what) {
    faults_ << QString("%1%2%3").arg(name, name.isEmpty() ? "" : ": ", what);
  }
  const Declared* find(const QString& name) const {
    for (const Declared& v : declared_)
      if (v.name == name) return &v;
    return nullptr;
  }

  void assemble(const QString& entry) {
    for (int r = 0; r < bom_.recordCount(); ++r) {
      const bool counts = yes(bom_.cell(r, "CCOutput")) || yes(bom_.cell(r, "CCOutputDependancy")) || fullBom_;
      const QStringList entries = text(bom_.cell(r, "Stage")).split(QLatin1Char(','));
      for (const QString& e : entries) {
        if (e != entry || !counts || dropped(r)) continue;
        for (const QString& part : text(bom_.cell(r, "RefDes")).split(QLatin1Char(','))) {
          const QString name = part.trimmed().toUpper();
          if (find(name)) {
            fault(name, "declared twice");
            continue;
          }
          const QString unit = text(bom_.cell(r, "ValueUnit"));
          const QString value = text(bom_.cell(r, "value"));
          // A fixed part's value may also come from its row's generator code.
          const bool generated = text(bom_.cell(r, "GeneratorCode")).contains(QLatin1String("$\"value\""));
          const bool hasValue = unit.isEmpty() || !value.isEmpty() || generated;
          declared_.push_back({name, r, !(yes(bom_.cell(r, "Fixed")) && hasValue), yes(bom_.cell(r, "CCOutput"))});
          if (unit.isEmpty()) textNames_.insert(name);
          if (unit.contains(QLatin1Char('/'))) {
            data_.m.clear();
            const float x = si::from(Value(1.0), unit.section('/', 0, 0).trimmed(), unit.section('/', 1).trimmed(), &data_.m);
            if (x == 0 || !data_.m.shown().empty()) fault(name, "unit " + unit + " does not convert");
          }
        }
      }
    }
  }
  bool dropped(int r) {
    const QString disallow = text(bom_.cell(r, "Disallow"));
    if (disallow.isEmpty()) return false;
    for (const QString& x : pieces(disallow)) {
      if (x.startsWith("IC:") && x.mid(3).toLower() == d_.ic.toLower()) return true;
      if (x.startsWith("INPUT:") && x.mid(6).toLower() == d_.input.toLower()) return true;
      if (x.startsWith("CONFIG:") && x.mid(7).toLower() == d_.config.toLower()) return true;
      if (!x.startsWith("IC:") && !x.startsWith("INPUT:") && !x.startsWith("CONFIG:")) fault("", "exclusion " + x);
    }
    return false;
  }

  // A name a rule reads: a declared variable (resolved in its own right), a
  // source, or a helper that needs a rule of its own.
  void reach(const QString& name, const QString& by) {
    if (find(name)) return;
    if (data_.sourceRow(name) >= 0) {
      checkSource(name, by);
      return;
    }
    resolve(name, by);
  }

  void resolve(const QString& name, const QString& by) {
    if (resolving_.contains(name)) return;
    resolving_.insert(name);
    int best = -1, bestScore = -1, ties = 0;
    for (int r = 0; r < data_.rules.recordCount(); ++r) {
      const QString calc = text(data_.rules.cell(r, "Calculate"));
      const bool fetched = calc.compare(name, Qt::CaseInsensitive) == 0 || yes(data_.rules.cell(r, "Multiple"));
      if (!fetched || !pieces(calc).contains(name)) continue;
      int score = 0;
      bool rejected = false;
      for (const auto& [column, fact] : {std::pair<const char*, QString>{"Input", d_.input}, {"Target", d_.ic},
                                         {"Config", d_.config}}) {
        const QString list = text(data_.rules.cell(r, column));
        if (list.isEmpty()) continue;
        if (inList(fact, list)) ++score;
        else rejected = true;
      }
      if (rejected) continue;
      if (score == bestScore) ++ties;
      if (score > bestScore) {
        bestScore = score;
        best = r;
        ties = 0;
      }
    }
    const Declared* v = find(name);
    if (best < 0) {
      if (!(v && yes(bom_.cell(v->row, "RemoveIfNoMatch")))) fault(name, "no rule fits (reached from " + by + ")");
      return;
    }
    if (ties > 0) {
      fault(name, "two rules score best");
      return;
    }
    checkRule(name, best);
  }

  void checkRule(const QString& name, int r) {
    const RowSet& rules = data_.rules;
    const QString fn = text(rules.cell(r, "Function"));
    QStringList args;
    for (int i = 0; i <= 9; ++i) {
      const QString a = text(rules.cell(r, QString("V%1").arg(i)));
      if (a.isEmpty()) break;
      args << a;
    }
    if (yes(rules.cell(r, "functionisvar"))) {
      reach(fn, name);
      if (data_.sourceRow(fn) >= 0 && text(data_.sources.cell(data_.sourceRow(fn), "SourceUnits")).isEmpty())
        textNames_.insert(name);
      return;
    }
    if (yes(rules.cell(r, "SetValueDirectly"))) {
      if (args.size() < 3) fault(name, "a direct value needs value, unit and rating");
      return;
    }
    if (fn.isEmpty()) {
      fault(name, "rule with an empty function keeps the initial value");
      return;
    }
    if (fn.compare("interpolatevalue", Qt::CaseInsensitive) == 0) {
      if (args.size() != 5) {
        fault(name, "an interpolation takes five arguments");
        return;
      }
      const QString table = QString("Lookup:%1:%2").arg(args[1], args[2]);
      if (!data_.db.tableExists(table)) fault(name, "no table " + table);
      else if (data_.rows(QString("SELECT COUNT(DISTINCT \"Index\") FROM \"%1\"").arg(table)).cell(0, 0).toInt() < 2)
        fault(name, table + " has fewer than two points");
      double mult = 0, div = 0;
      if (!vb::parseNumber(args[3], &mult) || !vb::parseNumber(args[4], &div) || div == 0)
        fault(name, "multiplier and divisor must be numbers, the divisor not 0");
      reach(args[0], name);
      return;
    }
    const ic::IcModel* own = ic::targetModel(d_.target);
    const auto takes = [&](const ic::IcModel* model) {
      const ic::Member* member = model ? model->find(fn.toStdString()) : nullptr;
      return member && member->arity == args.size();
    };
    if (!takes(own) && !takes(&ic::genericModel()))
      fault(name, QString("no member %1 with %2 arguments").arg(fn).arg(args.size()));
    if (kTextMembers.contains(fn)) textNames_.insert(name);
    for (const QString& a : args) reach(a, name);
  }

  void checkSource(const QString& name, const QString& by) {
    const RowSet& s = data_.sources;
    const int r = data_.sourceRow(name);
    const QStringList src = text(s.cell(r, "Source")).split(QLatin1Char(','));
    // "window, control" or, for an element of a control array, "window,
    // control, index" (the designers' tabs).
    bool indexOk = true;
    const int index = src.size() == 3 ? src[2].trimmed().toInt(&indexOk) : -1;
    if ((src.size() != 2 && src.size() != 3) || !indexOk || (src.size() == 3 && index < 0)) {
      fault(name, "source needs window and control");
      return;
    }
    const QString window = src[0].trimmed(), control = src[1].trimmed();
    if (index >= 0 && window != "Transformer" && window != "Inductor") {
      fault(name, "only a designer's tab is read by index");
      return;
    }
    const QString want = text(s.cell(r, "SourceUnits"));
    QString unit;
    if (window == "Advanced") {
      const ValueField* f = data_.advanced->field(control);
      if (!f) {
        fault(name, "no advanced field " + control);
        return;
      }
      unit = f->baseUnits();
      // The PFC results exist only for designs with a PFC stage.
      if ((control == "pfc_inductor" || control == "max_pfc_current") && !d_.pfc)
        fault(name, "read by " + by + " for an input without PFC");
    } else if (window == "Calculator") {
      const int li = data_.calculatorRow(control, d_.ic);
      if (li < 0) {
        fault(name, "no Calculator row fills " + control + " for " + d_.ic);
        return;
      }
      if (text(data_.loadInputs.cell(li, "DefaultValue")).isEmpty() && text(data_.loadInputs.cell(li, "Source")).isEmpty())
        fault(name, control + " has neither a default nor a source");
      unit = text(data_.loadInputs.cell(li, "ValueUnit"));
    } else if (window == "Transformer" || window == "Inductor") {
      // The designers' fields: a text part without a unit, or a number in
      // a unit its field converts into.
      FormModel& form = window == "Transformer" ? data_.transformer->form() : data_.inductor->form();
      const ValueField* f = form.field(control, index);
      if (!f) {
        fault(name, "no " + window + " field " + control + (index >= 0 ? QString(" (%1)").arg(index) : QString()));
        return;
      }
      unit = f->baseUnits();
      if (unit.isEmpty() != want.isEmpty())
        fault(name, QString("%1 is read %2, its field holds %3")
                        .arg(control, want.isEmpty() ? "as text" : "in " + want, unit.isEmpty() ? "text" : unit));
      if (unit.isEmpty()) return;
    } else {
      fault(name, "unknown window " + window);
      return;
    }
    if (want.isEmpty()) return;
    data_.m.clear();
    const float x = si::from(Value(1.0), unit, want, &data_.m);
    if (x == 0 || !data_.m.shown().empty()) fault(name, QString("%1 does not convert into %2").arg(unit, want));
  }

  ShippedComponentData& data_;
  Design d_;
  const RowSet& bom_;
  bool fullBom_;
  std::vector<Declared> declared_;
  QSet<QString> resolving_, textNames_;
  QStringList faults_;
};

// The ICs whose reference circuit is in the database.
std::vector<int> icsWithCircuits(ShippedComponentData& t) {
  std::vector<int> out;
  for (int i = 0; i < t.targets.recordCount(); ++i) {
    const QString table = text(t.targets.cell(i, "BOMTable"));
    if (t.db.tableExists(table) && t.rows(QString("SELECT COUNT(*) FROM \"%1\"").arg(table)).cell(0, 0).toInt() > 0)
      out.push_back(i);
  }
  return out;
}

}  // namespace

TEST_F(ShippedComponentData, EveryICHasItsBomTable) {
  ASSERT_EQ(targets.recordCount(), ic::kTargetCount);
  for (int i = 0; i < targets.recordCount(); ++i) {
    const QString table = text(targets.cell(i, "BOMTable"));
    EXPECT_TRUE(db.tableExists(table)) << table.toStdString();
    EXPECT_EQ(db.columnNames(table), db.columnNames("BOM:QL4010")) << table.toStdString();
  }
  // The default design's IC has its circuit.
  const std::vector<int> ics = icsWithCircuits(*this);
  EXPECT_NE(std::find(ics.begin(), ics.end(), 1), ics.end());
}

TEST_F(ShippedComponentData, EveryOfferedDesignResolvesEveryVariable) {
  int checked = 0;
  std::map<QString, int> triples;
  for (int target : icsWithCircuits(*this)) {
    const RowSet info = rows(QString(R"(SELECT * FROM "Target:Info" WHERE "TargetNo" = %1)").arg(target));
    const RowSet bom = rows(QString("SELECT * FROM \"%1\" ORDER BY rowid").arg(text(info.cell(0, "BOMTable"))));
    const std::vector<Design> designs = designsOf(target);
    ASSERT_FALSE(designs.empty());
    triples[text(info.cell(0, "target"))] = static_cast<int>(designs.size());
    for (const Design& d : designs) {
      // A full bill of materials, and the outputs alone (Find Components).
      for (bool full : {true, false}) {
        DesignCheck check(*this, d, bom, full);
        const QStringList faults = check.run(info);
        EXPECT_TRUE(faults.isEmpty()) << d.name() << (full ? " (full)" : " (outputs)") << ":\n  "
                                      << faults.join("\n  ").toStdString();
        if (!full) continue;
        // No text value is ever matched to a series.
        for (const Declared& v : check.declared()) {
          if (!check.canBeText(v.name)) continue;
          const int dr = descriptionRow(v.name);
          EXPECT_FALSE(yes(bom.cell(v.row, "ForceMNR")) || yes(bom.cell(v.row, "ForceMNC")) ||
                       (dr >= 0 && (yes(descriptions.cell(dr, "MNR")) || yes(descriptions.cell(dr, "MNC")))))
              << d.name() << " " << v.name.toStdString() << " can be text";
        }
        ++checked;
      }
    }
  }
  // Every (input, configuration) the catalogue offers, per IC: the ICs with
  // every input have eight by seven less the five the lamps' limits exclude;
  // the on-chip PFC ones five PFC inputs (and the QL4090 the DC input too).
  const std::map<QString, int> offered = {{"QL4020", 51}, {"QL4010", 51}, {"QL4050", 51}, {"QL4030", 32},
                                          {"QL4040", 32}, {"QL4060", 51}, {"QL4070", 2},  {"QL4080", 32},
                                          {"QL4090", 39}, {"QL4100", 51}};
  EXPECT_EQ(triples, offered);
  EXPECT_EQ(checked, 392);
}

TEST_F(ShippedComponentData, EveryDesignatorHasOneDescription) {
  // One description per designator: a second row would be silently ignored.
  std::map<QString, int> refs;
  for (int r = 0; r < descriptions.recordCount(); ++r) ++refs[text(descriptions.cell(r, "RefDes")).toUpper()];
  for (const auto& [ref, n] : refs) EXPECT_EQ(n, 1) << ref.toStdString();
}

TEST_F(ShippedComponentData, CalculatorRowsFitTheirICs) {
  ASSERT_GT(loadInputs.recordCount(), 0);
  const QStringList fields = {"cc_ct", "cc_deadtime", "cc_ignition_ramp_time", "cc_ROC", "cc_ignition_time",
                              "cc_max_pfc_current", "cc_preheat_time", "cc_preheat_current", "cc_start_frequency",
                              "cc_ignition_frequency", "cc_preheat_frequency", "cc_ignition_current",
                              "cc_max_frequency", "cc_min_frequency", "cc_run_frequency", "cc_phimax", "cc_phimin"};
  // Fields the simulation reads in fixed units.
  const std::map<QString, QString> fixedUnits = {{"cc_preheat_time", "Sec"}, {"cc_deadtime", "uSec"},
                                                 {"cc_ignition_ramp_time", "mSec"}, {"cc_start_frequency", "KHz"},
                                                 {"cc_ignition_frequency", "KHz"}, {"cc_preheat_frequency", "KHz"},
                                                 {"cc_run_frequency", "KHz"}, {"cc_max_frequency", "KHz"},
                                                 {"cc_min_frequency", "KHz"}};
  for (int r = 0; r < loadInputs.recordCount(); ++r) {
    const QString field = text(loadInputs.cell(r, "DestinationField"));
    const QString unit = text(loadInputs.cell(r, "ValueUnit"));
    const QString source = text(loadInputs.cell(r, "Source"));
    const std::string where = (field + " " + unit + " from " + source).toStdString();
    EXPECT_TRUE(fields.contains(field)) << where;
    EXPECT_EQ(text(loadInputs.cell(r, "Destination")), "Calculator") << where;
    EXPECT_FALSE(text(loadInputs.cell(r, "target")).isEmpty()) << where;
    if (fixedUnits.count(field)) {
      EXPECT_EQ(unit, fixedUnits.at(field)) << where;
    }
    if (source.isEmpty()) continue;
    const QStringList parts = source.split(',');
    ASSERT_EQ(parts.size(), 2) << where;
    ASSERT_EQ(parts[0], "Advanced") << where;
    const ValueField* f = advanced->field(parts[1]);
    ASSERT_TRUE(f) << where;
    m.clear();
    EXPECT_NE(si::to(Value(1.0), f->baseUnits(), unit, &m), 0.0f) << where;
    EXPECT_TRUE(m.shown().empty()) << where;
  }
  // Per IC: one row per field at most, and sources the operating-point
  // calculation always writes for that IC and every input it is offered.
  for (int target = 0; target < ic::kTargetCount; ++target) {
    const QString ic = text(targets.cell(target, "target"));
    std::map<QString, int> rowsPerField;
    bool onlyPfcInputs = true;
    selection.setCurrentItem(KindTarget, target, ic);
    for (const ValidItem& in : valid(KindInput)) onlyPfcInputs = onlyPfcInputs && inputHasPfc(in.id);
    for (int r = 0; r < loadInputs.recordCount(); ++r) {
      const QStringList t = pieces(text(loadInputs.cell(r, "target")));
      if (!t.contains(ic) && !t.contains("*")) continue;
      const QString field = text(loadInputs.cell(r, "DestinationField"));
      const std::string where = (ic + " " + field).toStdString();
      ++rowsPerField[field];
      const QString source = text(loadInputs.cell(r, "Source")).section(',', 1).trimmed();
      if (source.isEmpty()) continue;
      EXPECT_NE(target, 6) << "no operating point to copy: " << where;
      if (source == "run_frequency") {
        EXPECT_FALSE(ic::isDimmingTarget(target)) << where;
      }
      if (QStringList({"max_frequency", "min_frequency", "PhiMaxValue", "PhiMinValue"}).contains(source)) {
        EXPECT_TRUE(ic::isDimmingTarget(target)) << where;
      }
      if (source == "max_pfc_current" || source == "pfc_inductor") {
        EXPECT_TRUE(onlyPfcInputs) << where;
      }
    }
    for (const auto& [field, n] : rowsPerField) EXPECT_EQ(n, 1) << (ic + " " + field).toStdString();
  }
}
