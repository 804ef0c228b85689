// HeaderImageDownloadJob: its exact events, what it leaves in the flash, and one closing code
// for a fault in each phase.

#include <gtest/gtest.h>

#include "device/flash_layout.h"
#include "tests/support/spi_pieces.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/engine.h"

namespace transfer_testing {
namespace {

using namespace transfer;

// Each test gets a fresh default camera with its session open, and `memory()` gives direct access
// to its simulated flash.
class HeaderDownloadTest : public TransferTest {
 protected:
  void SetUp() override {
    camera_ = AddDefaultCamera();
    OpenSession();
  }
  std::vector<uint8_t>& memory() { return camera_->flash().memory(); }

  // The template with a BootAddr, as a caller that places the image fills it.
  DownloadJobRecord HeaderRecord(const std::string& file0, const std::string& file1,
                                 uint32_t bootAddr) {
    // `HeaderRecord` decodes the template header, sets `BootAddr`, and marks two unused bytes with
    // 0x12 0x34, so the test can see them copied unchanged. It then encodes the header back into
    // the record.
    DownloadJobRecord record = DownloadRecord(2, file0, file1);
    BootHeader header = DecodeBootHeader(record.bootHeader);
    header.bootAddr = bootAddr;
    header.unused[0] = 0x12;  // copied unchanged
    header.unused[1] = 0x34;
    EncodeBootHeader(header, record.bootHeader);
    return record;
  }

  // The events of a page-by-page write of length bytes in 256-byte pages from 0.
  static std::vector<Event> Programmed(uint32_t length) {
    // Worked example for a length of 500: `SetTotal` 500 and `WriteProgress` 0. The loop then adds
    // 256, and then min(512, 500) = 500. The next step, 768, is not below 756, so the loop ends.
    // For 4,097 the steps run 256 … 4,096, then 4,097.
    std::vector<Event> events = {{SetTotal, static_cast<int32_t>(length)}, {WriteProgress, 0}};
    for (uint32_t done = 256; done < length + 256; done += 256) {
      events.push_back({WriteProgress, static_cast<int32_t>(std::min(done, length))});
    }
    return events;
  }

