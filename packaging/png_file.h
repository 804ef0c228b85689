#pragma once
// Writes a picture of the window layer as a PNG file (8-bit RGBA), for the icons the packages
// install.

#include <string>

#include "ui/window/picture.h"

namespace packaging {

// Writes `picture` to `path`; false, with the reason in `error`, when the picture's pixels do
// not match its size or the file cannot be written.
bool WritePng(const ui::window::Picture& picture, const std::string& path, std::string& error);

}  // namespace packaging
