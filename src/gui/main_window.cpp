/*
 * Builds the Qt view of the CTintraDlg model: the window's own controls and, when the model
 * created them, the three pages, all inside one scroll area. PageBuilder makes widgets from the
 * model's controls, the page layout functions arrange each page, and the resulting widgets are
 * kept by page and control id for controlWidget. The constructor installs callbacks on the model
 * for new modeless dialogs and for saved graph images, and the destructor clears them, since the
 * model outlives the window. Placement runs twice: at construction, before the frame size is
 * known, and at the first non-spontaneous show, when it is.
 */
#include "gui/main_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/dialog_window.h"
#include "gui/images/named_images.h"
#include "gui/page_builder.h"
#include "gui/pages/page_layouts.h"
#include "gui/view_texts.h"

namespace tintra {

using namespace main_window;
namespace texts = view_texts;

namespace {

// The widgets_ key for the window's own controls, kept apart from the page indices 0 to 2.
constexpr int kWindowControls = -1;
constexpr QSize kProbePositionMinimum(160, 100);
// The window opens at least this large, the room its first dialog template gave it.
constexpr QSize kStartSize(1180, 760);

}  // namespace

MainWindow::MainWindow(CTintraDlg& model, QWidget* parent) : QWidget(parent), model_(model) {
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  setWindowIcon(applicationIcon());
  // Everything sits in a scroll area: on a small or highly scaled screen the window can be made
  // smaller than its controls need, and they scroll instead of being cut off.
  auto* content = new QWidget;
  PageBuilder b(model_.controls(), *content);
  // The builder hands back a plain QWidget; the control kTabs is taken to be the tab widget the
  // pages go into.
  tabs_ = static_cast<QTabWidget*>(b.widget(kTabs));

  // Without pages the tabs stay empty and only the window's own controls are recorded.
  if (model_.pagesCreated()) {
    // The page index serves as the tab index and as the widgets_ key alike.
    widgets_[kMeasurePage] =
        LayOutMeasurePage(model_.measurePage().controls(), *tabs_->widget(kMeasurePage));
    widgets_[kCalibrationPage] = LayOutCalibrationPage(model_.calibrationPage().controls(),
                                                       *tabs_->widget(kCalibrationPage));
    widgets_[kSetupPage] =
        LayOutSetupPage(model_.setupPage().controls(), *tabs_->widget(kSetupPage));
  }

  auto* top = new QHBoxLayout;
  top->addWidget(tabs_, 1);
  top->addWidget(buildSideColumn(b));
  auto* whole = new QVBoxLayout(content);
  whole->addLayout(top, 1);
  whole->addLayout(buildLogRow(b));
  // Recorded after the side column and log row are built, so it holds every window control made
  // through b.
  widgets_[kWindowControls] = b.widgets();

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Resizable, so the content follows the window while the window is larger than the content's
  // minimum, and scrolls once it is smaller.
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(scroll);

  // The start size is the larger of the content's minimum and 1180x760 in each direction; a
  // 1250x700 minimum gives 1250x760.
  resize(content->minimumSizeHint().expandedTo(kStartSize));
  placeOnScreen();

  model_.onDialogCreated = [this](ModelessDialog& dialog) { attachDialog(dialog); };
  // A graph picture taken for a report also goes on the clipboard, as operators expect.
  if (model_.pagesCreated()) {
    model_.measurePage().graph().onImageSaved = [](const QImage& image) {
      QGuiApplication::clipboard()->setImage(image);
    };
  }
}

MainWindow::~MainWindow() {
  model_.onDialogCreated = nullptr;
  if (model_.pagesCreated()) model_.measurePage().graph().onImageSaved = nullptr;
}

void MainWindow::placeOnScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The frame the window manager adds is known once the window is shown; until then it counts
  // as nothing.
  const QSize frame = frameGeometry().size() - size();
  // Only shrinks: a 1250x760 window on a 1366x728 available area with a 0 by 30 frame becomes
  // 1250x698, and the width stays.
  resize(size().boundedTo(available.size() - frame));
  const QSize whole = size() + frame;
  // Centres the framed size, so the frame and not only the client area sits in the middle.
  move(available.x() + (available.width() - whole.width()) / 2,
       available.y() + (available.height() - whole.height()) / 2);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Escape that no control took for itself (an open drop-down list closes on it) closes the
  // window, as a dialog's Cancel would; Enter never does.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // OnClose decides; an ignored event keeps the window open.
  if (model_.OnClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shows from the window system, such as restoring from minimised, are spontaneous and skipped;
  // only the first show the program asks for places the window again, now with the frame counted.
  if (!event->spontaneous() && !placedWithFrame_) {
    placedWithFrame_ = true;
    placeOnScreen();
  }
}

QWidget* MainWindow::buildSideColumn(PageBuilder& b) {
  auto* side = new QWidget;
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(b.widget(kConnect));
  auto* lamps = new QGridLayout;
  // One row per device: the lamp in column 0 and its label in column 1.
  lamps->addWidget(b.widget(kMonitorLamp), 0, 0);
  lamps->addWidget(b.widget(kMonitorLabel), 0, 1);
  lamps->addWidget(b.widget(kMeterLamp), 1, 0);
  lamps->addWidget(b.widget(kMeterLabel), 1, 1);
  column->addLayout(lamps);
  column->addLayout(
      makeRow({makeLabel(texts::kCalibrationIdLabel), b.narrowEdit(kCalibrationId, 9)}));
  column->addWidget(makeLabel(texts::kMeasuredDataLabel));
  column->addWidget(b.list(kMeasuredData, 7));
  column->addLayout(makeRow({b.widget(kMeasure), b.widget(kContinuously)}));
  auto* probe = new QVBoxLayout;
  probe->addWidget(b.framedDrawing(kProbePosition, kProbePositionMinimum));
  column->addWidget(makeGroup(texts::kProbePositionGroup, probe));
  column->addStretch();
  return side;
}

QLayout* MainWindow::buildLogRow(PageBuilder& b) {
  auto* logButtons = makeColumn({b.widget(kClearLog), b.widget(kSaveLog)});
  logButtons->addStretch();
  auto* log = new QHBoxLayout;
  QWidget* pane = b.textPane(kLog);
  // At least five lines of the pane's own font tall.
  pane->setMinimumHeight(pane->fontMetrics().lineSpacing() * 5);
  log->addWidget(pane, 1);
  log->addLayout(logButtons);

  auto* brand = new QVBoxLayout;
  brand->addWidget(b.widget(kPicture));
  brand->addLayout(makeRow({b.widget(kAbout), b.widget(kHistory), b.widget(kCreate)}));
  brand->addStretch();

  auto* row = new QHBoxLayout;
  row->addWidget(makeGroup(texts::kLogGroup, log), 1);
  row->addLayout(brand);
  return row;
}

QWidget* MainWindow::controlWidget(int page, int id) const {
  // An unknown page and an unknown id both give nullptr.
  const auto widgets = widgets_.find(page);
  if (widgets == widgets_.end()) return nullptr;
  const auto it = widgets->second.find(id);
  return it == widgets->second.end() ? nullptr : it->second;
}

DialogWindow* MainWindow::dialogWindow(const ModelessDialog* model) const {
  const auto it = dialogs_.find(model);
  return it == dialogs_.end() ? nullptr : it->second.get();
}

void MainWindow::attachDialog(ModelessDialog& dialog) {
  // The map owns each dialog window, which is also a Qt child of this window; a model at an
  // address already in the map replaces and destroys the earlier window.
  dialogs_[&dialog] = std::make_unique<DialogWindow>(
      dialog, [this] { return tabsOnScreen(); }, this);
}

QRect MainWindow::tabsOnScreen() const {
  // The tab control's top left in global coordinates with its size, read anew each time a dialog
  // is placed, so dialogs follow the window when it moves.
  return QRect(tabs_->mapToGlobal(QPoint(0, 0)), tabs_->size());
}

}  // namespace tintra
