#pragma once
// The component calculation: from the current design (line input, IC, lamp
// configuration, operating points on the screens) every part of the IC's
// reference circuit gets a value, a rating and a description, through rules
// that are data, and the bill of materials is filled.
//
//   calculateComponents                                  component_calculator.cpp
//     -> loadRunData (rules, descriptions, source variables) run_data.cpp
//     -> componentAddStage (input, IC, configuration stages of the BOM table)
//          -> calculateVariableFromFixed (fixed values, generator code)
//                                                         stage_assembly.cpp
//     -> componentCalculateStages (passes until nothing changes)
//          -> calculateVariableUsingCalculation (one rule of CC:Calculations)
//               -> ensureCCInputVariableHasAValue (screen inputs)
//               -> lookupScaled (interpolation)           rule_evaluation.cpp
//               -> attemptCalculation (IC model)          member_bridge.cpp
//               -> postProcess (description, rounding, E-series)
//                                                         post_process.cpp
//     -> output layout and refresh on the "Calculator" form, BOM fill
//                                                         outputs.cpp
//
// Headless: the engine reaches windows only through the FormRegistry
// ("Calculator" with the outputs frame, "Advanced", and whatever window a
// source variable names), and tells everything through the Messenger.
//
// The rule, description and source-variable rows are read once at the start
// of each calculation and held for its duration; within one run they cannot
// change, so this behaves as reading them at every visit.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/design_values.h"

#include "components/bom_list.h"
#include "components/calc_trace.h"
#include "components/progress_report.h"
#include "components/part_limits.h"
#include "components/script/script_host.h"
#include "components/variable_store.h"
#include "core/value.h"

namespace orv {
class Database;
class RowSet;
class FormModel;
class FormRegistry;
class Messenger;
class MissingFields;
namespace ic {
class IcModel;
struct Member;
}
namespace catalogue {
class SelectionState;
}
}  // namespace orv

namespace orv::components {

// The list test of the rule conditions: exact, with case.
bool isThisInTheList(const QString& item, const QString& list);

// When the rule passes stop: as soon as nothing is unresolved, or when three
// passes in a row end with the same non-zero count, or at a hard cap far
// above what real data needs (an oscillating count must still end).
class PassStopRule {
 public:
  static constexpr int kExtraPasses = 10;
  // After a pass with `unresolved` open variables, of `variables` in the
  // store: true when the passes stop.
  bool stopAfter(int unresolved, int variables);
  int passes() const { return passes_; }
  bool capped() const { return capped_; }

 private:
  int passes_ = 0;
  int previous_ = 0;
  int repeats_ = 0;
  bool capped_ = false;
};

// The outputs frame of the calculator window and its eleven output fields.
inline constexpr const char* kOutputsFrame = "outputs_frame";
inline constexpr const char* kOutputField = "CC_ShowOutputs";
inline constexpr int kOutputFieldCount = 11;
// Adds the frame and the fields CC_ShowOutputs(0..10), hidden, to a form.
void addOutputFields(FormModel& form);

struct CalculatorServices {
  Database* db = nullptr;
  FormRegistry* forms = nullptr;
  Messenger* messenger = nullptr;
  catalogue::SelectionState* selection = nullptr;
  MissingFields* missing = nullptr;
  ProgressReport* progress = nullptr;    // none: a silent one
  // The advanced screen's prepare_calculation_data.
  std::function<void()> prepareCalculationData;
  // The shared values the current-sense resistor scaling reads; none: 0 V
  // and a factor of 1.
  const DesignValues* designValues = nullptr;
};

// Generator code runs in the calculator's own script host, whose only host
// object is this calculator; its globals are reset at every calculation.
class ComponentCalculator : public script::CalculatorHost {
 public:
  explicit ComponentCalculator(CalculatorServices services);
  ~ComponentCalculator() override;

  // True only when every variable was resolved and the bill of materials
  // filled. justSetupOutputFrame lays out the output fields and answers false.
  bool calculateComponents(bool generateFullBom, bool justSetupOutputFrame);
  // What every run does to the design screens' data before it reads them
  // (the services' prepareCalculationData), for a caller that reads them
  // without a run.
  void prepareCalculationData() {
    if (s_.prepareCalculationData) s_.prepareCalculationData();
  }
  // The designators of the current design's full bill of materials, without
  // calculating anything: its stages assembled as for a full bill of
  // materials, less the parts the rule matcher removes because no rule fits
  // the design. The variable store is empty afterwards.
  QStringList stageReferences();
  // What the current design's parts stand of the bus and the line, from the
  // largest voltage ratings its bill rows offer (part_limits.h), without
  // calculating anything. The variable store is empty afterwards.
  StandLimits standLimits();
  // The rule passes: the number of variables still unresolved (0 = done).
  int componentCalculateStages();

