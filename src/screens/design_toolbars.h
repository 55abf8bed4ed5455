#pragma once
// Keeps the toolbars of the five design screens in step: availability and
// selection pushes visit them in the fixed order simple screen, advanced
// screen, component calculator, inductor designer, transformer designer.
// The output windows' toolbars are not among them.
#include <QString>
#include <array>
#include <functional>

#include "core/item_kind.h"

namespace orv {

class ControlBarModel;
class MenuArray;

class DesignToolbars {
 public:
  enum Screen : int { Simple = 0, Advanced, Calculator, Inductor, Transformer };

  // Each screen hands out its toolbar, loading the screen first when it is
  // not loaded yet; nullptr (or no provider) skips a screen that does not
  // exist.
  using Provider = std::function<ControlBarModel*()>;
  void setProvider(Screen screen, Provider provider) { providers_[screen] = std::move(provider); }
  ControlBarModel* toolbar(Screen screen) const;
  // The simple screen's View menu, whose entry 2 is its "&Advanced Display".
  void setSimpleViewMenu(MenuArray* menu) { simpleView_ = menu; }

  // The catalogue's availability check of one kind: (kind, current ID as
  // text, autoselect).
  std::function<bool(int kind, const QString& id, bool autoselect)> checkAvailable;

  void setAvailableAll(SelectorAvailability allow);
  void setInfoAll(int kind, int id, const QString& text);
  // Re-checks the current line input, lamp and configuration except `kind`
  // (never the IC). Always true.
  bool checkSelectionsAvailable(int kind, bool autoselect);

 private:
  std::array<Provider, 5> providers_;
  MenuArray* simpleView_ = nullptr;
};

}  // namespace orv
