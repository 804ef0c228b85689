// The Windows HID backend: the capability mapping on made-up capability arrays, the open
// flags, and under Wine (or on a Windows without the camera) the real enumeration, query-only
// opens of whatever HID interfaces the system has, and open failures.

#include <gtest/gtest.h>

#include "device/hid_transport.h"
#include "platform/windows/windows_hid.h"
#include "tests/platform_windows/wine.h"

namespace {

using platform::HidOpenError;
using platform::HidOpenMode;
using platform::windows_backend::FeatureCapsFrom;
using platform::windows_backend::OpenFlagsOf;
using platform::windows_backend::WindowsHidSystem;

HIDP_BUTTON_CAPS Button(UCHAR reportId, USAGE page, USAGE usage) {
  HIDP_BUTTON_CAPS caps{};
  caps.ReportID = reportId;
  caps.UsagePage = page;
  caps.NotRange.Usage = usage;
  return caps;
}

HIDP_BUTTON_CAPS ButtonRange(UCHAR reportId, USAGE page, USAGE first, USAGE last) {
  HIDP_BUTTON_CAPS caps{};
  caps.ReportID = reportId;
  caps.UsagePage = page;
  caps.IsRange = TRUE;
  caps.Range.UsageMin = first;
  caps.Range.UsageMax = last;
  return caps;
}

HIDP_VALUE_CAPS Value(UCHAR reportId, USAGE page, USAGE usage) {
  HIDP_VALUE_CAPS caps{};
  caps.ReportID = reportId;
  caps.UsagePage = page;
  caps.NotRange.Usage = usage;
  return caps;
}

HIDP_VALUE_CAPS ValueRange(UCHAR reportId, USAGE page, USAGE first, USAGE last) {
  HIDP_VALUE_CAPS caps{};
  caps.ReportID = reportId;
  caps.UsagePage = page;
  caps.IsRange = TRUE;
  caps.Range.UsageMin = first;
  caps.Range.UsageMax = last;
  return caps;
}

TEST(WindowsHidCapsTest, MapsEachCapabilityInOrderWithItsUsageOrRange) {
  const HIDP_BUTTON_CAPS buttons[] = {Button(0x05, 0x0009, 0x0001),
                                      ButtonRange(0x06, 0x0009, 0x0003, 0x0008)};
  const HIDP_VALUE_CAPS values[] = {Value(0x87, 0xFF00, 0x0001), ValueRange(0x93, 0xFF01, 2, 4)};

  const platform::HidFeatureCaps caps = FeatureCapsFrom(buttons, 2, values, 2);
  ASSERT_EQ(caps.buttons.size(), 2u);
  ASSERT_EQ(caps.values.size(), 2u);

  const platform::HidCapability& single = caps.buttons[0];
  EXPECT_EQ(single.reportId, 0x05);
  EXPECT_FALSE(single.isRange);
  EXPECT_EQ(single.usagePage, 0x0009);
  EXPECT_EQ(single.usage, 0x0001);
  EXPECT_EQ(single.usageMin, 0);
  EXPECT_EQ(single.usageMax, 0);

  const platform::HidCapability& buttonRange = caps.buttons[1];
  EXPECT_EQ(buttonRange.reportId, 0x06);
  EXPECT_TRUE(buttonRange.isRange);
  EXPECT_EQ(buttonRange.usage, 0) << "a range has no single usage";
  EXPECT_EQ(buttonRange.usageMin, 0x0003);
  EXPECT_EQ(buttonRange.usageMax, 0x0008);

  EXPECT_EQ(caps.values[0].reportId, 0x87);
  EXPECT_EQ(caps.values[0].usagePage, 0xFF00);
  EXPECT_EQ(caps.values[0].usage, 0x0001);
  EXPECT_EQ(caps.values[1].reportId, 0x93);
  EXPECT_EQ(caps.values[1].usagePage, 0xFF01);
  EXPECT_TRUE(caps.values[1].isRange);
  EXPECT_EQ(caps.values[1].usageMin, 2);
  EXPECT_EQ(caps.values[1].usageMax, 4);

  EXPECT_TRUE(FeatureCapsFrom(nullptr, 0, nullptr, 0).buttons.empty());
}

// What the library makes of the mapped capabilities: the camera's two value reports are
// recognised, and a usage range counts as its width, as the Windows parser counts it.
TEST(WindowsHidCapsTest, LibraryRecognisesTheCameraFromMappedCaps) {
  const HIDP_VALUE_CAPS camera[] = {Value(kReportCommand, 0xFF00, 1),
                                    Value(kReportData, 0xFF00, 2)};
  EXPECT_TRUE(hidreq_IsCamera(FeatureCapsFrom(nullptr, 0, camera, 2)));

  const HIDP_VALUE_CAPS wide[] = {Value(kReportCommand, 0xFF00, 1),
                                  ValueRange(kReportData, 0xFF00, 2, 3)};
  EXPECT_TRUE(hidreq_IsCamera(FeatureCapsFrom(nullptr, 0, wide, 2))) << "three items";
  const HIDP_VALUE_CAPS tooWide[] = {Value(kReportCommand, 0xFF00, 1),
                                     ValueRange(kReportData, 0xFF00, 2, 4)};
  EXPECT_FALSE(hidreq_IsCamera(FeatureCapsFrom(nullptr, 0, tooWide, 2))) << "four items";
}

TEST(WindowsHidOpenFlagsTest, AccessAndSharingAreExactlyWhatTheModeAsks) {
  struct Case {
    HidOpenMode mode;
    DWORD access;
    DWORD share;
  };
  constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const Case cases[] = {
      {{false, false, false}, 0, kShared},  // query-only
      {{true, false, false}, GENERIC_READ, kShared},
      {{false, true, false}, GENERIC_WRITE, kShared},
      {{true, true, false}, GENERIC_READ | GENERIC_WRITE, kShared},
      {{true, true, true}, GENERIC_READ | GENERIC_WRITE, 0},
      {{false, false, true}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto flags = OpenFlagsOf(c.mode);
    EXPECT_EQ(flags.access, c.access) << c.mode.read << c.mode.write << c.mode.exclusive;
    EXPECT_EQ(flags.share, c.share) << c.mode.read << c.mode.write << c.mode.exclusive;
  }
}

// The system's own HID interfaces (Wine's virtual mouse and keyboard; whatever a Windows
// machine has): listed, and each opened with no access rights for its attributes and
// capabilities, which is how the library probes every interface.
TEST(WindowsHidSystemTest, ListsTheSystemsInterfacesAndProbesEachQueryOnly) {
  WindowsHidSystem hid;
  std::vector<std::string> paths;
  ASSERT_TRUE(hid.ListInterfaces(paths));
  ASSERT_FALSE(paths.empty()) << "Wine lists its own mouse and keyboard";
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(path.rfind("\\\\?\\", 0), 0u) << "an interface detail path";
    auto probe = hid.Open(path, HidOpenMode{});
    ASSERT_NE(probe, nullptr) << hid.LastOpenFailure().reason;
    platform::HidAttributes attributes;
    EXPECT_TRUE(probe->GetAttributes(attributes));
    if (testing_support::UnderWine()) {
      EXPECT_EQ(attributes.vendorId, 0x845E) << "Wine's own";
    }
    platform::HidFeatureCaps caps;
    EXPECT_TRUE(probe->GetFeatureCaps(caps));
    EXPECT_FALSE(hidreq_IsCamera(caps));

    uint8_t buffer[8] = {kReportData, 0xAA, 0xBB};
    EXPECT_FALSE(probe->GetFeature(buffer, sizeof buffer)) << "a query-only handle";
    EXPECT_EQ(buffer[0], kReportData);
    EXPECT_EQ(buffer[1], 0xAA) << "a failed get leaves the buffer";
    EXPECT_EQ(buffer[2], 0xBB);
    EXPECT_FALSE(probe->SetFeature(buffer, sizeof buffer));
  }
  EXPECT_EQ(hid.LastOpenFailure().error, HidOpenError::None);
}

// A path that is not there is "other"; a refusal (here a folder, which CreateFile refuses with
// ERROR_ACCESS_DENIED) is "access denied" and outlasts later failures of another kind until
// the next listing.
TEST(WindowsHidSystemTest, OpenFailuresTellAccessDeniedFromOthers) {
  WindowsHidSystem hid;
  const std::string missing = "\\\\?\\hid#vid_3a5c&pid_0003#no-such-interface";
  EXPECT_EQ(hid.Open(missing, HidOpenMode{}), nullptr);
  platform::HidOpenFailure failure = hid.LastOpenFailure();
  EXPECT_EQ(failure.error, HidOpenError::Other);
  EXPECT_EQ(failure.path, missing);
  EXPECT_FALSE(failure.reason.empty());

  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
  EXPECT_EQ(hid.Open(folder, HidOpenMode{true, true, false}), nullptr);
  failure = hid.LastOpenFailure();
  EXPECT_EQ(failure.error, HidOpenError::AccessDenied) << failure.reason;
  EXPECT_EQ(failure.path, folder);
  EXPECT_FALSE(failure.reason.empty());

  EXPECT_EQ(hid.Open(missing, HidOpenMode{}), nullptr);
  EXPECT_EQ(hid.LastOpenFailure().error, HidOpenError::AccessDenied) << "kept over later ones";

  std::vector<std::string> paths;
  ASSERT_TRUE(hid.ListInterfaces(paths));
  EXPECT_EQ(hid.LastOpenFailure().error, HidOpenError::None) << "a listing starts afresh";
}

}  // namespace
