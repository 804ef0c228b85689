// tavelin-fw settings write against the simulated camera: the tables in its flash byte for
// byte, the defaults it takes from the current directory and the camera's layout, and what it
// refuses or reports as failed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/settings_command.h"
#include "platform/file_io.h"
#include "settings_test_support.h"
#include "sim/sim_bench.h"
#include "tests/support/isolated_mutexes.h"
#include "worked_example.h"

namespace settings_test {
namespace {

namespace fs = std::filesystem;

// Reads the temporary file from its start and then closes it, so the FILE pointer must not be used
// afterwards.
std::string Drain(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

// Byte i is seed + 3*i truncated to 8 bits, so seed 7 gives 7, 10, 13, and so on. The flash check
// recomputes the same values.
std::string Binary(std::size_t length, std::uint8_t seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i * 3);
  return bytes;
}

// Isolated mutexes keep this bench from contending with benches in other tests.
sim::SimBench::Options BenchOptions() {
  sim::SimBench::Options options;
  options.mutexes = &testing_support::IsolatedMutexes();
  return options;
}

class SettingsWriteCommand : public testing::Test {
 protected:
  // Members start in declaration order, so start records the old directory and before copies the
  // flash before the body changes the current directory.
  SettingsWriteCommand() : bench(BenchOptions()), before(flash()) {
    // The default setting files are looked for in the current directory.
    fs::current_path(dir.path());
  }
  // The body runs before any member is destroyed, so the scratch directory stops being current
  // before it is removed. The error_code overload keeps a log that was never written from
  // throwing.
  ~SettingsWriteCommand() override {
    fs::current_path(start);
    for (const char* log : {"backend_init.log", "SensorSetting.log"}) {
      std::error_code ignored;
      fs::remove(platform::ProgramDirectory() / log, ignored);
    }
  }

  // Every argument list is prefixed with "settings write". A parse error leaves the code at
  // kExitUsage.
  int Run(const std::vector<std::string>& arguments) {
    CLI::App app{"test", "tavelin-fw"};
    app.require_subcommand(1);
    cli::CommandContext context;
    context.out = std::tmpfile();
    context.err = std::tmpfile();
    cli::AddSettingsCommand(app, context);
    std::vector<const char*> argv{"tavelin-fw", "settings", "write"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    int code = cli::kExitUsage;
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
      code = context.exitCode;
    } catch (const CLI::ParseError&) {
    }
    out = Drain(context.out);
    err = Drain(context.err);
    return code;
  }

  // A reference to the simulated flash's memory, so each comparison sees the flash as it is now.
  // At copies length bytes starting at address.
  std::vector<std::uint8_t>& flash() { return bench.camera()->flash().memory(); }
  std::vector<std::uint8_t> At(std::uint32_t address, std::size_t length) {
    return {flash().begin() + address, flash().begin() + address + length};
  }

