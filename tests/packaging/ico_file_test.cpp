// The .ico writer: the directory names each image's size, bits and place; a small image is a
// bitmap whose rows, channels and AND mask give back the picture; a 256-pixel image is a PNG of
// it; what an .ico cannot hold is refused.

#include "packaging/ico_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ui::window::Picture;

uint32_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes.at(at) | bytes.at(at + 1) << 8;
}
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

struct Entry {
  int width, height, bitCount;
  std::vector<uint8_t> image;
};

// The directory of an .ico and the image bytes each entry points at.
std::vector<Entry> Entries(const std::vector<uint8_t>& ico) {
  EXPECT_EQ(Read16(ico, 0), 0u);
  EXPECT_EQ(Read16(ico, 2), 1u);
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < Read16(ico, 4); ++i) {
    const size_t at = 6 + 16 * i;
    const uint32_t size = Read32(ico, at + 8);
    const uint32_t offset = Read32(ico, at + 12);
    EXPECT_LE(size_t{offset} + size, ico.size());
    entries.push_back({ico.at(at) == 0 ? 256 : ico.at(at),
                       ico.at(at + 1) == 0 ? 256 : ico.at(at + 1),
                       static_cast<int>(Read16(ico, at + 6)),
                       {ico.begin() + offset, ico.begin() + offset + size}});
  }
  return entries;
}

// A picture whose every pixel differs from its neighbours in each channel, with fully
// transparent pixels on a diagonal, so that flipped rows, swapped channels or a wrong mask show.
Picture Pattern(int width, int height) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t alpha = x == y ? 0 : 0x40 + (x * 7 + y * 3) % 0xC0;
      picture.pixels.push_back(alpha << 24 | uint32_t(x * 5 % 256) << 16 |
                               uint32_t(y * 9 % 256) << 8 | uint32_t((x + y) % 256));
    }
  }
  return picture;
}

TEST(IcoFile, SmallImagesAreBitmapsThatGiveBackThePictureAndItsMask) {
  const std::vector<Picture> pictures = {Pattern(48, 48), Pattern(16, 16), Pattern(33, 20)};
  std::vector<uint8_t> ico;
  std::string error;
  ASSERT_TRUE(packaging::MakeIcoFile(pictures, ico, error)) << error;
  const std::vector<Entry> entries = Entries(ico);
  ASSERT_EQ(entries.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& picture = pictures[i];
    const Entry& entry = entries[i];
    SCOPED_TRACE(picture.width);
    EXPECT_EQ(entry.width, picture.width);
    EXPECT_EQ(entry.height, picture.height);
    EXPECT_EQ(entry.bitCount, 32);
    const std::vector<uint8_t>& bmp = entry.image;
    ASSERT_EQ(Read32(bmp, 0), 40u);
    EXPECT_EQ(Read32(bmp, 4), static_cast<uint32_t>(picture.width));
    EXPECT_EQ(Read32(bmp, 8), static_cast<uint32_t>(picture.height * 2));  // colour + mask
    EXPECT_EQ(Read16(bmp, 14), 32u);
    EXPECT_EQ(Read32(bmp, 16), 0u);  // BI_RGB
    const size_t maskStride = (picture.width + 31) / 32 * 4;
    ASSERT_EQ(bmp.size(), 40 + picture.pixels.size() * 4 + maskStride * picture.height);
    std::vector<uint32_t> colours;
    std::vector<bool> masked;
    for (int y = 0; y < picture.height; ++y) {
      const size_t row = static_cast<size_t>(picture.height - 1 - y);  // stored from the bottom
      for (int x = 0; x < picture.width; ++x) {
        colours.push_back(Read32(bmp, 40 + (row * picture.width + x) * 4));
        const size_t maskByte = 40 + picture.pixels.size() * 4 + row * maskStride + x / 8;
        masked.push_back((bmp.at(maskByte) & (0x80 >> (x % 8))) != 0);
      }
    }
    EXPECT_EQ(colours, picture.pixels);
    for (size_t p = 0; p < masked.size(); ++p) {
      ASSERT_EQ(masked[p], (picture.pixels[p] >> 24) == 0) << "pixel " << p;
    }
  }
}

TEST(IcoFile, ImagesOf256PixelsArePngsOfThePicture) {
  const Picture picture = Pattern(256, 256);
  std::vector<uint8_t> ico;
  std::string error;
  ASSERT_TRUE(packaging::MakeIcoFile({picture}, ico, error)) << error;
  const std::vector<Entry> entries = Entries(ico);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(ico.at(6), 0);  // 256 is written as 0
  EXPECT_EQ(entries[0].width, 256);
  EXPECT_EQ(entries[0].bitCount, 32);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(
      png_image_begin_read_from_memory(&image, entries[0].image.data(), entries[0].image.size()));
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 256u);
  EXPECT_EQ(pixels, picture.pixels);
}

TEST(IcoFile, RefusesWhatAnIcoCannotHold) {
  struct Case {
    const char* what;
    std::vector<Picture> pictures;
    const char* reason;
  };
  const Case cases[] = {
      {"no picture", {}, "no picture"},
      {"a side over 256", {Pattern(257, 16)}, "at most 256"},
      {"pixels short of the size", {Pattern(16, 16), {4, 4, {0xFF000000}}}, "do not match"},
      {"no pixels", {{0, 0, {}}}, "do not match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> ico{1, 2, 3};
    std::string error;
    EXPECT_FALSE(packaging::MakeIcoFile(c.pictures, ico, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(ico.empty());
  }
}

}  // namespace
