#include "gui/shown_follower.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace orv::gui {

namespace {
bool viewsHeld_ = false;
// The followers whose change waits for the hold to end.
std::vector<QPointer<ShownFollower>>& waitingForHold() {
  static std::vector<QPointer<ShownFollower>> waiting;
  return waiting;
}
}  // namespace

ShownFollower::ShownFollower(QWidget* view, std::function<void()> follow, std::function<bool()> busy)
    : QObject(view), view_(view), follow_(std::move(follow)), busy_(std::move(busy)) {
  later_.setSingleShot(true);
  connect(&later_, &QTimer::timeout, this, &ShownFollower::flush);
  view_->installEventFilter(this);
}

bool ShownFollower::held() const { return viewsHeld_ && !busy_ && view_->window()->isVisible(); }

void ShownFollower::holdViews(bool hold) {
  viewsHeld_ = hold;
  if (hold) return;
  // A follow may change what others show, or take a view away.
  const std::vector<QPointer<ShownFollower>> waiting = std::move(waitingForHold());
  waitingForHold().clear();
  for (const QPointer<ShownFollower>& f : waiting)
    if (f) {
      f->waitsForHold_ = false;
      f->flush();
    }
}

void ShownFollower::request() {
  pending_ = true;
  if (held()) {
    if (!waitsForHold_) waitingForHold().emplace_back(this);
    waitsForHold_ = true;
    return;
  }
  if (!view_->isVisible()) return;
  if (busy_ && busy_()) {
    if (!later_.isActive()) later_.start(0);
    return;
  }
  flush();
}

void ShownFollower::flush() {
  later_.stop();
  if (!pending_) return;
  pending_ = false;
  follow_();
}

bool ShownFollower::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::Show) flush();
  return QObject::eventFilter(watched, event);
}

}  // namespace orv::gui
