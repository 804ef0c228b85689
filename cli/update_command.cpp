/*
 * Runs the single-camera `update` subcommand and registers its options; `--all` is handed to
 * RunUpdateAll. Update checks the image against the camera through CheckImage. It stops early,
 * with an exit code and a one-line message, when the check fails, the camera is of another model,
 * the camera is up to date without --force, the download record cannot be built, or the user
 * declines. Only after all of that does it open an EngineSession and run DownloadImage. The
 * results are gathered in an UpdateReport, which RunUpdate prints as one JSON object or one line
 * and whose exit code becomes context.exitCode.
 */
#include "cli/update_command.h"

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/engine_session.h"
#include "cli/firmware_download.h"
#include "cli/hex_text.h"
#include "cli/image_check.h"
#include "cli/job_runner.h"
#include "cli/terminal_message_boxes.h"
#include "cli/update_all.h"
#include "cli/update_options.h"
#include "platform/console.h"
#include "transfer/engine.h"

namespace cli {
namespace {

// Update fills this step by step and returns at the first step that stops it, so fields for later
// steps stay empty and PrintJson prints only what was reached.
struct UpdateReport {
  std::string outcome;  // of the check
  int exitCode = kExitOk;
  std::string message;        // one line: what happened, or why not
  bool messageShown = false;  // the session said it already (no camera)
  // Empty when the check could not decide, that is when the image or the camera could not be read.
  std::optional<ui::OutcomeDecision> decision;
  std::optional<JobResult> job;
  std::optional<uint16_t> newVersion;
};

// With --yes it never asks. Without a terminal on standard input it refuses instead of waiting for
// an answer, so scripts must pass --yes.
bool Confirm(CommandContext& context, const UpdateOptions& options,
             const ui::OutcomeDecision& decision) {
  if (options.yes) return true;
  if (!platform::StandardInputIsTerminal()) {
    std::fprintf(context.err,
                 "tavelin-fw: no terminal to confirm the update at; run with --yes to update\n");
    return false;
  }
  const std::string question =
      "Update the camera from v" + Hex16(decision.deviceVersion).substr(2) + " to v" +
      Hex16(decision.imageVersion).substr(2) + "? Keep it connected until the update is done.";
  // The question goes to the error stream, which keeps the output stream for the result or the
  // JSON object.
  return AskYesNo(context.err, question);
}

UpdateReport Update(CommandContext& context, const UpdateOptions& options) {
  UpdateReport report;
  const CheckResult check = CheckImage(options.image, context);
  report.decision = check.decision;
  // An image problem is named before a camera problem. A missing camera gets its message without
  // the "check failed" prefix.
  if (!check.decision) {
    report.exitCode = check.exitCode;
    report.outcome = "not-checked";
    // The camera is read before anything is written: its failures are the check's.
    report.message = !check.image.ok ? DescribeImageProblem(check.image)
                     : check.camera.status == CameraStatus::NoCamera
                         ? DescribeCameraProblem(check.camera)
                         : "check failed: " + DescribeCameraProblem(check.camera);
    report.messageShown = check.camera.status == CameraStatus::NoCamera;
    return report;
  }
  const ui::OutcomeDecision& decision = *check.decision;
  report.outcome = ui::OutcomeName(decision.outcome);
  if (decision.outcome == ui::UpdateOutcome::OtherModel) {
    report.exitCode = kExitRefused;
    report.message = DescribeOutcome(decision);
    return report;
  }
  // With --force an up-to-date camera falls through to the download like any other.
  if (decision.outcome == ui::UpdateOutcome::UpToDate && !options.force) {
    report.exitCode = kExitNothingToDo;
    report.message = DescribeOutcome(decision) + " (--force updates anyway)";
    return report;
  }
  // An empty record is reported as an over-long path. This step and the confirmation both come
  // before the session opens, so refusing here writes nothing.
  std::optional<transfer::DownloadJobRecord> record = DownloadRecordFor(check, options.image);
  if (!record) {
    report.exitCode = kExitRefused;
    report.message = "the image path is longer than 259 characters";
    return report;
  }
  if (!Confirm(context, options, decision)) {
    report.exitCode = kExitRefused;
    report.message = "update declined";
    return report;
  }

  // The session is opened only after the user agreed. A camera that is gone by then gives
  // kExitNoCamera, and nothing has been written.
  EngineSession session(context);
  if (!session.open()) {
    report.exitCode = kExitNoCamera;
    report.message =
        "check failed: the camera went away before the update began; nothing was written";
    return report;
  }
  DownloadResult download =
      DownloadImage(context, *record, context.device, options.json ? context.err : context.out);
  report.exitCode = download.exitCode;
  report.message = std::move(download.message);
  report.job = std::move(download.job);
  report.newVersion = download.newVersion;
  return report;
}

void PrintJson(const UpdateReport& report, std::FILE* out) {
  nlohmann::ordered_json json;
  json["outcome"] = report.outcome;
  if (report.decision) {
    json["deviceVersion"] = Hex16(report.decision->deviceVersion);
    json["imageVersion"] = Hex16(report.decision->imageVersion);
  }
  // The closing event exists only once the job started. elapsedMs is left out when negative.
  if (report.job && report.job->started) {
    json["closingEvent"] = {{"code", report.job->closing.code},
                            {"name", EventName(report.job->closing.code)},
                            {"value", report.job->closing.value}};
    if (report.job->jobElapsedMs >= 0) json["elapsedMs"] = report.job->jobElapsedMs;
  }
  // The key is always present, null when no new version was read, so a consumer always finds it.
  json["newVersion"] = report.newVersion ? nlohmann::ordered_json(Hex16(*report.newVersion))
                                         : nlohmann::ordered_json(nullptr);
  json["exitCode"] = report.exitCode;
  json["message"] = report.message;
  std::fprintf(out, "%s\n", json.dump(2).c_str());
}

void RunUpdate(CommandContext& context, const UpdateOptions& options) {
  if (options.all) {
    // Asking for one device and for every camera at once is a usage error.
    if (context.deviceChosen) {
      std::fprintf(context.err,
                   "tavelin-fw: update --all works on every camera; leave out --device\n");
      context.exitCode = kExitUsage;
      return;
    }
    RunUpdateAll(context, options);
    return;
  }
  const UpdateReport report = Update(context, options);
  if (options.json) {
    PrintJson(report, context.out);
  } else if (!report.messageShown) {
    std::FILE* stream = report.exitCode == kExitOk ? context.out : context.err;
    std::fprintf(stream, "%s%s\n",
                 report.exitCode == kExitOk ? "" : "tavelin-fw: ", report.message.c_str());
  }
  context.exitCode = report.exitCode;
}

}  // namespace

void AddUpdateCommand(CLI::App& app, CommandContext& context) {
  // The shared_ptr keeps the options alive for the callback after this function returns; context
  // is captured by reference, so it must outlive the app.
  auto options = std::make_shared<UpdateOptions>();
  CLI::App* update = app.add_subcommand("update", "Write a firmware image into the camera");
  update->add_option("IMAGE", options->image, "Firmware image file (CRC-32, then the flash image)")
      ->required();
  update->add_flag("--yes,-y", options->yes, "Answer every question with yes");
  update->add_flag("--force", options->force, "Update also when the camera is up to date");
  update->add_flag("--json", options->json, "Print one JSON object");
  update->add_flag("--all", options->all,
                   "Every camera found, one after another, asking once; ends with a table of "
                   "each camera's slot, serial, version before and after, and outcome");
  update->callback([&context, options] { RunUpdate(context, *options); });
}

}  // namespace cli
