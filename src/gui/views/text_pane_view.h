// A multi-line edit box over an Edit model, such as the log pane.
#pragma once

#include <QPlainTextEdit>

#include "gui/views/control_view.h"

namespace tintra {

// Appended text is added at the end and scrolled into view, at a cost that does not grow with
// the text already there.
class TextPaneView final : public TypedControlView<Edit, QPlainTextEdit> {
 public:
  static QPlainTextEdit* create(Edit& model, QWidget* parent = nullptr);

 private:
  TextPaneView(Edit& model, QPlainTextEdit& widget);
  void mirror(Change change) override;
  void appendAtEnd(const std::string& piece);

  // True while the view itself changes the widget's text: the model already holds that text, and
  // reading the whole text back at every appended line would cost more the longer the log grows.
  bool mirroring_ = false;
};

}  // namespace tintra
