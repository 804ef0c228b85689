#pragma once
// Fresh directories for tests, under the system's folder for temporary files.

#include <string>

namespace testing_support {

// Makes "<temporary folder>/<prefix>-<random>" and returns its path (UTF-8); throws
// std::runtime_error when no such directory can be made.
std::string MakeScratchDirectory(const std::string& prefix);

// A fresh directory, removed with everything in it at the end of its scope.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& prefix);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  bool made() const { return !path_.empty(); }
  // A path inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testing_support
