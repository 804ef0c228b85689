#include "packaging/png_file.h"

#include <png.h>

namespace packaging {
namespace {

// The picture as libpng takes it: 0xAARRGGBB words into R, G, B, A bytes, neither side
// premultiplied. False, with the reason, when the pixels do not match the size.
bool RgbaBytes(const ui::window::Picture& picture, std::vector<uint8_t>& bytes,
               std::string& error) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    error = "the picture's pixels do not match its size";
    return false;
  }
  bytes.clear();
  bytes.reserve(picture.pixels.size() * 4);
  for (const uint32_t pixel : picture.pixels) {
    bytes.push_back(static_cast<uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<uint8_t>(pixel));
    bytes.push_back(static_cast<uint8_t>(pixel >> 24));
  }
  return true;
}

png_image ImageOf(const ui::window::Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  return image;
}

}  // namespace

bool WritePng(const ui::window::Picture& picture, const std::string& path, std::string& error) {
  std::vector<uint8_t> rgba;
  if (!RgbaBytes(picture, rgba, error)) return false;
  png_image image = ImageOf(picture);
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool EncodePng(const ui::window::Picture& picture, std::vector<uint8_t>& bytes,
               std::string& error) {
  std::vector<uint8_t> rgba;
  if (!RgbaBytes(picture, rgba, error)) return false;
  png_image image = ImageOf(picture);
  // The first call measures, the second writes into a buffer of that size.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
      bytes.resize(size);
      return true;
    }
  }
  error = std::string("PNG: ") + image.message;
  png_image_free(&image);
  bytes.clear();
  return false;
}

}  // namespace packaging
