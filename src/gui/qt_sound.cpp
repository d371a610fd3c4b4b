#include "gui/qt_sound.h"

#include <QFileInfo>

namespace tintra {

void QtSound::play(const std::string& file, bool loop) {
  stop();
  const QFileInfo info(QString::fromStdString(file));
  if (!info.isFile()) return;
  effect_.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
  effect_.setLoopCount(loop ? QSoundEffect::Infinite : 1);
  // Starts as soon as the file is loaded.
  effect_.play();
}

void QtSound::stop() {
  effect_.stop();
  effect_.setSource(QUrl());
}

}  // namespace tintra
