/*
 * Tests MainWindow, the Qt view over the window model provided by the SimulatedWindow fixture,
 * from both directions. The tests check that each widget mirrors the state of its model control,
 * and that mouse and key input sent through QTest reaches the model. The MainWindowView fixture
 * builds and shows the view over the inherited `window`. Tests then drive the model's work with
 * `loop.runFor`, answer its messages in order through `prompts.messageAnswers`, and compare the
 * result with mismatch(). Further tests cover dialog placement, resizing, initial geometry, and
 * closing while a procedure runs or when no port exists.
 */
#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/simulated_window.h"
#include "gui/dialog_window.h"
#include "measurement/verification_run.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

// Page key for the window's own controls, kept apart from the page constants, which are also used
// as tab indices.
constexpr int kWindowControls = -1;

QString qt(const std::string& text) {
  return QString::fromStdString(text);
}

// What `widget` shows of `control`; empty when it mirrors it.
std::string mismatch(Control& control, QWidget& widget) {
  if (widget.isEnabled() != control.isEnabled()) return "enabled state";
  // isHidden rather than isVisible is used, since a widget on a tab that is not current is not
  // visible yet not hidden either; equal values here mean the two disagree.
  if (widget.isHidden() == control.isVisible()) return "visibility";
  if (auto* button = dynamic_cast<Button*>(&control)) {
    // The cast depends on the view showing every Button as a QAbstractButton.
    auto& shown = static_cast<QAbstractButton&>(widget);
    if (shown.text() != qt(button->caption())) return "caption";
    // Only check boxes and radio buttons have a tick to compare; push buttons are skipped.
    if (button->kind() != Button::Kind::Push && shown.isChecked() != button->isChecked())
      return "tick";
  } else if (auto* edit = dynamic_cast<Edit*>(&control)) {
    // An Edit may be shown as a multi-line or a single-line box, so the text is read from
    // whichever one it is.
    const QString text = qobject_cast<QPlainTextEdit*>(&widget)
                             ? static_cast<QPlainTextEdit&>(widget).toPlainText()
                             : static_cast<QLineEdit&>(widget).text();
    if (text != qt(edit->text())) return "text";
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    auto& shown = static_cast<QComboBox&>(widget);
    if (shown.count() != static_cast<int>(combo->items().size())) return "items";
    for (int i = 0; i < shown.count(); ++i) {
      // A long entry is shown shortened; its tool tip holds it whole.
      if (shown.itemData(i, Qt::ToolTipRole).toString() !=
          qt(combo->items()[static_cast<std::size_t>(i)]))
        return "items";
    }
    // The index is compared, so the same item text at another position counts as a mismatch.
    if (shown.currentIndex() != combo->selection()) return "selection";
  } else if (auto* list = dynamic_cast<ListView*>(&control)) {
    auto& shown = static_cast<QTableWidget&>(widget);
    if (shown.rowCount() != list->rowCount()) return "rows";
    for (int r = 0; r < list->rowCount(); ++r) {
      for (int c = 0; c < shown.columnCount(); ++c) {
        // Each cell of each row is expected to have an item; the widget's column count sets how
        // many are compared.
        if (shown.item(r, c)->text() != qt(list->itemText(r, c))) return "cell text";
      }
      // Ticks live on column 0 and are compared only for lists that have check boxes.
      if (list->hasCheckBoxes() &&
          (shown.item(r, 0)->checkState() == Qt::Checked) != list->isRowChecked(r))
        return "row tick";
    }
  } else if (auto* progress = dynamic_cast<ProgressBar*>(&control)) {
    if (static_cast<QProgressBar&>(widget).value() != progress->position()) return "position";
  } else if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
    if (static_cast<QTabWidget&>(widget).currentIndex() != tabs->current()) return "tab";
  } else if (auto* picture = dynamic_cast<Picture*>(&control)) {
    // Only whether a picture is present is compared, not its pixels.
    if (static_cast<QLabel&>(widget).pixmap().isNull() != picture->image().empty())
      return "picture";
  }
  return {};
}

