// Views that draw the graph models: the Measure page's graph and the probe-position indicator.
#pragma once

#include <QWidget>

#include "graphs/cgraph.h"
#include "graphs/probe_indicator.h"

namespace tintra {

// Draws the graph model with the shared renderer at the widget's size and repaints whenever the
// model paints. Drawing happens in the widget's own paint event, so it never holds the window.
class GraphView final : public QWidget {
 public:
  GraphView(CGraph& model, QWidget* parent = nullptr);
  ~GraphView() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  CGraph& model_;
  int token_ = 0;
};

// The probe frame: white, with the dashed circle at the model's position; the circle survives
// every repaint.
class ProbeIndicatorView final : public QWidget {
 public:
  ProbeIndicatorView(ProbeIndicator& model, QWidget* parent = nullptr);
  ~ProbeIndicatorView() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProbeIndicator& model_;
  int token_ = 0;
};

}  // namespace tintra
