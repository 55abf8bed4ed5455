#include "components/part_limits.h"

#include <QRegularExpression>
#include <cmath>

#include "core/forms/form_model.h"
#include "core/forms/value_field.h"
#include "core/literal_text.h"
#include "core/text_key.h"

namespace orv::components {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

// What a part carries of the bus or the line at its highest stress.
enum class Carries { Nothing, Bus, HalfBus, LinePeak, Line, TwiceBattery };

// The parts known by their whole designator, and what each carries (a
// bridge or an input capacitor the line's peak, on a battery the line).
// One look-up where a designator was compared with each name in turn, for
// every part of every design.
enum class Named { Bus, HalfBus, LineOrPeak, Line };
const TextHash<Named>& partsByDesignator() {
  static const TextHash<Named> parts = [] {
    TextHash<Named> t;
    for (const char* n : {"MHS", "MLS", "MPFC", "DPFC", "DBOOT", "CBUS", "RSUPPLY"})
      t.insert(QString::fromLatin1(n), Named::Bus);
    for (const char* n : {"CBUS1", "CBUS2", "RDC", "RFB1", "RFB2", "R3", "R4"})
      t.insert(QString::fromLatin1(n), Named::HalfBus);
    for (const char* n : {"BR1", "CIN"}) t.insert(QString::fromLatin1(n), Named::LineOrPeak);
    for (const char* n : {"C1", "RV1"}) t.insert(QString::fromLatin1(n), Named::Line);
    return t;
  }();
  return parts;
}

// No designator above is also a stem below followed by digits, so the
// whole names may be looked up before the stems.
Carries carries(const QString& ref, InputKind kind) {
  const bool battery = kind == InputKind::Battery;
  if (const auto known = partsByDesignator().constFind(ref); known != partsByDesignator().cend()) {
    switch (known.value()) {
      case Named::Bus: return Carries::Bus;
      case Named::HalfBus: return Carries::HalfBus;
      case Named::LineOrPeak: return battery ? Carries::Line : Carries::LinePeak;
      case Named::Line: return Carries::Line;
    }
  }
  if (named(ref, "CSNUB") || named(ref, "CHB")) return Carries::Bus;
  // A push-pull switch blocks twice the battery; the halogen converter's the rectified line.
  if (named(ref, "Q")) return battery ? Carries::TwiceBattery : Carries::Bus;
  // A doubler's diodes and the push-pull secondary's rectifier block the
  // whole bus; a plain bridge of four the line's peak.
  if (named(ref, "D")) return battery || kind == InputKind::Doubler ? Carries::Bus : Carries::LinePeak;
  if (named(ref, "CDC") || named(ref, "RBAL")) return Carries::HalfBus;
  return Carries::Nothing;
}

void lower(StandLimit& limit, double volts, const OfferedPart& part) {
  if (!(volts < limit.volts)) return;
  limit.volts = volts;
  limit.part = part.reference;
  limit.rating = QString();
}

QString figure(double v) { return QString::number(v, 'g', 4); }

}  // namespace

