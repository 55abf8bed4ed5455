#include "core/click_sound.h"

#include "core/services/services.h"

namespace orv {

bool ClickSound::play() {
  if (!enabled_) return false;
  const double now = clock_.nowSeconds();
  // The interval is compared in single precision, so exactly 0.4 s plays.
  // It goes before the option: a chain that sets fields by the thousand
  // looks the option up only when a click could sound.
  if (last_ && static_cast<float>(now - *last_) < 0.4f) return false;
  if (silenced_ && silenced_()) return false;
  last_ = now;
  player_.playClick();
  return true;
}

}  // namespace orv
