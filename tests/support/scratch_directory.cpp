/*
 * Makes directories under the system's temporary folder, each named from a prefix and a random
 * number, trying new numbers until one is not yet taken. ScratchDirectory owns one such directory
 * and removes it, with everything in it, when destroyed. If no directory can be made, it keeps an
 * empty path, which made() reports and the destructor skips.
 */
#include "tests/support/scratch_directory.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/file_io.h"

namespace testing_support {

std::string MakeScratchDirectory(const std::string& prefix) {
  std::error_code error;
  const std::filesystem::path root = std::filesystem::temp_directory_path(error);
  if (error) throw std::runtime_error("no folder for temporary files: " + error.message());
  std::random_device seed;
  std::mt19937_64 random(seed());
  // A name that already exists makes create_directory return false with no error, and the loop
  // tries another number; 100 collisions in a row end in the exception below.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        root / (prefix + "-" + std::to_string(random() % 1000000000));
    // create_directory fails on an existing directory only through its result.
    if (std::filesystem::create_directory(candidate, error)) {
      // With forward slashes, as the tests join names to it.
      const std::u8string text = candidate.generic_u8string();
      return std::string(text.begin(), text.end());
    }
    // Any real error stops the loop at once instead of being retried.
    if (error) throw std::runtime_error("cannot make a directory: " + error.message());
  }
  throw std::runtime_error("cannot make a fresh directory for " + prefix);
}

ScratchDirectory::ScratchDirectory(const std::string& prefix) {
  try {
    path_ = MakeScratchDirectory(prefix);
  } catch (const std::runtime_error&) {
    // An empty path marks the failure for made() and the destructor.
    path_.clear();
  }
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Errors are dropped, so the destructor never throws.
  if (!path_.empty()) std::filesystem::remove_all(platform::PathFromUtf8(path_), ignored);
}

}  // namespace testing_support
