/*
 * Checks ScriptedPrompts, which answers file and message dialogs from queued answers, records
 * every request it gets, and counts how deeply the wait cursor is nested.
 */
#include "platform/prompts.h"

#include <gtest/gtest.h>

namespace tintra {
namespace {

TEST(ScriptedPrompts, AnswersFromTheScriptThenDefaults) {
  ScriptedPrompts prompts;
  prompts.fileAnswers = {"/tmp/report.txt"};
  prompts.messageAnswers = {MessageAnswer::No};
  const FileDialogRequest save{FileDialogRequest::Kind::Save, "OX3Log", "txt",
                               "Save Report (*.txt)|*.txt||", true};

  EXPECT_EQ(prompts.askFileName(save), "/tmp/report.txt");
  // Once a queue is empty, a file dialog returns nothing and a message box gives a default: Yes
  // for a Yes/No box and Ok for a plain message.
  EXPECT_EQ(prompts.askFileName(save), std::nullopt) << "unscripted dialogs are cancelled";
  EXPECT_EQ(prompts.showMessage({"Copy?", "Warning", MessageButtons::YesNo, MessageIcon::Question}),
            MessageAnswer::No);
  EXPECT_EQ(prompts.showMessage({"Copy?", "Warning", MessageButtons::YesNo, MessageIcon::Question}),
            MessageAnswer::Yes);
  EXPECT_EQ(prompts.showMessage({"No COMM port exists!", ""}), MessageAnswer::Ok);
  ASSERT_EQ(prompts.fileRequests.size(), 2u);
  EXPECT_EQ(prompts.fileRequests[0], save);
  EXPECT_EQ(prompts.messages.back().text, "No COMM port exists!");

  prompts.setWaitCursor(true);
  prompts.setWaitCursor(true);
  prompts.setWaitCursor(false);
  // Each true adds one and each false takes one away: 1 + 1 - 1 = 1.
  EXPECT_EQ(prompts.waitCursorDepth, 1);
}

}  // namespace
}  // namespace tintra
