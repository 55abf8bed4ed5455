#pragma once
// The operating-point search of the advanced screen: from the lamp, line
// input, bus and IC inputs on the "Advanced" form it finds the resonant L and
// C, evaluates the preheat, ignition and run points with the current IC's
// model, sizes the PFC stage and writes the results back to the form.
//
// Working values are single precision, as the IC models expect them; the
// models themselves compute in double precision.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/ic/ic_model.h"
#include "catalogue/selection_state.h"
#include "components/part_limits.h"
#include "core/design_values.h"
#include "core/value.h"
#include "graphs/graph_port.h"

namespace orv {
class FormModel;
class MissingFields;
class Messenger;
class QuantityCheck;
class ValueField;

// The search's inputs and the results of the latest evaluation.
struct OperatingPointWork {
  // Inputs, base units.
  float lampPower = 0, lampVoltage = 0;        // pmax/vmax (dimming ICs) or running_lamp_*
  float minLampPower = 0, minLampVoltage = 0;  // pmin, vmin (dimming ICs)
  float runBus = 0, minBus = 0;                // max_/running_dc_bus_voltage, min_dc_bus_voltage
  float maxDimming = 0, minDimming = 0;        // max/100, min/100
  float maxPreheatVoltage = 0, maxIgnitionVoltage = 0, preheatTime = 0;
  float preheatBus = 0, ignitionBus = 0;
  float ballastRunFrequency = 0;  // Hz
  float minInputVoltage = 0, maxInputVoltage = 0;
  float preheatCurrent = 0;
  // The candidate and what its evaluation gave.
  float c = 0, l = 0;  // F, H
  float startFrequency = 0, preheatFrequency = 0, ignitionFrequency = 0;
  float runFrequency = 0, minRunFrequency = 0, resonanceFrequency = 0;
  float preheatVoltage = 0, ignitionCurrent = 0;
  float lampResistance = 0, minLampResistance = 0;
  float phiMax = 0, phiMin = 0;  // degrees
};

// One stored candidate of a sweep.
struct PossibleResult {
  float c = 0, l = 0, iph = 0, vph = 0, frun = 0, fign = 0, fph = 0;
};

// What the search calls outside the advanced screen's model. Empty hooks
// are reported (graph, configuration switch) or skipped (busy pointer).
struct OperatingPointHooks {
  // The busy pointer on the advanced and the simple screen.
  std::function<void(bool busy)> setBusy;
  // The calculation history: store the screen as a new record, and the
  // number of records added in this run.
  std::function<void()> addCalculationRecord;
  std::function<int()> calculationCounter;
  // A check box of the options window is ticked (value 1).
  std::function<bool(const QString& key)> optionTicked;
  // The toolbar's current configuration ID (GetInfo(3, False)); when empty
  // the selection state's current configuration is used.
  std::function<QString()> currentConfigurationId;
  // The catalogue's ItemSelect(True, kind, id, False, False, True).
  std::function<bool(int kind, int id)> itemSelect;
  // The IC model call; empty means orv::ic::callWithFallback on the
  // current IC's model.
  std::function<ic::Dispatch(int target, std::string_view name, std::span<const Value> args,
                             const ic::ModelEnv& env)>
      callModel;
  // What the design's parts stand of the bus and the line (the component
  // calculator's standLimits); empty: no value is refused for them.
  std::function<components::StandLimits()> standLimits;
};

class OperatingPointSearch {
 public:
  OperatingPointSearch(FormModel& advanced, catalogue::SelectionState& selection, Messenger* messenger,
                       MissingFields* missing, GraphPort* graph = nullptr);
  // The graph redrawn after a calculation; null: the "not available" stand-in.
  void setGraphPort(GraphPort* graph) { graph_ = graph ? graph : &noGraph_; }

