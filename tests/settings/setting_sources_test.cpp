// Where setting tables come from: the addresses a chip variant keeps them at, an address as
// typed, the setting files in a directory, and a table's bytes from a binary or a text.

#include "settings/setting_sources.h"

#include <gtest/gtest.h>

#include "settings_test_support.h"
#include "worked_example.h"

namespace settings_test {
namespace {

// Each chip variant keeps its tables at fixed addresses, given as text for ParseSettingAddress to
// read: variant 1 at 9000 and 8000, variant 2 at 11000 and 12000. Variants 0 and 3 get nothing,
// and the ASSERT_TRUE lines stop the test before a dereference of an empty result.
TEST(SettingSources, EachChipVariantHasItsAddressesAndOthersNone) {
  ASSERT_TRUE(settings::DefaultSettingAddresses(1));
  EXPECT_EQ(settings::DefaultSettingAddresses(1)->backend, "9000");
  EXPECT_EQ(settings::DefaultSettingAddresses(1)->sensor, "8000");
  ASSERT_TRUE(settings::DefaultSettingAddresses(2));
  EXPECT_EQ(settings::DefaultSettingAddresses(2)->backend, "11000");
  EXPECT_EQ(settings::DefaultSettingAddresses(2)->sensor, "12000");
  EXPECT_FALSE(settings::DefaultSettingAddresses(0));
  EXPECT_FALSE(settings::DefaultSettingAddresses(3));
}

// The cases pin the parsing rules. Leading spaces and a 0x prefix are skipped. Reading stops at
// the first character that is not hexadecimal, so "12G00" gives 0x12. Text with no digits gives 0.
// A value wider than 32 bits, such as the nine digits of "123456789", gives 0xFFFFFFFF instead of
// wrapping.
TEST(SettingSources, AnAddressIsReadAsHexadecimalUpToTheFirstOtherCharacter) {
  const struct {
    const char* text;
    uint32_t address;
  } cases[] = {{"11000", 0x11000},
               {"11fff", 0x11FFF},
               {"0x9000", 0x9000},
               {"  8000", 0x8000},
               {"12G00", 0x12},
               {"", 0},
               {"xyz", 0},
               {"0x", 0},
               {"FFFFFFFF", 0xFFFFFFFF},
               {"123456789", 0xFFFFFFFF}};
  for (const auto& c : cases) {
    // The quotes make leading spaces and the empty text visible in a failure message.
    EXPECT_EQ(settings::ParseSettingAddress(c.text), c.address) << '"' << c.text << '"';
  }
}

// An empty path means nothing was found. Each step adds a closer candidate, so the order of the
// writes matters: an exact name must win over every case variant.
TEST(SettingSources, TheExactNameIsFoundFirstThenOneInAnotherCase) {
  ScratchDirectory dir;
  EXPECT_TRUE(settings::FindSettingFile(dir.path(), "backend_init.txt").empty());
  WriteFile(dir / "BACKEND_INIT.TXT", "a");
  WriteFile(dir / "Backend_Init.txt", "b");
#ifdef _WIN32
  // Names that differ only in case are one file on Windows: the second write replaced it.
  EXPECT_EQ(ReadFile(settings::FindSettingFile(dir.path(), "backend_init.txt")), "b");
#else
  // On a case-sensitive file system both variants exist and neither matches exactly; the test
  // expects the upper-case one.
  EXPECT_EQ(settings::FindSettingFile(dir.path(), "backend_init.txt"), dir / "BACKEND_INIT.TXT");
#endif
  WriteFile(dir / "backend_init.txt", "c");
  EXPECT_EQ(ReadFile(settings::FindSettingFile(dir.path(), "backend_init.txt")), "c");
  // A directory with the exact name is not a setting file, so the search still comes back empty.
  std::filesystem::create_directory(dir / "SensorSetting.txt");
  EXPECT_TRUE(settings::FindSettingFile(dir.path(), "SensorSetting.txt").empty());
}

// The extension decides how a file is read, matched without regard to case (".BIN", ".Txt"). The
// program directory is where a text conversion writes its log.
TEST(SettingSources, ABinaryIsTakenWholeAndATextConvertedBothWithinTheBuffer) {
  ScratchDirectory dir;
  ScratchDirectory program;
  WriteFile(dir / "table.BIN", std::string(300, '\x5A'));
  WriteFile(dir / "big.bin", std::string(4097, '\x01'));
  WriteFile(dir / "empty.bin", "");
  WriteFile(dir / "tables.Txt", kWorkedExampleText);
  WriteFile(dir / "none.txt", "// no table\r\n");
  WriteFile(dir / "table.doc", "x");

  const settings::LoadedSettingTable binary =
      settings::LoadSettingTable(dir / "table.BIN", 4096, program.path());
  EXPECT_EQ(binary.problem, settings::SettingLoadProblem::None);
  EXPECT_EQ(binary.bytes, std::vector<std::uint8_t>(300, 0x5A));
  const settings::LoadedSettingTable text =
      settings::LoadSettingTable(dir / "tables.Txt", 4096, program.path());
  EXPECT_EQ(text.problem, settings::SettingLoadProblem::None);
  EXPECT_EQ(text.bytes, kWorkedExampleBinary);
  // The log takes the input's stem with ".log" and lands in the program directory, not beside the
  // input.
  EXPECT_EQ(ReadFile(program / "tables.log"), kWorkedExampleLog);

  const struct {
    const char* name;
    std::size_t capacity;
    settings::SettingLoadProblem problem;
    const char* says;
  } refused[] = {
      {"big.bin", 4096, settings::SettingLoadProblem::Refused, "at most 4096"},
      {"empty.bin", 4096, settings::SettingLoadProblem::Refused, "is empty"},
      {"gone.bin", 4096, settings::SettingLoadProblem::BinaryUnreadable, "cannot open"},
      {"none.txt", 4096, settings::SettingLoadProblem::NoTable, "no setting table"},
      {"tables.Txt", 31, settings::SettingLoadProblem::Refused, "its destination holds 31"},
      {"gone.txt", 4096, settings::SettingLoadProblem::TextUnreadable, "cannot read"},
      {"table.doc", 4096, settings::SettingLoadProblem::Refused, "neither"},
  };
  // Every refusal leaves the bytes empty and names its cause. The worked example converts to 32
  // bytes, so a capacity of 31 refuses it, and the reason quotes that 31.
  for (const auto& c : refused) {
    const settings::LoadedSettingTable loaded =
        settings::LoadSettingTable(dir / c.name, c.capacity, program.path());
    EXPECT_EQ(loaded.problem, c.problem) << c.name;
    EXPECT_TRUE(loaded.bytes.empty()) << c.name;
    EXPECT_NE(loaded.reason.find(c.says), std::string::npos) << c.name << ": " << loaded.reason;
  }
}

}  // namespace
}  // namespace settings_test
