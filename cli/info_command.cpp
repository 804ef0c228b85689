/*
 * Implements the `info` subcommand. It opens a camera session for the context's slot and requires
 * that the transport reaches flash. It then reads three things into one CameraReport: the flash
 * part, the firmware version and the identity record. The report is printed either as text lines
 * or as one JSON object. A part that could not be read shows as "not identified", "unknown", "not
 * readable" or null rather than stopping the command. An unidentified flash or an unknown version
 * sets the failure exit code; an unreadable identity alone does not.
 */
#include "cli/info_command.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "cli/camera_session.h"
#include "cli/flash_reach.h"
#include "cli/hex_text.h"
#include "device/vxVidHidCls.h"
#include "ui/uvc_default_fields.h"

namespace cli {
namespace {

// Each Known flag records whether the matching read succeeded; the value beside it is only
// meaningful when its flag is true.
struct CameraReport {
  bool flashKnown = false;
  SpiFlashInfo flash{};
  bool versionKnown = false;
  uint16_t version = 0;
  bool identityKnown = false;
  DeviceInfo identity{};
};

// The three reads are tried independently, so one failing does not skip the others. The success
// tests differ by call: flash info and identity count only on a return of 1, the version on any
// non-negative return.
CameraReport ReadCamera(int dev) {
  CameraReport report;
  report.flashKnown = vxVidHidCls_SPI_Flash_GetInfo(dev, &report.flash) == 1;
  uint8_t high = 0;
  uint8_t low = 0;
  report.versionKnown = vxVidHidCls_GetFwVersionDev(dev, &high, &low) >= 0;
  // Packs the bytes high first: high 0x01 and low 0x23 give 0x0123. It is computed even after a
  // failed read; versionKnown decides whether it is shown.
  report.version = static_cast<uint16_t>(high << 8 | low);
  report.identityKnown = vxVidHidCls_GetDevInfo(dev, &report.identity) == 1;
  return report;
}

std::string SettingsHex(const DeviceSettings& settings) {
  // Dumps the settings record's in-memory bytes as they lie, so the hex follows the struct's
  // layout byte for byte.
  return HexBytes(reinterpret_cast<const uint8_t*>(&settings), sizeof settings);
}

void PrintText(const CameraReport& r, std::FILE* out) {
  if (r.flashKnown) {
    std::fprintf(out, "flash: %s, %u bytes, page %u bytes\n", r.flash.name, r.flash.capacity,
                 r.flash.pageSize);
  } else {
    std::fprintf(out, "flash: not identified\n");
  }
  if (r.versionKnown) {
    std::fprintf(out, "firmware version: %s\n", Hex16(r.version).c_str());
  } else {
    std::fprintf(out, "firmware version: unknown\n");
  }
  // Every line after this comes from the identity record, so all of them are skipped together when
  // it could not be read.
  if (!r.identityKnown) {
    std::fprintf(out, "identity: not readable\n");
    return;
  }
  const DeviceInfo& i = r.identity;
  std::fprintf(out, "chip name: %s\n", i.chipName);
  std::fprintf(out, "layout: %u\n", i.chipVariant);
  std::fprintf(out, "vendor id: %s\n", Hex16(i.vid).c_str());
  std::fprintf(out, "product id: %s\n", Hex16(i.pid).c_str());
  std::fprintf(out, "vendor: %s\n", i.string1);
  std::fprintf(out, "product: %s\n", i.string2);
  std::fprintf(out, "serial: %s\n", i.string3);
  std::fprintf(out, "settings: %s\n", SettingsHex(i.settings).c_str());
  std::fprintf(out, "uvc defaults: %s\n", HexBytes(i.uvcDefaults, sizeof i.uvcDefaults).c_str());
  // After the raw dump of the UVC defaults, each named field is decoded from those same bytes and
  // printed as 16-bit hex, one line per field in the table's order.
  for (const ui::UvcDefaultField& field : ui::kUvcDefaultFields) {
    std::fprintf(out, "%s: %s\n", std::string(field.name).c_str(),
                 Hex16(ui::ReadUvcDefault(i.uvcDefaults, field)).c_str());
  }
}

// The UVC control defaults the EEPROM settings panel edits, by name.
nlohmann::ordered_json UvcControls(const DeviceInfo& info) {
  // An ordered_json keeps insertion order, so the controls appear in the order of
  // kUvcDefaultFields.
  nlohmann::ordered_json controls;
  for (const ui::UvcDefaultField& field : ui::kUvcDefaultFields) {
    controls[std::string(field.name)] = Hex16(ui::ReadUvcDefault(info.uvcDefaults, field));
  }
  return controls;
}

void PrintJson(const CameraReport& r, std::FILE* out) {
  nlohmann::ordered_json json;
  if (r.flashKnown) {
    json["flash"] = {
        {"name", r.flash.name}, {"capacity", r.flash.capacity}, {"pageSize", r.flash.pageSize}};
  } else {
    json["flash"] = nullptr;
  }
  // An unknown version becomes a JSON null rather than a missing key, so every top-level key is
  // always present.
  json["firmwareVersion"] = r.versionKnown ? nlohmann::ordered_json(Hex16(r.version)) : nullptr;
  if (r.identityKnown) {
    const DeviceInfo& i = r.identity;
    json["identity"] = {{"chipName", i.chipName},
                        {"layout", uint32_t{i.chipVariant}},  // a copy: the record is packed
                        {"vendorId", Hex16(i.vid)},
                        {"productId", Hex16(i.pid)},
                        {"vendor", i.string1},
                        {"product", i.string2},
                        {"serial", i.string3},
                        {"settings", SettingsHex(i.settings)},
                        {"uvcDefaults", HexBytes(i.uvcDefaults, sizeof i.uvcDefaults)},
                        {"uvcControls", UvcControls(i)}};
  } else {
    json["identity"] = nullptr;
  }
  // Strings from a camera may hold anything: never let a bad byte abort the report.
  const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fprintf(out, "%s\n", text.c_str());
}

void RunInfo(CommandContext& context, bool asJson) {
  CameraSession session(context);
  // The session object stays alive until RunInfo returns, around both the reads and the printing.
  if (!session.found() || !RequireFlashReach(context)) return;
  const CameraReport report = ReadCamera(context.device);
  asJson ? PrintJson(report, context.out) : PrintText(report, context.out);
  // Only the flash and the version decide failure; a missing identity leaves the exit code as it
  // was.
  if (!report.flashKnown || !report.versionKnown) context.exitCode = kExitFailure;
}

}  // namespace

void AddInfoCommand(CLI::App& app, CommandContext& context) {
  CLI::App* info =
      app.add_subcommand("info", "Show the camera's flash, firmware version and identity");
  // The flag's storage is held by a shared_ptr that the callback captures. It therefore outlives
  // AddInfoCommand until the parser has set it and the callback reads it.
  auto asJson = std::make_shared<bool>(false);
  info->add_flag("--json", *asJson, "Print one JSON object");
  // The context is captured by reference and must outlive the parse that runs this callback.
  info->callback([&context, asJson] { RunInfo(context, *asJson); });
}

}  // namespace cli
