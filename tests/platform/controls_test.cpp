#include "platform/controls.h"

#include <gtest/gtest.h>

#include <vector>

namespace tintra {
namespace {

// Collects the changes a view would hear.
struct Watcher {
  explicit Watcher(Control& control) {
    control.observe([this](Change change) { changes.push_back(change); });
  }
  std::vector<Change> changes;
};

TEST(Controls, OperatorActionsNeedAnEnabledVisibleControl) {
  ControlSet set;
  auto& measure = set.add<Button>(1019, Button::Kind::Push, "Measure");
  auto& calId = set.add<Edit>(1035);
  auto& model = set.add<ComboBox>(1100);
  model.addItem("CA-310");
  int clicks = 0, enters = 0, picks = 0;
  measure.onClick = [&] { ++clicks; };
  calId.onEnter = [&] { ++enters; };
  model.onSelect = [&] { ++picks; };

  set.setAllEnabled(false);
  measure.click();
  calId.type("ABC");
  calId.pressEnter();
  model.select(0);
  EXPECT_EQ(clicks + enters + picks, 0);
  EXPECT_EQ(calId.text(), "");
  EXPECT_EQ(model.selection(), -1);

  set.setAllEnabled(true);
  measure.setVisible(false);
  measure.click();
  EXPECT_EQ(clicks, 0) << "hidden";
  measure.setVisible(true);
  measure.click();
  calId.pressEnter();
  model.select(0);
  model.select(5);           // no such item
  model.selectText("K-10");  // nor this one
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(model.selectedText(), "CA-310");
}

TEST(Controls, CheckBoxesTogglesAndRadiosExclude) {
  ControlSet set;
  auto& connect = set.add<Button>(1007, Button::Kind::PushLikeCheckBox, "Connect");
  set.add<Button>(1, Button::Kind::Radio, "Digital");
  set.add<Button>(2, Button::Kind::Radio, "RGB");
  set.add<Button>(3, Button::Kind::Radio, "YPbPr");
  set.groupRadios({1, 2, 3});
  Watcher watcher(connect);

  connect.click();
  EXPECT_TRUE(connect.isChecked());
  connect.click();
  EXPECT_FALSE(connect.isChecked());
  EXPECT_EQ(watcher.changes, (std::vector<Change>{Change::Check, Change::Check}));

  set.get<Button>(1).click();
  set.get<Button>(3).click();
  EXPECT_FALSE(set.get<Button>(1).isChecked());
  EXPECT_FALSE(set.get<Button>(2).isChecked());
  EXPECT_TRUE(set.get<Button>(3).isChecked());
}

TEST(Controls, EditLimitsTypingButNotTheProgram) {
  Edit calId(1035);
  calId.setLimit(9);
  calId.type("OX3-123456789");
  EXPECT_EQ(calId.text(), "OX3-12345");
  calId.type("Δuv-ΔΔΔΔΔΔΔ");  // the limit counts characters, not bytes
  EXPECT_EQ(calId.text(), "Δuv-ΔΔΔΔΔ");
  calId.setText("longer than nine characters");
  EXPECT_EQ(calId.text(), "longer than nine characters");

  calId.setReadOnly(true);
  calId.type("typed");
  EXPECT_EQ(calId.text(), "longer than nine characters");
}

TEST(Controls, EditSelectionLastsUntilANewText) {
  Edit calId(1035);
  calId.setText("OX3-1");
  int selections = 0;
  calId.observe([&](Change change) { selections += change == Change::Selection; });
  calId.selectAll();
  EXPECT_TRUE(calId.isAllSelected());
  EXPECT_EQ(selections, 1);
  calId.type("OX3-2");
  EXPECT_FALSE(calId.isAllSelected());
  calId.selectAll();
  calId.setText("OX3-3");
  EXPECT_FALSE(calId.isAllSelected());
}

TEST(Controls, AppendTellsOnlyTheNewPiece) {
  Edit log(1012);
  Watcher watcher(log);
  log.append("SYS:first\n");
  log.append("SYS:second\n");
  EXPECT_EQ(log.text(), "SYS:first\nSYS:second\n");
  EXPECT_EQ(log.lastAppend(), "SYS:second\n");
  EXPECT_EQ(watcher.changes, (std::vector<Change>{Change::Appended, Change::Appended}));
}

TEST(Controls, ListViewCellsChecksAndSelection) {
  ListView list(1200);
  list.setCheckBoxes(true);
  list.addColumn({"White", 65});
  list.addColumn({"T(K)", 50, ListView::Align::Center});
  const int row = list.addRow("3200K");
  list.addRow("4300K");
  list.setItemText(row, 1, "3200");
  list.setItemText(7, 1, "ignored");
  EXPECT_EQ(list.itemText(0, 0), "3200K");
  EXPECT_EQ(list.itemText(0, 1), "3200");
  EXPECT_EQ(list.itemText(1, 1), "");
  EXPECT_EQ(list.itemText(9, 0), "");

  std::vector<int> toggled;
  list.onRowToggled = [&](int r) { toggled.push_back(r); };
  list.toggleRow(1);
  list.toggleRow(1);
  list.toggleRow(4);
  EXPECT_EQ(toggled, (std::vector<int>{1, 1}));
  EXPECT_FALSE(list.isRowChecked(1));

  list.clickRow(1);
  EXPECT_EQ(list.selectedRow(), 1);
  list.clearRows();
  EXPECT_EQ(list.selectedRow(), -1);
  EXPECT_EQ(list.rowCount(), 0);
}

TEST(Controls, SpinAndProgressClamp) {
  Spin gain(2);
  gain.setRange(0, 255);
  gain.setPosition(300);
  EXPECT_EQ(gain.position(), 255);
  gain.spin(-10);
  gain.spin(+50);
  EXPECT_EQ(gain.position(), 255) << "without a handler a step stays within the range";

  std::vector<std::pair<int, int>> spins;
  gain.onSpin = [&](int position, int delta) {
    spins.emplace_back(position, delta);
    gain.setPosition(position + delta > 255 ? 0 : position + delta);  // a page that wraps
  };
  gain.spin(+1);
  gain.spin(+1);
  EXPECT_EQ(spins, (std::vector<std::pair<int, int>>{{255, 1}, {0, 1}}));
  EXPECT_EQ(gain.position(), 1);
  gain.setPosition(300);
  gain.setRange(0, 100);
  EXPECT_EQ(gain.position(), 100) << "narrowing the range pulls the position in";

  ProgressBar bar(1044);
  bar.setRange(0, 20);
  bar.setStep(8);
  bar.setPosition(-4);
  EXPECT_EQ(bar.position(), 0);
  bar.stepIt();
  bar.stepIt();
  EXPECT_EQ(bar.position(), 16);
  bar.stepIt();
  EXPECT_EQ(bar.position(), 0) << "steps past the end start over";
}

TEST(Controls, TabsSelectAndUnobservedViewsHearNothing) {
  TabControl tabs(1027);
  for (const char* caption : {"Measure", "Calibration", "Setup"}) tabs.addTab(caption);
  int selections = 0;
  tabs.onSelect = [&] { ++selections; };
  tabs.setCurrent(2);
  EXPECT_EQ(selections, 0) << "the program's own choice runs no handler";
  tabs.select(0);
  EXPECT_EQ(tabs.current(), 0);
  EXPECT_EQ(selections, 1);

  int heard = 0;
  const int token = tabs.observe([&](Change) { ++heard; });
  tabs.setCurrent(1);
  tabs.unobserve(token);
  tabs.setCurrent(2);
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace tintra
