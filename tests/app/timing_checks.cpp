#include "timing_checks.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "design_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

// The timing parts by designator, in base units (F, Ohm); a part the bill
// lacks, or holds as a text ("N/C"), is absent.
using Parts = std::map<QString, double>;

Parts timingParts(const DesignFacts& d) {
  Parts p;
  for (const ComponentVariable& v : d.parts) {
    if (!v.value.isNumber()) continue;
    double scale = 1;
    if (v.valueunit == QLatin1String("KOhm")) scale = 1e3;
    else if (v.valueunit == QLatin1String("MOhm")) scale = 1e6;
    p[v.reference] = v.value.toDouble() * scale;
  }
  return p;
}

double parallel(double a, double b) { return a * b / (a + b); }

struct Frequency {
  const char* what;
  double designedHz;
  std::optional<double> givenHz;  // empty when a part it needs is missing
  const char* parts;
};

std::optional<double> has(const Parts& p, const char* ref) {
  const auto it = p.find(QLatin1String(ref));
  if (it == p.end()) return std::nullopt;
  return it->second;
}

// The lower of the ignition and the run (or full-brightness) frequency, as
// the members that take both size their part for it.
Frequency lowerOf(const DesignFacts& d, double runHz, std::optional<double> givenHz, const char* parts) {
  const bool ignition = d.frequencies.ignitionHz < runHz;
  return {ignition ? "ignition" : "run", ignition ? d.frequencies.ignitionHz : runHz, givenHz, parts};
}

std::vector<Frequency> frequenciesOf(const DesignFacts& d) {
  const Parts p = timingParts(d);
  const auto ct = has(p, "CT"), rt = has(p, "RT"), rph = has(p, "RPH");
  const DesignFacts::Frequencies& f = d.frequencies;
  std::vector<Frequency> out;
  if (d.ic == QLatin1String("QL4010") || d.ic == QLatin1String("QL4030") || d.ic == QLatin1String("QL4080")) {
    const auto at = [&](std::optional<double> r) -> std::optional<double> {
      if (!ct || !r) return std::nullopt;
      return 1 / (1.02 * *ct * (*r + 2892));
    };
    out.push_back({"run", f.runHz, at(rt), "CT, RT"});
    out.push_back({"preheat", f.preheatHz, rt && rph ? at(parallel(*rt, *rph)) : std::nullopt, "CT, RT || RPH"});
  } else if (d.ic == QLatin1String("QL4020") || d.ic == QLatin1String("QL4040")) {
    const auto rdt = has(p, "RDT"), rrun = has(p, "RRUN");
    const auto at = [&](std::optional<double> r) -> std::optional<double> {
      if (!ct || !rdt || !r) return std::nullopt;
      return 1 / (2 * (*ct * *r + 0.69 * *ct * *rdt));
    };
    if (rrun) {
      out.push_back({"ignition", f.ignitionHz, at(rt), "CT, RDT, RT"});
      out.push_back({"run", f.runHz, rt ? at(parallel(*rt, *rrun)) : std::nullopt, "CT, RDT, RT || RRUN"});
    } else {
      out.push_back(lowerOf(d, f.runHz, at(rt), "CT, RDT, RT"));
    }
    out.push_back({"preheat", f.preheatHz, rt && rph ? at(parallel(*rt, *rph)) : std::nullopt, "CT, RDT, RT || RPH"});
  } else if (d.ic == QLatin1String("QL4060") || d.ic == QLatin1String("QL4100")) {
    const double run = d.ic == QLatin1String("QL4060") ? f.runHz : f.maxHz;
    out.push_back(lowerOf(d, run, ct && rt ? std::optional(1 / (2 * *ct * *rt)) : std::nullopt, "CT, RT"));
  } else if (d.ic == QLatin1String("QL4050")) {
    const auto rfmin = has(p, "RFMIN");
    out.push_back(lowerOf(d, f.maxHz, rfmin ? std::optional(1000 * (10 + 1250 / (*rfmin / 1000 + 5))) : std::nullopt,
                          "RFMIN"));
  } else if (d.ic == QLatin1String("QL4090")) {
    const auto rfmin = has(p, "RFMIN");
    out.push_back({"full-brightness", f.maxHz, ct && rt ? std::optional(1 / (1.02 * *ct * (*rt + 2892))) : std::nullopt,
                   "CT, RT"});
    out.push_back({"full-brightness", f.maxHz,
                   ct && rfmin ? std::optional(1 / (2.15 * *ct * (0.6 * *rfmin + 1500))) : std::nullopt,
                   "CT, RFMIN"});
    std::optional<double> preheat;
    if (ct && rfmin && rph)
      preheat = 5 * (*rfmin + *rph) / (*ct * (6.45 * *rfmin * *rph + 16121 * (*rfmin + *rph)));
    out.push_back({"preheat", f.preheatHz, preheat, "CT, RFMIN, RPH"});
  }
  return out;
}

}  // namespace

void timingGivesTheDesignedFrequencies(const DesignFacts& d, QStringList& out) {
  for (const Frequency& f : frequenciesOf(d)) {
    if (!f.givenHz) {
      out << QString("the %1 frequency has no %2 in the bill").arg(QLatin1String(f.what), QLatin1String(f.parts));
      continue;
    }
    const double error = *f.givenHz / f.designedHz - 1;
    if (!(std::abs(error) <= kFrequencyTolerance))
      out << QString("%1 give the %2 frequency %3 kHz, designed %4 kHz: %5 %")
                 .arg(QLatin1String(f.parts), QLatin1String(f.what), num(*f.givenHz / 1000), num(f.designedHz / 1000),
                      QString::number(100 * error, 'f', 1));
  }
}

}  // namespace orv::test
