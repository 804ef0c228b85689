#include "ui/window/text_limit.h"

namespace ui::window {
namespace {

// The bytes of the character that starts at text[at] (at least one), and its UTF-16 units.
struct Character {
  size_t bytes;
  size_t units;
};

Character CharacterAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  size_t bytes = 1;
  while (bytes < wanted && at + bytes < text.size() &&
         (static_cast<unsigned char>(text[at + bytes]) & 0xC0) == 0x80) {
    ++bytes;
  }
  // Only a complete four-byte sequence is a character beyond the basic plane.
  return {bytes, bytes == 4 ? size_t{2} : size_t{1}};
}

}  // namespace

size_t Utf16Units(std::string_view utf8) {
  size_t units = 0;
  for (size_t at = 0; at < utf8.size();) {
    const Character character = CharacterAt(utf8, at);
    units += character.units;
    at += character.bytes;
  }
  return units;
}

std::string CutToUtf16Units(std::string_view utf8, size_t limit) {
  size_t units = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    const Character character = CharacterAt(utf8, at);
    if (units + character.units > limit) break;
    units += character.units;
    at += character.bytes;
  }
  return std::string(utf8.substr(0, at));
}

}  // namespace ui::window
