// The K-10's 96 stored correction matrices: their names list and their 131-byte records.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/serial_port.h"

namespace tintra::sim {

struct K10Matrix {
  std::string name;                // at most 20 characters
  bool storedAsDoubles = false;    // the record's second layout (8-byte values) instead of 3-byte
  std::array<double, 9> matrix{};  // the correction, row by row, applied to X, Y, Z
};

class K10MatrixStore {
 public:
  static constexpr int kSlots = 96;  // numbered 1 … 96
  static constexpr std::size_t kNameLength = 20;
  static constexpr std::size_t kNamesReplyLength = 1925;
  static constexpr std::size_t kRecordLength = 131;

  // A few matrices in both layouts among blank slots.
  K10MatrixStore();

  // Fills or (nullopt) blanks `slot`; slots outside 1 … 96 are ignored.
  void store(int slot, std::optional<K10Matrix> matrix);
  const std::optional<K10Matrix>& slot(int slot) const;

  // The reply to "D7": its echo, the 96 names of 20 bytes (a blank slot is all 0xFF), 3 bytes.
  Bytes namesReply() const;
  // The record of `slot` (1 … 96): the slot number and name, the layout marker at byte 21 ("C"
  // for 8-byte values), then the values of that layout. A blank slot reads as 0xFF throughout.
  Bytes recordReply(int slot) const;

 private:
  std::array<std::optional<K10Matrix>, kSlots> slots_;
};

}  // namespace tintra::sim
