// The part every control view shares: it follows its model's notifications and its state.
#pragma once

#include <QObject>
#include <QWidget>

#include "platform/controls.h"

namespace tintra {

// Keeps one widget in step with one control model. A view is a child of its widget and lives as
// long as the widget; the model must outlive it. While the view writes the widget it blocks the
// widget's signals, so a change the program made is never taken for the operator's action.
class ControlView : public QObject {
 public:
  ControlView(Control& model, QWidget& widget);
  ~ControlView() override;

 protected:
  // Mirrors all of the model on the widget; derived views call it last in their constructor and
  // after each operator action (the action may have been refused or undone by its handler).
  void mirrorAll();

 private:
  // Writes what `change` names onto the widget (State is handled here).
  virtual void mirror(Change change) = 0;
  void mirrorGuarded(Change change);
  void mirrorState();

  Control& control_;
  QWidget& controlWidget_;
  int token_ = 0;
  bool shownVisible_ = true;
};

// A view with its model and widget at hand in their own types.
template <class Model, class Widget>
class TypedControlView : public ControlView {
 protected:
  TypedControlView(Model& model, Widget& widget)
      : ControlView(model, widget), model_(model), widget_(widget) {}

  Model& model_;
  Widget& widget_;
};

}  // namespace tintra
