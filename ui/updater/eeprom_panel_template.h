#pragma once
// Template 134, the EEPROM settings panel: a child dialog that shows and edits the camera's
// identity record (ids, USB strings, UVC control defaults), with Read and Write buttons and the
// choice to write it again after every firmware update.

#include "ui/window/dialog_template.h"

namespace ui {

inline constexpr int kEepromPanelTemplateId = 134;

enum PanelControl : int {
  kPanelAutoWrite = 1019,
  kPanelStateMessage = 1024,
  kPanelRead = 1025,
  kPanelWrite = 1026,
  kPanelBrightness = 1033,
  kPanelContrast = 1034,
  kPanelHue = 1035,
  kPanelSaturation = 1036,
  kPanelSharpness = 1037,
  kPanelGamma = 1038,
  kPanelUvcGroup = 1041,
  kPanelGainLabel = 1042,
  kPanelGain = 1043,
  kPanelChipName = 1101,
  kPanelVendorId = 1103,
  kPanelProductId = 1104,
  kPanelVendorString = 1110,
  kPanelProductString = 1111,
  kPanelSerialNumber = 1112,
  kPanelRgbGroup = 1113,
  kPanelRedLabel = 1114,
  kPanelGreenLabel = 1115,
  kPanelBlueLabel = 1116,
  kPanelRedGain = 1117,
  kPanelGreenGain = 1118,
  kPanelBlueGain = 1119,
  kPanelAeTargetLabel = 1120,
  kPanelAeTarget = 1121,
  kPanelAeGroup = 1122,
  kPanelFwVersion = 1128,
};

// The edits of the UVC defaults, in the order of kUvcDefaultFields (uvc_default_fields.h), and
// the labels beside them.
inline constexpr int kPanelUvcEdits[] = {kPanelBrightness, kPanelContrast,  kPanelHue,
                                         kPanelSaturation, kPanelSharpness, kPanelGamma,
                                         kPanelGain};
inline constexpr int kPanelUvcLabels[] = {1027, 1028, 1029, 1030, 1031, 1032, kPanelGainLabel};

const window::DialogTemplate& EepromPanelTemplate();

}  // namespace ui
