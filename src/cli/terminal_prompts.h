// The operator's "OK"/"Cancel" questions put on the terminal; every other question is answered
// as the scripted prompts answer it.
#pragma once

#include <istream>
#include <ostream>

#include "platform/prompts.h"

namespace tintra::cli {

class TerminalPrompts final : public Prompts {
 public:
  // Questions go to `out`, answers come from `in`: an empty line is OK; "c", "cancel", "q" or the
  // end of the input is Cancel.
  TerminalPrompts(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  std::optional<std::string> askFileName(const FileDialogRequest& request) override {
    return scripted_.askFileName(request);
  }
  MessageAnswer showMessage(const MessageRequest& request) override;
  void setWaitCursor(bool on) override { scripted_.setWaitCursor(on); }
  // What answers every other question, and records it.
  ScriptedPrompts& scripted() { return scripted_; }

 private:
  std::istream& in_;
  std::ostream& out_;
  ScriptedPrompts scripted_;
};

}  // namespace tintra::cli
