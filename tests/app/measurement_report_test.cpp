// The Measure page's "Save as.." in the whole window: the report of a run over two colour spaces,
// and the page back on Native afterwards.
#include <gtest/gtest.h>

#include "pages/measure_ids.h"
#include "platform/text_file.h"
#include "simulated_window.h"

namespace tintra {
namespace {

using namespace measure;

class MeasurementReport : public SimulatedWindow {
 protected:
  Button& pageButton(int id) { return window->measurePage().controls().get<Button>(id); }
  void setBox(int id, bool ticked) {
    if (pageButton(id).isChecked() != ticked) pageButton(id).click();
  }
};

TEST_F(MeasurementReport, SaveAsWritesTheRunsColorSpacesAndShowsNativeAgain) {
  connectCa310();
  setBox(kGamma, false);
  setBox(kColorTemperature, false);
  setBox(kColorSpace, true);
  for (std::size_t n = 0; n < kColorSpaceBoxes.size(); ++n)
    setBox(kColorSpaceBoxes[n], n == 0 || n == 3);  // Native and EBU
  pageButton(kMeasure).click();
  loop.runFor(0);
  ASSERT_TRUE(window->measurement().running()) << logText();
  ASSERT_TRUE(loop.runUntil([this] { return !window->measurement().running(); }, 600'000));
  // Look at EBU, as an operator might before saving.
  window->measurePage().controls().get<ComboBox>(kColorSpaceChoice).select(3);

  const auto path = dir / "SIM000001.txt";
  prompts.fileAnswers = {path.string()};
  pageButton(kSaveReport).click();
  loop.runFor(0);

  ASSERT_EQ(prompts.fileRequests.size(), 1u);
  EXPECT_EQ(prompts.fileRequests[0].proposedName, "SIM000001");
  EXPECT_TRUE(prompts.messages.empty());
  const std::string text = ReadRegularFile(path, 1 << 20).bytes;
  EXPECT_EQ(text.rfind("\r\n\tMonitor ID : SIM000001\r\n\r\nMeasure data\r\n", 0), 0u) << text;
  const auto native = text.find("\r\nColorSpace : Native\r\nBlack\tx:");
  const auto ebu = text.find("\r\nColorSpace : EBU\r\nBlack\tx:");
  ASSERT_NE(native, std::string::npos) << text;
  ASSERT_NE(ebu, std::string::npos) << text;
  EXPECT_LT(native, ebu);

  CMeasure& page = window->measurePage();
  EXPECT_EQ(page.currentColorSpace, 0);
  EXPECT_EQ(page.controls().get<ComboBox>(kColorSpaceChoice).selection(), 0);
  EXPECT_EQ(page.graph().selectedSet(), 0);
  EXPECT_EQ(page.controls().get<ListView>(kResults).itemText(0, 1), page.resultTexts[0][1])
      << "the list shows Native's results";
}

}  // namespace
}  // namespace tintra
