#include "magnetics/inductor_design.h"

#include <QStringList>

#include "catalogue/ic/pfc_zero_current.h"
#include "core/checked_num.h"
#include "core/vbnum.h"
#include "magnetics/design_constants.h"

namespace orv::magnetics {

using namespace design;
namespace msg = inductor_msg;

namespace {

constexpr double kFluxLimit = 0.3;    // T
constexpr double kGapStep = 0.1;      // mm
constexpr double kLargestFixedGap = 3;  // mm
// A gap within this much of a step from the core's maximum is a step from
// it: the search's gap is a sum of 0.1 mm steps in double.
constexpr double kGapSlack = 1e-6;  // mm

struct Evaluation {
  double al = 0;
  float turns = 0;
  float auxTurns = 0;
  float need = 0;
  double flux = 0;
};

// The auxiliary winding carries the detector's clamp current at most: the
// smallest wire wound takes it many times over.
Wire auxWire() { return wireFor(ic::zcd::kClampCurrent); }

class Designer {
 public:
  Designer(const InductorInputs& in, const std::vector<CoreRow>& cores, InductorResult& r)
      : cores_(cores), r_(r) {
    const Num l = Num(in.inductanceMh.toDouble()) / 1000;
    const Num ipk = in.peakCurrent.toDouble();
    const Num irun = in.runningCurrent.toDouble();
    // A choke of no inductance, or one that carries no current, has no
    // design: the turns and the flux would come out as zero.
    if (!(l > 0) || !(ipk > 0) || !(irun > 0)) throw VbError(VbError::InvalidCall);
    // The flux is that of the highest current the choke carries: a choke
    // whose current limit trips above the peak saturates before it trips
    // when its core is held below the limit only at the peak. A limit below
    // the peak does not lower it.
    const Num limit = in.limitCurrent.isEmpty() ? ipk : Num(in.limitCurrent.toDouble());
    if (!(limit > 0)) throw VbError(VbError::InvalidCall);
    l_ = l.v();
    fluxCurrent_ = (limit > ipk ? limit : ipk).v();
    wire_ = in.frequencyHz.isEmpty() ? wireFor(irun.v()) : wireFor(irun.v(), in.frequencyHz.toDouble());
    if (!in.busV.isEmpty() && !in.maxLineV.isEmpty()) {
      aux_ = true;
      busV_ = in.busV.toDouble();
      maxLineV_ = in.maxLineV.toDouble();
      auxWire_ = auxWire();
    }
  }

  void take(int row) {
    r_.coreRow = row;
    core_ = figuresOf(cores_[static_cast<size_t>(row)]);
  }

  Evaluation evaluate(double gap) const {
    Evaluation e;
    const Num mu = Num(kMuInitial) / (1 + kMuInitial * Num(gap) / core_.le);
    const Num al = kMu0Scaled * mu / core_.cf / 1e9;
    const Num turns = f32(wholePart(sqrt(Num(l_) / al)));
    e.al = al.v();
    e.turns = static_cast<float>(turns.v());
    if (aux_ && turns > 0) {
      const Num aux = ic::zcd::auxTurns(turns, busV_, maxLineV_);
      e.auxTurns = static_cast<float>(aux.v());
      e.need = static_cast<float>(f32((turns * wire_.turnArea + aux * auxWire_.turnArea) / kFill).v());
    } else {
      e.need = static_cast<float>(f32(turns * wire_.turnArea / kFill).v());
    }
    e.flux = (Num(fluxCurrent_) * (turns * 1e6) * al / core_.ae).v();
    return e;
  }

  // The gap search on the current core; true when the winding fits at the
  // gap found.
  // Clear of the limit, the search stays a step below the core's largest
  // gap: the widest gap it takes is two steps below it.
  bool searchGap(bool clearOfLimit = false) {
    const double largest = clearOfLimit ? core_.maxGap - 2 * kGapStep + kGapSlack : core_.maxGap;
    double gap = -kGapStep;
    Evaluation e;
    // The first pass always runs, so g = 0 is evaluated whatever the
    // core's maximum says.
    do {
      gap = vb::add(gap, kGapStep);
      e = evaluate(gap);
    } while (e.need <= core_.windingArea && gap <= largest);
    const bool broke = e.need > core_.windingArea || gap > largest;
    if (broke && gap > 0) {
      gap = vb::sub(gap, kGapStep);
      e = evaluate(gap);
    }
    gap_ = gap;
    eval_ = e;
    searched_ = true;
    return e.need <= core_.windingArea;
  }

