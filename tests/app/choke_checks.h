#pragma once
// What a winder and a buyer read on the chokes before they wind and order
// them:
//  - the resonant choke carries the highest current of the design's start-up
//    as the program simulates it (its start-up graph): wound as it is
//    (turns, AL, the core's Ae) it stays below the designer's 0.3 T there,
//    the designer's "Peak Flux Density" shows that flux, and the bill rates
//    the choke for that current.
#include <QString>
#include <QStringList>
#include <optional>

namespace orv::test {

struct DesignFacts;

// A choke's "x Apk" in a bill line's rating; nothing when it names none.
std::optional<double> peakAmpsIn(const QString& text);

void resonantChokeBelowSaturationAtItsStartupPeak(const DesignFacts& d, QStringList& out);
void resonantChokeRatedForItsStartupPeak(const DesignFacts& d, QStringList& out);

}  // namespace orv::test
