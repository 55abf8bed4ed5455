/*
 * Drives the component calculation of the current design and answers two lesser questions, its
 * designators and its stand limits, without calculating. A run finds the Target:Info row of the
 * IC, empties the store, loads the rules, declares variables stage by stage, then repeats rule
 * passes until PassStopRule ends them; with nothing left open, the outputs and the bill are
 * filled. The lesser questions share the assembly step of assembleOnly and empty the store when
 * done, so results of an earlier calculation do not outlive them. Problems met during a run gather
 * in runProblems_ and are told together at its end.
 */
#include "components/calculator/component_calculator.h"

#include <QDateTime>

#include "catalogue/selection_state.h"
#include "components/calculator/run_data.h"
#include "core/db/database.h"
#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/forms/window_names.h"
#include "core/literal_text.h"
#include "core/services/messenger.h"

namespace orv::components {

using namespace cells;

// Call once after a pass; the object carries the history between calls. Counts of 5, 3, 3, 3 stop
// after the fourth pass, because the second and third 3 bring repeats_ to 2. A count that keeps
// changing, such as 4, 5, 4, 5, resets repeats_ and runs on to the cap, which for 20 variables is
// 30 passes.
bool PassStopRule::stopAfter(int unresolved, int variables) {
  ++passes_;
  if (unresolved == previous_ && unresolved > 0)
    ++repeats_;
  else
    repeats_ = 0;
  previous_ = unresolved;
  if (unresolved == 0 || repeats_ >= 2) return true;
  // Set after the other two reasons have been ruled out, so capped() stays false when a pass ended
  // with nothing open or with a repeated count.
  capped_ = passes_ >= variables + kExtraPasses;
  return capped_;
}

// Members are initialised in the order the class declares them, so s_ already holds the services
// when store_ and trace_ take the messenger from it, and traceState_ exists before trace_ points
// to it. Keep that order in the header.
ComponentCalculator::ComponentCalculator(CalculatorServices services)
    : s_(std::move(services)), store_(s_.messenger), trace_(s_.messenger, &traceState_),
      run_(std::make_unique<RunData>()) {
  // With a silent report standing in for none, calculateComponents can dereference the pointer
  // without a test.
  if (!s_.progress) s_.progress = &silentProgress_;
}

// Defaulted here and not in the header, because the unique_ptr needs the complete RunData type to
// delete it.
ComponentCalculator::~ComponentCalculator() = default;

void ComponentCalculator::shown(const QString& text, const QString& row, const QString& key) {
  if (!collecting_) {
    trace_.log(row.isEmpty() ? text : text + QStringLiteral("\u00acBOM row : ") + row, true, false);
    return;
  }
  trace_.line(row.isEmpty() ? text : row + QStringLiteral(" : ") + text);
  const QString k = key.isEmpty() ? text : key;
  // A problem met for rows R1, R2 and again R1 stays one entry, with R1 and R2 as its rows. The
  // search is linear and keeps the order in which the problems first came up.
  for (RunProblem& p : runProblems_)
    if (p.key == k) {
      if (!row.isEmpty() && !p.rows.contains(row)) p.rows << row;
      return;
    }
  runProblems_.push_back({k, text, row.isEmpty() ? QStringList() : QStringList{row}});
}

void ComponentCalculator::tellRunProblems() {
  // Collecting ends even when there is nothing to tell, so a problem that comes up between runs is
  // shown at once and does not wait in the list.
  collecting_ = false;
  if (runProblems_.empty()) return;
  QStringList lines;
  for (const RunProblem& p : runProblems_)
    lines << (p.rows.isEmpty() ? p.text : p.text + QStringLiteral("\u00acBOM rows : ") + p.rows.join(QStringLiteral(", ")));
  runProblems_.clear();
  trace_.log(lines.join(QStringLiteral("\u00ac\u00ac")), true, false);
}

// Goes straight to the messenger, past both the trace and the collected problems. Callers that
// must stay quiet, such as the layout run, have to test for that themselves.
void ComponentCalculator::tellOwned(const QString& text) {
  if (s_.messenger) s_.messenger->msg(QLatin1String(window::Calculator), text, msg::Ok);
}

FormModel* ComponentCalculator::calculatorForm() const {
  return s_.forms ? s_.forms->find(literalText(window::Calculator)) : nullptr;
}

// The second argument is not used: whatever is not E12 counts as E24.
void ComponentCalculator::setSeriesChoice(bool e12, bool) { seriesE12_ = e12; }

// Answers 0 for E12 and 1 for E24. The check box on the calculator form wins; the choice kept by
// setSeriesChoice counts when the form or the box is absent.
int ComponentCalculator::currentSeries() const {
  if (FormModel* form = calculatorForm())
    if (CheckModel* e12 = form->check(QStringLiteral("component_match_e12"))) return e12->value() == 1 ? 0 : 1;
  return seriesE12_ ? 0 : 1;
}

// ---------------------------------------------------------------- driver

bool ComponentCalculator::calculateComponents(bool generateFullBom, bool justSetupOutputFrame) {
  stop_ = false;
  runProblems_.clear();
  collecting_ = true;
  working_.clear();
  ProgressReport& progress = *s_.progress;
  // Whatever way the run ends, its problems are told once, at its end. The
  // layout run tells none: the run that calculates, which follows it in
  // Design Ballast, meets them again (both telling them gave every problem
  // twice).
  struct TellAtEnd {
    ComponentCalculator* c;
    bool quiet;
    ~TellAtEnd() {
      if (quiet) c->runProblems_.clear();
      c->tellRunProblems();
    }
  } tellAtEnd{this, justSetupOutputFrame};
  // The guard above stands outside this try, so its destructor runs after the catch block. A
  // problem recorded by the catch is therefore still collected and told with the others; in a
  // layout run it remains in the trace alone.
  try {
    progress.setup(generateFullBom);
    trace_.clear();
    const QString icName = s_.selection ? s_.selection->targetInfo(InfoTarget).toTextOrEmpty() : QString();
    // A table that cannot be read says so in these words alone.
    std::optional<RowSet> info;
    if (s_.db) info = s_.db->selectQuiet(SqlStatement("SELECT * FROM \"Target:Info\" WHERE \"target\" = ?", {icName}));
    // No database, an unreadable table and an IC without a row all end here. The layout run is
    // silent about it but still reports the failure to the progress display.
    if (!info || info->recordCount() == 0) {
      if (!justSetupOutputFrame)
        tellOwned(QStringLiteral("Could not find Target:Info for IC '%1' in ORV Database").arg(icName));
      progress.progress(ProgressReport::kFailed);
      return false;
    }
    const QString bomTable = trimmedText(info->at("BOMTable"));
    const QString inputStages = trimmedText(info->at("Input"));
    const QString icStages = trimmedText(info->at("IC"));
    const QString configStages = trimmedText(info->at("Config"));

    // The store and the offered parts are emptied before the stages declare anything, so nothing
    // of the previous design mixes with this one.
    store_.initialise();
    offered_.clear();
    const DesignValues values = s_.designValues ? *s_.designValues : DesignValues{};
    store_.beginRun(values.nominalInputVoltage, values.transformerRatioFactor);
    if (s_.missing) s_.missing->reset();
    // The series is read once here, ahead of the passes, and kept in selectedSeries_.
    selectedSeries_ = currentSeries();
    // Must come before loadRunData and the stages, since it brings the design screens' data into
    // the state that a run reads.
    if (s_.prepareCalculationData) s_.prepareCalculationData();
    script_.resetGlobals();
    loadRunData();
    // A layout run goes on with whatever could be loaded; a calculating run refuses, as it would
    // be working with incomplete rules.
    if (!justSetupOutputFrame && !run_->unreadable.isEmpty()) {
      tellOwned(run_->unreadable);
      progress.progress(ProgressReport::kFailed);
      return false;
    }

    // Stays -1 in a layout run, which returns below before reaching a close.
    int traceHandle = -1;
    if (!justSetupOutputFrame) {
      traceHandle = trace_.open();
      // The instant is read now, its local time only when the line is read.
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      trace_.line(QStringLiteral("Component calculation for IC %1 - %2, %3 ... Full BOM : %4"), icName,
                  TraceArg::localTime(now, QStringLiteral("HH:mm:ss")),
                  TraceArg::localDate(now, QStringLiteral("dd/MM/yyyy")),
                  generateFullBom ? QStringLiteral("True") : QStringLiteral("False"));
      trace_.line(QString());
      trace_.line(QStringLiteral("Input Stage  : '%1'"), inputStages);
      trace_.line(QStringLiteral("IC Stage     : '%1'"), icStages);
      trace_.line(QStringLiteral("Config Stage : '%1'"), configStages);
      trace_.line(QString());
    }
    // The order matters: input, then IC, then configuration. The second item of a pair is the
    // postfix its stages are looked up with.
    const std::pair<const QString*, QString> stages[] = {
        {&inputStages, run_->inputKey}, {&icStages, icName}, {&configStages, run_->configCode}};
    for (const auto& [names, key] : stages) {
      if (!names->isEmpty()) componentAddStage(bomTable, *names, key, generateFullBom, justSetupOutputFrame);
      // The address tells the input pair from the others, even if two cells hold the same text.
      // The call stands outside the test for empty names, so the store is told where the input
      // stage ends even when that stage declares nothing, and before the IC's stages add theirs.
      if (names == &inputStages) store_.declaredByInputStage();
    }

    // The layout needs the declared variables but no values, so it can stop here. The false is not
    // a failure, and none is reported to the progress display.
    if (justSetupOutputFrame) {
      layOutOutputs();
      return false;
    }
    // A bus or a line that no part the rows offer stands is refused before
    // the bill is made: 4000 V typed for 400 V made a bill of parts rated
    // for a tenth of it. (A run without the bill declares only the parts it
    // shows; the operating-point calculation has refused such values before.)
    if (generateFullBom && s_.forms)
      if (const FormModel* advanced = s_.forms->find(literalText(window::Advanced))) {
        // This has to follow the stage loop, because the limits are taken from the rows that the
        // declared parts offered.
        const QStringList past = valuesPastTheParts(offeredLimits(), *advanced);
        if (!past.isEmpty()) {
          tellOwned(QStringLiteral("The components are not calculated, as no part the design's rows offer stands "
                                   "these values :\u00ac\u00ac") +
                    past.join(QStringLiteral("\u00ac")));
          trace_.close(traceHandle, false);
          progress.progress(ProgressReport::kFailed);
          return false;
        }
      }
    const int unresolved = componentCalculateStages();
    if (unresolved == 0) {
      // Sorting changes the positions of the variables, so it has to wait until the passes, which
      // work by position, are over.
      store_.sortVariablesAlphabetically(true);
      refreshOutputs();
      trace_.close(traceHandle, false);
      fillBom();
      progress.progress(ProgressReport::kFinished);
      return true;
    }
    trace_.line(QString());
    trace_.line(QStringLiteral("Processing stopped - missing items are ..."));
    // The list goes by empty values and the count by what the passes left open, so the two can
    // differ when an open variable already holds a value.
    int number = 0;
    for (const ComponentVariable& v : store_.variables())
      if (v.value.isEmpty()) trace_.line(QStringLiteral("%1 ... %2").arg(++number).arg(v.variablename));
    trace_.line(QString());
    trace_.close(traceHandle, true);
    progress.progress(ProgressReport::kFailed);
    return false;
  } catch (const std::exception& e) {
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, and
    // those fall back to what(), read as UTF-8.
    const QString description = dynamic_cast<const VbError*>(&e) ? static_cast<const VbError&>(e).description()
                                                                  : QString::fromUtf8(e.what());
    shown(QStringLiteral("CalculateComponents Error : ") + description +
          (working_.isEmpty() ? QString() : QStringLiteral("\u00acWhile working on '%1'").arg(working_)));
    progress.progress(ProgressReport::kFailed);
    return false;
  }
}

// Works on the variables already in the store and answers how many the last pass left open. The
// stop rule is local, so every call counts its passes from the start.
int ComponentCalculator::componentCalculateStages() {
  if (stop_) return 0;
  PassStopRule rule;
  for (;;) {
    trace_.line(QString());
    trace_.lineChained(QStringLiteral("BOM Variable calculations (Iteration %1) ..."), rule.passes() + 1);
    int unresolved = 0;
    // The count is read anew at each step because a rule can remove its variable. With A, B, C and
    // B removed at position 1, the count falls from 3 to 2, C moves to position 1, and i stays
    // there so that C is not skipped.
    for (int i = 0; i < store_.variableCount();) {
      if (stop_) return unresolved;
      // This reference is good only until the calculation below, which may remove the variable;
      // the name is copied into working_ for that reason too.
      const ComponentVariable& v = store_.at(i);
      working_ = v.variablename;
      const int before = store_.variableCount();
      // A fixed variable with a value is settled and skipped. One with a value that is not fixed
      // is calculated again in each pass, so it follows inputs that were resolved later.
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

bool ComponentCalculator::assembleOnly() {
  stop_ = false;
  // An assembly is no calculation, and the trace holds the last
  // calculation's lines: the assembly's joined them, and through the
  // operating points of a whole catalogue (an assembly for every new
  // design, no calculation between them) they grew by megabytes.
  struct Unkept {
    Trace& trace;
    // Declared after trace, so it reads the setting through the bound reference, and before the
    // constructor body switches it off. The destructor puts back what the caller had, also when
    // the assembly throws.
    const bool kept = trace.keepsLines();
    explicit Unkept(Trace& t) : trace(t) { trace.setKeepLines(false); }
    ~Unkept() { trace.setKeepLines(kept); }
  } unkept(trace_);
  const QString icName = s_.selection ? s_.selection->targetInfo(InfoTarget).toTextOrEmpty() : QString();
  std::optional<RowSet> info;
  if (s_.db)
    info = s_.db->selectQuiet(SqlStatement("SELECT * FROM \"Target:Info\" WHERE \"target\" = ?", {icName}));
  // Emptied before the early return, so a false answer leaves no parts of an earlier design
  // behind. After a true answer the caller has to empty the store.
  store_.initialise();
  offered_.clear();
  if (!info || info->recordCount() == 0) return false;
  // The same neutral values that a run takes when no design values are given; no part is
  // calculated here.
  store_.beginRun(0.0f, 1.0f);
  loadRunData();
  assemblyOnly_ = true;
  const QString bomTable = trimmedText(info->at("BOMTable"));
  const std::pair<QString, QString> stages[] = {{trimmedText(info->at("Input")), run_->inputKey},
                                                {trimmedText(info->at("IC")), icName},
                                                {trimmedText(info->at("Config")), run_->configCode}};
  for (const auto& [names, key] : stages)
    if (!names.isEmpty()) componentAddStage(bomTable, names, key, true, false);
  assemblyOnly_ = false;
  return true;
}

QStringList ComponentCalculator::stageReferences() {
  if (!assembleOnly()) return {};
  QStringList out;
  for (const ComponentVariable& v : store_.variables()) {
    if (v.reference.isEmpty()) continue;
    if (v.removeifnomatch && !v.fixed) {
      bool anyRow = false;
      int ties = 0;
      // A part is left out when it may be removed, is not fixed, and has rows of which none fits.
      // If it has no rows at all, anyRow stays false and its designator is kept.
      if (!bestRule(v.variablename, &anyRow, &ties) && anyRow) continue;
    }
    out << v.reference;
  }
  store_.initialise();
  return out;
}

StandLimits ComponentCalculator::standLimits() {
  // What a design's parts stand follows from its keys, its kind of input
  // and the rows alone: the parts are assembled once per design for as
  // long as the database is unchanged.
  loadRunData();
  // The kind of input is part of the key because it also depends on the PFC field, so switching
  // that field must not find the limits of the other kind.
  const QString key = run_->designKey + u'\n' + QString::number(int(inputKind()));
  if (const auto known = run_->standLimitsByDesign.constFind(key); known != run_->standLimitsByDesign.cend()) {
    // A known answer leaves the store and the offered parts as empty as a fresh assembly does, so
    // callers see the same state either way.
    store_.initialise();
    offered_.clear();
    return known.value();
  }
  // A fault of the rows (a designator listed twice) is the component
  // calculation's to tell, once: it is not told here as well.
  const bool wasCollecting = collecting_;
  std::vector<RunProblem> before = std::move(runProblems_);
  // A moved-from vector may hold anything, so it is cleared before it serves as a scratch list.
  // What the assembly adds to it is dropped when the saved list is put back below.
  runProblems_.clear();
  collecting_ = true;
  // The limits have to be taken before offered_ is cleared. A design without a Target:Info row
  // gets default limits, and these are remembered as well.
  const StandLimits limits = assembleOnly() ? offeredLimits() : StandLimits{};
  run_->standLimitsByDesign.insert(key, limits);
  store_.initialise();
  offered_.clear();
  runProblems_ = std::move(before);
  collecting_ = wasCollecting;
  return limits;
}

InputKind ComponentCalculator::inputKind() const {
  const ValueField* pfc = s_.forms ? s_.forms->field(literalText(window::Advanced), QStringLiteral("line_input_pfc"))
                                   : nullptr;
  // A missing registry or field counts as no PFC; " Yes " counts as PFC, since blanks and case are
  // ignored.
  const bool hasPfc = pfc && pfc->rawValue().toTextOrEmpty().trimmed().compare(QLatin1String("yes"),
                                                                                      Qt::CaseInsensitive) == 0;
  return inputKindOf(run_ ? run_->inputKey : QString(), hasPfc);
}

// The namespace is spelled out because the member function of the same name would otherwise hide
// the free one.
StandLimits ComponentCalculator::offeredLimits() const { return components::standLimits(offered_, inputKind()); }

}  // namespace orv::components
