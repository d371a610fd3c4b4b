#include "gui/views/combo_box_view.h"

namespace tintra {
namespace {

// Entries wider than this many average characters are shortened in the middle (a port's path
// can be any length); the whole text is the entry's tool tip.
constexpr int kWidestEntryCharacters = 48;

}  // namespace

QComboBox* ComboBoxView::create(ComboBox& model, QWidget* parent) {
  auto* widget = new QComboBox(parent);
  // As wide as the longest entry, also when the entries change after the page is shown.
  widget->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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
    const QFontMetrics metrics = widget_.fontMetrics();
    const int widest = metrics.averageCharWidth() * kWidestEntryCharacters;
    widget_.clear();
    for (const std::string& item : model_.items()) {
      const QString text = QString::fromStdString(item);
      widget_.addItem(metrics.elidedText(text, Qt::ElideMiddle, widest));
      widget_.setItemData(widget_.count() - 1, text, Qt::ToolTipRole);
    }
  }
  if (change == Change::Items || change == Change::Selection)
    widget_.setCurrentIndex(model_.selection());
}

}  // namespace tintra