// Whether a cell of `row` shows `text`.
// Clicks a button where its text or box is, as a person would.
void clickButton(QAbstractButton* button) {
  // The click lands 6 px from the left at mid-height rather than at QTest's default centre. On a
  // wide check box the centre can fall beyond its text.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The main window on the simulated bench with its Qt view, acted on through the widgets.
class MainWindowView : public SimulatedWindow {
 protected:
  // Waiting until the window is exposed lets later tests rely on geometry, visibility and focus.
  MainWindowView() : view(*window) {
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
  }

  // Every control of the window and of its pages against the widget that shows it.
  void expectEveryControlMirrored() {
    // Each control set is paired with the page key that controlWidget() expects for it.
    const std::pair<int, ControlSet*> sets[] = {
        {kWindowControls, &window->controls()},
        {kMeasurePage, &window->measurePage().controls()},
        {kCalibrationPage, &window->calibrationPage().controls()},
        {kSetupPage, &window->setupPage().controls()},
    };
    for (const auto& [page, controls] : sets) {
      for (int id : controls->ids()) {
        SCOPED_TRACE("page " + std::to_string(page) + ", control " + std::to_string(id));
        QWidget* widget = view.controlWidget(page, id);
        // A failed ASSERT returns from this helper, so the remaining controls are not checked.
        ASSERT_NE(widget, nullptr);
        // An empty string means the widget mirrors the control; otherwise the property that
        // differs is named.
        EXPECT_EQ(mismatch(controls->control(id), *widget), "");
      }
    }
  }
  template <class W>
  W* widget(int page, int id) {
    // qobject_cast also yields null for a widget of another type, so a missing widget and a
    // mistyped one are both reported.
    auto* found = qobject_cast<W*>(view.controlWidget(page, id));
    EXPECT_NE(found, nullptr) << "page " << page << ", control " << id;
    return found;
  }
  // Lets Qt's loop go idle once, as between two of the operator's actions.
  static void idle() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Base classes are constructed before members, so `window` already exists when the view is built
  // from it.
  MainWindow view;
};

TEST_F(MainWindowView, ShowsWhatTheModelsHoldAtStartUpConnectedAndLocked) {
  // The phases build on each other in order. Each one acts, then the full mirror check runs before
  // its own checks.
  const struct {
    const char* phase;
    std::function<void()> act;
    std::function<void()> check;
  } phases[] = {
      {"start-up", [] {},
       [this] {
         EXPECT_EQ(view.windowTitle(), "Varnok Calibration Suite - OX3");
         EXPECT_EQ(view.tabs()->tabText(1), "Calibration");
         EXPECT_TRUE(view.tabs()->widget(kSetupPage)->isVisible());
         // Before connecting, the window's Measure button is disabled.
         EXPECT_FALSE(widget<QAbstractButton>(kWindowControls, main_window::kMeasure)->isEnabled());
       }},
      {"connected", [this] { connectCa310(); },
       [this] {
         EXPECT_EQ(widget<QAbstractButton>(kWindowControls, main_window::kConnect)->text(),
                   "Disconnect");
         const auto& measured = *widget<QTableWidget>(kWindowControls, main_window::kMeasuredData);
         EXPECT_EQ(measured.item(0, 1)->text(), "x");
         EXPECT_TRUE(measured.item(0, 2)->text().startsWith("0.")) << "the reading's x";
         EXPECT_TRUE(widget<QAbstractButton>(kCalibrationPage, calib::kCalibrate)->isEnabled());
       }},
      {"locked for a calibration",
       [this] { window->SetControlsEnabled(false, ControlLock::Calibrating); },
       [this] {
         EXPECT_EQ(widget<QAbstractButton>(kCalibrationPage, calib::kCalibrate)->text(), "Stop");
         EXPECT_FALSE(widget<QWidget>(kSetupPage, setup::kMeasurementWaitSpin)->isEnabled());
       }},
  };
  for (const auto& phase : phases) {
    SCOPED_TRACE(phase.phase);
    phase.act();
    expectEveryControlMirrored();
    phase.check();
  }
}

TEST_F(MainWindowView, OperatorActionsOnEveryKindOfWidgetReachTheCore) {
  connectCa310();
  // The cases run in order on the same connected window, so each starts from the state the
  // previous ones left.
  const struct {
    const char* action;
    std::function<void()> act;
    std::function<void()> check;
  } cases[] = {
      {"click a push button",
       [this] {
         QTest::mouseClick(widget<QAbstractButton>(kWindowControls, main_window::kClearLog),
                           Qt::LeftButton);
       },
       [this] { EXPECT_EQ(logText(), ""); }},
      {"tick a check box",
       [this] { clickButton(widget<QAbstractButton>(kMeasurePage, measure::kGamma)); },
       [this] {
         EXPECT_FALSE(window->measurePage().controls().get<Button>(measure::kGamma).isChecked());
         // The count of measure targets follows the ticks on the Measure page, so unticking one
         // box changes it.
         EXPECT_EQ(window->measurePage().MeasureTargets, 6u);
       }},
      {"choose a radio button",
       [this] { clickButton(widget<QAbstractButton>(kCalibrationPage, calib::kLuminance400)); },
       [this] {
         EXPECT_EQ(window->calibrationPage().targetLuminance, 400);
         EXPECT_FALSE(widget<QAbstractButton>(kCalibrationPage, calib::kLuminance120)->isChecked());
       }},
      {"step a spin's arrow",
       [this] {
         auto* spin = widget<QWidget>(kSetupPage, setup::kMeasurementWaitSpin);
         // The spin's up arrow is found by its object name.
         QTest::mouseClick(spin->findChild<QToolButton*>(QStringLiteral("up")), Qt::LeftButton);
       },
       [this] {
         EXPECT_EQ(widget<QLineEdit>(kSetupPage, setup::kMeasurementWait)->text(), "351");
       }},
      {"type a number and press Enter",
       [this] {
         auto* box = widget<QLineEdit>(kSetupPage, setup::kMeasurementDelay);
         box->selectAll();
         QTest::keyClicks(box, QStringLiteral("5000"));
         QTest::keyClick(box, Qt::Key_Return);
       },
       [this] {
         // 5000 is typed but 3000 is shown. After Enter the box shows the value the model kept,
         // not what was typed.
         EXPECT_EQ(widget<QLineEdit>(kSetupPage, setup::kMeasurementDelay)->text(), "3000");
       }},
      {"choose from a drop-down list",
       [this] { QTest::keyClick(widget<QComboBox>(kSetupPage, setup::kPattern), Qt::Key_End); },
       [this] {
         EXPECT_EQ(window->setupPage().controls().get<ComboBox>(setup::kPattern).selectedText(),
                   "Full Color");
         // Choosing that pattern enables the colour entries.
         EXPECT_TRUE(widget<QLineEdit>(kSetupPage, setup::kRed)->isEnabled());
       }},
      {"untick a row of a list",
       [this] {
         // The check state is set on the item directly, the way a click on the tick would change
         // it.
         widget<QTableWidget>(kCalibrationPage, calib::kWhiteList)
             ->item(3, 0)
             ->setCheckState(Qt::Unchecked);
       },
       [this] { EXPECT_EQ(window->calibrationPage().tickedRows & (1u << 3), 0u); }},
      {"pick a tab",
       [this] {
         QTabBar* bar = view.tabs()->tabBar();
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kMeasurePage).center());
       },
       [this] { EXPECT_EQ(window->shownPage(), kMeasurePage); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    c.act();
    // runFor(0) lets work posted by the widget handlers run before the check.
    loop.runFor(0);
    c.check();
  }
  expectEveryControlMirrored();
}

TEST_F(MainWindowView, CreateWritesTheTestTableIntoTheWorkingFolder) {
  QTest::mouseClick(widget<QAbstractButton>(kWindowControls, main_window::kCreate), Qt::LeftButton);
  // The table file is written into the fixture's working directory and must not be empty.
  EXPECT_GT(std::filesystem::file_size(dir / "3DTBL_333.cube"), 0u);
}

TEST_F(MainWindowView, DialogsFollowTheirModelsBesideTheTabs) {
  QTest::mouseClick(widget<QAbstractButton>(kWindowControls, main_window::kAbout), Qt::LeftButton);
  // Waits once so the view can open a window for the dialog the model has just shown.
  idle();
  ASSERT_NE(window->aboutBox(), nullptr);
  DialogWindow* about = view.dialogWindow(window->aboutBox());
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->windowTitle(), "About Tintra");
  EXPECT_EQ(static_cast<QLineEdit*>(about->controlWidget(dialog_ids::kAboutVersion))->text(),
            "Varnok Calibration Suite OX3 - V4.4");
  // The tab area is mapped to global coordinates because a dialog window's position is a screen
  // position.
  const QRect tabs(view.tabs()->mapToGlobal(QPoint(0, 0)), view.tabs()->size());
  EXPECT_EQ(about->pos(), QPoint(tabs.center().x() - 100, tabs.center().y()));

  QTest::mouseClick(static_cast<QAbstractButton*>(about->controlWidget(dialog_ids::kOk)),
                    Qt::LeftButton);
  EXPECT_FALSE(window->aboutBox()->isShown());
  EXPECT_FALSE(about->isVisible());

  window->MonitorId = "TARGET01";
  window->eepromImage.sourceModel = "SOURCE-MDL";
  window->ShowCopyConfirmation();
  idle();
  DialogWindow* copy = view.dialogWindow(window->copyConfirmation());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isVisible());
  EXPECT_EQ(static_cast<QLineEdit*>(copy->controlWidget(dialog_ids::kCopySource))->text(),
            "SOURCE-MDL");
  EXPECT_EQ(static_cast<QLineEdit*>(copy->controlWidget(dialog_ids::kCopyTarget))->text(),
            "TARGET01");
  // After the refused close, the model's dialog is no longer shown, and the view hides its window
  // to match.
  EXPECT_FALSE(copy->close()) << "the model closes it";
  EXPECT_FALSE(window->copyConfirmation()->isShown());
  EXPECT_FALSE(copy->isVisible());
}

