// Makes the widgets of a window's or page's control models and the small arrangements the
// layouts share: labelled rows, group boxes, an edit box with its arrows, framed drawings.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QWidget>
#include <initializer_list>
#include <map>
#include <utility>

#include "platform/controls.h"

class QFormLayout;
class QTableWidget;

namespace tintra {

class PageBuilder {
 public:
  // Widgets are made as children of `parent` and remembered by control id.
  PageBuilder(ControlSet& controls, QWidget& parent) : controls_(controls), parent_(parent) {}

  // The widget of control `id` with its view: a button, edit box, drop-down list, list, arrows,
  // progress bar, picture, tab control, graph or probe indicator as the model's kind says.
  QWidget* widget(int id);
  // A multi-line pane over the edit model `id`.
  QWidget* textPane(int id);
  // An edit box with the arrows of its up-down control at its right.
  QWidget* spinBox(int editId, int spinId);
  // A report list at least as wide as its visible columns and tall enough for `rows` rows.
  QTableWidget* list(int id, int rows);
  // An edit box sized for about `characters` digits.
  QWidget* narrowEdit(int id, int characters);
  // The drawing of control `id` (a graph) at least `minimum` large, in a sunken frame.
  QWidget* framedDrawing(int id, QSize minimum);

  // The widgets made so far, by control id (a spin's id names its arrows).
  const std::map<int, QWidget*>& widgets() const { return widgets_; }

 private:
  QWidget* remember(int id, QWidget* made);

  ControlSet& controls_;
  QWidget& parent_;
  std::map<int, QWidget*> widgets_;
};

// A label as the views draw it beside a control.
QLabel* makeLabel(const char* text, QWidget* parent = nullptr);
// A group box with a title around `content`.
QGroupBox* makeGroup(const char* title, QLayout* content);
// Label and field rows.
QFormLayout* makeForm(std::initializer_list<std::pair<const char*, QWidget*>> rows);
// Widgets side by side / one under the other, without margins of their own.
QHBoxLayout* makeRow(std::initializer_list<QWidget*> widgets);
QVBoxLayout* makeColumn(std::initializer_list<QWidget*> widgets);
// A label with its field under it.
QVBoxLayout* makeCaptioned(const char* label, QWidget* field);
// Draws a group box's title greyed while its contents stay as their models say.
void greyTitle(QGroupBox& group);

}  // namespace tintra
