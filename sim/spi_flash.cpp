// The SPI NOR flash model: one transaction per chip-select assertion, commands run at release.

#include "sim/spi_flash.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_io.h"

namespace sim {
namespace {

// These are the opcodes Commit and Receive act on. Any other first byte is ignored at release, and
// reads after it float.
constexpr uint8_t kOpWriteStatus = 0x01;
constexpr uint8_t kOpPageProgram = 0x02;
constexpr uint8_t kOpRead = 0x03;
constexpr uint8_t kOpWriteDisable = 0x04;
constexpr uint8_t kOpReadStatus = 0x05;
constexpr uint8_t kOpWriteEnable = 0x06;
constexpr uint8_t kOpReadId = 0x9F;
constexpr uint8_t kOpSectorErase = 0x20;

// The busy bit is never stored: SetStatus strips it and status() adds it from the live cycle.
constexpr uint8_t kStatusBusy = 0x01;
constexpr uint8_t kStatusWel = 0x02;
// Either bit blocks page program and sector erase across the whole array. Write Status is not
// blocked.
constexpr uint8_t kStatusProtect = 0x0C;  // BP0 and BP1
constexpr uint32_t kSectorSize = 4096;
constexpr uint8_t kFloating = 0xFF;  // what the host reads when the part drives nothing

// The 24-bit address of a command in bytes 1..3.
uint32_t CommandAddress(const std::vector<uint8_t>& sent) {
  // Callers check that at least four bytes were sent. 03 01 02 03 gives address 0x010203.
  return (uint32_t{sent[1]} << 16) | (uint32_t{sent[2]} << 8) | sent[3];
}

}  // namespace

// The array starts erased, with every byte 0xFF.
SpiFlash::SpiFlash(const FlashPart& part, VirtualClock& clock)
    : part_(part),
      clock_(clock),
      memory_(part.capacity, 0xFF),
      jedecId_{part.jedecId[0], part.jedecId[1], part.jedecId[2]} {}

// Busy while the virtual milliseconds since the start are fewer than the length, so a length of 0
// ends at once.
bool SpiFlash::InCycle() const {
  return cycle_ != Cycle::None && clock_.TickCount() - cycleStart_ < cycleLength_;
}

bool SpiFlash::Busy() const {
  return stuckBusy_ || InCycle();
}

// The stored status is returned while a cycle runs. Once it ends, WEL clears, and a status write
// brings in the pending upper six bits. Stored 0x02 with pending 0x0C gives 0x0E, then 0x0C once
// WEL is cleared.
uint8_t SpiFlash::SettledStatus() const {
  uint8_t status = status_;
  if (cycle_ == Cycle::None || InCycle()) return status;
  if (cycle_ == Cycle::StatusWrite) {
    status = static_cast<uint8_t>((status & 0x03) | (pendingStatus_ & 0xFC));
  }
  return static_cast<uint8_t>(status & ~kStatusWel);
}

// Called at every bus event, so a cycle that has finished leaves its effect on status_ before the
// next command is judged.
void SpiFlash::Settle() {
  status_ = SettledStatus();
  if (cycle_ != Cycle::None && !InCycle()) cycle_ = Cycle::None;
}

void SpiFlash::StartCycle(Cycle cycle, uint32_t lengthMs) {
  cycle_ = cycle;
  cycleStart_ = clock_.TickCount();
  cycleLength_ = lengthMs;
}

uint8_t SpiFlash::status() const {
  return static_cast<uint8_t>(SettledStatus() | (Busy() ? kStatusBusy : 0));
}

// Settles first so a finished status write cannot later overwrite the value set here.
void SpiFlash::SetStatus(uint8_t status) {
  Settle();
  status_ = static_cast<uint8_t>(status & ~kStatusBusy);
}

// Only the first byte of a transaction is checked. While busy, anything but Read Status makes the
// whole transaction ignored until Deselect.
void SpiFlash::Send(const uint8_t* bytes, size_t length) {
  if (length == 0 || ignored_) return;
  if (sent_.empty()) {
    Settle();
    if (Busy() && bytes[0] != kOpReadStatus) {
      ignored_ = true;
      return;
    }
  }
  sent_.insert(sent_.end(), bytes, bytes + length);
}

// readCount_ runs across every Receive of one transaction. Read Status is evaluated for each byte,
// so polling within one transaction sees busy clear as the clock moves on.
void SpiFlash::Receive(uint8_t* bytes, size_t length) {
  Settle();
  if (sent_.empty()) ignored_ = true;  // clocks without an opcode: nothing the part answers
  for (size_t i = 0; i < length; ++i, ++readCount_) {
    uint8_t value = kFloating;
    if (!ignored_) {
      switch (sent_[0]) {
        case kOpReadStatus:
          value = status();
          break;
        case kOpReadId:
          // Read Id answers three bytes; later ones float.
          if (readCount_ < 3) value = jedecId_[readCount_];
          break;
        case kOpRead:
          if (sent_.size() >= 4) {
            // The address wraps at the capacity: a read from capacity − 1 gives its second byte
            // from address 0.
            value = memory_[(CommandAddress(sent_) + readCount_) % part_.capacity];
          }
          break;
        default:
          break;
      }
    }
    bytes[i] = value;
  }
}

// Commands take effect only here, at release, and only if the transaction was not ignored.
void SpiFlash::Deselect() {
  Settle();
  if (!ignored_ && !sent_.empty()) Commit();
  sent_.clear();
  readCount_ = 0;
  ignored_ = false;
}

// An unfinished status write is dropped, and WEL clears. The array keeps its contents, since
// programs and erases are applied at commit and the cycle only models the busy time.
void SpiFlash::PowerLoss() {
  Settle();
  sent_.clear();
  readCount_ = 0;
  ignored_ = false;
  cycle_ = Cycle::None;
  status_ = static_cast<uint8_t>(status_ & ~kStatusWel);
}

// WEL and protection are sampled before anything changes. Commit never clears WEL; it goes when
// the started cycle settles. Page program needs the opcode, three address bytes and at least one
// data byte.
void SpiFlash::Commit() {
  const bool wel = (status_ & kStatusWel) != 0;
  const bool protectedArray = (status_ & kStatusProtect) != 0;
  switch (sent_[0]) {
    case kOpWriteEnable:
      if (sent_.size() == 1) status_ |= kStatusWel;
      break;
    case kOpWriteDisable:
      if (sent_.size() == 1) status_ &= static_cast<uint8_t>(~kStatusWel);
      break;
    case kOpWriteStatus:
      if (sent_.size() == 2 && wel) {
        pendingStatus_ = sent_[1];
        StartCycle(Cycle::StatusWrite, timing_.statusWriteBusyMs);
      }
      break;
    case kOpPageProgram:
      if (sent_.size() >= 5 && wel && !protectedArray) {
        Program(CommandAddress(sent_), sent_.data() + 4, sent_.size() - 4);
        StartCycle(Cycle::Program, timing_.programBusyMs);
      }
      break;
    case kOpSectorErase:
      if (sent_.size() == 4 && wel && !protectedArray) {
        // Rounds down to the sector start: 0x012345 gives 0x012000.
        const uint32_t sector = (CommandAddress(sent_) % part_.capacity) & ~(kSectorSize - 1);
        std::fill_n(memory_.begin() + sector, kSectorSize, uint8_t{0xFF});
        StartCycle(Cycle::Erase, timing_.eraseBusyMs);
      }
      break;
    default:  // reads leave nothing to do; unknown opcodes are ignored
      break;
  }
}

// The page buffer starts at all ones and takes the data from the address's place in the page
// on, wrapping at the page end (later bytes replace earlier ones); programming ANDs it in.
void SpiFlash::Program(uint32_t address, const uint8_t* data, size_t length) {
  // The mask needs a power-of-two page size. With a 256-byte page, 32 bytes at 0x1F0 fill
  // 0x1F0–0x1FF, and the last 16 wrap to 0x100–0x10F.
  const uint32_t page = part_.pageSize;
  address %= part_.capacity;
  const uint32_t base = address & ~(page - 1);
  std::vector<uint8_t> buffer(page, 0xFF);
  for (size_t i = 0; i < length; ++i) buffer[(address - base + i) % page] = data[i];
  for (uint32_t i = 0; i < page; ++i) memory_[base + i] &= buffer[i];
  // Clears one bit: the lowest set bit of the first non-zero byte, searched from the address's
  // place in the page and wrapping.
  if (corruptPrograms_) {
    for (uint32_t i = 0; i < page; ++i) {
      const uint32_t at = (address - base + i) % page;
      if (memory_[base + at] != 0) {
        // x & (x − 1) clears the lowest set bit: 0x0C becomes 0x08.
        memory_[base + at] &= static_cast<uint8_t>(memory_[base + at] - 1);  // lowest set bit
        break;
      }
    }
  }
}

void SpiFlash::SetIdentification(const uint8_t id[3]) {
  jedecId_[0] = id[0];
  jedecId_[1] = id[1];
  jedecId_[2] = id[2];
}

// Every failure leaves the array as it was and sets error.
bool SpiFlash::Load(const std::string& path, std::string& error) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // One byte more than the capacity tells a longer file from one of the right size.
  std::vector<uint8_t> contents(size_t{part_.capacity} + 1);
  const size_t count = std::fread(contents.data(), 1, contents.size(), file);
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    error = "cannot read " + path;
    return false;
  }
  if (count != part_.capacity) {
    const std::string size = count > part_.capacity ? "more than " + std::to_string(part_.capacity)
                                                    : std::to_string(count);
    error = path + " holds " + size + " bytes; the " + std::string(part_.name) + " flash holds " +
            std::to_string(part_.capacity);
    return false;
  }
  contents.pop_back();
  memory_ = std::move(contents);
  return true;
}

bool SpiFlash::Save(const std::string& path, std::string& error) const {
  std::FILE* file = platform::OpenFile(path, "wb");
  if (file == nullptr) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const size_t count = std::fwrite(memory_.data(), 1, memory_.size(), file);
  // Checked because buffered data can still fail to reach the file at close.
  const bool closed = std::fclose(file) == 0;
  if (count != memory_.size() || !closed) {
    error = "cannot write " + path + ": " + std::to_string(count) + " of " +
            std::to_string(memory_.size()) + " bytes written";
    return false;
  }
  return true;
}

}  // namespace sim