TEST_F(MainWindowView, HistoryListsTheConnectedMonitorsRecordedRuns) {
  connectCa310();
  ASSERT_FALSE(window->MonitorId.empty());
  // A verification run is started and then stopped so that exactly one run is recorded for this
  // monitor.
  ASSERT_TRUE(window->verification().Start(VerificationRequest{}));
  loop.runFor(5'000);
  window->verification().Stop();
  loop.runFor(1'000);
  QTest::mouseClick(widget<QAbstractButton>(kWindowControls, main_window::kHistory),
                    Qt::LeftButton);
  idle();
  ASSERT_NE(window->history(), nullptr);
  DialogWindow* history = view.dialogWindow(window->history());
  ASSERT_NE(history, nullptr);
  EXPECT_TRUE(history->isVisible());
  EXPECT_EQ(static_cast<QLineEdit*>(history->controlWidget(dialog_ids::kHistorySource))->text(),
            qt("Calibration ID " + window->MonitorId + ": 1 run in this station's records"));
  auto* runs = qobject_cast<QTableWidget*>(history->controlWidget(dialog_ids::kHistoryRuns));
  ASSERT_NE(runs, nullptr);
  ASSERT_EQ(runs->rowCount(), 1);
  EXPECT_EQ(runs->item(0, 1)->text(), "verification");
  EXPECT_EQ(runs->item(0, 2)->text(), "stopped");
  // The reason column shows the reason held by the recorder's latest record.
  EXPECT_EQ(runs->item(0, 3)->text(), qt(window->recorder().lastRecord()->reason));
}

TEST(DialogWindow, TheCloseBoxRunsTheModelsHandlerWhenItHasOne) {
  // With a handler, the close box only calls it and leaves the dialog shown. Without one, the
  // dialog closes.
  for (const bool withHandler : {true, false}) {
    SCOPED_TRACE(withHandler ? "with a close-box handler" : "without one");
    ModelessDialog notice = MakeFailureNotice();
    int handled = 0;
    if (withHandler) notice.onCloseBox = [&] { ++handled; };
    // Centred on (250, 190).
    DialogWindow window(
        notice, [] { return QRect(50, 40, 401, 301); }, nullptr);
    notice.show();
    EXPECT_TRUE(window.isVisible());
    // The rect spans x 50 to 450 and y 40 to 340, so its centre is (250, 190). The dialog sits at
    // 250 - 100 = 150, 190, the same offset as the About box.
    EXPECT_EQ(window.pos(), QPoint(150, 190));
    EXPECT_GE(window.width(), notice.width());
    window.close();
    EXPECT_EQ(handled, withHandler ? 1 : 0);
    EXPECT_EQ(notice.isShown(), withHandler);
    EXPECT_EQ(window.isVisible(), withHandler);
  }
}

// Tries each page at a size smaller than the window wants and at a much larger one.
TEST_F(MainWindowView, ResizingClipsNothingOnAnyPage) {
  connectCa310();
  for (int page : {kMeasurePage, kCalibrationPage, kSetupPage}) {
    view.tabs()->setCurrentIndex(page);
    for (const QSize size : {QSize(200, 150), QSize(2400, 1600)}) {
      SCOPED_TRACE("page " + std::to_string(page) + " at " + std::to_string(size.width()) + "x" +
                   std::to_string(size.height()));
      view.resize(size);
      QApplication::processEvents();
      // Small screens and high scalings: the window takes the size it is given and its controls
      // scroll.
      EXPECT_EQ(view.size(), size);
      // What the window lays out itself: the controls, their labels and groups (the insides of
      // Qt's own widgets are Qt's business).
      for (QWidget* child : view.findChildren<QWidget*>()) {
        // Widgets whose object name starts with "control-" are the window's control widgets.
        // Labels and group boxes are checked too.
        const bool laidOut = child->objectName().startsWith(QStringLiteral("control-")) ||
                             qobject_cast<QLabel*>(child) || qobject_cast<QGroupBox*>(child);
        if (!laidOut || !child->isVisible()) continue;
        SCOPED_TRACE(child->metaObject()->className() + (" " + child->objectName().toStdString()));
        // Each laid-out child must lie wholly inside its parent, so nothing is cut off at its
        // edges.
        EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry()));
        // What layouts promise: the minimum size set on a widget, else its own hint, within
        // its maximum.
        QSize least = child->minimumSizeHint().expandedTo(QSize(0, 0));
        if (child->minimumWidth() > 0) least.setWidth(child->minimumWidth());
        if (child->minimumHeight() > 0) least.setHeight(child->minimumHeight());
        // Capped at the maximum size, so a widget limited below its hint is not expected to exceed
        // that limit.
        least = least.boundedTo(child->maximumSize());
        EXPECT_GE(child->width(), least.width());
        EXPECT_GE(child->height(), least.height());
      }
    }
  }
}