  void componentAddStage(const QString& table, const QString& stageNames, const QString& stagePostfix,
                         bool generateFullBom, bool justAddCcVisibleItems);
  void calculateVariableFromFixed(int position, const QString& value, const QString& valueUnit,
                                  const QString& rating, const QString& tolerance, const QString& generatorCode);

  bool isVariableACCInputVariable(const QString& name);
  // Position of the input's variable, -1 when it could not be provided.
  int ensureCCInputVariableHasAValue(const QString& name);

  // 0 settled (value obtained, initial value kept, or removed), 1 still open.
  int calculateVariableUsingCalculation(int position);

  // The member call of a rule: the IC's model, then the generic one.
  // `failure` receives the description of a failed call.
  bool attemptCalculation(const ic::IcModel* icModel, const ic::IcModel* genericModel, int position,
                          const QString& function, const std::vector<Value>& args, const QString& displayVarList,
                          QString* failure = nullptr);

  // Description, rounding and preferred-value matching: 0 done, 1 failed.
  int postProcess(int position, bool setValueDirectly);

  double find_nearest_resistor(double value, int& series);
  double find_nearest_capacitor(double value, int& series);

  // script::CalculatorHost: a value field of any window (Empty after a
  // message when it cannot be read); VSet on the variable at `position`.
  Value scriptGetORVValue(const QString& form, const QString& control) override;
  void scriptSetComponent(int position, const QString& field, const Value& v) override;
  script::ScriptHost& scriptHost() { return script_; }

  // The E12/E24 choice when the calculator form has no option buttons.
  void setSeriesChoice(bool e12, bool e24);
  int selectedSeries() const { return selectedSeries_; }

  VariableStore& store() { return store_; }
  const VariableStore& store() const { return store_; }
  BomList& bomList() { return bom_; }
  const BomList& bomList() const { return bom_; }
  Trace& trace() { return trace_; }
  TraceState& traceState() { return traceState_; }
  bool stopProcessing() const { return stop_; }
  void setStopProcessing(bool s) { stop_ = s; }

 private:
  struct Rule;
  struct Description;
  struct SourceVariable;
  struct RunData;

  void loadRunData();
  // Takes every row of a bill-of-materials table apart once, into run.bomTables under key.
  static void readBomTable(const RowSet& rows, RunData& run, const QString& key);
  const Rule* bestRule(const QString& name, bool* anyRow, int* ties) const;
  const Rule* matchRule(const QString& name, bool* anyRow, int* ties) const;
  void layOutOutputs();
  void refreshOutputs();
  void fillBom();
  // A problem the user must hear of. During a run it goes to the trace and
  // waits for the run's one message (tellRunProblems), where the rows whose
  // problem has the same key (by default its text) are listed under the
  // first one's text; otherwise it is shown at once.
  void shown(const QString& text, const QString& row = {}, const QString& key = {});
  void tellRunProblems();
  void tellOwned(const QString& text);
  QString lineInputKey() const;
  const Description* description(const QString& reference) const;
  const SourceVariable* sourceVariable(const QString& name) const;
  FormModel* calculatorForm() const;
  int currentSeries() const;

  CalculatorServices s_;
  SilentProgress silentProgress_;
  VariableStore store_;
  BomList bom_;
  TraceState traceState_;
  Trace trace_;
  bool stop_ = false;
  // Problems of the running calculation in order: text, then the rows that
  // met it. One bad rule row used by every BOM row gave one modal message
  // per row.
  struct RunProblem {
    QString key, text;
    QStringList rows;
  };
  std::vector<RunProblem> runProblems_;
  bool collecting_ = false;
  // The variable being worked on, named when a run fails without saying where.
  QString working_;
  bool assemblyOnly_ = false;  // stages declare their parts and nothing else
  // The rows of the parts the stages declared in this run, as they offer them.
  std::vector<OfferedPart> offered_;
  // Assembles the current design's stages for a full bill without
  // calculating; false without its Target:Info row.
  bool assembleOnly();
  StandLimits offeredLimits() const;
  // How the design's input makes the bus, from its key and PFC flag.
  InputKind inputKind() const;
  int selectedSeries_ = 1;
  bool seriesE12_ = false;
  std::unique_ptr<RunData> run_;
  script::ScriptHost script_{this};
};

}  // namespace orv::components
