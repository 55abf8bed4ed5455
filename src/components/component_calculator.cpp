/*
 * Calculates the component values for the selected IC and design, and turns them into output
 * fields and a bill of materials. Stage rows from the database become variables in the shared
 * store, first with their fixed values. Repeated passes then choose a rule per open variable and
 * copy, look up or compute its value, until nothing is open or no progress is made. The run data
 * must be loaded before stages are added, because stage keys, rule choice and model calls read it.
 * Errors that make further work pointless set stop_, which the stage and pass loops check.
 */
#include "components/component_calculator.h"

#include <QDateTime>
#include <QSqlDriver>
#include <cmath>

#include "catalogue/ic/ic_model.h"
#include "catalogue/selection_state.h"
#include "components/interpolation.h"
#include "components/series_match.h"
#include "core/db/database.h"
#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/forms/window_names.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/textfields.h"
#include "core/vbnum.h"

namespace orv::components {

// ---------------------------------------------------------------- helpers

bool isThisInTheList(const QString& item, const QString& list) {
  // The whole texts are compared first, so a list field without a comma is simply one entry. In a
  // comma list only the pieces are trimmed: "B" is found in "A, B", while an item with spaces
  // around it is not. An empty list matches only an empty item; the callers in this file skip
  // empty lists, which mean no restriction.
  if (item.trimmed() == list.trimmed()) return true;
  if (!list.contains(QLatin1Char(','))) return false;
  for (const QString& piece : list.split(QLatin1Char(',')))
    if (piece.trimmed() == item) return true;
  return false;
}

// Called once after each pass with the number of variables still open. It stops at zero, or when
// the same non-zero count comes a third time running: 5, 3, 3, 3 stops at the last 3, since
// repeats_ goes 0, 0, 1, 2. A count that changes starts the repeats over.
bool PassStopRule::stopAfter(int unresolved, int variables) {
  ++passes_;
  if (unresolved == previous_ && unresolved > 0)
    ++repeats_;
  else
    repeats_ = 0;
  // The pass cap is tested only when neither rule above has ended the run, so capped() tells a run
  // that kept changing from one that stood still. The limit moves with the variable count given,
  // which can grow while passes define new variables.
  previous_ = unresolved;
  if (unresolved == 0 || repeats_ >= 2) return true;
  capped_ = passes_ >= variables + kExtraPasses;
  return capped_;
}

// The frame is created before the fields because each field names it as its container. The fields
// start hidden; layOutOutputs later decides how many are shown, where, and under which label.
void addOutputFields(FormModel& form) {
  Control* frame = form.addControl(Control::Type::Frame, QString::fromLatin1(kOutputsFrame));
  frame->setCaption(QStringLiteral("Components"));
  frame->setGeometry({120, 120, 4680, 4200});
  for (int i = 0; i < kOutputFieldCount; ++i) {
    ValueField::Definition d;
    d.name = QString::fromLatin1(kOutputField);
    d.index = i;
    d.style = ValueField::CalculatedSI;
    d.roundPlaces = QStringLiteral("2");
    d.container = QString::fromLatin1(kOutputsFrame);
    // Field 0 starts at 570, the same top that layOutOutputs gives its first field (480 + 90). The
    // pitch of 300 matches its step per field as well, so change these numbers together.
    d.geometry = {120, 570 + 300 * i, 4440, 315};
    form.addField(d)->setVisible(false);
  }
}

namespace {

// The numeric value of a text, as far as it forms a number from its start.
double numericValue(const QString& text) { return vb::val(text); }

// A null cell counts as no and a non-zero number as yes, so both 1 and -1 switch a flag on.
bool yes(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

QString trimmedText(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A text key that SQL compares without case (the key columns are NOCASE).
QString foldKey(const QString& s) { return s.toLower(); }

// The largest argument count attemptCalculation passes on to a model function; a longer list is
// refused with a message.
constexpr int kMaxArguments = 9;

}  // namespace

// ---------------------------------------------------------------- run data

struct ComponentCalculator::Rule {
  // The variable this rule calculates, or a comma list of them when multiple is set. Kept as
  // stored, without trimming: a rule that is not a list is found only when this whole text, case
  // aside, equals the variable's name.
  QString calculate;
  bool multiple = false;
  // input, target and config restrict the rule to certain designs, each as one entry or a comma
  // list. An empty one restricts nothing and adds nothing to the score in bestRule.
  QString input, target, config, function;
  // The arguments are then data, not variable names: value, unit, rating and an optional
  // tolerance.
  bool setDirectly = false;
  // function then holds the name of a variable whose value is copied, and no model function is
  // called.
  bool functionIsVar = false;
  QStringList args;  // V0.. up to the first empty one
};

// What ComponentDescriptions says of one part: its text for the bill, and how postProcess rounds
// the value and matches it to a preferred one.
struct ComponentCalculator::Description {
  QString description;
  // Unset when the cell is null, which means no rounding; 0 is a real setting and rounds to whole
  // numbers.
  std::optional<int> decPlaces;
  // mnr and mnc ask for matching to a preferred resistor or capacitor value, with overrideSeries
  // deciding the series bits used for it.
  bool mnr = false;
  bool mnc = false;
  QString overrideSeries;
};

// Where an input variable gets its value from: a field in one of the program's windows.
struct ComponentCalculator::SourceVariable {
  // Must hold exactly two parts, "window,control"; ensureCCInputVariableHasAValue refuses anything
  // else.
  QString source;
  // The unit the value is converted to on fetching. When empty, the value is taken unconverted
  // with the field's own base unit.
  QString sourceUnits;
};

// The database tables and design keys one run works with. loadRunData replaces the whole object,
// so pointers into it, such as those from description, sourceVariable and bestRule, must not be
// kept across that call.
struct ComponentCalculator::RunData {
  bool loaded = false;
  bool rulesRead = false;
  std::vector<Rule> rules;
  // Positions in `rules` of the rows the query "Calculate = name or
  // Multiple" gives, by folded name; list rows are in every answer.
  QHash<QString, std::vector<int>> rulesByName;
  // Positions of the list rules, ascending because they are added in reading order; the merge in
  // bestRule depends on that.
  std::vector<int> multipleRules;
  QHash<QString, Description> descriptions;       // key folded
  QHash<QString, SourceVariable> sourceVariables;  // key folded
  // The keys of the current design. They complete the stage names, and they are what the rule
  // restrictions and the Disallow entries are compared with.
  QString icName, configCode, inputKey;
  // Null when the selection has no target in the valid range; attemptCalculation then gets its
  // answer from genericModel.
  const ic::IcModel* icModel = nullptr;
  const ic::IcModel* genericModel = nullptr;
  // Bill-of-materials rows by table name and filter ('1' outputs only).
  QHash<QString, std::optional<RowSet>> bomRows;
  // What the database looked like when the tables above were read.
  std::optional<QString> fingerprint;
};

namespace {
// A text that changes whenever the database may have changed: the
// connection, the changes it made, and the commits of other connections.
// nullopt when it cannot be told (then nothing is kept between runs).
std::optional<QString> databaseFingerprint(Database& db) {
  // The native connection handle goes into the text, so that a reopened connection whose counters
  // happen to stand at the same numbers is still told apart. Without a handle there is no
  // fingerprint, and the tables are read anew.
  const QVariant h = db.handle().driver() ? db.handle().driver()->handle() : QVariant();
  if (!h.isValid() || !h.constData()) return std::nullopt;
  // total_changes() counts the rows this connection has changed, while data_version moves when
  // another connection commits. Neither alone would notice both kinds of writes.
  const auto rows = db.selectQuiet(SqlStatement("SELECT total_changes(), data_version FROM pragma_data_version"));
  if (!rows || rows->recordCount() != 1) return std::nullopt;
  return QStringLiteral("%1|%2|%3|%4")
      .arg(db.path())
      .arg(reinterpret_cast<quintptr>(*static_cast<void* const*>(h.constData())))
      .arg(rows->cell(0, 0).toLongLong())
      .arg(rows->cell(0, 1).toLongLong());
}
}  // namespace

// run_ starts as an empty RunData, so the lookups can read it before a first load; its loaded flag
// then makes the methods that need data load it.
ComponentCalculator::ComponentCalculator(CalculatorServices services)
    : s_(std::move(services)), store_(s_.messenger), trace_(s_.messenger, &traceState_),
      run_(std::make_unique<RunData>()) {
  if (!s_.progress) s_.progress = &silentProgress_;
}

// Defined here rather than inline, because destroying run_ needs the complete RunData type, which
// exists only in this source.
ComponentCalculator::~ComponentCalculator() = default;

void ComponentCalculator::shown(const QString& text) { trace_.log(text, true, false); }

void ComponentCalculator::tellOwned(const QString& text) {
  if (s_.messenger) s_.messenger->msg(QLatin1String(window::Calculator), text, msg::Ok);
}

// Null when there is no form registry or the calculator window is not registered. Callers must
// cope with that, since a calculation can run without the window.
FormModel* ComponentCalculator::calculatorForm() const {
  return s_.forms ? s_.forms->find(QLatin1String(window::Calculator)) : nullptr;
}

// Only a fallback: currentSeries asks the window's own E12 button first. The second argument is
// not needed, because whatever is not E12 is taken as the other series.
void ComponentCalculator::setSeriesChoice(bool e12, bool) { seriesE12_ = e12; }

// Gives 0 for E12 and 1 for E24. A button in the window wins over the stored choice, and only its
// value 1 counts as chosen.
int ComponentCalculator::currentSeries() const {
  if (FormModel* form = calculatorForm())
    if (CheckModel* e12 = form->check(QStringLiteral("component_match_e12"))) return e12->value() == 1 ? 0 : 1;
  return seriesE12_ ? 0 : 1;
}

// Read from the form at each load, not kept with the tables. When there is no such field the key
// is empty, and a rule restricted to certain inputs will normally not match.
QString ComponentCalculator::lineInputKey() const {
  if (!s_.forms) return {};
  ValueField* f = s_.forms->field(QLatin1String(window::Advanced), QStringLiteral("line_input_schematic"));
  return f ? f->getValue().toTextOrEmpty() : QString();
}

// Builds a fresh RunData and swaps it in at the end. The table copies may be carried over from the
// last run, but the design keys and models are always taken from the current selection, since
// changing the IC or configuration need not write to the database.
void ComponentCalculator::loadRunData() {
  auto fresh = std::make_unique<RunData>();
  // Taken before the tables are read: a write that lands in between makes the next fingerprint
  // differ, so the next run reads again instead of keeping a mix of old and new rows.
  if (s_.db) fresh->fingerprint = databaseFingerprint(*s_.db);
  // Both sides must have a fingerprint. Two unknown ones compare equal as optionals, and without
  // the middle test would pass for an unchanged database.
  if (s_.db && fresh->fingerprint && run_->fingerprint == fresh->fingerprint) {
    // Nothing was written since the last run read these tables: they hold
    // the same rows, so the last run's copy is the same as reading them.
    fresh->rulesRead = run_->rulesRead;
    fresh->rules = std::move(run_->rules);
    fresh->rulesByName = std::move(run_->rulesByName);
    fresh->multipleRules = std::move(run_->multipleRules);
    fresh->descriptions = std::move(run_->descriptions);
    fresh->sourceVariables = std::move(run_->sourceVariables);
    fresh->bomRows = std::move(run_->bomRows);
  } else if (s_.db) {
    // Table order matters beyond display: positions in rules follow it, and bestRule merges its
    // two position lists by it.
    if (auto rows = s_.db->selectQuiet(SqlStatement("SELECT * FROM \"CC:Calculations\" ORDER BY rowid"))) {
      fresh->rulesRead = true;
      // A column the table lacks gives a negative index. The reading below then treats its cells
      // as empty or as no instead of failing.
      const int cCalc = rows->columnIndex("Calculate"), cMult = rows->columnIndex("Multiple"),
                cIn = rows->columnIndex("Input"), cTarget = rows->columnIndex("Target"),
                cConfig = rows->columnIndex("Config"), cFn = rows->columnIndex("Function"),
                cSet = rows->columnIndex("SetValueDirectly"), cVar = rows->columnIndex("functionisvar");
      std::vector<int> vcols;
      // The argument columns are found by counting V0, V1, V2 and so on up to the first number
      // that does not exist, so a gap in the numbering ends the list.
      for (int i = 0;; ++i) {
        const int c = rows->columnIndex(QStringLiteral("V%1").arg(i));
        if (c < 0) break;
        vcols.push_back(c);
      }
      auto text = [](const std::vector<QVariant>& r, int c) { return c < 0 ? QString() : trimmedText(r[size_t(c)]); };
      for (const auto& r : rows->rows()) {
        Rule rule;
        rule.calculate = cCalc < 0 ? QString() : (r[size_t(cCalc)].isNull() ? QString() : r[size_t(cCalc)].toString());
        rule.multiple = cMult >= 0 && yes(r[size_t(cMult)]);
        rule.input = text(r, cIn);
        rule.target = text(r, cTarget);
        rule.config = text(r, cConfig);
        rule.function = text(r, cFn);
        rule.setDirectly = cSet >= 0 && yes(r[size_t(cSet)]);
        rule.functionIsVar = cVar >= 0 && yes(r[size_t(cVar)]);
        // Arguments end at the first empty cell: with V0 = "A", V1 empty and V2 = "B" the rule has
        // the single argument "A". A value behind a gap is never seen.
        for (int c : vcols) {
          const QString a = trimmedText(r[size_t(c)]);
          if (a.isEmpty()) break;
          rule.args.append(a);
        }
        // The position is taken before the rule is appended, so it is the index the rule gets. A
        // rule goes into one of the two indexes, never both; otherwise bestRule would meet it
        // twice and report a tie.
        const int at = static_cast<int>(fresh->rules.size());
        if (rule.multiple)
          fresh->multipleRules.push_back(at);
        else
          fresh->rulesByName[foldKey(rule.calculate)].push_back(at);
        fresh->rules.push_back(std::move(rule));
      }
    }
    if (auto rows = s_.db->selectQuiet(SqlStatement("SELECT * FROM \"ComponentDescriptions\" ORDER BY rowid"))) {
      const int cRef = rows->columnIndex("RefDes"), cDesc = rows->columnIndex("description"),
                cDec = rows->columnIndex("DecPlaces"), cMnr = rows->columnIndex("MNR"),
                cMnc = rows->columnIndex("MNC"), cOver = rows->columnIndex("OverrideSeries");
      for (const auto& r : rows->rows()) {
        if (cRef < 0 || r[size_t(cRef)].isNull()) continue;
        const QString key = foldKey(r[size_t(cRef)].toString());
        if (fresh->descriptions.contains(key)) continue;  // the first row answers
        Description d;
        d.description = cDesc < 0 ? QString() : trimmedText(r[size_t(cDesc)]);
        // A null cell must leave decPlaces unset, because turning it into 0 would round the part
        // to whole numbers.
        if (cDec >= 0 && !r[size_t(cDec)].isNull()) d.decPlaces = vb::clng(Value::fromVariant(r[size_t(cDec)]).toDouble());
        d.mnr = cMnr >= 0 && yes(r[size_t(cMnr)]);
        d.mnc = cMnc >= 0 && yes(r[size_t(cMnc)]);
        d.overrideSeries = cOver < 0 ? QString() : trimmedText(r[size_t(cOver)]);
        fresh->descriptions.insert(key, d);
      }
    }
    if (auto rows = s_.db->selectQuiet(SqlStatement("SELECT * FROM \"CC:SourceVariables\" ORDER BY rowid"))) {
      const int cVar = rows->columnIndex("Variable"), cSrc = rows->columnIndex("Source"),
                cUnits = rows->columnIndex("SourceUnits");
      for (const auto& r : rows->rows()) {
        if (cVar < 0 || r[size_t(cVar)].isNull()) continue;
        const QString key = foldKey(r[size_t(cVar)].toString());
        if (fresh->sourceVariables.contains(key)) continue;
        fresh->sourceVariables.insert(
            key, {cSrc < 0 ? QString() : trimmedText(r[size_t(cSrc)]), cUnits < 0 ? QString() : trimmedText(r[size_t(cUnits)])});
      }
    }
  }
  // Done for reused tables too. The design is not part of the fingerprint, so these keys must
  // never be carried over.
  if (s_.selection) {
    fresh->icName = s_.selection->targetInfo(InfoTarget).toTextOrEmpty();
    fresh->configCode = s_.selection->configurationInfo(catalogue::InfoCode);
    const int t = s_.selection->currentTarget();
    // The index is checked first because the selection may have no target, or one outside the
    // range of model objects.
    fresh->icModel = t >= 0 && t < ic::kTargetCount ? s_.selection->targetObject(t) : nullptr;
    fresh->genericModel = s_.selection->genericTargetModel();
  }
  fresh->inputKey = lineInputKey();
  fresh->loaded = true;
  run_ = std::move(fresh);
}

// The result points into the current run data, or is null when the part has no row. Case does not
// matter, since both the stored keys and the reference are folded.
const ComponentCalculator::Description* ComponentCalculator::description(const QString& reference) const {
  auto it = run_->descriptions.constFind(foldKey(reference));
  return it == run_->descriptions.constEnd() ? nullptr : &it.value();
}

// Unlike description this trims the name first, as names from rule arguments and lists may reach
// it. Null also serves as the answer "not an input variable" for isVariableACCInputVariable.
const ComponentCalculator::SourceVariable* ComponentCalculator::sourceVariable(const QString& name) const {
  auto it = run_->sourceVariables.constFind(foldKey(name.trimmed()));
  return it == run_->sourceVariables.constEnd() ? nullptr : &it.value();
}

// ---------------------------------------------------------------- driver

bool ComponentCalculator::calculateComponents(bool generateFullBom, bool justSetupOutputFrame) {
  // Reads the IC's stages, creates their variables, then either lays out the output fields or
  // calculates and fills the bill. True is returned only after a calculation whose last count of
  // open variables was zero. A layout run returns false even when it worked, so its caller cannot
  // take false as a failure.
  stop_ = false;
  ProgressScreen& progress = *s_.progress;
  try {
    progress.setup(generateFullBom);
    trace_.clear();
    const QString icName = s_.selection ? s_.selection->targetInfo(InfoTarget).toTextOrEmpty() : QString();
    std::optional<RowSet> info;
    // An empty answer is asked to count as a failure, so a result in hand has a row to read the
    // stage names from.
    if (s_.db)
      info = s_.db->select(SqlStatement("SELECT * FROM \"Target:Info\" WHERE \"target\" = ?", {icName}),
                           Database::EmptyIs::Failure);
    if (!info) {
      tellOwned(QStringLiteral("Could not find Target:Info for IC '%1' in ORV Database").arg(icName));
      progress.progress(ProgressScreen::kFailed);
      return false;
    }
    const QString bomTable = trimmedText(info->at("BOMTable"));
    const QString inputStages = trimmedText(info->at("Input"));
    const QString icStages = trimmedText(info->at("IC"));
    const QString configStages = trimmedText(info->at("Config"));

    // The store is emptied before anything is declared; variables left from an earlier run would
    // otherwise be reported as duplicates by componentAddStage.
    store_.initialise();
    const DesignValues values = s_.designValues ? *s_.designValues : DesignValues{};
    store_.beginRun(values.nominalInputVoltage, values.transformerRatioFactor);
    if (s_.missing) s_.missing->reset();
    // Read once, so that parts of one run are matched against the same series even if the choice
    // in the window changes later.
    selectedSeries_ = currentSeries();
    if (s_.prepareCalculationData) s_.prepareCalculationData();
    script_.resetGlobals();
    // Must come before the stages array below, which takes the input key and the configuration
    // code from run_. With data of an earlier selection the wrong stage rows would be picked.
    loadRunData();

    int traceHandle = -1;
    if (!justSetupOutputFrame) {
      traceHandle = trace_.open();
      const QDateTime now = QDateTime::currentDateTime();
      trace_.line(QStringLiteral("Component calculation for IC %1 - %2, %3 ... Full BOM : %4")
                      .arg(icName, now.time().toString(QStringLiteral("HH:mm:ss")),
                           now.date().toString(QStringLiteral("dd/MM/yyyy")),
                           generateFullBom ? QStringLiteral("True") : QStringLiteral("False")));
      trace_.line(QString());
      trace_.line(QStringLiteral("Input Stage  : '%1'").arg(inputStages));
      trace_.line(QStringLiteral("IC Stage     : '%1'").arg(icStages));
      trace_.line(QStringLiteral("Config Stage : '%1'").arg(configStages));
      trace_.line(QString());
    }
    // Each stage field is paired with the key that completes its names: the line input, the IC
    // name or the configuration code. Variables are created in this order, and on a name used
    // twice the earlier stage keeps it.
    const std::pair<const QString*, QString> stages[] = {
        {&inputStages, run_->inputKey}, {&icStages, icName}, {&configStages, run_->configCode}};
    for (const auto& [names, key] : stages)
      if (!names->isEmpty()) componentAddStage(bomTable, *names, key, generateFullBom, justSetupOutputFrame);

    // A layout run ends here: it needs only the names, units and output marks, so no rule is
    // evaluated and the bill is left as it was.
    if (justSetupOutputFrame) {
      layOutOutputs();
      return false;
    }
    const int unresolved = componentCalculateStages();
    if (unresolved == 0) {
      // Sorted before fillBom, which writes the bill in store order. The output fields are not
      // disturbed by the new positions, because refreshOutputs finds variables by label.
      store_.sortVariablesAlphabetically(true);
      refreshOutputs();
      trace_.close(traceHandle, false);
      fillBom();
      progress.progress(ProgressScreen::kFinished);
      return true;
    }
    // The list names variables without a value. One that has a value but could not be matched to a
    // preferred part is reported by postProcess instead.
    trace_.line(QString());
    trace_.line(QStringLiteral("Processing stopped - missing items are ..."));
    int number = 0;
    for (const ComponentVariable& v : store_.variables())
      if (v.value.isEmpty()) trace_.line(QStringLiteral("%1 ... %2").arg(++number).arg(v.variablename));
    trace_.line(QString());
    trace_.close(traceHandle, true);
    progress.progress(ProgressScreen::kFailed);
    return false;
  } catch (const std::exception& e) {
    // A VbError carries its own description text; other exceptions give theirs through what(),
    // read as UTF-8.
    const QString description = dynamic_cast<const VbError*>(&e) ? static_cast<const VbError&>(e).description()
                                                                  : QString::fromUtf8(e.what());
    trace_.log(QStringLiteral("CalculateComponents Error : ") + description, true, false);
    progress.progress(ProgressScreen::kFailed);
    return false;
  }
}

int ComponentCalculator::componentCalculateStages() {
  if (stop_) return 0;
  // Several passes are needed because a variable may depend on one that comes later. If A needs B
  // and stands before it, pass 1 leaves A open and calculates B, and pass 2 finds B's value and
  // finishes A.
  PassStopRule rule;
  for (;;) {
    trace_.line(QString());
    trace_.line(QStringLiteral("BOM Variable calculations (Iteration %1) ...").arg(rule.passes() + 1));
    int unresolved = 0;
    // The count is read again on each step, since a calculation can append variables or delete the
    // current one. A position or count kept from before the call would be stale.
    for (int i = 0; i < store_.variableCount();) {
      if (stop_) return unresolved;
      const ComponentVariable& v = store_.at(i);
      const int before = store_.variableCount();
      // A variable is skipped only when it has a value and is fixed. One with a value that is not
      // fixed is calculated again in each pass, so that it follows changes in the variables it was
      // made from.
      if (v.value.isEmpty() || !v.fixed) unresolved += calculateVariableUsingCalculation(i);
      // A removed variable: the one that moved into its place is next.
      if (store_.variableCount() >= before) ++i;
    }
    if (rule.stopAfter(unresolved, store_.variableCount())) {
      if (rule.capped())
        trace_.line(QStringLiteral("Processing stopped after %1 passes, the most allowed for %2 variables")
                        .arg(rule.passes())
                        .arg(store_.variableCount()));
      return unresolved;
    }
  }
}

// Places the output variables in the window, one field each, with a gap where the first letter
// changes. It writes the label that refreshOutputs later uses to find the value.
void ComponentCalculator::layOutOutputs() {
  // Sorting comes first because the grouping below only compares neighbours; unsorted names would
  // open a gap at each change back and forth.
  store_.sortVariablesAlphabetically(false);
  FormModel* form = calculatorForm();
  int laid = 0;
  if (store_.variableCount() > 0) {
    // With C1, C2 and R1 as the variables, the tops are 570 and 870, then 1320: R1 gets the normal
    // step of 300 plus the gap of 150.
    int running = 480;
    // Taken from the first variable in the store, whether it is an output or not. If the first
    // output starts with another letter, the gap already comes before it.
    QChar initial = store_.at(0).variablename.isEmpty() ? QChar() : store_.at(0).variablename.at(0);
    int skipped = 0;
    for (const ComponentVariable& v : store_.variables()) {
      if (!v.ccoutput) continue;
      // Eleven fields: the rest stay out of the layout instead of indexing past them.
      if (laid >= kOutputFieldCount) {
        ++skipped;
        continue;
      }
      const QChar first = v.variablename.isEmpty() ? QChar() : v.variablename.at(0);
      if (first != initial) {
        initial = first;
        running += 150;
      }
      if (ValueField* f = form ? form->field(QString::fromLatin1(kOutputField), laid) : nullptr) {
        // Only the top changes; left, width and height stay as addOutputFields set them.
        TwipsRect g = f->geometry();
        g.top = running + 90;
        f->setGeometry(g);
        f->setLabel(v.variablename);
        f->setBaseUnits(v.valueunit);
        // Drops the value of the last calculation, which may belong to a different variable that
        // held this field before.
        f->clear();
      }
      running += 300;
      ++laid;
    }
    if (skipped > 0)
      trace_.line(QStringLiteral("%1 more output variables than the %2 output fields are left out of the layout")
                      .arg(skipped)
                      .arg(kOutputFieldCount));
  }
  // Runs even when nothing was laid out, so fields left over from a larger layout are hidden
  // again.
  if (form)
    for (int i = 0; i < kOutputFieldCount; ++i)
      if (ValueField* f = form->field(QString::fromLatin1(kOutputField), i)) f->setVisible(i < laid);
}

// Writes the calculated values into the fields layOutOutputs has shown. It relies on that layout
// having been made, because the field's label is the only link to the variable.
void ComponentCalculator::refreshOutputs() {
  FormModel* form = calculatorForm();
  if (!form) return;
  for (int i = 0; i < kOutputFieldCount; ++i) {
    ValueField* f = form->field(QString::fromLatin1(kOutputField), i);
    if (!f || !f->isVisible()) continue;
    // The variable can be gone although its field was laid out, for instance when no rule matched
    // and it was marked for removal. The field is then emptied rather than keeping an old value.
    const int p = store_.getVariableEntryNumber(f->label());
    if (p < 0) {
      f->clear();
      continue;
    }
    const ComponentVariable& v = store_.at(p);
    if (v.value.isString()) {
      f->setValueType(ValueField::Text);
      f->setValue(v.value);
      f->setBaseUnits(QString());
    } else {
      // The number is shown scaled, with the SI prefix moved into the unit: 4.7e-9 with the unit F
      // becomes 4.7 with nF. Value and unit have to be set together, or the field would show a
      // number a thousand times or more off.
      f->setValueType(ValueField::Numeric);
      f->setBaseUnits(si::prefix(v.value).remove(QLatin1Char(' ')) + v.valueunit);
      f->setValue(si::scaleValue(v.value));
    }
  }
}

// Answers which parts the current IC's stages would list, without calculating values. It declares
// the variables as a full run would, asks bestRule which ones would be removed, and empties the
// store again. Results of an earlier calculation in the store are lost, so call it before a run,
// not between a run and the use of its variables.
QStringList ComponentCalculator::stageReferences() {
  stop_ = false;
  const QString icName = s_.selection ? s_.selection->targetInfo(InfoTarget).toTextOrEmpty() : QString();
  std::optional<RowSet> info;
  if (s_.db)
    info = s_.db->selectQuiet(SqlStatement("SELECT * FROM \"Target:Info\" WHERE \"target\" = ?", {icName}));
  // Unlike the query in calculateComponents, this one may return a result without rows, so the
  // count is tested too.
  if (!info || info->recordCount() == 0) return {};
  store_.initialise();
  // Neutral figures are enough, since no value is worked out in this walk.
  store_.beginRun(0.0f, 1.0f);
  loadRunData();
  // Makes componentAddStage stop after the reference, description and flags, without fixed values
  // or generator code. It must be cleared after the loop, or the next calculation would create its
  // variables without values.
  assemblyOnly_ = true;
  const QString bomTable = trimmedText(info->at("BOMTable"));
  const std::pair<QString, QString> stages[] = {{trimmedText(info->at("Input")), run_->inputKey},
                                                {trimmedText(info->at("IC")), icName},
                                                {trimmedText(info->at("Config")), run_->configCode}};
  for (const auto& [names, key] : stages)
    if (!names.isEmpty()) componentAddStage(bomTable, names, key, true, false);
  assemblyOnly_ = false;
  QStringList out;
  for (const ComponentVariable& v : store_.variables()) {
    if (v.reference.isEmpty()) continue;
    // Repeats the removal test of calculateVariableUsingCalculation: marked for removal, rows that
    // concern the name, but none that fits this design. Keep both in step, or this list and the
    // bill will differ. A variable with no row at all stays in the list.
    if (v.removeifnomatch && !v.fixed) {
      bool anyRow = false;
      int ties = 0;
      if (!bestRule(v.variablename, &anyRow, &ties) && anyRow) continue;
    }
    out << v.reference;
  }
  // The variables here have references but no values, and must not be taken for the result of a
  // calculation.
  store_.initialise();
  return out;
}

void ComponentCalculator::fillBom() {
  bom_.reset();
  for (const ComponentVariable& v : store_.variables()) {
    // Helper variables that exist only to feed a calculation have no reference and do not belong
    // on the bill.
    if (v.reference.isEmpty()) continue;
    QString valueText;
    if (v.value.isString()) {
      valueText = v.value.toText();
    } else {
      // Scaled first and rounded after, so small values survive: 4.7123e-9 F gives "4.71 nF",
      // while rounding the plain number to two places would give 0. Only the text is rounded; the
      // variable keeps its value.
      valueText = si::roundToDigits(si::scaleValue(v.value), 2).toTextOrEmpty() + QLatin1Char(' ') +
                  si::prefix(v.value) + v.valueunit;
    }
    QString rating = v.rating;
    bom_.add(v.description, valueText, rating, v.tolerance, v.reference);
  }
}

// ---------------------------------------------------------------- stages

void ComponentCalculator::componentAddStage(const QString& table, const QString& stageNames,
                                            const QString& stagePostfix, bool generateFullBom,
                                            bool justAddCcVisibleItems) {
  // Turns the rows of the bill table that belong to the given stages into variables. stageNames
  // may hold several names separated by "/", and the key in stagePostfix is appended to each.
  if (stop_) return;
  if (!run_->loaded) loadRunData();
  int declared = 0;
  QString lastStage;
  // The table name comes from data: it reaches SQL only as a checked
  // identifier of a table that exists.
  const QString bomKey = table + (justAddCcVisibleItems ? QStringLiteral("|1") : QStringLiteral("|0"));
  // Rows are kept per table and filter. A table that could not be read is remembered as such too,
  // so the following stages do not try it again.
  if (!run_->bomRows.contains(bomKey)) {
    std::optional<RowSet> read;
    if (s_.db && sql::isValidIdent(table) && s_.db->tableExists(table)) {
      QString q = QStringLiteral("SELECT * FROM %1").arg(sql::ident(table));
      // The layout needs only rows that are outputs or that outputs depend on; the filter keeps
      // the rest from being read at all.
      if (justAddCcVisibleItems) q += QStringLiteral(" WHERE (\"CCOutput\" <> 0 OR \"CCOutputDependancy\" <> 0)");
      read = s_.db->selectQuiet(SqlStatement(q + QStringLiteral(" ORDER BY rowid")));
    }
    run_->bomRows.insert(bomKey, std::move(read));
  }
  std::optional<RowSet>& bomRows = run_->bomRows[bomKey];
  // Fields are counted from 1. With the names "A/B" and the key "X", the rows looked for are those
  // listing "AX" and then "BX".
  const int stageCount = text::countFields(stageNames, QStringLiteral("/"));
  for (int n = 1; n <= stageCount; ++n) {
    const QString stage = text::getField(stageNames, n, QStringLiteral("/"), false, nullptr).trimmed();
    lastStage = stage;
    if (!bomRows || bomRows->recordCount() == 0) {
      trace_.line(QStringLiteral("[%1 table %2] no matching records found").arg(stage, table));
      continue;
    }
    RowSet* rows = &*bomRows;
    trace_.line(QStringLiteral("[%1 Variables]").arg(stage));
    const QString wanted = stage + stagePostfix;
    // Every row of the table is read for every stage: its three columns are
    // found once, not by name per row. A column the table lacks is still
    // asked for by name, so that the failure names it.
    const QString stageName = QStringLiteral("Stage"), outputName = QStringLiteral("CCOutput"),
                  dependencyName = QStringLiteral("CCOutputDependancy");
    const int stageColumn = rows->columnIndex(stageName), outputColumn = rows->columnIndex(outputName),
              dependencyColumn = rows->columnIndex(dependencyName);
    auto cell = [rows](int column, const QString& name) -> const QVariant& {
      return column >= 0 ? rows->at(column) : rows->at(name);
    };
    // The rows are the kept set itself, with its cursor wherever the last stage left it, so each
    // stage has to start from the first row.
    for (rows->moveFirst(); !rows->eof(); rows->next()) {
      const QString stageText = trimmedText(cell(stageColumn, stageName));
      const bool ccOutput = yes(cell(outputColumn, outputName));
      const bool ccDependency = yes(cell(dependencyColumn, dependencyName));
      if (stageText.isEmpty()) {
        tellOwned(QStringLiteral("Empty entry in stage field (%1)").arg(table));
        continue;
      }
      // A row this run does not take, or whose list cannot hold the wanted
      // entry, is not split.
      if (!(ccOutput || ccDependency || generateFullBom) || !stageText.contains(wanted)) continue;
      for (const QString& entry : stageText.split(QLatin1Char(','))) {
        // contains() above only sorts out hopeless rows; this test decides. It prevents "AX" from
        // being found in a row that lists "AX2". Entries are compared as they stand, with case and
        // spaces.
        if (entry != wanted) continue;
        bool dropped = false;
        const QString disallow = trimmedText(rows->at("Disallow"));
        if (!disallow.isEmpty()) {
          // One matching entry is enough to drop the row. The prefix must be written in capitals,
          // while the key behind it is compared without case. An entry with an unknown prefix is
          // reported and does not drop the row.
          for (const QString& raw : disallow.split(QLatin1Char(','))) {
            const QString ex = raw.trimmed();
            if (ex.startsWith(QLatin1String("IC:"))) {
              if (ex.mid(3).toLower() == run_->icName.toLower()) dropped = true;
            } else if (ex.startsWith(QLatin1String("INPUT:"))) {
              if (ex.mid(6).toLower() == run_->inputKey.toLower()) dropped = true;
            } else if (ex.startsWith(QLatin1String("CONFIG:"))) {
              if (ex.mid(7).toLower() == run_->configCode.toLower()) dropped = true;
            } else {
              tellOwned(QStringLiteral("Invalid entry in disallow field (%1) - '%2' not recognised").arg(table, ex));
            }
          }
        }
        if (dropped) continue;
        s_.progress->progress(1, true);
        const QString unit = trimmedText(rows->at("ValueUnit"));
        // One row can declare several parts with the same data: "R1, r2" creates R1 and R2. Names
        // are put in capitals here, and bestRule compares with case, so rules must name these
        // variables in capitals.
        for (const QString& part : trimmedText(rows->at("RefDes")).split(QLatin1Char(','))) {
          const QString name = part.trimmed().toUpper();
          ++declared;
          // The first declaration stays untouched and the second is only reported. Two rows for
          // the same part are therefore settled by stage order and then row order.
          if (store_.getVariableEntryNumber(name) >= 0) {
            trace_.line(QStringLiteral("ERROR : Duplicate variable declaration '%1'").arg(name));
            tellOwned(QStringLiteral("Component '%1' has already been listed in this BOM").arg(name));
            continue;
          }
          const int pos = store_.createVariableEntry(name);
          if (pos < 0) {
            trace_.line(QStringLiteral("ERROR : Could not create variable '%1' ").arg(name));
            continue;
          }
          ComponentVariable& v = store_.at(pos);
          // For a unit such as "nF/F" the first part is the one for display, which is what a
          // layout run shows in its field. In a calculation calculateVariableFromFixed later
          // replaces it with the base unit.
          v.valueunit = unit.contains(QLatin1Char('/')) ? unit.section(QLatin1Char('/'), 0, 0) : unit;
          // A row read only because an output depends on it is created with this off, so
          // layOutOutputs gives it no field.
          v.ccoutput = ccOutput;
          if (justAddCcVisibleItems) continue;
          const bool fixed = yes(rows->at("Fixed"));
          trace_.line(QStringLiteral("Created variable '%1' (index %2)  Type = %3")
                          .arg(name)
                          .arg(pos)
                          .arg(fixed ? QStringLiteral("Fixed") : QStringLiteral("Variable")));
          // Setting the reference makes the variable a line on the bill and subjects it to
          // postProcess; variables created by rules have none.
          v.reference = name;
          v.description = trimmedText(rows->at("Desc"));
          v.removeifnomatch = yes(rows->at("RemoveIfNoMatch"));
          v.fixed = fixed;
          // Matching the table asks for on this row. postProcess uses it unless the part's
          // description has a setting of its own.
          v.flags = (yes(rows->at("ForceMNR")) ? MatchResistor : 0) | (yes(rows->at("ForceMNC")) ? MatchCapacitor : 0);
          if (assemblyOnly_) continue;
          // The position is handed over instead of the reference v, and the unit goes in whole,
          // because its part behind the slash is still needed for the conversion.
          calculateVariableFromFixed(pos, trimmedText(rows->at("value")), unit, trimmedText(rows->at("Rating")),
                                     trimmedText(rows->at("Tolerance")), trimmedText(rows->at("GeneratorCode")));
        }
      }
    }
  }
  // The count runs over all stage names of this call and includes duplicates, so the warning
  // appears only when none of them declared anything. It names just the last stage.
  if (declared == 0)
    trace_.line(QStringLiteral("Warning: No BOM components for stage '%1' in BOM table '%2' found").arg(lastStage, table));
}

void ComponentCalculator::calculateVariableFromFixed(int position, const QString& value, const QString& valueUnit,
                                                     const QString& rating, const QString& tolerance,
                                                     const QString& generatorCode) {
  // Kept outside the try so that the handler can tell what failed: an empty text means the value
  // or description step, otherwise it is the generator statement that was running.
  QString statement;
  try {
    ComponentVariable& v = store_.at(position);
    v.rating = rating;
    v.tolerance = tolerance;
    // A unit with a slash gives the value in one unit and stores it in another: "4.7" with "nF/F"
    // is stored as 4.7e-9 with the unit F. Calculations can then work with base units without
    // knowing how the table was written.
    if (valueUnit.contains(QLatin1Char('/'))) {
      const QString display = valueUnit.section(QLatin1Char('/'), 0, 0).trimmed();
      const QString base = valueUnit.section(QLatin1Char('/'), 1).trimmed();
      v.valueunit = base;
      if (value.trimmed().isEmpty()) {
        trace_.line(QStringLiteral("Warning! Created (no value, but unit conversion specified) - Base Units : %1 (%2)")
                        .arg(base, valueUnit));
      } else {
        const float stored = si::from(Value(numericValue(value)), display, base, s_.messenger);
        store_.vSet(position, QStringLiteral("value"), Value(stored));
        const Value sv = store_.at(position).value;
        trace_.line(QStringLiteral("Specified as %1 %2, Set as %3 %4%5 (%6 %5)")
                        .arg(value, display, si::scaleValue(sv).toTextOrEmpty(), si::prefix(sv), base,
                             sv.toTextOrEmpty()));
      }
    } else if (!valueUnit.isEmpty()) {
      // A plain unit means the number is already in base units and is stored unconverted.
      v.valueunit = valueUnit;
      if (value.trimmed().isEmpty()) {
        trace_.line(QStringLiteral("Created (no value) - Base Units : %1").arg(valueUnit));
      } else {
        store_.vSet(position, QStringLiteral("value"), Value(numericValue(value)));
        trace_.line(QStringLiteral("Set to base SI value of %1 %2").arg(value, valueUnit));
      }
    } else {
      // Without a unit the value is text, even when it looks like a number: "10" stays the string
      // "10" and is shown and billed as text.
      store_.vSet(position, QStringLiteral("value"), Value(value));
      trace_.line(value.isEmpty() ? QStringLiteral("WARNING : String has no value")
                                  : QStringLiteral("Set to string '%1'").arg(value));
    }
    ComponentVariable& after = store_.at(position);
    // Only a bill-of-materials line needs a description: a helper variable
    // that a rule sets directly has no reference and must not stop the run.
    if (after.description.isEmpty() && !after.reference.isEmpty()) {
      // A part without a description would give an incomplete bill line, so it stops the run at
      // this point.
      const Description* d = description(after.reference);
      if (!d) {
        stop_ = true;
        trace_.line(QStringLiteral("Could not find component description for RefDes '%1'").arg(after.reference));
        return;
      }
      after.description = d->description;
    }
    // The generator code comes last, so its statements find value, rating and tolerance in place
    // and can overwrite them.
    if (generatorCode.trimmed().isEmpty()) return;
    for (const QString& st : script::ScriptHost::generatorStatements(generatorCode, position)) {
      statement = st;
      const script::ScriptOutcome out = script_.executeStatement(statement);
      // Thrown to leave the loop: the statements after a failing one are not run, and the handler
      // below logs this one with its text.
      if (!out.ok) throw VbError(out.number, out.description);
    }
  } catch (const std::exception& e) {
    const QString description = dynamic_cast<const VbError*>(&e) ? static_cast<const VbError&>(e).description()
                                                                  : QString::fromUtf8(e.what());
    if (statement.isEmpty())
      trace_.log(QStringLiteral("CalculateComponents Error : ") + description, true, false);
    else
      trace_.log(QStringLiteral("CalculateComponents Script error : %1\u00acScript line : %2").arg(description, statement),
                 true, false);
  }
}

// Reads a window field on behalf of a script. A form or control that does not exist is reported in
// a message box, and the script gets an empty value.
Value ComponentCalculator::scriptGetORVValue(const QString& form, const QString& control) {
  auto box = [&](const QString& text) {
    if (s_.messenger) s_.messenger->systemBox(QString(), text, Messenger::Icon::Warning);
  };
  if (!s_.forms || s_.forms->indexOf(form, true) < 0) {
    box(QStringLiteral("Fatal error : ScriptGetORVValue could not find form ") + form);
    return {};
  }
  ValueField* f = s_.forms->field(form, control);
  if (!f) {
    box(QStringLiteral("ScriptGetORVValue : Error (%1) form '%2', control '%3'")
            .arg(QStringLiteral("no such control"), form, control));
    return {};
  }
  return f->getValue(false);
}

void ComponentCalculator::scriptSetComponent(int position, const QString& field, const Value& v) {
  store_.vSet(Value::fromInt(position), field, v);
}

// ---------------------------------------------------------------- source variables

bool ComponentCalculator::isVariableACCInputVariable(const QString& name) { return sourceVariable(name) != nullptr; }

// Makes sure an input variable exists with the value of its window field, and returns its position
// or -1. A caller that gets -1 stops the run, since a missing input cannot appear in a later pass.
int ComponentCalculator::ensureCCInputVariableHasAValue(const QString& name) {
  // A value already fetched is kept, so a change in the window during a run does not mix old and
  // new inputs.
  const int existing = store_.getVariableEntryNumber(name);
  if (existing >= 0 && !store_.at(existing).value.isEmpty()) return existing;
  const SourceVariable* sv = sourceVariable(name);
  if (!sv) {
    trace_.line(QStringLiteral("ERROR: Could not find input variable definition '%1' in CC:SourceVariables").arg(name));
    return -1;
  }
  if (sv->source.isEmpty() || text::countFields(sv->source, QStringLiteral(",")) != 2) {
    trace_.line(QStringLiteral("ERROR: RSSourceVariables record has invalid Source field (%1)").arg(name));
    return -1;
  }
  const QString window = text::getField(sv->source, 1, QStringLiteral(","), false, nullptr).trimmed();
  const QString control = text::getField(sv->source, 2, QStringLiteral(","), false, nullptr).trimmed();
  if (!s_.forms || s_.forms->indexOf(window, true) < 0) return -1;
  ValueField* field = s_.forms->field(window, control);
  if (!field) {
    trace_.line(QStringLiteral("ERROR: RSSourceVariables record has invalid Source field (%1)").arg(name));
    return -1;
  }
  if (field->isItEmpty()) {
    // Earlier entries are dropped first, so that the list of missing fields names only the field
    // that blocks this calculation.
    if (s_.missing) s_.missing->reset();
    trace_.line(QStringLiteral("ERROR: Field to create variable from is empty : %1, %2").arg(window, control));
    if (s_.missing) {
      s_.missing->add(QStringLiteral("%1 screen : %2").arg(window, field->label()), field);
      s_.missing->isEmpty(true);
    }
    return -1;
  }
  const Value value = field->getValue(false);
  const int pos = store_.createVariableEntry(name);
  if (pos < 0) {
    const QString text = QStringLiteral("ERROR: Could not create input variable '%1' in CC:SourceVariables").arg(name);
    trace_.line(text);
    tellOwned(text);
    return -1;
  }
  ComponentVariable& v = store_.at(pos);
  if (field->valueType() == ValueField::Text) {
    v.value = value;
  } else if (!sv->sourceUnits.isEmpty()) {
    // Converts from the field's unit to the one the formulas expect: 50 in a kHz field with Hz as
    // the source unit becomes 50000.
    v.value = Value(si::from(value, field->baseUnits(), sv->sourceUnits, s_.messenger));
    v.valueunit = sv->sourceUnits;
    trace_.line(QStringLiteral("CC Input variable fetched from field '%1' as %2 %3%4 (%5 %4)")
                    .arg(sv->source, si::scaleValue(v.value).toTextOrEmpty(), si::prefix(v.value), v.valueunit,
                         v.value.toTextOrEmpty()));
  } else {
    v.value = value;
    v.valueunit = field->baseUnits();
  }
  // Without this the next pass would look for a calculation rule for the input, and finding none
  // would stop the run.
  v.fixed = true;
  return pos;
}

// ---------------------------------------------------------------- rules

// The best-scoring rule of CC:Calculations for a variable on the current
// design (input, IC, configuration), in table order; `ties` counts the
// rules of the same score after it. `anyRow`: some row names the variable
// or is a list rule at all.
const ComponentCalculator::Rule* ComponentCalculator::bestRule(const QString& name, bool* anyRow, int* ties) const {
  // The rows the query "Calculate = name or Multiple" gives, in table order.
  std::vector<const Rule*> result;
  {
    // An empty list that outlives the call, so that named can refer to either list without copying
    // one.
    static const std::vector<int> kNone;
    auto it = run_->rulesByName.constFind(foldKey(name));
    const std::vector<int>& named = it == run_->rulesByName.constEnd() ? kNone : it.value();
    const std::vector<int>& lists = run_->multipleRules;
    // Merged back into table order.
    size_t a = 0, b = 0;
    // Takes the smaller position from either list: named rules 2 and 7 with list rule 4 give 2, 4,
    // 7. Once one list is used up the other is taken as it is.
    while (a < named.size() || b < lists.size()) {
      const bool takeNamed = b >= lists.size() || (a < named.size() && named[a] < lists[b]);
      result.push_back(&run_->rules[static_cast<size_t>(takeNamed ? named[a++] : lists[b++])]);
    }
  }
  *anyRow = !result.empty();
  const Rule* best = nullptr;
  int bestScore = -1;
  *ties = 0;
  for (const Rule* r : result) {
    // A list that does not hold the name as text cannot name it: most rows
    // are passed over without splitting their list.
    bool named = false;
    // Case counts here, although the lookup above ignores it. A row that differs only in case
    // still sets anyRow, so the variable is reported as having no fitting rule rather than no
    // rule.
    if (!r->calculate.contains(name)) continue;
    for (const QString& piece : r->calculate.split(QLatin1Char(',')))
      if (piece.trimmed() == name) named = true;
    if (!named) continue;
    int score = 0;
    bool rejected = false;
    // Each restriction that fits adds one point and one that does not fit rules the row out. A
    // rule for the current IC scores 1, and one for that IC and the current configuration scores 2
    // and wins.
    if (!r->input.isEmpty()) {
      if (isThisInTheList(run_->inputKey, r->input)) score = 1;
      else rejected = true;
    }
    if (!rejected && !r->target.isEmpty()) {
      if (isThisInTheList(run_->icName, r->target)) ++score;
      else rejected = true;
    }
    if (!rejected && !r->config.isEmpty()) {
      if (isThisInTheList(run_->configCode, r->config)) ++score;
      else rejected = true;
    }
    if (rejected) continue;
    // Only ties at the top matter: scores 1, 1, 2 end with no tie, because a better score resets
    // the count, while 2, 1, 2 end with one. bestScore starts at -1 so that a rule without
    // restrictions, scoring 0, can still be chosen.
    if (score == bestScore) {
      ++*ties;
    } else if (score > bestScore) {
      bestScore = score;
      best = r;
      *ties = 0;
    }
  }

  return best;
}

// Finds the rule for one variable and carries it out: copy another variable, set the value
// directly, interpolate a curve or call a model function. Returns 0 when the variable is settled
// and 1 while it is open, which the pass loop adds up. When waiting cannot help, stop_ is set as
// well.
int ComponentCalculator::calculateVariableUsingCalculation(int position) {
  if (!run_->loaded) loadRunData();
  const QString name = store_.at(position).variablename;
  trace_.line(QString());
  trace_.line(QStringLiteral("Calculating value for variable '%1'").arg(name));

  int ties = 0;
  bool anyRow = false;
  const Rule* best = bestRule(name, &anyRow, &ties);
  if (!anyRow) {
    stop_ = true;
    shown(QStringLiteral("Could not find CC:Calculations entry for variable '%1' - it cannot be calculated").arg(name));
    return 1;
  }

  if (!best) {
    if (store_.at(position).removeifnomatch) {
      trace_.line(QStringLiteral("Could not match any CC:Calculations entry for variable '%1' - it has been marked "
                                 "for removal under these conditions")
                      .arg(name));
      // Deleting moves the following variables down; the pass loop notices the smaller count and
      // visits this position again. Nothing may use the position after this.
      store_.deleteVariableEntry(QString(), position);
      return 0;
    }
    const int answer = trace_.log(QStringLiteral("ERROR: Could not match any CC:Calculations entry for variable '%1' - it "
                                                 "cannot be calculated\r\n\r\nDo you wish to continue ?")
                                      .arg(name),
                                  true, true);
    // If the user goes on, the variable stays open and is counted, so the run cannot finish
    // completely but still calculates the others. The question can return in the next pass.
    if (answer != msg::Yes) stop_ = true;
    return 1;
  }
  // Equally specific rules could give different values, and taking the first would hide that, so
  // the run stops instead.
  if (ties > 0) {
    stop_ = true;
    shown(QStringLiteral("ERROR: Could not decide between given CC:Calculations entry for variable '%1' - it cannot "
                         "be calculated")
              .arg(name));
    return 1;
  }

  const Rule& rule = *best;
  const QString conditions =
      QStringLiteral("input = '%1', target = '%2', config = '%3'").arg(rule.input, rule.target, rule.config);
  // Such a rule leaves the variable with what its bill row gave it, and it counts as settled.
  if (rule.function.isEmpty() && !rule.setDirectly) {
    shown(QStringLiteral("WARNING: Matched calculation has empty function field (%1 - assuming inital values are OK")
              .arg(conditions));
    return 0;
  }

  if (rule.functionIsVar) {
    const QString& source = rule.function;
    trace_.line(QStringLiteral("Matched with Variable '%1' (%2").arg(source, conditions));
    int src = store_.getVariableEntryNumber(source);
    // An unknown source is either an input, fetched from its window at once, or another calculated
    // variable. The latter is defined empty here and left for the passes to fill, so this copy has
    // to wait.
    if (src < 0) {
      if (isVariableACCInputVariable(source)) {
        src = ensureCCInputVariableHasAValue(source);
        if (src < 0) {
          stop_ = true;
          shown(QStringLiteral("ERROR : Could not fetch input variable '%1' ").arg(source));
          return 1;
        }
      } else {
        trace_.line(QStringLiteral("Source variable (%1) is not currently defined - defining it now as a numeric "
                                   "variable")
                        .arg(source));
        src = store_.createVariableEntry(source);
        if (src < 0) {
          stop_ = true;
          shown(QStringLiteral("ERROR : Could not create variable '%1' ").arg(source));
          return 1;
        }
        trace_.line(QStringLiteral("Source variable (%1) defined at index %2").arg(source).arg(src));
        return 1;
      }
    }
    if (store_.at(src).value.isEmpty()) {
      trace_.line(QStringLiteral("Source variable (%1) does not yet have a value - cannot copy yet").arg(source));
      return 1;
    }
    // The copy is not marked as fixed, so it is taken again in later passes and follows a source
    // that is still changing.
    store_.vSet(position, QStringLiteral("value"), store_.at(src).value);
    trace_.line(QStringLiteral("Copied from variable '%1'").arg(source));
  } else if (rule.setDirectly) {
    const QStringList& a = rule.args;
    // Value, unit and rating are required and the tolerance may be left out. The throw ends the
    // whole calculation through the handler in calculateComponents.
    if (a.size() < 3) throw VbError(VbError::InvalidCall, QStringLiteral("Subscript out of range"));
    calculateVariableFromFixed(position, a[0], a[1], a[2], a.size() > 3 ? a[3] : QString(), QString());
    // The value is given, so no later pass needs to set it again.
    store_.at(position).fixed = true;
  } else {
    const bool interpolation = rule.function.compare(QLatin1String("interpolatevalue"), Qt::CaseInsensitive) == 0;
    trace_.line((interpolation ? QStringLiteral("Matched Interpolation")
                               : QStringLiteral("Matched with Function %1(%2)").arg(rule.function, rule.args.join(QStringLiteral(", ")))) +
                QStringLiteral(" [%1]").arg(conditions));
    // The five arguments are the input variable, two that tell lookupScaled which curve to read, a
    // multiplier and a divisor.
    if (interpolation && rule.args.size() != 5) {
      stop_ = true;
      shown(QStringLiteral("ERROR : Interpolation requires 3 variables"));
      return 1;
    }
    // For an interpolation only the first argument names a variable. Treating the others as names
    // would define variables for curve names and factors, and no rule could fill them.
    const QStringList names = interpolation ? rule.args.mid(0, 1) : rule.args;
    bool missing = false;
    for (const QString& arg : names) {
      if (store_.getVariableEntryNumber(arg) >= 0) continue;
      if (isVariableACCInputVariable(arg)) {
        if (ensureCCInputVariableHasAValue(arg) < 0) {
          stop_ = true;
          trace_.line(QStringLiteral("ERROR : Could not fetch input variable '%1' ").arg(arg));
          return 1;
        }
      } else {
        // The loop goes on after a missing variable, so that all of them are defined in this visit
        // and not one per pass.
        missing = true;
        trace_.line(QStringLiteral("Required function variable (%1) is not currently defined - defining it now as a "
                                   "numeric variable")
                        .arg(arg));
        const int p = store_.createVariableEntry(arg);
        if (p < 0) {
          stop_ = true;
          shown(QStringLiteral("ERROR : Could not create variable '%1' ").arg(arg));
          return 1;
        }
        trace_.line(QStringLiteral("Function variable (%1) defined at index %2").arg(arg).arg(p));
      }
    }
    // The variables just defined have no values yet; a later pass comes back to this one.
    if (missing) return 1;
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(names.size()));
    for (const QString& arg : names) {
      const ComponentVariable& av = store_.at(store_.getVariableEntryNumber(arg));
      // Defined is not enough, the argument must have a value too. Waiting here is normal and does
      // not stop the run.
      if (av.value.isEmpty()) {
        trace_.line(QStringLiteral("Function variable '%1' does not yet have a value - cannot calculate %2 yet")
                        .arg(arg, name));
        return 1;
      }
      values.push_back(av.value);
    }
    if (interpolation) {
      const float multiplier = vb::csng(Value(rule.args[3]).toDouble());
      const float divisor = vb::csng(Value(rule.args[4]).toDouble());
      const auto v = !s_.db ? std::nullopt : lookupScaled(*s_.db, s_.messenger, rule.args[1], rule.args[2], multiplier, divisor,
                                  values[0].toDouble(), &trace_);
      if (!v) {
        // A curve that cannot be read gives no value at all, not 0.
        stop_ = true;
        return 1;
      }
      store_.vSet(position, QStringLiteral("value"), Value(*v));
      trace_.line(QStringLiteral("Results of interpolation, %1 = %2").arg(name, Value(*v).toText()));
      store_.at(position).fixed = true;
    } else {
      QString failure;
      if (!attemptCalculation(run_->icModel, run_->genericModel, position, rule.function, values,
                              rule.args.join(QStringLiteral(", ")), &failure)) {
        stop_ = true;
        const QString cls = run_->genericModel ? QString::fromLatin1(run_->genericModel->className().data(),
                                                                     qsizetype(run_->genericModel->className().size()))
                                               : QStringLiteral("qlGenericTarget");
        shown(QStringLiteral("ERROR : Call to function '%1.%2' FAILED (%3)").arg(cls, rule.function, failure));
        return 1;
      }
    }
  }
  // A helper variable has no part to buy, so it keeps its exact value and skips rounding and
  // matching.
  if (store_.at(position).reference.isEmpty()) return 0;
  return postProcess(position, rule.setDirectly);
}

// ---------------------------------------------------------------- member bridge

bool ComponentCalculator::attemptCalculation(const ic::IcModel* icModel, const ic::IcModel* genericModel, int position,
                                             const QString& function, const std::vector<Value>& args,
                                             const QString& displayVarList, QString* failure) {
  // Writes the message to the trace and shows it to the user, and returns false so that callers
  // can return it directly.
  auto fail = [&](const QString& text) {
    trace_.line(text);
    tellOwned(text);
    return false;
  };
  const std::string name = function.toStdString();
  QString lastError;
  ic::ModelResult answer = ic::ModelResult::null();
  // The model of the selected IC is asked first and the generic one second, so an IC needs only
  // the functions that differ. The second is called only when the first gave no answer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const ic::IcModel* model = attempt == 0 ? icModel : genericModel;
    const QString cls = model ? QString::fromLatin1(model->className().data(), qsizetype(model->className().size()))
                              : QString();
    trace_.line(QStringLiteral("Calling function %1.%2 (%3)").arg(cls, function, displayVarList));
    answer = ic::ModelResult::null();
    if (args.size() > size_t(kMaxArguments)) {
      tellOwned(QStringLiteral("Cannot process this no. of function parameters (%1)").arg(args.size()));
    } else if (model && s_.selection) {
      const ic::CallOutcome out = ic::invoke(*model, name, args, *s_.selection);
      // A function that raised an error leaves the answer null, so the generic model still gets
      // its turn. The error text is kept for the message in case that fails too.
      if (out.status == ic::CallStatus::Returned) answer = out.result;
      else if (out.status == ic::CallStatus::Raised) lastError = out.errorDescription;
    }
    // An empty answer is not a null one: the function was found and returned, but without a
    // result. It counts as an error at once, with no second attempt.
    if (answer.isEmpty()) {
      if (failure) *failure = lastError;
      return fail(QStringLiteral("ERROR: Internal error in function '%1' (%2)").arg(function, lastError));
    }
    if (!answer.isNull()) break;
    if (attempt == 1) {
      if (failure) *failure = lastError;
      return fail(QStringLiteral("ERROR: Could not find the function '%1'").arg(function));
    }
  }

