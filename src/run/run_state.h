// Which procedure runs and how far it has come: the state every procedure's step reads and
// moves on, owned by the procedure runner.
#pragma once

#include <cstdint>

#include "run/operation_codes.h"

namespace tintra {

struct RunState {
  int OperationCode = kIdle;        // the procedure whose step the completion tick runs
  std::uint32_t OperationStep = 0;  // the procedure's own position (its step struct names the bits)
  std::int32_t ProgressCount = 0;   // steps done
  std::int32_t ProgressTotal = 0;   // steps planned for the whole run

  bool idle() const { return OperationCode == kIdle; }
};

}  // namespace tintra