  void fixGap(double gap) {
    gap_ = gap;
    eval_ = evaluate(gap);
    searched_ = false;
  }

  const Evaluation& eval() const { return eval_; }
  const CoreFigures& core() const { return core_; }
  // The gap found is within a step of the core's maximum.
  bool gapAtLimit() const { return gap_ > core_.maxGap - kGapStep - kGapSlack; }
  void sayGapLimit(bool on) { sayGapLimit_ = on; }

  void writeOutputs() {
    r_.ok = true;
    r_.gapMm = gap_;
    r_.al = eval_.al;
    r_.alNh = vb::intPart(vb::mul(eval_.al, 1e9));
    r_.turns = eval_.turns;
    r_.wireMm = wire_.diameterMm;
    r_.strands = wire_.strands;
    r_.auxTurns = eval_.auxTurns;
    r_.auxWireMm = aux_ ? auxWire_.diameterMm : 0;
    r_.fluxT = eval_.flux;
    r_.fluxMt = vb::intPart(vb::mul(eval_.flux, 1000));
    r_.fluxCurrentA = fluxCurrent_;
    r_.windingNeed = eval_.need;
    QStringList warnings;
    if (eval_.flux > kFluxLimit) warnings << QString::fromLatin1(msg::kFluxTooHigh);
    r_.gapAtLimit = searched_ && gapAtLimit();
    if (r_.gapAtLimit && sayGapLimit_) warnings << QString::fromLatin1(msg::kGapAtLimit);
    r_.message = warnings.join(QStringLiteral("¬"));
  }

