#pragma once
// The wait box's window: a borderless blue panel with a turning clock, the
// message, the time-out bar or a Cancel button. It shows what its WaitModel
// says and runs the model's 500 ms time-out timer.
#include <QTimer>
#include <QWidget>

#include "core/wait_model.h"

class QLabel;
class QProgressBar;

namespace orv::gui {

class XButton;

class WaitDialog : public QWidget {
  Q_OBJECT
 public:
  explicit WaitDialog(WaitModel* model, QWidget* parent = nullptr);

  QLabel* message() const { return message_; }
  QProgressBar* bar() const { return bar_; }
  XButton* cancelButton() const { return cancel_; }
  const QTimer& timeoutTimer() const { return timer_; }

  // A clock face for step 0..11 (one to twelve o'clock), drawn in code.
  static QImage clockFace(int step, int width, int height);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void sync();

  WaitModel* model_;
  QLabel* message_;
  QProgressBar* bar_;
  XButton* cancel_;
  QTimer timer_;
};

}  // namespace orv::gui
