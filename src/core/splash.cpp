#include "core/splash.h"

namespace orv {

Splash::Splash(FormContext* context, QObject* parent)
    : QObject(parent), form_(std::make_unique<FormModel>(QString::fromLatin1(kFormName), context)) {
  form_->setCaption(QStringLiteral("Orvane"));
  Control* release = form_->addControl(Control::Type::Label, QStringLiteral("Release"));
  release->setGeometry({6900, 5280, 2160, 300});
}

Splash::~Splash() = default;

QString Splash::release() const { return form_->control(QStringLiteral("Release"))->caption(); }
void Splash::setRelease(const QString& text) { form_->control(QStringLiteral("Release"))->setCaption(text); }

void Splash::setAlpha(int a) {
  if (a == alpha_) return;
  alpha_ = a;
  emit alphaChanged(a);
}

void Splash::setTimers(bool fade, bool fadeOut, bool splash) {
  if (fade == fadeTimer_ && fadeOut == fadeOutTimer_ && splash == splashTimer_) return;
  fadeTimer_ = fade;
  fadeOutTimer_ = fadeOut;
  splashTimer_ = splash;
  emit timersChanged();
}

void Splash::setBusy(bool b) {
  if (b == busy_) return;
  busy_ = b;
  emit busyChanged(b);
}

void Splash::beginFadeIn() {
  unloaded_ = false;
  setAlpha(0);
  form_->show(false);
  setTimers(true, fadeOutTimer_, splashTimer_);
}

// A click during start-up may already have begun the fade-out; the wait is
// then over, and an unloaded window starts nothing.
void Splash::enableSplashTimer() {
  if (!unloaded_ && !fadeOutTimer_) setTimers(fadeTimer_, fadeOutTimer_, true);
}

void Splash::fadeTick() {
  fadeCounter_ += 6;
  if (fadeCounter_ >= 255) {
    fadeCounter_ = 255;
    setTimers(false, fadeOutTimer_, splashTimer_);
  }
  setAlpha(fadeCounter_);
}

void Splash::fadeOutTick() {
  fadeOutCounter_ -= 6;
  if (fadeOutCounter_ < 10) {
    setTimers(fadeTimer_, false, splashTimer_);
    setBusy(false);
    emit fadeOutFinished();
    unload();
    return;
  }
  setAlpha(fadeOutCounter_);
}

void Splash::splashTimerFired() { startFadeOut(); }
void Splash::click() { startFadeOut(); }

void Splash::startFadeOut() {
  if (!unloaded_) setTimers(false, true, false);
}

bool Splash::keyPress(QChar key) {
  if (key != QLatin1Char('c') && key != QLatin1Char('C')) return false;
  emit optionsRequested();
  unload();
  return true;
}

void Splash::unload() {
  unloaded_ = true;
  setTimers(false, false, false);
  form_->unload();
}

}  // namespace orv
