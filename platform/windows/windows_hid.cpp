/*
 * WindowsHidSystem lists present HID interfaces through SetupAPI and opens them with CreateFileA,
 * handing each handle to a WindowsHidDevice that owns and closes it. The device reads attributes,
 * feature capabilities and feature reports through hid.dll. Capabilities are read from preparsed
 * data, which is freed after each read, and FeatureCapsFrom converts the button and value tables
 * into HidFeatureCaps. Open failures are recorded under lock_ for LastOpenFailure, and
 * ListInterfaces clears that record, so it describes only the opens since the last listing.
 */
#include "platform/windows/windows_hid.h"

#include <setupapi.h>

#include <cstring>
#include <limits>
#include <optional>

#include "platform/windows/windows_error.h"

namespace platform::windows_backend {
namespace {

// The largest report hid.dll takes in one call.
constexpr size_t kMaxReport = std::numeric_limits<ULONG>::max();

// HIDP_BUTTON_CAPS and HIDP_VALUE_CAPS share these members, including the Range/NotRange union, so
// one template serves both. Only the union member that IsRange selects is read.
template <typename Caps>
HidCapability CapabilityOf(const Caps& caps) {
  HidCapability capability;
  capability.reportId = caps.ReportID;
  capability.isRange = caps.IsRange != FALSE;
  capability.usagePage = caps.UsagePage;
  if (capability.isRange) {
    capability.usageMin = caps.Range.UsageMin;
    capability.usageMax = caps.Range.UsageMax;
  } else {
    capability.usage = caps.NotRange.Usage;
  }
  return capability;
}

bool ReadFeatureCaps(PHIDP_PREPARSED_DATA preparsed, HidFeatureCaps& out) {
  HIDP_CAPS caps{};
  if (HidP_GetCaps(preparsed, &caps) != HIDP_STATUS_SUCCESS) return false;
  // HidP_GetCaps gives the number of entries. The count passed to each call is in and out, and the
  // vectors shrink to what was actually written.
  std::vector<HIDP_BUTTON_CAPS> buttons(caps.NumberFeatureButtonCaps);
  if (!buttons.empty()) {
    USHORT count = static_cast<USHORT>(buttons.size());
    if (HidP_GetButtonCaps(HidP_Feature, buttons.data(), &count, preparsed) !=
        HIDP_STATUS_SUCCESS) {
      return false;
    }
    buttons.resize(count);
  }
  std::vector<HIDP_VALUE_CAPS> values(caps.NumberFeatureValueCaps);
  if (!values.empty()) {
    USHORT count = static_cast<USHORT>(values.size());
    if (HidP_GetValueCaps(HidP_Feature, values.data(), &count, preparsed) != HIDP_STATUS_SUCCESS) {
      return false;
    }
    values.resize(count);
  }
  out = FeatureCapsFrom(buttons.data(), buttons.size(), values.data(), values.size());
  return true;
}

class WindowsHidDevice final : public HidDevice {
 public:
  explicit WindowsHidDevice(HANDLE handle) : handle_(handle) {}
  ~WindowsHidDevice() override { CloseHandle(handle_); }
  WindowsHidDevice(const WindowsHidDevice&) = delete;
  WindowsHidDevice& operator=(const WindowsHidDevice&) = delete;

  bool GetAttributes(HidAttributes& out) override {
    HIDD_ATTRIBUTES attributes{};
    // HIDD_ATTRIBUTES needs Size set to its own size before the call.
    attributes.Size = sizeof attributes;
    if (!HidD_GetAttributes(handle_, &attributes)) return false;
    out.vendorId = attributes.VendorID;
    out.productId = attributes.ProductID;
    out.versionNumber = attributes.VersionNumber;
    return true;
  }

  bool GetFeatureCaps(HidFeatureCaps& out) override {
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(handle_, &preparsed)) return false;
    const bool read = ReadFeatureCaps(preparsed, out);
    // The preparsed data is freed whether or not reading the capabilities succeeded.
    HidD_FreePreparsedData(preparsed);
    return read;
  }

  bool SetFeature(const uint8_t* buffer, size_t length) override {
    // Lengths above ULONG's maximum are refused so the cast below cannot truncate. A zero length
    // leaves no byte for the report id.
    if (buffer == nullptr || length == 0 || length > kMaxReport) return false;
    // hid.dll takes the report through a pointer that is not const.
    std::vector<uint8_t> report(buffer, buffer + length);
    return HidD_SetFeature(handle_, report.data(), static_cast<ULONG>(length)) != FALSE;
  }

