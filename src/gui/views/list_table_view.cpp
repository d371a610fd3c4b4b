/*
 * Shows a ListView model in a read-only QTableWidget and passes the operator's row clicks and
 * check-box toggles back to it. mirror picks the steps by change: Items rebuilds columns and row
 * count, then cells, checks, selection and widths; Text refreshes only cells and widths. Widths
 * come last because they measure the texts just written. cell() makes items lazily, and
 * widestShown_ remembers each column's widest width, so columns only grow. Each operator action
 * ends in mirrorAll, so a change the model refuses is shown undone.
 */
#include "gui/views/list_table_view.h"

#include <QHeaderView>
#include <algorithm>

namespace tintra {
namespace {

// Left lands on the fall-through return, which is also vertically centred.
Qt::Alignment qtAlignment(ListView::Align align) {
  switch (align) {
    case ListView::Align::Center:
      return Qt::AlignCenter;
    case ListView::Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case ListView::Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

QTableWidget* ListTableView::create(ListView& model, QWidget* parent) {
  auto* widget = new QTableWidget(parent);
  widget->verticalHeader()->hide();
  // Cell texts cannot be edited; the only operator change to items is the check box.
  widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  widget->setWordWrap(false);
  // Rows as tight as the text allows, like a report list.
  widget->verticalHeader()->setDefaultSectionSize(widget->fontMetrics().height() + 8);
  new ListTableView(model, *widget);
  return widget;
}

ListTableView::ListTableView(ListView& model, QTableWidget& widget)
    : TypedControlView(model, widget) {
  // The program's own writes do not arrive here because ControlView blocks the widget's signals
  // while mirroring, so only the operator's toggles reach operatorChanged.
  QObject::connect(&widget_, &QTableWidget::itemChanged, this,
                   [this](QTableWidgetItem* item) { operatorChanged(item); });
  QObject::connect(&widget_, &QTableWidget::cellClicked, this, [this](int row, int) {
    model_.clickRow(row);
    mirrorAll();
  });
  mirrorAll();
}

void ListTableView::mirror(Change change) {
  switch (change) {
    case Change::Items:
      mirrorLayout();
      mirrorCells();
      mirrorChecks();
      mirrorSelection();
      mirrorWidths();
      break;
    case Change::Text:
      mirrorCells();
      mirrorWidths();
      break;
    case Change::Check:
      mirrorChecks();
      break;
    case Change::Selection:
      mirrorSelection();
      break;
    default:
      break;
  }
}

void ListTableView::mirrorLayout() {
  widget_.setShowGrid(model_.hasGridLines());
  widget_.setSelectionBehavior(model_.hasFullRowSelect() ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
  const auto& columns = model_.columns();
  // A shrinking column list drops the extra columns, and a growing one adds columns that cell()
  // fills later.
  widget_.setColumnCount(static_cast<int>(columns.size()));
  for (int c = 0; c < widget_.columnCount(); ++c) {
    const ListView::Column& column = columns[static_cast<std::size_t>(c)];
    auto* header = new QTableWidgetItem(QString::fromStdString(column.title));
    header->setTextAlignment(qtAlignment(column.align));
    widget_.setHorizontalHeaderItem(c, header);
    // A width of 0 hides the column, and mirrorWidths then leaves it alone.
    widget_.setColumnHidden(c, column.width == 0);
  }
  // Rows that remain keep their items, and cell() reuses them.
  widget_.setRowCount(model_.rowCount());
}

void ListTableView::mirrorWidths() {
  const auto& columns = model_.columns();
  for (int c = 0; c < widget_.columnCount(); ++c) {
    const int width = columns[static_cast<std::size_t>(c)].width;
    if (width == 0) continue;
    // The model's width, or more when the heading or a cell would not fit in it. A column never
    // narrows again: rows that come and go must not make the list jump.
    widget_.resizeColumnToContents(c);
    auto& widest = widestShown_[c];
    // Example: model width 60, contents need 85, widest earlier 70, so the column gets 85; if the
    // contents later need only 50, it stays at 85.
    widest = std::max({width, widget_.columnWidth(c), widest});
    widget_.setColumnWidth(c, widest);
  }
}

QTableWidgetItem& ListTableView::cell(int row, int column) {
  QTableWidgetItem* item = widget_.item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    // The item is not editable; mirrorChecks adds the checkable flag when the model has check
    // boxes.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    widget_.setItem(row, column, item);
  }
  return *item;
}

void ListTableView::mirrorCells() {
  const auto& columns = model_.columns();
  for (int r = 0; r < widget_.rowCount(); ++r) {
    for (int c = 0; c < widget_.columnCount(); ++c) {
      QTableWidgetItem& item = cell(r, c);
      // Unchanged values cost nothing: the item ignores them.
      item.setText(QString::fromStdString(model_.itemText(r, c)));
      item.setTextAlignment(qtAlignment(columns[static_cast<std::size_t>(c)].align));
    }
  }
}

void ListTableView::mirrorChecks() {
  // Without a column there is no first cell to hold a check box.
  if (widget_.columnCount() == 0) return;
  const bool checkBoxes = model_.hasCheckBoxes();
  for (int r = 0; r < widget_.rowCount(); ++r) {
    QTableWidgetItem& item = cell(r, 0);
    item.setFlags(checkBoxes ? item.flags() | Qt::ItemIsUserCheckable
                             : item.flags() & ~Qt::ItemIsUserCheckable);
    if (checkBoxes) {
      item.setCheckState(model_.isRowChecked(r) ? Qt::Checked : Qt::Unchecked);
    } else {
      // Clearing the check-state data removes the box entirely, where Unchecked would still draw
      // an empty one.
      item.setData(Qt::CheckStateRole, QVariant());
    }
  }
}

void ListTableView::mirrorSelection() {
  const int row = model_.selectedRow();
  if (row >= 0 && widget_.columnCount() > 0) {
    // Column 0 stands for the row; with full-row selection the whole row is selected.
    widget_.setCurrentCell(row, 0);
  } else {
    widget_.clearSelection();
  }
}

void ListTableView::operatorChanged(QTableWidgetItem* item) {
  const int row = item->row();
  // Only the first column carries check boxes, so item changes in other columns are ignored.
  if (item->column() != 0 || !model_.hasCheckBoxes()) return;
  // The row is toggled only when the widget and the model disagree, so a repeated signal for the
  // same state cannot flip the model back.
  if ((item->checkState() == Qt::Checked) != model_.isRowChecked(row)) model_.toggleRow(row);
  mirrorAll();
}

}  // namespace tintra
