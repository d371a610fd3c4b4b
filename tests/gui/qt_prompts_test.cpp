#include "gui/qt_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gui/file_dialog_filter.h"

namespace tintra {
namespace {

// Runs `act` on the modal dialog of type T as soon as it is shown.
template <class T>
void whenShown(std::function<void(T&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

TEST(QtNameFilters, TranslatesTheProgramsFilterText) {
  const struct {
    const char* filter;
    QStringList expected;
  } cases[] = {
      {"Save Report (*.txt)|*.txt||", {"Save Report (*.txt)"}},
      {"Calibration Data (*.cal2)|*.cal2|All Files (*.*)|*.*||",
       {"Calibration Data (*.cal2)", "All Files (*)"}},
      {"Images|*.png; *.bmp||", {"Images (*.png *.bmp)"}},
      {"Data (old) (*.cal)|*.cal||", {"Data (old) (*.cal)"}},
      {"|*.cube||", {"*.cube (*.cube)"}},
      {"Report (*.txt)", {}},
      {"Report (*.txt)||", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(qtNameFilters(c.filter), c.expected);
  }
}

TEST(QtPrompts, MessageBoxShowsTheButtonsAndIconAndAnswersWithTheOneClicked) {
  const struct {
    MessageButtons buttons;
    MessageIcon icon;
    QMessageBox::StandardButtons qtButtons;
    QMessageBox::Icon qtIcon;
    QMessageBox::StandardButton click;  // NoButton: Escape
    MessageAnswer expected;
  } cases[] = {
      {MessageButtons::Ok, MessageIcon::Error, QMessageBox::Ok, QMessageBox::Critical,
       QMessageBox::Ok, MessageAnswer::Ok},
      {MessageButtons::Ok, MessageIcon::None, QMessageBox::Ok, QMessageBox::NoIcon,
       QMessageBox::NoButton, MessageAnswer::Ok},
      {MessageButtons::OkCancel, MessageIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Warning, QMessageBox::Cancel, MessageAnswer::Cancel},
      {MessageButtons::OkCancel, MessageIcon::Information, QMessageBox::Ok | QMessageBox::Cancel,
       QMessageBox::Information, QMessageBox::NoButton, MessageAnswer::Cancel},
      {MessageButtons::YesNo, MessageIcon::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Question, QMessageBox::No, MessageAnswer::No},
      {MessageButtons::YesNoCancel, MessageIcon::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question,
       QMessageBox::Yes, MessageAnswer::Yes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    QtPrompts prompts;
    whenShown<QMessageBox>([&c](QMessageBox& box) {
      EXPECT_EQ(box.text(), "Monitor&Colormeter is not connected.");
      EXPECT_EQ(box.windowTitle(), "Tintra");
      EXPECT_EQ(box.standardButtons(), c.qtButtons);
      EXPECT_EQ(box.icon(), c.qtIcon);
      if (c.click == QMessageBox::NoButton) {
        QTest::keyClick(&box, Qt::Key_Escape);
      } else {
        box.button(c.click)->click();
      }
    });
    EXPECT_EQ(
        prompts.showMessage({"Monitor&Colormeter is not connected.", "Tintra", c.buttons, c.icon}),
        c.expected);
  }
}

TEST(QtPrompts, FileDialogOffersTheNameFiltersAndAddsTheDefaultExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath(QStringLiteral("white.cal2"));
  QFile(existing).open(QIODevice::WriteOnly);
  const struct {
    const char* name;
    FileDialogRequest request;
    QString chosen;  // empty: the operator cancels
    QFileDialog::AcceptMode mode;
    std::optional<QString> expected;
  } cases[] = {
      {"save: typed name without extension",
       {FileDialogRequest::Kind::Save, "A123Log", "txt", "Save Report (*.txt)|*.txt||", true},
       dir.filePath(QStringLiteral("report")),
       QFileDialog::AcceptSave,
       dir.filePath(QStringLiteral("report.txt"))},
      {"save: overwriting without asking",
       {FileDialogRequest::Kind::Save, "white", "cal2", "Cal Data (*.cal2)|*.cal2||", false},
       existing,
       QFileDialog::AcceptSave,
       existing},
      {"open: an existing file",
       {FileDialogRequest::Kind::Open, "", "cal2", "Cal Data (*.cal2)|*.cal2||", true},
       existing,
       QFileDialog::AcceptOpen,
       existing},
      {"cancelled",
       {FileDialogRequest::Kind::Save, "A123Log", "txt", "Save Report (*.txt)|*.txt||", true},
       QString(),
       QFileDialog::AcceptSave,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QtPrompts prompts;
    whenShown<QFileDialog>([&c](QFileDialog& dialog) {
      EXPECT_EQ(dialog.acceptMode(), c.mode);
      EXPECT_EQ(dialog.nameFilters(), qtNameFilters(c.request.filter));
      EXPECT_EQ(dialog.testOption(QFileDialog::DontConfirmOverwrite), !c.request.confirmOverwrite);
      if (!c.request.proposedName.empty()) {
        EXPECT_TRUE(dialog.selectedFiles().value(0).contains(
            QString::fromStdString(c.request.proposedName)));
      }
      if (c.chosen.isEmpty()) {
        dialog.reject();
      } else {
        dialog.selectFile(c.chosen);
        static_cast<QDialog&>(dialog).accept();
      }
    });
    const auto answer = prompts.askFileName(c.request);
    if (c.expected) {
      ASSERT_TRUE(answer);
      EXPECT_EQ(QString::fromStdString(*answer), *c.expected);
    } else {
      EXPECT_FALSE(answer);
    }
  }
}

TEST(QtPrompts, TypedNameTakesTheExtensionOfTheChosenFileType) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const FileDialogRequest request{FileDialogRequest::Kind::Save, "TX0042", "xlsx",
                                  "Save Report (*.xlsx)|*.xlsx|Save Report (*.txt)|*.txt||", true};
  for (const int type : {0, 1}) {
    QtPrompts prompts;
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
      auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      // The operator picks the file type from the list.
      types->setCurrentIndex(type);
      Q_EMIT types->textActivated(types->currentText());
      dialog.selectFile(dir.filePath(QStringLiteral("report")));
      static_cast<QDialog&>(dialog).accept();
    });
    const auto answer = prompts.askFileName(request);
    ASSERT_TRUE(answer);
    const QString expected = dir.filePath(type == 0 ? "report.xlsx" : "report.txt");
    EXPECT_EQ(*answer, expected.toStdString());
  }
}

TEST(QtPrompts, WaitCursorCallsNestAndAnUnmatchedOffIsHarmless) {
  QtPrompts prompts;
  prompts.setWaitCursor(true);
  prompts.setWaitCursor(true);
  prompts.setWaitCursor(false);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  prompts.setWaitCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  QApplication::setOverrideCursor(Qt::CrossCursor);
  prompts.setWaitCursor(false);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QApplication::restoreOverrideCursor();
}

TEST(QtPrompts, AWaitCursorLeftOnEndsWithThePrompts) {
  {
    QtPrompts prompts;
    prompts.setWaitCursor(true);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace tintra
