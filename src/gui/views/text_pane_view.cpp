#include "gui/views/text_pane_view.h"

#include <QScrollBar>
#include <QTextCursor>

namespace tintra {

QPlainTextEdit* TextPaneView::create(Edit& model, QWidget* parent) {
  auto* widget = new QPlainTextEdit(parent);
  // Long lines wrap, breaking a word only when it is longer than the pane: the log scrolls
  // vertically only.
  widget->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  widget->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  new TextPaneView(model, *widget);
  return widget;
}

TextPaneView::TextPaneView(Edit& model, QPlainTextEdit& widget) : TypedControlView(model, widget) {
  QObject::connect(&widget_, &QPlainTextEdit::textChanged, this, [this] {
    if (mirroring_) return;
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
      if (widget_.toPlainText() == text) break;
      mirroring_ = true;
      widget_.setPlainText(text);
      mirroring_ = false;
      break;
    }
    default:
      break;
  }
}

void TextPaneView::appendAtEnd(const std::string& piece) {
  QTextCursor end(widget_.document());
  end.movePosition(QTextCursor::End);
  mirroring_ = true;
  end.insertText(QString::fromStdString(piece));
  mirroring_ = false;
  widget_.setTextCursor(end);
  // Scrolled by the pane's own layout of the new text: the scroll bar's range is only brought up
  // to date later, so going to its maximum now stops short of the end.
  widget_.ensureCursorVisible();
}

}  // namespace tintra
