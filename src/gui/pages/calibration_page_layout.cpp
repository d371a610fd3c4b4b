// The Calibration page: target luminance, gamma, source and backlight, the colour-temperature
// and colour-space choices with their lists, the manual gains, the file buttons and the run.
#include <QGridLayout>

#include <QTableWidget>

#include "gui/page_builder.h"
#include "gui/pages/page_layouts.h"
#include "gui/view_texts.h"
#include "pages/calibration_ids.h"

namespace tintra {

using namespace calib;
namespace texts = view_texts;

namespace {

// The check box that chooses a procedure, then its six colour-space boxes in a row.
QHBoxLayout* standardsRow(PageBuilder& b, int procedure, const std::array<int, 6>& boxes) {
  auto* row = new QHBoxLayout;
  row->addWidget(b.widget(procedure));
  auto* standards = new QHBoxLayout;
  for (int id : boxes) standards->addWidget(b.widget(id));
  row->addWidget(makeGroup(texts::kStandardsGroup, standards), 1);
  return row;
}

}  // namespace

std::map<int, QWidget*> LayOutCalibrationPage(ControlSet& controls, QWidget& page) {
  PageBuilder b(controls, page);

  auto* luminance = makeRow({b.widget(kLuminance120), b.widget(kLuminance400)});

  auto* gamma = new QGridLayout;
  gamma->addWidget(b.widget(kGamma), 0, 0, 1, 2);
  gamma->addWidget(b.widget(kGamma22), 1, 0);
  gamma->addWidget(b.widget(kGamma235), 1, 1);
  gamma->addWidget(makeLabel(texts::kStepLabel), 2, 0);
  gamma->addWidget(b.widget(kGammaStep), 2, 1);
  gamma->addWidget(makeLabel(texts::kGammaLabel), 3, 0);
  gamma->addWidget(b.narrowEdit(kMeasuredGamma, 5), 3, 1);
  gamma->addWidget(makeLabel(texts::kTemperatureLabel), 4, 0);
  gamma->addWidget(b.narrowEdit(kMeasuredTemperature, 5), 4, 1);

  auto* source = new QVBoxLayout;
  source->addLayout(
      makeRow({b.widget(kSourceDigital), b.widget(kSourceRgb), b.widget(kSourceYpbpr)}));
  source->addLayout(
      makeRow({makeLabel(texts::kBacklightLabel), b.spinBox(kBacklight, kBacklightSpin)}));

  auto* manual = new QGridLayout;
  const std::array<std::array<int, 3>, 3> gains = {{{kRed, kRedSpin, kManualSave},
                                                    {kGreen, kGreenSpin, kManualLoad},
                                                    {kBlue, kBlueSpin, kManualClear}}};
  const std::array labels = {texts::kRedLabel, texts::kGreenLabel, texts::kBlueLabel};
  for (std::size_t i = 0; i < gains.size(); ++i) {
    const int row = static_cast<int>(i);
    manual->addWidget(makeLabel(labels[i]), row, 0);
    manual->addWidget(b.spinBox(gains[i][0], gains[i][1]), row, 1);
    manual->addWidget(b.widget(gains[i][2]), row, 2);
  }

  auto* files = makeRow({b.widget(kSaveTarget), b.widget(kLoadTarget), b.widget(kLoadData),
                         b.widget(kSaveData), b.widget(kCopyData)});
  files->addStretch();

  auto* left = new QVBoxLayout;
  left->addWidget(makeGroup(texts::kTargetLuminanceGroup, luminance));
  left->addLayout(gamma);
  left->addWidget(makeGroup(texts::kSourceBacklightGroup, source));
  left->addWidget(makeGroup(texts::kManualGroup, manual));
  left->addStretch();

  // The colour-space choices the procedures fill stay hidden, as their models say.
  auto* hidden = makeRow({b.widget(kColorSpaceChoice), b.widget(kLevel), b.widget(kLevelChoice)});

  auto* right = new QVBoxLayout;
  right->addLayout(standardsRow(b, kColorTemperature, kColorTemperatureBoxes));
  right->addWidget(b.list(kWhiteList, 7), 3);
  right->addLayout(standardsRow(b, kColorSpace, kColorSpaceBoxes));
  right->addLayout(hidden);
  auto* spaceList = new QHBoxLayout;
  spaceList->addWidget(b.list(kColorSpaceList, 1), 1);
  // "Quick" sits under "Clear", within the height of the list beside them.
  auto* spaceButtons = new QVBoxLayout;
  spaceButtons->addWidget(b.widget(kColorSpaceClear));
  spaceButtons->addWidget(b.widget(kQuickLut));
  for (int id : {kHdrTable, kHdrMastering, kHdrPeak}) spaceButtons->addWidget(b.widget(id));
  spaceButtons->addStretch();
  spaceList->addLayout(spaceButtons);
  right->addLayout(spaceList, 1);
  right->addLayout(files);
  right->addLayout(
      makeRow({b.widget(kCalibrate), b.widget(kProgress), b.narrowEdit(kProgressText, 6)}));

  auto* whole = new QHBoxLayout(&page);
  whole->addLayout(left);
  whole->addLayout(right, 1);
  return b.widgets();
}

}  // namespace tintra
