/*
 * Adds identity set. It reads the camera's identity record, overwrites only the fields given on
 * the command line, and writes the whole record back. Fields that are not given keep the bytes
 * read from the camera. Texts must fit the string descriptor, and ids and UVC defaults must parse
 * as 16-bit hex. Each value is checked before the write, so a bad one ends the command with exit
 * code 4 and nothing written.
 */
#include "cli/identity_command.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/camera_session.h"
#include "cli/flash_reach.h"
#include "cli/hex_text.h"
#include "device/usb_string_descriptor.h"
#include "device/vxVidHidCls.h"
#include "ui/uvc_default_fields.h"

namespace cli {
namespace {

// An empty optional means the option was not given.
struct IdentityChanges {
  std::optional<std::string> vid;
  std::optional<std::string> pid;
  std::optional<std::string> vendor;
  std::optional<std::string> product;
  std::optional<std::string> serial;
  // The UVC control defaults, in ui::kUvcDefaultFields' order (--brightness ... --gain).
  std::array<std::optional<std::string>, ui::kUvcDefaultFields.size()> uvc;

  bool AnyUvc() const {
    for (const std::optional<std::string>& value : uvc) {
      if (value) return true;
    }
    return false;
  }
};

// The camera keeps at most 30 UTF-16 units per string: a longer text is refused, not cut.
bool FitsDescriptor(const std::string& text) {
  uint8_t descriptor[kStringDescriptorSize];
  const size_t units = EncodeStringDescriptor(text, descriptor);
  // A text passes only when encoding and then decoding gives it back unchanged, it needs no more
  // than kStringDescriptorUnits units, and it holds no NUL. The round trip rejects any text the
  // encoder alters.
  return DecodeStringDescriptor(descriptor) == text && units <= kStringDescriptorUnits &&
         text.find('\0') == std::string::npos;
}

bool ApplyText(const char* what, const std::optional<std::string>& text, char (&field)[260],
               CommandContext& context) {
  if (!text) return true;
  if (!FitsDescriptor(*text)) {
    std::fprintf(context.err,
                 "tavelin-fw: the %s \"%s\" does not fit the camera's 30 UTF-16 units (or is "
                 "not valid UTF-8)\n",
                 what, text->c_str());
    return false;
  }
  // Zeroing the whole field first keeps it NUL-terminated and leaves no bytes of the longer old
  // string behind the new one.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text->data(), text->size());
  return true;
}

bool ApplyId(const char* what, const std::optional<std::string>& text, uint16_t& field,
             CommandContext& context) {
  if (!text) return true;
  // A value that fails to parse leaves field untouched and the reason printed.
  const std::optional<uint16_t> value = ParseHex16(*text);
  if (!value) {
    std::fprintf(context.err, "tavelin-fw: the %s \"%s\" is not a 16-bit hex number\n", what,
                 text->c_str());
    return false;
  }
  field = *value;
  return true;
}

// The UVC defaults given, each a 16-bit value at its place in the record's 30 bytes; the bytes
// between them stay as read.
bool ApplyUvcDefaults(const IdentityChanges& changes, DeviceInfo& info, CommandContext& context) {
  // Each given value is parsed into a local before being written, so a bad one returns before its
  // bytes change. Options that were not given are skipped and keep the bytes read.
  for (size_t i = 0; i < ui::kUvcDefaultFields.size(); ++i) {
    const ui::UvcDefaultField& field = ui::kUvcDefaultFields[i];
    uint16_t value = 0;
    if (!ApplyId(std::string(field.name).c_str(), changes.uvc[i], value, context)) return false;
    if (changes.uvc[i]) ui::WriteUvcDefault(info.uvcDefaults, field, value);
  }
  return true;
}

void RunIdentitySet(CommandContext& context, const IdentityChanges& changes) {
  // With no option given, the camera is never opened: exit code 2 before any session starts.
  if (!changes.vid && !changes.pid && !changes.vendor && !changes.product && !changes.serial &&
      !changes.AnyUvc()) {
    std::fprintf(context.err, "tavelin-fw: identity set: nothing to change (see --help)\n");
    context.exitCode = kExitNothingToDo;
    return;
  }
  CameraSession session(context);
  // Both the session and RequireFlashReach report on their own when they stop the command.
  if (!session.found() || !RequireFlashReach(context)) return;
  DeviceInfo info{};
  // The record is read first so that fields not given keep the camera's current values.
  if (!vxVidHidCls_GetDevInfo(context.device, &info)) {
    std::fprintf(context.err, "tavelin-fw: cannot read the camera's identity record\n");
    context.exitCode = kExitFailure;
    return;
  }
  // The || chain stops at the first refusal, which has printed its reason; later fields go
  // unchecked.
  if (!ApplyId("vendor id", changes.vid, info.vid, context) ||
      !ApplyId("product id", changes.pid, info.pid, context) ||
      !ApplyText("vendor", changes.vendor, info.string1, context) ||
      !ApplyText("product", changes.product, info.string2, context) ||
      !ApplyText("serial", changes.serial, info.string3, context) ||
      !ApplyUvcDefaults(changes, info, context)) {
    context.exitCode = kExitRefused;
    return;
  }
  if (!vxVidHidCls_SetDevInfo(context.device, &info)) {
    std::fprintf(context.err,
                 "tavelin-fw: writing the identity record failed; run with --trace to see which "
                 "step\n");
    context.exitCode = kExitFailure;
    return;
  }
  // The line shows the record as written, including the fields kept from the camera.
  std::fprintf(
      context.out, "identity written: vendor id %s, product id %s, \"%s\", \"%s\", \"%s\"\n",
      Hex16(info.vid).c_str(), Hex16(info.pid).c_str(), info.string1, info.string2, info.string3);
}

}  // namespace

void AddIdentityCommand(CLI::App& app, CommandContext& context) {
  CLI::App* identity = app.add_subcommand("identity", "Change the camera's USB identity");
  identity->require_subcommand(1);
  CLI::App* set = identity->add_subcommand("set", "Change the given fields and write them back");
  // Shared so that the option bindings and the callback refer to the same struct after this
  // function returns.
  auto changes = std::make_shared<IdentityChanges>();
  set->add_option("--vid", changes->vid, "USB vendor id, hex");
  set->add_option("--pid", changes->pid, "USB product id, hex");
  set->add_option("--vendor", changes->vendor, "Vendor string");
  set->add_option("--product", changes->product, "Product string");
  set->add_option("--serial", changes->serial, "Serial number string");
  // Each UVC field gets one --name option, bound to the same index in changes->uvc, so
  // ApplyUvcDefaults matches them by position.
  for (size_t i = 0; i < ui::kUvcDefaultFields.size(); ++i) {
    const std::string name(ui::kUvcDefaultFields[i].name);
    set->add_option("--" + name, changes->uvc[i], "Default " + name + " of the UVC control, hex")
        ->type_name("HEX");
  }
  // context is captured by reference, so it must outlive the parse and the callback run.
  set->callback([&context, changes] { RunIdentitySet(context, *changes); });
}

}  // namespace cli
