#pragma once
// The click of buttons, tabs and value fields: off until start-up has
// finished, silenced by the option "nosounds", and at most one click per
// 0.4 s. Playing is the player's business (asynchronous in the program).
#include <functional>
#include <optional>

namespace orv {

class SoundPlayer;
class Clock;

class ClickSound {
 public:
  ClickSound(SoundPlayer& player, const Clock& clock) : player_(player), clock_(clock) {}

  // True while the option "nosounds" is ticked.
  void setSilenced(std::function<bool()> f) { silenced_ = std::move(f); }
  void setSoundEnabled(bool on) { enabled_ = on; }
  bool soundEnabled() const { return enabled_; }

  // Plays the click unless sounds are off or the last click was less than
  // 0.4 s ago. True when it played.
  bool play();

 private:
  SoundPlayer& player_;
  const Clock& clock_;
  std::function<bool()> silenced_;
  bool enabled_ = false;
  std::optional<double> last_;
};

}  // namespace orv
