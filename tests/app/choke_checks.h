#pragma once
// What a winder and a buyer read on the chokes before they wind and order
// them:
//  - the resonant choke carries the highest current of the design's start-up
//    as the program simulates it (its start-up graph): wound as it is
//    (turns, AL, the core's Ae) it stays below the designer's 0.3 T there,
//    the designer's "Peak Flux Density" shows that flux, and the bill rates
//    the choke for that current;
//  - the PFC choke carries the auxiliary winding the controller's
//    zero-current detector arms from: turns whose swing while the switch is
//    off, (Vbus - sqrt 2 Vline) Na / Np at the crest of the highest line, is
//    at least 1.5 times the detector's 2.1 V threshold, in a wire that
//    carries the detector's clamp current;
//  - its main winding's strands are no thicker than twice copper's skin
//    depth at the stage's switching frequency (66 / sqrt f mm; 0.2 mm wire
//    at the least);
//  - its gap, with the core free, stays a step (0.1 mm) below the core's
//    largest, so that the core holds a choke a little over its inductance or
//    current;
//  - its bill line names what the winder winds: the main turns and strands
//    x wire, the auxiliary winding, the core and the gap, as wound.
#include <QString>
#include <QStringList>
#include <optional>

namespace orv::test {

struct DesignFacts;

// A choke's "x Apk" in a bill line's rating; nothing when it names none.
std::optional<double> peakAmpsIn(const QString& text);

void resonantChokeBelowSaturationAtItsStartupPeak(const DesignFacts& d, QStringList& out);
void resonantChokeRatedForItsStartupPeak(const DesignFacts& d, QStringList& out);
void pfcChokeAuxiliaryWindingArmsItsDetector(const DesignFacts& d, QStringList& out);
void pfcChokeStrandsWithinTwiceTheSkinDepth(const DesignFacts& d, QStringList& out);
void pfcChokeGapBelowItsCoreLimit(const DesignFacts& d, QStringList& out);
void pfcChokeLineNamesItsWinding(const DesignFacts& d, QStringList& out);

}  // namespace orv::test
