// StartFirmwareDownload: its refusals and questions in order, with their texts, and what a
// start leaves for the job.

#include <gtest/gtest.h>

#include <functional>

#include "tests/transfer/transfer_fixture.h"
#include "transfer/engine.h"

namespace transfer_testing {
namespace {

using transfer::MessageAnswer;
using transfer::MessageButtons;
using transfer::MessageIcon;

// Shorthands for the answers queued on the fake message boxes.
constexpr MessageAnswer kOk = MessageAnswer::Ok;
constexpr MessageAnswer kCancel = MessageAnswer::Cancel;

class DownloadStartTest : public TransferTest {
 public:
  // fileLength is the length of the whole file: ImageFile wraps a pattern 4 bytes shorter. With
  // goodCrc false the first byte is flipped, which spoils the checksum but leaves the payload
  // unchanged.
  std::string Image(const std::string& name, size_t fileLength, bool goodCrc = true) {
    std::vector<uint8_t> file = ImageFile(Pattern(fileLength - 4, 9));
    if (!goodCrc) file[0] ^= 0xFF;
    return WriteFile(name, file);
  }
};

// One refused start: answers are queued before it, one per question in the order asked, and
// expected lists every box it shows.
struct RefusalCase {
  const char* name;
  uint8_t kind;
  // Makes the files and fills the fields of the record's kind.
  std::function<void(DownloadStartTest&, transfer::DownloadJobRecord&)> prepare;
  std::vector<MessageAnswer> answers;
  std::vector<std::string> expected;  // every box shown, in order
};

class DownloadRefusalTest : public DownloadStartTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DownloadRefusalTest, RefusesWithTheseBoxes) {
  const RefusalCase& c = GetParam();
  AddDefaultCamera();
  OpenSession();
  // The record of the case's kind starts with an empty file 0 path, which prepare then fills.
  transfer::DownloadJobRecord record = DownloadRecord(c.kind, "");
  c.prepare(*this, record);
  for (MessageAnswer answer : c.answers) boxes().Answer({answer});

