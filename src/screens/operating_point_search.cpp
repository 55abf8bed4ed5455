/*
 * Finds an inductor and capacitor for a lamp ballast's resonant circuit and the operating points
 * that follow from them. A calculation reads the form into work_, then runs passes: each sweeps a
 * grid of L and C, evaluates the candidates with the selected IC's formulas, picks one from
 * possibleResults_, evaluates it again and writes the figures back to the form. The sweep first
 * tries a fast route that only watches arithmetic flags, and falls back to a route checked at each
 * step. Both routes work on the same work_ and calculationFailed_, so an evaluation must be read
 * out before the next one starts. The model's members have to be resolved before a candidate is
 * evaluated.
 */
#include "screens/operating_point_search.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "catalogue/ic/operating_point.h"
#include "catalogue/selection_state.h"
#include "core/checked_num.h"
#include "core/flagged_num.h"
#include "core/design_switch.h"
#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "core/forms/quantity_check.h"
#include "core/forms/window_names.h"
#include "core/services/messenger.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"
#include "core/vector_state.h"
#include "graphs/graph_port.h"
#include "screens/advanced_fields.h"
#include "screens/advanced_form.h"
#include "screens/pfc_sizing.h"

namespace orv {

using vb::csng;

namespace {

// The heating text of a configuration has to equal one of these two exactly; sweep stops the
// calculation on anything else.
const QString kCurrentMode = QStringLiteral("Current Mode");
const QString kVoltageMode = QStringLiteral("Voltage Mode");
const QString kCrLf = QStringLiteral("\r\n");
constexpr const char* kNotCompleted = "The calculation could not be completed. Please check input values";

// A target without traits answers false here, and gets an empty name from icName, so these three
// can be asked about a target of any number.
bool isFixedBallastTarget(int t) { return ic::targetTraits(t) && ic::targetTraits(t)->fixedBallastFrequency; }
bool choosesByMargin(int t) { return ic::targetTraits(t) && ic::targetTraits(t)->choosesByMargin; }
const char* icName(int t) { return ic::targetTraits(t) ? ic::targetTraits(t)->name : ""; }

// A preheat voltage from 2 V above the lamp's maximum on counts as significantly higher.
template <typename N = Num>
float preheatVoltageLimit(const OperatingPointWork& w) {
  return toFloat(N(w.maxPreheatVoltage) + 2.0);
}

// How far the ignition frequency lies above the run frequency.
float ignitionMargin(const PossibleResult& r) { return toFloat(Num(r.fign) - r.frun); }


}  // namespace

// A null graph is replaced by noGraph_, so graph_ is used without a check. The messenger and
// missing may stay null, and their users test for that.
OperatingPointSearch::OperatingPointSearch(FormModel& advanced, catalogue::SelectionState& selection,
                                           Messenger* messenger, MissingFields* missing, GraphPort* graph)
    : advanced_(advanced), selection_(selection), messenger_(messenger), missing_(missing), graph_(graph ? graph : &noGraph_) {
  buildPossibleCValues();
}

ValueField& OperatingPointSearch::field(const char* name) const {
  // A calculation reads and writes some forty fields, each several times;
  // finding one by its text costs a conversion and a hash each time. The
  // form keeps its fields as long as it lives, so each name (each literal)
  // is looked up once.
  if (const auto it = fields_.find(name); it != fields_.end()) return *it->second;
  ValueField& f = advancedField(advanced_, name);
  fields_.emplace(name, &f);
  return f;
}

bool OperatingPointSearch::isPfcInput() const {
  return isSwitchOn(field("line_input_pfc").getValue());
}

QLocale OperatingPointSearch::locale() const {
  return advanced_.userLocale();
}

void OperatingPointSearch::busy(bool on) {
  if (hooks_.setBusy) hooks_.setBusy(on);
}

int OperatingPointSearch::message(const QString& text, int buttons, int picture) {
  // Without a messenger an Ok box counts as pressed and a question is answered No, so report never
  // starts a switch to voltage mode that nobody agreed to.
  if (!messenger_) return buttons == msg::Ok ? msg::OkPressed : msg::No;
  return messenger_->msg(QLatin1String(window::Advanced), text, buttons, picture);
}

// Values in nanofarads. They must stay in ascending order, because
// findNextLowestCFromPossibleCValues walks them from the back, and there must be at least eight,
// because sweepGrid reads eight with at(), which throws past the end.
void OperatingPointSearch::buildPossibleCValues() { possibleCValues_ = {3.3, 3.9, 4.7, 5.6, 6.8, 7.5, 8.2, 10.0}; }

// ---- evaluation of one candidate ----

namespace {

// The common members of OperatingPointSearch::Call and their formulas, in
// its order. The members give the names and numbers of arguments the search
// calls; the formulas are the ones computed in place.
constexpr const ic::Member* kCallMembers[] = {
    &ic::op::kPreheatVoltage, &ic::op::kPreheatFrequency, &ic::op::kIgnitionFrequency, &ic::op::kLampResistance,
    &ic::op::kRunFrequency,   &ic::op::kMinRunFrequency,  &ic::op::kIgnitionCurrent,   &ic::op::kResonance,
    &ic::op::kPhiMax,         &ic::op::kPhiMin,
};
// A template over the number type, so that the checked sweep (Num) and the flagged one
// (FlaggedNum) compute the same formulas. An entry's position is its Call number, so it must match
// kCallMembers.
template <typename N>
constexpr auto kCallFormulas = std::tuple{
    &ic::op::preheatVoltage<N>, &ic::op::preheatFrequency<N>, &ic::op::ignitionFrequency<N>,
    &ic::op::lampResistance<N>, &ic::op::runFrequency<N>,     &ic::op::minRunFrequency<N>,
    &ic::op::ignitionCurrent<N>, &ic::op::resonance<N>,       &ic::op::phiMax<N>,
    &ic::op::phiMin<N>,
};
// Compares each member's direct function with the wrapper of the formula at the same position. Two
// entries swapped in only one of the tables stop the build instead of giving, say, a resonance
// where a phase was asked for.
constexpr bool callTablesAgree() {
  return []<size_t... I>(std::index_sequence<I...>) {
    return ((kCallMembers[I]->direct == &ic::detail::formulaDirect<std::get<I>(kCallFormulas<Num>)>) && ...);
  }(std::make_index_sequence<std::size(kCallMembers)>{});
}
static_assert(std::tuple_size_v<decltype(kCallFormulas<Num>)> == std::size(kCallMembers) && callTablesAgree());

// The work's figures an evaluation writes (L and C where the sweep steps them).
constexpr float OperatingPointWork::*kSweptFigures[] = {
    &OperatingPointWork::c,                 &OperatingPointWork::l,
    &OperatingPointWork::preheatVoltage,    &OperatingPointWork::preheatFrequency,
    &OperatingPointWork::ignitionFrequency, &OperatingPointWork::lampResistance,
    &OperatingPointWork::minLampResistance, &OperatingPointWork::runFrequency,
    &OperatingPointWork::minRunFrequency,   &OperatingPointWork::ignitionCurrent,
    &OperatingPointWork::resonanceFrequency, &OperatingPointWork::phiMax,
    &OperatingPointWork::phiMin,
};
// Positions of C and L in kSweptFigures. sweepFlaggedAndKeep uses them to leave a fixed C or L
// unmarked, so they must follow any change of order in that table.
constexpr std::size_t kSweptC = 0, kSweptL = 1;

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The count goes on past kMaxArguments while the value is dropped. That is how calculateByName
// learns that there were too many, without a write past the array.
void OperatingPointSearch::Arguments::add(double v) {
  const float rounded = csng(v);
  if (given < kMaxArguments) values[given] = Value(rounded);
  ++given;
}

// Settles for each of the ten calls how it can be made for the selected IC: by name, through a
// direct function, or in place. The work is repeated only when the model changes.
void OperatingPointSearch::takeModel() {
  static_assert(std::size(kCallMembers) == kCallCount);
  const int target = selection_.currentTarget();
  if (target != modelTarget_) {
    model_ = ic::targetModel(target);
    modelTarget_ = target;
  }
  // findLC sets model_ and modelTarget_ itself, so the target alone does not show whether
  // resolved_ is up to date. The model it was resolved for is compared instead.
  if (resolvedValid_ && resolvedModel_ == model_) return;
  for (size_t i = 0; i < kCallCount; ++i) {
    Resolved& r = resolved_[i];
    const ic::Member& common = *kCallMembers[i];
    r.byName = ic::resolve(model_, common.name);
    r.direct = ic::directMember(r.byName, static_cast<size_t>(common.arity));
    // True only if the IC's own member is the very function of the common table. An IC with a
    // formula of its own gets false here, and must not be computed in place.
    r.common = r.direct && r.direct->direct == common.direct;
  }
  resolvedModel_ = model_;
  resolvedValid_ = true;
}

float OperatingPointSearch::calculateResult(std::string_view functionName, std::span<const Value> params) {
  Arguments args;
  for (const Value& p : params) args.add(p.toDouble());
  return calculateByName(functionName, args);
}

float OperatingPointSearch::calculateResult(std::string_view functionName, std::initializer_list<float> params) {
  Arguments args;
  for (float p : params) args.add(p);
  return calculateByName(functionName, args);
}

float OperatingPointSearch::calculateByName(std::string_view functionName, const Arguments& args) {
  // Refused before the call, since the values past the maximum were not kept and the model would
  // get a shortened list.
  if (args.given > kMaxArguments) {
    message(QStringLiteral("Too many parameters for calculate function : ") + latin1(functionName), msg::Ok, 0);
    calculationFailed_ = true;
    return 0;
  }
  return callModel(functionName, std::nullopt, std::span<const Value>(args.values.data(), args.given));
}

namespace {

// The member's trap, in place: a raise is no number.
template <typename F, typename... A>
[[gnu::always_inline]] inline double trapped(F&& formula, A&&... args) {
  // Only a VbError becomes a NaN, which answered then turns into a failed evaluation. Other
  // exceptions pass through to calculateOperatingPoints.
  try {
    return formula(std::forward<A>(args)...);
  } catch (const VbError&) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

}  // namespace

// A member's answer: one that is no number fails the evaluation.
[[gnu::always_inline]] inline float OperatingPointSearch::answered(double v) {
  // A failure does not stop the evaluation. The figure becomes 0, the later ones are computed from
  // it, and the flag makes evaluate return 2 if it gets to its end.
  if (!std::isfinite(v)) [[unlikely]] {
    calculationFailed_ = true;
    return 0;
  }
  return csng(v);
}

// The quick route for a candidate: the formula is chosen at compile time and computed in place. An
// IC with its own member, or a callModel hook, goes through calculateOther instead, so that
// neither is bypassed.
template <OperatingPointSearch::Call C, size_t N>
[[gnu::always_inline]] inline float OperatingPointSearch::calculateResult(const float (&params)[N]) {
  constexpr size_t index = static_cast<size_t>(C);
  constexpr auto formula = std::get<index>(kCallFormulas<Num>);
  // The members are resolved for this evaluation (calculateOperatingPoints).
  if (!resolved_[index].common || hooks_.callModel) [[unlikely]]
    return calculateOther<C>(params);
  // The arguments in single precision, as the call by name passes them (a
  // working value is already single, so only one that is no number fails
  // here); a failure here is the caller's, not the member's.
  const bool numbers = [&]<size_t... I>(std::index_sequence<I...>) {
    return (std::isfinite(params[I]) && ...);
  }(std::make_index_sequence<N>{});
  // Called only for the raise. It lies outside trapped, so it leaves through the catch in
  // calculateOperatingPoints and ends the evaluation at once, where a member's own failure only
  // sets the flag.
  if (!numbers) [[unlikely]]
    for (float p : params) csng(p);
  return answered(trapped([&]<size_t... I>(std::index_sequence<I...>) {
    return ic::detail::formulaNumber(formula(Num(params[I])...));
  }, std::make_index_sequence<N>{}));
}

// Same answer as calculateResult for the preheat voltage, but the part that depends on the bus
// alone is kept in busTerms_. The bus stays the same through a sweep, so that part is computed for
// its first candidate and reused for the others.
float OperatingPointSearch::preheatVoltageInPlace(const float (&params)[4]) {
  constexpr size_t index = static_cast<size_t>(Call::PreheatVoltage);
  const bool numbers = std::isfinite(params[0]) && std::isfinite(params[1]) && std::isfinite(params[2]) &&
                       std::isfinite(params[3]);
  if (!resolved_[index].common || hooks_.callModel || !numbers) [[unlikely]]
    return calculateResult<Call::PreheatVoltage>(params);
  const std::uint32_t bus = std::bit_cast<std::uint32_t>(params[0]);
  if (!busTerms_.known || busTerms_.bus != bus) {
    // Marked as known before the computation, so a bus whose terms raise is remembered as failing,
    // with ok false, and is not tried again for each candidate.
    busTerms_.known = true;
    busTerms_.bus = bus;
    try {
      const ic::op::PreheatBusTerms t = ic::op::preheatBusTerms(params[0]);
      busTerms_ = {true, true, bus, t.b.v(), t.n.v()};
    } catch (const VbError&) {
      busTerms_.ok = false;
    }
  }
  // A raise in either part is the member's trap, as in calculateResult.
  if (!busTerms_.ok) return answered(std::numeric_limits<double>::quiet_NaN());
  return answered(trapped(
      [&] { return ic::op::preheatVoltageAtBus(params[1], params[2], params[3], {busTerms_.b, busTerms_.n}).v(); }));
}

// The slower routes for a member that cannot be computed in place. A direct function is used if
// there is no hook and its arity fits the arguments; otherwise the call goes through callModel
// with boxed values.
template <OperatingPointSearch::Call C, size_t N>
float OperatingPointSearch::calculateOther(const float (&params)[N]) {
  static_assert(N <= kMaxArguments);
  constexpr size_t index = static_cast<size_t>(C);
  const Resolved& r = resolved_[index];
  if (!hooks_.callModel && r.direct && r.direct->arity == static_cast<int>(N)) {
    const auto args = [&]<size_t... I>(std::index_sequence<I...>) {
      return std::array<double, N>{static_cast<double>(csng(params[I]))...};
    }(std::make_index_sequence<N>{});
    return answered(ic::invokeDirect(*r.direct, args));
  }
  const auto args = [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<Value, N>{Value(csng(params[I]))...};
  }(std::make_index_sequence<N>{});
  return callModel(kCallMembers[index]->name, C, args);
}

float OperatingPointSearch::callModel(std::string_view functionName, std::optional<Call> call,
                                      std::span<const Value> args) {
  // Must come before modelTarget_, model_ and resolved_ are read, since a call that arrives
  // through calculateByName has not resolved them.
  resolveMembers();
  const int target = modelTarget_;
  // The hook comes first and replaces the model altogether. A numbered call then uses its resolved
  // member, and only a call by name alone has to be looked up in the model.
  const ic::Dispatch r = hooks_.callModel ? hooks_.callModel(target, functionName, args, selection_)
                         : call           ? ic::callWithFallback(resolved_[static_cast<size_t>(*call)].byName, args, selection_)
                                          : ic::callWithFallback(model_, functionName, args, selection_);
  switch (r.status) {
    case ic::Dispatch::Status::Missing:
      calculationFailed_ = true;
      message(QStringLiteral("Could not find the calculation function : ") + latin1(functionName), msg::Ok, 0);
      return 0;
    // Fails without a message: candidates that have no answer are a normal part of a sweep, and
    // the caller sees the flag.
    case ic::Dispatch::Status::Failed:
      calculationFailed_ = true;
      return 0;
    case ic::Dispatch::Status::Result:
      break;
  }
  // An answer that is not a single number cannot be a figure. Within an evaluation the throw is
  // caught by calculateOperatingPoints and becomes 2.
  if (r.result.kind != ic::ModelResult::Kind::Scalar) throw VbError(VbError::TypeMismatch);
  return csng(r.result.scalar.toDouble());
}

// The members of one evaluation through the current IC's model, checked at
// every step (see calculateResult).
struct OperatingPointSearch::CheckedMembers {
  OperatingPointSearch& s;
  using Number = Num;
  const int target = s.selection_.currentTarget();
  const bool dimming = ic::isDimmingTarget(target), startCap = ic::isStartCapTarget(target);
  template <Call C, size_t N>
  float result(const float (&params)[N]) {
    return s.calculateResult<C>(params);
  }
  float preheatVoltage(const float (&params)[4]) { return s.preheatVoltageInPlace(params); }
  // Goes through calculateOperatingPoints rather than straight to evaluate, so that an exception
  // from one candidate becomes 2 and the sweep carries on with the next.
  int evaluate(bool currentMode) { return s.calculateOperatingPoints(currentMode); }
};

namespace {

// A term of a formula that depends on some of its arguments alone, kept
// while those arguments keep their bits.
template <size_t K, typename T>
struct KeptTerm {
  std::array<std::uint32_t, K> key{};
  // Needed beside the key: the key starts as all zero bits, which are also the bits of valid
  // arguments of 0.0.
  bool known = false;
  T value{};

