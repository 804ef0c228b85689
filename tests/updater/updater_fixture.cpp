/*
 * Sets up each updater test: a simulated camera bench with the test-support isolated mutexes and a
 * chosen face, a scratch directory for image files, and a headless main dialog whose hooks fix the
 * language and point detection at that directory. Images come from the transfer builder, with the
 * factory identity changed only in firmware version and product id. OpenDialog must run before
 * DeviceChangeAndWait, ClickUpdateAndConfirm or FinishJob, since they all go through window_.
 */
#include "tests/updater/updater_fixture.h"

#include <stdexcept>

#include "device/flash_layout.h"
#include "sim/factory_contents.h"
#include "tests/support/isolated_mutexes.h"
#include "tests/support/scratch_directory.h"
#include "transfer/engine.h"
#include "transfer/image_builder.h"
#include "ui/updater/confirm_dialog_template.h"
#include "ui/updater/interface_data.h"
#include "ui/updater/main_dialog_template.h"

namespace updater_testing {
namespace {

// Every bench shares the test-support isolated mutexes; only the camera face differs per test.
sim::SimBench::Options BenchOptions(sim::CameraFace face) {
  sim::SimBench::Options options;
  options.mutexes = &testing_support::IsolatedMutexes();
  options.face = face;
  return options;
}

}  // namespace

UpdaterTest::UpdaterTest() : UpdaterTest(sim::CameraFace::Hid) {}

UpdaterTest::UpdaterTest(sim::CameraFace face)
    : bench_(std::make_unique<sim::SimBench>(BenchOptions(face))) {
  // A fresh directory of the test's own: parameterised test names hold '/', so the name is
  // left to chance.
  directory_ = testing_support::MakeScratchDirectory("tavelin-updater");
}

// The worker is waited for first, since a running job still uses the session and posts to the
// window. The dialog is detached before window and dialog are freed, and the engine and interface
// globals are reset before the bench goes.
UpdaterTest::~UpdaterTest() {
  transfer::WaitForWorkerToEnd();
  if (dialog_) dialog_->Detach();
  window_.reset();
  dialog_.reset();
  transfer::ResetEngineForTests();
  ui::ResetInterfaceDataForTests();
  bench_.reset();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(directory_, ignored);
}

void UpdaterTest::SetCameraIdentity(uint16_t fwVersion, uint16_t pid) {
  CameraIdentity identity = sim::FactoryIdentity();
  identity.fwVersion = fwVersion;
  identity.pid = pid;
  std::vector<uint8_t>& memory = bench_->camera()->flash().memory();
  // ASSERT_TRUE only returns from this helper; the calling test goes on unless it checks for a
  // fatal failure.
  ASSERT_TRUE(WriteBootConfig(memory, sim::FactoryBootHeader(), MakeUserDataBlock(identity)));
}

std::vector<uint8_t> UpdaterTest::ImageBytes(const ImageSpec& wanted) const {
  transfer::ImageRecipe recipe;
  recipe.identity = sim::FactoryIdentity();
  recipe.identity.fwVersion = wanted.fwVersion;
  recipe.identity.pid = wanted.pid;
  // Every built image is 65536 bytes, whatever the spec.
  recipe.fileSize = 65536;
  std::vector<uint8_t> file;
  std::string problem;
  // A failed build is reported with the builder's text, and whatever bytes it left are still
  // returned.
  EXPECT_TRUE(transfer::BuildImage(recipe, file, problem)) << problem;
  return file;
}

std::string UpdaterTest::WriteImage(const std::string& name, const ImageSpec& wanted) {
  const std::string path = (directory_ / name).string();
  std::string problem;
  EXPECT_TRUE(transfer::WriteImageFile(path, ImageBytes(wanted), problem)) << problem;
  return path;
}

void UpdaterTest::OpenDialog(ui::Language language) {
  ui::UpdaterHooks hooks;
  hooks.chooseLanguage = [language] { return language; };
  hooks.currentDirectory = [this] { return directory_.string(); };
  dialog_ = std::make_unique<ui::CTarn_Download_OnlyDlg>(hooks);
  window_ = windows_.Open(ui::MainDialogTemplate(), *dialog_);
  window_->Expose();
}

void UpdaterTest::DeviceChangeAndWait() {
  window_->PostDeviceChange();
  windows_.DeliverPosted();
  windows_.AdvanceTime(ui::kDetectionDelayMs);
}

void UpdaterTest::ClickUpdateAndConfirm(bool ok) {
  // The script is registered before the click, because the confirmation opens while the click is
  // being handled.
  windows_.ScriptDialog(ui::kConfirmDialogTemplateId, [ok](ui::headless::HeadlessDialog& box) {
    box.Click(ok ? ui::kConfirmOkButton : ui::kConfirmCancelButton);
  });
  ASSERT_TRUE(window_->Click(ui::kUpdateButton));
}

void UpdaterTest::FinishJob() {
  transfer::WaitForWorkerToEnd();
  windows_.DeliverPosted();
  windows_.AdvanceTime(1);  // the ring's 0 ms timer
}

}  // namespace updater_testing
