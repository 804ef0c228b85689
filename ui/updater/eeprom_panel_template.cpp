/*
 * Describes the panel as a child-frame template, 321 by 230 dialog units in an 80 Segoe UI face.
 * EepromPanelTemplate builds it on the first call and returns the same object from then on.
 * Labels, edits and group boxes are made by small helpers that fix their styles. The ids the panel
 * code switches are named constants, while labels nobody addresses keep literal ids.
 */
#include "ui/updater/eeprom_panel_template.h"

namespace ui {
namespace {

using window::ControlKind;
using window::ControlTemplate;

constexpr uint32_t kShown = window::kVisible;
// Visible, bordered, in the tab order, and scrolling horizontally as text passes the edge.
constexpr uint32_t kEdit =
    window::kVisible | window::kBorder | window::kTabStop | window::kAutoHorizontalScroll;

ControlTemplate Label(int id, const char* text, window::DialogRect rect) {
  return {id, ControlKind::Static, text, kShown, rect};
}

// extra is ORed into the edit style, as the disabled chip-name and version fields do. textLimit is
// passed on as given: 4 for the ids, 30 for the strings and 2 for the gains and the first two UVC
// values.
ControlTemplate Edit(int id, window::DialogRect rect, int textLimit = 0, uint32_t extra = 0) {
  return {id, ControlKind::Edit, "", kEdit | extra, rect, textLimit};
}

ControlTemplate Group(int id, const char* text, window::DialogRect rect) {
  return {id, ControlKind::GroupBox, text, kShown, rect};
}

// Rectangles are in dialog units, which the window layer maps with the panel font's measures.
// Edits follow their labels on the same row, so tab order runs row by row.
window::DialogTemplate BuildEepromPanelTemplate() {
  window::DialogTemplate dialog;
  dialog.id = kEepromPanelTemplateId;
  dialog.frame = window::FrameKind::Child;
  dialog.width = 321;
  dialog.height = 230;
  dialog.font = {"Segoe UI", 80, false};
  // In template order: a group box comes before the controls it frames, which lie over it.
  dialog.controls = {
      {kPanelStateMessage,
       ControlKind::Static,
       "EEProm state msg",
       kShown | window::kCentred,
       {0, 0, 320, 8}},
      Label(1102, "Target :", {0, 15, 60, 14}),
      Edit(kPanelChipName, {65, 15, 40, 14}, 0, window::kDisabled),
      Label(1125, "FW Version :", {0, 29, 60, 14}),
      Edit(kPanelFwVersion, {65, 29, 40, 14}, 0, window::kDisabled),
      Label(1105, "VendorID(HEX) :", {0, 45, 60, 14}),
      Edit(kPanelVendorId, {65, 45, 40, 14}, 4),
      Label(1106, "ProductID(HEX):", {0, 61, 60, 14}),
      Edit(kPanelProductId, {65, 61, 40, 14}, 4),
      Label(1107, "Vendor String :", {110, 15, 65, 14}),
      Edit(kPanelVendorString, {181, 15, 140, 14}, 30),
      Label(1108, "Product String :", {110, 30, 65, 14}),
      Edit(kPanelProductString, {181, 30, 140, 14}, 30),
      Label(1109, "Serial Number :", {110, 45, 65, 14}),
      Edit(kPanelSerialNumber, {181, 45, 140, 14}, 30),
      Group(kPanelRgbGroup, "RGB Gains", {0, 75, 140, 30}),
      Label(kPanelRedLabel, "R:", {8, 88, 9, 8}),
      Label(kPanelGreenLabel, "G:", {53, 88, 9, 8}),
      Label(kPanelBlueLabel, "B:", {97, 88, 9, 8}),
      Edit(kPanelRedGain, {19, 85, 22, 14}, 2),
      Edit(kPanelGreenGain, {63, 85, 22, 14}, 2),
      Edit(kPanelBlueGain, {107, 85, 22, 14}, 2),
      Group(kPanelAeGroup, "AE", {143, 75, 140, 30}),
      Label(kPanelAeTargetLabel, "AE Target :", {170, 85, 47, 14}),
      Edit(kPanelAeTarget, {224, 85, 22, 14}, 2),
      Group(kPanelUvcGroup, "UVC Prop default value", {0, 105, 140, 106}),
      Label(1027, "Brightness(00 - FF):", {5, 115, 81, 12}),
      Edit(kPanelBrightness, {105, 115, 25, 12}, 2),
      Label(1028, "Contrast(00 - 3F):", {5, 128, 81, 12}),
      Edit(kPanelContrast, {105, 128, 25, 12}, 2),
      Label(1029, "Hue(00 - 7F):", {5, 141, 81, 12}),
      Edit(kPanelHue, {105, 141, 25, 12}),
      Label(1030, "Saturation(00 - 3F):", {5, 154, 81, 12}),
      Edit(kPanelSaturation, {105, 154, 25, 12}),
      Label(1031, "Sharpness(00 - 0F):", {5, 167, 81, 12}),
      Edit(kPanelSharpness, {105, 167, 25, 12}),
      Label(1032, "Gamma(00 - 3F):", {5, 180, 81, 12}),
      Edit(kPanelGamma, {105, 180, 25, 12}),
      Label(kPanelGainLabel, "Gain(00 - FF):", {5, 194, 81, 12}),
      Edit(kPanelGain, {105, 194, 25, 12}),
      {kPanelAutoWrite,
       ControlKind::CheckBox,
       "Auto write after FW download",
       kShown | window::kTabStop,
       {0, 213, 125, 14}},
      {kPanelWrite,
       ControlKind::PushButton,
       "Write",
       kShown | window::kTabStop,
       {220, 213, 50, 14}},
      {kPanelRead, ControlKind::PushButton, "Read", kShown | window::kTabStop, {270, 213, 50, 14}},
  };
  return dialog;
}

}  // namespace

// A function-local static, built once on first use. The returned reference stays valid for the
// rest of the program.
const window::DialogTemplate& EepromPanelTemplate() {
  static const window::DialogTemplate dialog = BuildEepromPanelTemplate();
  return dialog;
}

}  // namespace ui
