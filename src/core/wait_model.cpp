#include "core/wait_model.h"

#include <algorithm>

namespace orv {

WaitModel::WaitModel(const Clock* clock, Messenger* messenger, BusyState* busy, QObject* parent)
    : QObject(parent), clock_(clock), messenger_(messenger), busy_(busy) {}

void WaitModel::start(const QString& caption, int timeoutMs) {
  progressVisible_ = false;
  if (timeoutMs >= 0) {
    remaining_ = timeoutMs;
    timerRunning_ = true;
    progressMax_ = timeoutMs;
    progressValue_ = 0;
    progressVisible_ = true;
  } else {
    timerRunning_ = false;
  }
  caption_ = caption;
  cancelled_ = false;
  lastStep_ = clock_ ? clock_->nowSeconds() : 0.0;
  if (busy_ && !busyGuard_) busyGuard_.emplace(*busy_);
  open_ = true;
  emit opened();
  emit changed();
}

void WaitModel::timeoutTick() {
  if (!timerRunning_) return;
  progressValue_ = std::min(progressMax_ - remaining_, progressMax_);
  remaining_ -= kTickMs;
  emit changed();
  if (remaining_ < 0) finish();
  advanceClock();
}

void WaitModel::stillCalculating() {
  if (!clock_) return;
  const double now = clock_->nowSeconds();
  if (now - lastStep_ >= kClockStepSeconds) {
    lastStep_ = now;
    advanceClock();
  }
}

void WaitModel::advanceClock() {
  ++counter_;
  if (counter_ < kFirstFace || counter_ > kLastFace) counter_ = kFirstFace;
  face_ = counter_;
  emit changed();
  if (yield_) yield_();
}

void WaitModel::finish() {
  timerRunning_ = false;
  busyGuard_.reset();
  if (!open_) return;
  open_ = false;
  emit changed();
  emit closed();
}

void WaitModel::cancel() {
  if (!open_) return;
  cancelled_ = true;
  emit cancelRequested();
  finish();
  if (messenger_) messenger_->msg(QString::fromLatin1(kWindowName), QStringLiteral("Operation Cancelled"), msg::Ok, 3);
}

}  // namespace orv
