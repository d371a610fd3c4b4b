#include "gui/qt_event_loop.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gui/views/tab_view.h"

namespace tintra {
namespace {

using Trace = std::vector<std::string>;

// Records what the loop delivers, in order.
struct TracedLoop {
  TracedLoop() {
    loop.setTimerHandler([this](int id) {
      trace.push_back("t" + std::to_string(id));
      if (onTimer) onTimer(id);
    });
    loop.setCommandHandler([this](int group, int value) {
      trace.push_back("c" + std::to_string(group) + "." + std::to_string(value));
    });
  }
  // Runs Qt's loop until the trace holds `count` entries, then a little longer to catch extras.
  void runUntilTraced(std::size_t count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return trace.size() >= count; }, 3000));
    QTest::qWait(40);
  }

  QtEventLoop loop;
  Trace trace;
  std::function<void(int)> onTimer;
};

struct OrderCase {
  const char* name;
  std::function<void(TracedLoop&)> arm;
  Trace expected;
};

TEST(QtEventLoop, DeliversByDueTimeThenArmingOrder) {
  const OrderCase cases[] = {
      {"earlier due first, equal due in arming order",
       [](TracedLoop& t) {
         t.loop.setTimer(1, 40);
         t.loop.setTimer(2, 10);
         t.loop.setTimer(3, 10);
       },
       {"t2", "t3", "t1"}},
      {"re-arming an armed timer moves it behind and fires it once",
       [](TracedLoop& t) {
         t.loop.setTimer(1, 10);
         t.loop.setTimer(2, 10);
         t.loop.setTimer(1, 10);
       },
       {"t2", "t1"}},
      {"a killed timer never fires; killing an unarmed id is harmless",
       [](TracedLoop& t) {
         t.loop.setTimer(1, 5);
         t.loop.killTimer(1);
         t.loop.killTimer(9);
         t.loop.setTimer(2, 15);
       },
       {"t2"}},
      {"a posted command waits behind timer ticks already due",
       [](TracedLoop& t) {
         t.loop.setTimer(1, 0);
         t.loop.setTimer(2, 5);
         std::this_thread::sleep_for(std::chrono::milliseconds(10));
         t.loop.postCommand(7, 1);
       },
       {"t1", "t2", "c7.1"}},
      {"a handler re-arms its own one-shot timer",
       [](TracedLoop& t) {
         t.onTimer = [&t, again = true](int id) mutable {
           if (std::exchange(again, false)) t.loop.setTimer(id, 5);
         };
         t.loop.setTimer(4, 5);
       },
       {"t4", "t4"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    TracedLoop traced;
    c.arm(traced);
    traced.runUntilTraced(c.expected.size());
    EXPECT_EQ(traced.trace, c.expected);
    EXPECT_FALSE(traced.loop.isTimerArmed(1));
  }
}

// Counts its paints.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(QtEventLoop, SleepKeepsPaintingRunsDevicesAndHoldsInputAndTicksUntilItEnds) {
  QWidget window;
  auto* canvas = new PaintCounter;
  canvas->setMinimumSize(50, 50);
  auto* button = new QPushButton(QStringLiteral("Measure"));
  auto* edit = new QLineEdit;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(canvas);
  layout->addWidget(button);
  layout->addWidget(edit);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  TracedLoop traced;
  QObject::connect(button, &QPushButton::clicked, [&] { traced.trace.push_back("click"); });
  int paintsDuringSleep = 0;
  Millis sleptMs = 0;
  traced.onTimer = [&](int id) {
    if (id != 1) return;
    const QPoint centre = button->rect().center();
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    traced.loop.setTimer(2, 10);
    traced.loop.postCommand(3, 4);
    traced.loop.scheduleDeviceEvent(30, [&] { traced.trace.push_back("device"); });

    const int paintsBefore = canvas->paints;
    const Millis before = traced.loop.now();
    canvas->update();
    traced.loop.sleep(150);
    sleptMs = traced.loop.now() - before;
    paintsDuringSleep = canvas->paints - paintsBefore;
    traced.trace.push_back("woke");
    EXPECT_TRUE(edit->text().isEmpty());
  };
  traced.loop.setTimer(1, 0);
  traced.runUntilTraced(6);

  // The click may come before or after the core's events once the sleep has ended.
  const auto click = std::find(traced.trace.begin(), traced.trace.end(), "click");
  ASSERT_NE(click, traced.trace.end()) << "the click is held, not dropped";
  EXPECT_GT(click - traced.trace.begin(), 2);
  traced.trace.erase(click);
  EXPECT_EQ(traced.trace, (Trace{"t1", "device", "woke", "c3.4", "t2"}))
      << "nothing but device events runs during the sleep";
  EXPECT_EQ(edit->text(), "a");
  EXPECT_GT(paintsDuringSleep, 0);
  EXPECT_GE(sleptMs, 150);
}

TEST(QtEventLoop, DuringASleepInputThatOnlyChangesTheViewAnswersAtOnce) {
  ControlSet controls;
  TabControl& tabsModel = controls.add<TabControl>(1);
  tabsModel.addTab("Measure");
  tabsModel.addTab("Calibration");
  tabsModel.setCurrent(0);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QTabWidget* tabs = TabView::create(tabsModel, &window);
  auto* button = new QPushButton(QStringLiteral("Measure"));
  auto* list = new QComboBox;
  list->addItems({QStringLiteral("100% Color Bars"), QStringLiteral("Full Color")});
  auto* pane = new QPlainTextEdit;
  pane->setPlainText(QStringLiteral("line\n").repeated(200));
  pane->setFixedHeight(80);
  for (QWidget* widget : std::initializer_list<QWidget*>{tabs, button, list, pane})
    layout->addWidget(widget);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  TracedLoop traced;
  int choices = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { traced.trace.push_back("click"); });
  QObject::connect(list, &QComboBox::activated, [&] { ++choices; });
  struct {
    int tab = -1;
    int modelTab = -1;
    bool scrolled = false;
    bool listOpened = false;
    bool listClosedByEscape = false;
  } duringSleep;
  traced.onTimer = [&](int id) {
    if (id != 1) return;
    // The operator acts while the core sleeps.
    QTimer::singleShot(20, [&] {
      QTabBar* bar = tabs->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
      duringSleep.tab = tabs->currentIndex();
      duringSleep.modelTab = tabsModel.current();

      QTest::mouseClick(button, Qt::LeftButton);

      QWidget* text = pane->viewport();
      const QPointF at = text->rect().center();
      QWheelEvent wheel(at, text->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(text, &wheel);
      duringSleep.scrolled = pane->verticalScrollBar()->value() > 0;

      QTest::mouseClick(list, Qt::LeftButton);
      duringSleep.listOpened = list->view()->isVisible();
      QTest::keyClick(list->view(), Qt::Key_Down);
      QTest::keyClick(list->view(), Qt::Key_Escape);
      duringSleep.listClosedByEscape = !list->view()->isVisible();
    });
    traced.loop.sleep(300);
    traced.trace.push_back("woke");
  };
  traced.loop.setTimer(1, 0);
  traced.runUntilTraced(3);

  EXPECT_EQ(duringSleep.tab, 1) << "the tab shows at once";
  EXPECT_EQ(duringSleep.modelTab, 0) << "the core hears of it after its step";
  EXPECT_EQ(tabsModel.current(), 1);
  EXPECT_TRUE(duringSleep.scrolled);
  EXPECT_TRUE(duringSleep.listOpened);
  EXPECT_TRUE(duringSleep.listClosedByEscape);
  EXPECT_EQ(choices, 0) << "Escape chose nothing";
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(traced.trace, (Trace{"t1", "woke", "click"})) << "the button waits for the core";
}

TEST(QtEventLoop, ASleepOutsideTheLoopsHandlersHoldsCoreEventsToo) {
  // As when an operator's click leads the core straight into a sleep.
  TracedLoop traced;
  traced.loop.setTimer(2, 10);
  traced.loop.scheduleDeviceEvent(20, [&] { traced.trace.push_back("device"); });
  traced.loop.sleep(80);
  traced.trace.push_back("woke");
  traced.runUntilTraced(3);
  EXPECT_EQ(traced.trace, (Trace{"device", "woke", "t2"}));
}

TEST(QtEventLoop, NoCoreEventInterleavesAHandlerThatWaitsInAModalLoop) {
  TracedLoop traced;
  traced.onTimer = [&](int id) {
    if (id != 1) return;
    traced.loop.setTimer(2, 0);
    traced.loop.postCommand(5, 0);
    traced.loop.scheduleDeviceEvent(10, [&] { traced.trace.push_back("device"); });
    // What a message box does: a loop of its own, with the operator's input.
    QEventLoop modal;
    QTimer::singleShot(80, &modal, &QEventLoop::quit);
    modal.exec();
    traced.trace.push_back("answered");
  };
  traced.loop.setTimer(1, 0);
  traced.runUntilTraced(5);
  EXPECT_EQ(traced.trace, (Trace{"t1", "device", "answered", "t2", "c5.0"}));
}

}  // namespace
}  // namespace tintra