  template <typename F>
  const T& of(const std::array<float, K>& args, F&& compute) {
    std::array<std::uint32_t, K> bits;
    for (size_t i = 0; i < K; ++i) bits[i] = std::bit_cast<std::uint32_t>(args[i]);
    // Bits are compared rather than floats, so that 0.0 and -0.0 count as different and equal NaNs
    // as the same. The key is set after the computation, so if that throws, the former key and
    // value still belong together.
    if (!known || bits != key) {
      value = compute();
      key = bits;
      known = true;
    }
    return value;
  }
};

}  // namespace

// The common formulas of every member in place over FlaggedNum, for a sweep
// whose members are all common (sweepFlagged). The terms that depend on the
// sweep's inputs alone (the bus, the lamp, the ignition voltage) are
// computed once, not for every candidate: the same steps on the same
// arguments, so the same bits and the same flags. A member without an answer
// (no run point) fails the evaluation as the checked member does; a refused
// step is left to the flags.
struct OperatingPointSearch::FlaggedMembers {
  OperatingPointSearch& s;
  using Number = FlaggedNum;
  using F = FlaggedNum;
  // The IC does not change within a sweep.
  const int target = s.selection_.currentTarget();
  const bool dimming = ic::isDimmingTarget(target), startCap = ic::isStartCapTarget(target);
  // Kept for the length of one sweep, since sweepGrid holds a single FlaggedMembers for all its
  // candidates.
  KeptTerm<1, ic::op::PreheatBusTerms<F>> bus{};
  KeptTerm<2, F> ignitionGain{}, runRatio{};
  KeptTerm<2, double> lampResistance{};