  std::shared_ptr<sim::Camera> camera_;
};

// `Concat` joins the expected event groups in order into one flat list.
std::vector<Event> Concat(std::vector<std::vector<Event>> parts) {
  std::vector<Event> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(HeaderDownloadTest, BootAndUserCodeBehindTheHeader) {
  const std::vector<uint8_t> boot = Pattern(300, 1);
  const std::vector<uint8_t> user = Pattern(200, 2);
  const std::vector<uint8_t> factory = memory();
  const uint32_t before = clock().TickCount();
  ASSERT_TRUE(RunDownload(HeaderRecord(WriteFile("boot.bin", ImageFile(boot)),
                                       WriteFile("user.bin", ImageFile(user)), 0x1000)));

  const std::vector<Event> events = window().Events();
  const int32_t elapsed = ValueOf(events, Elapsed);
  // `Elapsed` must be positive and no larger than the virtual time the whole run took.
  EXPECT_GT(elapsed, 0);
  EXPECT_LE(elapsed, static_cast<int32_t>(clock().TickCount() - before));
  // The `SetTotal` 16 group is the 16-byte header write. Boot and user code follow as one 500-byte
  // program run, and it is the 500 bytes that are verified.
  EXPECT_EQ(events, Concat({{{WriteProgress, 0},
                             {EraseStart, 1},
                             {EraseProgress, 0},
                             {EraseProgress, 1},
                             {EraseEnd, 1},
                             {WriteStart, 0},
                             {SetTotal, 500},
                             {WriteProgress, 0}},
                            {{SetTotal, 16}, {WriteProgress, 0}, {WriteProgress, 16}},
                            Programmed(500),
                            {{VerifyProgress, 0},
                             {VerifyLength, 500},
                             {VerifyResult, 1},
                             {Elapsed, elapsed},
                             {DownloadDone, 0}}}));

  // The header: magic, BootAddr 0x1000, BootSize 300, the template's two bytes, UserCodeAddr
  // 0x1000 + 300, UserCodeSize 200.
  const std::vector<uint8_t> header = {0x1A, 0xEB, 0x00, 0x10, 0x00, 0x2C, 0x01, 0x00,
                                       0x12, 0x34, 0x2C, 0x11, 0x00, 0xC8, 0x00, 0x00};
  std::vector<uint8_t> expected = factory;
  // The first 0x2000 bytes, two 4,096-byte sectors, are erased to 0xFF. Boot and user code end at
  // 0x1000 + 500, inside the second sector.
  std::fill(expected.begin(), expected.begin() + 0x2000, uint8_t{0xFF});
  std::copy(header.begin(), header.end(), expected.begin());
  std::copy(boot.begin(), boot.end(), expected.begin() + 0x1000);
  std::copy(user.begin(), user.end(), expected.begin() + 0x1000 + 300);
  EXPECT_TRUE(memory() == expected);
  // Status bits 0x0C are set again after the job, so write protection is restored.
  EXPECT_EQ(camera_->flash().status() & 0x0C, 0x0C) << "protected again";
}

// 4,097 bytes at 0 take two sectors; a raw image is written alone and only it is read back.
TEST_F(HeaderDownloadTest, RawImageOfTwoSectors) {
  const std::vector<uint8_t> payload = RawPayload(4097);
  const std::vector<uint8_t> factory = memory();
  ASSERT_TRUE(RunDownload(DownloadRecord(2, WriteFile("raw.bin", ImageFile(payload)))));

  const std::vector<Event> events = window().Events();
  EXPECT_EQ(events, Concat({{{WriteProgress, 0},
                             {EraseStart, 1},
                             {EraseProgress, 0},
                             {EraseProgress, 1},
                             {EraseEnd, 1},
                             {WriteStart, 0},
                             {SetTotal, 4097},
                             {WriteProgress, 0}},
                            Programmed(4097),
                            {{VerifyProgress, 0},
                             {VerifyLength, 4097},
                             {VerifyResult, 1},
                             {Elapsed, ValueOf(events, Elapsed)},
                             {DownloadDone, 0}}}));
  std::vector<uint8_t> expected = factory;
  std::fill(expected.begin(), expected.begin() + 0x2000, uint8_t{0xFF});
  std::copy(payload.begin(), payload.end(), expected.begin());
  EXPECT_TRUE(memory() == expected);
  const auto reads =
      testing_support::PiecesStartingWith(testing_support::SpiPiecesOf(hid().FeatureLog()), 0x03);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].sent, (std::vector<uint8_t>{0x03, 0x00, 0x00, 0x00}));
}

TEST_F(HeaderDownloadTest, WithoutUserCodeTheTemplatesUserCodeAddressStays) {
  const std::vector<uint8_t> boot = Pattern(100, 6);
  DownloadJobRecord record = HeaderRecord(WriteFile("boot.bin", ImageFile(boot)), "", 0x1000);
  // Header bytes 10–12 hold the three-byte little-endian `UserCodeAddr`, here 0x023456. Without a
  // user file, these bytes stay as given while `UserCodeSize` is written as 0.
  record.bootHeader[10] = 0x56;
  record.bootHeader[11] = 0x34;
  record.bootHeader[12] = 0x02;
  ASSERT_TRUE(RunDownload(record));
  const std::vector<uint8_t> header = {0x1A, 0xEB, 0x00, 0x10, 0x00, 0x64, 0x00, 0x00,
                                       0x12, 0x34, 0x56, 0x34, 0x02, 0x00, 0x00, 0x00};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), memory().begin()));
  EXPECT_TRUE(std::equal(boot.begin(), boot.end(), memory().begin() + 0x1000));
  EXPECT_EQ(Closings(window().Events()), (std::vector<Event>{{DownloadDone, 0}}));
}

