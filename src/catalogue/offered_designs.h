#pragma once
// The walk over every design the catalogue offers: each IC with each line
// input, lamp (not the user's own) and configuration its rules allow,
// selected in turn through the catalogue browser, as a user would choose
// them. The self-test, the whole-catalogue tests and the schematic tool all
// walk through here, so they visit the same designs in the same order.
#include <QString>
#include <functional>

#include "catalogue/browser_control.h"

namespace orv::catalogue {

// One design of the walk, selected when the walk hands it over.
struct OfferedDesign {
  const ValidItem& ic;
  const ValidItem& input;
  const ValidItem& lamp;
  const ValidItem& configuration;
  // "IC / input / lamp / configuration"
  QString name() const;
};

struct OfferedDesignWalk {
  int designs = 0;  // designs handed over
  // The selection that failed, named as far as the walk had come
  // ("IC", "IC / input", ...); empty when every selection succeeded. The
  // walk stops there: every design after it would be some other design.
  QString notSelected;
  bool stopped = false;  // `each` asked to stop
  bool complete() const { return notSelected.isEmpty() && !stopped; }
};

// Selects every offered design in turn and calls `each` on it; `each`
// answers false to end the walk. `beforeDesign`, when given, runs just
// before the selection that completes each design (its configuration's).
// `onlyIc`, when given, limits the walk to that IC's designs; the other ICs
// are not selected, and an IC the catalogue does not offer is reported as
// not selected. Every item is chosen with `select`'s resetCalculator (the
// other options are the walk's own). The walk leaves the last design it
// reached selected.
OfferedDesignWalk forEachOfferedDesign(BrowserControl& browser, const std::function<bool(const OfferedDesign&)>& each,
                                       const std::function<void()>& beforeDesign = {}, const QString& onlyIc = {},
                                       ItemSelectOptions select = {});

}  // namespace orv::catalogue
