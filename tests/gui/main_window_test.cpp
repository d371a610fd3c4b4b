#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

namespace tintra {
namespace {

TEST(MainWindow, OpensOnTheSetupPageAndClosesCleanly) {
  MainWindow window;
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.windowTitle(), "Varnok Calibration Suite - OX3");
  ASSERT_EQ(window.pages()->count(), 3);
  EXPECT_EQ(window.pages()->tabText(0), "Measure");
  EXPECT_EQ(window.pages()->tabText(1), "Calibration");
  EXPECT_EQ(window.pages()->currentIndex(), 2);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace tintra