TEST_F(MainWindowView, OpensCentredOnTheScreenAndNoLargerThanIt) {
  // The offscreen screen is smaller than the window would like to be.
  const QRect available = view.screen()->availableGeometry();
  const QRect frame = view.frameGeometry();
  EXPECT_TRUE(available.contains(frame));
  // A difference of 1 px is allowed for rounding when the free space is an odd number.
  EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1);
}

TEST_F(MainWindowView, ListColumnsKeepTheirWidthWhileRowsComeAndGo) {
  connectCa310();
  view.tabs()->setCurrentIndex(kMeasurePage);
  auto* results = widget<QTableWidget>(kMeasurePage, measure::kResults);
  auto* colorSpace = widget<QAbstractButton>(kMeasurePage, measure::kColorSpace);
  const int index = results->columnWidth(0);
  // Column 0 must be wide enough for the longest name it holds, measured in the table's own font.
  EXPECT_GE(index, results->fontMetrics().horizontalAdvance(QStringLiteral("D-Cinema")));
  // Ticked, the D-Cinema row goes; unticked, it comes back.
  for (int toggle = 0; toggle < 4; ++toggle) {
    clickButton(colorSpace);
    QApplication::processEvents();
    EXPECT_EQ(results->columnWidth(0), index) << "after toggle " << toggle + 1;
  }
}

