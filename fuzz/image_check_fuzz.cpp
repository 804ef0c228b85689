// Arbitrary bytes as a firmware image file, checked as `tavelin-fw check` and `update` check
// one before they look for a camera. The file lives in memory and is reached through
// /proc/self/fd, so the target runs the real file-reading path without touching a disk. The
// report must describe the file it was given: its size, its stored and computed checksum (over
// the prefix the download loads), its boot header and the identity the detection reads. A
// layout that passes (whatever the checksum says, so that inputs need not get it right) must
// be one the camera library can rewrite: both images inside the file, and the user data in one
// sector inside the file and in the detection's view.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "cli/image_check.h"
#include "fuzz/fuzz_require.h"
#include "transfer/crc32.h"
#include "transfer/image_builder.h"

namespace {

constexpr const char* kTarget = "image_check_fuzz";

// One file in memory, rewritten for every input.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("image_check_fuzz", 0)) {
    fuzz::Require(fd_ >= 0, kTarget, "no memory file");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  const std::string& Holding(const uint8_t* data, size_t size) {
    bool written = ftruncate(fd_, 0) == 0;
    for (size_t done = 0; written && done < size;) {
      const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      written = n > 0;
      done += written ? static_cast<size_t>(n) : 0;
    }
    fuzz::Require(written, kTarget, "cannot write the memory file");
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

uint32_t Read32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool SameIdentity(const ui::ImageIdentity& a, const ui::ImageIdentity& b) {
  return a.bootAddr == b.bootAddr && a.userCodeAddr == b.userCodeAddr &&
         a.userCodeSize == b.userCodeSize && a.userDataAddress == b.userDataAddress &&
         a.blockInView == b.blockInView && a.fwVersion == b.fwVersion && a.pid == b.pid;
}

const cli::ImageCheckItem* Find(const cli::ImageFileReport& report, const char* name) {
  for (const cli::ImageCheckItem& item : report.checks) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

// What the report says of the file, against the file's bytes.
void CheckReport(const cli::ImageFileReport& report, const uint8_t* data, size_t size) {
  fuzz::Require(report.opened && report.openProblem.empty() && report.fileSize == size, kTarget,
                "the file was not read as it is");
  const cli::ImageCheckItem* sizeCheck = Find(report, "size");
  const cli::ImageCheckItem* crc = Find(report, "crc-32");
  const cli::ImageCheckItem* magic = Find(report, "boot header");
  const cli::ImageCheckItem* layout = Find(report, "layout");
  fuzz::Require(sizeCheck && crc && magic && (layout != nullptr) == magic->ok, kTarget,
                "a check missing, or the layout checked without a boot header");
  fuzz::Require(std::all_of(report.checks.begin(), report.checks.end(),
                            [](const cli::ImageCheckItem& item) { return !item.detail.empty(); }),
                kTarget, "a check without its detail");
  fuzz::Require(report.ok == std::all_of(report.checks.begin(), report.checks.end(),
                                         [](const cli::ImageCheckItem& item) { return item.ok; }),
                kTarget, "the verdict differs from the checks");

  fuzz::Require(sizeCheck->ok == (size >= transfer::kImageChecksumSize + kBootHeaderSize &&
                                  size <= transfer::kImageFileLimit),
                kTarget, "size check wrong");
  if (size >= transfer::kImageChecksumSize) {
    const size_t loaded = std::min<size_t>(size, transfer::kImageFileLimit);
    const uint32_t computed = transfer::Crc32(0, data + transfer::kImageChecksumSize,
                                              loaded - transfer::kImageChecksumSize);
    fuzz::Require(report.storedCrc == Read32(data) && report.computedCrc == computed &&
                      crc->ok == (computed == Read32(data)),
                  kTarget, "checksum not the file's");
  } else {
    fuzz::Require(!crc->ok, kTarget, "a file without a checksum passed the checksum");
  }
  uint8_t header[kBootHeaderSize] = {};
  if (size > transfer::kImageChecksumSize) {
    std::copy_n(data + transfer::kImageChecksumSize,
                std::min(size - transfer::kImageChecksumSize, kBootHeaderSize), header);
  }
  fuzz::Require(std::memcmp(report.bootHeader, header, kBootHeaderSize) == 0, kTarget,
                "boot header not the file's");
  fuzz::Require(magic->ok == (header[0] == kBootMagic0 && header[1] == kBootMagic1), kTarget,
                "magic check wrong");
  fuzz::Require(SameIdentity(report.identity, ui::ImageIdentityFromBytes({data, size})), kTarget,
                "identity not the one the detection reads from the same bytes");
}

// What a passed layout promises: the camera library can rewrite the image's user data in place
// and the detection sees the same block.
void CheckLayoutPassed(const cli::ImageFileReport& report, size_t size) {
  const BootHeader header = DecodeBootHeader(report.bootHeader);
  const uint64_t payload =
      std::min<size_t>(size, transfer::kImageFileLimit) - transfer::kImageChecksumSize;
  const uint32_t block = UserDataAddress(header);
  fuzz::Require(report.layout == BootLayout(header), kTarget, "layout not the header's");
  fuzz::Require(UserDataFitsOneSector(block) && block + sizeof(UserDataBlock) <= payload, kTarget,
                "layout passed with the user data outside one sector or the file");
  fuzz::Require(
      uint64_t{header.bootAddr} + header.bootSize <= payload &&
          (report.layout != 2 || uint64_t{header.userCodeAddr} + header.userCodeSize <= payload),
      kTarget, "layout passed with an image running past the file");
  fuzz::Require(report.identity.blockInView && report.identity.userDataAddress == block, kTarget,
                "layout passed with the user data out of the detection's view");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  const cli::ImageFileReport report = cli::CheckImageFile(file.Holding(data, size));
  CheckReport(report, data, size);
  const cli::ImageCheckItem* layout = Find(report, "layout");
  if (layout != nullptr && layout->ok) CheckLayoutPassed(report, size);
  return 0;
}
