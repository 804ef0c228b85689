#include "packaging/ico_file.h"

#include <fstream>

#include "packaging/png_file.h"

namespace packaging {
namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;  // BITMAPINFOHEADER
constexpr int kLargestSide = 256;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The image of a small icon: a bitmap header whose height counts the colour rows and the mask
// rows together, the colour rows in B, G, R, A from the bottom up, then the AND mask, one bit a
// pixel from the bottom up with each row padded to 32 bits.
std::vector<uint8_t> BitmapImage(const ui::window::Picture& picture) {
  const uint32_t width = static_cast<uint32_t>(picture.width);
  const uint32_t height = static_cast<uint32_t>(picture.height);
  const uint32_t maskStride = (width + 31) / 32 * 4;
  std::vector<uint8_t> out;
  out.reserve(kBitmapHeaderSize + width * height * 4 + maskStride * height);
  Put32(out, kBitmapHeaderSize);
  Put32(out, width);
  Put32(out, height * 2);
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // BI_RGB
  Put32(out, width * height * 4 + maskStride * height);
  for (int unused = 0; unused < 4; ++unused) Put32(out, 0);  // resolution, palette
  for (uint32_t row = height; row-- > 0;) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t pixel = picture.pixels[row * width + x];
      Put32(out, pixel);  // 0xAARRGGBB stored little-endian is B, G, R, A
    }
  }
  for (uint32_t row = height; row-- > 0;) {
    std::vector<uint8_t> mask(maskStride, 0);
    for (uint32_t x = 0; x < width; ++x) {
      if ((picture.pixels[row * width + x] >> 24) == 0) mask[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), mask.begin(), mask.end());
  }
  return out;
}

}  // namespace

bool MakeIcoFile(const std::vector<ui::window::Picture>& pictures, std::vector<uint8_t>& bytes,
                 std::string& error) {
  bytes.clear();
  if (pictures.empty()) {
    error = "no picture to put into the icon";
    return false;
  }
  std::vector<std::vector<uint8_t>> images;
  for (const ui::window::Picture& picture : pictures) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
      error = "the picture's pixels do not match its size";
      return false;
    }
    if (picture.width > kLargestSide || picture.height > kLargestSide) {
      error = "an icon image is at most 256 × 256 pixels, not " + std::to_string(picture.width) +
              " × " + std::to_string(picture.height);
      return false;
    }
    if (picture.width == kLargestSide || picture.height == kLargestSide) {
      std::vector<uint8_t> png;
      if (!EncodePng(picture, png, error)) return false;
      images.push_back(std::move(png));
    } else {
      images.push_back(BitmapImage(picture));
    }
  }
  Put16(bytes, 0);  // reserved
  Put16(bytes, 1);  // an icon, not a cursor
  Put16(bytes, static_cast<uint32_t>(pictures.size()));
  uint32_t offset = static_cast<uint32_t>(kDirectorySize + kEntrySize * pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    // A side of 256 is written as 0: the entry keeps each in one byte.
    bytes.push_back(static_cast<uint8_t>(pictures[i].width % kLargestSide));
    bytes.push_back(static_cast<uint8_t>(pictures[i].height % kLargestSide));
    bytes.push_back(0);  // no palette
    bytes.push_back(0);
    Put16(bytes, 1);   // planes
    Put16(bytes, 32);  // bits per pixel
    Put32(bytes, static_cast<uint32_t>(images[i].size()));
    Put32(bytes, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::vector<uint8_t>& image : images) {
    bytes.insert(bytes.end(), image.begin(), image.end());
  }
  return true;
}

bool WriteIcoFile(const std::vector<ui::window::Picture>& pictures, const std::string& path,
                  std::string& error) {
  std::vector<uint8_t> bytes;
  if (!MakeIcoFile(pictures, bytes, error)) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace packaging
