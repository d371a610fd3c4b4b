// The Qt main window of the desktop program.
#pragma once

#include <QWidget>

class QTabWidget;

namespace tintra {

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  QTabWidget* pages() const { return pages_; }

 private:
  QTabWidget* pages_;
};

}  // namespace tintra
