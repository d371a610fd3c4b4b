// The Setup page: the monitor and meter links, the internal pattern, panel aging, sensor
// deviation, colour data copy, options and the calibration's timing options.
#include <QFormLayout>
#include <QGridLayout>

#include <QTableWidget>

#include "gui/page_builder.h"
#include "gui/pages/page_layouts.h"
#include "gui/view_texts.h"
#include "pages/setup_ids.h"

namespace tintra {

using namespace setup;
namespace texts = view_texts;

std::map<int, QWidget*> LayOutSetupPage(ControlSet& controls, QWidget& page) {
  PageBuilder b(controls, page);

  auto* monitor = makeForm({{texts::kMonitorPortLabel, b.widget(kMonitorPort)}});
  auto* jeti = new QWidget(&page);
  auto* jetiRow = makeRow({b.widget(kJetiDevice), b.widget(kSearch)});
  jeti->setLayout(jetiRow);
  auto* meter = makeForm({{texts::kMeterModelLabel, b.widget(kMeterModel)},
                          {texts::kMeterPortLabel, b.widget(kMeterPort)},
                          {texts::kBaudRateLabel, b.widget(kBaudRate)},
                          {texts::kDataBitsLabel, b.widget(kDataBits)},
                          {texts::kParityLabel, b.widget(kParity)},
                          {texts::kStopBitsLabel, b.widget(kStopBits)},
                          {texts::kCalFileLabel, b.widget(kCalFile)},
                          {texts::kJetiLabel, jeti},
                          {texts::kCorrectionLabel, b.widget(kCorrection)}});
  auto* deviation = makeForm({{texts::kDeviationXLabel, b.narrowEdit(kDeviationX, 6)},
                              {texts::kDeviationYLabel, b.narrowEdit(kDeviationY, 6)},
                              {texts::kDeviationLvLabel, b.narrowEdit(kDeviationLv, 6)}});
  auto* links = new QVBoxLayout;
  links->addWidget(makeGroup(texts::kMonitorGroup, monitor));
  links->addWidget(makeGroup(texts::kMeterGroup, meter));
  links->addWidget(makeGroup(texts::kSensorDeviationGroup, deviation));
  links->addStretch();

  auto* fullColor = makeForm({{texts::kFullRedLabel, b.spinBox(kRed, kRedSpin)},
                              {texts::kFullGreenLabel, b.spinBox(kGreen, kGreenSpin)},
                              {texts::kFullBlueLabel, b.spinBox(kBlue, kBlueSpin)}});
  auto* pattern = new QVBoxLayout;
  pattern->addLayout(makeForm({{texts::kPatternLabel, b.widget(kPattern)}}));
  pattern->addWidget(makeGroup(texts::kFullColorGroup, fullColor));
  pattern->addLayout(makeRow({b.widget(kDrawPattern), b.widget(kExitPattern)}));
  auto* aging = new QVBoxLayout;
  aging->addLayout(makeForm({{texts::kAgingTimeLabel, b.narrowEdit(kAgingTime, 5)},
                             {texts::kMeasurePeriodLabel, b.narrowEdit(kMeasurePeriod, 5)}}));
  aging->addLayout(makeRow({b.widget(kAgingStart), b.widget(kAgingSave)}));
  aging->addWidget(b.widget(kStartCalibrationAfterAging));
  auto* monitorTools = new QVBoxLayout;
  monitorTools->addWidget(makeGroup(texts::kInternalPatternGroup, pattern));
  monitorTools->addWidget(makeGroup(texts::kPanelAgingGroup, aging));
  monitorTools->addStretch();

  auto* timing = new QGridLayout;
  const std::array<std::array<int, 2>, 3> spins = {{{kMeasurementWait, kMeasurementWaitSpin},
                                                    {kMeasurementDelay, kMeasurementDelaySpin},
                                                    {kWhitePriority, kWhitePrioritySpin}}};
  const std::array labels = {texts::kMeasurementWaitLabel, texts::kMeasurementDelayLabel,
                             texts::kWhitePriorityLabel};
  for (std::size_t i = 0; i < spins.size(); ++i) {
    timing->addWidget(makeLabel(labels[i]), static_cast<int>(i), 0);
    timing->addWidget(b.spinBox(spins[i][0], spins[i][1]), static_cast<int>(i), 1);
  }
  timing->addWidget(makeLabel(texts::kColorSpaceStepLabel), 3, 0);
  timing->addWidget(b.widget(kColorSpaceStep), 3, 1);
  timing->addWidget(b.widget(kMeasureAfterCalibration), 4, 0, 1, 2);
  timing->addWidget(b.widget(kRegammaAfterCalibration), 5, 0, 1, 2);
  QGroupBox* calibrationOptions = makeGroup(texts::kCalibrationOptionsGroup, timing);
  greyTitle(*calibrationOptions);

  auto* copy = new QVBoxLayout;
  copy->addLayout(makeRow({b.widget(kReadEeprom), b.widget(kWriteEeprom)}));
  copy->addWidget(b.widget(kCopyProgress));
  QGroupBox* colorDataCopy = makeGroup(texts::kColorDataCopyGroup, copy);
  greyTitle(*colorDataCopy);

  auto* options = makeColumn({b.widget(kAudioAlarm), b.widget(kGammaColorDisable)});
  auto* calibrationTools = new QVBoxLayout;
  calibrationTools->addWidget(calibrationOptions);
  calibrationTools->addWidget(colorDataCopy);
  calibrationTools->addWidget(makeGroup(texts::kOptionGroup, options));
  calibrationTools->addWidget(makeGroup(
      texts::kRecordsGroup, makeForm({{texts::kRecordsServerLabel, b.widget(kRecordsServer)}})));
  calibrationTools->addStretch();

  auto* whole = new QHBoxLayout(&page);
  whole->addLayout(links, 1);
  whole->addLayout(monitorTools, 1);
  whole->addLayout(calibrationTools, 1);
  return b.widgets();
}

}  // namespace tintra
