#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/app_ids.h"
#include "gui/views/button_view.h"
#include "gui/views/combo_box_view.h"
#include "gui/views/edit_view.h"
#include "gui/views/list_table_view.h"
#include "gui/views/picture_view.h"
#include "gui/views/progress_bar_view.h"
#include "gui/views/spin_view.h"
#include "gui/views/tab_view.h"
#include "gui/views/text_pane_view.h"

namespace tintra {
namespace {

// A shown window to put views in; the models outlive it.
class ControlViewsTest : public ::testing::Test {
 protected:
  template <class W>
  W* place(W* widget) {
    window_->layout()->addWidget(widget);
    return widget;
  }
  void showWindow() {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  ControlSet controls;
  std::unique_ptr<QWidget> window_ = [] {
    auto window = std::make_unique<QWidget>();
    new QVBoxLayout(window.get());
    return window;
  }();
};

TEST_F(ControlViewsTest, ButtonsOfEveryKindMirrorTheModelAndPassClicksOnce) {
  const struct {
    Button::Kind kind;
    const char* widgetClass;
    bool checkedAfterClick;
  } cases[] = {
      {Button::Kind::Push, "QPushButton", false},
      {Button::Kind::CheckBox, "QCheckBox", true},
      {Button::Kind::PushLikeCheckBox, "QPushButton", true},
      {Button::Kind::Radio, "QRadioButton", true},
      {Button::Kind::PushLikeRadio, "QPushButton", true},
  };
  int id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widgetClass);
    Button& model = controls.add<Button>(id++, c.kind, "Connect");
    int clicks = 0;
    model.onClick = [&] { ++clicks; };
    QAbstractButton* widget = place(ButtonView::create(model, window_.get()));
    showWindow();
    EXPECT_TRUE(widget->inherits(c.widgetClass));
    EXPECT_EQ(widget->text(), "Connect");

    model.setCaption("Save as..");
    model.setEnabled(false);
    EXPECT_EQ(widget->text(), "Save as..");
    EXPECT_FALSE(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);

    model.setEnabled(true);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(model.isChecked(), c.checkedAfterClick);
    EXPECT_EQ(widget->isChecked(), c.checkedAfterClick);

    model.setChecked(false);
    EXPECT_FALSE(widget->isChecked());
    EXPECT_EQ(clicks, 1) << "the program's change is not an operator's click";

