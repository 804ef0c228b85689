#pragma once
// The EEPROM settings panel's own form of the camera's identity record: what it shows and what
// it takes back, and the rules its fields follow. Window-free, so the rules are tested alone.

#include <cstdint>
#include <string>
#include <string_view>

#include "device/vxVidHidCls.h"
#include "ui/uvc_default_fields.h"

namespace ui {

struct PanelRecord {
  std::string chipName;
  uint16_t fwVersion = 0;
  uint16_t vid = 0;
  uint16_t pid = 0;
  std::string string1;  // vendor, UTF-8
  std::string string2;  // product
  std::string string3;  // serial number
  // The identity record has no place for these four: they show as 0 and are never written.
  uint8_t rGain = 0;
  uint8_t gGain = 0;
  uint8_t bGain = 0;
  uint8_t aeTarget = 0;
  uint8_t uvcDefaults[kUvcDefaultsSize] = {};
};

// Everything the record holds; the gains and the AE target stay 0.
PanelRecord PanelRecordFromDeviceInfo(const DeviceInfo& info);

// Puts the panel's values into info: vendor and product id, the three strings and the 30 UVC
// default bytes, and the firmware version only when the panel lets it be edited (a version the
// panel merely shows may be older than the firmware the camera runs now). Every other field of
// info stays. The strings must have passed UsbStringRefusal.
void ApplyPanelRecord(const PanelRecord& record, bool fwVersionEditable, DeviceInfo& info);

// A numeric field's text as an unsigned hexadecimal number, most significant digit first:
// 0-9, A-F and a-f count 0 to 15, any other character counts 0 but keeps its position ("1G3F"
// is 0x103F). Empty text is 0. The caller keeps the low bits its field holds.
uint32_t ParsePanelHex(std::string_view text);

// value printed with a printf format of one unsigned argument ("%04X", "%X", "%02X").
std::string FormatPanelHex(const char* format, unsigned value);

// Why text cannot be one of the camera's USB strings (at most 30 UTF-16 units of valid UTF-8,
// no zero character); empty when it can. The camera would keep a cut or altered text.
std::string UsbStringRefusal(std::string_view text);

}  // namespace ui