  bool GetFeature(uint8_t* buffer, size_t length) override {
    if (buffer == nullptr || length == 0 || length > kMaxReport) return false;
    // Into a copy: a failed call may have written part of its buffer.
    std::vector<uint8_t> report(length, 0);
    // The first byte carries the report id the caller asks for, and the rest of the copy starts
    // zeroed.
    report[0] = buffer[0];
    if (!HidD_GetFeature(handle_, report.data(), static_cast<ULONG>(length))) return false;
    // The caller's buffer changes only on success.
    std::memcpy(buffer, report.data(), length);
    return true;
  }

 private:
  HANDLE handle_;
};

// The interface's path; none when it went away since it was enumerated.
std::optional<std::string> DetailPath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& data) {
  DWORD required = 0;
  // This is a sizing call: with a null buffer it fails but reports the needed size in required.
  SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &required, nullptr);
  // A required size below the fixed structure's size means no detail could be had.
  if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return std::nullopt;
  // DWORDs, for the structure's alignment.
  std::vector<DWORD> storage((required + sizeof(DWORD) - 1) / sizeof(DWORD));
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
  // cbSize is the fixed structure's size, not the buffer's size.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  if (!SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, nullptr)) {
    return std::nullopt;
  }
  return std::string(detail->DevicePath);
}

}  // namespace

HidOpenFlags OpenFlagsOf(const HidOpenMode& mode) {
  HidOpenFlags flags;
  // With neither read nor write, access stays 0, which gives a query-only open.
  if (mode.read) flags.access |= GENERIC_READ;
  if (mode.write) flags.access |= GENERIC_WRITE;
  // An exclusive open shares nothing.
  flags.share = mode.exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return flags;
}

HidFeatureCaps FeatureCapsFrom(const HIDP_BUTTON_CAPS* buttons, size_t buttonCount,
                               const HIDP_VALUE_CAPS* values, size_t valueCount) {
  HidFeatureCaps caps;
  for (size_t i = 0; i < buttonCount; ++i) caps.buttons.push_back(CapabilityOf(buttons[i]));
  for (size_t i = 0; i < valueCount; ++i) caps.values.push_back(CapabilityOf(values[i]));
  return caps;
}

bool WindowsHidSystem::ListInterfaces(std::vector<std::string>& paths) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Each listing starts a fresh record of open failures.
    failure_ = {};
  }
  GUID hidClass;
  HidD_GetHidGuid(&hidClass);
  HDEVINFO set =
      SetupDiGetClassDevsA(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return false;
  std::vector<std::string> found;
  bool complete = false;
  for (DWORD index = 0;; ++index) {
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, index, &data)) {
      // Only ERROR_NO_MORE_ITEMS marks a finished enumeration. Any other error discards what was
      // found and leaves paths unchanged.
      complete = GetLastError() == ERROR_NO_MORE_ITEMS;
      break;
    }
    // An interface whose detail cannot be read is skipped rather than failing the list.
    if (std::optional<std::string> path = DetailPath(set, data)) {
      found.push_back(std::move(*path));
    }
  }
  SetupDiDestroyDeviceInfoList(set);
  if (!complete) return false;
  paths = std::move(found);
  return true;
}

std::unique_ptr<HidDevice> WindowsHidSystem::Open(const std::string& path,
                                                  const HidOpenMode& mode) {
  const HidOpenFlags flags = OpenFlagsOf(mode);
  // No overlapped flag is given, so the handle does synchronous I/O.
  HANDLE handle =
      CreateFileA(path.c_str(), flags.access, flags.share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD cause = GetLastError();
    NoteFailure(cause == ERROR_ACCESS_DENIED ? HidOpenError::AccessDenied : HidOpenError::Other,
                path, SystemErrorText(cause));
    return nullptr;
  }
  return std::make_unique<WindowsHidDevice>(handle);
}

HidOpenFailure WindowsHidSystem::LastOpenFailure() const {
  std::lock_guard<std::mutex> guard(lock_);
  return failure_;
}

void WindowsHidSystem::NoteFailure(HidOpenError error, const std::string& path,
                                   const std::string& reason) {
  std::lock_guard<std::mutex> guard(lock_);
  // An AccessDenied record is kept over later failures of other kinds until the next
  // ListInterfaces, while a newer AccessDenied replaces it. Example: an open denied on path A,
  // then one that fails otherwise on path B, leaves AccessDenied for A.
  if (failure_.error == HidOpenError::AccessDenied && error != HidOpenError::AccessDenied) return;
  failure_ = {error, path, reason};
}

}  // namespace platform::windows_backend
