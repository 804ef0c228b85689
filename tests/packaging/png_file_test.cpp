/*
 * Checks the PNG writer against libpng's own reader. Each picture is written into a temporary
 * directory made for that test, then read back and compared pixel for pixel. Inputs the writer
 * must refuse are checked three ways: the call returns false, the error names the reason, and no
 * file is left on disk.
 */
#include "packaging/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads a PNG file back as 0xAARRGGBB pixels through libpng; an empty picture when it cannot.
ui::window::Picture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // If either libpng step fails, the result is a picture of size 0 by 0 with no pixels, so the
  // test's comparisons fail rather than reading a half-filled buffer.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  ui::window::Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    // PNG_FORMAT_RGBA gives the bytes R, G, B, A for each pixel, and they are packed here into
    // 0xAARRGGBB. For example, the bytes 10 20 30 FF become 0xFF102030.
    picture.pixels.push_back(uint32_t{bytes[i + 3]} << 24 | uint32_t{bytes[i]} << 16 |
                             uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  }
  return picture;
}

class PngFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place and creates the folder, so each test starts with its
    // own empty directory, which TearDown removes along with everything in it.
    std::string pattern = (std::filesystem::temp_directory_path() / "png_file_test.XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(PngFileTest, EveryChannelKeepsItsPlaceAndValue) {
  // Each channel of each pixel a different value, so a swapped or shifted channel shows; alpha
  // from transparent through half to opaque, none of it premultiplied.
  const ui::window::Picture picture{
      3, 2, {0xFF102030, 0x80405060, 0x00708090, 0x01A0B0C0, 0xFED0E0F0, 0x7F0A0B0C}};
  const std::string path = dir_ / "picture.png";
  std::string error;
  ASSERT_TRUE(packaging::WritePng(picture, path, error)) << error;

  const ui::window::Picture read = ReadPng(path);
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.pixels, picture.pixels);
}

TEST_F(PngFileTest, RefusesWhatItCannotWrite) {
  struct Case {
    const char* what;
    ui::window::Picture picture;
    std::filesystem::path path;
    const char* reason;
  };
  const Case cases[] = {
      {"fewer pixels than its size",
       {2, 2, {0xFF000000, 0xFF000000, 0xFF000000}},
       dir_ / "short.png",
       "do not match its size"},
      {"no pixels", {0, 0, {}}, dir_ / "empty.png", "do not match its size"},
      {"a folder that does not exist",
       {1, 1, {0xFF000000}},
       dir_ / "missing" / "icon.png",
       "missing/icon.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(packaging::WritePng(c.picture, c.path, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused write must leave no file at its path, not even a partly written one.
    EXPECT_FALSE(std::filesystem::exists(c.path));
  }
}

}  // namespace