    model.setVisible(false);
    EXPECT_FALSE(widget->isVisible());
    model.setVisible(true);
    EXPECT_TRUE(widget->isVisible());
  }
}

TEST_F(ControlViewsTest, RadioGroupAndRefusedTicksShowWhatTheModelHolds) {
  Button& first = controls.add<Button>(1, Button::Kind::Radio, "First");
  Button& second = controls.add<Button>(2, Button::Kind::Radio, "Second");
  controls.groupRadios({1, 2});
  Button& locked = controls.add<Button>(3, Button::Kind::CheckBox, "Audio Alarm");
  locked.onClick = [&] { locked.setChecked(false); };
  QAbstractButton* firstWidget = place(ButtonView::create(first, window_.get()));
  QAbstractButton* secondWidget = place(ButtonView::create(second, window_.get()));
  QAbstractButton* lockedWidget = place(ButtonView::create(locked, window_.get()));
  showWindow();

  QTest::mouseClick(firstWidget, Qt::LeftButton);
  QTest::mouseClick(secondWidget, Qt::LeftButton);
  QTest::mouseClick(secondWidget, Qt::LeftButton);
  EXPECT_FALSE(firstWidget->isChecked());
  EXPECT_TRUE(secondWidget->isChecked()) << "a checked radio button stays checked when clicked";
  QTest::mouseClick(lockedWidget, Qt::LeftButton);
  EXPECT_FALSE(lockedWidget->isChecked()) << "the handler undid the tick";

  delete lockedWidget;
  locked.setCaption("after the view");
}

TEST_F(ControlViewsTest, LineEditMirrorsTextAndLimitsTypingOnly) {
  Edit& model = controls.add<Edit>(1035);
  model.setLimit(9);
  int changes = 0;
  int enters = 0;
  model.onChange = [&] { ++changes; };
  model.onEnter = [&] {
    ++enters;
    model.selectAll();
  };
  QLineEdit* widget = place(EditView::create(model, window_.get()));
  showWindow();

  QTest::keyClicks(widget, "ABCDEFGHIJKL");
  EXPECT_EQ(model.text(), "ABCDEFGHI");
  EXPECT_EQ(widget->text(), "ABCDEFGHI");
  QTest::keyClick(widget, Qt::Key_Return);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(widget->selectedText(), "ABCDEFGHI");
  QTest::keyClicks(widget, "Z");
  EXPECT_EQ(model.text(), "Z") << "typing replaces the selected text";

  const int typed = changes;
  model.setText("A longer text from the program");
  EXPECT_EQ(widget->text(), "A longer text from the program");
  EXPECT_EQ(changes, typed);

  model.setReadOnly(true);
  EXPECT_TRUE(widget->isReadOnly());
}

TEST_F(ControlViewsTest, TextPaneAppendsWithoutRewritingAndTakesTyping) {
  Edit& log = controls.add<Edit>(1012);
  log.setReadOnly(true);
  QPlainTextEdit* pane = place(TextPaneView::create(log, window_.get()));
  showWindow();
  EXPECT_TRUE(pane->isReadOnly());

  log.append("SYS: Connect\n");
  pane->document()->firstBlock().setUserState(42);
  log.append("MES: u:0.1978 v':0.4683 Δuv:0.0001\n");
  EXPECT_EQ(pane->toPlainText().toStdString(), log.text());
  EXPECT_EQ(pane->document()->firstBlock().userState(), 42) << "appending kept the old text";

  log.setText({});
  EXPECT_TRUE(pane->toPlainText().isEmpty());

  Edit& notes = controls.add<Edit>(2);
  QPlainTextEdit* editable = place(TextPaneView::create(notes, window_.get()));
  QTest::keyClicks(editable, "ok");
  EXPECT_EQ(notes.text(), "ok");
}

TEST_F(ControlViewsTest, TextPaneWrapsLongLinesAndKeepsTheNewestLineAtTheBottom) {
  Edit& log = controls.add<Edit>(1012);
  log.setReadOnly(true);
  QPlainTextEdit* pane = place(TextPaneView::create(log, window_.get()));
  pane->setFixedSize(300, 120);
  showWindow();
  const std::string longLine(400, 'w');
  for (int n = 0; n < 60; ++n) {
    log.append("SYS:line " + std::to_string(n) + (n % 7 == 0 ? " " + longLine : "") + "\n");
    QApplication::processEvents();
  }
  EXPECT_FALSE(pane->horizontalScrollBar()->isVisible());
  EXPECT_EQ(pane->horizontalScrollBar()->maximum(), 0) << "long lines wrap";
  // The newest line sits on the last row of the pane, with nothing but the empty line after it.
  const QTextBlock newest = pane->document()->lastBlock().previous();
  ASSERT_EQ(newest.text(), "SYS:line 59");
  const QRect shown = pane->cursorRect(QTextCursor(newest));
  const int visibleHeight = pane->viewport()->height();
  EXPECT_GE(shown.top(), 0);
  EXPECT_LE(shown.bottom(), visibleHeight);
  EXPECT_GT(shown.bottom(), visibleHeight - 2 * shown.height()) << "on one of the last two rows";
  EXPECT_LE(pane->cursorRect().bottom(), visibleHeight) << "the caret's empty line is shown too";
}

TEST_F(ControlViewsTest, ComboBoxMirrorsItemsAndPassesTheOperatorsChoice) {
  ComboBox& model = controls.add<ComboBox>(1);
  for (const char* item : {"CA-210", "CA-310", "K-10"}) model.addItem(item);
  int selects = 0;
  model.onSelect = [&] { ++selects; };
  QComboBox* widget = place(ComboBoxView::create(model, window_.get()));
  showWindow();
  EXPECT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->currentIndex(), -1);

