/*
 * Implements `settings convert` and `settings write`. Convert parses a setting text and checks
 * that it fits the largest binary the directory can describe. It serializes the tables and writes
 * the binary through a temporary file that is renamed into place. Write opens a session on slot 0
 * and reads the identity record for its layout, which picks the default table addresses. It plans
 * the backend and the sensor table from the options, or from files found in the current directory.
 * The found tables go to the setting download, and the download's status becomes the exit code.
 */
#include "cli/settings_command.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "cli/camera_session.h"
#include "cli/flash_reach.h"
#include "device/vxVidHidCls.h"
#include "platform/file_io.h"
#include "settings/make_bin_file.h"
#include "settings/setting_download.h"
#include "settings/setting_files.h"
#include "settings/setting_sources.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// Held through a shared_ptr by the convert callback, so the parsed positionals outlive
// AddSettingsCommand.
struct ConvertArguments {
  std::string input;
  std::string output;
};

// An empty optional means the option was not given and a default applies.
struct WriteArguments {
  std::optional<std::string> backend;
  std::optional<std::string> backendAddress;
  std::optional<std::string> sensor;
  std::optional<std::string> sensorAddress;
};

// Where the engineering program starts before it knows the camera's layout.
constexpr std::string_view kStartBackendAddress = "11000";
// These start addresses are used only when DefaultSettingAddresses returns no texts for the
// camera's layout.
constexpr std::string_view kStartSensorAddress = "12000";

// Writes to a temporary file beside `path` and renames it into place, so a failed write never
// leaves a half-written binary under the requested name.
bool WriteWholeFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                    std::string& problem) {
  // The temporary name is the target plus ".tmp": "out.bin" is written as "out.bin.tmp".
  fs::path temporary = path;
  temporary += ".tmp";
  std::error_code error;
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
      problem =
          "cannot write \"" + path.string() + "\" (cannot create \"" + temporary.string() + "\")";
      return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush of buffered bytes show in the stream state.
    file.close();
    if (!file) {
      // The error_code overloads keep the cleanup from throwing.
      fs::remove(temporary, error);
      problem =
          "cannot write \"" + path.string() + "\" (writing \"" + temporary.string() + "\" failed)";
      return false;
    }
  }
  // Only a complete, successfully closed temporary file reaches this rename.
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    problem = "cannot replace \"" + path.string() + "\": " + error.message();
    return false;
  }
  return true;
}

int RunConvert(const ConvertArguments& arguments, CommandContext& context) {
  const fs::path input = platform::PathFromUtf8(arguments.input);
  const fs::path output = platform::PathFromUtf8(arguments.output);
  const fs::path logDirectory = platform::ProgramDirectory();
  // The log path is derived from the same input and directory that Parse gets, so every message
  // can name the log it wrote.
  const fs::path logPath = settings::SettingLogPath(input, logDirectory);

  settings::MakeBinFile converter;
  const int parsed = converter.Parse(input, logDirectory);
  if (parsed != settings::kParseOk) {
    std::fprintf(context.err, "tavelin-fw: settings convert: %s\n",
                 settings::DescribeParseResult(parsed, input, logPath).c_str());
    return kExitFailure;
  }

  // The largest binary the 16-bit directory can describe.
  std::vector<std::uint8_t> binary(settings::kMaxBinaryLength);
  // The buffer size is passed in, so tables that would not fit are refused before Serialize. A
  // refusal exits with kExitRefused rather than kExitFailure.
  const std::string refusal = converter.RefusalReason(binary.size());
  if (!refusal.empty()) {
    std::fprintf(context.err, "tavelin-fw: settings convert: \"%s\" refused: %s\n",
                 input.string().c_str(), refusal.c_str());
    std::fprintf(context.err, "log: %s\n", logPath.string().c_str());
    return kExitRefused;
  }
  // Serialize returns the bytes it used, and the vector is shrunk to that length, so only those
  // bytes are written.
  binary.resize(converter.Serialize(binary));

  std::string problem;
  if (!WriteWholeFile(output, binary, problem)) {
    std::fprintf(context.err, "tavelin-fw: settings convert: %s\n", problem.c_str());
    return kExitFailure;
  }
  // One table prints "1 table", any other count "tables".
  const std::size_t tables = converter.Tables().size();
  std::fprintf(context.out, "%zu %s, %zu bytes written to %s\n", tables,
               tables == 1 ? "table" : "tables", binary.size(), output.string().c_str());
  std::fprintf(context.out, "log: %s\n", logPath.string().c_str());
  return kExitOk;
}

