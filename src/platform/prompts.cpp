#include "platform/prompts.h"

namespace tintra {

std::optional<std::string> ScriptedPrompts::askFileName(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty()) return std::nullopt;
  auto answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

MessageAnswer ScriptedPrompts::showMessage(const MessageRequest& request) {
  messages.push_back(request);
  if (!messageAnswers.empty()) {
    const MessageAnswer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  switch (request.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageAnswer::Yes;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageAnswer::Ok;
  }
  return MessageAnswer::Ok;
}

}  // namespace tintra