  QString results;
  if (answer.kind == ic::ModelResult::Kind::Scalar) {
    const Value& v = answer.scalar;
    // Texts and single-precision numbers are final and mark the variable as fixed; the other
    // numbers take the branch below.
    if (v.isString() || v.kind() == Value::Kind::Single) {
      store_.vSet(position, QStringLiteral("value"), v);
      store_.at(position).fixed = true;
    } else {
      // Through its text form, as 15 significant digits; not fixed, so the
      // passes calculate it again.
      double d = 0;
      // If the text cannot be read back as a number, the value is converted directly.
      if (!vb::parseNumber(v.toText(), &d)) d = v.toDouble();
      store_.vSet(position, QStringLiteral("value"), Value(d));
    }
  } else {
    // A list answer sets several properties at once: code 0 is the value, 1 the rating and 2 the
    // tolerance. Pairs are stored as they come, so those before a faulty one have already been
    // written when the call fails.
    for (const auto& [code, value] : answer.pairs) {
      if (!results.isEmpty()) results += QStringLiteral(", ");
      switch (code) {
        case 0:
          results += QStringLiteral("Value = ");
          store_.vSet(position, QStringLiteral("value"), value);
          store_.at(position).fixed = true;
          break;
        case 1:
          results += QStringLiteral("Rating = ");
          // Ratings and tolerances go onto the bill as text, so a number here is refused instead
          // of being printed without its unit.
          if (!value.isString()) {
            if (failure) failure->clear();
            return fail(QStringLiteral("ERROR: Call to function returned a Rating value that wasn't a string"));
          }
          store_.at(position).rating = value.toText();
          store_.at(position).fixed = true;
          break;
        case 2:
          results += QStringLiteral("Tolerance = ");
          if (!value.isString()) {
            if (failure) failure->clear();
            return fail(QStringLiteral("ERROR: Call to function returned a Tolerance value that wasn't a string"));
          }
          store_.at(position).tolerance = value.toText();
          store_.at(position).fixed = true;
          break;
        default:
          if (failure) failure->clear();
          return fail(QStringLiteral("ERROR: Call to function returned UNKNOWN type in results array"));
      }
      results += QStringLiteral("%1 (%2)").arg(value.toTextOrEmpty(), value.typeName());
    }
  }
  trace_.line(QStringLiteral("Results are : ") + results);
  return true;
}

// ---------------------------------------------------------------- post-processing

int ComponentCalculator::postProcess(int position, bool setValueDirectly) {
  // Prepares a part for the bill: description, rounding, then matching to a preferred value.
  // Returns 0 when the part is settled; a failure sets stop_ and returns 1.
  ComponentVariable& v = store_.at(position);
  const Description* d = description(v.reference);
  if (!d) {
    stop_ = true;
    shown(QStringLiteral("Could not find component description for RefDes '%1'").arg(v.reference));
    return 1;
  }
  if (v.description.isEmpty()) v.description = d->description;
  // A value set directly by a rule is taken as the part to use, so it is neither rounded nor
  // matched.
  if (setValueDirectly) return 0;

  // Rounds the scaled number, not the base value: 4.7123e-9 with the factor 1e9 becomes 4.7123, at
  // two places 4.71, and is stored as 4.71e-9. Only single-precision values are rounded.
  if (d->decPlaces && v.value.kind() == Value::Kind::Single) {
    const float f = si::scaleFactor(v.value);
    const Value rounded = si::roundToDigits(Value(vb::csng(vb::mul(v.value.toDouble(), f))), *d->decPlaces);
    // A rounding that fails keeps the value rather than turning it into 0.
    if (!rounded.isEmpty()) store_.vSet(position, QStringLiteral("value"), Value(vb::div(rounded.toDouble(), f)));
    trace_.line(QStringLiteral("Component '%1' has been rounded to %2 decimal places").arg(v.reference).arg(*d->decPlaces));
  }

  // The description has priority: when it asks for matching, its series bits replace those from
  // the bill row. Otherwise the row's flags count, if they ask for this kind of part.
  int32_t resistorBits = (v.flags & MatchResistor) ? v.flags : 0;
  if (d->mnr) resistorBits = returnForceTypeBits(d->overrideSeries) | MatchResistor;
  int32_t capacitorBits = (v.flags & MatchCapacitor) ? v.flags : 0;
  if (d->mnc) capacitorBits = returnForceTypeBits(d->overrideSeries) | MatchCapacitor;
  const bool matchR = resistorBits & MatchResistor;
  const bool matchC = capacitorBits & MatchCapacitor;
  if (!matchR && !matchC) return 0;

  // Only a positive finite number has a nearest preferred value; snapping
  // anything else to the smallest one would pass a wrong part as resolved.
  bool matchable = v.value.isNumber();
  double x = 0;
  if (matchable) {
    x = v.value.toDouble();
    matchable = std::isfinite(x) && x > 0;
  }
  if (!matchable) {
    stop_ = true;
    shown(QStringLiteral("Component '%1' has the value '%2', which cannot be matched to a preferred value")
              .arg(v.reference, v.value.toTextOrEmpty()));
    return 1;
  }

  // Built before the matching so that the trace shows the calculated value beside the chosen one.
  QString line = QStringLiteral("%1 = %2 %3 Matched To : ").arg(v.variablename, v.value.toTextOrEmpty(), v.valueunit);
  if (matchR) {
    // Starts from the series selected for this run, which the bits of this part can override. The
    // result is local, so the next part starts from the selected series again.
    int series = overrideSeriesBasedOnBitSettings(selectedSeries_, resistorBits);
    line = QStringLiteral("Match Resistor  : ") + line;
    x = find_nearest_resistor(x, series);
  }
  // When both kinds are asked for, the capacitor match works on the result of the resistor match.
  if (matchC) {
    int series = overrideSeriesBasedOnBitSettings(selectedSeries_, capacitorBits);
    line = QStringLiteral("Match Capacitor : ") + line;
    x = find_nearest_capacitor(x, series);
  }
  store_.vSet(position, QStringLiteral("value"), Value(x));
  trace_.line(QStringLiteral("%1 %2 %3").arg(line, Value(x).toText(), v.valueunit));
  return 0;
}

// The series is passed on by reference, so callers hand in a variable of their own and not
// selectedSeries_.
double ComponentCalculator::find_nearest_resistor(double value, int& series) {
  return findNearestResistor(value, series, s_.messenger);
}

double ComponentCalculator::find_nearest_capacitor(double value, int& series) {
  return findNearestCapacitor(value, series, s_.messenger);
}

}  // namespace orv::components
