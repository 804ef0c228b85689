/*
 * Writes two fixed setting texts into a directory, each with CRLF line ends, in binary mode so the
 * bytes land as they stand on every platform. WriteDemoSettingTexts stops at the first file that
 * fails, leaving its reason in problem.
 */
#include "ui/programs/demo_setting_texts.h"

#include <filesystem>
#include <fstream>

namespace ui::demo {
namespace {

constexpr const char* kBackendText =
    "// Backend initialisation of the demo camera: register and value pairs.\r\n"
    "uint16 BackendInit[] = {\r\n"
    "  0x0102, 0x0304, 0x0506, 0x0708,\r\n"
    "  0x1A2B, 0x3C4D, 0x5E6F, 0x7081,\r\n"
    "};\r\n"
    "uint8 BackendMode[] = { 0x01, 0x02, };\r\n";

constexpr const char* kSensorText =
    "/* Sensor start-up of the demo camera. */\r\n"
    "uint32 SensorSetting[] = { 0x00300A10, 0x00300B20, 0x00301C30, };\r\n"
    "#if 0\r\n"
    "uint8 Unused[] = { 0xFF, };\r\n"
    "#endif\r\n"
    "uint8 SensorGain[] = { 0x40, 0x40, 0x40, };\r\n";

bool WriteText(const std::filesystem::path& path, const char* text, std::string& problem) {
  // trunc replaces an earlier file of that name whole.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the check makes a failed final flush count as a failure too.
  out.close();
  if (!out) problem = "cannot write " + path.string();
  return static_cast<bool>(out);
}

}  // namespace

bool WriteDemoSettingTexts(const std::string& directory, std::string& problem) {
  const std::filesystem::path root(directory);
  return WriteText(root / "backend_init.txt", kBackendText, problem) &&
         WriteText(root / "SensorSetting.txt", kSensorText, problem);
}

}  // namespace ui::demo
