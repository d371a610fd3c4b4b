// Cost of one log line on the desktop's log pane (the model and its Qt view, shown offscreen),
// on an empty pane and on one that already holds 100,000 lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <memory>
#include <string>

#include "gui/views/text_pane_view.h"
#include "platform/controls.h"
#include "platform/log_sink.h"
#include "run/log_pane.h"

namespace tintra {
namespace {

constexpr const char* kLine = "u:0.1978 v':0.4683 x:0.3127 y:0.3291 Lv:120.04 T: 6502 Δuv:0.0003";

void BM_LogPaneAppend(benchmark::State& state) {
  const auto held = static_cast<int>(state.range(0));
  Edit model(1012);
  std::string text;
  for (int i = 0; i < held; ++i) text += std::string("CAL: ") + kLine + "\n";
  model.setText(text);
  std::unique_ptr<QPlainTextEdit> pane(TextPaneView::create(model));
  pane->resize(600, 300);
  pane->show();
  QApplication::processEvents();
  CLogEdit log(model);
  for (auto _ : state) {
    log.LogLine(kLogSystem, kLine);
    QApplication::processEvents();
  }
  state.counters["lines"] = held;
}
BENCHMARK(BM_LogPaneAppend)->Arg(0)->Arg(100'000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tintra

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
