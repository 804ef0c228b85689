#pragma once
// Writes a picture of the window layer as PNG (8-bit RGBA): as a file, for the icons the Linux
// packages install, or into memory, for the large entries of the Windows programs' icons.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/window/picture.h"

namespace packaging {

// Writes `picture` to `path`; false, with the reason in `error`, when the picture's pixels do
// not match its size or the file cannot be written.
bool WritePng(const ui::window::Picture& picture, const std::string& path, std::string& error);

// The PNG file of `picture` in `bytes`; false, with the reason in `error`, when the picture's
// pixels do not match its size or libpng cannot encode it.
bool EncodePng(const ui::window::Picture& picture, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace packaging
