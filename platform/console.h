#pragma once
// Whether the tool talks to a person at a terminal or to a script.

namespace platform {

bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

// Lets a console show the UTF-8 text the tool prints: Windows' console takes the output code
// page; a Linux terminal needs nothing.
void PrepareConsoleForUtf8();

}  // namespace platform