  OperatingPointHooks& hooks() { return hooks_; }
  // While held (a run over the whole catalogue), a shown graph is not
  // redrawn after each calculation: it keeps showing the user's design.
  void holdGraph(bool held) { graphHeld_ = held; }
  // While kept (a run over the whole catalogue, which calculates every
  // design twice and many designs alike), a sweep computed in place is kept
  // by the bits of its inputs, and a sweep of the same inputs takes what it
  // left instead of computing it again. Ending it lets go of them.
  void keepSweeps(bool kept);
  // How many sweeps are kept, and how many were taken from them since
  // keeping began.
  std::size_t keptSweepCount() const { return keptSweeps_.size(); }
  int sweepsTakenFromKept() const { return sweepsTaken_; }

  // Calculate: True once the outputs have been written. With
  // advancedCalculation the Fix boxes of pfc_input_power, LValue and CValue
  // are respected and the completion report may be shown; without, those
  // boxes are cleared first and only warnings are shown.
  bool calculate(bool advancedCalculation);

  // Evaluates the working C and L: 1 valid, 0 rejected, 2 failed. The limit
  // tests apply only while L or C is free (freeCount() > 0).
  int calculateOperatingPoints(bool currentMode);
  // Calls an IC model member with the arguments rounded to single precision;
  // 0 and the failed flag when the call fails.
  float calculateResult(std::string_view functionName, std::span<const Value> params);
  float calculateResult(std::string_view functionName, std::initializer_list<float> params);
  void storePossibleResult(float l, float c, float iph, float vph, float frun, float fign);
  // The next smaller entry of possibleCValues() than currentC (nF), or -1.
  double findNextLowestCFromPossibleCValues(float currentC) const;
  // Voltage-mode configurations: running_dc_bus_voltage_mode into the five
  // DC bus fields.
  void prepareCalculationData();

  // Candidate capacitors, nF, smallest first.
  const std::vector<double>& possibleCValues() const { return possibleCValues_; }
  const std::vector<PossibleResult>& possibleResults() const { return possibleResults_; }
  OperatingPointWork& work() { return work_; }
  const OperatingPointWork& work() const { return work_; }
  bool calculationFailed() const { return calculationFailed_; }
  void setFreeCount(int n) { freeCount_ = n; }
  int freeCount() const { return freeCount_; }

  // Vin_nom and NominalInputVoltage: the mean of the two input voltages.
  float vinNom() const { return vinNom_; }
  float nominalInputVoltage() const { return values_->nominalInputVoltage; }
  // Where the nominal input voltage goes for the other parts; null: the
  // search's own.
  void setDesignValues(DesignValues* values) { values_ = values ? values : &ownValues_; }

  // How many evaluations the last calculate() made (all sweeps together).
  int evaluationCount() const { return evaluations_; }

 private:
  // The members one evaluation calls, each looked up by name once per IC
  // model rather than on every call (the sweep makes hundreds of calls per
  // design).
  enum class Call {
    PreheatVoltage,
    PreheatFrequency,
    IgnitionFrequency,
    LampResistance,
    RunFrequency,
    MinRunFrequency,
    IgnitionCurrent,
    Resonance,
    PhiMax,
    PhiMin,
  };
  static constexpr size_t kCallCount = 10;
  // The most arguments a member takes.
  static constexpr size_t kMaxArguments = 9;
  // The arguments of a call by name, rounded to single precision, held in
  // place of a vector built per call.
  struct Arguments {
    std::array<Value, kMaxArguments> values;
    size_t given = 0;  // may exceed kMaxArguments: the call is then refused
    void add(double v);
  };
  float calculateByName(std::string_view functionName, const Arguments& args);
  // A member of the table above with its arguments, the fastest way the
  // current IC's model allows (see Resolved): the common formula in place,
  // else the other ways out of line.
  template <Call C, size_t N>
  float calculateResult(const float (&params)[N]);
  template <Call C, size_t N>
  float calculateOther(const float (&params)[N]);
  // The common preheat-voltage member of calculateResult, with the terms of
  // the bus voltage kept from the last evaluation at the same bus.
  float preheatVoltageInPlace(const float (&params)[4]);
  float answered(double v);
  // The model call by name of calculateResult; call names a member of the
  // table above, or is empty for any other name.
  float callModel(std::string_view functionName, std::optional<Call> call, std::span<const Value> args);
  // A member of the table above, resolved in the current IC's model. All
  // three ways give the same bits; the first two skip building a Value for
  // each argument and the result.
  struct Resolved {
    ic::ResolvedMember byName;
    // The member that answers, when it can be called with the arguments
    // as numbers; null: the call goes by name.
    const ic::Member* direct = nullptr;
    // It is the common formula every IC shares, which is then computed in
    // place, without a call through a pointer.
    bool common = false;
  };
  // Takes the current IC's model and resolves the members of the table
  // again when it changed.
  void resolveMembers() {
    if (selection_.currentTarget() != modelTarget_ || resolvedModel_ != model_ || !resolvedValid_) takeModel();
  }
  void takeModel();

