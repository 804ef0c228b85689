/*
 * Gives the tests named mutexes of this process's own. On Windows a factory puts a per-process
 * prefix ("tavelin-test-<process id>-") in front of every name before handing it to the system
 * factory. On Linux the system factory is rooted in a fresh scratch directory.
 * ProcessMutexDirectory makes that prefix or directory on its first call, and IsolatedMutexes
 * builds one static factory from it.
 */
#include "tests/support/isolated_mutexes.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/windows_named_mutex.h"
#else
#include "platform/linux/linux_named_mutex.h"
#include "tests/support/scratch_directory.h"
#endif

namespace testing_support {

#ifdef _WIN32

namespace {

// Windows names the mutex itself: a prefix of the process's own keeps its names apart.
class PrefixedMutexFactory final : public platform::NamedMutexFactory {
 public:
  std::unique_ptr<platform::NamedMutex> CreateOrOpen(const std::string& name,
                                                     bool& alreadyExisted) override {
    // The prefix already ends in "-", so with process id 1234 the name "lib" becomes
    // "tavelin-test-1234-lib".
    return system_.CreateOrOpen(ProcessMutexDirectory() + name, alreadyExisted);
  }

 private:
  platform::windows_backend::WindowsNamedMutexFactory system_;
};

}  // namespace

const std::string& ProcessMutexDirectory() {
  // A function-local static is computed once, on the first call, so every caller gets the same
  // prefix.
  static const std::string prefix = "tavelin-test-" + std::to_string(GetCurrentProcessId()) + "-";
  return prefix;
}

platform::NamedMutexFactory& IsolatedMutexes() {
  static PrefixedMutexFactory factory;
  return factory;
}

#else

const std::string& ProcessMutexDirectory() {
  // MakeScratchDirectory throws when it cannot make a directory, and the exception then leaves
  // this call.
  static const std::string directory = MakeScratchDirectory("tavelin-test");
  return directory;
}

platform::NamedMutexFactory& IsolatedMutexes() {
  // The factory is built from ProcessMutexDirectory, so the factory and the directory handed to
  // holder processes always agree.
  static platform::linux_backend::LinuxNamedMutexFactory factory(ProcessMutexDirectory());
  return factory;
}

#endif

}  // namespace testing_support
