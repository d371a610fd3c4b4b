#include "cli/terminal_prompts.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tintra::cli {

MessageAnswer TerminalPrompts::showMessage(const MessageRequest& request) {
  if (request.buttons != MessageButtons::OkCancel) return scripted_.showMessage(request);
  out_ << request.text << " [Enter: OK, c: cancel] " << std::flush;
  std::string answer;
  if (!std::getline(in_, answer)) {
    out_ << '\n';
    return MessageAnswer::Cancel;
  }
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  answer.erase(std::remove_if(answer.begin(), answer.end(),
                              [](unsigned char c) { return std::isspace(c) != 0; }),
               answer.end());
  const bool cancel = answer == "c" || answer == "cancel" || answer == "q";
  return cancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

}  // namespace tintra::cli
