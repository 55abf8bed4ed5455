// The steps of the lanes, for one width of vector: included once by each
// of the files that compile it for a kind of vector unit, with ORV_LANES
// the number of lanes and ORV_LANES_NAMESPACE the namespace of that kind's
// stepToEnd. Nothing else includes it.
#if !defined(ORV_LANES) || !defined(ORV_LANES_NAMESPACE)
#error "startup_lanes_kernel.h needs ORV_LANES and ORV_LANES_NAMESPACE"
#endif

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

#include "core/vector_state.h"
#include "graphs/startup_lanes.h"
#include "graphs/startup_simulation.h"

// Compiled for a vector unit that not every processor has, this file must
// leave no function behind that the rest of the program could take for its
// own: a function of a header (a template, an inline member) that the steps
// called and the compiler did not inline would be emitted here, in this
// file's instructions, and the linker may keep this copy for every caller.
// So the steps use nothing of the standard library's or Qt's but their
// types and constants, and a test checks the compiled files for any such
// function (cmake/check_lane_objects.cmake).
//
// The helpers below pass whole vectors by value; all of them are inlined
// into the one function that steps the lanes, so no call between separately
// compiled code passes one, and the note on how it would is moot.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::graphs::lanes::ORV_LANES_NAMESPACE {

namespace {

constexpr int kLanes = ORV_LANES;
typedef double VD __attribute__((vector_size(kLanes * sizeof(double))));
typedef std::int64_t VI __attribute__((vector_size(kLanes * sizeof(double))));

[[gnu::always_inline]] inline VD splat(double x) { return VD{} + x; }

// Which lanes a condition holds in, and the choice between two vectors by
// it, lane by lane. Chosen by the vector unit's own means: the language's
// choice between vectors became a branch per lane.
#if ORV_LANES == 8
// Eight lanes keep a condition in a mask register, a bit a lane: a
// comparison writes one, a choice and a test read it, and no vector
// register holds it.
struct VM {
  __mmask8 k = 0;
  [[gnu::always_inline]] bool lane(int i) const { return (k >> i) & 1; }
  [[gnu::always_inline]] void set(int i, bool b) { k = __mmask8((k & ~(1u << i)) | (unsigned(b) << i)); }
};
[[gnu::always_inline]] inline VM operator&(VM a, VM b) { return {__mmask8(a.k & b.k)}; }
[[gnu::always_inline]] inline VM operator|(VM a, VM b) { return {__mmask8(a.k | b.k)}; }
[[gnu::always_inline]] inline VM operator~(VM a) { return {__mmask8(~a.k)}; }
[[gnu::always_inline]] inline bool any(VM m) { return m.k != 0; }
[[gnu::always_inline]] inline VD pick(VM m, VD a, VD b) { return _mm512_mask_blend_pd(m.k, b, a); }
// The comparisons as the language's: ordered, but for inequality.
[[gnu::always_inline]] inline VM lt(VD a, VD b) { return {_mm512_cmp_pd_mask(a, b, _CMP_LT_OS)}; }
[[gnu::always_inline]] inline VM le(VD a, VD b) { return {_mm512_cmp_pd_mask(a, b, _CMP_LE_OS)}; }
[[gnu::always_inline]] inline VM gt(VD a, VD b) { return {_mm512_cmp_pd_mask(a, b, _CMP_GT_OS)}; }
[[gnu::always_inline]] inline VM ge(VD a, VD b) { return {_mm512_cmp_pd_mask(a, b, _CMP_GE_OS)}; }
[[gnu::always_inline]] inline VM ne(VD a, VD b) { return {_mm512_cmp_pd_mask(a, b, _CMP_NEQ_UQ)}; }
#else
// Fewer lanes keep a condition in a vector, each lane all ones (true) or
// all zeros, and choose bit by bit.
struct VM {
  VI v{};
  [[gnu::always_inline]] bool lane(int i) const { return v[i] != 0; }
  [[gnu::always_inline]] void set(int i, bool b) { v[i] = b ? -1 : 0; }
};
[[gnu::always_inline]] inline VM operator&(VM a, VM b) { return {a.v & b.v}; }
[[gnu::always_inline]] inline VM operator|(VM a, VM b) { return {a.v | b.v}; }
[[gnu::always_inline]] inline VM operator~(VM a) { return {~a.v}; }
// Halves folded onto each other in the registers, not lane by lane
// through memory.
[[gnu::always_inline]] inline bool any(VM m) {
  typedef std::int64_t V2 __attribute__((vector_size(2 * sizeof(std::int64_t))));
#if ORV_LANES == 4
  const V2 b = __builtin_shufflevector(m.v, m.v, 0, 1) | __builtin_shufflevector(m.v, m.v, 2, 3);
#elif ORV_LANES == 2
  const V2 b = m.v;
#else
#error "ORV_LANES must be 2, 4 or 8"
#endif
  return (b[0] | b[1]) != 0;
}
[[gnu::always_inline]] inline VD pick(VM m, VD a, VD b) {
  return reinterpret_cast<VD>((m.v & reinterpret_cast<VI>(a)) | (~m.v & reinterpret_cast<VI>(b)));
}
[[gnu::always_inline]] inline VM lt(VD a, VD b) { return {a < b}; }
[[gnu::always_inline]] inline VM le(VD a, VD b) { return {a <= b}; }
[[gnu::always_inline]] inline VM gt(VD a, VD b) { return {a > b}; }
[[gnu::always_inline]] inline VM ge(VD a, VD b) { return {a >= b}; }
[[gnu::always_inline]] inline VM ne(VD a, VD b) { return {a != b}; }
#endif
[[gnu::always_inline]] inline VM& operator&=(VM& a, VM b) { return a = a & b; }
[[gnu::always_inline]] inline VM& operator|=(VM& a, VM b) { return a = a | b; }
[[gnu::always_inline]] inline VM lt(VD a, double b) { return lt(a, splat(b)); }
[[gnu::always_inline]] inline VM le(VD a, double b) { return le(a, splat(b)); }
[[gnu::always_inline]] inline VM gt(VD a, double b) { return gt(a, splat(b)); }
[[gnu::always_inline]] inline VM ge(VD a, double b) { return ge(a, splat(b)); }
[[gnu::always_inline]] inline VM ne(VD a, double b) { return ne(a, splat(b)); }
[[gnu::always_inline]] inline VM pickMask(VM m, VM a, VM b) { return (m & a) | (~m & b); }

// std::max(a, b) and std::min(a, b), lane by lane, ties and all. The
// processor's own maximum and minimum take the second operand where the
// first is not the larger (smaller): (b > a) ? b : a, as the library's
// !(a < b) ? a : b, NaNs and signed zeros alike; one operation where the
// choice took a comparison and a choice.
#if ORV_LANES == 8
// (Their builtins with every lane's result kept: the intrinsics' own leave
// a vector the compiler takes for one read before it is set.)
[[gnu::always_inline]] inline VD maxOf(VD a, VD b) {
  return __builtin_ia32_maxpd512_mask(b, a, VD{}, 0xff, _MM_FROUND_CUR_DIRECTION);
}
[[gnu::always_inline]] inline VD minOf(VD a, VD b) {
  return __builtin_ia32_minpd512_mask(b, a, VD{}, 0xff, _MM_FROUND_CUR_DIRECTION);
}
#elif ORV_LANES == 4
[[gnu::always_inline]] inline VD maxOf(VD a, VD b) { return _mm256_max_pd(b, a); }
[[gnu::always_inline]] inline VD minOf(VD a, VD b) { return _mm256_min_pd(b, a); }
#else
[[gnu::always_inline]] inline VD maxOf(VD a, VD b) { return _mm_max_pd(b, a); }
[[gnu::always_inline]] inline VD minOf(VD a, VD b) { return _mm_min_pd(b, a); }
#endif
// std::clamp(x, lo, hi) as the library writes it: min(max(x, lo), hi).
[[gnu::always_inline]] inline VD clampOf(VD x, VD lo, VD hi) { return minOf(maxOf(x, lo), hi); }
[[gnu::always_inline]] inline VD fabsOf(VD x) {
  const VI noSign = VI{} + INT64_MAX;
  return reinterpret_cast<VD>(reinterpret_cast<VI>(x) & noSign);
}
// The lanes whose carrier is on the fast side of its half-way point:
// below it rising, above it falling. One comparison of the carrier with its
// sign turned where it falls (-u < -0.5 just where u > 0.5, and NaN in
// neither), not two and a choice between them: the choice of masks took
// them through the integer registers and back, on the chain from one
// step's carrier to the next.
[[gnu::always_inline]] inline VM onFastSide(VD u, VM rising) {
  // The sign bit alone (splat(-0.0) is 0.0 + -0.0, which is +0.0).
  const VD signBit = reinterpret_cast<VD>(VI{} + INT64_MIN);
  const VI turn = reinterpret_cast<VI>(pick(rising, VD{}, signBit));
  const auto turned = [turn](VD x) { return reinterpret_cast<VD>(reinterpret_cast<VI>(x) ^ turn); };
  return lt(turned(u), turned(splat(0.5)));
}
// Whether a figure is finite in single precision: below the half-way point
// between the largest float and the next power of two, from which rounding
// to nearest gives inf (NaN is below nothing).
[[gnu::always_inline]] inline VM finiteStored(VD x) { return lt(fabsOf(x), 0x1.ffffffp+127); }

// The stages the steps are compiled for: any mix of runs, every run in its
// preheat, every run past it.
constexpr int kMixed = 0, kPreheats = 1, kSweeps = 2;
template <int K>
struct Stage {
  static constexpr int kValue = K;
};

// The lanes' runs, a field of each in one vector. Their own struct, apart
// from the lanes' runs below, so that the loop can hold a copy of them in
// its registers: the runs' array, indexed lane by lane, keeps what holds it
// in memory, and a step then stored most of its vectors there.
struct Figures {
  // The runs' figures.
  VM noPreheat{}, preheating{};
  VD freqStart{}, preheatSweepPerUs{}, busPreheat{};
  VD ampsPerVolt{}, sweepPerUs{}, lampK{}, fastPerS{}, deadTimeS{}, freqFrom{}, freqRun{}, ramp{}, sweepStart{},
      busIgnition{}, busRun{}, ignitionVoltage{}, lampR{};
  // The state.
  VD time{}, hundredths{}, freqKHz{}, carrier{}, gateLevel{}, nodeUnclamped{}, vin{}, il{}, vcdc{}, ir{}, vr{},
      vseries{}, carrierBus{}, lampRNow{}, lampSide{}, vrMin{}, vrMax{}, runStart{}, endTime{}, peakChokeA{},
      peakCapacitorV{}, windowPeakChokeA{}, windowPeakCapacitorV{};
  VM rangeOpen{}, running{}, crossingFound{};
  VM live{};
};

// The figures, and which run each lane holds.
struct Lanes : Figures {
  SweepRun* run[kLanes] = {};
  // The loop's step at which the first of the runs reaches the most steps
  // a run may take.
  std::int64_t firstLimit = 0;
  void setFirstLimit() {
    firstLimit = INT64_MAX;
    for (int i = 0; i < kLanes; ++i)
      if (run[i] && firstStep[i] + kMaxSamples < firstLimit) firstLimit = firstStep[i] + kMaxSamples;
  }
  std::int64_t firstStep[kLanes] = {};  // the step of the lanes' loop each run came in at

