// The Qt main window of the desktop program: a view of the main window's model, its three pages
// and its small dialogs.
#pragma once

#include <QWidget>
#include <map>
#include <memory>

#include "app/tintra_dlg.h"

class QTabWidget;

namespace tintra {

class DialogWindow;
class PageBuilder;

class MainWindow final : public QWidget {
 public:
  // The model must have run OnInitDialog (with or without pages) and must outlive the window.
  explicit MainWindow(CTintraDlg& model, QWidget* parent = nullptr);
  ~MainWindow() override;

  QTabWidget* tabs() const { return tabs_; }
  // The widget of control `id` of the window itself (page -1) or of page 0, 1 or 2; nullptr
  // when there is none.
  QWidget* controlWidget(int page, int id) const;
  // The window of a dialog model once the model exists.
  DialogWindow* dialogWindow(const ModelessDialog* model) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Centres the window in the screen's available area, shrunk to fit it when it is smaller.
  void placeOnScreen();
  // Gives a dialog the core has just made its window.
  void attachDialog(ModelessDialog& dialog);
  QWidget* buildSideColumn(PageBuilder& builder);
  QLayout* buildLogRow(PageBuilder& builder);
  QRect tabsOnScreen() const;

  CTintraDlg& model_;
  bool placedWithFrame_ = false;
  QTabWidget* tabs_ = nullptr;
  std::map<int, std::map<int, QWidget*>> widgets_;  // by page (-1 the window), then control id
  std::map<const ModelessDialog*, std::unique_ptr<DialogWindow>> dialogs_;
};

}  // namespace tintra
