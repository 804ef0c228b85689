// The programs' icons as resources: the build draws them into icon groups 128 (the application
// icon, six sizes) and 142 (the confirmation's picture), Windows loads from them exactly the
// pixels the drawing has, and the window layer shows a picture from its resource, at the size
// asked for, even when the picture brings no pixels of its own.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/updater/tool_icons.h"
#include "ui/win32/win32_dialog.h"
#include "ui/win32/win32_window_system.h"

namespace {

struct GroupEntry {
  int width;
  int height;
  int bitCount;
  std::vector<uint8_t> image;  // the RT_ICON resource the entry names
};

// The entries of icon group `id` of this program, read from its resource directory as
// Windows keeps it (GRPICONDIR: reserved, type, count; then 14-byte entries ending in the
// 16-bit id of each image).
std::vector<GroupEntry> IconGroup(int id) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));
  if (group == nullptr) return {};
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, group)));
  const auto word = [](const uint8_t* at) { return at[0] | at[1] << 8; };
  std::vector<GroupEntry> entries;
  const int count = word(bytes + 4);
  for (int i = 0; i < count; ++i) {
    const uint8_t* entry = bytes + 6 + 14 * i;
    GroupEntry read{
        entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1], word(entry + 6), {}};
    const HRSRC image =
        FindResourceW(module, MAKEINTRESOURCEW(word(entry + 12)), MAKEINTRESOURCEW(3));
    if (image != nullptr) {
      const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, image)));
      read.image.assign(data, data + SizeofResource(module, image));
    }
    entries.push_back(read);
  }
  return entries;
}

bool IsPng(const std::vector<uint8_t>& image) {
  return image.size() > 8 && std::memcmp(image.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

// The colour pixels of an icon, 0xAARRGGBB from the top left; its size in width and height.
std::vector<uint32_t> IconPixels(HICON icon, int& width, int& height) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  width = bitmap.bmWidth;
  height = bitmap.bmHeight;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return pixels;
}

TEST(ProgramIcons, GroupsHoldTheDrawnSizesWithThirtyTwoBitsAndPngOnlyAt256) {
  const std::vector<GroupEntry> application = IconGroup(ui::kApplicationIconResource);
  ASSERT_EQ(application.size(), 6u);
  const int sizes[] = {256, 128, 64, 48, 32, 16};
  for (size_t i = 0; i < application.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(application[i].width, sizes[i]);
    EXPECT_EQ(application[i].height, sizes[i]);
    EXPECT_EQ(application[i].bitCount, 32);
    EXPECT_EQ(IsPng(application[i].image), sizes[i] == 256);
  }
  const std::vector<GroupEntry> confirmation = IconGroup(ui::kConfirmationPictureResource);
  ASSERT_EQ(confirmation.size(), 1u);
  EXPECT_EQ(confirmation[0].width, 256);
  EXPECT_EQ(confirmation[0].bitCount, 32);
  EXPECT_TRUE(IsPng(confirmation[0].image));
}

TEST(ProgramIcons, WindowsLoadsThePixelsTheDrawingHas) {
  struct Case {
    int resource;
    ui::window::Picture drawn;
  };
  const Case cases[] = {
      {ui::kApplicationIconResource, ui::ApplicationIcon(32)},   // a bitmap image
      {ui::kApplicationIconResource, ui::ApplicationIcon(256)},  // the PNG image
      {ui::kConfirmationPictureResource, ui::ConfirmationPicture()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resource << " at " << c.drawn.width);
    const HICON icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.resource),
                                      IMAGE_ICON, c.drawn.width, c.drawn.height, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr);
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = IconPixels(icon, width, height);
    DestroyIcon(icon);
    EXPECT_EQ(width, c.drawn.width);
    EXPECT_EQ(height, c.drawn.height);
    EXPECT_TRUE(pixels == c.drawn.pixels);
  }
}

// The layer takes the picture from its resource: these pictures name one and bring no pixels.
TEST(ProgramIcons, DialogShowsThePicturesResourceAtTheSizeAskedFor) {
  ui::window::DialogTemplate dialog;
  dialog.width = 120;
  dialog.height = 80;
  dialog.caption = "Icons";
  dialog.font = {"Segoe UI", 90, false};
  dialog.controls = {
      {1046, ui::window::ControlKind::Icon, "", ui::window::kVisible, {10, 10, 20, 20}}};
  struct Handler final : ui::window::DialogHandler {
    int pictureWidth = 0, pictureHeight = 0, iconWidth = 0;
    void OnInitDialog(ui::window::DialogWindow& window) override {
      auto& dialog = dynamic_cast<ui::win32::Win32Dialog&>(window);
      window.SetPicture(1046, {0, 0, {}, ui::kConfirmationPictureResource}, 96);
      const auto shown =
          reinterpret_cast<HICON>(SendMessageW(dialog.ControlHandle(1046), STM_GETICON, 0, 0));
      IconPixels(shown, pictureWidth, pictureHeight);
      window.SetWindowIcon({{0, 0, {}, ui::kApplicationIconResource}});
      const auto big =
          reinterpret_cast<HICON>(SendMessageW(dialog.handle(), WM_GETICON, ICON_BIG, 0));
      int height = 0;
      IconPixels(big, iconWidth, height);
      window.EndDialog(1);
    }
  } handler;
  ui::win32::Win32WindowSystem windows;
  EXPECT_EQ(windows.RunModal(dialog, handler), 1);
  EXPECT_EQ(handler.pictureWidth, 96);
  EXPECT_EQ(handler.pictureHeight, 96);
  EXPECT_EQ(handler.iconWidth, GetSystemMetrics(SM_CXICON));
}

}  // namespace
