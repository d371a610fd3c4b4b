// A tab control over a TabControl model, with one page widget per tab.
#pragma once

#include <QTabWidget>

#include "gui/views/control_view.h"

namespace tintra {

// Each tab the model has gets an empty page; the window lays its page out in `page(i)`. The page
// of the model's current tab is the one shown.
class TabView final : public TypedControlView<TabControl, QTabWidget> {
 public:
  static QTabWidget* create(TabControl& model, QWidget* parent = nullptr);

 private:
  TabView(TabControl& model, QTabWidget& widget);
  void mirror(Change change) override;
};

}  // namespace tintra
