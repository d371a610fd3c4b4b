/*
 * Turns a log category into the prefix its line starts with.
 */
#include "platform/log_sink.h"

namespace tintra {

std::string_view LogPrefix(int category) {
  switch (category) {
    case kLogSystem:
      return "SYS:";
    case kLogPosition:
      return "POS:";
    case kLogDebug:
      return "DBG:";
    case kLogAging:
      return "AGN: ";
    default:
      // So category 3 gives "MES: " and 12 gives "CAL: ".
      return category < 10 ? "MES: " : "CAL: ";
  }
}

}  // namespace tintra
