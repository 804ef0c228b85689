/*
 * Updates every connected camera to one firmware image within a single engine session.
 * RunUpdateAll first checks the image file and builds its download record. It then checks each
 * slot into a CameraEntry and asks one question that covers all pending cameras. Next it downloads
 * the image to each pending slot in order, and finally it prints a table or JSON and sets the exit
 * code. The exit code and the summary are both derived only from the entries' outcomes.
 */
#include "cli/update_all.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/engine_session.h"
#include "cli/firmware_download.h"
#include "cli/hex_text.h"
#include "cli/image_check.h"
#include "cli/terminal_message_boxes.h"
#include "device/vxVidHidCls.h"
#include "platform/console.h"

namespace cli {
namespace {

// The outcome of one camera. Pending is only an intermediate state: before anything is printed, it
// is replaced by Updated, Failed or NotAsked.
enum class CameraOutcome {
  Updated,      // written and verified
  UpToDate,     // nothing needed doing
  Pending,      // to be updated (before the question)
  NotAsked,     // the user declined: nothing written
  OtherModel,   // the image is not for it, or it is not of the supported chip family
  CheckFailed,  // it could not be read, so it was not touched
  Failed,       // its update was refused or failed
};

const char* OutcomeText(CameraOutcome outcome) {
  switch (outcome) {
    case CameraOutcome::Updated:
      return "updated";
    case CameraOutcome::UpToDate:
      return "up-to-date";
    case CameraOutcome::Pending:
      return "pending";
    case CameraOutcome::NotAsked:
      return "declined";
    case CameraOutcome::OtherModel:
      return "other-model";
    case CameraOutcome::CheckFailed:
      return "check-failed";
    case CameraOutcome::Failed:
      return "failed";
  }
  // Reached only when outcome holds a value outside the enumerators.
  return "";
}

// One row of the result. before and after stay empty when the version is unknown, and print as "-"
// in the table or null in JSON.
struct CameraEntry {
  int slot = 0;
  std::string serial;  // empty when the identity could not be read
  std::optional<uint16_t> before;
  std::optional<uint16_t> after;
  uint16_t target = 0;  // the image's version, once the camera was read
  CameraOutcome outcome = CameraOutcome::CheckFailed;
  std::string message;  // one line: the check's or the update's conclusion
  std::optional<JobResult> job;
};

// Reads the camera in the slot and maps the check to an entry. Without a decision, the outcome is
// OtherModel for an unsupported chip and CheckFailed otherwise, and only CheckFailed gets the
// "check failed: " prefix. With force, an up-to-date camera becomes Pending and is rewritten;
// without force, after is set equal to before, since nothing will change.
CameraEntry CheckSlot(int slot, const ImageFileReport& image, bool force) {
  CheckResult check;
  check.image = image;
  CheckCameraInSlot(slot, check);
  CameraEntry entry;
  entry.slot = slot;
  entry.serial = check.camera.serial;
  if (!check.decision) {
    entry.outcome = check.camera.status == CameraStatus::UnsupportedChip
                        ? CameraOutcome::OtherModel
                        : CameraOutcome::CheckFailed;
    entry.message = (entry.outcome == CameraOutcome::CheckFailed ? "check failed: " : "") +
                    DescribeCameraProblem(check.camera);
    return entry;
  }
  const ui::OutcomeDecision& decision = *check.decision;
  entry.before = decision.deviceVersion;
  entry.target = decision.imageVersion;
  entry.message = DescribeOutcome(decision);
  switch (decision.outcome) {
    case ui::UpdateOutcome::UpdateAvailable:
      entry.outcome = CameraOutcome::Pending;
      break;
    case ui::UpdateOutcome::UpToDate:
      entry.outcome = force ? CameraOutcome::Pending : CameraOutcome::UpToDate;
      if (entry.outcome == CameraOutcome::UpToDate) entry.after = entry.before;
      break;
    case ui::UpdateOutcome::OtherModel:
      entry.outcome = CameraOutcome::OtherModel;
      break;
  }
  return entry;
}

size_t CountOf(const std::vector<CameraEntry>& entries, CameraOutcome outcome) {
  return static_cast<size_t>(std::count_if(
      entries.begin(), entries.end(), [&](const CameraEntry& e) { return e.outcome == outcome; }));
}

bool Confirm(CommandContext& context, const UpdateOptions& options, size_t pending, size_t found,
             uint16_t imageVersion) {
  // --yes accepts without asking. Without a terminal on standard input, the update is refused
  // rather than assumed.
  if (options.yes) return true;
  if (!platform::StandardInputIsTerminal()) {
    std::fprintf(context.err,
                 "tavelin-fw: no terminal to confirm the update at; run with --yes to update\n");
    return false;
  }
  const std::string question = "Update " + std::to_string(pending) + " of the " +
                               std::to_string(found) + " cameras found to v" +
                               Hex16(imageVersion).substr(2) +
                               "? Keep them connected until every update is done.";
  return AskYesNo(context.err, question);
}

// The first matching rule decides the code. Any failed or unreadable camera gives kExitFailure.
// Otherwise, another model or a declined update gives kExitRefused. Otherwise, no updated camera
// gives kExitNothingToDo. For example, one updated camera plus one other-model camera yields
// kExitRefused.
int ExitCodeOf(const std::vector<CameraEntry>& entries) {
  if (CountOf(entries, CameraOutcome::Failed) + CountOf(entries, CameraOutcome::CheckFailed) > 0) {
    return kExitFailure;
  }
  if (CountOf(entries, CameraOutcome::OtherModel) > 0) return kExitRefused;
  if (CountOf(entries, CameraOutcome::NotAsked) > 0) return kExitRefused;
  // Only Updated and UpToDate entries remain at this point, or there are no entries at all; with
  // no camera updated, there was nothing to do.
  if (CountOf(entries, CameraOutcome::Updated) == 0) return kExitNothingToDo;
  return kExitOk;
}

std::string VersionText(const std::optional<uint16_t>& version) {
  return version ? Hex16(*version) : std::string("-");
}

// Columns as wide as their widest cell; the outcome last, not padded.
void PrintTable(std::FILE* out, const std::vector<CameraEntry>& entries) {
  // The header row is measured along with the data, so each column is at least as wide as its
  // title.
  std::vector<std::array<std::string, 5>> rows{{"slot", "serial", "before", "after", "outcome"}};
  for (const CameraEntry& e : entries) {
    rows.push_back({std::to_string(e.slot), e.serial.empty() ? "-" : e.serial,
                    VersionText(e.before), VersionText(e.after), OutcomeText(e.outcome)});
  }
  std::array<size_t, 5> width{};
  for (const auto& row : rows) {
    for (size_t column = 0; column < row.size(); ++column) {
      width[column] = std::max(width[column], row[column].size());
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (size_t column = 0; column + 1 < row.size(); ++column) {
      // Each cell is padded to its column's width plus a two-space gap. With a width of 6, "12" is
      // followed by 6 spaces.
      line += row[column] + std::string(width[column] - row[column].size() + 2, ' ');
    }
    line += row.back();
    std::fprintf(out, "%s\n", line.c_str());
  }
}

// Lists only the outcomes that occur, in this fixed order, after the camera count. Three cameras
// with two updated and one failed give "3 cameras: 2 updated, 1 failed", and no cameras give just
// "0 cameras".
std::string Summary(const std::vector<CameraEntry>& entries) {
  std::string text =
      std::to_string(entries.size()) + (entries.size() == 1 ? " camera" : " cameras");
  const std::pair<CameraOutcome, const char*> parts[] = {
      {CameraOutcome::Updated, "updated"},
      {CameraOutcome::UpToDate, "up to date"},
      {CameraOutcome::OtherModel, "of another model"},
      {CameraOutcome::CheckFailed, "unreadable"},
      {CameraOutcome::Failed, "failed"},
      {CameraOutcome::NotAsked, "not updated"}};
  const char* separator = ": ";
  for (const auto& [outcome, name] : parts) {
    if (const size_t n = CountOf(entries, outcome); n > 0) {
      text += separator + std::to_string(n) + " " + name;
      separator = ", ";
    }
  }
  return text;
}

void PrintText(CommandContext& context, const std::vector<CameraEntry>& entries, int exitCode) {
  PrintTable(context.out, entries);
  // The why of every camera that did not end up to date, one line each; a declined question
  // was said once already.
  for (const CameraEntry& e : entries) {
    if (e.outcome == CameraOutcome::Updated || e.outcome == CameraOutcome::UpToDate ||
        e.outcome == CameraOutcome::NotAsked) {
      continue;
    }
    std::fprintf(context.err, "tavelin-fw: slot %d: %s\n", e.slot, e.message.c_str());
  }
  // The summary goes to out without a prefix only on success. Any other exit code sends it to err,
  // prefixed like the other diagnostics.
  std::fprintf(exitCode == kExitOk ? context.out : context.err, "%s%s\n",
               exitCode == kExitOk ? "" : "tavelin-fw: ", Summary(entries).c_str());
}

void PrintJson(CommandContext& context, const UpdateOptions& options,
               const std::vector<CameraEntry>& entries, int exitCode) {
  const auto orNull = [](const std::optional<uint16_t>& v) {
    return v ? nlohmann::ordered_json(Hex16(*v)) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json json;
  json["image"] = options.image;
  json["cameras"] = nlohmann::ordered_json::array();
  for (const CameraEntry& e : entries) {
    nlohmann::ordered_json camera;
    camera["slot"] = e.slot;
    camera["serial"] =
        e.serial.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.serial);
    camera["before"] = orNull(e.before);
    camera["after"] = orNull(e.after);
    camera["outcome"] = OutcomeText(e.outcome);
    // The closing event and the elapsed time appear only for a job that started, and elapsedMs is
    // left out when it is negative.
    if (e.job && e.job->started) {
      camera["closingEvent"] = {{"code", e.job->closing.code},
                                {"name", EventName(e.job->closing.code)},
                                {"value", e.job->closing.value}};
      if (e.job->jobElapsedMs >= 0) camera["elapsedMs"] = e.job->jobElapsedMs;
    }
    camera["message"] = e.message;
    json["cameras"].push_back(camera);
  }
  json["exitCode"] = exitCode;
  json["message"] = Summary(entries);
  // Serial numbers come from the camera and may hold anything.
  const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fprintf(context.out, "%s\n", text.c_str());
}

// Used for failures that happen before any camera is checked. In JSON mode it still prints a whole
// document with an empty camera list, so the output is always one object.
void Refuse(CommandContext& context, const UpdateOptions& options, int exitCode,
            const std::string& message) {
  if (options.json) {
    nlohmann::ordered_json json;
    json["image"] = options.image;
    json["cameras"] = nlohmann::ordered_json::array();
    json["exitCode"] = exitCode;
    json["message"] = message;
    std::fprintf(context.out, "%s\n", json.dump(2).c_str());
  } else {
    std::fprintf(context.err, "tavelin-fw: %s\n", message.c_str());
  }
  context.exitCode = exitCode;
}

}  // namespace

void RunUpdateAll(CommandContext& context, const UpdateOptions& options) {
  CheckResult image;
  image.image = CheckImageFile(options.image);
  if (!image.image.ok) {
    Refuse(context, options, kExitRefused, DescribeImageProblem(image.image));
    return;
  }
  const std::optional<transfer::DownloadJobRecord> record = DownloadRecordFor(image, options.image);
  if (!record) {
    Refuse(context, options, kExitRefused, "the image path is longer than 259 characters");
    return;
  }
  // One session from the first check to the last job: the slots keep their cameras throughout.
  EngineSession session(context);
  if (!session.open()) return;  // no camera: said, with its exit code

  std::vector<CameraEntry> entries;
  // Every slot from 0 up to the device count is checked before anything is written, so the
  // question can state full counts.
  const int32_t count = vxVidHidCls_GetDevCount();
  for (int32_t slot = 0; slot < count; ++slot) {
    entries.push_back(CheckSlot(slot, image.image, options.force));
  }
  const size_t pending = CountOf(entries, CameraOutcome::Pending);
  const auto firstPending = std::find_if(entries.begin(), entries.end(), [](const CameraEntry& e) {
    return e.outcome == CameraOutcome::Pending;
  });
  // firstPending is dereferenced only when pending is positive, so it is never end(). Every
  // pending camera was checked against the same image, so its target is the version the question
  // names.
  if (pending > 0 && !Confirm(context, options, pending, entries.size(), firstPending->target)) {
    // A declined or refused question marks every pending camera NotAsked at once, and nothing is
    // written.
    for (CameraEntry& e : entries) {
      if (e.outcome != CameraOutcome::Pending) continue;
      e.outcome = CameraOutcome::NotAsked;
      e.message = "update declined; nothing was written";
    }
  }
  // In JSON mode, progress goes to err so that out holds only the JSON document.
  std::FILE* progress = options.json ? context.err : context.out;
  for (CameraEntry& e : entries) {
    if (e.outcome != CameraOutcome::Pending) continue;
    const std::string serial = e.serial.empty() ? "" : " (serial " + e.serial + ")";
    std::fprintf(progress, "slot %d%s: %s to %s\n", e.slot, serial.c_str(),
                 VersionText(e.before).c_str(), Hex16(e.target).c_str());
    std::fflush(progress);
    DownloadResult download = DownloadImage(context, *record, e.slot, progress);
    // Only kExitOk counts as Updated; any other download exit code marks the camera Failed.
    e.outcome = download.exitCode == kExitOk ? CameraOutcome::Updated : CameraOutcome::Failed;
    e.after = download.newVersion;
    e.message = std::move(download.message);
    e.job = std::move(download.job);
  }
  const int exitCode = ExitCodeOf(entries);
  if (options.json) {
    PrintJson(context, options, entries, exitCode);
  } else {
    PrintText(context, entries, exitCode);
  }
  context.exitCode = exitCode;
}

}  // namespace cli