  // The peaks are kept in double precision and rounded as a sample keeps
  // them when the run leaves: rounding never turns a larger figure into a
  // smaller one, so the rounded peak is the peak of the rounded figures,
  // as the run's own step takes it.
  static double stored(double x) { return double(static_cast<float>(x)); }

  void load(int i, SweepRun* r, std::int64_t step) {
    run[i] = r;
    firstStep[i] = step - r->n;
    live.set(i, true);
    noPreheat.set(i, r->noPreheat), preheating.set(i, r->preheating);
    freqStart[i] = r->freqStart, preheatSweepPerUs[i] = r->preheatSweepPerUs, busPreheat[i] = r->busPreheat;
    ampsPerVolt[i] = r->ampsPerVolt, sweepPerUs[i] = r->sweepPerUs, lampK[i] = r->lampK, fastPerS[i] = r->fastPerS;
    deadTimeS[i] = r->deadTime * 1e-6;
    freqFrom[i] = r->freqFrom, freqRun[i] = r->freqRun, ramp[i] = r->ramp, sweepStart[i] = r->sweepStart;
    busIgnition[i] = r->busIgnition, busRun[i] = r->busRun, ignitionVoltage[i] = r->ignitionVoltage;
    lampR[i] = r->lampR;
    time[i] = r->time, hundredths[i] = r->hundredths, freqKHz[i] = r->freqKHz, carrier[i] = r->carrier;
    gateLevel[i] = r->gateLevel, nodeUnclamped[i] = r->nodeUnclamped, vin[i] = r->vin, il[i] = r->il;
    vcdc[i] = r->vcdc, ir[i] = r->ir, vr[i] = r->vr, vseries[i] = r->vseries;
    carrierBus[i] = r->carrierBus, lampRNow[i] = r->lampRNow, lampSide[i] = r->lampSide, vrMin[i] = r->vrMin,
    vrMax[i] = r->vrMax;
    runStart[i] = r->runStart, endTime[i] = r->endTime;
    peakChokeA[i] = r->peakChokeA, peakCapacitorV[i] = r->peakCapacitorV;
    windowPeakChokeA[i] = r->windowPeakChokeA, windowPeakCapacitorV[i] = r->windowPeakCapacitorV;
    rangeOpen.set(i, r->rangeOpen), running.set(i, r->running), crossingFound.set(i, r->crossingFound);
  }

