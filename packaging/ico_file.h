#pragma once
// Icon files (.ico) of the window layer's pictures, for the Windows programs' icon resources.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/window/picture.h"

namespace packaging {

// An .ico holding each picture as one image with 32 bits per pixel, in the order given: the
// 256-pixel ones as PNG, as Windows keeps its large icons, the smaller ones as bitmaps with
// their AND mask (set where a pixel is fully transparent). False, with the reason in `error`,
// when there is no picture, a picture's pixels do not match its size, or a side is over 256.
bool MakeIcoFile(const std::vector<ui::window::Picture>& pictures, std::vector<uint8_t>& bytes,
                 std::string& error);

// MakeIcoFile written to `path`.
bool WriteIcoFile(const std::vector<ui::window::Picture>& pictures, const std::string& path,
                  std::string& error);

}  // namespace packaging
