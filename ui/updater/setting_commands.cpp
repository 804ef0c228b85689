// The setting commands of the engineering program: finding the setting files beside the image,
// writing the backend and sensor tables into the camera's flash ("Download", and after every
// update), and converting a setting text and writing it in one step ("Txt Make Bin"). The
// window-free work is settings/setting_download.h's, which the command line shares.

#include <string>
#include <vector>

#include "platform/file_io.h"
#include "settings/setting_download.h"
#include "settings/setting_sources.h"
#include "ui/updater/main_dialog.h"
#include "ui/updater/main_dialog_template.h"

namespace ui {
namespace {

constexpr const char* kBinaryOpenError = "Firmware backend setting bin file open Error!!";

std::string NothingWritten(const std::string& reason) {
  return "The setting tables were not written: " + reason + ".";
}

// A path the commands write from: neither empty nor the text that says no file was found.
bool NamesAFile(const std::string& path, std::string_view notFound) {
  return !path.empty() && path != notFound;
}

}  // namespace

void CTarn_Download_OnlyDlg::FindSettingFiles() {
  if (window_ == nullptr) return;
  if (const auto addresses = settings::DefaultSettingAddresses(chipVariant_)) {
    window_->SetText(kBackendAddress, addresses->backend);
    window_->SetText(kSensorAddress, addresses->sensor);
  }
  const std::string directory = CurrentDirectory();
  const auto find = [&](std::string_view name, std::string_view notFound) {
    const std::filesystem::path found = settings::FindSettingFile(directory, name);
    return found.empty() ? std::string(notFound) : found.string();
  };
  backendPath_ = find(settings::kBackendSettingName, kNoBackendFile);
  sensorPath_ = find(settings::kSensorSettingName, kNoSensorFile);
  PushTexts();
}

void CTarn_Download_OnlyDlg::DownloadSettingTables() {
  if (window_ == nullptr || RefuseWhileJobRuns()) return;
  PullTexts();
  // A table without a file is left alone: erasing its sector to write nothing would only
  // destroy the table the camera has.
  std::vector<settings::SettingTableRequest> requests;
  if (NamesAFile(backendPath_, kNoBackendFile)) {
    requests.push_back(
        {"backend", backendPath_, settings::ParseSettingAddress(window_->Text(kBackendAddress))});
  }
  if (NamesAFile(sensorPath_, kNoSensorFile)) {
    requests.push_back(
        {"sensor", sensorPath_, settings::ParseSettingAddress(window_->Text(kSensorAddress))});
  }
  if (requests.empty()) return;

  const settings::SettingDownloadResult result = settings::WriteSettingTables(
      requests, settings::kSettingBufferSize, platform::ProgramDirectory(),
      settings::SettingWriteRoutine::SectorsFirst);
  const bool backend = requests[result.failed].name == "backend";
  switch (result.status) {
    case settings::SettingDownloadStatus::Written:
      statusText_ = requests.back().name == "backend" ? "Write backend setting table success."
                                                      : "Write sensor setting table success.";
      break;
    case settings::SettingDownloadStatus::BinaryUnreadable:
      Notify(kToolCaption, kBinaryOpenError);
      break;
    case settings::SettingDownloadStatus::WriteFailed:
      statusText_ =
          backend ? "Write backend setting table Fail." : "Write sensor setting table Fail.";
      // Also where the status area is hidden under the ring, after an update.
      Notify(kToolCaption, statusText_ + " " + result.reason + ".");
      break;
    default:
      Notify(kToolCaption, NothingWritten(result.reason));
      break;
  }
  PushTexts();
}

void CTarn_Download_OnlyDlg::MakeAndWriteSettingBin() {
  if (window_ == nullptr || RefuseWhileJobRuns()) return;
  PullTexts();
  if (settings::KindOfSettingFile(backendPath_) != settings::SettingFileKind::Text) {
    Notify(kToolCaption, "Create bin file must be select txt file!!");
    return;
  }
  const settings::SettingTableRequest request{
      "backend", backendPath_, settings::ParseSettingAddress(window_->Text(kBackendAddress))};
  const settings::SettingDownloadResult result = settings::WriteSettingTables(
      {&request, 1}, settings::kTextMakeBinBufferSize, platform::ProgramDirectory(),
      settings::SettingWriteRoutine::AsWritten);
  switch (result.status) {
    case settings::SettingDownloadStatus::Written:
      statusText_ = "Write setting table success.";
      break;
    case settings::SettingDownloadStatus::WriteFailed:
      statusText_ = "Write setting table Fail.";
      break;
    case settings::SettingDownloadStatus::NoTable:
      Notify(kToolCaption, "Firmware size Error!!");
      break;
    default:
      Notify(kToolCaption, NothingWritten(result.reason));
      break;
  }
  PushTexts();
}

}  // namespace ui