  model.setSelection(1);
  EXPECT_EQ(widget->currentIndex(), 1);
  EXPECT_EQ(selects, 0);

  QTest::keyClick(widget, Qt::Key_Down);
  EXPECT_EQ(model.selection(), 2);
  EXPECT_EQ(selects, 1);

  model.clear();
  model.addItem("COM3");
  EXPECT_EQ(widget->count(), 1);
  EXPECT_EQ(widget->itemText(0), "COM3");
  EXPECT_EQ(widget->currentIndex(), -1);
}

TEST_F(ControlViewsTest, ComboBoxIsAsWideAsItsLongestEntryUpToALimit) {
  ComboBox& model = controls.add<ComboBox>(1);
  model.addItem("COM1");
  QComboBox* widget = place(ComboBoxView::create(model, window_.get()));
  showWindow();
  const QFontMetrics metrics = widget->fontMetrics();
  // Entries that arrive after the page is shown, as the K-10's matrices do on Connect.
  const QString matrix = QStringLiteral("Normal-Gamut LCD/ White LED backlight");
  model.addItem(matrix.toStdString());
  const QString huge(5000, QLatin1Char('p'));
  QApplication::processEvents();
  EXPECT_GE(widget->sizeHint().width(), metrics.horizontalAdvance(matrix));

  model.addItem("/dev/" + huge.toStdString());
  QApplication::processEvents();
  EXPECT_LT(widget->sizeHint().width(), metrics.averageCharWidth() * 60);
  EXPECT_TRUE(widget->itemText(2).contains(QChar(0x2026))) << "shortened with an ellipsis";
  EXPECT_EQ(widget->itemData(2, Qt::ToolTipRole).toString(), "/dev/" + huge);
  EXPECT_EQ(widget->itemText(1), matrix) << "a usual entry is shown whole";
}