// An address as given on the command line: hexadecimal, with or without "0x", at most 32
// bits. Unlike the dialog's edit, anything else is refused rather than read as 0.
std::optional<uint32_t> ParseAddress(std::string_view text) {
  // The prefix is dropped only when something follows it. "0X1F000" becomes "1F000", but a bare
  // "0x" stays and is refused below, because 'x' is not a hex digit.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  }
  // More than 8 digits is refused even when the value would fit: "000012000" has 9 characters and
  // fails.
  if (text.empty() || text.size() > 8 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
    return std::nullopt;
  }
  return settings::ParseSettingAddress(text);
}

// One table of the write: the file given, else the one the current directory holds under the
// setting file's name; the address given, else the one the camera's layout keeps it at.
struct PlannedWrite {
  bool found = false;
  settings::SettingTableRequest request;
};

// Returns false only for an address that does not parse, after setting kExitUsage. A missing file
// still returns true, with found false.
bool Plan(std::string_view name, std::string_view settingName,
          const std::optional<std::string>& file, const std::optional<std::string>& address,
          std::string_view defaultAddress, CommandContext& context, PlannedWrite& planned) {
  // A default address goes through the same parse as one given on the command line.
  const std::optional<uint32_t> parsed =
      ParseAddress(address.value_or(std::string(defaultAddress)));
  if (!parsed) {
    std::fprintf(context.err,
                 "tavelin-fw: settings write: the %s address \"%s\" is not a "
                 "hexadecimal flash address\n",
                 std::string(name).c_str(), address->c_str());
    context.exitCode = kExitUsage;
    return false;
  }
  planned.request.name = name;
  planned.request.address = *parsed;
  if (file) {
    planned.request.file = platform::PathFromUtf8(*file);
    planned.found = true;
    return true;
  }
  // When the current directory cannot be had, the file path stays empty and the table counts as
  // not found.
  std::error_code error;
  const fs::path directory = fs::current_path(error);
  planned.request.file = error ? fs::path() : settings::FindSettingFile(directory, settingName);
  planned.found = !planned.request.file.empty();
  if (!planned.found) {
    // A skipped table is reported on stdout, not as an error; the write fails only when both are
    // skipped.
    std::fprintf(context.out, "%s: no %s in %s, skipped\n", std::string(name).c_str(),
                 std::string(settingName).c_str(), directory.string().c_str());
  }
  return true;
}

