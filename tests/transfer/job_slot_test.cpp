// Jobs on another slot than the product's: everything a job does goes to its camera alone.

#include <gtest/gtest.h>

#include "tests/transfer/transfer_fixture.h"
#include "transfer/engine.h"

namespace transfer_testing {
namespace {

using JobSlotTest = TransferTest;

// Three cameras are added and the job's device field is set to 2, so only the third one is
// addressed; each flash is copied beforehand so the first two can be compared byte for byte
// afterwards.
TEST_F(JobSlotTest, AJobOnSlotTwoChangesOnlyTheThirdCamerasFlash) {
  std::vector<std::shared_ptr<sim::Camera>> cameras;
  for (int i = 0; i < 3; ++i) cameras.push_back(AddDefaultCamera());
  OpenSession();
  std::vector<std::vector<uint8_t>> before;
  for (const auto& camera : cameras) before.push_back(camera->flash().memory());

  const std::vector<uint8_t> payload = RawPayload(6000);
  // The file is the payload behind a 4-byte CRC, and RawPayload starts the payload with 0x1A 0xEB,
  // the same two bytes DownloadRecord puts in the boot header.
  transfer::DownloadJobRecord record = DownloadRecord(2, WriteFile("raw.bin", ImageFile(payload)));
  record.device = 2;
  ASSERT_TRUE(RunDownload(record));
  EXPECT_EQ(Closings(window().Events()), (std::vector<Event>{{transfer::DownloadDone, 0}}));
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), cameras[2]->flash().memory().begin()));
  EXPECT_EQ(cameras[0]->flash().memory(), before[0]);
  EXPECT_EQ(cameras[1]->flash().memory(), before[1]);
  // OpenSession cleared the HID log, so every feature transfer logged here was sent during the
  // job, and each one must name the third camera's path.
  for (const sim::TransferRecord& transfer : hid().FeatureLog()) {
    EXPECT_EQ(transfer.path, "sim-hid:2");
  }

  uint8_t high = 0;
  uint8_t low = 0;
  ASSERT_EQ(transfer::GetFirmwareVersion(&high, &low, 0), 1);
  // The shift binds tighter than the OR, so high 0x01 and low 0x02 combine to 0x0102.
  EXPECT_EQ(high << 8 | low, 0x0102) << "slot 0 kept its firmware";
}

// With a single camera, device 1 and device -1 name no camera at all; both starts must return null
// with the same box as having no camera, and nothing may reach the HID layer.
TEST_F(JobSlotTest, AnEmptySlotIsRefusedLikeNoCamera) {
  AddDefaultCamera();
  OpenSession();
  transfer::DownloadJobRecord download =
      DownloadRecord(2, WriteFile("a.bin", ImageFile(Pattern(64))));
  download.device = 1;
  EXPECT_EQ(transfer::StartFirmwareDownload(download), nullptr);
  transfer::UploadJobRecord upload = UploadRecord(2, 0, 16, PathOf("up.bin"));
  upload.device = -1;
  EXPECT_EQ(transfer::StartFirmwareUpload(upload), nullptr);
  EXPECT_EQ(boxes().texts(),
            (std::vector<std::string>{"No USB Device Found!", "No USB Device Found!"}));
  EXPECT_TRUE(hid().FeatureLog().empty());
}

}  // namespace
}  // namespace transfer_testing
