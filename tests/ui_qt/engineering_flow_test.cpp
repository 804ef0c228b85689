// The engineering program on Qt, offscreen, against the simulated camera: the EEPROM settings
// panel filled from the camera, an identity edited in it and written, then an update followed
// by the setting tables the directory holds and the panel's auto write; the flash afterwards
// is what tavelin-fw reads. Screenshots of the window before and after the panel's write and
// after the update land beside the product's.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "settings/make_bin_file.h"
#include "settings/setting_files.h"
#include "sim/factory_contents.h"
#include "sim/sim_bench.h"
#include "tests/support/isolated_mutexes.h"
#include "tests/support/run_tool.h"
#include "tests/ui_qt/qt_flow_script.h"
#include "transfer/engine.h"
#include "transfer/image_builder.h"
#include "ui/programs/demo_setting_texts.h"
#include "ui/programs/paced_hid_system.h"
#include "ui/qt/qt_window_system.h"
#include "ui/status_texts.h"
#include "ui/updater/confirm_dialog_template.h"
#include "ui/updater/eeprom_panel_template.h"
#include "ui/updater/interface_data.h"
#include "ui/updater/main_dialog_template.h"
#include "ui/updater/updater_app.h"

namespace {

using namespace qt_flow;
using ui::qt::QtDialog;

// Passed with the bench's HID to the paced HID system, which the program then reaches through the
// platform services, so every transfer of the run is paced by this pause.
constexpr std::chrono::microseconds kPausePerTransfer{5};
// The trailing space is part of the string the expected status and ring texts are built from, so
// removing it changes every text compared below.
constexpr const char* kDeviceModel = "TAVELIN Q2 ";

// The panel inside the main window.
QtDialog* Panel() {
  // Null until the program has shown its window, so the first step's condition can be polled from
  // the start.
  QtDialog* main = MainDialog();
  if (main == nullptr) return nullptr;
  // The panel is told apart from other child QtDialogs by its serial-number control; the first
  // such child is taken.
  for (auto* child : main->findChildren<QtDialog*>()) {
    if (child->Widget(ui::kPanelSerialNumber) != nullptr) return child;
  }
  return nullptr;
}

// Replaces an edit's text as typing does (the edit's limit applies).
void TypeInto(QtDialog& dialog, int controlId, const QString& text) {
  // Null for a control that is no QLineEdit; the ASSERT then returns from this helper only, and
  // the step goes on.
  auto* edit = qobject_cast<QLineEdit*>(dialog.Widget(controlId));
  ASSERT_NE(edit, nullptr) << controlId;
  // Inserting over a full selection goes through the edit as typing does, so its length limit cuts
  // the text: the vendor id "1b3f9" below becomes "1b3f".
  edit->selectAll();
  edit->insert(text);
}

// The tables a setting text converts to.
std::vector<uint8_t> Converted(const std::filesystem::path& text) {
  std::string bytes;
  // Checked without stopping: on a failed read the test records it and converts whatever the
  // string holds.
  EXPECT_EQ(settings::ReadWholeFile(text, bytes), settings::kParseOk);
  settings::MakeBinFile converter;
  converter.ParseText(bytes);
  // Serialize gets 4096 bytes to fill and the vector is shrunk to the count it returns, so the
  // comparison with the flash covers exactly the table's bytes.
  std::vector<uint8_t> binary(4096);
  binary.resize(converter.Serialize(binary));
  return binary;
}

sim::SimBench::Options BenchOptions() {
  // The test support's isolated mutexes and a 1 ms latency for the simulated camera.
  sim::SimBench::Options options;
  options.mutexes = &testing_support::IsolatedMutexes();
  options.latencyMs = 1;
  return options;
}

// bench_ is declared before paced_ and so constructed first; paced_ wraps bench_.hid() and would
// take it from an unbuilt bench if the order were swapped.
class EngineeringOnQt : public ::testing::Test {
 protected:
  EngineeringOnQt() : bench_(BenchOptions()), paced_(bench_.hid(), kPausePerTransfer) {
    // Only the HID service is replaced, so the program talks to the simulated camera through the
    // pacing wrapper.
    platform::Services services = platform::CurrentServices();
    services.hid = &paced_;
    platform::InstallServices(services);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelin-engineering-qt-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer, so pattern then names the created
    // directory.
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    // An image with the factory identity but version 0x0105, written where the program looks; the
    // first step expects it offered over the camera's 0x0102.
    transfer::ImageRecipe recipe;
    recipe.identity = sim::FactoryIdentity();
    recipe.identity.fwVersion = 0x0105;
    std::vector<uint8_t> image;
    std::string problem;
    EXPECT_TRUE(transfer::BuildImage(recipe, image, problem)) << problem;
    EXPECT_TRUE(
        transfer::WriteImageFile((directory_ / "tavelin-q2-0105.bin").string(), image, problem));
    // These texts include backend_init.txt and SensorSetting.txt, which the test converts after
    // the run to compare with the flash.
    EXPECT_TRUE(ui::demo::WriteDemoSettingTexts(directory_.string(), problem)) << problem;
  }
  ~EngineeringOnQt() override {
    // The worker must end before the engine and interface data are reset, so no running job uses
    // them during the reset.
    transfer::WaitForWorkerToEnd();
    transfer::ResetEngineForTests();
    ui::ResetInterfaceDataForTests();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    // The run leaves these logs in the program directory; they are removed so that later tests
    // start without them.
    for (const char* log : {"backend_init.log", "SensorSetting.log"}) {
      std::filesystem::remove(platform::ProgramDirectory() / log, ignored);
    }
  }

