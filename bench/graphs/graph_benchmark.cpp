// A full redraw of the xy chart with 100 points and a gamut must stay well under one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <vector>

#include "graphs/cgraph.h"
#include "graphs/chart_background.h"
#include "graphs/graph_renderer.h"

namespace {

// The renderer needs fonts, which need an application object; offscreen needs no display.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "tintra_graphs_benchmark";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
}

void feedChart(tintra::CGraph& graph, tintra::GraphMode mode) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (int i = 0; i < 100; ++i) {  // a spiral around the white point
    const double angle = 0.3 * i;
    const double radius = 0.002 * i;
    xs.push_back(0.3127 + radius * std::cos(angle));
    ys.push_back(0.3290 + radius * std::sin(angle));
  }
  graph.FeedChartPoints(3, xs, ys, tintra::kColorPatchPoints);
  graph.setSelectedSet(3);
  graph.setShowGamut(true);
  graph.setMode(mode);
  graph.Paint();
}

// What a repaint of the Measure page's graph costs: the chart with its overlays, stretched to the
// widget, the backgrounds already drawn at start-up.
void BM_XyChartRedraw(benchmark::State& state) {
  ensureApplication();
  tintra::CGraph graph(1021);
  feedChart(graph, tintra::GraphMode::CieXy);
  (void)tintra::XyChartBackground();
  QImage target(482, 531, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&target);
    tintra::PaintGraph(graph, painter, target.rect());
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_XyChartRedraw)->Unit(benchmark::kMillisecond);

void BM_UvChartRedraw(benchmark::State& state) {
  ensureApplication();
  tintra::CGraph graph(1021);
  feedChart(graph, tintra::GraphMode::CieUv);
  (void)tintra::UvChartBackground();
  QImage target(512, 512, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    graph.Paint();  // the u'v' chart derives its points at every paint
    QPainter painter(&target);
    tintra::PaintGraph(graph, painter, target.rect());
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_UvChartRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
