// The product started as a user starts it, with no camera on the machine: its window comes up
// with the title and the "please connect" text of the user's language, as Windows gives it.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/utf16.h"
#include "tests/ui_win32/product_process.h"
#include "ui/language.h"
#include "ui/status_texts.h"
#include "ui/updater/main_dialog_template.h"

namespace {

std::string WindowText(HWND window) {
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  const int length = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                                    static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return platform::Utf8FromUtf16(text);
}

// The visible top-level window of process `id` that holds the status text, or null. (Without an
// X display Wine has no OpenGL, so Direct2D cannot make the ring's render target and the
// program's first whole repaint says so in a message box of its own, beside the window.)
HWND VisibleWindowOf(DWORD id) {
  struct Search {
    DWORD id;
    HWND found = nullptr;
  } search{id};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->id || !IsWindowVisible(window) ||
            GetDlgItem(window, ui::kStatusText) == nullptr) {
          return TRUE;
        }
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The texts of a window's children, for a failure's message (a message box says why there).
std::string ChildTexts(HWND window) {
  std::string texts;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        *reinterpret_cast<std::string*>(data) += " [" + WindowText(child) + "]";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

TEST(ProductProgram, WithoutACameraSaysPleaseConnectInTheUsersLanguage) {
  const ui::Language language = ui::LanguageFromLangId(GetUserDefaultLangID());
  const std::string expected = ui::PleaseConnectText(language, ui::FormModelName());
  const ui_win32_testing::ProductProcess product;
  ASSERT_TRUE(product.started());
  // The window shows once its first look for a camera has ended; that text stays.
  std::string status, title, children;
  for (int tries = 0; tries < 300 && status != expected; ++tries) {
    Sleep(50);
    const HWND window = VisibleWindowOf(product.id());
    if (window == nullptr) continue;
    status = WindowText(GetDlgItem(window, ui::kStatusText));
    title = WindowText(window);
    children = ChildTexts(window);
  }
  EXPECT_EQ(status, expected);
  EXPECT_EQ(title, ui::ComposeWindowTitle(language)) << "its controls:" << children;
  DWORD exitCode = 0;
  EXPECT_FALSE(product.Ended(0, exitCode)) << "ended with " << exitCode;
}

}  // namespace