TEST_F(ControlViewsTest, ListViewMirrorsColumnsCellsTicksAndSelectionBothWays) {
  ListView& model = controls.add<ListView>(1);
  model.setCheckBoxes(true);
  model.setGridLines(true);
  model.setFullRowSelect(true);
  model.addColumn({"Index", 0, ListView::Align::Center});
  model.addColumn({"White", 65, ListView::Align::Left});
  model.addColumn({"T(K)", 50, ListView::Align::Right});
  for (const char* row : {"3200K", "4300K", "5400K"}) model.addRow(row);
  std::vector<int> toggled;
  std::vector<int> clicked;
  model.onRowToggled = [&](int row) {
    toggled.push_back(row);
    // Row 2 cannot be ticked.
    if (row == 2) model.setRowChecked(2, false);
  };
  model.onRowClicked = [&](int row) { clicked.push_back(row); };
  QTableWidget* widget = place(ListTableView::create(model, window_.get()));
  showWindow();

  ASSERT_EQ(widget->columnCount(), 3);
  ASSERT_EQ(widget->rowCount(), 3);
  EXPECT_TRUE(widget->isColumnHidden(0));
  EXPECT_EQ(widget->columnWidth(1), 65);
  EXPECT_EQ(widget->horizontalHeaderItem(2)->text(), "T(K)");
  EXPECT_TRUE(widget->showGrid());
  EXPECT_EQ(widget->selectionBehavior(), QAbstractItemView::SelectRows);

  model.setItemText(1, 1, "4300K");
  model.setItemText(1, 2, "4300");
  model.setRowChecked(0, true);
  model.setSelectedRow(1);
  EXPECT_EQ(widget->item(1, 2)->text(), "4300");
  EXPECT_EQ(widget->item(1, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(widget->item(0, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(widget->currentRow(), 1);
  EXPECT_TRUE(toggled.empty() && clicked.empty()) << "program changes are no operator actions";

  // The operator ticks rows 1 and 2 (the second is refused) and clicks row 2.
  widget->item(1, 0)->setCheckState(Qt::Checked);
  widget->item(2, 0)->setCheckState(Qt::Checked);
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                    widget->visualItemRect(widget->item(2, 1)).center());
  EXPECT_EQ(toggled, (std::vector<int>{1, 2}));
  EXPECT_TRUE(model.isRowChecked(1));
  EXPECT_EQ(widget->item(2, 0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(clicked, (std::vector<int>{2}));
  EXPECT_EQ(model.selectedRow(), 2);

  model.clearRows();
  EXPECT_EQ(widget->rowCount(), 0);
}

TEST_F(ControlViewsTest, SpinArrowsStepTheModelAndFollowItsState) {
  Spin& model = controls.add<Spin>(1046);
  model.setRange(100, 3000);
  model.setPosition(350);
  std::vector<std::pair<int, int>> steps;
  model.onSpin = [&](int position, int delta) { steps.emplace_back(position, delta); };
  QWidget* widget = place(SpinView::create(model, window_.get()));
  showWindow();

  QTest::mouseClick(widget->findChild<QToolButton*>("up"), Qt::LeftButton);
  QTest::mouseClick(widget->findChild<QToolButton*>("down"), Qt::LeftButton);
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{350, +1}, {350, -1}}));

  model.setEnabled(false);
  EXPECT_FALSE(widget->isEnabled());
}

TEST_F(ControlViewsTest, ProgressBarFollowsRangeAndPosition) {
  ProgressBar& model = controls.add<ProgressBar>(1);
  QProgressBar* widget = place(ProgressBarView::create(model, window_.get()));
  model.setRange(0, 40);
  model.setPosition(12);
  EXPECT_EQ(widget->maximum(), 40);
  EXPECT_EQ(widget->value(), 12);
  model.setRange(5, 5);
  EXPECT_EQ(widget->value(), 5);
  EXPECT_GT(widget->maximum(), widget->minimum()) << "no busy indicator for an empty range";
}

TEST_F(ControlViewsTest, TabsMirrorTheModelAndPassTheOperatorsPick) {
  TabControl& model = controls.add<TabControl>(1027);
  for (const char* tab : {"Measure", "Calibration", "Setup"}) model.addTab(tab);
  int selects = 0;
  model.onSelect = [&] { ++selects; };
  QTabWidget* widget = place(TabView::create(model, window_.get()));
  showWindow();
  ASSERT_EQ(widget->count(), 3);
  EXPECT_EQ(widget->tabText(2), "Setup");
  EXPECT_NE(widget->widget(1), nullptr);

  model.setCurrent(2);
  EXPECT_EQ(widget->currentIndex(), 2);
  EXPECT_EQ(selects, 0);

  QTest::mouseClick(widget->tabBar(), Qt::LeftButton, {}, widget->tabBar()->tabRect(0).center());
  EXPECT_EQ(model.current(), 0);
  EXPECT_EQ(selects, 1);
}

TEST_F(ControlViewsTest, PicturesShowTheNamedImages) {
  Picture& lamp = controls.add<Picture>(1003);
  Picture& banner = controls.add<Picture>(1005);
  QLabel* lampWidget = place(PictureView::create(lamp, window_.get()));
  QLabel* bannerWidget = place(PictureView::create(banner, window_.get()));

  lamp.setImage(kLampDarkImage);
  const QImage dark = lampWidget->pixmap().toImage();
  lamp.setImage(kLampLitImage);
  const QImage lit = lampWidget->pixmap().toImage();
  EXPECT_EQ(lit.size(), QSize(24, 24));
  EXPECT_EQ(dark.size(), QSize(24, 24));
  EXPECT_NE(lit, dark);
  EXPECT_GT(qGreen(lit.pixel(12, 12)), qGreen(dark.pixel(12, 12)));

  banner.setImage(kPictureImage);
  EXPECT_EQ(bannerWidget->pixmap().size(), QSize(160, 50));
  banner.setImage("no-such-image");
  EXPECT_TRUE(bannerWidget->pixmap().isNull());
}

}  // namespace
}  // namespace tintra
