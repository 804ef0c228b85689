// Files named by UTF-8 paths: a folder named in other scripts than Latin is made, written,
// read and listed by the same names.

#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.h"

namespace platform {
namespace {

TEST(FileIoTest, NamesInAnyScriptReachTheSameFile) {
  const testing_support::ScratchDirectory scratch("tavelin-file-io");
  ASSERT_TRUE(scratch.made());
  // "Grüße", "日本語" and "Ελληνικά", in UTF-8.
  const std::string folder = scratch /
                             "Gr\xC3\xBC\xC3\x9F"
                             "e-\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  const std::string file =
      folder + "/\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.bin";
  std::error_code error;
  ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder), error)) << error.message();

  std::FILE* out = OpenFile(file, "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_GE(std::fputs("camera", out), 0);
  ASSERT_EQ(std::fclose(out), 0);

  std::FILE* in = OpenFile(file, "rb");
  ASSERT_NE(in, nullptr);
  char text[16] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, in), 6u);
  std::fclose(in);
  EXPECT_STREQ(text, "camera");

  // The name comes back as it was given.
  std::filesystem::directory_iterator entries(PathFromUtf8(folder));
  ASSERT_NE(entries, std::filesystem::directory_iterator());
  EXPECT_EQ(Utf8FromPath(entries->path().filename()),
            "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.bin");
  EXPECT_EQ(OpenFile(folder + "/missing.bin", "rb"), nullptr);
}

}  // namespace
}  // namespace platform
