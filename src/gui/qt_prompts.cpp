#include "gui/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "gui/file_dialog_filter.h"

namespace tintra {
namespace {

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// The first button is the default one, as on the program's home system.
QMessageBox::StandardButton firstButton(MessageButtons buttons) {
  return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? QMessageBox::Ok
                                                                              : QMessageBox::Yes;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return QMessageBox::NoIcon;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// A box closed without a button (Escape, the close box) answers the way that does nothing: Ok
// when that is its only button, No when it has no Cancel, otherwise Cancel.
MessageAnswer answerOf(int clicked, MessageButtons buttons) {
  switch (clicked) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      break;
  }
  switch (buttons) {
    case MessageButtons::Ok:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
      break;
  }
  return MessageAnswer::Cancel;
}

// The extension a name filter such as "Save Report (*.txt)" stands for; empty for one that
// takes every file.
QString filterExtension(const QString& nameFilter) {
  static const QRegularExpression pattern(QStringLiteral(R"(\(\*\.(\w+)[ )])"));
  const auto match = pattern.match(nameFilter);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QtPrompts::~QtPrompts() {
  while (waitCursorDepth_ > 0) setWaitCursor(false);
}

std::optional<std::string> QtPrompts::askFileName(const FileDialogRequest& request) {
  const bool saving = request.kind == FileDialogRequest::Kind::Save;
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog.setNameFilters(qtNameFilters(request.filter));
  const QString defaultSuffix = QString::fromStdString(request.defaultExtension);
  dialog.setDefaultSuffix(defaultSuffix);
  // As on the program's home system, a name typed without an extension takes the one of the
  // file type the operator chose.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, defaultSuffix](const QString& filter) {
                     const QString extension = filterExtension(filter);
                     dialog.setDefaultSuffix(extension.isEmpty() ? defaultSuffix : extension);
                   });
  dialog.setDirectory(QDir::current());
  if (!request.proposedName.empty())
    dialog.selectFile(QString::fromStdString(request.proposedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

MessageAnswer QtPrompts::showMessage(const MessageRequest& request) {
  QMessageBox box(qtIcon(request.icon), QString::fromStdString(request.caption),
                  QString::fromStdString(request.text), qtButtons(request.buttons), owner_);
  box.setDefaultButton(firstButton(request.buttons));
  return answerOf(box.exec(), request.buttons);
}

void QtPrompts::setWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++waitCursorDepth_;
  } else if (waitCursorDepth_ > 0) {
    // An unmatched "off" must not take away a cursor someone else set.
    QApplication::restoreOverrideCursor();
    --waitCursorDepth_;
  }
}

}  // namespace tintra
