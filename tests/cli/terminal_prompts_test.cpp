// The operator's questions on the terminal.
#include "cli/terminal_prompts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tintra::cli {
namespace {

TEST(TerminalPrompts, OkCancelQuestionsAreAnsweredOnTheTerminal) {
  std::istringstream in("\n  ok\nC\ncancel\n");
  std::ostringstream out;
  TerminalPrompts prompts(in, out);
  const MessageRequest question{"Place the probe.", "Uniformity", MessageButtons::OkCancel,
                                MessageIcon::Information};
  EXPECT_EQ(prompts.showMessage(question), MessageAnswer::Ok);
  EXPECT_EQ(prompts.showMessage(question), MessageAnswer::Ok);
  EXPECT_EQ(prompts.showMessage(question), MessageAnswer::Cancel);
  EXPECT_EQ(prompts.showMessage(question), MessageAnswer::Cancel);
  EXPECT_EQ(prompts.showMessage(question), MessageAnswer::Cancel) << "the end of the input";
  EXPECT_NE(out.str().find("Place the probe. [Enter: OK, c: cancel]"), std::string::npos);
}

TEST(TerminalPrompts, OtherQuestionsTakeTheScriptedAnswers) {
  std::istringstream in("c\n");
  std::ostringstream out;
  TerminalPrompts prompts(in, out);
  EXPECT_EQ(prompts.showMessage({"Quit?", "", MessageButtons::YesNo, MessageIcon::Question}),
            MessageAnswer::Yes);
  EXPECT_FALSE(prompts.askFileName({}).has_value());
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace tintra::cli