  enum class Flow { Done, NewPass };
  // After no candidate passed: try again (bus raised), a new pass (ballast
  // run frequency lowered), or give up (the user was told what to try).
  enum class Retry { Again, NewPass, GiveUp };
  // What one pass carries from the search to its warnings.
  struct Pass {
    int target = 0;
    bool startCap = false;
    float busRead = 0;  // V, the bus the inputs gave, before any raise
    bool busRaised = false;
    QString heating;  // the configuration's heating mode at the last sweep
    bool currentMode = false;
  };
  struct FixedLC {
    bool c = false, l = false;
  };
  // The chosen candidate of a sweep (-1: none passed); single: the only one.
  struct Choice {
    int index = -1;
    bool single = false;
  };
  struct Warnings {
    QStringList texts;
    bool offerVoltageMode = false;  // the user may retry with the voltage-mode twin
  };

  // One pass: read the inputs, find L and C, write the outputs, draw the
  // graph, report. NewPass when a retry policy or the voltage-mode twin
  // changed the inputs.
  Flow runPass(bool advancedCalculation, bool& result);
  // Attempts until L and C are chosen and evaluated (empty) or the pass ends.
  std::optional<Flow> findLC(Pass& pass);
  // The fixed C and L into the work; empty when a fixed one is not positive (told).
  std::optional<FixedLC> readFixedLC();
  // One sweep over the inductances and capacitors into possibleResults();
  // false when the configuration's heating mode is unknown (told).
  bool sweep(Pass& pass, const FixedLC& fixed, float startC);
  // How an evaluation computes the members: through the current IC's model,
  // checked at every step, or, where every member it calls is the common
  // formula, in place over FlaggedNum.
  struct CheckedMembers;
  struct FlaggedMembers;
  template <class Members>
  [[gnu::always_inline]] int evaluate(bool currentMode, Members& members);
  template <class Members>
  void sweepGrid(const Pass& pass, const FixedLC& fixed, float startC, Members members);
  // The sweep over FlaggedNum: a few dozen plain steps per candidate in
  // place of a test at each. False when it could not be taken (a member
  // that is not the common formula, a call hook, an input that is not
  // finite) or a step was refused: then nothing of it is kept, and the
  // checked sweep runs instead.
  bool sweepFlagged(const Pass& pass, const FixedLC& fixed, float startC);
  // Out of the compiler's sight, so that none of its steps moves across the
  // flags' watch.
  [[gnu::noipa]] void sweepGridFlagged(const Pass& pass, const FixedLC& fixed, float startC);
  // Everything a sweep in place reads, bit for bit: the work's inputs (a
  // fixed L or C among them), the capacitors, the start capacitor, the free
  // count and the IC's and the pass's flags. The common formulas read
  // nothing else, whichever IC it is.
  static constexpr std::size_t kSweepKeyWords = 25;
  static constexpr std::size_t kSweptFigureCount = 13;
  struct SweepKey {
    std::array<std::uint32_t, kSweepKeyWords> bits{};
    bool operator==(const SweepKey&) const = default;
  };
  struct SweepKeyHash {
    std::size_t operator()(const SweepKey& k) const noexcept;
  };
  // What a sweep in place left: its candidates, its evaluations, whether
  // the last one failed, and the work's evaluated figures it wrote (the
  // others keep what they held before it).
  struct KeptSweep {
    explicit KeptSweep(std::pmr::memory_resource* memory) : results(memory) {}
    std::pmr::vector<PossibleResult> results;
    int evaluations = 0;
    bool failed = false;
    std::uint32_t written = 0;  // a bit per entry of kSweptFigures
    std::array<float, kSweptFigureCount> figures{};
  };
  SweepKey sweepKey(const Pass& pass, const FixedLC& fixed, float startC) const;
  // The flagged sweep, kept when it raised nothing; false when it raised.
  bool sweepFlaggedAndKeep(const Pass& pass, const FixedLC& fixed, float startC, const SweepKey& key);
  // The sweep and its choice; a start-capacitor IC sweeps again with smaller
  // start capacitors while its choice runs above the ignition frequency.
  std::optional<Choice> sweepAndChoose(Pass& pass, const FixedLC& fixed);
  // The candidate of possibleResults() (at least one) the target takes: the
  // last, or the widest ignition margin.
  int choose(int target) const;
  bool lowerStartCapacitor(const Pass& pass, const FixedLC& fixed, int chosen, float& startC) const;
  Retry retryAfterNoSolution(Pass& pass);
  // A voltage-mode choice far above the preheat limit: 20 mA less preheat current.
  bool lowerPreheatCurrent(const Pass& pass, const Choice& choice);
  static float startFrequency(int target, const OperatingPointWork& w);
  // The PFC stage (or the plain input power), the outputs and the history record.
  void writeResults(int target);
  void showGraph();
  Warnings warnings(const Pass& pass) const;
  // Shows the completion report and the warnings; true when the user asked
  // to retry in voltage mode.
  bool report(bool advancedCalculation, const Warnings& warnings);
  Flow switchToVoltageModeTwin();
  void readInputs(int target, QuantityCheck& check);
  ValueField& field(const char* name) const;
  bool isPfcInput() const;
  void writeOutputs(int target);
  void busy(bool on);
  QLocale locale() const;
  int message(const QString& text, int buttons, int picture);
  void buildPossibleCValues();

