#include "catalogue/ic/ic_formulas.h"

#include <array>

#include "catalogue/ic/model_support.h"

namespace orv::ic::formulas {

using namespace detail;

ModelResult cphQl4020(const Args& a, const ModelEnv&) { return valueOf(arg(a, 0) / 5150000); }
ModelResult cphQl4010(const Args& a, const ModelEnv&) { return valueOf(3.85e-07 * arg(a, 0)); }
ModelResult cphQl4030(const Args& a, const ModelEnv&) { return valueOf(2e-07 * arg(a, 0)); }
ModelResult cphQl4050(const Args& a, const ModelEnv&) { return valueOf(2.6e-07 * arg(a, 0)); }
ModelResult cphQl4080(const Args& a, const ModelEnv&) { return valueOf(arg(a, 0) / arg(a, 1)); }
ModelResult cphQl4100(const Args& a, const ModelEnv&) { return valueOf(1e-06 * (arg(a, 0) / 4)); }

ModelResult rcsQl4020(const Args& a, const ModelEnv&) { return valueOf(arg(a, 0) * 5e-05 / arg(a, 1)); }
ModelResult rcsQl4010(const Args& a, const ModelEnv&) { return valueOf(1.3 / arg(a, 0)); }
ModelResult rcsQl4050(const Args& a, const ModelEnv&) { return valueOf(1.6 / arg(a, 0)); }
ModelResult rcsQl4070(const Args& a, const ModelEnv&) { return valueOf(0.15 * arg(a, 0) / arg(a, 1)); }
ModelResult rcsQl4090(const Args& a, const ModelEnv&) { return valueOf(1.2 / arg(a, 0)); }

namespace {
// The timing resistor that alone sets frequency f with capacitor ct.
Num timingResistor(Num ct, Num f) { return 1 / (1.02 * ct * f) - 2892; }
}  // namespace

ModelResult rtQl4010(const Args& a, const ModelEnv&) {
  // Fign (a[1]) and Rdt (a[3]) do not enter: the run frequency sets RT.
  return valueOf(timingResistor(arg(a, 0), arg(a, 2)));
}

ModelResult rphQl4010(const Args& a, const ModelEnv&) {
  const Num rt = arg(a, 0), ct = arg(a, 1), fph = arg(a, 2);
  const Num rx = timingResistor(ct, fph);
  // The resistor that in parallel with Rt gives Rx.
  return valueOf(f32(rt * rx) / f32(rt - rx));
}

ModelResult rphQl4090(const Args& a, const ModelEnv&) {
  const Num ct = arg(a, 0), rfmin = arg(a, 1), fph = arg(a, 2);
  const Num n = f32(rfmin * (5 - 16121 * ct * fph));
  const Num d = f32(fph * ct * (6.45 * rfmin + 16121) - 5);
  return valueOf(positiveResistor(n / d));
}

ModelResult rvdcQl4030(const Args& a, const ModelEnv&) {
  const Num rbus = arg(a, 0), vbus = arg(a, 1);
  return valueOf(4 * rbus / (vbus - 4));
}

namespace {
Num dimmingRmin(Num rfmin, Num phimin) { return rfmin / 4 * (1 - phimin / 45); }
}  // namespace

ModelResult rminQl4050(const Args& a, const ModelEnv&) { return valueOf(dimmingRmin(arg(a, 0), arg(a, 1))); }

ModelResult rmaxQl4050(const Args& a, const ModelEnv&) {
  const Num rfmin = arg(a, 0), phimin = arg(a, 1), phimax = arg(a, 2);
  const Num rmin = dimmingRmin(rfmin, phimin);
  return valueOf(0.86 * rfmin * rmin / (4 * rmin - rfmin * (1 - phimax / 45)));
}

ModelResult cvcoQl4060(const Args& a, const ModelEnv&) { return valueOf(1e-06 * 0.33 * arg(a, 0)); }
ModelResult cvcoQl4080(const Args& a, const ModelEnv&) { return valueOf(arg(a, 0) / arg(a, 1)); }

namespace {
// The compact ballasts' switches change size at 30 W; their voltage class
// follows the bus as the generic table's does, so a 500 V bus gets the
// class above 450 V and not the one made for buses up to 450 V.
ModelResult smallSwitch(Num volts, Num power) {
  const bool small = power <= 30;
  const char* part = volts <= 350 ? (small ? "QF101" : "QF102")
                     : volts <= 450 ? (small ? "QF201" : "QF202")
                                    : (small ? "QF301" : "QF302");
  return valueOf(Value(part));
}
}  // namespace

ModelResult mlsQl4060(const Args& a, const ModelEnv&) { return smallSwitch(arg(a, 0), arg(a, 1)); }
ModelResult mhsOrMlsQl4060(const Args& a, const ModelEnv&) { return smallSwitch(arg(a, 1), arg(a, 0)); }

ModelResult lresQl4060(const Args& a, const ModelEnv&) {
  const Num l = arg(a, 0), iign = arg(a, 1);
  return valueAndRating(l, oneDecimal(roundToDigits(iign, 2)) + QStringLiteral(" Apk"));
}

ModelResult cresQl4060(const Args& a, const ModelEnv&) {
  const Num c = arg(a, 0), vign = arg(a, 1);
  const char* rating = vign <= 1000 ? "1000V" : vign <= 1200 ? "1200V" : vign <= 1500 ? "1500V" : "2000V";
  return valueAndRating(c, QString::fromLatin1(rating));
}

ModelResult rsupplyQl4060(const Args&, const ModelEnv&) { return valueOf(Num(1.5e6)); }

ModelResult rbusQl4060(const Args& a, const ModelEnv&) {
  const Num vbus = arg(a, 0), r3 = arg(a, 1), r4 = arg(a, 2);
  return valueOf(2.5 * (r3 + r4) / (vbus - 2.5));
}

namespace {
QString amps(Num whole) { return plainNumber(whole) + QLatin1Char('A'); }
}  // namespace

ModelResult d1234Ql4070(const Args& a, const ModelEnv&) {
  const Num volts = arg(a, 0), power = arg(a, 1);
  return ratingOnly(amps(wholePart(power / volts) + 1));
}

ModelResult qQl4070(const Args& a, const ModelEnv&) {
  const Num volts = arg(a, 0), power = arg(a, 1);
  return ratingOnly(amps(wholePart(22 * power / volts) + 1));
}

ModelResult rocQl4080(const Args& a, const ModelEnv&) { return valueOf(1.2 / arg(a, 0)); }

namespace {
// The supply and AR resistors of the ql4080 board, for the line inputs and
// buses it was laid out for; any other combination has no answer.
struct InputRow {
  double minLine, maxLine, bus;
  double rsupply;
  const char* rsupplyRating;
  double rarx;
  const char* rarxRating;
};
constexpr std::array<InputRow, 5> kInputRows = {{
    {90, 265, 500, 220000, "500V", 56000, "200V"},
    {90, 265, 400, 220000, "400V", 56000, "100V"},
    {80, 140, 400, 200000, "400V", 50000, "100V"},
    {185, 265, 400, 360000, "400V", 100000, "100V"},
    {80, 140, 300, 200000, "300V", 50000, "100V"},
}};

const InputRow* inputRow(const Args& a) {
  const Num minLine = arg(a, 0), maxLine = arg(a, 1), bus = arg(a, 2);
  for (const InputRow& r : kInputRows)
    if (minLine == r.minLine && maxLine == r.maxLine && bus == r.bus) return &r;
  return nullptr;
}
}  // namespace

ModelResult rsupplyQl4080(const Args& a, const ModelEnv&) {
  const InputRow* r = inputRow(a);
  return r ? valueAndRating(Num(r->rsupply), QString::fromLatin1(r->rsupplyRating)) : ModelResult::empty();
}

ModelResult rarxQl4080(const Args& a, const ModelEnv&) {
  const InputRow* r = inputRow(a);
  return r ? valueAndRating(Num(r->rarx), QString::fromLatin1(r->rarxRating)) : ModelResult::empty();
}

ModelResult rarxRatedQl4080(const Args& a, const ModelEnv&) {
  // RAR is the foot of the start-up chain from the bus to LSN, which sits
  // at the controller's supply: it holds its share of the bus less the
  // supply by its value and RSUPPLY's, at most 80 % of the working voltage
  // its line names, the smallest of the board's 100 V and 200 V classes (a
  // 0.5 W film part's 350 V above them) that holds it. The board's 100 V
  // took 83.7 V, 84 %, under the 220 to 240 V input's 360 kOhm.
  constexpr double kSupplyV = 15, kVoltageShare = 0.8;
  const InputRow* r = inputRow(a);
  if (!r) return ModelResult::empty();
  const Num held = (Num(r->bus) - kSupplyV) * r->rarx / (r->rsupply + r->rarx);
  for (double rated : {100.0, 200.0, 350.0})
    if (held <= kVoltageShare * rated) return valueAndRating(Num(r->rarx), volts(Num(rated)));
  return ModelResult::empty();
}

ModelResult csnubQl4080(const Args& a, const ModelEnv&) {
  const Num c = arg(a, 0) <= 300 ? nano(1.2) : nano(1);
  return valueAndRating(c, QStringLiteral("630V"));
}

ModelResult rocQl4090(const Args& a, const ModelEnv&) { return valueOf(0.5 / arg(a, 0)); }

ModelResult ctQl4090(const Args& a, const ModelEnv&) { return valueOf(arg(a, 0) / 1500); }

ModelResult rlsQl4090(const Args& a, const ModelEnv&) {
  const Num power = arg(a, 0), volts = arg(a, 1);
  const Num current = 2 * power / volts;
  const int32_t r = vb::clng((5 / current).v());
  return valueAndRating(Value(r), QStringLiteral("1W"));
}

ModelResult rfminQl4090(const Args& a, const ModelEnv&) {
  const Num frun = arg(a, 0), ct = arg(a, 1);
  const Num t = f32(2.15 * frun * ct);
  Num x = f32(1 / t - 1500);
  x = f32((5 / Num(3)) * x);
  return valueOf(positiveResistor(x));
}

ModelResult rlsQl4100(const Args& a, const ModelEnv&) {
  const Num pmin = arg(a, 0), vmin = arg(a, 1);
  return valueAndRating(positiveResistor(vmin / (13 * pmin)), QStringLiteral("1W"));
}

}  // namespace orv::ic::formulas
