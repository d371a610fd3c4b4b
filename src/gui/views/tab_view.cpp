/*
 * Keeps a QTabWidget's tab titles and current page in step with a TabControl model. Each tab is
 * given an empty page. The operator's page change shows at once, while the model hears of it
 * through InputDeferral::runInTurn.
 */
#include "gui/views/tab_view.h"

#include "gui/input_deferral.h"

namespace tintra {

QTabWidget* TabView::create(TabControl& model, QWidget* parent) {
  auto* widget = new QTabWidget(parent);
  new TabView(model, *widget);
  return widget;
}

TabView::TabView(TabControl& model, QTabWidget& widget) : TypedControlView(model, widget) {
  // The page changes at once, even while the core is busy; the core hears of it in turn.
  QObject::connect(&widget_, &QTabWidget::currentChanged, this, [this](int index) {
    InputDeferral::runInTurn(this, [this, index] {
      model_.select(index);
      mirrorAll();
    });
  });
  mirrorAll();
}

void TabView::mirror(Change change) {
  if (change == Change::Items) {
    const auto& tabs = model_.tabs();
    const int count = static_cast<int>(tabs.size());
    while (widget_.count() < count) widget_.addTab(new QWidget(&widget_), QString());
    for (int i = 0; i < count; ++i)
      widget_.setTabText(i, QString::fromStdString(tabs[static_cast<std::size_t>(i)]));
  }
  // A negative current index leaves the shown page unchanged.
  if ((change == Change::Items || change == Change::Selection) && model_.current() >= 0)
    widget_.setCurrentIndex(model_.current());
}

}  // namespace tintra
