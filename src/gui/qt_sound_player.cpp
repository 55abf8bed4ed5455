#include "gui/qt_sound_player.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace orv::gui {

QtSoundPlayer::QtSoundPlayer(const QString& wavFile, QObject* parent) : QObject(parent), file_(wavFile) {}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::playClick() {
  if (!QFileInfo(file_).isFile()) return;
  if (!effect_) {
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(file_));
    effect_->setVolume(0.6f);
  }
  if (effect_->status() == QSoundEffect::Error) return;
  effect_->play();  // returns at once; the sound plays on its own
}

}  // namespace orv::gui
