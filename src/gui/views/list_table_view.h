// A report-style list (columns, cells, optional check boxes) over a ListView model.
#pragma once

#include <QTableWidget>
#include <map>

#include "gui/views/control_view.h"

namespace tintra {

// Column widths are pixels, widened where a heading or cell needs more and never narrowed again;
// a width of 0 hides the column. The check box of a row sits in its first cell.
class ListTableView final : public TypedControlView<ListView, QTableWidget> {
 public:
  static QTableWidget* create(ListView& model, QWidget* parent = nullptr);

 private:
  ListTableView(ListView& model, QTableWidget& widget);
  void mirror(Change change) override;
  void mirrorLayout();
  void mirrorCells();
  void mirrorChecks();
  void mirrorSelection();
  void mirrorWidths();
  // The item at (row, column), made with the column's alignment when missing.
  QTableWidgetItem& cell(int row, int column);
  void operatorChanged(QTableWidgetItem* item);

  std::map<int, int> widestShown_;  // by column
};

}  // namespace tintra