  const fs::path start = fs::current_path();
  ScratchDirectory dir;
  sim::SimBench bench;
  const std::vector<std::uint8_t> before;
  std::string out;
  std::string err;
};

TEST_F(SettingsWriteCommand, WritesBothTablesWhereToldAndNothingElse) {
  WriteFile(dir / "backend.bin", Binary(5000, 7));
  EXPECT_EQ(Run({"--backend", (dir / "backend.bin").string(), "--backend-address", "0x11000",
                 "--sensor", (dir / "sensor.txt").string(), "--sensor-address", "13000"}),
            cli::kExitFailure)
      << "the sensor text is missing: " << err;
  // The backend file exists and the sensor file does not. An unchanged flash shows both tables are
  // loaded before anything is erased.
  EXPECT_EQ(flash(), before) << "a table that cannot be read stops both before any erase";

  WriteFile(dir / "sensor.txt", kWorkedExampleText);
  ASSERT_EQ(Run({"--backend", (dir / "backend.bin").string(), "--backend-address", "0x11000",
                 "--sensor", (dir / "sensor.txt").string(), "--sensor-address", "13000"}),
            cli::kExitOk)
      << err;
  // The sensor's text conversion writes sensor.log, which the destructor's list does not cover.
  fs::remove(platform::ProgramDirectory() / "sensor.log");
  EXPECT_NE(out.find("backend: " + (dir / "backend.bin").string() +
                     ", 5000 bytes written at 0x11000 and read back\n"),
            std::string::npos)
      << out;
  // The backend's 5000 bytes at 0x11000 end at 0x12387, so the sectors at 0x11000 and 0x12000 are
  // erased to 0xFF. The sensor's 32 bytes at 0x13000 erase 0x13000 to 0x13FFF. Every other byte
  // must equal its value from before.
  for (std::uint32_t at = 0; at < flash().size(); ++at) {
    std::uint8_t expected = before[at];
    if (at >= 0x11000 && at < 0x13000) expected = 0xFF;  // both sectors the backend reaches
    // The cast wraps the same way Binary does.
    if (at >= 0x11000 && at < 0x11000 + 5000) expected = std::uint8_t(7 + (at - 0x11000) * 3);
    if (at >= 0x13000 && at < 0x14000) expected = 0xFF;
    if (at >= 0x13000 && at < 0x13000 + kWorkedExampleBinary.size()) {
      expected = kWorkedExampleBinary[at - 0x13000];
    }
    ASSERT_EQ(flash()[at], expected) << "at 0x" << std::hex << at;
  }
}

// With no arguments and no files, nothing is written and the exit code says so. Once
// backend_init.txt is present, it goes to layout 1's backend address. The sensor's sector at
// 0x8000 to 0x8FFF must stay exactly as it was.
TEST_F(SettingsWriteCommand, TakesTheFilesOfTheCurrentDirectoryAtTheLayoutsAddresses) {
  EXPECT_EQ(Run({}), cli::kExitNothingToDo);
  EXPECT_NE(out.find("backend: no backend_init.txt in"), std::string::npos) << out;
  EXPECT_NE(err.find("no setting file to write"), std::string::npos) << err;

  WriteFile(dir / "backend_init.txt", kWorkedExampleText);
  ASSERT_EQ(Run({}), cli::kExitOk) << err;
  // The simulated camera boots layout 1: the backend table lives at 0x9000.
  EXPECT_EQ(At(0x9000, kWorkedExampleBinary.size()), kWorkedExampleBinary);
  EXPECT_NE(out.find("sensor: no SensorSetting.txt in"), std::string::npos) << out;
  EXPECT_EQ(At(0x8000, 0x1000),
            std::vector<std::uint8_t>(before.begin() + 0x8000, before.begin() + 0x9000));
}

// Address 0 hits the boot header and 3000 hits the identity's sector. A sensor at 9100 shares the
// 0x9000 sector with the backend's default address on layout 1. "11G00" and "123456789" are usage
// errors here, even though ParseSettingAddress alone reads them as 0x11 and 0xFFFFFFFF.
TEST_F(SettingsWriteCommand, RefusesWhatWouldHarmTheCameraAndWritesNothing) {
  WriteFile(dir / "table.bin", Binary(300, 1));
  const std::string table = (dir / "table.bin").string();
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    const char* says;
  } cases[] = {
      {{"--backend", table, "--backend-address", "0"}, cli::kExitRefused, "boot header"},
      {{"--backend", table, "--backend-address", "3000"}, cli::kExitRefused, "identity"},
      {{"--backend", table, "--sensor", table, "--sensor-address", "9100"},
       cli::kExitRefused,
       "share a flash sector"},
      {{"--backend", table, "--backend-address", "11G00"}, cli::kExitUsage, "not a hexadecimal"},
      {{"--backend", table, "--backend-address", "123456789"},
       cli::kExitUsage,
       "not a hexadecimal"},
  };
  for (const auto& c : cases) {
    // The last argument identifies the case in a failure message.
    EXPECT_EQ(Run(c.arguments), c.exitCode) << c.arguments.back();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(flash(), before);
  }
}

// With corrupted programs, the bytes read back differ from what was sent. The command must fail,
// and it must not print the "written at" line of a success.
TEST_F(SettingsWriteCommand, AWriteTheFlashDoesNotKeepFailsTheCommand) {
  WriteFile(dir / "table.bin", Binary(300, 1));
  bench.camera()->flash().SetCorruptPrograms(true);
  EXPECT_EQ(Run({"--backend", (dir / "table.bin").string()}), cli::kExitFailure);
  EXPECT_NE(err.find("writing the backend table failed"), std::string::npos) << err;
  EXPECT_EQ(out.find("written at"), std::string::npos) << out;
}

}  // namespace
}  // namespace settings_test
