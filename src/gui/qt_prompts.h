// File dialogs, message boxes and the wait cursor of the desktop program.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/prompts.h"

namespace tintra {

class QtPrompts final : public Prompts {
 public:
  // Dialogs open over `owner` (or on their own when there is none).
  explicit QtPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  ~QtPrompts() override;
  // For dialogs asked before the window exists, the owner comes later.
  void setOwner(QWidget* owner) { owner_ = owner; }

  std::optional<std::string> askFileName(const FileDialogRequest& request) override;
  MessageAnswer showMessage(const MessageRequest& request) override;
  void setWaitCursor(bool on) override;

 private:
  QPointer<QWidget> owner_;
  int waitCursorDepth_ = 0;
};

}  // namespace tintra
