// The Measure and Calibration pages with results put in as a run and a calibration would, and
// the report's blocks over them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/white_targets.h"
#include "files/report.h"
#include "pages/calibration_ids.h"
#include "pages/calibration_page.h"
#include "pages/measure_data_report_block.h"
#include "pages/measure_page.h"
#include "pages/white_gain_report_block.h"
#include "platform/prompts.h"
#include "platform/virtual_event_loop.h"

namespace tintra {

// Builds a Measure page and a Calibration page on a virtual event loop with scripted prompts,
// fills them through the helpers as real passes would, and gives both to the report blocks that
// read them. Tests set the pages up with measure, calibrateWhites and tickColorSpace, then call
// report to get a Report over the two blocks.
class ReportPages : public ::testing::Test {
 protected:
  // Both dialogs are initialised before any control is looked up, and the white list starts from
  // the targets that BuildWhiteTargets(120) gives.
  ReportPages() {
    page.OnInitDialog();
    calib.OnInitDialog();
    SetUpWhiteList(whiteList(), BuildWhiteTargets(120));
  }

  void tickColorSpace(bool ticked) {
    auto& box = page.controls().get<Button>(measure::kColorSpace);
    // Clicking only on a change lets the page handle the toggle like a user's click, whereas
    // clicking every time would flip a box that is already right.
    if (box.isChecked() != ticked) box.click();
  }

  // Puts results of the kinds in `kinds` (measure::kGammaTarget, …) for `space` on the page,
  // with the graph's points, as the passes do.
  void measure(int space, unsigned kinds) {
    page.currentColorSpace = space;
    page.graph().setSelectedSet(space);
    ColorReading reading;
    if (kinds & measure::kGammaTarget) {
      std::vector<double> levels, luminances;
      // Sixteen grey levels 0, 17, …, 255, with luminance on a 2.2 power curve up to 100; level 17
      // gives about 0.26.
      for (int step = 0; step < 16; ++step) {
        levels.push_back(17.0 * step);
        luminances.push_back(100.0 * std::pow(17.0 * step / 255.0, 2.2));
      }
      page.graph().FeedGammaPoints(space, levels, luminances);
      // The gamma result goes in row 0 while the reading is still default-constructed.
      page.ShowResultRow(0, reading);
    }
    std::vector<double> xs, ys;
    if (kinds & measure::kColorTarget) {
      for (int slot = 1; slot <= 8; ++slot) {
        // Slots 1 to 8 step x from 0.31 to 0.38 at y 0.32, with luminance from 10 to 80.
        reading.SetFromChromaticity(0.30 + 0.01 * slot, 0.32, 10.0 * slot);
        page.ShowResultRow(slot, reading);
        xs.push_back(reading.x);
        ys.push_back(reading.y);
      }
    }
    if (kinds & measure::kColorTemperatureTarget) {
      for (int slot = 9; slot <= 13; ++slot) {
        // Slots 9 to 13 step x from 0.37 to 0.41 at y 0.30, all at luminance 100.
        reading.SetFromChromaticity(0.28 + 0.01 * slot, 0.30, 100.0);
        page.ShowResultRow(slot, reading);
        xs.push_back(reading.x);
        ys.push_back(reading.y);
      }
    }
    // The chart points go to the graph in one call covering both the colour rows and the
    // temperature rows.
    if (!xs.empty()) page.graph().FeedChartPoints(space, xs, ys, kColorPatchPoints);
  }

  ListView& whiteList() { return calib.controls().get<ListView>(calib::kWhiteList); }

  // What a colour-temperature calibration leaves in the white list, and the backlight box.
  void calibrateWhites() {
    for (int row = 0; row < 7; ++row) {
      // Row 2, for example, gets 3400 in column 4 and gains of 120, 121 and 122 in columns 7 to 9.
      whiteList().setItemText(row, 4, std::to_string(3200 + 100 * row));
      for (int channel = 0; channel < 3; ++channel)
        whiteList().setItemText(row, 7 + channel, std::to_string(100 + 10 * row + channel));
    }
    calib.controls().get<Edit>(calib::kBacklight).setText("85");
  }

  Report report() {
    Report r;
    r.header = {"TX0042", "Orvex3 X310", "CA-310", {}, {}};
    r.header.savedAt.tm_year = 126;
    r.header.savedAt.tm_mon = 11;
    r.header.savedAt.tm_mday = 17;
    r.header.savedAt.tm_hour = 9;
    r.header.savedAt.tm_min = 5;
    r.header.savedAt.tm_sec = 7;
    // The blocks point at this fixture's members, so a Report must not outlive the fixture.
    r.blocks = {&measureData, &whiteGains};
    return r;
  }

  VirtualEventLoop loop;
  ScriptedPrompts prompts;
  CMeasure page{loop};
  CalibrationData calibrationData;
  Ccalib calib{loop, prompts, calibrationData};
  // Declared after page and calib so that, in member order, both exist before the blocks take them
  // by reference.
  MeasureDataReportBlock measureData{page};
  WhiteGainReportBlock whiteGains{calib};
};

}  // namespace tintra
