// Lays the three pages of the tab control out in a page widget, each from its control models.
#pragma once

#include <QWidget>
#include <map>

#include "platform/controls.h"

namespace tintra {

// Each returns the widgets it made, by control id.
std::map<int, QWidget*> LayOutMeasurePage(ControlSet& controls, QWidget& page);
std::map<int, QWidget*> LayOutCalibrationPage(ControlSet& controls, QWidget& page);
std::map<int, QWidget*> LayOutSetupPage(ControlSet& controls, QWidget& page);

}  // namespace tintra
