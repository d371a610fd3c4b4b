// A sound's samples as the sequential device an audio output pulls from, wrapping around when the
// sound loops.
#pragma once

#include <QIODevice>
#include <string>

namespace tintra {

class PcmStream final : public QIODevice {
 public:
  PcmStream(std::string samples, bool loop);

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::string samples_;
  bool loop_;
  std::size_t position_ = 0;
};

}  // namespace tintra
