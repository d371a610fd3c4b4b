/*
 * Plays a sound by finding the file in the working directory or the sound directories, reading it
 * with ReadPcmWave, and streaming its samples through a PcmStream into a QAudioSink on the default
 * output. play stops whatever plays first, so at most one sink and one stream exist at a time. A
 * sound played once is ended by onStateChanged, which queues the stop so the sink is not destroyed
 * inside its own signal.
 */
#include "gui/qt_sound.h"

#include <QAudioFormat>
#include <QFileInfo>
#include <QMediaDevices>

#include "gui/pcm_stream.h"
#include "platform/pcm_wave.h"
#include "platform/shipped_files.h"

namespace tintra {

namespace {

// Signed integer samples become Int16 only for 16-bit waves; any other width, such as 24 or 32
// bits, is given Int32.
QAudioFormat::SampleFormat sampleFormatOf(const PcmWave& wave) {
  switch (wave.encoding) {
    case PcmWave::Encoding::UnsignedInt:
      return QAudioFormat::UInt8;
    case PcmWave::Encoding::Float:
      return QAudioFormat::Float;
    case PcmWave::Encoding::SignedInt:
      break;
  }
  return wave.bitsPerSample == 16 ? QAudioFormat::Int16 : QAudioFormat::Int32;
}

}  // namespace

QtSound::QtSound(std::vector<std::filesystem::path> soundDirectories)
    : soundDirectories_(std::move(soundDirectories)) {}

QtSound::~QtSound() {
  stop();
}

void QtSound::play(const std::string& file, bool loop) {
  // Stopping comes before the lookup, so a missing or unreadable file leaves nothing playing and
  // source() empty.
  stop();
  const auto found = FindShippedFile(file, soundDirectories_);
  if (!found) return;
  const QFileInfo info(QString::fromStdString(found->string()));
  auto wave = ReadPcmWave(info.absoluteFilePath().toStdString());
  if (!wave) return;
  source_ = info.absoluteFilePath();
  loop_ = loop;

  const QAudioDevice output = QMediaDevices::defaultAudioOutput();
  QAudioFormat format;
  format.setChannelCount(wave->channels);
  format.setSampleRate(wave->sampleRate);
  format.setSampleFormat(sampleFormatOf(*wave));
  // source_ is already set here, so with no output, or a format the output refuses, source() still
  // names the file while nothing is sent.
  if (output.isNull() || !output.isFormatSupported(format)) return;
  stream_ = std::make_unique<PcmStream>(std::move(wave->samples), loop);
  sink_ = std::make_unique<QAudioSink>(output, format);
  // The sink is the context object, so this connection ends when the sink is destroyed.
  QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(),
                   [this](QAudio::State state) { onStateChanged(state); });
  sink_->start(stream_.get());
}

void QtSound::onStateChanged(QAudio::State state) {
  // A sound played once has ended when the output runs dry; the output is released later, not
  // from inside its own signal.
  if (state != QAudio::IdleState || loop_) return;
  source_.clear();
  QMetaObject::invokeMethod(
      sink_.get(), [this] { stop(); }, Qt::QueuedConnection);
}

void QtSound::stop() {
  if (sink_) {
    // Disconnecting first keeps the state change caused by stop() from reaching onStateChanged.
    sink_->disconnect();
    sink_->stop();
  }
  // The sink is released before the stream it reads from.
  sink_.reset();
  stream_.reset();
  source_.clear();
}

}  // namespace tintra
