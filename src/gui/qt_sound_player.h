#pragma once
// Plays the click sound asynchronously. Without an audio device (servers,
// test machines) playing does nothing and never fails.
#include <QObject>
#include <QString>
#include <memory>

#include "core/services/services.h"

class QSoundEffect;

namespace orv::gui {

class QtSoundPlayer : public QObject, public SoundPlayer {
  Q_OBJECT
 public:
  explicit QtSoundPlayer(const QString& wavFile, QObject* parent = nullptr);
  ~QtSoundPlayer() override;
  void playClick() override;

 private:
  QString file_;
  QSoundEffect* effect_ = nullptr;  // made on the first click
};

}  // namespace orv::gui
