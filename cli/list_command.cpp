/*
 * Implements `list`. It prepares the devices, opens the camera library and reads a SlotReport for
 * every slot counted. It prints the reports as text lines or one JSON object, then closes the
 * library. Each slot is probed for its transport, its device path and its chip generation. The
 * firmware version and identity record are read only where the transport reaches flash. A field
 * that could not be read stays empty, and is left out of the text or given as null in JSON. A
 * count of zero is reported as no camera after the listing.
 */
#include "cli/list_command.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/hex_text.h"
#include "cli/no_camera_report.h"
#include "cli/session_summary.h"
#include "device/session_info.h"
#include "device/vxVidHidCls.h"

namespace cli {
namespace {

// What tells one camera of a roll-out from another.
struct SlotReport {
  int slot = 0;
  std::string transport;
  // Set only when the session's kind is VideoClass.
  std::optional<uint32_t> subtype;  // kind VideoClass
  std::optional<uint8_t> chipGen;   // nothing: the camera did not answer in time
  std::optional<uint16_t> firmware;
  std::optional<DeviceInfo> identity;
  std::string path;  // video devices
};

// Each probe is independent: a slot that fails one still gets the others.
SlotReport ReadSlot(int dev) {
  SlotReport report;
  report.slot = dev;
  report.transport = SlotTransportName(dev);
  if (CurrentDeviceKind() == DeviceKind::VideoClass) report.subtype = SlotSubtype(dev);
  report.path = SlotDevicePath(dev);
  uint8_t chipGen = 0;
  // A false return leaves chipGen empty, which the text shows as "camera busy".
  if (vxVidHidCls_GetDevChipGen(dev, &chipGen)) report.chipGen = chipGen;
  // The firmware and the identity live in flash: asked only where the transport reaches it.
  if (SlotTransportReachesFlash(dev)) {
    uint8_t high = 0;
    uint8_t low = 0;
    if (vxVidHidCls_GetFwVersionDev(dev, &high, &low) >= 0) {
      // Packs the bytes high first, as info does: high 0x01 and low 0x23 give 0x0123.
      report.firmware = static_cast<uint16_t>(high << 8 | low);
    }
    DeviceInfo info{};
    // The record is copied in only when the call returns 1.
    if (vxVidHidCls_GetDevInfo(dev, &info) == 1) report.identity = info;
  }
  return report;
}

std::string TextLine(const SlotReport& r) {
  // The line is built part by part. The chip generation always appears, as unknown when unread;
  // every other absent part is left out.
  std::string line = "slot " + std::to_string(r.slot) + ": " + r.transport;
  if (r.subtype) line += " (subtype " + std::to_string(*r.subtype) + ")";
  line += r.chipGen ? ", chip generation " + std::to_string(*r.chipGen)
                    : ", chip generation unknown (camera busy)";
  if (r.firmware) line += ", firmware " + Hex16(*r.firmware);
  if (r.identity) {
    // string2 and string3 are the fields the JSON names product and serial.
    line += std::string(", ") + r.identity->string2 + ", serial " + r.identity->string3;
  }
  if (!r.path.empty()) line += ", path " + r.path;
  return line;
}

nlohmann::ordered_json JsonOf(const SlotReport& r) {
  // orNull gives JSON null for an empty optional and otherwise converts the value. The converters
  // fix the JSON type, for example the chip generation as an unsigned number and the firmware as
  // hex text.
  const auto orNull = [](const auto& value, auto convert) {
    return value ? nlohmann::ordered_json(convert(*value)) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json json;
  json["slot"] = r.slot;
  json["transport"] = r.transport;
  json["subtype"] = orNull(r.subtype, [](uint32_t v) { return v; });
  json["chipGeneration"] = orNull(r.chipGen, [](uint8_t v) { return unsigned{v}; });
  json["firmwareVersion"] = orNull(r.firmware, [](uint16_t v) { return Hex16(v); });
  json["product"] = orNull(r.identity, [](const DeviceInfo& i) { return std::string(i.string2); });
  json["serial"] = orNull(r.identity, [](const DeviceInfo& i) { return std::string(i.string3); });
  // An empty path is reported as null, like the optional fields.
  json["path"] = r.path.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.path);
  return json;
}

void RunList(CommandContext& context, bool asJson) {
  // On failure nothing is listed; the prepare callback set up in main reports its own problem.
  if (!context.PrepareDevices()) return;
  // Every slot read happens between Init and Exit, while the library session is open.
  vxVidHidCls_Init();
  const int32_t count = vxVidHidCls_GetDevCount();
  std::vector<SlotReport> slots;
  for (int32_t dev = 0; dev < count; ++dev) slots.push_back(ReadSlot(dev));
  const DeviceKind kind = CurrentDeviceKind();
  if (asJson) {
    nlohmann::ordered_json json;
    json["kind"] = DeviceKindName(kind);
    json["kindNumber"] = static_cast<int>(kind);
    // The count is printed as the library returned it, so it matches the number of slot entries.
    json["count"] = count;
    json["slots"] = nlohmann::ordered_json::array();
    for (const SlotReport& slot : slots) json["slots"].push_back(JsonOf(slot));
    // Strings from a camera may hold anything: never let a bad byte abort the report.
    const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(context.out, "%s\n", text.c_str());
  } else {
    std::fprintf(context.out, "kind: %s\n", KindText(kind).c_str());
    std::fprintf(context.out, "count: %d\n", count);
    for (const SlotReport& slot : slots) std::fprintf(context.out, "%s\n", TextLine(slot).c_str());
  }
  // With zero slots the listing is still printed first, and only then the no-camera report goes to
  // stderr.
  vxVidHidCls_Exit();
  if (count == 0) {
    ReportNoCamera(context);
  }
}

}  // namespace

void AddListCommand(CLI::App& app, CommandContext& context) {
  CLI::App* list = app.add_subcommand(
      "list", "Find cameras and show each one's slot, transport, chip, firmware and serial");
  auto asJson = std::make_shared<bool>(false);
  list->add_flag("--json", *asJson, "Print one JSON object");
  // The flag value is shared with the callback through the shared_ptr, as in `info`.
  list->callback([&context, asJson] { RunList(context, *asJson); });
}

}  // namespace cli
