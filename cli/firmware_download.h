#pragma once
// Writing a checked firmware image into one camera of an open engine session: the record the
// update flow builds, the job with its progress, and the version the flash holds afterwards.
// `update` does it for one camera, `update --all` for each camera that takes the image.

#include <cstdio>
#include <optional>
#include <string>

#include "cli/command_context.h"
#include "cli/image_check.h"
#include "cli/job_runner.h"
#include "transfer/job_records.h"

namespace cli {

// The update flow's record: header layout, the image's own boot header with its boot address
// cleared, the file as file 0. Nothing when the path does not fit the record.
std::optional<transfer::DownloadJobRecord> DownloadRecordFor(const CheckResult& check,
                                                             const std::string& path);

struct DownloadResult {
  int exitCode = kExitFailure;  // 0 written and verified, 1 failed, 4 refused by the engine
  std::string message;          // one line: what happened
  JobResult job;
  std::optional<uint16_t> newVersion;  // as read back from the flash afterwards
};

// Runs the download on the camera in slot device of the open engine session, its progress on
// progress.
DownloadResult DownloadImage(CommandContext& context, transfer::DownloadJobRecord record,
                             int device, std::FILE* progress);

}  // namespace cli
