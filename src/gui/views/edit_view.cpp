#include "gui/views/edit_view.h"

#include <algorithm>

namespace tintra {
namespace {

// QLineEdit's own largest length, which stands for "no limit".
constexpr int kUnlimitedLength = 32767;

}  // namespace

QLineEdit* EditView::create(Edit& model, QWidget* parent) {
  auto* widget = new QLineEdit(parent);
  new EditView(model, *widget);
  return widget;
}

EditView::EditView(Edit& model, QLineEdit& widget) : TypedControlView(model, widget) {
  QObject::connect(&widget_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.type(text.toStdString());
    mirrorAll();
  });
  QObject::connect(&widget_, &QLineEdit::returnPressed, this, [this] {
    model_.pressEnter();
    mirrorAll();
  });
  mirrorAll();
}

void EditView::mirror(Change change) {
  if (change == Change::State) widget_.setReadOnly(model_.isReadOnly());
  if (change == Change::Selection && model_.isAllSelected()) widget_.selectAll();
  if (change != Change::State && change != Change::Text && change != Change::Appended) return;
  const QString text = QString::fromStdString(model_.text());
  // The limit holds for typing only: text the program wrote stays whole.
  widget_.setMaxLength(model_.limit() > 0
                           ? std::max(static_cast<int>(model_.limit()), int(text.size()))
                           : kUnlimitedLength);
  // Rewriting the same text would move the operator's caret.
  if (widget_.text() != text) widget_.setText(text);
}

}  // namespace tintra
