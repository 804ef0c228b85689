#pragma once
// A picture for icons and picture controls: 32-bit pixels, row by row from the top left.

#include <cstdint>
#include <vector>

namespace ui::window {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, not premultiplied
  // Where a platform keeps pictures in the program file (the icon resources of a Windows
  // program), the number of the icon resource holding this artwork; 0 when there is none. A
  // window layer that finds that resource shows it, else it shows the pixels.
  int resource = 0;
};

}  // namespace ui::window
