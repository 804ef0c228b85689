#pragma once
// The setting texts the engineering demo lays beside its firmware image, so that the setting
// download after an update has tables to write: a backend table and a sensor table, each a
// few C-like array declarations.

#include <string>

namespace ui::demo {

// Writes backend_init.txt and SensorSetting.txt into directory; false, with the reason, when
// one cannot be written.
bool WriteDemoSettingTexts(const std::string& directory, std::string& problem);

}  // namespace ui::demo