  void RunEngineeringProgram(std::vector<Step> steps) {
    ui::UpdaterHooks hooks;
    // English is fixed so that the English texts the steps compare against match; the current
    // directory is the one holding the image and the setting texts.
    hooks.chooseLanguage = [] { return ui::kEnglish; };
    hooks.currentDirectory = [this] { return directory_.string(); };
    ui::CTarn_Download_OnlyApp app([] { return std::make_unique<ui::qt::QtWindowSystem>(); },
                                   std::move(hooks));
    Script script(std::move(steps));
    // The timer has to be running before InitInstance, which enters the program's modal loop and
    // returns only when the program ends; the script polls from inside that loop.
    script.Start();
    EXPECT_FALSE(app.InitInstance());
    // An empty failure with every step done tells a full run apart from one that bailed out or
    // ended early.
    EXPECT_EQ(script.failure(), "");
    EXPECT_TRUE(script.Done()) << "the program ended before its script";
  }

  // The window and its panel as they are, saved and checked for cut texts.
  static void Capture(const std::string& arrangement) {
    QtDialog* main = MainDialog();
    ASSERT_NE(main, nullptr);
    ExpectTextsFit(*main, ui::MainDialogTemplate(), arrangement);
    ExpectTextsFit(*Panel(), ui::EepromPanelTemplate(), arrangement + " (panel)");
    SaveScreenshot(*main, arrangement);
  }