  FormModel& advanced_;
  catalogue::SelectionState& selection_;
  Messenger* messenger_;
  MissingFields* missing_;
  UnavailableGraphs noGraph_;
  GraphPort* graph_;
  OperatingPointHooks hooks_;

  OperatingPointWork work_;
  std::vector<double> possibleCValues_;
  std::vector<PossibleResult> possibleResults_;
  bool calculationFailed_ = false;
  int freeCount_ = 2;
  // The preheat voltage's bus terms (b, n) and the bus (its bits) they are
  // of; not ok when computing them raised.
  struct BusTerms {
    bool known = false;
    bool ok = false;
    std::uint32_t bus = 0;
    double b = 0, n = 0;
  } busTerms_;
  float vinNom_ = 0;
  DesignValues ownValues_;
  DesignValues* values_ = &ownValues_;
  int evaluations_ = 0;
  // The current IC's model, taken when a calculation starts.
  const ic::IcModel* model_ = nullptr;
  int modelTarget_ = -1;
  // The members of the table above as found in resolvedModel_.
  std::array<Resolved, kCallCount> resolved_{};
  const ic::IcModel* resolvedModel_ = nullptr;
  bool resolvedValid_ = false;
  int localCounter_ = 0;
  // Without a graph window the user is told once per run, not after every calculation.
  bool graphUnavailableSaid_ = false;
  bool graphHeld_ = false;
  bool keepSweeps_ = false;
  // The kept sweeps live in blocks of their own, given back whole when the
  // keeping ends: among the walk's other allocations their thousands of
  // small ones left pages the system could not take back, 2 MB of the
  // program's size after the walk.
  static constexpr std::size_t kKeptBlockBytes = std::size_t{1} << 20;
  std::pmr::monotonic_buffer_resource keptMemory_{kKeptBlockBytes};
  std::pmr::unordered_map<SweepKey, KeptSweep, SweepKeyHash> keptSweeps_{&keptMemory_};
  int sweepsTaken_ = 0;
  // The fields of the advanced form found so far, by the literal naming them.
  mutable std::unordered_map<const char*, ValueField*> fields_;
};

}  // namespace orv
