// Views that draw the graph models.
#include "gui/views/graph_view.h"

#include <QPainter>
#include <QResizeEvent>

#include "graphs/graph_renderer.h"
#include "graphs/probe_painter.h"

namespace tintra {

// The model gets the widget's size at once, before any resize event arrives, so it never works
// with an unset size.
GraphView::GraphView(CGraph& model, QWidget* parent) : QWidget(parent), model_(model) {
  // The paint event fills the whole rectangle white itself, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  model_.setClientSize(width(), height());
  // Every notification only schedules a repaint, and Qt merges several into one paint event.
  token_ = model_.observe([this](Change) { update(); });
}

GraphView::~GraphView() {
  // Unobserving keeps the model from calling update() on a destroyed widget.
  model_.unobserve(token_);
}

void GraphView::resizeEvent(QResizeEvent* event) {
  model_.setClientSize(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

void GraphView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  PaintGraph(model_, painter, rect());
}

ProbeIndicatorView::ProbeIndicatorView(ProbeIndicator& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  token_ = model_.observe([this](Change) { update(); });
}

ProbeIndicatorView::~ProbeIndicatorView() {
  model_.unobserve(token_);
}

void ProbeIndicatorView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintProbePosition(painter, rect(), model_.position());
}

}  // namespace tintra