  EXPECT_EQ(transfer::StartFirmwareDownload(record), nullptr);
  EXPECT_EQ(boxes().texts(), c.expected);
  // Every box shares the caption and the owner window. Only the two questions get OK/Cancel with a
  // warning icon; every other box gets OK and no icon.
  for (const Asked& asked : boxes().asked()) {
    EXPECT_EQ(asked.caption, "Firmware Download");
    EXPECT_EQ(asked.owner, &window());
    const bool question =
        asked.text == "File 0 open Error!" || asked.text == "File 0 CRC Checksum Error! Continue?";
    EXPECT_EQ(asked.buttons, question ? MessageButtons::OkCancel : MessageButtons::Ok);
    EXPECT_EQ(asked.icon, question ? MessageIcon::Warning : MessageIcon::None);
  }
  // A refusal sends no event to the window and no feature report to the chip.
  EXPECT_TRUE(window().Events().empty());
  EXPECT_TRUE(hid().FeatureLog().empty()) << "refused before the chip is asked";
}

// snprintf cuts the path to the field's size and always ends it with a null character.
void Path0(transfer::DownloadJobRecord& record, const std::string& path) {
  std::snprintf(record.file0Path, sizeof record.file0Path, "%s", path.c_str());
}
void Path1(transfer::DownloadJobRecord& record, const std::string& path) {
  std::snprintf(record.file1Path, sizeof record.file1Path, "%s", path.c_str());
}

const char* const kOpen0 = "File 0 open Error!";
const char* const kCrc0 = "File 0 CRC Checksum Error! Continue?";
const char* const kOverLimit = "Error, The File Size is Over Firmware Maximum Limit!";
const char* const kCrc = "File CRC Checksum Error!";
const char* const kNoThread = "Create Download Thread Failure!";

INSTANTIATE_TEST_SUITE_P(
    Refusals, DownloadRefusalTest,
    ::testing::Values(RefusalCase{"File0MissingCancelled",
                                  2,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // A missing file 0 first asks the open question, and Cancel
                                    // ends the start there.
                                    Path0(r, t.PathOf("missing.bin"));
                                  },
                                  {kCancel},
                                  {kOpen0}},
                      RefusalCase{"File0MissingGoesOn",
                                  2,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // With OK the start goes on and then refuses with a second
                                    // box.
                                    Path0(r, t.PathOf("missing.bin"));
                                  },
                                  {kOk},
                                  {kOpen0, "File Doesn't Exist or Open File Error!"}},
                      RefusalCase{"File0EmptyGoesOn",
                                  2,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // An empty file gets the same open question, and OK leads to
                                    // the read failure.
                                    Path0(r, t.WriteFile("empty.bin", {}));
                                  },
                                  {kOk},
                                  {kOpen0, "Read File Failure!"}},
                      RefusalCase{"File0ChecksumCancelled",
                                  2,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    Path0(r, t.Image("bad.bin", 100, false));
                                  },
                                  {kCancel},
                                  {kCrc0}},
                      RefusalCase{"File1ChecksumAsksWithTheFile0Text",
                                  2,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    Path0(r, t.Image("good.bin", 100));
                                    // A bad checksum in file 1 asks with file 0's text.
                                    Path1(r, t.Image("bad.bin", 100, false));
                                  },
                                  {kCancel},
                                  {kCrc0}},
                      RefusalCase{"BothChecksumsWrong",
                                  2,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    Path0(r, t.Image("bad0.bin", 100, false));
                                    // Each file's checksum is asked about: OK passes the first
                                    // question and Cancel stops at the second.
                                    Path1(r, t.Image("bad1.bin", 100, false));
                                  },
                                  {kOk, kCancel},
                                  {kCrc0, kCrc0}},
                      RefusalCase{"FilesTogetherOverTheBuffer",
                                  2,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // 200000 + 62145 = 262145 bytes, one more than the 262144 that
                                    // fit together.
                                    Path0(r, t.Image("a.bin", 200000));
                                    Path1(r, t.Image("b.bin", 62145));
                                  },
                                  {},
                                  {"File 0 + File 1 max size > 64K!"}},
                      // Exactly the buffer passes the size check and reaches the kind check.
                      RefusalCase{"UnknownKindAfterTheFilesFitExactly",
                                  3,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    Path0(r, t.Image("a.bin", 200000));
                                    // 200000 + 62144 = 262144 fit exactly; kind 3 then fails to
                                    // start a download.
                                    Path1(r, t.Image("b.bin", 62144));
                                  },
                                  {},
                                  {kNoThread}},
                      RefusalCase{"Kind0ChecksumAlwaysRefused",
                                  0,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // For kind 0, even OK to the checksum question ends in the
                                    // plain checksum refusal.
                                    Path0(r, t.Image("bad.bin", 100, false));
                                  },
                                  {kOk},
                                  {kCrc0, kCrc}},
                      RefusalCase{"Kind1SmallUnitsOver4096",
                                  1,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // pageFlags 0x08 gives a limit of 4096, so 4097 bytes are
                                    // refused before any checksum.
                                    r.pageFlags = 0x08;
                                    Path0(r, t.Image("a.bin", 4097));
                                  },
                                  {},
                                  {kOverLimit}},
                      RefusalCase{"Kind1SmallUnitsAt4096ReachesTheChecksum",
                                  1,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    r.pageFlags = 0x08;
                                    Path0(r, t.Image("a.bin", 4096, false));
                                  },
                                  {kOk},
                                  {kCrc0, kCrc}},
                      RefusalCase{"Kind1LargeUnitsOver65536",
                                  1,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // pageFlags 0xF7 gives a limit of 65536.
                                    r.pageFlags = 0xF7;
                                    Path0(r, t.Image("a.bin", 65537));
                                  },
                                  {},
                                  {kOverLimit}},
                      RefusalCase{"Kind1LargeUnitsAt65536ReachesTheChecksum",
                                  1,
                                  [](DownloadStartTest& t, transfer::DownloadJobRecord& r) {
                                    // pageFlags keeps DownloadRecord's value here, and the limit
                                    // is still 65536, as with 0xF7.
                                    Path0(r, t.Image("a.bin", 65536, false));
                                  },
                                  {kOk},
                                  {kCrc0, kCrc}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Each image type's limit: one byte more is refused, the limit itself reaches the checksum
// test. Types above 8 may fill the EEPROM and no more on a chip that keeps its image there;
// on one that boots from SPI flash they may fill the image buffer (one byte more no longer
// fits the buffer, so its checksum, taken over what fits, fails).
struct LimitCase {
  uint8_t type;
  bool bootsFromSpi;
  uint32_t limit;
};

class Kind0LimitTest : public DownloadStartTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Kind0LimitTest, LimitOfTheImageType) {
  const LimitCase& c = GetParam();
  AddOlderCamera(c.bootsFromSpi, /*withEeprom=*/true);
  OpenSession();
  // The over file has a good checksum, so the size alone refuses it.
  transfer::DownloadJobRecord over = DownloadRecord(0, Image("over.bin", c.limit + 1));
  over.imageType = c.type;
  EXPECT_EQ(transfer::StartFirmwareDownload(over), nullptr);
  transfer::DownloadJobRecord at = DownloadRecord(0, Image("at.bin", c.limit, false));
  at.imageType = c.type;
  // The OK is queued only now, for the start with the bad checksum at the limit: it is answered,
  // and the start then ends in kCrc.
  boxes().Answer({kOk});
  EXPECT_EQ(transfer::StartFirmwareDownload(at), nullptr);
  // At 262144, types 9 and 255 on an SPI chip show the checksum question for the over file instead
  // of kOverLimit, and that first start ends at its question.
  const bool wholeBuffer = c.limit == 262144;
  EXPECT_EQ(boxes().texts(),
            (std::vector<std::string>{wholeBuffer ? kCrc0 : kOverLimit, kCrc0, kCrc}));
}

