#pragma once
// Another process that holds a named mutex of the test's isolated directory (on Windows, a name
// with the test process's own prefix), until killed.

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <string>
#include <vector>

namespace testing_support {

class MutexHolder {
 public:
  // Starts the holder and returns once it owns the mutex; started() tells whether it does.
  explicit MutexHolder(const std::string& name);
#ifndef _WIN32
  // The same for a machine-wide mutex of directory, taken by a process of another user (uid;
  // -1: this process's own).
  MutexHolder(const std::string& directory, const std::string& name, int uid);
#endif
  ~MutexHolder();  // kills the holder if it still runs

  bool started() const {
    return started_;
  }
  // Kills the holder as a crash would (SIGKILL; TerminateProcess on Windows) and waits for it to
  // be gone.
  void Kill();

 private:
  void Start(std::vector<std::string> arguments);

#ifdef _WIN32
  void* process_ = nullptr;  // the holder's process handle
#else
  pid_t pid_ = -1;
#endif
  bool started_ = false;
};

}  // namespace testing_support