// An image that starts inside a sector and ends in the next one: every sector up to its last
// byte is erased, not only as many as its length fills.
TEST_F(HeaderDownloadTest, ImageFromAnUnalignedBootAddressErasesEverySectorItReaches) {
  // Zeros across the first three sectors make any erase show as 0xFF.
  std::fill(memory().begin(), memory().begin() + 0x3000, uint8_t{0x00});
  const std::vector<uint8_t> boot = Pattern(0x1000, 8);
  ASSERT_TRUE(RunDownload(HeaderRecord(WriteFile("boot.bin", ImageFile(boot)), "", 0x0800)));
  EXPECT_EQ(ValueOf(window().Events(), EraseStart), 1);
  EXPECT_EQ(Closings(window().Events()), (std::vector<Event>{{DownloadDone, 0}}));
  EXPECT_TRUE(std::equal(boot.begin(), boot.end(), memory().begin() + 0x0800));
  // 0x1000 bytes from 0x0800 end at 0x17FF. The whole second sector is erased, so 0x1800 reads
  // 0xFF although nothing was written there.
  EXPECT_EQ(memory()[0x1800], 0xFF);
  EXPECT_EQ(memory()[0x2000], 0x00) << "the third sector is not touched";
}

// One fault scenario: when and how to inject it, the single closing event the job must end with,
// and the code of the event just before that closing.
struct FaultCase {
  const char* name;
  uint16_t at;  // the fault strikes when the job posts this code (0xFFFF: from the start)
  // Paired with `at`, the fault fires only on the event with this exact value.
  int32_t atValue;
  void (*inject)(sim::Camera&);
  Event closing;
  uint16_t lastProgress;  // the last event before the closing code
};

class HeaderDownloadFaultTest : public HeaderDownloadTest,
                                public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HeaderDownloadFaultTest, EndsWithOneClosingCode) {
  const FaultCase& c = GetParam();
  sim::Camera& camera = *camera_;
  // Faults at 0xFFFF are injected before the job starts, so they hit the first operation.
  if (c.at == 0xFFFF) {
    c.inject(camera);
  } else {
    window().SetHook([&](const Event& event) {
      if (event.code == c.at && event.value == c.atValue) c.inject(camera);
    });
  }
  const std::string file = WriteFile("raw.bin", ImageFile(RawPayload(5000)));
  ASSERT_TRUE(RunDownload(DownloadRecord(2, file)));
  const std::vector<Event> events = window().Events();
  // Exactly one closing code is posted, and it is the last event.
  EXPECT_EQ(Closings(events), std::vector<Event>{c.closing});
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), c.closing) << "nothing after the closing code";
  EXPECT_EQ(events[events.size() - 2].code, c.lastProgress);
  // `Elapsed` reads as -1 here, the same value expected for a `VerifyLength` that is never posted.
  EXPECT_EQ(ValueOf(events, Elapsed), -1);

  // The slot is empty: the next start is taken.
  camera.flash().SetStuckBusy(false);
  camera.flash().SetCorruptPrograms(false);
  window().SetHook({});
  RecordingWindow again;
  DownloadJobRecord retry = DownloadRecord(2, file);
  retry.window = &again;
  ASSERT_TRUE(RunDownload(retry));
  EXPECT_EQ(Closings(again.Events()), (std::vector<Event>{{DownloadDone, 0}}));
}

