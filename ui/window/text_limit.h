#pragma once
// Edit controls count their character limit in UTF-16 units, as the desktop's edits do; the
// window layer's texts are UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::window {

// The UTF-16 units the text takes: two for a character beyond U+FFFF, one for any other (a
// malformed byte counts as one character).
size_t Utf16Units(std::string_view utf8);

// The longest start of text, cut between characters, that takes at most limit UTF-16 units.
std::string CutToUtf16Units(std::string_view utf8, size_t limit);

}  // namespace ui::window
