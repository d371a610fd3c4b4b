// The Calibration page's file buttons and "Calibrate" through the desktop program's widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "app/simulated_window.h"
#include "gui/main_window.h"
#include "pages/calibration_ids.h"

namespace tintra {
namespace {

class CalibrationPageView : public SimulatedWindow {
 protected:
  CalibrationPageView() : view(*window) {
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  template <class W>
  W* widget(int page, int id) {
    return qobject_cast<W*>(view.controlWidget(page, id));
  }
  void press(int id) {
    QTest::mouseClick(widget<QAbstractButton>(kCalibrationPage, id), Qt::LeftButton);
    loop.runFor(0);
  }

  MainWindow view;
};

TEST_F(CalibrationPageView, FileButtonsAndCalibrateReachTheCore) {
  connectCa310();
  const auto targets = (dir / "targets.txt").string();
  std::ofstream(targets, std::ios::binary) << "-Calibaration Target Save Datas-\r\n"
                                              "Warm,0.2246(0.4234),0.5014(0.3990), 100.0, \r\n";
  prompts.fileAnswers.push_back(targets);
  press(calib::kLoadTarget);
  auto* white = widget<QTableWidget>(kCalibrationPage, calib::kWhiteList);
  ASSERT_NE(white, nullptr);
  ASSERT_EQ(white->rowCount(), 1);
  EXPECT_EQ(white->item(0, 0)->text(), "Warm");
  EXPECT_EQ(white->item(0, 0)->checkState(), Qt::Checked);

  const auto data = (dir / "Studio-Left-3.cal2").string();
  std::ofstream(data, std::ios::binary) << "SYS:Set monitor ColorSpace(0)\r\n"
                                           "CAL: Set color temperature(3200)\r\n"
                                           "CAL: RGB gain(120,121,122)\r\n";
  prompts.fileAnswers.push_back(data);
  press(calib::kLoadData);
  EXPECT_EQ(prompts.messages.back().text,
            "Studio-Left-3 calibration data loaded sucessfully.\n"
            "> Gamma table : X \n> Color temperature data : O \n");
  EXPECT_EQ(widget<QLineEdit>(-1, main_window::kCalibrationId)->text(), "Studio-Le");

  // "Calibrate" starts the white-point run and turns into "Stop", which ends it.
  press(calib::kCalibrate);
  EXPECT_EQ(widget<QAbstractButton>(kCalibrationPage, calib::kCalibrate)->text(), "Stop");
  press(calib::kCalibrate);
  EXPECT_NE(logText().find("SYS:Calibration stopped by user.\n"), std::string::npos);
  EXPECT_EQ(widget<QAbstractButton>(kCalibrationPage, calib::kCalibrate)->text(), "Calibrate");
}

}  // namespace
}  // namespace tintra
