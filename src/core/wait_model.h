#pragma once
// The wait box, headless: a long operation starts it, calls
// stillCalculating() in its loops (the clock turns and pending events are
// processed, so Cancel can be pressed) and finishes it. With a time-out it
// fills a bar and closes by itself; without one it offers Cancel.
//
// While a box is open the program is busy: command dispatch asks
// BusyState::isBusy() and refuses to start a second command from the events
// the box lets through.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "core/forms/window_names.h"
#include "core/services/services.h"

namespace orv {

class BusyState {
 public:
  bool isBusy() const { return depth_ > 0; }

 private:
  friend class BusyGuard;
  int depth_ = 0;
};

// Marks the program busy for its lifetime. acquired() is false when it was
// busy already (the caller should then not start its work).
class BusyGuard {
 public:
  explicit BusyGuard(BusyState& state) : state_(state), acquired_(!state.isBusy()) { ++state_.depth_; }
  ~BusyGuard() { --state_.depth_; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  bool acquired() const { return acquired_; }

 private:
  BusyState& state_;
  bool acquired_;
};

class WaitModel : public QObject, public WaitIndicator {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = window::PleaseWait;
  static constexpr int kTickMs = 500;
  static constexpr double kClockStepSeconds = 0.6;
  static constexpr int kFirstFace = 183, kLastFace = 194;  // twelve clock faces

  WaitModel(const Clock* clock, Messenger* messenger, BusyState* busy = nullptr, QObject* parent = nullptr);
  // What lets pending window events run (the GUI processes events).
  void setYield(std::function<void()> yield) { yield_ = std::move(yield); }

  // Start: timeoutMs >= 0 closes the box after that time (no Cancel);
  // negative offers Cancel and waits for finish().
  void start(const QString& caption, int timeoutMs = 0) override;
  // Turns the clock when 0.6 s have passed since the last step.
  void stillCalculating() override;
  void finish() override;
  bool cancelled() const override { return cancelled_; }

  // The view's 500 ms timer, while timerRunning().
  void timeoutTick();
  // The user pressed Cancel: cancelRequested() first, then the box closes and
  // "Operation Cancelled" is shown.
  void cancel();

  bool isOpen() const { return open_; }
  const QString& caption() const { return caption_; }
  bool timerRunning() const { return timerRunning_; }
  bool progressVisible() const { return progressVisible_; }
  int progressMaximum() const { return progressMax_; }
  int progressValue() const { return progressValue_; }
  bool cancelVisible() const { return !timerRunning_; }
  int remainingMs() const { return remaining_; }
  // The clock face shown, 183..194, and as a step 0..11 (one to twelve o'clock).
  int clockFace() const { return face_; }
  int clockStep() const { return face_ - kFirstFace; }

 signals:
  void opened();
  void closed();
  void changed();
  void cancelRequested();  // the Cancel event

 private:
  void advanceClock();

  const Clock* clock_;
  Messenger* messenger_;
  BusyState* busy_;
  std::optional<BusyGuard> busyGuard_;
  std::function<void()> yield_;
  bool open_ = false;
  bool cancelled_ = false;
  QString caption_;
  bool timerRunning_ = false;
  bool progressVisible_ = false;
  int progressMax_ = 0;
  int progressValue_ = 0;
  int remaining_ = 0;
  double lastStep_ = 0;
  int counter_ = 0;
  int face_ = kFirstFace;
};

}  // namespace orv
