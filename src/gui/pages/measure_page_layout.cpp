// The Measure page: targets and colour spaces, run buttons, gamma results, the result list and
// the graph with its view selector, and the run's progress.
#include <QGridLayout>

#include <QTableWidget>

#include "gui/page_builder.h"
#include "gui/pages/page_layouts.h"
#include "gui/view_texts.h"
#include "pages/measure_ids.h"

namespace tintra {

using namespace measure;
namespace texts = view_texts;

namespace {

// Room for the charts, which keep the proportions of their background images.
constexpr QSize kGraphMinimum(300, 320);

}  // namespace

std::map<int, QWidget*> LayOutMeasurePage(ControlSet& controls, QWidget& page) {
  PageBuilder b(controls, page);

  auto* targets = makeColumn({b.widget(kGamma), b.widget(kColor), b.widget(kColorTemperature)});
  auto* spaces = new QGridLayout;
  spaces->addWidget(b.widget(kColorSpace), 0, 0, 1, 2);
  for (std::size_t n = 0; n < kColorSpaceBoxes.size(); ++n) {
    const int at = static_cast<int>(n);
    spaces->addWidget(b.widget(kColorSpaceBoxes[n]), 1 + at / 2, at % 2);
  }
  auto* buttons = new QGridLayout;
  buttons->addWidget(b.widget(kMeasure), 0, 0);
  buttons->addWidget(b.widget(kSaveReport), 0, 1);
  buttons->addWidget(b.widget(kPosition), 1, 0);
  buttons->addWidget(b.widget(kClear), 1, 1);
  auto* gamma = new QHBoxLayout;
  gamma->addLayout(makeCaptioned(texts::kMeasuredGammaLabel, b.narrowEdit(kMeasuredGamma, 6)));
  gamma->addLayout(makeCaptioned(texts::kGammaOffsetLabel, b.narrowEdit(kGammaOffset, 6)));

  auto* left = new QVBoxLayout;
  left->addWidget(makeGroup(texts::kMeasureTargetGroup, targets));
  left->addLayout(spaces);
  left->addLayout(buttons);
  left->addLayout(gamma);
  // In the room below the gamma results, so that no other control moves.
  auto* verify = new QGridLayout;
  verify->addWidget(b.widget(kVerifyButton), 0, 0);
  verify->addWidget(b.widget(kVerifyHdr), 0, 1);
  verify->setColumnStretch(2, 1);
  left->addLayout(verify);
  left->addStretch();

  auto* middle = new QVBoxLayout;
  middle->addLayout(makeRow({makeLabel(texts::kColorSpaceLabel), b.widget(kColorSpaceChoice)}));
  middle->addWidget(makeLabel(texts::kMeasuredDataLabel));
  middle->addWidget(b.list(kResults, 8), 1);

  auto* graph = new QVBoxLayout;
  graph->addWidget(b.widget(kGraphMode));
  graph->addWidget(b.framedDrawing(kGraph, kGraphMinimum), 1);
  graph->addWidget(b.widget(kGamut));

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(middle, 1);
  columns->addWidget(makeGroup(texts::kGraphGroup, graph), 2);

  auto* progress = makeRow({b.widget(kProgress), b.narrowEdit(kProgressText, 6)});
  auto* whole = new QVBoxLayout(&page);
  whole->addLayout(columns, 1);
  whole->addLayout(progress);
  return b.widgets();
}

}  // namespace tintra
