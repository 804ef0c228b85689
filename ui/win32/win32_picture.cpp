/*
 * Makes Windows icons from window-layer pictures. LoadPicture first tries the program's own icon
 * resource at the requested size, and otherwise calls MakeIcon. MakeIcon checks the picture,
 * scales its 0xAARRGGBB pixels into a square with Scale, and copies them into a 32-bit top-down
 * DIB section. It then builds the icon from that section with a placeholder mask. The caller owns
 * every icon returned.
 */
#include "ui/win32/win32_picture.h"

#include <algorithm>
#include <vector>

namespace ui::win32 {
namespace {

// The picture at size × size: each target pixel the alpha-weighted mean of the source pixels
// its square covers (at least the one beneath its centre, when enlarging).
std::vector<uint32_t> Scale(const window::Picture& picture, int size) {
  std::vector<uint32_t> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    // Source rows for target row y. A picture 48 high at size 16 gives rows 3y to 3y+2. At size
    // 96, row 1 gives top 0 and bottom max(1, 1) = 1, so it reuses source row 0.
    const int top = y * picture.height / size;
    const int bottom = std::max(top + 1, (y + 1) * picture.height / size);
    for (int x = 0; x < size; ++x) {
      const int left = x * picture.width / size;
      const int right = std::max(left + 1, (x + 1) * picture.width / size);
      double alpha = 0, red = 0, green = 0, blue = 0;
      int count = 0;
      for (int sy = top; sy < bottom; ++sy) {
        for (int sx = left; sx < right; ++sx) {
          const uint32_t pixel = picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
          // Colours are weighted by alpha so transparent pixels add nothing. For example, one
          // opaque red pixel and one transparent pixel average to alpha 128 and pure red, not a
          // darkened red.
          const double a = (pixel >> 24) / 255.0;
          alpha += a;
          red += a * ((pixel >> 16) & 0xFF);
          green += a * ((pixel >> 8) & 0xFF);
          blue += a * (pixel & 0xFF);
          ++count;
        }
      }
      // A square with no alpha at all stays transparent black; this branch also avoids dividing by
      // zero.
      uint32_t value = 0;
      if (alpha > 0) {
        const auto channel = [](double v) {
          // Adding 0.5 before the truncating cast rounds to nearest, and the clamp keeps the
          // result within 0..255.
          return static_cast<uint32_t>(std::clamp(v + 0.5, 0.0, 255.0));
        };
        value = channel(alpha / count * 255) << 24 | channel(red / alpha) << 16 |
                channel(green / alpha) << 8 | channel(blue / alpha);
      }
      out[static_cast<size_t>(y) * size + x] = value;
    }
  }
  return out;
}

}  // namespace

HICON MakeIcon(const window::Picture& picture, int size) {
  // Rejects a size or dimension of zero or less, and a pixel buffer shorter than width × height,
  // since Scale reads every pixel of that area.
  if (size <= 0 || picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height) {
    return nullptr;
  }
  const std::vector<uint32_t> pixels = Scale(picture, size);
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = size;
  header.bV5Height = -size;  // rows from the top, as the picture keeps them
  header.bV5Planes = 1;
  // A 32-bit format with the masks below matches Scale's 0xAARRGGBB words, so those words are
  // copied in unchanged.
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                          DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (colour == nullptr) return nullptr;
  // 32-bit rows need no padding, so the scaled pixels fill the section's bits as one contiguous
  // block.
  std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
  // The alpha channel decides; the mask is there because the format needs one.
  const HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  const HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps into the icon, so they are freed here whether or not
  // the icon was made.
  DeleteObject(colour);
  if (mask != nullptr) DeleteObject(mask);
  return icon;
}

HICON LoadPicture(const window::Picture& picture, int size) {
  // A resource id of 0 means the picture has no resource; LoadImageW picks the resource's image
  // that best fits the size.
  if (picture.resource != 0 && size > 0) {
    const HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture.resource),
                                   IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
    if (icon != nullptr) return static_cast<HICON>(icon);
  }
  // When the resource is absent and the picture has no pixels, MakeIcon's checks make the result
  // null.
  return MakeIcon(picture, size);
}

}  // namespace ui::win32