  // What the run's result needs of its state; the lane is then free.
  void unload(int i, SweepRun::End end, std::int64_t step) {
    SweepRun* r = run[i];
    r->end = end;
    r->n = step - firstStep[i];
    r->failedAt = time[i];
    r->running = running.lane(i);
    r->carrierBus = carrierBus[i];
    r->peakChokeA = stored(peakChokeA[i]), r->peakCapacitorV = stored(peakCapacitorV[i]);
    r->windowPeakChokeA = windowPeakChokeA[i], r->windowPeakCapacitorV = windowPeakCapacitorV[i];
    run[i] = nullptr;
    live.set(i, false);
  }
};

}  // namespace

// Each step below is Run::stageRules and Run::step of the sweep and run
// stages, operation for operation: a change to either is a change to both.
// Compiled once for each kind of vector unit, the processor's chosen when
// the program starts; the operations are the same in each.
void stepToEnd(SweepRun* const* runs, std::size_t count) {
  SweepRun* const* next = runs;
  SweepRun* const* const last = runs + count;
  Lanes L;
  std::int64_t step = 0;
  auto fill = [&](int i) {
    if (next != last)
      L.load(i, *next++, step);
    else
      L.run[i] = nullptr, L.live.set(i, false);
  };
  for (int i = 0; i < kLanes; ++i) fill(i);
  L.setFirstLimit();
  clearUpperVectorState();

  constexpr double kStepS = kStepUs * 1e-6;
  for (;;) {
    // A run whose next step is past its end has finished; one that has
    // taken the most steps a run may take has failed.
    for (bool refilled = true; refilled;) {
      refilled = false;
      const VM over = L.live & ~lt(L.time, L.endTime);
      if (!any(over) && step < L.firstLimit) break;
      for (int i = 0; i < kLanes; ++i) {
        if (!L.run[i]) continue;
        SweepRun::End end;
        if (over.lane(i))
          end = SweepRun::End::Finished;
        else if (step - L.firstStep[i] >= kMaxSamples)
          end = SweepRun::End::TooLong;
        else
          continue;
        L.unload(i, end, step);
        fill(i);
        refilled = true;
      }
      L.setFirstLimit();
    }
    if (!any(L.live)) break;

    // A run without a preheat that has crossed zero current in its window
    // steps as any sweep from then on: what the window checks can change
    // nothing of it any more.
    L.noPreheat &= ~L.crossingFound;
    // The figures in registers while no lane changes its run; back in L
    // before any lane does.
    Figures F = L;
    // Whether any lane steps a preheat, whose window is searched.
    const bool preheats = any(F.preheating & F.live);
    // Every run in its preheat, or none, and none a run without a preheat
    // (as a batch's preheats and its sweeps are handed over): the steps are
    // also compiled for each of those, with the stage's masks as constants,
    // so that what only the other stage needs falls away. A lane without a
    // run steps as the others do; nothing of it is kept.
    const VM live = F.live;
    const int stage = !any(live & ~(F.preheating & ~F.running & ~F.noPreheat)) ? kPreheats
                      : !any(live & (F.preheating | F.noPreheat))                  ? kSweeps
                                                                                    : kMixed;
    const auto steps = [&](auto kind) __attribute__((always_inline)) {
      constexpr int kStage = decltype(kind)::kValue;
      for (;;) {
        const VD t = F.time;
        // The stage's rules: the bus, the frequency of the sweep, the lamp
        // voltage's range until ignition, the lamp's resistance after it.
        const VM wasRunning = kStage == kPreheats ? VM{} : F.running;
        VD bus = pick(wasRunning, F.busRun, F.busIgnition);
        const VD s1 = F.sweepStart;
        const VD swept = pick(le(t, s1 + F.ramp), F.freqFrom - F.sweepPerUs * (t - s1), F.freqRun);
        // In the preheat: its own frequency ramp over the first millisecond,
        // and its bus.
        const VM preheating = kStage == kPreheats ? ~VM{} : kStage == kSweeps ? VM{} : F.preheating;
        const VD preheatF = pick(le(t, 1000.0), F.freqStart - F.preheatSweepPerUs * t, F.freqFrom);
        const VD f = pick(preheating, preheatF, pick(lt(t, s1), F.freqKHz, swept));
        bus = pick(preheating, F.busPreheat, bus);
        const VM sweeping = ~wasRunning & ~preheating;
        const VD lastVr = F.vr;
        const VD lo = pick(F.rangeOpen, minOf(F.vrMin, lastVr), lastVr);
        const VD hi = pick(F.rangeOpen, maxOf(F.vrMax, lastVr), lastVr);
        const VD vrMin = pick(sweeping, lo, F.vrMin), vrMax = pick(sweeping, hi, F.vrMax);
        const VM ignites = sweeping & ge((hi - lo) / 2, F.ignitionVoltage);
        bus = pick(ignites, F.busRun, bus);
        const VD rs = F.runStart;
        // The lamp's resistance falls over the first 100 us of the run.
        const VM falling = wasRunning & le(t, rs + 100);
        const VD lampRNow = pick(
            wasRunning,
            any(falling) ? pick(falling, kUnignitedLampR + (F.lampR - kUnignitedLampR) * (t - rs) / 100, F.lampR) : F.lampR,
            F.lampRNow);

        // The step.
        const VD v = bus;
        const VD hz = 1000.0 * f;
        const VD lastIl = F.il;
        const VD pv = F.carrierBus;
        const VM pvOn = gt(pv, 0.0);
        const VM wasRising = ~pvOn | gt(F.gateLevel, 0.0);
        VD u = pick(pvOn, clampOf(F.carrier / pv, splat(0.0), splat(1.0)), splat(0.0));
        const VD slow = 0.5 * hz / (0.5 - F.deadTimeS * hz);
        const VD fast = F.fastPerS;
        const VM busOn = gt(v, 0.0);
        VM rising = wasRising;
        // Run::advanceCarrier, the lanes with a bus together. Its first
        // segment first: most steps end inside it in every lane.
        // What each slope moves the carrier in a whole step, and the reach
        // past which the step ends inside its segment, taken before the
        // carrier is known, off the chain of dependent steps that sets a
        // step's time: the product of the slope chosen is the product
        // chosen, and a negated product the product of the negated slope.
        const VD fastStep = fast * splat(kStepS), slowStep = slow * splat(kStepS);
        const VD fastReach = fastStep * (1 + kCarrierReachMargin), slowReach = slowStep * (1 + kCarrierReachMargin);
        // Both segments' moves and reaches are taken beside the choice
        // between them, not after it.
        const VM firstOnFast = onFastSide(u, rising);
        const VD movedFast = u + pick(rising, fastStep, -fastStep), movedSlow = u + pick(rising, slowStep, -slowStep);
        const VD end = pick(rising, splat(1.0), splat(0.0));
        const VM firstBeyond =
            pickMask(firstOnFast, gt(fabsOf(splat(0.5) - u), fastReach), gt(fabsOf(end - u), slowReach));
        if (!any(busOn & ~firstBeyond)) {
          u = pick(busOn, pick(firstOnFast, movedFast, movedSlow), u);
        } else {
          VD left = splat(kStepS);
          VM going = busOn;
          for (int segment = 0; segment < 8; ++segment) {
            going &= gt(left, 0.0);
            if (!any(going)) break;
            const VM onFast = onFastSide(u, rising);
            const VD slope = pick(onFast, fast, slow);
            const VD target = pick(onFast, splat(0.5), pick(rising, splat(1.0), splat(0.0)));
            const VD distance = fabsOf(target - u);
            const VM beyond = gt(distance, slope * left * (1 + kCarrierReachMargin));
            // Most steps end inside their segment in every lane: no division.
            const VD need = any(going & ~beyond) ? pick(beyond, splat(0.0), distance / slope) : splat(0.0);
            const VM endsHere = beyond | gt(need, left);
            const VM stops = going & endsHere;
            u = pick(stops, u + pick(rising, slope, -slope) * left, u);
            const VM crosses = going & ~endsHere;
            left = pick(crosses, left - need, left);
            u = pick(crosses, target, u);
            rising = pickMask(crosses & ~onFast, ~rising, rising);
            going &= ~stops;
          }
        }
        const VM inDeadTime = busOn & onFastSide(u, rising);
        const VD carrier = u * v;
        const VD gateLevel = pick(rising, v, splat(0.0));
        const VD il = F.il + (F.vin - F.vseries - F.vcdc - F.vr) * F.ampsPerVolt;
        const VD vseries = kSeriesR * il;
        const VM conducts = busOn & ~inDeadTime & ne(u, 0.5);
        const VD nodeUnclamped = pick(conducts, gateLevel, F.nodeUnclamped - (il + F.il) * kNodeVoltsPerAmp);
        const VD vin = clampOf(nodeUnclamped, splat(0.0), v);
        const VD vcdc = F.vcdc + (il + F.il) * kBlockingVoltsPerAmp;
        const VD k = F.lampK;
        const VM newR = F.live & ne(lampRNow, F.lampRNow);
        const VD lampSide = any(newR) ? pick(newR, 1.0 / (lampRNow + k), F.lampSide) : F.lampSide;
        const VD ir = (F.vr + k * (il + F.il - F.ir)) * lampSide;
        const VD vr = ir * lampRNow;

        // Checked as stored, as the run's own step checks them. Their sum
        // first: where it is below the limit each of them is (the rounded
        // sum of magnitudes is no smaller than the largest of them, and NaN
        // is below nothing), in one comparison instead of six in a row.
        // Only where it is not are they checked one by one, where the lanes
        // stop for a lane that may leave. Nothing of a step waits for the
        // check but whether the lanes stop: a run that overflows leaves
        // with the peaks it had before the step, and the other ways to
        // leave give way to it.
        const VM mayOverflow = F.live & ~finiteStored(((fabsOf(nodeUnclamped) + fabsOf(vcdc)) +
                                                        (fabsOf(carrier) + fabsOf(il))) +
                                                       (fabsOf(ir) + fabsOf(vr)));
        const auto finiteOneByOne = [&]() __attribute__((always_inline)) {
          return finiteStored(il) & finiteStored(vr) & finiteStored(ir) & finiteStored(nodeUnclamped) &
                 finiteStored(vcdc) & finiteStored(carrier);
        };
        // Without preheat the sweep must cross zero current in its window.
        const VM noPreheat = kStage == kMixed ? F.noPreheat : VM{};
        const VM window = noPreheat & ge(t, kRepeatWindowStartUs);
        const VM late = window & gt(t, kPreheatSimulatedUs);
        const VM noCrossing = F.live & late & ~F.crossingFound;
        const VM crossing = window & ~late & lt(F.il, 0.0) & ge(il, 0.0);
        // A lane that fails here leaves the lanes below with this step's time:
        // the rest of its state goes with it. Its peaks stay those of the steps
        // before an overflow, as the run's own step leaves them.
        // The preheat's samples from its repeat window on count towards the
        // peaks up to the block's end, where the run cuts them: their peaks
        // apart, taken at each end the block may have.
        const VM inWindow = preheating & ge(t, kRepeatWindowStartUs);
        const VM kept = F.live & inWindow;
        const VM counted = F.live & ~inWindow;
        const VD peaksBefore[4] = {F.peakChokeA, F.peakCapacitorV, F.windowPeakChokeA, F.windowPeakCapacitorV};
        F.peakChokeA = pick(counted, maxOf(F.peakChokeA, fabsOf(il)), F.peakChokeA);
        F.peakCapacitorV = pick(counted, maxOf(F.peakCapacitorV, fabsOf(vr)), F.peakCapacitorV);
        F.windowPeakChokeA = pick(kept, maxOf(F.windowPeakChokeA, fabsOf(il)), F.windowPeakChokeA);
        F.windowPeakCapacitorV = pick(kept, maxOf(F.windowPeakCapacitorV, fabsOf(vr)), F.windowPeakCapacitorV);
        F.crossingFound |= crossing;
        F.vrMin = vrMin, F.vrMax = vrMax;
        F.rangeOpen |= sweeping;
        F.running |= ignites;
        F.runStart = pick(ignites, t, F.runStart);
        F.endTime = pick(ignites, s1 + F.ramp + 1000, F.endTime);
        F.lampRNow = lampRNow, F.lampSide = lampSide;
        F.freqKHz = f;
        F.carrier = carrier, F.gateLevel = gateLevel;
        F.nodeUnclamped = nodeUnclamped, F.vin = vin;
        F.il = il, F.vseries = vseries, F.vcdc = vcdc;
        F.ir = ir, F.vr = vr;
        F.carrierBus = v;
        F.time = (F.hundredths + 5.0) / 100.0;
        F.hundredths = F.hundredths + 5.0;
        // Run::repeatSearch, at a rising zero of the current in the window:
        // one step in some hundreds.
        const VM rises = kept & lt(lastIl, 0.0) & ge(il, 0.0);
        if (kStage != kSweeps && preheats && any(rises)) {
          const VM finite = finiteOneByOne();
          for (int i = 0; i < kLanes; ++i) {
            if (!rises.lane(i) || !finite.lane(i)) continue;
            SweepRun* r = L.run[i];
            const std::int64_t n = step - L.firstStep[i];
            if (r->pointCount < r->pointCapacity)
              r->points[r->pointCount++] = {n,      t[i],          F.time[i], F.hundredths[i], f[i],   carrier[i],
                                            gateLevel[i], nodeUnclamped[i], vin[i],    il[i],           vcdc[i], ir[i],
                                            vr[i],  vseries[i],    v[i]};
            const float here = static_cast<float>(il[i] - vr[i]);
            if (!r->crossingFound) {
              r->crossingFound = true;
              r->repeatStart = n;
              r->reference = here;
              r->best = -1;
              continue;
            }
            const float d = __builtin_fabsf(r->reference - here);
            if (r->best < 0 || d < r->best) {
              r->repeatEnd = n;
              r->hasRepeat = true;
              r->best = d;
              r->blockPeakChokeA = F.windowPeakChokeA[i], r->blockPeakCapacitorV = F.windowPeakCapacitorV[i];
            }
          }
        }
        ++step;

        // The preheat ends after the step whose next time reaches its end.
        const VM preheatEnds = F.live & preheating & ge(F.time, kPreheatSimulatedUs);
        const VM leave = mayOverflow | noCrossing | preheatEnds;
        // Those and a run whose next step is past its end: the loop above
        // unloads it.
        // And a run without a preheat that has crossed zero current now: it
        // goes on as a sweep, and the lanes step as sweeps where they all
        // are.
        const VM sweepsOn = F.live & crossing;
        if (any(leave | sweepsOn | (F.live & ~lt(F.time, F.endTime))) || step >= L.firstLimit) {
          static_cast<Figures&>(L) = F;
          if (!any(leave)) break;
          const VM overflows = any(mayOverflow) ? mayOverflow & ~finiteOneByOne() : VM{};
          for (int i = 0; i < kLanes; ++i) {
            if (!L.run[i]) continue;
            if (overflows.lane(i) || noCrossing.lane(i)) {
              if (overflows.lane(i)) {
                L.peakChokeA[i] = peaksBefore[0][i], L.peakCapacitorV[i] = peaksBefore[1][i];
                L.windowPeakChokeA[i] = peaksBefore[2][i], L.windowPeakCapacitorV[i] = peaksBefore[3][i];
              }
              L.time[i] = t[i];  // the failed step's
              L.unload(i, overflows.lane(i) ? SweepRun::End::Overflow : SweepRun::End::NoCrossing, step - 1);
            } else if (preheatEnds.lane(i)) {
              L.unload(i, SweepRun::End::PreheatEnd, step);
            } else {
              continue;
            }
            fill(i);
          }
          L.setFirstLimit();
          break;
        }
      }
    };
    if (stage == kPreheats)
      steps(Stage<kPreheats>{});
    else if (stage == kSweeps)
      steps(Stage<kSweeps>{});
    else
      steps(Stage<kMixed>{});
  }
}

}  // namespace orv::graphs::lanes::ORV_LANES_NAMESPACE
