#include "gui/page_builder.h"

#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

#include "gui/views/button_view.h"
#include "gui/views/combo_box_view.h"
#include "gui/views/edit_view.h"
#include "gui/views/graph_view.h"
#include "gui/views/list_table_view.h"
#include "gui/views/picture_view.h"
#include "gui/views/progress_bar_view.h"
#include "gui/views/spin_view.h"
#include "gui/views/tab_view.h"
#include "gui/views/text_pane_view.h"

namespace tintra {

QWidget* PageBuilder::widget(int id) {
  Control& control = controls_.control(id);
  QWidget* made = nullptr;
  if (auto* button = dynamic_cast<Button*>(&control)) {
    made = ButtonView::create(*button, &parent_);
  } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
    made = EditView::create(*edit, &parent_);
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    made = ComboBoxView::create(*combo, &parent_);
  } else if (auto* list = dynamic_cast<ListView*>(&control)) {
    made = ListTableView::create(*list, &parent_);
  } else if (auto* spin = dynamic_cast<Spin*>(&control)) {
    made = SpinView::create(*spin, &parent_);
  } else if (auto* progress = dynamic_cast<ProgressBar*>(&control)) {
    made = ProgressBarView::create(*progress, &parent_);
  } else if (auto* picture = dynamic_cast<Picture*>(&control)) {
    made = PictureView::create(*picture, &parent_);
  } else if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
    made = TabView::create(*tabs, &parent_);
  } else if (auto* graph = dynamic_cast<CGraph*>(&control)) {
    made = new GraphView(*graph, &parent_);
  } else if (auto* probe = dynamic_cast<ProbeIndicator*>(&control)) {
    made = new ProbeIndicatorView(*probe, &parent_);
  }
  return remember(id, made);
}

QWidget* PageBuilder::textPane(int id) {
  return remember(id, TextPaneView::create(controls_.get<Edit>(id), &parent_));
}

QWidget* PageBuilder::remember(int id, QWidget* made) {
  Q_ASSERT_X(made, "PageBuilder::widget", "a control kind without a view");
  made->setObjectName(QStringLiteral("control-%1").arg(id));
  widgets_[id] = made;
  return made;
}

QWidget* PageBuilder::spinBox(int editId, int spinId) {
  auto* box = new QWidget(&parent_);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  QWidget* edit = narrowEdit(editId, 5);
  QWidget* arrows = widget(spinId);
  // The two arrows share the height of the box, as an up-down control does.
  arrows->setFixedHeight(edit->sizeHint().height());
  row->addWidget(edit);
  row->addWidget(arrows);
  return box;
}

QTableWidget* PageBuilder::list(int id, int rows) {
  auto* table = static_cast<QTableWidget*>(widget(id));
  int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < table->columnCount(); ++c) {
    if (!table->isColumnHidden(c)) width += table->columnWidth(c);
  }
  const int height = 2 * table->frameWidth() + table->horizontalHeader()->sizeHint().height() +
                     rows * table->verticalHeader()->defaultSectionSize();
  table->setMinimumSize(width, height);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

QWidget* PageBuilder::narrowEdit(int id, int characters) {
  auto* edit = static_cast<QLineEdit*>(widget(id));
  const QFontMetrics metrics = edit->fontMetrics();
  // Room for the digits plus the box's frame and inner margins.
  edit->setFixedWidth(metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))) +
                      metrics.averageCharWidth() * 2 + 8);
  return edit;
}

QLabel* makeLabel(const char* text, QWidget* parent) {
  return new QLabel(QString::fromUtf8(text), parent);
}

QGroupBox* makeGroup(const char* title, QLayout* content) {
  auto* group = new QGroupBox(QString::fromUtf8(title));
  group->setLayout(content);
  return group;
}

QFormLayout* makeForm(std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  for (const auto& [label, field] : rows) form->addRow(makeLabel(label), field);
  return form;
}

QHBoxLayout* makeRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) row->addWidget(widget);
  return row;
}

QVBoxLayout* makeColumn(std::initializer_list<QWidget*> widgets) {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) column->addWidget(widget);
  return column;
}

QVBoxLayout* makeCaptioned(const char* label, QWidget* field) {
  return makeColumn({makeLabel(label), field});
}

QWidget* PageBuilder::framedDrawing(int id, QSize minimum) {
  auto* frame = new QFrame(&parent_);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Sunken);
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(frame->frameWidth(), frame->frameWidth(), frame->frameWidth(),
                             frame->frameWidth());
  QWidget* drawing = widget(id);
  drawing->setMinimumSize(minimum);
  inside->addWidget(drawing);
  return frame;
}

void greyTitle(QGroupBox& group) {
  // A disabled group box would disable its contents too; only the title is greyed.
  const QColor grey = group.palette().color(QPalette::Disabled, QPalette::WindowText);
  group.setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }").arg(grey.name()));
}

}  // namespace tintra
