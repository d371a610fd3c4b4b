// A small modeless window over a ModelessDialog model: its title, texts, fields and buttons.
#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "app/modeless_dialogs.h"

namespace tintra {

// Shown and hidden as the model says; placed with its left edge 100 pixels left of the anchor
// rectangle's centre and its top at that centre, at the model's size or larger when its contents
// need it. The close box acts as the model's close-box handler when it has one, otherwise it
// closes the model.
class DialogWindow final : public QWidget {
 public:
  using Anchor = std::function<QRect()>;

  // `anchor` gives the rectangle to place it by, in screen coordinates.
  DialogWindow(ModelessDialog& model, Anchor anchor, QWidget* owner);
  ~DialogWindow() override;

  QWidget* controlWidget(int id) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void follow();

  ModelessDialog& model_;
  Anchor anchor_;
  std::map<int, QWidget*> widgets_;
};

}  // namespace tintra
