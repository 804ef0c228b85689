/*
 * Shows the engine's message boxes on the terminal and provides the shared yes/no prompt. Show
 * records every text it is given and prints OK-only notices. Any other button set becomes a yes/no
 * question, or an automatic Cancel when there is no terminal to ask at.
 */
#include "cli/terminal_message_boxes.h"

#include <iostream>
#include <string>

namespace cli {

bool AskYesNo(std::FILE* err, const std::string& question) {
  std::fprintf(err, "%s [y/N] ", question.c_str());
  std::fflush(err);
  std::string answer;
  // End of input or a read error counts as no.
  if (!std::getline(std::cin, answer)) return false;
  // Only these four exact spellings count as yes. Anything else, including "Yes" or an answer with
  // surrounding spaces, is no.
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES";
}

transfer::MessageAnswer TerminalMessageBoxes::Show(transfer::TransferWindow*, std::string_view text,
                                                   std::string_view caption,
                                                   transfer::MessageButtons buttons,
                                                   transfer::MessageIcon) {
  shown_.emplace_back(text);
  const std::string line = std::string(caption) + ": " + std::string(text);
  // Every button set other than Ok is treated as a yes/no question, whatever its actual buttons
  // are.
  if (buttons == transfer::MessageButtons::Ok) {
    std::fprintf(err_, "%s\n", line.c_str());
    return transfer::MessageAnswer::Ok;
  }
  if (!canAsk_) {
    std::fprintf(err_, "%s (no terminal to ask: Cancel)\n", line.c_str());
    return transfer::MessageAnswer::Cancel;
  }
  return AskYesNo(err_, line + " OK to go on?") ? transfer::MessageAnswer::Ok
                                                : transfer::MessageAnswer::Cancel;
}

}  // namespace cli
