// A successful update and what follows it: the completion text under the ring, then, once the
// download job has ended, the follow-ups the engineering switches allow (the setting tables,
// the panel's auto write, the flash dump) and the controls again.

#include <string>

#include "transfer/engine.h"
#include "transfer/job_records.h"
#include "ui/build_switches.h"
#include "ui/status_texts.h"
#include "ui/updater/firmware_file_search.h"
#include "ui/updater/interface_data.h"
#include "ui/updater/main_dialog.h"

namespace ui {
namespace {

constexpr uint32_t kDumpSize = 0x20000;  // 128 KB from address 0

}  // namespace

void CTarn_Download_OnlyDlg::SuccessSequence() {
  const InterfaceData& data = Interface();
  completionText_ = CompletionText(data.language, data.imageFwVersion, deviceModelName_);
  statusText_ = "Firmware Download/Validate custom txt/bin files......";
  // The job posts DownloadDone just before it leaves the worker slot: a follow-up started now
  // would find the slot taken (the dump's start refuses with "Another Thread is Running") or
  // work the flash beside the job's last steps. They wait for the job to end.
  if (transfer::JobRunning()) {
    followUpsPending_ = true;
    window_->SetTimer(kFollowUpTimer, kFollowUpPollMs);
    return;
  }
  RunFollowUps();
}

void CTarn_Download_OnlyDlg::RunFollowUps() {
  followUpsPending_ = false;
  window_->KillTimer(kFollowUpTimer);
  if constexpr (ENABLE_SETTING_DOWNLOAD) {
    FindSettingFiles();
    DownloadSettingTables();
  }
  if constexpr (ENABLE_EEPROM_PANEL) {
    // The status area is hidden under the ring: a failed write must not pass unseen.
    if (panel_.AutoWrite() && !WritePanelToCamera())
      Notify(kToolCaption, "EEPROM write data fail.");
  }
  if constexpr (ENABLE_DUMP_UPLOAD) {
    if (dumpRequested_) StartDumpUpload();
  }
  panel_.EnablePanelFields(true);
  EnableControls(true);
  statusText_ = "Firmware Download/Validate Success.";
  PushTexts();
}

void CTarn_Download_OnlyDlg::StartDumpUpload() {
  transfer::UploadJobRecord dump{};
  dump.window = nullptr;  // no events, and no owner for its message boxes
  dump.kind = 2;
  dump.address = 0;
  dump.size = kDumpSize;
  dump.option = 0;
  // Beside the image, in the directory the detection looks in: the process's current
  // directory, unless the program around the dialog names another.
  const std::string path = JoinDirectory(CurrentDirectory(), std::string(kDumpFileName));
  if (path.size() >= sizeof dump.path) {
    // The engine would write the dump under the cut name.
    Notify(kToolCaption, "The dump file's path is too long: " + path + ". No dump was made.");
    return;
  }
  path.copy(dump.path, path.size());
  transfer::StartFirmwareUpload(dump);
}

}  // namespace ui
