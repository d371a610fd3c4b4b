#include "gui/views/combo_box_view.h"

namespace tintra {

QComboBox* ComboBoxView::create(ComboBox& model, QWidget* parent) {
  auto* widget = new QComboBox(parent);
  new ComboBoxView(model, *widget);
  return widget;
}

ComboBoxView::ComboBoxView(ComboBox& model, QComboBox& widget) : TypedControlView(model, widget) {
  // Only the operator's choice: `activated` is not emitted for the program's selections.
  QObject::connect(&widget_, &QComboBox::activated, this, [this](int index) {
    model_.select(index);
    mirrorAll();
  });
  mirrorAll();
}

void ComboBoxView::mirror(Change change) {
  if (change == Change::Items) {
    QStringList items;
    for (const std::string& item : model_.items()) items << QString::fromStdString(item);
    widget_.clear();
    widget_.addItems(items);
  }
  if (change == Change::Items || change == Change::Selection)
    widget_.setCurrentIndex(model_.selection());
}

}  // namespace tintra
