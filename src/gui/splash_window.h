#pragma once
// The start-up window: a frameless 640 x 400 picture with the version label.
// It runs the fade and wait timers while the model has them enabled, fades
// through the window opacity, and passes clicks and keys to the model.
#include <QLabel>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace orv {
class Splash;
}  // namespace orv

namespace orv::gui {

// The start-up picture, drawn into any rectangle (a 640 x 400 one normally).
void paintSplashPicture(QPainter& p, const QRectF& r);

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(Splash& model, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void followTimers();
  void centreOnScreen();

  Splash& model_;
  QLabel* release_;
  QTimer fade_, fadeOut_, wait_;
};

}  // namespace orv::gui
