// The Setup page's "Correction" list in the whole window: the working folder's matrices offered,
// the chosen one applied to the readings, and one made for another meter held until the operator
// says to use it.
#include <gtest/gtest.h>

#include "app/modeless_dialogs.h"
#include "files/ccmx_file.h"
#include "platform/text_file.h"
#include "simulated_window.h"

namespace tintra {
namespace {

// Swaps X and Z, so that a corrected reading's x is the light's z: the two differ far more than
// the simulated meter's filters and noise.
constexpr Matrix3 kSwapXZ = {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}};
constexpr double kMeterError = 0.008;

class CorrectionChoice : public SimulatedWindow {
 protected:
  CorrectionChoice() {
    window->onReadingShown = [this](const ColorReading& reading) {
      ++readings;
      last = reading;
    };
  }
  void writeMatrix(const std::string& name, const std::string& instrument) {
    CcmxFile file;
    file.description = "test";
    file.instrument = instrument;
    file.display = "standard";
    file.reference = "JETI";
    file.matrix = kSwapXZ;
    ASSERT_TRUE(WriteCcmxFile(dir / name, file));
  }
  ComboBox& correctionList() { return setupList(setup::kCorrection); }
  void choose(const std::string& name) {
    correctionList().selectText(name);
    loop.runFor(0);
  }
  // The next reading after the choice has taken effect.
  ColorReading nextReading() {
    const int before = readings;
    EXPECT_TRUE(loop.runUntil([&] { return readings > before + 1; }, 10'000));
    return last;
  }
  ModelessDialog* confirmation() { return window->correctionConfirmation(); }
  // x (0), y (1) or z (2) of the light the meter's last reading looked at.
  double trueChromaticity(int component) {
    const auto truth = bench.truthOfLastReading();
    EXPECT_TRUE(truth);
    if (!truth) return 0.0;
    const double values[] = {truth->X, truth->Y, truth->Z};
    return values[component] / (truth->X + truth->Y + truth->Z);
  }

  ColorReading last;
};

TEST_F(CorrectionChoice, OffersTheFoldersMatricesAndAppliesTheChosenOneToEveryReading) {
  writeMatrix("b_CA-310_standard.ccmx", "CA-310");
  writeMatrix("a_CA-310.CCMX", "Konica Minolta CA-310");
  ASSERT_TRUE(WriteWholeFile(dir / "notes.txt", "not a matrix"));
  connectCa310();
  EXPECT_EQ(correctionList().items(),
            (std::vector<std::string>{"none", "a_CA-310.CCMX", "b_CA-310_standard.ccmx"}));
  EXPECT_EQ(correctionList().selectedText(), "none");

  choose("b_CA-310_standard.ccmx");
  ASSERT_TRUE(window->readingCorrection());
  EXPECT_EQ(window->readingCorrection()->name, "b_CA-310_standard.ccmx");
  EXPECT_NE(logText().find("Readings go through the correction b_CA-310_standard.ccmx"),
            std::string::npos);
  const double corrected = nextReading().x;
  EXPECT_NEAR(corrected, trueChromaticity(2), kMeterError);
  EXPECT_EQ(confirmation(), nullptr) << "a matrix for this meter is used without a question";

  choose("none");
  EXPECT_FALSE(window->readingCorrection());
  const double plain = nextReading().x;
  EXPECT_NEAR(plain, trueChromaticity(0), kMeterError);
}

TEST_F(CorrectionChoice, AMatrixForAnotherMeterWaitsForTheOperatorsAnswer) {
  struct Case {
    const char* file;
    int button;
    bool used;
  };
  // Each case its own file: the window does not ask twice about a matrix the operator took.
  for (const Case& c : {Case{"K-10_used.ccmx", dialog_ids::kOk, true},
                        Case{"K-10_cancelled.ccmx", dialog_ids::kCancel, false}}) {
    SCOPED_TRACE(c.file);
    writeMatrix(c.file, "K-10");
    connectCa310();
    choose(c.file);
    ASSERT_NE(confirmation(), nullptr);
    EXPECT_TRUE(confirmation()->isShown());
    const std::string reason = std::string(c.file) + " was made for the K-10, not for the CA-310";
    EXPECT_EQ(confirmation()->controls().get<Edit>(dialog_ids::kCorrectionReason).text(), reason);
    EXPECT_NE(logText().find("Correction refused: " + reason), std::string::npos);
    EXPECT_FALSE(window->readingCorrection()) << "nothing is used while the question is open";

    confirmation()->controls().get<Button>(c.button).click();
    loop.runFor(0);
    EXPECT_FALSE(confirmation()->isShown());
    EXPECT_EQ(window->readingCorrection().has_value(), c.used);
    EXPECT_EQ(correctionList().selectedText(), c.used ? c.file : "none");
    clickConnect();  // disconnect for the next case
    loop.runFor(0);
  }
}

TEST_F(CorrectionChoice, IsWeighedAgainWhenTheMeterChanges) {
  writeMatrix("CA-310.ccmx", "CA-310");
  setupList(setup::kMeterModel).selectText("CA-310");
  window->setupPage().RefreshCorrectionList();  // filled at start-up, before the file was there
  choose("CA-310.ccmx");
  EXPECT_TRUE(window->readingCorrection());
  setupList(setup::kMeterModel).selectText("CA-410");
  loop.runFor(0);
  EXPECT_FALSE(window->readingCorrection());
  ASSERT_NE(confirmation(), nullptr);
  EXPECT_TRUE(confirmation()->isShown());
}

TEST_F(CorrectionChoice, AnUnreadableFileIsNotUsedAndTheListShowsWhatIs) {
  ASSERT_TRUE(WriteWholeFile(dir / "broken.ccmx", "CCMX\r\nnothing else\r\n"));
  window->setupPage().RefreshCorrectionList();
  choose("broken.ccmx");
  EXPECT_FALSE(window->readingCorrection());
  EXPECT_EQ(correctionList().selectedText(), "none");
  EXPECT_NE(logText().find("Correction not used: "), std::string::npos) << logText();
  EXPECT_EQ(confirmation(), nullptr);
}

}  // namespace
}  // namespace tintra
