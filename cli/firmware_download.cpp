/*
 * Builds the header-layout download record from a checked image and runs it as a job on one
 * camera. The job's outcome becomes an exit code and a one-line message, and on success the
 * flash's firmware version is read back.
 */
#include "cli/firmware_download.h"

#include <cstring>

#include "cli/hex_text.h"
#include "transfer/engine.h"

namespace cli {

std::optional<transfer::DownloadJobRecord> DownloadRecordFor(const CheckResult& check,
                                                             const std::string& path) {
  transfer::DownloadJobRecord record{};
  // The path and its terminating NUL must both fit file0Path, hence >=: a path exactly the array's
  // size would lose its NUL.
  if (path.size() >= sizeof record.file0Path) return std::nullopt;
  record.kind = 2;
  std::memcpy(record.file0Path, path.c_str(), path.size() + 1);
  record.file0Size = transfer::FileSize(record.file0Path);
  std::memcpy(record.bootHeader, check.image.bootHeader, sizeof record.bootHeader);
  // Bytes 2 to 4 of the copied boot header are zeroed; the rest stay as in the image.
  record.bootHeader[2] = record.bootHeader[3] = record.bootHeader[4] = 0;
  return record;
}

DownloadResult DownloadImage(CommandContext& context, transfer::DownloadJobRecord record,
                             int device, std::FILE* progress) {
  DownloadResult result;
  record.device = device;
  // RunJob supplies the window. record is captured by reference, so the window is stored in this
  // copy before the start call reads it.
  result.job = RunJob(context, progress, [&](transfer::TransferWindow* window) {
    record.window = window;
    return transfer::StartFirmwareDownload(record);
  });
  if (!result.job.started) {
    result.exitCode = kExitRefused;
    result.message = "update refused: " + result.job.FailureReason();
    return result;
  }
  if (!result.job.succeeded()) {
    result.exitCode = kExitFailure;
    result.message = "update failed: " + result.job.FailureReason();
    return result;
  }
  uint8_t high = 0;
  uint8_t low = 0;
  // The version is the high byte shifted over the low one: 0x01 and 0x05 give 0x0105. A failed
  // read leaves newVersion empty, the message says "(unreadable)", and the exit code stays 0.
  if (transfer::GetFirmwareVersion(&high, &low, device)) {
    result.newVersion = static_cast<uint16_t>(high << 8 | low);
  }
  result.exitCode = kExitOk;
  result.message = "update done: the camera's flash now holds firmware " +
                   (result.newVersion ? Hex16(*result.newVersion) : std::string("(unreadable)")) +
                   "; disconnect and reconnect the camera to run it";
  return result;
}

}  // namespace cli