void RunWrite(const WriteArguments& arguments, CommandContext& context) {
  // This check comes before any session is opened, so a wrong slot never touches a camera.
  if (context.device != 0) {
    // The engine's flash routines write to the camera of its last job, slot 0 here.
    std::fprintf(context.err, "tavelin-fw: settings write works on the camera in slot 0 only\n");
    context.exitCode = kExitUsage;
    return;
  }
  CameraSession session(context);
  if (!session.found() || !RequireFlashReach(context)) return;
  DeviceInfo identity{};
  // An unreadable identity asks for the defaults of layout 0.
  const bool identityKnown = vxVidHidCls_GetDevInfo(context.device, &identity) == 1;
  const std::optional<settings::SettingAddressTexts> defaults =
      settings::DefaultSettingAddresses(identityKnown ? identity.chipVariant : 0);
  PlannedWrite backend;
  PlannedWrite sensor;
  // The || short-circuits, so a bad backend address stops before the sensor is planned.
  if (!Plan("backend", settings::kBackendSettingName, arguments.backend, arguments.backendAddress,
            defaults ? defaults->backend : kStartBackendAddress, context, backend) ||
      !Plan("sensor", settings::kSensorSettingName, arguments.sensor, arguments.sensorAddress,
            defaults ? defaults->sensor : kStartSensorAddress, context, sensor)) {
    return;
  }
  std::vector<settings::SettingTableRequest> requests;
  // Backend then sensor is the order of requests, and result.bytes[i] is read as belonging to
  // requests[i].
  for (const PlannedWrite* planned : {&backend, &sensor}) {
    if (planned->found) requests.push_back(planned->request);
  }
  if (requests.empty()) {
    std::fprintf(context.err, "tavelin-fw: settings write: no setting file to write\n");
    context.exitCode = kExitNothingToDo;
    return;
  }

  const settings::SettingDownloadResult result = settings::WriteSettingTables(
      requests, settings::kSettingBufferSize, platform::ProgramDirectory(),
      settings::SettingWriteRoutine::SectorsFirst);
  // On Written every table counts. On WriteFailed result.failed is taken as the number written and
  // read back before the failure; for example, 1 prints the backend line only. Any other status
  // prints none.
  const size_t written =
      result.status == settings::SettingDownloadStatus::Written
          ? requests.size()
          : (result.status == settings::SettingDownloadStatus::WriteFailed ? result.failed : 0);
  for (size_t i = 0; i < written; ++i) {
    std::fprintf(context.out, "%s: %s, %zu bytes written at 0x%X and read back\n",
                 std::string(requests[i].name).c_str(), requests[i].file.string().c_str(),
                 result.bytes[i], requests[i].address);
  }
  // Written keeps the exit code. NoTable and Refused mean nothing was written and give
  // kExitRefused. Any other status gives kExitFailure, and WriteFailed drops "nothing was written"
  // because earlier tables may be in flash.
  switch (result.status) {
    case settings::SettingDownloadStatus::Written:
      return;
    case settings::SettingDownloadStatus::NoTable:
    case settings::SettingDownloadStatus::Refused:
      std::fprintf(context.err, "tavelin-fw: settings write: %s; nothing was written\n",
                   result.reason.c_str());
      context.exitCode = kExitRefused;
      return;
    default:
      std::fprintf(context.err, "tavelin-fw: settings write: %s%s\n", result.reason.c_str(),
                   result.status == settings::SettingDownloadStatus::WriteFailed
                       ? ""
                       : "; nothing was written");
      context.exitCode = kExitFailure;
      return;
  }
}

}  // namespace

void AddSettingsCommand(CLI::App& app, CommandContext& context) {
  CLI::App* settingsCommand = app.add_subcommand("settings", "Setting-table tools");
  // `settings` alone is a usage error; one of its subcommands must follow.
  settingsCommand->require_subcommand(1);
  CLI::App* convert = settingsCommand->add_subcommand(
      "convert", "Convert a setting text into the camera's setting binary (needs no camera)");
  auto arguments = std::make_shared<ConvertArguments>();
  convert->add_option("IN", arguments->input, "Setting text to read")->required();
  convert->add_option("OUT", arguments->output, "Binary file to write")->required();
  // Convert returns its exit code, whereas RunWrite sets context.exitCode itself.
  convert->callback([&context, arguments] { context.exitCode = RunConvert(*arguments, context); });

  CLI::App* write = settingsCommand->add_subcommand(
      "write",
      "Write the backend and the sensor setting table into the camera's flash, each from a "
      "setting binary (.bin) or a setting text (.txt), as the engineering program's Download "
      "does; every table is checked before anything is erased, and read back after");
  auto tables = std::make_shared<WriteArguments>();
  write
      ->add_option("--backend", tables->backend,
                   "Backend setting file (default: backend_init.txt in the current directory)")
      ->type_name("FILE");
  write
      ->add_option("--backend-address", tables->backendAddress,
                   "Flash address of the backend table, hex (default: 9000 on a camera of "
                   "layout 1, 11000 on layout 2)")
      ->type_name("HEX");
  write
      ->add_option("--sensor", tables->sensor,
                   "Sensor setting file (default: SensorSetting.txt in the current directory)")
      ->type_name("FILE");
  write
      ->add_option("--sensor-address", tables->sensorAddress,
                   "Flash address of the sensor table, hex (default: 8000 on a camera of "
                   "layout 1, 12000 on layout 2)")
      ->type_name("HEX");
  // The write options reach RunWrite through the shared_ptr, as with convert.
  write->callback([&context, tables] { RunWrite(*tables, context); });
}

}  // namespace cli