  sim::SimBench bench_;
  ui::demo::PacedHidSystem paced_;
  std::filesystem::path directory_;
};

TEST_F(EngineeringOnQt, ThePanelWritesAnIdentityAndTheUpdateIsFollowedByTheSettingTables) {
  const ::CameraIdentity factory = sim::FactoryIdentity();
  std::vector<Step> steps = {
      {"the panel filled from the camera beside the update on offer",
       [&] {
         // Ready once the status offers 0x0105 over 0x0102 and the panel shows the factory serial,
         // that is, once the panel was filled from the camera.
         QtDialog* main = MainDialog();
         QtDialog* panel = Panel();
         return main != nullptr && panel != nullptr &&
                main->Text(ui::kStatusText) ==
                    ui::UpdateAvailableText(ui::kEnglish, kDeviceModel, 0x0105, 0x0102) &&
                panel->Text(ui::kPanelSerialNumber) == factory.serial;
       },
       [] {
         QtDialog& main = *MainDialog();
         QtDialog& panel = *Panel();
         EXPECT_EQ(main.Title(), "TAVELIN Q2 Firmware Update (engineering build)");
         // Both rectangles are in the main window's coordinates, since the panel's geometry is
         // relative to its parent.
         EXPECT_TRUE(main.rect().contains(panel.geometry())) << "the panel is cut off";
         Capture("engineering_before_write");
         TypeInto(panel, ui::kPanelSerialNumber, "ENG-0042");
         TypeInto(panel, ui::kPanelProductString, "TAVELIN Q2 Lab");
         TypeInto(panel, ui::kPanelVendorId, "1b3f9");  // stops at four characters
         EXPECT_EQ(panel.Text(ui::kPanelVendorId), "1b3f");
         // Both clicks run later from the event loop, in this order: auto write is checked before
         // the write starts.
         ClickLater(panel, ui::kPanelAutoWrite);
         ClickLater(panel, ui::kPanelWrite);
       }},
      {"the panel's write done",
       [] {
         QtDialog* main = MainDialog();
         return main != nullptr && main->Text(ui::kStatusText) == "EEPROM write data OK.";
       },
       [] {
         // Read back from the camera: string3 holds the serial, string2 the product, and the
         // lower-case vid typed reads as 0x1B3F.
         DeviceInfo info{};
         ASSERT_EQ(transfer::ReadDeviceInfo(&info), 1);
         EXPECT_STREQ(info.string3, "ENG-0042");
         EXPECT_STREQ(info.string2, "TAVELIN Q2 Lab");
         EXPECT_EQ(info.vid, 0x1B3F);
         EXPECT_TRUE(static_cast<QCheckBox*>(Panel()->Widget(ui::kPanelAutoWrite))->isChecked());
         Capture("engineering_after_write");
         // The update click opens the confirmation, which is the next step's condition.
         ClickLater(*MainDialog(), ui::kUpdateButton);
       }},
      {"the confirmation", [] { return Confirmation() != nullptr; },
       [] { ClickLater(*Confirmation(), ui::kConfirmOkButton); }},
      {"the update and its follow-ups done",
       [] {
         QtDialog* main = MainDialog();
         // Waiting for no running job as well as the texts, so that the follow-ups after the
         // update are over before the window is closed.
         return main != nullptr && !transfer::JobRunning() &&
                main->Text(ui::kStatusText) == "Firmware Download/Validate Success." &&
                main->Text(ui::kRingText) == ui::CompletionText(ui::kEnglish, 0x0105, kDeviceModel);
       },
       [] {
         Capture("engineering_completed");
         // Closing from the event loop ends the main window's modal run, and with it InitInstance.
         CloseLater(*MainDialog());
       },
       kUpdateTimeoutMs},
  };
  RunEngineeringProgram(std::move(steps));

  // The factory camera's layout keeps the backend table at 0x9000 and the sensor's at 0x8000.
  const std::vector<uint8_t>& flash = bench_.camera()->flash().memory();
  const std::vector<uint8_t> backend = Converted(directory_ / "backend_init.txt");
  const std::vector<uint8_t> sensor = Converted(directory_ / "SensorSetting.txt");
  // Without this an empty conversion would compare equal to any flash.
  ASSERT_FALSE(backend.empty());
  EXPECT_TRUE(std::equal(backend.begin(), backend.end(), flash.begin() + 0x9000));
  EXPECT_TRUE(std::equal(sensor.begin(), sensor.end(), flash.begin() + 0x8000));

  // What the command-line tool reads from that flash: the new firmware and the panel's
  // identity, written again after the update.
  std::string problem;
  const std::string file = (directory_ / "camera-flash.bin").string();
  // The flash is saved to a file so the command-line tool reads it in its simulate mode.
  ASSERT_TRUE(bench_.camera()->flash().Save(file, problem)) << problem;
  const testing_support::ToolRun info =
      testing_support::RunProgram(TAVELIN_FW, "--simulate --sim-flash '" + file + "' info");
  EXPECT_EQ(info.exitCode, 0) << info.out;
  for (const char* line : {"firmware version: 0x0105\n", "serial: ENG-0042\n",
                           "product: TAVELIN Q2 Lab\n", "vendor id: 0x1B3F\n"}) {
    // Each line is matched with its newline, so "0x0105" cannot match as the start of a longer
    // value.
    EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is constructed, since the platform plugin is chosen then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
