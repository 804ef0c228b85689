#include "packaging/png_file.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace packaging {

bool WritePng(const ui::window::Picture& picture, const std::string& path, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    error = "the picture's pixels do not match its size";
    return false;
  }
  // 0xAARRGGBB words into R, G, B, A bytes; neither side is premultiplied.
  std::vector<uint8_t> bytes;
  bytes.reserve(picture.pixels.size() * 4);
  for (const uint32_t pixel : picture.pixels) {
    bytes.push_back(static_cast<uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<uint8_t>(pixel));
    bytes.push_back(static_cast<uint8_t>(pixel >> 24));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace packaging
