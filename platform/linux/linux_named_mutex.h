#pragma once
// Named mutexes across processes: a lock file per name with open-file-description locks.
//
// Byte 0 of the file is the ownership lock, byte 1 the presence lock that every open handle
// holds shared (so "already existed" means some handle, here or in another process, is open).
// The kernel drops both when a process dies, so a crashed owner never locks others out.
// Inside one process all handles of a name share one entry that tracks the owning thread and
// its recursion count, as a thread-owned mutex does.
//
// Where the lock files live decides who shares a mutex:
//   - per logon session: $XDG_RUNTIME_DIR, the user's own; without it a directory of the
//     user's own under /tmp (made 0700, and refused when someone else owns it or may write
//     into it), never a file other users could make first;
//   - for the whole machine: a directory the installation made, root's and not writable by
//     others (/run/tavelin, from packaging/tavelin-tmpfiles.conf), holding lock files it made
//     readable and writable for all. Nobody can replace or remove such a file; any process may
//     take the lock, as any process may take a system-wide mutex. A lock file missing there is
//     made only by root; otherwise the name falls back to the session's directory.

#include <string>

#include "platform/named_mutex.h"

namespace platform::linux_backend {

// The machine-wide directory the installation makes.
inline constexpr const char* kSystemLockDirectory = "/run/tavelin";

class LinuxNamedMutexFactory final : public NamedMutexFactory {
 public:
  // Lock files live in directory, made there as needed.
  explicit LinuxNamedMutexFactory(std::string directory);

  // Per user and logon session (see above). Null when no safe directory can be had.
  static std::unique_ptr<LinuxNamedMutexFactory> ForSession();
  // For every process of the machine, in systemDirectory; names without a lock file there
  // that cannot be made fall back to fallbackDirectory.
  static std::unique_ptr<LinuxNamedMutexFactory> ForMachine(std::string systemDirectory,
                                                            std::string fallbackDirectory);

  std::unique_ptr<NamedMutex> CreateOrOpen(const std::string& name, bool& alreadyExisted) override;

  // The lock file that stands for name (in the machine-wide directory for such a factory).
  std::string LockFilePath(const std::string& name) const;
  const std::string& directory() const { return directory_; }

 private:
  LinuxNamedMutexFactory(std::string directory, std::string fallbackDirectory, bool machineWide);

  std::string directory_;
  std::string fallbackDirectory_;  // machine-wide factories only
  bool machineWide_ = false;
};

// The per-user directory under tmpRoot used when there is no $XDG_RUNTIME_DIR: made with mode
// 0700, or taken when it exists as a directory of this user's that no one else may write into.
// Empty when neither is possible.
std::string PrivateTemporaryDirectory(const std::string& tmpRoot = "/tmp");

}  // namespace platform::linux_backend
