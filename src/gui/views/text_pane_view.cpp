#include "gui/views/text_pane_view.h"

#include <QScrollBar>
#include <QTextCursor>

namespace tintra {

QPlainTextEdit* TextPaneView::create(Edit& model, QWidget* parent) {
  auto* widget = new QPlainTextEdit(parent);
  widget->setLineWrapMode(QPlainTextEdit::NoWrap);
  new TextPaneView(model, *widget);
  return widget;
}

TextPaneView::TextPaneView(Edit& model, QPlainTextEdit& widget) : TypedControlView(model, widget) {
  QObject::connect(&widget_, &QPlainTextEdit::textChanged, this, [this] {
    model_.type(widget_.toPlainText().toStdString());
    mirrorAll();
  });
  mirrorAll();
}

void TextPaneView::mirror(Change change) {
  switch (change) {
    case Change::State:
      widget_.setReadOnly(model_.isReadOnly());
      break;
    case Change::Appended:
      appendAtEnd(model_.lastAppend());
      break;
    case Change::Text: {
      const QString text = QString::fromStdString(model_.text());
      if (widget_.toPlainText() != text) widget_.setPlainText(text);
      break;
    }
    default:
      break;
  }
}

void TextPaneView::appendAtEnd(const std::string& piece) {
  QTextCursor end(widget_.document());
  end.movePosition(QTextCursor::End);
  end.insertText(QString::fromStdString(piece));
  widget_.setTextCursor(end);
  widget_.verticalScrollBar()->setValue(widget_.verticalScrollBar()->maximum());
}

}  // namespace tintra
