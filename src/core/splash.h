#pragma once
// The start-up window's model: the fade-in and fade-out counters, its three
// timers as state (the view runs real timers while they are enabled and
// calls the tick functions), the busy pointer, the click and the key C.
#include <QObject>
#include <QString>
#include <memory>

#include "core/forms/form_model.h"
#include "core/forms/window_names.h"

namespace orv {

class Splash : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = window::SplashScreen;
  static constexpr int kFadeIntervalMs = 10;
  static constexpr int kSplashIntervalMs = 3000;
  static constexpr int kWidthPx = 640, kHeightPx = 400;

  explicit Splash(FormContext* context, QObject* parent = nullptr);
  ~Splash() override;
  FormModel& form() { return *form_; }

  // The version label.
  QString release() const;
  void setRelease(const QString& text);

  bool fadeTimerEnabled() const { return fadeTimer_; }
  bool fadeOutTimerEnabled() const { return fadeOutTimer_; }
  bool splashTimerEnabled() const { return splashTimer_; }
  int fadeCounter() const { return fadeCounter_; }
  int fadeOutCounter() const { return fadeOutCounter_; }
  int alpha() const { return alpha_; }  // 0 transparent .. 255 opaque
  bool busy() const { return busy_; }

  // Makes the window fully transparent, shows it and starts the fade-in.
  void beginFadeIn();
  void setBusy(bool b);
  void enableSplashTimer();

  void fadeTick();          // every 10 ms while the fade-in runs
  void fadeOutTick();       // every 10 ms while the fade-out runs
  void splashTimerFired();  // 3000 ms after start-up finished
  void click();
  // Key "c"/"C": asks for the options window and unloads; true when handled.
  bool keyPress(QChar key);
  void startFadeOut();
  // Stops every timer and unloads the window.
  void unload();

 signals:
  void alphaChanged(int alpha);
  void timersChanged();
  void busyChanged(bool busy);
  void fadeOutFinished();    // show the start screen now
  void optionsRequested();   // the key C

 private:
  void setAlpha(int a);
  void setTimers(bool fade, bool fadeOut, bool splash);

  std::unique_ptr<FormModel> form_;
  bool fadeTimer_ = false, fadeOutTimer_ = false, splashTimer_ = false;
  int fadeCounter_ = 1, fadeOutCounter_ = 255, alpha_ = 255;
  bool busy_ = false;
  bool unloaded_ = false;
};

}  // namespace orv
