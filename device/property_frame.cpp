/*
 * Builds the fixed-layout property buffer. The constructor writes the set GUID, property id and
 * get or set flag, and the setters fill later fields little-endian. Send passes the whole buffer
 * to the device, so the answer overwrites it in place.
 */
#include "device/property_frame.h"

#include <algorithm>
#include <cstring>

PropertyFrame::PropertyFrame(const platform::Guid& set, uint32_t id, bool get, Size size)
    : size_(size == Size::Short ? 32 : kLong) {
  const auto setBytes = platform::GuidBytes(set);
  std::copy(setBytes.begin(), setBytes.end(), bytes_);
  Put(16, id);
  Put(20, get ? platform::kKsPropertyGet : platform::kKsPropertySet);
}

void PropertyFrame::SetCounts(uint32_t a, uint32_t b, uint32_t c) {
  Put(24, a);
  Put(28, b);
  Put(32, c);
}

void PropertyFrame::ClearBody() {
  // Leaves the 24-byte header intact, so for a short frame this clears bytes 24 to 31 only.
  std::memset(bytes_ + kHeader, 0, size_ - kHeader);
}

bool PropertyFrame::Send(platform::VideoDevice* device) {
  return device != nullptr && platform::KsSucceeded(device->DeviceProperty(bytes_, size_));
}

void PropertyFrame::Put(uint32_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t PropertyFrame::Take(uint32_t at) const {
  return uint32_t{bytes_[at]} | uint32_t{bytes_[at + 1]} << 8 | uint32_t{bytes_[at + 2]} << 16 |
         uint32_t{bytes_[at + 3]} << 24;
}
