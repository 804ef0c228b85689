/*
 * Registers `dump` and `upload`, which both read the camera's store into a file through one
 * UploadRequest and RunUpload. dump has no --kind or --option, so it keeps the defaults kind 2 and
 * option 0. upload requires --kind in 0..2 and takes --option in 0..255. RunUpload checks that the
 * path fits the record's fixed buffer, opens an EngineSession and then starts StartFirmwareUpload
 * inside RunJob. A job that did not start gives kExitRefused, and one that started but failed
 * gives kExitFailure.
 */
#include "cli/upload_command.h"

#include <cstring>
#include <memory>
#include <string>

#include "cli/engine_session.h"
#include "cli/flash_reach.h"
#include "cli/job_runner.h"
#include "transfer/engine.h"

namespace cli {
namespace {

// These defaults are what dump runs with: kind 2, from address 0, 131072 bytes (128 KiB).
struct UploadRequest {
  std::string path;
  unsigned kind = 2;
  uint32_t address = 0;
  uint32_t size = 131072;
  unsigned option = 0;
};

void RunUpload(CommandContext& context, const UploadRequest& request) {
  transfer::UploadJobRecord record{};
  // The >= leaves room for the terminating NUL: a buffer of N bytes takes at most N-1 characters,
  // the number the message prints.
  if (request.path.size() >= sizeof record.path) {
    std::fprintf(context.err, "tavelin-fw: the file path is longer than %zu characters\n",
                 sizeof record.path - 1);
    context.exitCode = kExitRefused;
    return;
  }
  EngineSession session(context);
  // The boot-record layout of older chips may live in their I2C EEPROM; the others in flash.
  if (!session.open() || (request.kind != 0 && !RequireFlashReach(context))) return;
  // Copies size + 1 bytes so that the NUL comes along; the check above guarantees it fits.
  std::memcpy(record.path, request.path.c_str(), request.path.size() + 1);
  // The narrowing casts lose nothing because the options are range-checked to 0..2 and 0..255, and
  // dump keeps the defaults.
  record.kind = static_cast<uint8_t>(request.kind);
  record.address = request.address;
  record.size = request.size;
  record.option = static_cast<uint8_t>(request.option);
  record.device = context.device;

  const JobResult result = RunJob(context, context.out, [&](transfer::TransferWindow* window) {
    // The transfer window exists only inside RunJob, so the record is completed in the lambda
    // right before the start call.
    record.window = window;
    return transfer::StartFirmwareUpload(record);
  });
  if (!result.started) {
    std::fprintf(context.err, "tavelin-fw: upload refused: %s\n", result.refusal.c_str());
    context.exitCode = kExitRefused;
    return;
  }
  // Reached only for a job that started, so its failure reason is reported instead of the refusal
  // text.
  if (!result.succeeded()) {
    std::fprintf(context.err, "tavelin-fw: upload failed: %s\n", result.FailureReason().c_str());
    context.exitCode = kExitFailure;
    return;
  }
  std::fprintf(context.out, "written: %s\n", request.path.c_str());
}

void AddAddressAndSize(CLI::App* command, UploadRequest& request) {
  // capture_default_str shows the defaults 0 and 131072 in the help text, which both commands
  // share.
  command->add_option("--address", request.address, "Store address to read from")
      ->capture_default_str();
  command->add_option("--size", request.size, "Bytes to read")->capture_default_str();
}

}  // namespace

void AddUploadCommands(CLI::App& app, CommandContext& context) {
  auto dump = std::make_shared<UploadRequest>();
  CLI::App* dumpCommand =
      app.add_subcommand("dump", "Read the camera's flash into an image file (CRC-32 first)");
  dumpCommand->add_option("FILE", dump->path, "Output file")->required();
  AddAddressAndSize(dumpCommand, *dump);
  dumpCommand->callback([&context, dump] { RunUpload(context, *dump); });

  auto upload = std::make_shared<UploadRequest>();
  CLI::App* uploadCommand =
      app.add_subcommand("upload", "Read the camera's firmware store into a file, by layout kind");
  uploadCommand->add_option("FILE", upload->path, "Output file")->required();
  uploadCommand
      ->add_option("--kind", upload->kind,
                   "0 boot-record layout (EEPROM or SPI), 1 paged layout, 2 header layout")
      ->required()
      ->check(CLI::Range(0u, 2u));
  AddAddressAndSize(uploadCommand, *upload);
  uploadCommand->add_option("--option", upload->option, "Variant of the upload (raw copies)")
      ->check(CLI::Range(0u, 255u));
  uploadCommand->callback([&context, upload] { RunUpload(context, *upload); });
}

}  // namespace cli
