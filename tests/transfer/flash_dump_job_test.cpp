// FlashDumpJob: the header layout's dump as an image file, its two read shapes, and failures.

#include <gtest/gtest.h>

#include "tests/transfer/transfer_fixture.h"
#include "transfer/engine.h"

namespace transfer_testing {
namespace {

using namespace transfer;

// Each test gets a fresh default camera with its session open, and `memory()` exposes that
// camera's simulated flash bytes, so expectations compare the dumped file with what the part
// holds.
class FlashDumpTest : public TransferTest {
 protected:
  void SetUp() override {
    camera_ = AddDefaultCamera();
    OpenSession();
  }
  std::vector<uint8_t>& memory() { return camera_->flash().memory(); }
  std::shared_ptr<sim::Camera> camera_;
};

// The update flow's dump after a download: no window, 128 KB into "Dump.bin_".
TEST_F(FlashDumpTest, DumpAfterADownloadIsAnImageFile) {
  const std::vector<uint8_t> payload = RawPayload(5000);
  ASSERT_TRUE(RunDownload(DownloadRecord(2, WriteFile("image.bin", ImageFile(payload)))));
  // 131,072 bytes from address 0 on slot 2 is above 64 KB, so the address is ignored and the dump
  // is read as two halves from 0.
  UploadJobRecord dump = UploadRecord(2, 0, 131072, PathOf("Dump.bin_"));
  // With no window, no events are posted and no closing code can be waited on, so the test waits
  // for the worker thread to end instead.
  dump.window = nullptr;
  ASSERT_NE(StartFirmwareUpload(dump), nullptr);
  WaitForWorkerToEnd();

  const std::vector<uint8_t> file = ReadFile(PathOf("Dump.bin_"));
  // The file is the dump plus four leading bytes that are not flash content: 131,072 + 4 =
  // 131,076, and the CRC check passes over the whole file.
  ASSERT_EQ(file.size(), 131076u);
  EXPECT_TRUE(FileCrcOk(PathOf("Dump.bin_").c_str()));
  EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), memory().begin()));
  // The download wrote the payload from flash offset 0, so the first 5,000 dumped bytes are the
  // payload itself.
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), file.begin() + 4));
}

TEST_F(FlashDumpTest, UpTo64KbReadsFromTheAddress) {
  // 65,536 bytes is the largest size still read from the given address, here 0x1000.
  ASSERT_TRUE(RunUpload(UploadRecord(2, 0x1000, 65536, PathOf("d.bin"))));
  const std::vector<uint8_t> file = ReadFile(PathOf("d.bin"));
  ASSERT_EQ(file.size(), 65540u);
  EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), memory().begin() + 0x1000));
  EXPECT_TRUE(FileCrcOk(PathOf("d.bin").c_str()));
  const std::vector<Event> events = window().Events();
  // The final `WriteProgress` carries the full length after `UploadDone` and `Elapsed`, and no
  // read progress appears between `ReadStart` and `UploadDone`.
  EXPECT_EQ(events, (std::vector<Event>{{SetTotal, 65536},
                                        {ReadStart, 0},
                                        {UploadDone, 0},
                                        {Elapsed, ValueOf(events, Elapsed)},
                                        {WriteProgress, 65536}}));
}

// Above 64 KB the address is not used: two halves from 0, with a 100 ms pause between.
TEST_F(FlashDumpTest, Above64KbReadsTwoHalvesFromZero) {
  // Reads alone take no virtual time here, so the time between the halves is the pause.
  hid().SetLatencyMs(0);
  std::vector<uint32_t> halves;
  // Records the virtual tick at the start of each half, which posts `SetTotal` 65,536.
  window().SetHook([&](const Event& event) {
    if (event.code == SetTotal && event.value == 65536) halves.push_back(clock().TickCount());
  });
  ASSERT_TRUE(RunUpload(UploadRecord(2, 0x1000, 65537, PathOf("d.bin"))));
  const std::vector<uint8_t> file = ReadFile(PathOf("d.bin"));
  ASSERT_EQ(file.size(), 65541u);
  // The file matches flash from offset 0, not from 0x1000, which shows the address was not used.
  EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), memory().begin()));
  EXPECT_TRUE(FileCrcOk(PathOf("d.bin").c_str()));
  const std::vector<Event> events = window().Events();
  EXPECT_EQ(events, (std::vector<Event>{{SetTotal, 65537},
                                        {ReadStart, 0},
                                        {SetTotal, 65536},
                                        {SetTotal, 65536},
                                        {UploadDone, 0},
                                        {Elapsed, ValueOf(events, Elapsed)},
                                        {WriteProgress, 65537}}));
  ASSERT_EQ(halves.size(), 2u);
  // With zero latency, only the pause moves the clock between the halves, so the gap is exactly
  // 100 ms.
  EXPECT_EQ(halves[1] - halves[0], 100u);
}

// A 256 KB request covers more than the 128 KB this flash supplies, and every byte past 131,072
// comes out as zero.
TEST_F(FlashDumpTest, LargestDumpKeepsZerosBeyond128Kb) {
  ASSERT_TRUE(RunUpload(UploadRecord(2, 0, 262144, PathOf("d.bin"))));
  const std::vector<uint8_t> file = ReadFile(PathOf("d.bin"));
  ASSERT_EQ(file.size(), 262148u);
  EXPECT_TRUE(std::equal(file.begin() + 4, file.begin() + 4 + 131072, memory().begin()));
  EXPECT_TRUE(std::all_of(file.begin() + 4 + 131072, file.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(BufferCrcOk(file.data(), static_cast<int32_t>(file.size())));
}

TEST_F(FlashDumpTest, HeaderReadFailure) {
  // Failing from the first transfer stops the job before even `SetTotal` is posted, and no file is
  // created.
  hid().FailFrom(1);
  ASSERT_TRUE(RunUpload(UploadRecord(2, 0, 1024, PathOf("d.bin"))));
  EXPECT_EQ(window().Events(), (std::vector<Event>{{DeviceAccessFailed, 0}}));
  EXPECT_FALSE(std::filesystem::exists(PathOf("d.bin")));
}

TEST_F(FlashDumpTest, SecondHalfReadFailure) {
  int halves = 0;
  window().SetHook([&](const Event& event) {
    // The second `SetTotal` 65,536 marks the second half, so faults begin only after the first
    // half has been read.
    if (event.code == SetTotal && event.value == 65536 && ++halves == 2) hid().FailFrom(1);
  });
  ASSERT_TRUE(RunUpload(UploadRecord(2, 0, 131072, PathOf("d.bin"))));
  EXPECT_EQ(window().Events().back(), (Event{DeviceAccessFailed, 0}));
  EXPECT_EQ(Closings(window().Events()), (std::vector<Event>{{DeviceAccessFailed, 0}}));
  // The file is removed even though the first half had already been read.
  EXPECT_FALSE(std::filesystem::exists(PathOf("d.bin")));
}

TEST_F(FlashDumpTest, DumpIntoAFullDevice) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device that is always full";
#endif
  // `/dev/full` opens, but every write to it fails, so the job closes with `FileWriteFailed`.
  ASSERT_TRUE(RunUpload(UploadRecord(2, 0, 1024, "/dev/full")));
  EXPECT_EQ(window().Events().back(), (Event{FileWriteFailed, 0}));
  EXPECT_EQ(Closings(window().Events()), (std::vector<Event>{{FileWriteFailed, 0}}));
}

}  // namespace
}  // namespace transfer_testing
