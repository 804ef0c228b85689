#pragma once
// Another process that holds a named mutex of the test's isolated directory, until killed.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class MutexHolder {
 public:
  // Starts the holder and returns once it owns the mutex; started() tells whether it does.
  explicit MutexHolder(const std::string& name);
  // The same for a machine-wide mutex of directory, taken by a process of another user (uid;
  // -1: this process's own).
  MutexHolder(const std::string& directory, const std::string& name, int uid);
  ~MutexHolder();  // kills the holder if it still runs

  bool started() const { return started_; }
  // Kills the holder with SIGKILL, as a crash would, and reaps it.
  void Kill();

 private:
  void Start(std::vector<std::string> arguments);

  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace testing_support
