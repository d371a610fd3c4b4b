// The K-10 halves of the meter operations: opening the driver and filling the "Cal File" box.
#pragma once

#include <string>

#include "meters/k10/kclmtr.h"
#include "platform/log_sink.h"

namespace tintra {

class ComboBox;

// Connects the driver to `portName` unless its port is still open; returns whether the meter is
// present.
bool OpenK10(KClmtr& k10, LogSink& log, const std::string& portName);
// Lists matrices 0…93 and the reserved 94…99 in the "Cal File" box and re-applies the matrix
// that was in use.
void InitializeK10(KClmtr& k10, LogSink& log, ComboBox& calFileBox);

}  // namespace tintra