  template <Call C, size_t N>
  float result(const float (&p)[N]) {
    double v = 0;
    if constexpr (C == Call::PreheatVoltage) {
      const auto& terms = bus.of({p[0]}, [&] { return ic::op::preheatBusTerms<F>(p[0]); });
      v = ic::op::preheatVoltageAtBus<F>(p[1], p[2], p[3], terms).v();
    } else if constexpr (C == Call::IgnitionFrequency) {
      // The gain comes from p[0] and p[1], half the run bus and the maximum ignition voltage,
      // which a sweep does not change. Only p[2] and p[3], L and C, differ from one candidate to
      // the next.
      const F g = ignitionGain.of({p[0], p[1]}, [&] { return ic::op::ignitionGain<F>(p[0], p[1]); });
      v = ic::op::ignitionFrequencyAtGain<F>(p[2], p[3], g).v();
    } else if constexpr (C == Call::RunFrequency) {
      // p[3] and p[4] are the run bus and the lamp voltage, in the order evaluate passes them. If
      // that order changes, the indices here must change with it.
      const F k = runRatio.of({p[3], p[4]}, [&] { return ic::op::runRatio<F>(p[3], p[4]); });
      v = ic::detail::formulaNumber(ic::op::detail::runRoot<F>(p[0], p[1], k, p[5], p[4]));
    } else if constexpr (C == Call::LampResistance) {
      v = lampResistance.of({p[0], p[1]}, [&] { return ic::op::lampResistance<F>(p[0], p[1]).v(); });
    } else {
      constexpr auto formula = std::get<static_cast<size_t>(C)>(kCallFormulas<F>);
      v = [&]<size_t... I>(std::index_sequence<I...>) {
        return ic::detail::formulaNumber(formula(F(p[I])...));
      }(std::make_index_sequence<N>{});
    }
    if (!std::isfinite(v)) {
      s.calculationFailed_ = true;
      return 0;
    }
    // A plain cast, not csng: a value too large for single precision should raise the overflow
    // flag for the FaultWatch, not throw in the middle of the sweep.
    return static_cast<float>(v);
  }
  float preheatVoltage(const float (&params)[4]) { return result<Call::PreheatVoltage>(params); }
  // Calls evaluate directly, without resolving the members again or catching exceptions for each
  // candidate. sweepFlagged has checked the members once for the whole sweep.
  [[gnu::always_inline]] int evaluate(bool currentMode) { return s.evaluate(currentMode, *this); }
};

// Evaluates the L and C now in work_ and leaves the figures there. Returns 1 for a usable
// candidate, 0 for one rejected by a limit and 2 for one that could not be computed. After 0 or 2
// some figures may still be those of an earlier candidate.
int OperatingPointSearch::calculateOperatingPoints(bool currentMode) {
  calculationFailed_ = false;
  resolveMembers();
  try {
    CheckedMembers members{*this};
    return evaluate(currentMode, members);
  } catch (const std::exception&) {
    return 2;
  }
}

// The steps of one candidate, shared by both kinds of members. The order matters: each figure is
// written before a later formula reads it, and sweepFlaggedAndKeep relies on that as well. The two
// early returns save the remaining formulas for candidates that are out anyway.
template <class Members>
inline int OperatingPointSearch::evaluate(bool currentMode, Members& m) {
  using N = typename Members::Number;
  OperatingPointWork& w = work_;
  const bool dimming = m.dimming;
  calculationFailed_ = false;
  w.preheatVoltage = m.preheatVoltage({w.preheatBus, w.l, w.c, w.preheatCurrent});
  // Applies only while L or C is free. With both fixed there is nothing else to choose, so the
  // figures are computed to the end and warnings reports the high voltage instead.
  if (freeCount_ > 0 && currentMode && !m.startCap && w.preheatVoltage >= preheatVoltageLimit<N>(w)) return 0;
  w.preheatFrequency = m.template result<Call::PreheatFrequency>({w.preheatCurrent, w.c, w.preheatVoltage});
  // The ignition formula takes half the run bus, so a bus of 400 V is passed as 200 V.
  w.ignitionFrequency =
      m.template result<Call::IgnitionFrequency>({toFloat(N(w.runBus) / 2.0), w.maxIgnitionVoltage, w.l, w.c});
  w.lampResistance = m.template result<Call::LampResistance>({w.lampVoltage, w.lampPower});
  if (dimming) w.minLampResistance = m.template result<Call::LampResistance>({w.minLampVoltage, w.minLampPower});
  w.runFrequency = m.template result<Call::RunFrequency>(
      {w.l, w.c, w.lampResistance, w.runBus, w.lampVoltage, w.lampPower});
  // A run frequency that failed comes back as 0, so with a positive ballast frequency it leaves
  // here as 0 and not as 2. The sweep stores neither.
  if (freeCount_ > 0 && w.runFrequency < w.ballastRunFrequency) return 0;
  if (dimming)
    w.minRunFrequency = m.template result<Call::MinRunFrequency>(
        {w.l, w.c, w.lampResistance, w.lampVoltage, w.lampPower, w.minDimming, w.minLampVoltage, w.minBus});
  w.ignitionCurrent = m.template result<Call::IgnitionCurrent>({w.ignitionFrequency, w.c, w.maxIgnitionVoltage});
  w.resonanceFrequency = m.template result<Call::Resonance>({w.c, w.l});
  if (dimming) {
    // The phase formulas take the frequency in kilohertz while the work holds hertz: 45000 is
    // passed as 45.
    w.phiMax = m.template result<Call::PhiMax>(
        {w.l, w.c, toFloat(N(w.runFrequency) / 1000.0), w.lampPower, w.lampVoltage});
    w.phiMin = m.template result<Call::PhiMin>(
        {w.l, w.c, toFloat(N(w.minRunFrequency) / 1000.0), w.minDimming, w.lampPower, w.minLampVoltage});
  }
  return calculationFailed_ ? 2 : 1;
}

void OperatingPointSearch::storePossibleResult(float l, float c, float iph, float vph, float frun, float fign) {
  // The preheat frequency is taken from work_, not from the arguments, so this must be called
  // before the next candidate is evaluated.
  possibleResults_.push_back({c, l, iph, vph, frun, fign, work_.preheatFrequency});
}

double OperatingPointSearch::findNextLowestCFromPossibleCValues(float currentC) const {
  for (auto it = possibleCValues_.rbegin(); it != possibleCValues_.rend(); ++it)
    if (csng(*it) < currentC) return *it;
  return -1;
}

void OperatingPointSearch::prepareCalculationData() {
  // In voltage mode one bus voltage serves every stage, so it is copied over the five separate
  // fields before readInputs reads them. In any other mode those fields are left as they are.
  if (selection_.configurationInfo(catalogue::InfoHeating) != kVoltageMode) return;
  ValueField& source = field("running_dc_bus_voltage_mode");
  for (const char* name : {"preheat_dc_bus_voltage", "ignition_dc_bus_voltage", "max_dc_bus_voltage",
                           "min_dc_bus_voltage", "running_dc_bus_voltage"})
    field(name).copyFrom(source);
}

// ---- the search ----

void OperatingPointSearch::readInputs(int t, QuantityCheck& check) {
  OperatingPointWork& w = work_;
  // Every input but the dimming percentages is a power, voltage, current,
  // frequency or time the search divides by or sweeps from.
  auto positive = [&](const char* name) { return csng(check.positive(field(name))); };
  auto finite = [&](const char* name) { return csng(check.finite(field(name))); };
  if (ic::isDimmingTarget(t)) {
    w.lampPower = positive("pmax");
    w.minLampPower = positive("pmin");
    w.lampVoltage = positive("vmax");
    w.minLampVoltage = positive("vmin");
    w.runBus = positive("max_dc_bus_voltage");
    w.minBus = positive("min_dc_bus_voltage");
    // The form gives percentages and the formulas take fractions: 100 becomes 1 and 10 becomes
    // 0.1.
    w.maxDimming = toFloat(Num(finite("max")) / 100.0);
    w.minDimming = toFloat(Num(finite("min")) / 100.0);
  } else {
    w.lampPower = positive("running_lamp_power");
    w.lampVoltage = positive("running_lamp_voltage");
    w.runBus = positive("running_dc_bus_voltage");
  }
  w.maxPreheatVoltage = positive("max_preheat_voltage");
  w.maxIgnitionVoltage = positive("max_ignition_voltage");
  w.preheatTime = positive("preheat_time");
  w.preheatBus = positive("preheat_dc_bus_voltage");
  w.ignitionBus = positive("ignition_dc_bus_voltage");
  // The form holds kilohertz and the work hertz, so 40 becomes 40000, which the sweep compares
  // directly with the run frequency.
  w.ballastRunFrequency = toFloat(Num(positive("ballast_run_frequency")) * 1000.0);
  w.minInputVoltage = positive("min_input_voltage");
  w.maxInputVoltage = positive("max_input_voltage");
  // The midpoint of the line range, for example 225 V for 185 V to 265 V. It goes to values_ and
  // later to the PFC sizing.
  vinNom_ = toFloat((Num(w.minInputVoltage) + w.maxInputVoltage) / 2.0);
  values_->nominalInputVoltage = vinNom_;
  w.preheatCurrent = positive("preheat_current");
}

// Runs passes until one ends without asking for another. Returns true once results are written, or
// if the target is one that is not searched. Exceptions end here as a message, so callers do not
// have to catch them.
bool OperatingPointSearch::calculate(bool advancedCalculation) {
  bool result = false;
  evaluations_ = 0;
  try {
    prepareCalculationData();
    // Done once, before the first pass. retryAfterNoSolution may lower the field to 30 and ask for
    // a new pass; setting 40 inside the loop would undo that and repeat the same failure.
    if (isFixedBallastTarget(selection_.currentTarget())) field("ballast_run_frequency").setValue(Value::fromInt(40));
    // A new pass after the switch to voltage mode must read the voltage-mode
    // bus, not the current-mode one the first pass found.
    while (runPass(advancedCalculation, result) == Flow::NewPass) prepareCalculationData();
  } catch (const std::exception& e) {
    // An exception can leave sweep before it has switched the busy state off.
    busy(false);
    message(QLatin1String(kNotCompleted) + QStringLiteral("¬¬Error : ") + QString::fromUtf8(e.what()), msg::Ok, 0);
  }
  return result;
}

OperatingPointSearch::Flow OperatingPointSearch::runPass(bool advancedCalculation, bool& result) {
  // Outside the advanced calculation nothing is held fixed, so the search is free to choose both L
  // and C.
  if (!advancedCalculation)
    for (const char* name : {"pfc_input_power", "LValue", "CValue"}) field(name).setFixValue(false);
  if (missing_) missing_->reset();
  const int t = selection_.currentTarget();
  // A target that is not searched counts as a success, with no field read or written. Further on,
  // the traits are known to exist.
  if (!ic::targetTraits(t) || !ic::targetTraits(t)->searched) {
    result = true;
    return Flow::Done;
  }
  QuantityCheck check;
  readInputs(t, check);
  // A bus or a line no part of the design's rows stands is no design.
  if (hooks_.standLimits)
    for (const QString& line : components::valuesPastTheParts(hooks_.standLimits(), advanced_)) check.refuse(line);
  if (missing_ && !missing_->isEmpty(true)) return Flow::Done;
  // Refused before the search, so nothing is designed from them and the
  // history gets no record.
  if (!check.report(messenger_, QLatin1String(window::Advanced), QLatin1String(kNotCompleted))) return Flow::Done;

  Pass pass;
  pass.target = t;
  pass.startCap = ic::isStartCapTarget(t);
  // The bus as the user entered it. retryAfterNoSolution may raise work_.runBus, and the warning
  // then quotes both voltages.
  pass.busRead = work_.runBus;
  if (const std::optional<Flow> ended = findLC(pass)) return *ended;

  // Has to follow findLC, since the rules start from the preheat or run frequency of the chosen L
  // and C.
  work_.startFrequency = startFrequency(t, work_);
  writeResults(t);
  result = true;
  showGraph();
  // report returns true only if the user agreed to try voltage mode, and only then is the
  // configuration switched.
  if (!report(advancedCalculation, warnings(pass))) return Flow::Done;
  return switchToVoltageModeTwin();
}

// Takes L and C from the form where the user has fixed them, converting nanofarads to farads and
// millihenries to henries: 4.7 becomes 4.7e-9 and 2 becomes 0.002. freeCount_ ends as 2, 1 or 0. A
// fixed value that is not above zero stops the calculation with a message.
std::optional<OperatingPointSearch::FixedLC> OperatingPointSearch::readFixedLC() {
  OperatingPointWork& w = work_;
  FixedLC fixed{field("CValue").isFixed(), field("LValue").isFixed()};
  freeCount_ = 2;
  if (fixed.c) {
    freeCount_ = 1;
    w.c = csng(field("CValue").getValue().toDouble() / 1e9);
    if (w.c <= 0) {
      message(QStringLiteral("A value must be entered for C. Uncheck 'Set C' to have it calculated"), msg::Ok, 0);
      return std::nullopt;
    }
  }
  if (fixed.l) {
    --freeCount_;
    w.l = csng(field("LValue").getValue().toDouble() / 1000.0);
    if (w.l <= 0) {
      message(QStringLiteral("A value must be entered for L. Uncheck 'Set L' to have it calculated"), msg::Ok, 0);
      return std::nullopt;
    }
  }
  return fixed;
}

// Repeats the sweep with eased conditions until it has a result or gives up. An empty return means
// that work_ holds the chosen L and C with their figures; a Flow means the pass ends here. What an
// attempt changed in work_, such as a raised bus, carries over to the next.
std::optional<OperatingPointSearch::Flow> OperatingPointSearch::findLC(Pass& pass) {
  OperatingPointWork& w = work_;
  for (;;) {  // attempt
    const std::optional<FixedLC> fixed = readFixedLC();
    if (!fixed) return Flow::Done;
    if (!selection_.genericTargetModel()) return Flow::Done;
    model_ = selection_.targetObject(pass.target);
    modelTarget_ = pass.target;
    if (!model_) return Flow::Done;
    calculationFailed_ = false;

    const std::optional<Choice> choice = sweepAndChoose(pass, *fixed);
    if (!choice) return Flow::Done;
    if (choice->index < 0) {
      switch (retryAfterNoSolution(pass)) {
        // This continue belongs to the outer loop, so the whole attempt starts over with the
        // raised bus.
        case Retry::Again: continue;
        case Retry::NewPass: return Flow::NewPass;
        case Retry::GiveUp: return Flow::Done;
      }
    }
    if (lowerPreheatCurrent(pass, *choice)) continue;
    const PossibleResult& best = possibleResults_[static_cast<size_t>(choice->index)];
    w.c = best.c;
    w.l = best.l;
    // After the sweep work_ holds the figures of the last candidate tried, not of the best one, so
    // they are computed once more for the chosen L and C.
    calculateOperatingPoints(pass.currentMode);
    return std::nullopt;
  }
}

bool OperatingPointSearch::sweep(Pass& pass, const FixedLC& fixed, float startC) {
  busy(true);
  possibleResults_.clear();
  pass.heating = selection_.configurationInfo(catalogue::InfoHeating);
  if (pass.heating != kCurrentMode && pass.heating != kVoltageMode) {
    busy(false);
    message(QStringLiteral("Calculate : Unknown Voltage/Current ... Mode in calculate"), msg::Ok, 0);
    return false;
  }
  buildPossibleCValues();
  pass.currentMode = pass.heating == kCurrentMode;
  // The thousands of evaluations below are scalar SSE steps.
  clearUpperVectorState();
  // The flagged sweep returns false either before it has begun or after taking back its results
  // and count, so the checked sweep always starts with an empty list.
  if (!sweepFlagged(pass, fixed, startC)) sweepGrid(pass, fixed, startC, CheckedMembers{*this});
  busy(false);
  return true;
}

// Tries the capacitors in ascending order for each inductance and stops at the first usable one,
// so each inductance adds at most one result. A fixed L or C, or a start capacitor, reduces its
// loop to a single step.
template <class Members>
void OperatingPointSearch::sweepGrid(const Pass& pass, const FixedLC& fixed, float startC, Members m) {
  OperatingPointWork& w = work_;
  // The capacitors in farads, the same for every inductance.
  std::array<float, 8> farads{};
  if (!fixed.c && !pass.startCap)
    for (size_t i = 0; i < farads.size(); ++i) farads[i] = csng(possibleCValues_.at(i) / 1e9);
  const float startFarads = !fixed.c && pass.startCap ? toFloat(Num(startC) / 1e9) : 0;
  // The sweep's flags in locals, so that they are not read again after every candidate.
  const bool freeL = !fixed.l, freeC = !fixed.c, listC = freeC && !pass.startCap, currentMode = pass.currentMode;
  const bool noneFree = freeCount_ == 0;
  // A free inductance runs from 1 mH to about 10 mH in steps of 0.1 mH.
  if (freeL) w.l = csng(0.001);
  for (;;) {  // inductances
    size_t index = 0;
    int r = 0;
    for (;;) {  // capacitors
      // The start capacitance of the QL4060/QL4100 applies only while C is free.
      if (freeC) w.c = listC ? farads[index] : startFarads;
      r = m.evaluate(currentMode);
      ++evaluations_;
      if (noneFree && r != 2) r = 1;
      if (r == 1) storePossibleResult(w.l, w.c, w.preheatCurrent, w.preheatVoltage, w.runFrequency, w.ignitionFrequency);
      if (listC) ++index;
      if (!listC || r == 1 || index > 7) break;
    }
    // The sum is rounded to single at every step, and the small errors add up. They help decide
    // whether the value near 10 mH is still tried, so computing L from a step number could change
    // the results.
    if (freeL) w.l = toFloat(Num(w.l) + 0.0001);
    if (!freeL || w.l > 0.01f) break;
  }
}

void OperatingPointSearch::sweepGridFlagged(const Pass& pass, const FixedLC& fixed, float startC) {
  sweepGrid(pass, fixed, startC, FlaggedMembers{*this});
}

// Runs the whole sweep without checking each step, or takes it from the kept ones. Returns true if
// possibleResults_ and work_ hold the outcome, and false if the checked sweep has to do the work.
bool OperatingPointSearch::sweepFlagged(const Pass& pass, const FixedLC& fixed, float startC) {
  resolveMembers();
  // A hook has to receive every call, and the flagged members would compute the formulas without
  // it.
  if (hooks_.callModel) return false;
  const bool dimming = ic::isDimmingTarget(selection_.currentTarget());
  for (Call c : {Call::PreheatVoltage, Call::PreheatFrequency, Call::IgnitionFrequency, Call::LampResistance,
                 Call::RunFrequency, Call::IgnitionCurrent, Call::Resonance})
    if (!resolved_[static_cast<size_t>(c)].common) return false;
  // These three are evaluated for dimming targets only, so a different member there does not
  // matter for the others.
  if (dimming)
    for (Call c : {Call::MinRunFrequency, Call::PhiMax, Call::PhiMin})
      if (!resolved_[static_cast<size_t>(c)].common) return false;
  // Every input of an evaluation is finite, so that a step out of range raises a flag.
  const OperatingPointWork& w = work_;
  for (float v : {w.preheatBus, w.preheatCurrent, w.runBus, w.maxIgnitionVoltage, w.lampVoltage, w.lampPower,
                  w.ballastRunFrequency, w.maxPreheatVoltage, w.minLampVoltage, w.minLampPower, w.minDimming,
                  w.minBus, w.l, w.c, startC})
    if (!std::isfinite(v)) return false;
  if (keepSweeps_) {
    const SweepKey key = sweepKey(pass, fixed, startC);
    if (const auto kept = keptSweeps_.find(key); kept != keptSweeps_.end()) {
      const KeptSweep& k = kept->second;
      possibleResults_.assign(k.results.begin(), k.results.end());
      // Counted as if the candidates had been evaluated, so the total does not depend on whether a
      // sweep was kept.
      evaluations_ += k.evaluations;
      calculationFailed_ = k.failed;
      // The sweep's last figures are put back too, so work_ ends just as it would after a real
      // sweep. Figures that sweep did not write stay untouched.
      for (std::size_t i = 0; i < std::size(kSweptFigures); ++i)
        if (k.written & (1u << i)) work_.*kSweptFigures[i] = k.figures[i];
      ++sweepsTaken_;
      return true;
    }
    return sweepFlaggedAndKeep(pass, fixed, startC, key);
  }
  const int evaluations = evaluations_;
  {
    FaultWatch watch;
    sweepGridFlagged(pass, fixed, startC);
    if (!watch.faulted()) return true;
  }
  // A step was refused somewhere: the checked sweep finds where, and what
  // that evaluation gives.
  evaluations_ = evaluations;
  possibleResults_.clear();
  return false;
}

bool OperatingPointSearch::sweepFlaggedAndKeep(const Pass& pass, const FixedLC& fixed, float startC,
                                               const SweepKey& key) {
  // Which of the evaluated figures the sweep writes depends on where its
  // evaluations stop; one it never writes keeps the value from before it.
  // That value is no input of the sweep: an evaluation writes each figure
  // before it reads it (evaluate). So each starts as a mark that no
  // evaluation gives (a figure that is not finite is written as 0), and what
  // still holds the mark after the sweep was not written: it gets its value
  // back, and a sweep taken from the kept one leaves it alone too.
  constexpr std::uint32_t kUnwritten = 0x7fc05eedu;
  static_assert(std::size(kSweptFigures) == kSweptFigureCount);
  std::array<float, std::size(kSweptFigures)> before{};
  for (std::size_t i = 0; i < std::size(kSweptFigures); ++i) {
    before[i] = work_.*kSweptFigures[i];
    // A fixed C or L is an input.
    if ((i == kSweptC && fixed.c) || (i == kSweptL && fixed.l)) continue;
    work_.*kSweptFigures[i] = std::bit_cast<float>(kUnwritten);
  }
  const int evaluations = evaluations_;
  bool faulted = false;
  {
    FaultWatch watch;
    sweepGridFlagged(pass, fixed, startC);
    faulted = watch.faulted();
  }
  KeptSweep k(&keptMemory_);
  // Done before the fault is looked at, so that the marks are gone from work_ even when the
  // checked sweep has to take over.
  for (std::size_t i = 0; i < std::size(kSweptFigures); ++i) {
    float& figure = work_.*kSweptFigures[i];
    // The mark is a NaN, which is unequal even to itself, so only its bits can be compared.
    if (std::bit_cast<std::uint32_t>(figure) == kUnwritten) {
      figure = before[i];
    } else {
      k.written |= 1u << i;
      k.figures[i] = figure;
    }
  }
  // A faulted sweep is not kept, because its figures may come from a refused step.
  if (faulted) {
    evaluations_ = evaluations;
    possibleResults_.clear();
    return false;
  }
  k.results.assign(possibleResults_.begin(), possibleResults_.end());
  k.evaluations = evaluations_ - evaluations;
  k.failed = calculationFailed_;
  keptSweeps_.emplace(key, std::move(k));
  return true;
}

// Collects everything that can change a sweep's outcome into 25 words. A further input read by
// evaluate or sweepGrid has to be added here, or a kept sweep would be returned for a different
// question.
OperatingPointSearch::SweepKey OperatingPointSearch::sweepKey(const Pass& pass, const FixedLC& fixed,
                                                              float startC) const {
  const OperatingPointWork& w = work_;
  const int target = selection_.currentTarget();
  SweepKey key;
  std::size_t at = 0;
  const auto put = [&](float v) { key.bits[at++] = std::bit_cast<std::uint32_t>(v); };
  for (float v : {w.preheatBus, w.preheatCurrent, w.runBus, w.maxIgnitionVoltage, w.lampVoltage, w.lampPower,
                  w.ballastRunFrequency, w.maxPreheatVoltage, w.minLampVoltage, w.minLampPower, w.minDimming,
                  w.minBus, startC})
    put(v);
  // A free L or C is the sweep's own from its first step.
  put(fixed.l ? w.l : 0.0f);
  put(fixed.c ? w.c : 0.0f);
  // Missing places are filled with -1, which is no capacitance, so lists of different length give
  // different keys.
  for (std::size_t i = 0; i < 8; ++i) put(i < possibleCValues_.size() ? csng(possibleCValues_[i]) : -1.0f);
  key.bits[at++] = static_cast<std::uint32_t>(freeCount_);
  // One bit for each yes or no. A dimming target in current mode with nothing fixed gives 1 + 8 =
  // 9. The last two bits also tell a free L or C from a fixed one, whatever value was put above.
  key.bits[at++] = (ic::isDimmingTarget(target) ? 1u : 0u) | (ic::isStartCapTarget(target) ? 2u : 0u) |
                   (pass.startCap ? 4u : 0u) | (pass.currentMode ? 8u : 0u) | (fixed.l ? 16u : 0u) |
                   (fixed.c ? 32u : 0u);
  assert(at == key.bits.size());
  return key;
}

std::size_t OperatingPointSearch::SweepKeyHash::operator()(const SweepKey& k) const noexcept {
  std::uint64_t h = 0xcbf29ce484222325u;  // FNV-1a over the words
  for (std::uint32_t word : k.bits) {
    h ^= word;
    h *= 0x100000001b3u;
  }
  return static_cast<std::size_t>(h);
}

void OperatingPointSearch::keepSweeps(bool kept) {
  keepSweeps_ = kept;
  sweepsTaken_ = 0;
  if (kept) return;
  // Swapped for an empty table, not cleared: a cleared table keeps its
  // buckets, which live in the blocks given back below.
  std::pmr::unordered_map<SweepKey, KeptSweep, SweepKeyHash>(&keptMemory_).swap(keptSweeps_);
  // Safe only after the swap: the temporary that took over the old table is destroyed at the end
  // of that statement, while its memory still exists.
  keptMemory_.release();
}

// Needs at least one result. Without the margin rule the last one wins, which is the one with the
// largest inductance. With it, margins of 5000, 8000 and 8000 Hz give index 1.
int OperatingPointSearch::choose(int t) const {
  if (!choosesByMargin(t)) return static_cast<int>(possibleResults_.size()) - 1;
  // The widest ignition margin; the first of equal margins.
  int chosen = 0;
  float best = ignitionMargin(possibleResults_[0]);
  for (size_t i = 1; i < possibleResults_.size(); ++i) {
    const float margin = ignitionMargin(possibleResults_[i]);
    if (margin > best) {
      best = margin;
      chosen = static_cast<int>(i);
    }
  }
  return chosen;
}

// Sweeps, chooses, and for a start-capacitor target repeats with ever smaller capacitors while the
// chosen run frequency lies above ignition. Returns nothing if the sweep could not run, and index
// -1 if it ran and found no candidate.
std::optional<OperatingPointSearch::Choice> OperatingPointSearch::sweepAndChoose(Pass& pass, const FixedLC& fixed) {
  // In nanofarads. It has an effect only for start-capacitor targets with C free.
  float startC = 6.8f;
  std::vector<PossibleResult> previous;
  int previousChosen = -1;
  for (;;) {
    if (!sweep(pass, fixed, startC)) return std::nullopt;
    if (possibleResults_.empty()) {
      // A smaller start capacitor that finds nothing leaves the solution of
      // the larger one standing.
      if (previousChosen < 0) return Choice{-1, false};
      possibleResults_ = std::move(previous);
      return Choice{previousChosen, false};
    }
    // A lone result is taken as it is. Marked as single, it is neither retried with a smaller
    // capacitor nor with a lower preheat current.
    if (possibleResults_.size() == 1) return Choice{0, true};
    const int chosen = choose(pass.target);
    if (lowerStartCapacitor(pass, fixed, chosen, startC)) {
      // Kept before the next sweep clears possibleResults_, as the index chosen here is valid only
      // for this list.
      previous = possibleResults_;
      previousChosen = chosen;
      continue;
    }
    return Choice{chosen, false};
  }
}

// Moves startC one value down the list and asks for another sweep. The steps are 6.8, 5.6, 4.7,
// 3.9 and 3.3, after which it returns false, so the repetition ends. startC changes only when the
// answer is true.
bool OperatingPointSearch::lowerStartCapacitor(const Pass& pass, const FixedLC& fixed, int chosen,
                                               float& startC) const {
  const PossibleResult& r = possibleResults_[static_cast<size_t>(chosen)];
  if (!pass.startCap || fixed.c || !(r.frun > r.fign)) return false;
  const double lower = findNextLowestCFromPossibleCValues(startC);
  if (lower < 0) return false;
  startC = csng(lower);
  return true;
}

// Eases the conditions in turn: first the bus voltage, then the ballast frequency, and only then
// is the user told that nothing was found.
OperatingPointSearch::Retry OperatingPointSearch::retryAfterNoSolution(Pass& pass) {
  OperatingPointWork& w = work_;
  // With a PFC input the bus is left as entered. Without one it is raised in work_ only, so the
  // form keeps the user's value.
  if (!isPfcInput()) {
    pass.busRaised = true;
    if (w.runBus < 350) {
      // Goes to the next multiple of ten above the present value: 325 and 320 both become 330.
      // Because it always rises, the attempts end at 350 V or more.
      w.runBus = toFloat((wholePart(Num(w.runBus) / 10.0) + 1.0) * 10.0);
      return Retry::Again;
    }
  }
  // Happens once at most: the new pass reads 30 kHz back as 30000, which is no longer above the
  // limit. That pass also starts again from the bus voltage in the form.
  if (isFixedBallastTarget(pass.target) && w.ballastRunFrequency > 30000) {
    field("ballast_run_frequency").setValue(Value::fromInt(30));
    return Retry::NewPass;
  }
  message(QStringLiteral("No solution found. Try the following:") + kCrLf + kCrLf +
              QStringLiteral("1) Increase DC Bus Voltage") + kCrLf +
              QStringLiteral("2) Decrease ballast run frequency") + kCrLf +
              QStringLiteral("3) Decrease preheat current"),
          msg::Ok, 3);
  return Retry::GiveUp;
}

// In voltage mode evaluate does not reject a high preheat voltage, so it is dealt with here by
// lowering the current and sweeping again. Each step takes off 0.02, for example 0.35 to 0.33, and
// the steps stop once the current is 0.04 or less.
bool OperatingPointSearch::lowerPreheatCurrent(const Pass& pass, const Choice& choice) {
  OperatingPointWork& w = work_;
  const PossibleResult& best = possibleResults_[static_cast<size_t>(choice.index)];
  const bool tooHigh = !choice.single && pass.heating == kVoltageMode && !pass.startCap &&
                       best.vph >= preheatVoltageLimit(w) && w.preheatCurrent > 0.04f;
  if (!tooHigh) return false;
  w.preheatCurrent = toFloat(Num(w.preheatCurrent) - 0.02);
  return true;
}

// Expects a target with traits, which runPass has made sure of. A preheat frequency of 60000 Hz
// gives 102000 under the 1.7 rule and 85000 under the 25k rule. Without a matching rule the former
// value stays.
float OperatingPointSearch::startFrequency(int t, const OperatingPointWork& w) {
  float f = w.startFrequency;
  switch (ic::targetTraits(t)->startFrequency) {
    case ic::StartFrequencyRule::PreheatTimes1_7: f = toFloat(Num(w.preheatFrequency) * 1.7); break;
    case ic::StartFrequencyRule::Fixed100k: f = 100000; break;
    case ic::StartFrequencyRule::RunTimes2_5: f = toFloat(Num(w.runFrequency) * 2.5); break;
    case ic::StartFrequencyRule::PreheatPlus25k: f = toFloat(Num(w.preheatFrequency) + 25000.0); break;
  }
  return f;
}

void OperatingPointSearch::writeResults(int t) {
  const OperatingPointWork& w = work_;
  if (isPfcInput())
    sizePfcStage(advanced_, selection_, messenger_,
                 PfcSizingInputs{t, w.runBus, vinNom_, w.minInputVoltage, w.maxInputVoltage, w.runFrequency});
  else
    // A selection clears the input power; without a PFC stage to size it
    // would stay empty, and the DC input's transformer designer, which
    // takes the ballast's power from it, would find nothing to wind for.
    restoreInputPower(advanced_, selection_);
  writeOutputs(t);
  // Called after writeOutputs, so the fields already hold the new figures when the hook runs.
  if (hooks_.addCalculationRecord) hooks_.addCalculationRecord();
  ++localCounter_;
}

// With no option hook the graph counts as wanted. With the option off, a graph already on screen
// is still redrawn, unless graphHeld_ is set, so that it does not go on showing old figures.
void OperatingPointSearch::showGraph() {
  const bool graphWanted = hooks_.optionTicked ? hooks_.optionTicked(QStringLiteral("display_graph_op_after_calculate"))
                                               : true;
  const bool graphShown = !graphHeld_ && graph_->operatingPointGraphVisible();
  if (!graphWanted && !graphShown) return;
  if (graph_->operatingPointGraphAvailable())
    graph_->drawOperatingPointGraph();
  else if (!graphUnavailableSaid_) {
    // The user is told once, not after every calculation.
    graphUnavailableSaid_ = true;
    message(QStringLiteral("The operating-point graph is not available in this version"), msg::Ok, 0);
  }
}

OperatingPointSearch::Warnings OperatingPointSearch::warnings(const Pass& pass) const {
  const OperatingPointWork& w = work_;
  const int t = pass.target;
  Warnings out;
  // While L or C is free, evaluate rejects candidates over this limit, so the warning arises only
  // when both are fixed. The same holds for the low run frequency below.
  if (pass.currentMode && !pass.startCap && w.preheatVoltage >= preheatVoltageLimit(w))
    out.texts << QStringLiteral("The preheat voltage is significantly higher than the Maximum preheat voltage for the "
                                "selected lamp");
  if (w.runFrequency < w.ballastRunFrequency)
    out.texts << QStringLiteral("The run frequency is significantly lower than the Ballast run frequency");
  // Can follow a search that found nothing at 40 kHz and was repeated with the ballast frequency
  // lowered to 30.
  if (isFixedBallastTarget(t) && w.runFrequency < 40000)
    out.texts << QStringLiteral(
        "The running frequency is lower than 40kHz. Operating frequency above 40KHz is preferable for ballast "
        "applications. It is suggested to manually enter values for L and C to increase the run frequency.");
  if (pass.busRaised)
    out.texts << QStringLiteral("The circuit may be operating too close to resonance. Hard-switching of the "
                                "half-bridge may occur. Resonant tank capacitor may need to be increased for "
                                "zero-voltage switching.") +
                     QStringLiteral("¬The operating points were calculated for a DC bus voltage of %1 V instead of %2 V.")
                         .arg(vbfmt::format(static_cast<double>(w.runBus), QStringLiteral("0"), locale()),
                              vbfmt::format(static_cast<double>(pass.busRead), QStringLiteral("0"), locale()));
  if (pass.startCap && w.runFrequency > 70000)
    out.texts << QStringLiteral("The %1 maximum run frequency of 70kHz has been exceeded (").arg(icName(t)) +
                     vbfmt::format((Num(w.runFrequency) / 1000.0).v(), QStringLiteral("0.00"), locale()) +
                     QStringLiteral(" kHz)");
  // A gap of 1300 Hz counts as large: with ignition at 50000 Hz the run frequency has to reach
  // 51300. The advice further down is given only from there on.
  const bool highRun = w.runFrequency >= toFloat(Num(w.ignitionFrequency) + 1300.0);
  // A start-capacitor sweep keeps the last capacitor's result when no smaller
  // one helps, so it can end with the run frequency above the ignition
  // frequency: the frequency sweep then stops before it reaches ignition.
  // The IC's own advice for a large gap, where it has one, says it already.
  const bool adviceGiven = highRun && ic::targetTraits(t)->highRunAdvice != ic::HighRunAdvice::None;
  // Also covers a gap below 1300 Hz, such as 50500 against 50000, which the advice below would
  // pass over.
  if (pass.startCap && !adviceGiven && w.runFrequency > w.ignitionFrequency)
    out.texts << QStringLiteral("The run frequency (%1 kHz) is higher than the ignition frequency (%2 kHz), so the "
                                "lamp will not ignite during the frequency sweep. You need to manually enter values "
                                "for L and C to bring FRun below FIgn")
                     .arg(vbfmt::format((Num(w.runFrequency) / 1000.0).v(), QStringLiteral("0.00"), locale()),
                          vbfmt::format((Num(w.ignitionFrequency) / 1000.0).v(), QStringLiteral("0.00"), locale()));
  if (!highRun) return out;

  const QString head = QStringLiteral("The running frequency is significantly higher than the ignition frequency.");
  const QString manual = QStringLiteral("1) Manually enter values for L and C to increase FRun higher than FIgn");
  auto cannot = [&](const char* ic) {
    return head + QStringLiteral("¬This solution cannot be implemented with the %1.¬¬Options available:¬").arg(ic) +
           kCrLf + manual;
  };
  switch (ic::targetTraits(t)->highRunAdvice) {
    case ic::HighRunAdvice::OtherIcOrVoltageMode:
      out.texts << cannot(icName(t)) + kCrLf +
                       QStringLiteral("2) Select the %1 HVIC that support FRun > FIgn").arg(ic::targetTraits(t)->advisedIc) +
                       (pass.currentMode ? kCrLf + QStringLiteral("3) Select Voltage Mode Preheat") : QString());
      // Voltage mode is offered only to a design that is in current mode, so a pass already in
      // voltage mode cannot lead to the same question again.
      out.offerVoltageMode = pass.currentMode;
      break;
    case ic::HighRunAdvice::VoltageMode:
      out.texts << cannot(icName(t)) +
                       (pass.currentMode ? kCrLf + QStringLiteral("2) Select Voltage Mode Preheat") : QString());
      out.offerVoltageMode = pass.currentMode;
      break;
    case ic::HighRunAdvice::ManualLc:
      out.texts << head +
                       QStringLiteral(" You need to manually enter values for L and C to increase FRun higher than FIgn");
      out.offerVoltageMode = pass.currentMode;
      break;
    case ic::HighRunAdvice::None:
      break;
  }
  return out;
}

// Shows the completion text and the warnings in one box. Returns true only if voltage mode was
// offered and the user said Yes.
bool OperatingPointSearch::report(bool advancedCalculation, const Warnings& warnings) {
  const OperatingPointWork& w = work_;
  QString warning = warnings.texts.join(kCrLf + kCrLf);
  const bool warned = !warning.isEmpty();
  QString status;
  if (advancedCalculation) {
    // Without a counter hook the number comes from localCounter_, which writeResults has already
    // raised for this calculation.
    const int counter = hooks_.calculationCounter ? hooks_.calculationCounter() : localCounter_;
    status = QStringLiteral("Calculation %1 Complete").arg(counter) + kCrLf + kCrLf +
             QStringLiteral("Ballast Run Frequency = ") +
             vbfmt::format((Num(w.runFrequency) / 1000.0).v(), QStringLiteral("#########0.0"), locale()) +
             QStringLiteral("kHz");
    if (warned) warning = QStringLiteral("¬¬Warning: ") + warning;
  }
  const bool completeWanted =
      hooks_.optionTicked && hooks_.optionTicked(QStringLiteral("display_calculation_complete_message"));
  // Warnings are shown in any case, the plain completion text only after an advanced calculation
  // with the option ticked. An offer of voltage mode is shown regardless, because it needs an
  // answer.
  const bool show = (advancedCalculation && completeWanted) || warned;
  if (!warnings.offerVoltageMode) {
    if (show) message(status + warning, msg::Ok, warned ? 3 : 1);
    return false;
  }
  return message(status + warning + QStringLiteral("¬¬Do you wish to retry the calculation in voltage mode ?"),
                 msg::YesNo, 0) == msg::Yes;
}

OperatingPointSearch::Flow OperatingPointSearch::switchToVoltageModeTwin() {
  double idText = -1;
  const QString id = hooks_.currentConfigurationId ? hooks_.currentConfigurationId()
                                                   : QString::number(selection_.currentConfiguration());
  // The id may arrive as text from the hook, so one that is no number becomes -1.
  if (!vb::parseNumber(id, &idText)) idText = -1;
  // Checked before the cast, because converting a double that does not fit into an int is
  // undefined. An id such as 12.5 is turned down and has no twin.
  const int twin = idText == std::trunc(idText) && std::abs(idText) < catalogue::kConfigurationCount
                       ? catalogue::voltageModeTwin(static_cast<int>(idText))
                       : -1;
  if (twin < 0) return Flow::Done;
  if (!hooks_.itemSelect) {
    message(QStringLiteral("The lamp configuration cannot be switched in this version"), msg::Ok, 0);
    return Flow::Done;
  }
  hooks_.itemSelect(KindConfiguration, twin);
  // Recalculate only when the switch really happened; otherwise the same
  // question would come back for ever.
  return selection_.currentConfiguration() == twin ? Flow::NewPass : Flow::Done;
}

// Copies the figures of work_ to the form. Dimming targets have fields of their own for the two
// ends of the range, so the run frequency goes to max_frequency there and to run_frequency
// otherwise.
void OperatingPointSearch::writeOutputs(int t) {
  const OperatingPointWork& w = work_;
  auto set = [this](const char* name, float v) { field(name).setValue(Value(v)); };
  set("start_frequency", w.startFrequency);
  set("preheat_frequency", w.preheatFrequency);
  set("ignition_frequency", w.ignitionFrequency);
  set("resonance_frequency", w.resonanceFrequency);
  set("preheat_voltage", w.preheatVoltage);
  set("ignition_current", w.ignitionCurrent);
  if (ic::isDimmingTarget(t)) {
    set("lamp_resistance_max", w.lampResistance);
    set("lamp_resistance_min", w.minLampResistance);
    set("max_frequency", w.runFrequency);
    set("min_frequency", w.minRunFrequency);
    set("PhiMaxValue", w.phiMax);
    set("PhiMinValue", w.phiMin);
  } else {
    set("run_frequency", w.runFrequency);
    set("lamp_resistance", w.lampResistance);
  }
  // A fixed C or L stays exactly as the user typed it. A found one goes back to the form's units:
  // 4.7e-9 F becomes about 4.7, and 0.002 H becomes 2.
  if (!field("CValue").isFixed()) field("CValue").setValue(Value((Num(w.c) * 1e9).v()));
  if (!field("LValue").isFixed()) field("LValue").setValue(Value(toFloat(Num(w.l) * 1000.0)));
}

}  // namespace orv
