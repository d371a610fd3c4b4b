// Questions put to the operator: file dialogs, message boxes, and the wait cursor.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tintra {

struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Save;
  std::string proposedName;      // file name offered in the name box
  std::string defaultExtension;  // added when the operator types a name without one, e.g. "txt"
  std::string filter;            // "Description (*.ext)|*.ext||" as the program writes it
  bool confirmOverwrite = true;  // ask before replacing an existing file (save dialogs)
  bool operator==(const FileDialogRequest&) const = default;
};

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  std::string text;
  std::string caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  bool operator==(const MessageRequest&) const = default;
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // The chosen path, or nullopt when the operator cancelled.
  virtual std::optional<std::string> askFileName(const FileDialogRequest& request) = 0;
  virtual MessageAnswer showMessage(const MessageRequest& request) = 0;
  // Shown while `on`; calls nest like the window API's wait cursor.
  virtual void setWaitCursor(bool on) = 0;
};

// Answers from a script and records every question; for tests and the terminal front end.
// Without a scripted answer a file dialog is cancelled and a message box takes its first button.
class ScriptedPrompts final : public Prompts {
 public:
  std::optional<std::string> askFileName(const FileDialogRequest& request) override;
  MessageAnswer showMessage(const MessageRequest& request) override;
  void setWaitCursor(bool on) override { waitCursorDepth += on ? 1 : -1; }

  std::deque<std::optional<std::string>> fileAnswers;
  std::deque<MessageAnswer> messageAnswers;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<MessageRequest> messages;
  int waitCursorDepth = 0;
};

}  // namespace tintra