void StuckBusy(sim::Camera& camera) {
  camera.flash().SetStuckBusy(true);
}
void CorruptPrograms(sim::Camera& camera) {
  camera.flash().SetCorruptPrograms(true);
}
// The verify reads see other bytes than were written.
void ChangeFlash(sim::Camera& camera) {
  // Flipping a bit at offset 4,000, inside the 5,000-byte image, after programming makes the
  // read-back differ from the file.
  camera.flash().memory()[4000] ^= 0x01;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, HeaderDownloadFaultTest,
    ::testing::Values(
        // A part that answers nothing but its status does not identify itself: no erase.
        FaultCase{"Identify", 0xFFFF, 0, StuckBusy, {EraseEnd, 0}, WriteProgress},
        FaultCase{"FirstErase", EraseStart, 1, StuckBusy, {EraseEnd, 0}, EraseStart},
        FaultCase{"SecondErase", EraseProgress, 0, StuckBusy, {EraseEnd, 0}, EraseProgress},
        FaultCase{"Program", WriteStart, 0, StuckBusy, {DownloadFailed, 0}, WriteProgress},
        FaultCase{
            "ProgramMidway", WriteProgress, 2048, StuckBusy, {DownloadFailed, 0}, WriteProgress},
        FaultCase{
            "VerifyCorruptCells", 0xFFFF, 0, CorruptPrograms, {VerifyResult, 0}, VerifyLength},
        FaultCase{"VerifyChangedFlash",
                  VerifyLength,
                  5000,
                  ChangeFlash,
                  {VerifyResult, 0},
                  VerifyLength}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(HeaderDownloadTest, FlashThatDoesNotIdentifyItselfIsNotErased) {
  const std::vector<uint8_t> before = memory();
  // All-0xFF identification bytes make the part look absent.
  const uint8_t none[3] = {0xFF, 0xFF, 0xFF};
  camera_->flash().SetIdentification(none);
  ASSERT_TRUE(RunDownload(DownloadRecord(2, WriteFile("raw.bin", ImageFile(RawPayload(5000))))));
  // Only the opening progress and a failing `EraseEnd` are posted, and the flash is left
  // byte-for-byte unchanged.
  EXPECT_EQ(window().Events(), (std::vector<Event>{{WriteProgress, 0}, {EraseEnd, 0}}));
  EXPECT_EQ(memory(), before);
}

TEST_F(HeaderDownloadTest, ReadThatFailsDuringVerifyFailsTheVerify) {
  // The image ends in zeros: a read that stopped part-way would leave just those behind.
  std::vector<uint8_t> payload = RawPayload(5000);
  // From byte 1,000 on, the image is zeros.
  std::fill(payload.begin() + 1000, payload.end(), uint8_t{0});
  window().SetHook([&](const Event& event) {
    if (event.code != VerifyLength) return;
    hid().ClearFaults();
    // The first 2,048 bytes of the read-back arrive, well past the 1,000 that differ from zero;
    // the rest fails. The read's command takes two feature transfers, each 32-byte piece two.
    hid().FailFrom(2 + 2 * (2048 / 32) + 1);
  });
  ASSERT_TRUE(RunDownload(DownloadRecord(2, WriteFile("zeros.bin", ImageFile(payload)))));
  const std::vector<Event> events = window().Events();
  // A partial read must fail the verify even though the unread tail would match the zeros.
  EXPECT_EQ(Closings(events), (std::vector<Event>{{VerifyResult, 0}})) << "not a success";
}

TEST_F(HeaderDownloadTest, HeaderWriteFailureEndsTheJob) {
  window().SetHook([&](const Event& event) {
    // After `WriteStart`, report 0x87 fails, and the header write comes after that event.
    if (event.code == WriteStart) hid().FailReport(0x87);
  });
  const std::vector<uint8_t> boot = Pattern(100, 6);
  ASSERT_TRUE(RunDownload(HeaderRecord(WriteFile("boot.bin", ImageFile(boot)), "", 0x1000)));
  const std::vector<Event> events = window().Events();
  EXPECT_EQ(Closings(events), (std::vector<Event>{{DownloadFailed, 0}}));
  EXPECT_EQ(events.back(), (Event{DownloadFailed, 0}));
  // Verification is never reached once the header write fails.
  EXPECT_EQ(ValueOf(events, VerifyLength), -1);
}

}  // namespace
}  // namespace transfer_testing
