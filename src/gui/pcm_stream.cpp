#include "gui/pcm_stream.h"

#include <algorithm>
#include <cstring>

namespace tintra {

PcmStream::PcmStream(std::string samples, bool loop) : samples_(std::move(samples)), loop_(loop) {
  open(QIODevice::ReadOnly);
}

qint64 PcmStream::bytesAvailable() const {
  const auto left = loop_ ? samples_.size() : samples_.size() - position_;
  return static_cast<qint64>(left) + QIODevice::bytesAvailable();
}

qint64 PcmStream::readData(char* data, qint64 maxSize) {
  qint64 copied = 0;
  while (copied < maxSize && !samples_.empty()) {
    if (position_ == samples_.size()) {
      if (!loop_) break;
      position_ = 0;
    }
    const auto count =
        std::min(static_cast<std::size_t>(maxSize - copied), samples_.size() - position_);
    std::memcpy(data + copied, samples_.data() + position_, count);
    position_ += count;
    copied += static_cast<qint64>(count);
  }
  return copied;
}

}  // namespace tintra
