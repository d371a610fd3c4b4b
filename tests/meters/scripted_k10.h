// A K-10 stand-in for tests: answers the driver's commands from a script, or keeps silent.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/in_process_serial.h"

namespace tintra::testing {

// ±m·2^(e − bias) with m in 15 bits and e a signed byte: the meter's 3-byte number format.
inline std::array<std::uint8_t, 3> EncodeK10Number(double value, int bias) {
  if (value == 0.0) return {0, 0, 0};
  int exponent = 0;
  const double fraction = std::frexp(std::abs(value), &exponent);  // value = f·2^k, f in [0.5, 1)
  const int magnitude = static_cast<int>(std::lround(fraction * 32768.0));
  const int e = exponent - 15 + bias;
  return {static_cast<std::uint8_t>((value < 0 ? 0x80 : 0) | (magnitude >> 8)),
          static_cast<std::uint8_t>(magnitude & 0xFF), static_cast<std::uint8_t>(e & 0xFF)};
}

class ScriptedK10 final : public SerialPeer {
 public:
  void attach(SerialWire& wire) { wire_ = &wire; }

  void receiveFromHost(std::span<const std::uint8_t> bytes) override {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    for (auto end = std::find(pending_.begin(), pending_.end(), 0x0D); end != pending_.end();
         end = std::find(pending_.begin(), pending_.end(), 0x0D)) {
      const std::string command(pending_.begin(), end);
      pending_.erase(pending_.begin(), end + 1);
      commands.push_back(command);
      if (!silent) answer(command);
    }
  }

  // Script.
  std::deque<std::string> models{"K-10SF"};  // one per "P0"; the last one stays
  std::string serial = "123456789";
  std::array<std::string, 96> names;  // empty: "Blank" marker
  struct Matrix {
    bool doubleLayout = false;
    std::array<double, 9> values{};
  };
  std::array<Matrix, 96> matrices{};
  std::array<double, 3> xyz{95.0, 100.0, 108.0};
  std::uint8_t range = 0x00;
  char status = '0';
  bool silent = false;

  std::vector<std::string> commands;

 private:
  void answer(const std::string& command) {
    if (command == "P0") {
      // A meter that is not ready dumps a long block before it identifies itself.
      if (unready_) {
        unready_ = false;
        send(Bytes(131, '/'));
        return;
      }
      Bytes reply(21, ' ');
      const std::string model = models.front();
      if (models.size() > 1) models.pop_front();
      unready_ = model.starts_with("/////");
      put(reply, 0, "P0");
      put(reply, 2, model.substr(0, 7));
      put(reply, 9, serial.substr(0, 9));
      send(reply);
    } else if (command == "D7") {
      Bytes reply(1925, ' ');
      put(reply, 0, "D7");
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
          reply[2 + 20 * i + 10] = 0xFF;
        else
          put(reply, 2 + 20 * i, names[i]);
      }
      send(reply);
    } else if (command == "D1") {
      matrixNext_ = true;
      send(Bytes{'D', '1'});
    } else if (matrixNext_ && command.size() == 1) {
      matrixNext_ = false;
      send(matrixRecord(matrices.at(static_cast<std::uint8_t>(command[0]) - 1u)));
    } else if (command == "N5") {
      Bytes reply(15, 0);
      put(reply, 0, "N5");
      for (std::size_t i = 0; i < 3; ++i) {
        const auto bytes = EncodeK10Number(xyz[i], 16);
        std::copy(bytes.begin(), bytes.end(), reply.begin() + 2 + 3 * i);
      }
      reply[11] = range;
      reply[13] = static_cast<std::uint8_t>(status);
      send(reply);
    }
  }

  static Bytes matrixRecord(const Matrix& matrix) {
    Bytes record(131, 0);
    record[21] = matrix.doubleLayout ? 'C' : 'A';
    for (std::size_t i = 0; i < 9; ++i) {
      if (matrix.doubleLayout) {
        std::memcpy(&record[24 + 8 * i], &matrix.values[i], 8);  // little-endian host
      } else {
        const auto bytes = EncodeK10Number(matrix.values[i], 15);
        std::copy(bytes.begin(), bytes.end(), record.begin() + 101 + 3 * i);
      }
    }
    return record;
  }

  static void put(Bytes& bytes, std::size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), bytes.begin() + offset);
  }

  void send(Bytes reply) {
    const auto delay = 20 + static_cast<Millis>(wire_->transmissionTime(reply.size()));
    wire_->sendToHost(std::move(reply), delay);
  }

  SerialWire* wire_ = nullptr;
  Bytes pending_;
  bool unready_ = false;
  bool matrixNext_ = false;
};

}  // namespace tintra::testing
