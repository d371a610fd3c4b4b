// The K-10's commands, reply lengths, error bits, reply layouts and texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/event_loop.h"

namespace tintra {

// One row of the meter's command table: the reply length the driver waits for (−1: none) and
// the wait factor B (the exchange polls up to 60·B times, 50 ms apart).
struct K10Command {
  std::string_view text;
  int replyLength;
  int waitFactor;
};

inline constexpr K10Command kK10Identify{"P0", 21, 1};
inline constexpr K10Command kK10ReadMatrixNames{"D7", 1925, 6};
inline constexpr K10Command kK10StartMatrixRead{"D1", 2, 2};
inline constexpr K10Command kK10Measure{"N5", 15, 1};

inline constexpr std::uint8_t kK10CommandEnd = 0x0D;  // carriage return after every command
inline constexpr Millis kK10PollInterval = 50;
inline constexpr int kK10PollsPerWaitFactor = 60;
inline constexpr std::uint32_t kK10BaudRate = 9600;

// errorFlags bits.
inline constexpr std::uint32_t kK10PortStateUnreadable = 1;
inline constexpr std::uint32_t kK10ReplyTimedOut = 2;

// Why the last connection or reading gave nothing, and the "SYS:" line that says so.
enum class K10Failure { None, PortNotOpened, PortUnreadable, NoReply, NotAK10, NotAMeasurement };
constexpr const char* K10FailureText(K10Failure failure) {
  switch (failure) {
    case K10Failure::None:
      return "";
    case K10Failure::PortNotOpened:
      return "Cannot open colorimeter port";
    case K10Failure::PortUnreadable:
      return "K-10 port cannot be read; reconnect the meter";
    case K10Failure::NoReply:
      return "K-10 gave no complete reply in time";
    case K10Failure::NotAK10:
      return "The meter on the port is not a K-10";
    case K10Failure::NotAMeasurement:
      return "K-10 reply is not a measurement";
  }
  return "";
}

struct K10StatusFlag {
  std::uint8_t character;
  std::uint32_t flag;
};
// The status character of a measurement reply and the error bit it sets.
inline constexpr std::array<K10StatusFlag, 9> kK10StatusFlags = {{
    {'L', 0x40},
    {'u', 0x100},
    {'v', 0x200},
    {'w', 0x400},
    {'t', 0x800},
    {'s', 0x1000},
    {'b', 0x2000},
    {'X', 0x8000000},
    {'B', 0x8000000},
}};

// Identification reply ("P0"): model and serial number fields.
inline constexpr std::size_t kK10ModelOffset = 2;
inline constexpr std::size_t kK10ModelLength = 7;
inline constexpr std::size_t kK10SerialOffset = 9;
inline constexpr std::size_t kK10SerialLength = 9;
inline constexpr std::string_view kK10UnreadyModel = "/////";  // the meter wants a second "P0"
inline constexpr int kK10UnreadyReplyLength = 131;
inline constexpr std::array<std::string_view, 2> kK10ModelPrefixes = {"K-", "KV-"};

// Matrix names ("D7"): 96 names of 20 bytes from byte 2; byte 10 of a name 0xFF marks it blank.
inline constexpr int kK10StoredMatrices = 96;
inline constexpr int kK10CalFileSlots = 99;
inline constexpr int kK10ListedCalFiles = 97;
inline constexpr std::size_t kK10NamesOffset = 2;
inline constexpr std::size_t kK10NameLength = 20;
inline constexpr std::size_t kK10BlankMarkerOffset = 10;
inline constexpr std::uint8_t kK10BlankMarker = 0xFF;

// Matrix record (reply to the one-byte matrix number).
inline constexpr int kK10MatrixRecordLength = 131;
inline constexpr int kK10MatrixRecordWaitFactor = 2;
inline constexpr std::size_t kK10LayoutMarkerOffset = 21;
inline constexpr std::uint8_t kK10DoubleLayoutMarker = 'C';
inline constexpr std::size_t kK10DoubleMatrixOffset = 24;   // nine 8-byte values
inline constexpr std::size_t kK10PackedMatrixOffset = 101;  // nine 3-byte values

// Measurement reply ("N5").
inline constexpr std::size_t kK10TristimulusOffset = 2;  // X, Y, Z, 3 bytes each
inline constexpr std::size_t kK10RangeByteOffset = 11;
inline constexpr std::size_t kK10StatusOffset = 13;

inline constexpr const char* kFactoryCalFile = "Factory Cal File";
inline constexpr const char* kBlankCalFile = "Blank";
inline constexpr const char* kClosedSuffix = "CLOSED";
// The Setup tab's "Cal File" box: matrices 0…93 are offered, 94…99 are reserved.
inline constexpr int kK10OfferedCalFiles = 94;
inline constexpr int kK10CalFileBoxEntries = 100;
inline constexpr const char* kReservedCalFileSuffix = " : Reserved";
inline constexpr const char* kOpenK10Prefix = "Open K10 Serial num(";

}  // namespace tintra
