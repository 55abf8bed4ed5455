#include "catalogue/offered_designs.h"

namespace orv::catalogue {

QString OfferedDesign::name() const {
  return QStringLiteral("%1 / %2 / %3 / %4").arg(ic.name, input.name, lamp.name, configuration.pullDownName);
}

OfferedDesignWalk forEachOfferedDesign(BrowserControl& browser, const std::function<bool(const OfferedDesign&)>& each,
                                       const std::function<void()>& beforeDesign, const QString& onlyIc,
                                       ItemSelectOptions select) {
  OfferedDesignWalk walk;
  const ItemSelectOptions options{.resetCalculator = select.resetCalculator};
  // Each kind's valid items depend on the items chosen before it, so the
  // list is taken after the choice of the kinds above, and copied: the next
  // setup() replaces the browser's own.
  const auto valid = [&browser](int kind) {
    browser.setup(kind);
    return browser.validItems();
  };
  const QString sep = QStringLiteral(" / ");
  bool icFound = false;
  for (const ValidItem& ic : valid(KindTarget)) {
    if (!onlyIc.isEmpty() && ic.name != onlyIc) continue;
    icFound = true;
    if (!browser.itemSelect(KindTarget, ic.id, options)) {
      walk.notSelected = ic.name;
      return walk;
    }
    for (const ValidItem& in : valid(KindInput)) {
      if (!browser.itemSelect(KindInput, in.id, options)) {
        walk.notSelected = ic.name + sep + in.name;
        return walk;
      }
      for (const ValidItem& lamp : valid(KindLamp)) {
        if (lamp.userData) continue;  // the user's own lamps are no part of the catalogue
        if (!browser.itemSelect(KindLamp, lamp.id, options)) {
          walk.notSelected = ic.name + sep + in.name + sep + lamp.name;
          return walk;
        }
        for (const ValidItem& config : valid(KindConfiguration)) {
          const OfferedDesign design{ic, in, lamp, config};
          if (beforeDesign) beforeDesign();
          if (!browser.itemSelect(KindConfiguration, config.id, options)) {
            walk.notSelected = design.name();
            return walk;
          }
          ++walk.designs;
          if (!each(design)) {
            walk.stopped = true;
            return walk;
          }
        }
      }
    }
  }
  if (!onlyIc.isEmpty() && !icFound) walk.notSelected = onlyIc;
  return walk;
}

}  // namespace orv::catalogue
