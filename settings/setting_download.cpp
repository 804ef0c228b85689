/*
 * Loads every requested table first, then checks the flash and where the tables are planned to go,
 * and only after all of that writes the tables one by one with the chosen routine. Each stage that
 * fails returns through Stop with a status, the request index concerned and a sentence for the
 * user, and keeps the byte counts gathered so far.
 */
#include "settings/setting_download.h"

#include "settings/setting_flash.h"
#include "settings/setting_placement.h"
#include "settings/setting_sources.h"

namespace settings {
namespace {

// Keeps the lengths already recorded in bytes and sets only the status, the index and the reason.
SettingDownloadResult Stop(SettingDownloadResult result, SettingDownloadStatus status,
                           size_t failed, std::string reason) {
  result.status = status;
  result.failed = failed;
  result.reason = std::move(reason);
  return result;
}

SettingDownloadStatus StatusOf(SettingLoadProblem problem) {
  switch (problem) {
    case SettingLoadProblem::BinaryUnreadable:
      return SettingDownloadStatus::BinaryUnreadable;
    case SettingLoadProblem::TextUnreadable:
      return SettingDownloadStatus::TextUnreadable;
    case SettingLoadProblem::NoTable:
      return SettingDownloadStatus::NoTable;
    // Refused, and any other problem without a download status of its own, becomes Refused.
    default:
      return SettingDownloadStatus::Refused;
  }
}

}  // namespace

SettingDownloadResult WriteSettingTables(std::span<const SettingTableRequest> requests,
                                         size_t capacity, const std::filesystem::path& logDirectory,
                                         SettingWriteRoutine routine) {
  SettingDownloadResult result;
  // One zero per request up front, so a request that was never reached still reports 0.
  result.bytes.assign(requests.size(), 0);
  std::vector<std::vector<uint8_t>> tables;
  std::vector<PlannedTable> planned;
  for (size_t i = 0; i < requests.size(); ++i) {
    LoadedSettingTable loaded = LoadSettingTable(requests[i].file, capacity, logDirectory);
    if (loaded.problem != SettingLoadProblem::None) {
      // Returns at the first file that fails to load, with i as the failed request; the flash has
      // not been touched yet.
      return Stop(std::move(result), StatusOf(loaded.problem), i, loaded.reason);
    }
    result.bytes[i] = loaded.bytes.size();
    planned.push_back({requests[i].name, requests[i].address, loaded.bytes.size()});
    tables.push_back(std::move(loaded.bytes));
  }

  FlashFacts facts;
  if (!ReadFlashFacts(facts)) {
    // The flash and placement refusals report failed as 0, not the index of any one request.
    return Stop(std::move(result), SettingDownloadStatus::FlashUnknown, 0,
                "the camera's flash does not identify itself");
  }
  const std::string refusal = SettingPlacementRefusal(planned, facts);
  if (!refusal.empty()) return Stop(std::move(result), SettingDownloadStatus::Refused, 0, refusal);

  // Writes in request order; a failure stops here, leaving earlier tables written and later ones
  // untouched.
  for (size_t i = 0; i < tables.size(); ++i) {
    const bool written = routine == SettingWriteRoutine::SectorsFirst
                             ? WriteSettingTable(requests[i].address, tables[i])
                             : EraseProgramAndVerify(requests[i].address, tables[i]);
    if (!written) {
      return Stop(std::move(result), SettingDownloadStatus::WriteFailed, i,
                  "writing the " + std::string(requests[i].name) +
                      " table failed: the flash does not hold it as it was sent");
    }
  }
  return result;
}

}  // namespace settings
