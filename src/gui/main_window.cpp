#include "gui/main_window.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace tintra {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), pages_(new QTabWidget(this)) {
  setWindowTitle(QStringLiteral("Varnok Calibration Suite - OX3"));
  for (const char* caption : {"Measure", "Calibration", "Setup"}) {
    pages_->addTab(new QWidget(pages_), QString::fromLatin1(caption));
  }
  pages_->setCurrentIndex(2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  resize(980, 720);
}

}  // namespace tintra