// Types 0 to 7 are tried on SPI chips, types 8, 9 and 255 on EEPROM-booting chips, and types 9 and
// 255 again on SPI chips, where the whole buffer is the limit.
INSTANTIATE_TEST_SUITE_P(Types, Kind0LimitTest,
                         ::testing::Values(LimitCase{0, true, 2048}, LimitCase{1, true, 4096},
                                           LimitCase{2, true, 4096}, LimitCase{3, true, 8192},
                                           LimitCase{4, true, 8192}, LimitCase{5, true, 16384},
                                           LimitCase{6, true, 8192}, LimitCase{7, true, 16384},
                                           LimitCase{8, false, 20480}, LimitCase{9, false, 32768},
                                           LimitCase{255, false, 32768}, LimitCase{9, true, 262144},
                                           LimitCase{255, true, 262144}));

// Without OpenSession the start is refused at once.
TEST_F(DownloadStartTest, WithoutASessionNothingIsRead) {
  AddDefaultCamera();
  transfer::DownloadJobRecord record = DownloadRecord(2, Image("a.bin", 100));
  // A marker value shows whether the start wrote the file sizes.
  record.file0Size = 0xDEAD;
  EXPECT_EQ(transfer::StartFirmwareDownload(record), nullptr);
  EXPECT_EQ(boxes().texts(), std::vector<std::string>{"No USB Device Found!"});
  EXPECT_EQ(boxes().asked()[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(record.file0Size, 0xDEADu) << "refused before the files are measured";
}

TEST_F(DownloadStartTest, MeasuresBothFilesIntoTheRecord) {
  AddDefaultCamera();
  OpenSession();
  // A kind 3 start is refused, but only after both files are measured into the record.
  transfer::DownloadJobRecord record = DownloadRecord(3, Image("a.bin", 1234), Image("b.bin", 99));
  record.file0Size = 7;
  record.file1Size = 7;
  EXPECT_EQ(transfer::StartFirmwareDownload(record), nullptr);
  EXPECT_EQ(record.file0Size, 1234u);
  EXPECT_EQ(record.file1Size, 99u);
  // An empty file 1 path measures as size 0, whatever size the record held before.
  record.file1Path[0] = '\0';
  EXPECT_EQ(transfer::StartFirmwareDownload(record), nullptr);
  EXPECT_EQ(record.file1Size, 0u) << "no file 1";
}

TEST_F(DownloadStartTest, WithoutMessageBoxesEveryQuestionIsCancelled) {
  AddDefaultCamera();
  OpenSession();
  // With no message boxes set, the checksum question counts as Cancel, so nothing reaches the
  // window or the chip.
  transfer::SetMessageBoxes(nullptr);
  transfer::DownloadJobRecord record = DownloadRecord(2, Image("bad.bin", 100, false));
  EXPECT_EQ(transfer::StartFirmwareDownload(record), nullptr);
  EXPECT_TRUE(window().Events().empty());
  EXPECT_TRUE(hid().FeatureLog().empty());
}

TEST_F(DownloadStartTest, Kind2WithAChecksumTheUserPassedIsWritten) {
  auto camera = AddDefaultCamera();
  OpenSession();
  const std::vector<uint8_t> payload = RawPayload(300);
  std::vector<uint8_t> file = ImageFile(payload);
  file[0] ^= 0xFF;
  boxes().Answer({kOk});
  // Answering OK to the bad checksum lets a kind 2 download run to the end.
  ASSERT_TRUE(RunDownload(DownloadRecord(2, WriteFile("bad.bin", file))));
  EXPECT_EQ(boxes().texts(), std::vector<std::string>{kCrc0});
  // The window gets only DownloadDone with 0, and the flash starts with the payload exactly as it
  // was in the file.
  EXPECT_EQ(Closings(window().Events()), (std::vector<Event>{{transfer::DownloadDone, 0}}));
  EXPECT_TRUE(std::equal(payload.begin(), payload.end(), camera->flash().memory().begin()));
}

}  // namespace
}  // namespace transfer_testing
