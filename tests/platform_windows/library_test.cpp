// The camera library on the real Windows services with no camera attached: every discovery
// runs over the system's HID interfaces and video categories, and none finds a camera.

#include <gtest/gtest.h>

#include "device/vxVidHidCls.h"
#include "platform/services.h"
#include "platform/windows/windows_hid.h"
#include "platform/windows/windows_video.h"

namespace {

TEST(WindowsLibraryTest, FindsNoCameraOnTheSystemsDevices) {
  platform::ResetServices();
  const platform::Services& services = platform::CurrentServices();
  EXPECT_NE(dynamic_cast<platform::windows_backend::WindowsHidSystem*>(services.hid), nullptr);
  EXPECT_NE(dynamic_cast<platform::windows_backend::WindowsVideoSystem*>(services.video), nullptr);

  std::vector<std::string> trace;
  platform::SetTraceSink([&trace](std::string_view line) { trace.emplace_back(line); });
  EXPECT_EQ(vxVidHidCls_Init(), 0);
  EXPECT_EQ(vxVidHidCls_GetDevCount(), 0);
  vxVidHidCls_Exit();
  platform::SetTraceSink({});

  const auto traced = [&trace](const char* text) {
    for (const std::string& line : trace) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(traced("No found HID Device")) << "the HID discovery ran to its end";
  EXPECT_TRUE(traced("EnumVideoDevice found 0 Cap Filters")) << "and the video one";
  EXPECT_EQ(services.hid->LastOpenFailure().error, platform::HidOpenError::None)
      << services.hid->LastOpenFailure().reason;
}

}  // namespace