TEST_F(MainWindowView, EscapeOnAnOpenListClosesTheListOnly) {
  connectCa310();
  view.tabs()->setCurrentIndex(kSetupPage);
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  auto* pattern = widget<QComboBox>(kSetupPage, setup::kPattern);
  pattern->setFocus();
  pattern->showPopup();
  ASSERT_TRUE(pattern->view()->isVisible());
  // Escape is sent to the popup's view, where the open list receives keys.
  QTest::keyClick(pattern->view(), Qt::Key_Escape);
  EXPECT_FALSE(pattern->view()->isVisible());
  EXPECT_TRUE(view.isVisible());
  // Still connected shows that the Escape closed neither the window nor the connection.
  EXPECT_TRUE(window->monitorConnected());

  // On the closed list, Escape closes the window as before.
  QTest::keyClick(pattern, Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
}

TEST_F(MainWindowView, ClosingDuringARunAsksFirstAndStopsEveryTimerWhenItCloses) {
  connectCa310();
  QTest::mouseClick(widget<QAbstractButton>(kSetupPage, setup::kAgingStart), Qt::LeftButton);
  // Lets the posted click start the aging run before its state is checked.
  loop.runFor(0);
  ASSERT_EQ(window->runner().state().OperationCode, kAging);
  // Answers are used in order: the first close is refused and the second is accepted.
  prompts.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};

  EXPECT_FALSE(view.close()) << "the operator keeps the run";
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "A procedure is still running. Stop it and quit?");
  EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_TRUE(view.isVisible());
  // One of these timers still being armed shows the run goes on after the refusal.
  EXPECT_TRUE(loop.isTimerArmed(kRequestTimer) || loop.isTimerArmed(kCompletionTimer));

  EXPECT_TRUE(view.close());
  EXPECT_FALSE(view.isVisible());
  // Loops over every timer id from kMeterSetupTimer through kDataCopyTimer.
  for (int id = kMeterSetupTimer; id <= kDataCopyTimer; ++id) EXPECT_FALSE(loop.isTimerArmed(id));

  // Without a run, nothing is asked.
  window->runner().state().OperationCode = kIdle;
  view.show();
  EXPECT_TRUE(view.close());
  // Two messages, the refused and the accepted close, so the close without a run asked nothing.
  EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(MainWindowView, EscapeDuringADataCopyAsksBeforeItAbandonsTheCopy) {
  connectCa310();
  CalibrationData& data = window->calibrationData();
  // Gives the copy a loaded white gain entry so it has data to work on.
  data.WhiteGainTable[0][0] = {230, 220, 210};
  data.WhiteGainLoaded[0][0] = 1;
  view.tabs()->setCurrentIndex(kCalibrationPage);
  prompts.messageAnswers = {MessageAnswer::Yes};  // "Do you want to copy?"
  clickButton(widget<QAbstractButton>(kCalibrationPage, calib::kCopyData));
  // Gives the copy time to start after the confirmation was answered Yes.
  loop.runFor(3000);
  ASSERT_TRUE(window->dataCopy().running());
  // Later counts are compared with this one, since the copy may have asked more questions on its
  // own.
  const std::size_t asked = prompts.messages.size();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

  prompts.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};
  // Escape on the window asks the same question as closing it; the first answer, No, keeps the
  // copy.
  QTest::keyClick(&view, Qt::Key_Escape);
  ASSERT_EQ(prompts.messages.size(), asked + 1);
  EXPECT_EQ(prompts.messages.back().text, "A procedure is still running. Stop it and quit?");
  EXPECT_TRUE(view.isVisible()) << "the operator keeps the copy";
  EXPECT_TRUE(loop.isTimerArmed(kDataCopyTimer));

  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
  // The second answer, Yes, closes the window and disarms the copy's timer.
  EXPECT_FALSE(loop.isTimerArmed(kDataCopyTimer));
}

TEST(MainWindowWithoutPorts, OpensWithAnEmptyTabControlAfterTheMessage) {
  VirtualEventLoop loop;
  InProcessPortOpener ports;
  ScriptedPrompts prompts;
  RecordingSound sound;
  std::ostringstream console;
  const TempDirectory scratch;
  CTintraDlg model(
      AppEnvironment{loop, prompts, sound, ports, nullptr, nullptr, console, {}, scratch.path()},
      VersionWords{});
  // No port can be opened, so OnInitDialog fails after showing its message.
  EXPECT_FALSE(model.OnInitDialog());
  MainWindow view(model);
  view.show();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "No COMM port exists!");
  EXPECT_EQ(view.tabs()->count(), 0);
  EXPECT_FALSE(view.controlWidget(kWindowControls, main_window::kConnect)->isEnabled());
  // With no pages, the Setup page's controls have no widgets.
  EXPECT_EQ(view.controlWidget(kSetupPage, setup::kMonitorPort), nullptr);

  // The operator can still close it: Enter never does, Escape does.
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_TRUE(view.isVisible());
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace tintra
