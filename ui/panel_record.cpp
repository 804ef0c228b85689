/*
 * Moves panel fields between the device's fixed 260-byte text buffers and the editable
 * PanelRecord. It also parses and formats the hex values the panel shows and vets its USB strings.
 */
#include "ui/panel_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device/usb_string_descriptor.h"
#include "platform/utf16.h"

namespace ui {
namespace {

// strnlen stops at the field's end, so a field with no zero byte yields all 260 characters.
std::string TextOf(const char (&field)[260]) {
  return std::string(field, strnlen(field, sizeof field));
}

// Zero-fills first and copies at most 259 bytes, so the field always ends with a zero and longer
// text is cut.
void CopyText(const std::string& text, char (&field)[260]) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

uint32_t DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  return 0;
}

}  // namespace

PanelRecord PanelRecordFromDeviceInfo(const DeviceInfo& info) {
  PanelRecord record;
  record.chipName = TextOf(info.chipName);
  record.fwVersion = info.fwVersion;
  record.vid = info.vid;
  record.pid = info.pid;
  record.string1 = TextOf(info.string1);
  record.string2 = TextOf(info.string2);
  record.string3 = TextOf(info.string3);
  std::memcpy(record.uvcDefaults, info.uvcDefaults, sizeof record.uvcDefaults);
  return record;
}

// chipName is never written back, and fwVersion only when it is editable.
void ApplyPanelRecord(const PanelRecord& record, bool fwVersionEditable, DeviceInfo& info) {
  info.vid = record.vid;
  info.pid = record.pid;
  if (fwVersionEditable) info.fwVersion = record.fwVersion;
  CopyText(record.string1, info.string1);
  CopyText(record.string2, info.string2);
  CopyText(record.string3, info.string3);
  std::memcpy(info.uvcDefaults, record.uvcDefaults, sizeof info.uvcDefaults);
}

// Any non-hex character counts as digit 0, so "1G" gives 0x10. With nine digits, "123456789"
// shifts its top digit out and leaves 0x23456789.
uint32_t ParsePanelHex(std::string_view text) {
  uint32_t value = 0;
  for (const char c : text) value = value * 16 + DigitValue(c);  // wraps, keeping the low bits
  return value;
}

std::string FormatPanelHex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// An empty result means the text is accepted. Invalid UTF-8 is caught by converting to UTF-16 and
// back and comparing the result with the input.
std::string UsbStringRefusal(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "it holds a zero character";
  const std::u16string units = platform::Utf16FromUtf8(text);
  if (platform::Utf8FromUtf16(units) != text) return "it is not valid UTF-8";
  if (units.size() > kStringDescriptorUnits) {
    return "it takes " + std::to_string(units.size()) + " UTF-16 units, more than the " +
           std::to_string(kStringDescriptorUnits) + " the camera keeps";
  }
  return {};
}

}  // namespace ui
