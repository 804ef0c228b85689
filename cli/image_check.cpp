/*
 * Checks a firmware image file and the camera it would go to. CheckImageFile reads up to the
 * download's file limit, runs the size, CRC-32 and boot-header magic checks, and adds the layout
 * check when the magic passes; it also takes the image identity from the same bytes. CheckImage
 * opens a camera session only for an image that passed. CheckCameraInSlot reads the chip type
 * register and the identity record, then decides the update outcome, each path setting an exit
 * code. The Describe functions turn the reports into one-line messages.
 */
#include "cli/image_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/camera_session.h"
#include "cli/flash_reach.h"
#include "cli/hex_text.h"
#include "cli/no_camera_report.h"
#include "device/vxVidHidCls.h"
#include "platform/file_io.h"
#include "transfer/crc32.h"
#include "transfer/image_builder.h"

namespace cli {
namespace {

// Always eight hex digits, zero-padded: 0x1234 prints as 0x00001234.
std::string Hex32(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string HexAddress(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// Reads the prefix the download would load; false with the reason when the file is unusable,
// in the system's own words where it gave some.
bool ReadPrefix(ImageFileReport& report, std::vector<uint8_t>& prefix, std::string& problem) {
  // With the error_code overload, status() on a missing path returns a not-found type without an
  // error. The missing file is therefore turned into ENOENT so that the message uses the system's
  // wording.
  std::error_code ec;
  const std::filesystem::file_status status =
      std::filesystem::status(platform::PathFromUtf8(report.path), ec);
  if (!ec && !std::filesystem::exists(status)) {
    ec = std::make_error_code(std::errc::no_such_file_or_directory);
  }
  if (ec) {
    problem = "cannot open: " + ec.message();
    return false;
  }
  // Directories and other non-regular entries are refused before opening.
  if (!std::filesystem::is_regular_file(status)) {
    problem = "cannot open: not a regular file";
    return false;
  }
  // The full file size is kept for SizeCheck, even though at most the limit is read below.
  report.fileSize = std::filesystem::file_size(platform::PathFromUtf8(report.path), ec);
  // Opening is skipped when file_size failed, and the message then uses that error; otherwise it
  // uses errno from the failed open.
  std::FILE* file = ec ? nullptr : platform::OpenFile(report.path, "rb");
  if (file == nullptr) {
    problem = "cannot open: " + (ec ? ec.message() : std::string(std::strerror(errno)));
    return false;
  }
  // At most kImageFileLimit bytes are read. The second resize trims the buffer to the bytes
  // actually read, for example 1000 for a 1000-byte file; a larger file's excess is left to
  // SizeCheck.
  prefix.resize(transfer::kImageFileLimit);
  prefix.resize(std::fread(prefix.data(), 1, prefix.size(), file));
  // ferror separates a failed read from a file that is merely short.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    problem = "reading the file failed";
    return false;
  }
  report.opened = true;
  return true;
}

ImageCheckItem SizeCheck(const ImageFileReport& report) {
  ImageCheckItem item{"size", false, std::to_string(report.fileSize) + " bytes"};
  // The smallest usable file holds the checksum and a boot header. A file over the limit fails
  // even though its first kImageFileLimit bytes were read.
  if (report.fileSize < transfer::kImageChecksumSize + kBootHeaderSize) {
    item.detail += ": too short for a checksum and a boot header";
  } else if (report.fileSize > transfer::kImageFileLimit) {
    item.detail += ": more than the " + std::to_string(transfer::kImageFileLimit) +
                   " bytes the download loads";
  } else {
    item.ok = true;
  }
  return item;
}

ImageCheckItem CrcCheck(ImageFileReport& report, const std::vector<uint8_t>& prefix) {
  if (prefix.size() < transfer::kImageChecksumSize) return {"crc-32", false, "no checksum"};
  // The stored CRC is the first four bytes, little-endian: bytes 78 56 34 12 give 0x12345678. The
  // computed one covers every byte read after the checksum.
  report.storedCrc = uint32_t{prefix[0]} | uint32_t{prefix[1]} << 8 | uint32_t{prefix[2]} << 16 |
                     uint32_t{prefix[3]} << 24;
  report.computedCrc = transfer::Crc32(0, prefix.data() + transfer::kImageChecksumSize,
                                       prefix.size() - transfer::kImageChecksumSize);
  if (report.storedCrc == report.computedCrc) return {"crc-32", true, Hex32(report.storedCrc)};
  return {"crc-32", false,
          "stored " + Hex32(report.storedCrc) + ", computed " + Hex32(report.computedCrc)};
}

ImageCheckItem MagicCheck(const ImageFileReport& report) {
  const uint8_t* h = report.bootHeader;
  // Only the two magic bytes are checked here; LayoutCheck runs only when this passes.
  if (h[0] == kBootMagic0 && h[1] == kBootMagic1) return {"boot header", true, "magic 1A EB"};
  return {"boot header", false,
          "the payload begins " + HexBytes(h, 2) + ", not the boot header magic 1A EB"};
}

// The header must place its images inside the payload and its user data in one 4 KB sector
// below 0x10000, where the camera library can rewrite it.
ImageCheckItem LayoutCheck(ImageFileReport& report, size_t payloadSize) {
  // The conditions are tested in order and the first failure ends the chain, so detail names one
  // problem. ends() adds in 64 bits so an address near 2^32 cannot wrap: 0xFFFFF000 plus 0x2000
  // compares as 0x100001000.
  const BootHeader header = DecodeBootHeader(report.bootHeader);
  report.layout = BootLayout(header);
  const uint32_t block = UserDataAddress(header);
  ImageCheckItem item{"layout", false, "layout " + std::to_string(report.layout)};
  const auto ends = [payloadSize](uint32_t address, uint32_t size) {
    return uint64_t{address} + size <= payloadSize;
  };
  if (!UserDataFitsOneSector(block)) {
    item.detail += ": the user data at " + HexAddress(block) +
                   " does not lie in one 4 KB sector below 0x10000";
  } else if (!ends(block, sizeof(UserDataBlock))) {
    item.detail += ": the user data at " + HexAddress(block) + " runs past the end of the file";
  } else if (!ends(header.bootAddr, header.bootSize)) {
    item.detail += ": the boot image runs past the end of the file";
  } else if (report.layout == 2 && !ends(header.userCodeAddr, header.userCodeSize)) {
    item.detail += ": the user-code image runs past the end of the file";
  } else {
    item.ok = true;
    item.detail += ", user data at " + HexAddress(block);
  }
  return item;
}

}  // namespace

ImageFileReport CheckImageFile(const std::string& path) {
  ImageFileReport report;
  report.path = path;
  std::vector<uint8_t> prefix;
  std::string problem;
  if (!ReadPrefix(report, prefix, problem)) {
    report.checks.push_back({"size", false, problem});
    report.openProblem = problem;
    return report;
  }
  // A file shorter than the checksum gives payloadStart equal to its size and an empty payload, so
  // the copy below never reads past the prefix; the size and CRC checks then fail it.
  const size_t payloadStart = std::min<size_t>(prefix.size(), transfer::kImageChecksumSize);
  const size_t payloadSize = prefix.size() - payloadStart;
  // At most kBootHeaderSize bytes are copied; a shorter payload fills only its own length.
  std::copy_n(prefix.begin() + payloadStart, std::min(payloadSize, kBootHeaderSize),
              report.bootHeader);
  report.checks.push_back(SizeCheck(report));
  report.checks.push_back(CrcCheck(report, prefix));
  report.checks.push_back(MagicCheck(report));
  // The layout check is pushed only when the magic check just pushed passed, so a bad magic yields
  // three items.
  if (report.checks.back().ok) report.checks.push_back(LayoutCheck(report, payloadSize));
  // ok needs every check that ran to pass.
  report.ok = std::all_of(report.checks.begin(), report.checks.end(),
                          [](const ImageCheckItem& item) { return item.ok; });
  // The identity is taken even from a failing image, so the report can still show its version and
  // product id.
  report.identity = ui::ImageIdentityFromBytes(prefix);
  return report;
}

CameraReading ReadCameraForCheck(int dev) {
  CameraReading reading;
  // A negative return means the register read failed. Each step stops at the first failure, and
  // the status names where it stopped.
  if (vxVidHidCls_RegReadDev(dev, ui::kChipTypeRegister, 4, &reading.chipRegister) < 0) {
    reading.status = CameraStatus::ChipTypeUnreadable;
    return reading;
  }
  if (ui::ChipTypeFromRegister(reading.chipRegister) != ui::kChipTypeSupported) {
    reading.status = CameraStatus::UnsupportedChip;
    return reading;
  }
  DeviceInfo info{};
  if (vxVidHidCls_GetDevInfo(dev, &info) != 1) {
    reading.status = CameraStatus::IdentityUnreadable;
    return reading;
  }
  reading.model = ui::CameraModelFromIdentity(info);
  // The serial field need not be NUL-terminated, so strnlen caps its length at the field's size.
  reading.serial = std::string(info.string3, strnlen(info.string3, sizeof info.string3));
  reading.status = CameraStatus::Read;
  return reading;
}

CheckResult CheckImage(const std::string& path, CommandContext& context) {
  CheckResult result;
  result.image = CheckImageFile(path);
  // A failing image stops before any camera is opened, with exit code 4.
  if (!result.image.ok) {
    result.exitCode = kExitRefused;
    return result;
  }
  CameraSession session(context);
  if (!session.found()) {
    result.camera.status = CameraStatus::NoCamera;
    // The session has already set the exit code, typically 3.
    result.exitCode = context.exitCode;  // no camera, or the simulated one could not be had
    return result;
  }
  CheckCameraInSlot(context.device, result);
  return result;
}

void CheckCameraInSlot(int dev, CheckResult& result) {
  // The decision is cleared first, so an earlier slot's decision never survives a camera that
  // cannot be read. Together with the overwritten camera and exit code, this lets one result be
  // reused across slots.
  result.decision.reset();
  // A slot whose transport cannot reach the flash gets exit code 1 before any register read.
  if (const std::optional<std::string> reason = FlashUnreachableReason(dev)) {
    result.camera = CameraReading{};
    result.camera.status = CameraStatus::FlashUnreachable;
    result.camera.flashProblem = *reason;
    result.exitCode = kExitFailure;
    return;
  }
  result.camera = ReadCameraForCheck(dev);
  switch (result.camera.status) {
    case CameraStatus::Read:
      break;
    // An unsupported chip exits with 3, like a missing camera; the other read failures exit with
    // 1.
    case CameraStatus::UnsupportedChip:
      result.exitCode = kExitNoCamera;
      return;
    default:
      result.exitCode = kExitFailure;
      return;
  }
  result.decision = ui::DecideUpdateOutcome(result.camera.model, result.image.identity);
  // The outcome maps to exit codes: 0 for update available, 2 for up to date, 4 for another model.
  switch (result.decision->outcome) {
    case ui::UpdateOutcome::UpdateAvailable:
      result.exitCode = kExitOk;
      break;
    case ui::UpdateOutcome::UpToDate:
      result.exitCode = kExitNothingToDo;
      break;
    case ui::UpdateOutcome::OtherModel:
      result.exitCode = kExitRefused;
      break;
  }
}

namespace {

std::string ModelName(const ui::OutcomeDecision& decision) {
  std::string name(decision.modelName);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// "0x8021 or 0x1F59".
std::string AcceptedIds(ui::ModelKind kind) {
  std::string text;
  for (const uint16_t pid : ui::AcceptedImagePids(kind)) {
    text += (text.empty() ? "" : " or ") + Hex16(pid);
  }
  // A kind with no accepted ids gives "none".
  return text.empty() ? "none" : text;
}

}  // namespace

std::string DescribeOutcome(const ui::OutcomeDecision& d) {
  const std::string versions =
      "camera " + Hex16(d.deviceVersion) + ", image " + Hex16(d.imageVersion);
  switch (d.outcome) {
    case ui::UpdateOutcome::UpdateAvailable:
      return "an update is available for the " + ModelName(d) + " (" + versions + ")";
    case ui::UpdateOutcome::UpToDate:
      return "the " + ModelName(d) + " is up to date (" + versions + ")";
    case ui::UpdateOutcome::OtherModel:
      break;
  }
  // Only OtherModel reaches here. A chip variant mismatch is explained by layout; any other reason
  // is explained as a product id mismatch.
  if (d.reason == ui::OtherModelReason::ChipVariant) {
    return "this image is not for this camera: it boots layout " + std::to_string(d.chipVariant) +
           ", and images are offered to layout-1 cameras only";
  }
  return "this image is not for this camera: its product id " + Hex16(d.imagePid) +
         " is not one a " + ModelName(d) + " takes (" + AcceptedIds(d.kind) + ")";
}

std::string DescribeImageProblem(const ImageFileReport& image) {
  // openProblem is set only when the file could not be read; a failed check is described by its
  // own item.
  if (!image.openProblem.empty()) return "the image " + image.path + ": " + image.openProblem;
  return "the image " + image.path + " fails its checks";
}

// Read and NotLooked give an empty string, which callers treat as no reason.
std::string DescribeCameraProblem(const CameraReading& camera) {
  switch (camera.status) {
    case CameraStatus::ChipTypeUnreadable:
      return "cannot read the camera's chip type (register 0x0000)";
    case CameraStatus::UnsupportedChip:
      return "the camera is not of the supported chip family (register 0x0000 reads " +
             Hex32(camera.chipRegister) + ")";
    case CameraStatus::IdentityUnreadable:
      return "cannot read the camera's identity record";
    case CameraStatus::NoCamera:
      return NoCameraMessage();
    case CameraStatus::FlashUnreachable:
      return camera.flashProblem;
    case CameraStatus::NotLooked:
    case CameraStatus::Read:
      break;
  }
  return {};
}

}  // namespace cli
