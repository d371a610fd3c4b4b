// HDR tables on the quick LUT: a BT.2100 intent as the target a table aims at, and the file name
// that says what the table is.
#pragma once

#include <string>

#include "calibration/quick_lut/panel_model.h"
#include "calibration/quick_lut/table_target.h"
#include "color/hdr_target.h"

namespace tintra {

// The display range the model shows: its black and its full white, cd/m².
LuminanceRange ModelledRange(const PanelModel& model);

// Node i of an axis stands for the signal i / 16 in the BT.2020 container, aimed at the intent's
// rendering on its display; colours are told apart in ΔE ITP, and CIELAB (for the nearest colour a
// panel can show) is taken against the target of the HDR reference white.
TableTarget HdrTableTarget(const HdrIntent& intent);

// "BT2100_PQ_P3D65_1000.cube": the system, transfer, mastering gamut and content peak in cd/m².
std::string HdrTableFileName(const HdrIntent& intent);

}  // namespace tintra
