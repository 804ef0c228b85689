// Arbitrary bytes as the start of a firmware image file: the identity the device detection
// reads from it, and the boot header and layout rules it is read with. The identity must hold
// the header's 24-bit fields and, with the user-data block in view, the version and product id
// found there; zeros after the end must read as a shorter file does. The header must come back
// byte for byte from its fields, and where the user data fits one sector, a flash written with
// this header and block must read back as the same identity; where it does not, nothing is
// written.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "device/flash_layout.h"
#include "fuzz/fuzz_require.h"
#include "ui/image_identity.h"

namespace {

constexpr const char* kTarget = "image_identity_fuzz";
constexpr uint32_t k24Bits = 1u << 24;

uint16_t Read16(std::span<const uint8_t> file, size_t at) {
  const auto byte = [&](size_t i) { return at + i < file.size() ? file[at + i] : uint8_t{0}; };
  return static_cast<uint16_t>(byte(0) | byte(1) << 8);
}

bool SameIdentity(const ui::ImageIdentity& a, const ui::ImageIdentity& b) {
  return a.bootAddr == b.bootAddr && a.userCodeAddr == b.userCodeAddr &&
         a.userCodeSize == b.userCodeSize && a.userDataAddress == b.userDataAddress &&
         a.blockInView == b.blockInView && a.fwVersion == b.fwVersion && a.pid == b.pid;
}

void CheckIdentity(std::span<const uint8_t> file, const ui::ImageIdentity& identity) {
  fuzz::Require(identity.bootAddr < k24Bits && identity.userCodeAddr < k24Bits &&
                    identity.userCodeSize < k24Bits,
                kTarget, "a header field wider than 24 bits");
  const size_t block = size_t{ui::kImageFlashOffset} + identity.userDataAddress;
  if (identity.blockInView) {
    fuzz::Require(block + ui::kUserDataReadLength <= ui::kIdentityReadSize, kTarget,
                  "block in view past the bytes the detection reads");
    fuzz::Require(identity.fwVersion == Read16(file, block + offsetof(UserDataBlock, fwVersion)) &&
                      identity.pid == Read16(file, block + offsetof(UserDataBlock, pid)),
                  kTarget, "version or product id not the block's");
  } else {
    fuzz::Require(identity.fwVersion == 0 && identity.pid == 0, kTarget,
                  "version or product id read from a block out of view");
  }
  std::vector<uint8_t> longer(file.begin(), file.end());
  longer.resize(longer.size() + 512, 0);
  fuzz::Require(SameIdentity(ui::ImageIdentityFromBytes(longer), identity), kTarget,
                "zeros after the end read otherwise than a shorter file");
}

// The one-sector rule, said another way: the block's first and last byte in the same 4 KB
// sector, below 0x10000.
bool InOneSector(uint32_t address) {
  const uint64_t last = uint64_t{address} + sizeof(UserDataBlock) - 1;
  return last < kUserDataLimit && address / kFlashSectorSize == last / kFlashSectorSize;
}

void CheckWrittenBack(const BootHeader& header, const UserDataBlock& block) {
  const uint32_t address = UserDataAddress(header);
  fuzz::Require(UserDataFitsOneSector(address) == InOneSector(address), kTarget,
                "the one-sector rule decides otherwise");

  // The flash behind a checksum, as an image file holds it; kept from one input to the next,
  // as allocating and checking it byte by byte would slow the target down most.
  static const std::vector<uint8_t> erased(kUserDataLimit, 0xFF);
  static std::vector<uint8_t> file(ui::kImageFlashOffset + kUserDataLimit);
  const std::span<uint8_t> flash = std::span(file).subspan(ui::kImageFlashOffset);
  std::copy(erased.begin(), erased.end(), flash.begin());
  const bool written = WriteBootConfig(flash, header, block);
  fuzz::Require(written == UserDataFitsOneSector(address), kTarget,
                "a block written outside one sector, or refused inside one");
  if (!written) {
    fuzz::Require(std::memcmp(flash.data(), erased.data(), erased.size()) == 0, kTarget,
                  "a refused write changed the flash");
    return;
  }
  const ui::ImageIdentity identity = ui::ImageIdentityFromBytes(file);
  fuzz::Require(identity.userDataAddress == address && identity.blockInView &&
                    identity.fwVersion == block.fwVersion && identity.pid == block.pid,
                kTarget, "a written block reads back otherwise");
  fuzz::Require(std::memcmp(flash.data() + address, &block, sizeof block) == 0, kTarget,
                "the block's bytes are not where the header puts them");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const ui::ImageIdentity identity = ui::ImageIdentityFromBytes(file);
  CheckIdentity(file, identity);

  uint8_t headerBytes[kBootHeaderSize] = {};
  if (size > ui::kImageFlashOffset) {
    std::copy_n(data + ui::kImageFlashOffset,
                std::min(size - ui::kImageFlashOffset, kBootHeaderSize), headerBytes);
  }
  const BootHeader header = DecodeBootHeader(headerBytes);
  uint8_t encoded[kBootHeaderSize];
  EncodeBootHeader(header, encoded);
  fuzz::Require(std::memcmp(encoded, headerBytes, kBootHeaderSize) == 0, kTarget,
                "a boot header changed on a round trip through its fields");
  fuzz::Require(header.bootAddr == identity.bootAddr &&
                    header.userCodeAddr == identity.userCodeAddr &&
                    header.userCodeSize == identity.userCodeSize &&
                    UserDataAddress(header) == identity.userDataAddress,
                kTarget, "the identity's header fields differ from the header's");
  // Layout 2 (a user-code image) puts the image base at the user code, layout 1 at the boot
  // image; the user data lies 0x2000 behind it.
  const uint32_t base = header.userCodeSize != 0 ? header.userCodeAddr : header.bootAddr;
  fuzz::Require(BootLayout(header) == (header.userCodeSize != 0 ? 2 : 1) &&
                    uint64_t{UserDataAddress(header)} == uint64_t{base} + kUserDataDistance,
                kTarget, "user data not 0x2000 behind the image base of the header's layout");

  // The bytes after the header as a user-data block (zero where the input ends).
  UserDataBlock block{};
  const size_t blockStart = ui::kImageFlashOffset + kBootHeaderSize;
  if (size > blockStart) {
    std::memcpy(&block, data + blockStart, std::min(size - blockStart, sizeof block));
  }
  CheckWrittenBack(header, block);
  return 0;
}