std::optional<RatedVolts> largestRating(const RatingTexts& texts) {
  static const QRegularExpression re(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*(k?)V(AC|DC)?(?![A-Za-z])"));
  std::optional<RatedVolts> largest;
  for (const QString* text : {&texts.rating, &texts.value, &texts.description, &texts.generatorCode})
    for (const QRegularExpressionMatch& m : re.globalMatch(*text)) {
      const double v = m.captured(1).toDouble() * (m.captured(2).isEmpty() ? 1 : 1000);
      if (!largest || v > largest->volts) largest = RatedVolts{v, m.captured(3) == QLatin1String("AC")};
    }
  return largest;
}

InputKind inputKindOf(const QString& inputKey, bool pfc) {
  const QString key = inputKey.trimmed().toUpper();
  if (key == QLatin1String("DC24")) return InputKind::Battery;
  if (key == QLatin1String("DBL120")) return InputKind::Doubler;
  return pfc ? InputKind::Pfc : InputKind::Rectifier;
}

StandLimits standLimits(const std::vector<OfferedPart>& parts, InputKind kind) {
  StandLimits out;
  for (const OfferedPart& p : parts) {
    const Carries c = carries(p.reference, kind);
    if (c == Carries::Nothing) continue;
    const std::optional<RatedVolts>& rated = p.rating;
    if (!rated) continue;
    const auto before = std::make_pair(out.bus.volts, out.line.volts);
    // What the part may carry: the line up to a VAC rating, else its DC or
    // peak rating (a VAC rating's peak against a DC stress).
    if (c == Carries::Line && rated->ac) {
      lower(out.line, rated->volts, p);
    } else {
      const double allowed = rated->volts * (rated->ac ? kSqrt2 : 1);
      switch (c) {
        case Carries::Bus:
        case Carries::HalfBus: {
          const double share = c == Carries::Bus ? 1 : 0.5;
          lower(out.bus, allowed / share, p);
          // The bus at the highest line: the line's peak at least, twice it
          // behind a doubler, whose half-bus parts carry one peak.
          if (kind == InputKind::Doubler)
            lower(out.line, allowed / (c == Carries::Bus ? 2 * kSqrt2 : kSqrt2), p);
          else if (kind != InputKind::Battery)
            lower(out.line, allowed / (share * kSqrt2), p);
          break;
        }
        case Carries::LinePeak: lower(out.line, allowed / kSqrt2, p); break;
        case Carries::Line: lower(out.line, kind == InputKind::Battery ? allowed : allowed / kSqrt2, p); break;
        case Carries::TwiceBattery: lower(out.line, allowed / 2, p); break;
        case Carries::Nothing: break;
      }
    }
    const bool busLowered = out.bus.volts != before.first, lineLowered = out.line.volts != before.second;
    if (!busLowered && !lineLowered) continue;
    const QString rating = figure(rated->volts) + (rated->ac ? QStringLiteral("VAC") : QStringLiteral("V"));
    if (busLowered) out.bus.rating = rating;
    if (lineLowered) out.line.rating = rating;
  }
  return out;
}

QStringList valuesPastTheParts(const StandLimits& limits, const FormModel& advanced) {
  QStringList out;
  auto check = [&](const char* name, const StandLimit& limit, const QString& what) {
    const ValueField* f = advanced.field(literalText(name));
    if (!f || !limit.known()) return;
    // The buses the design reads: those its layout shows, and the running
    // bus the bill's rows read whether shown or not.
    if (!f->isVisible() && QLatin1String(name) != QLatin1String("running_dc_bus_voltage")) return;
    const Value v = f->rawValue();
    if (f->isItEmpty() || !v.isNumber()) return;  // empty or no number: the calculation refuses it itself
    const double typed = v.toDouble();
    if (!(typed > limit.volts * (1 + 1e-9))) return;
    out << QStringLiteral("%1 Screen : %2 : %3 V is above the highest %4 the parts can stand, %5 V: %6 comes in %7 "
                          "at most")
               .arg(advanced.name(), f->caption().trimmed(), figure(typed), what, figure(limit.volts), limit.part,
                    limit.rating);
  };
  for (const char* bus : {"running_dc_bus_voltage", "running_dc_bus_voltage_mode", "preheat_dc_bus_voltage",
                          "ignition_dc_bus_voltage", "max_dc_bus_voltage", "min_dc_bus_voltage"})
    check(bus, limits.bus, QStringLiteral("bus"));
  check("max_input_voltage", limits.line, QStringLiteral("line"));
  return out;
}

bool named(const QString& ref, const char* stem) {
  // The stem's characters compared in place (called for every part and
  // stem, a million times in a check of the catalogue).
  qsizetype at = 0;
  for (; stem[at] != '\0'; ++at)
    if (at >= ref.size() || ref[at].unicode() != static_cast<unsigned char>(stem[at])) return false;
  for (qsizetype i = at; i < ref.size(); ++i)
    if (!ref[i].isDigit()) return false;
  return true;
}

}  // namespace orv::components