 private:
  const std::vector<CoreRow>& cores_;
  InductorResult& r_;
  double l_ = 0, fluxCurrent_ = 0;
  Wire wire_;
  bool aux_ = false;
  double busV_ = 0, maxLineV_ = 0;
  Wire auxWire_;
  CoreFigures core_;
  double gap_ = 0;
  // The gap was found by the search (a fixed gap is the user's).
  bool searched_ = false;
  // The window says a gap at the core's limit (the choke that asks for it).
  bool sayGapLimit_ = false;
  Evaluation eval_;
};

InductorResult failed(InductorResult& r, const char* message) {
  r.ok = false;
  r.message = QString::fromLatin1(message);
  return r;
}

// The fixed gap: empty or negative is no gap; above 3 mm is refused.
const char* checkFixedGap(const Value& gapMm, double* gap) {
  if (gapMm.isEmpty()) return msg::kNoGap;
  *gap = gapMm.toDouble();
  if (*gap < 0) return msg::kNoGap;
  if (*gap > kLargestFixedGap) return msg::kGapTooLarge;
  return nullptr;
}

InductorResult failedWith(InductorResult& r, const std::vector<CoreRow>& cores, const QString& why) {
  r.ok = false;
  r.message = withReason(msg::kCalculationError, cores, r.coreRow, why);
  return r;
}

InductorResult notInTable(InductorResult& r, const std::vector<CoreRow>& cores, const QString& name) {
  return failedWith(r, cores, QStringLiteral("The fixed core '%1' is not in the core table (or was left out)").arg(name));
}

InductorResult run(const InductorInputs& in, const std::vector<CoreRow>& cores, InductorResult& r) {
  Designer d(in, cores, r);
  d.sayGapLimit(in.clearOfGapLimit);
  const int count = static_cast<int>(cores.size());
  if (count == 0) return failedWith(r, cores, QStringLiteral("The core table holds no core a design can take"));

  if (!in.gapFixed) {
    if (in.coreFixed) {  // mode B
      const int row = findCore(cores, in.coreName);
      if (row < 0) return notInTable(r, cores, in.coreName);
      d.take(row);
      if (!d.searchGap()) return failed(r, msg::kDoesNotFit);
      d.writeOutputs();
      return r;
    }
    for (int row = 0; row < count; ++row) {  // mode A
      d.take(row);
      // A core whose winding does not fit even without a gap is no answer,
      // however low its flux; clear of the limit, neither is one that holds
      // the flux only at a gap within a step of its largest.
      if (d.searchGap(in.clearOfGapLimit) && d.eval().flux < kFluxLimit &&
          !(in.clearOfGapLimit && d.gapAtLimit())) {
        d.writeOutputs();
        return r;
      }
    }
    return failed(r, msg::kNoSolution);
  }

  if (in.coreFixed) {  // mode D
    const int row = findCore(cores, in.coreName);
    if (row < 0) return notInTable(r, cores, in.coreName);
    d.take(row);
    double gap = 0;
    if (const char* m = checkFixedGap(in.gapMm, &gap)) return failed(r, m);
    d.fixGap(gap);
    if (d.eval().need > d.core().windingArea) return failed(r, msg::kDoesNotFit);
    d.writeOutputs();
    return r;
  }

  double gap = 0;  // mode C
  if (const char* m = checkFixedGap(in.gapMm, &gap)) return failed(r, m);
  for (int row = 0; row < count; ++row) {
    d.take(row);
    d.fixGap(gap);
    if (d.eval().need < d.core().windingArea && d.eval().flux < kFluxLimit) {
      d.writeOutputs();
      return r;
    }
  }
  return failed(r, msg::kNoCoreLargeEnough);
}

}  // namespace

Wire wireFor(double runningCurrentA) {
  // The turn area is that of the wire wound, so the window fit holds for it.
  const Num d = wireDiameterMm(runningCurrentA);
  Wire w;
  w.diameterMm = d.v();
  w.turnArea = (Num(kPi) * sq(d)).v();
  return w;
}

Wire wireFor(double runningCurrentA, double frequencyHz) {
  const StrandedWire s = strandedWire(Num(runningCurrentA), Num(frequencyHz));
  // The strand's diameter as the single wire's rule gives it (in double,
  // not the single-precision figure the transformer's fields take).
  const Num d = wireDiameterMm(Num(runningCurrentA) / s.strands);
  Wire w;
  w.diameterMm = d.v();
  w.strands = s.strands;
  // Every strand takes its own room in the former.
  w.turnArea = (Num(s.strands) * Num(kPi) * sq(d)).v();
  return w;
}

QString windingText(const InductorResult& r) {
  const auto general = [](double x) { return Value(x).toText(); };
  QString text = general(r.turns) + QStringLiteral("T ");
  if (r.strands > 1) text += general(r.strands) + QLatin1Char('x');
  text += general(r.wireMm) + QStringLiteral("mm");
  if (r.auxTurns > 0)
    text += QStringLiteral(", aux ") + general(r.auxTurns) + QStringLiteral("T ") + general(r.auxWireMm) +
            QStringLiteral("mm");
  return text;
}

Num tankChokeCurrent(const RunPoint& run) {
  const Num p = run.lampPowerW.toDouble(), vpk = run.lampVoltagePk.toDouble();
  const Num f = run.frequencyHz.toDouble(), c = nano(run.capacitanceNf.toDouble());
  const Num root2 = sqrt(2);
  const Num lamp = root2 * p / vpk;
  const Num capacitor = vpk / root2 * 2 * Num(kPi) * f * c;
  return sqrt(sq(lamp) + sq(capacitor));
}

Num pfcChokeCurrent(Num peakA) { return peakA / sqrt(6); }

InductorResult designInductor(const InductorInputs& in, const std::vector<CoreRow>& cores) {
  InductorResult r;
  try {
    return run(in, cores, r);
  } catch (const VbError& e) {
    // `r` holds the row the failure reached: the core box shows it.
    return failedWith(r, cores, QStringLiteral("Error : ") + e.description());
  }
}

}  // namespace orv::magnetics
