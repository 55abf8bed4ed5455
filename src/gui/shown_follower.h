#pragma once
// Brings a view up to date with its model when someone can see it: at once
// while the view is shown, and when it shows otherwise. A batch of designs
// changes the models of hidden windows thousands of times a second, and
// laying out, shaping and styling their widgets at each change took far
// longer than the designs themselves.
//
// With a busy test, a shown view also waits while it says busy (a batch
// under the wait box) and follows once the window events go through again,
// which the batch lets happen about once a frame.
//
// While the views are held (the self-test over the catalogue, which works
// through the user's windows and puts the user's design back at its end),
// a view in a shown window keeps what it shows and follows once the hold
// ends; only a view with a busy test goes on following once a frame.
#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace orv::gui {

class ShownFollower : public QObject {
  Q_OBJECT
 public:
  // `follow` brings `view` up to date; it runs when a request is due.
  ShownFollower(QWidget* view, std::function<void()> follow, std::function<bool()> busy = {});

  // The model changed.
  void request();
  // Whether a change waits for the view to show (or the batch to let it).
  bool pending() const { return pending_; }
  // Runs a waiting change now.
  void flush();
  // Whether a change now waits for the hold to end.
  bool held() const;

  // Holds the views of shown windows (or lets them follow what changed).
  static void holdViews(bool hold);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* view_;
  std::function<void()> follow_;
  std::function<bool()> busy_;
  QTimer later_;
  bool pending_ = false;
  bool waitsForHold_ = false;
};

}  // namespace orv::gui
