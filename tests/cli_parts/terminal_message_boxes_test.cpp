// The engine's message boxes on the command line: its warnings are never answered OK for the
// user; without a person at a terminal they get the cautious answer.

#include "cli/terminal_message_boxes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(TerminalMessageBoxesTest, WarningsGetTheCautiousAnswerAndNoticesAreShown) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  cli::TerminalMessageBoxes boxes(err, /*canAsk=*/false);
  EXPECT_EQ(boxes.Show(nullptr, "File 0 CRC Checksum Error! Continue?", "Firmware Download",
                       transfer::MessageButtons::OkCancel, transfer::MessageIcon::Warning),
            transfer::MessageAnswer::Cancel);
  EXPECT_EQ(boxes.Show(nullptr, "No USB Device Found!", "Firmware Download",
                       transfer::MessageButtons::Ok, transfer::MessageIcon::None),
            transfer::MessageAnswer::Ok);
  EXPECT_EQ(boxes.shown().back(), "No USB Device Found!");
  std::rewind(err);
  char text[256] = {};
  EXPECT_GT(std::fread(text, 1, sizeof text - 1, err), 0u);
  EXPECT_NE(std::string(text).find("Firmware Download: File 0 CRC Checksum Error! Continue? "
                                   "(no terminal to ask: Cancel)"),
            std::string::npos)
      << text;
  std::fclose(err);
}

}  // namespace
