// Test tool: takes a named mutex in a process of its own and holds it until killed.
// Usage: hold_named_mutex DIRECTORY NAME [--machine] [--user UID]
//   --machine   the machine-wide placement: the lock file the installation made in DIRECTORY
//   --user UID  run as that user (needs root), to show the lock is shared across users
// On Windows: hold_named_mutex NAME, the mutex of that name in the logon session's namespace.
// Prints "held" once it owns the mutex.

#ifdef _WIN32

#include <windows.h>

#include <cstdio>
#include <memory>

#include "platform/windows/windows_named_mutex.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hold_named_mutex NAME\n");
    return 2;
  }
  platform::windows_backend::WindowsNamedMutexFactory factory;
  bool existed = false;
  auto mutex = factory.CreateOrOpen(argv[1], existed);
  if (!mutex || !mutex->Wait(60000)) {
    std::fprintf(stderr, "hold_named_mutex: cannot take the mutex\n");
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) Sleep(INFINITE);
}

#else

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/linux_named_mutex.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hold_named_mutex DIRECTORY NAME [--machine] [--user UID]\n");
    return 2;
  }
  bool machine = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--machine") == 0) {
      machine = true;
    } else if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc) {
      const auto uid = static_cast<uid_t>(std::strtoul(argv[++i], nullptr, 10));
      if (setgid(uid) != 0 || setuid(uid) != 0) {
        std::fprintf(stderr, "hold_named_mutex: cannot become user %u\n", unsigned{uid});
        return 1;
      }
    }
  }
  using platform::linux_backend::LinuxNamedMutexFactory;
  std::unique_ptr<LinuxNamedMutexFactory> factory =
      machine ? LinuxNamedMutexFactory::ForMachine(argv[1], {})
              : std::make_unique<LinuxNamedMutexFactory>(argv[1]);
  bool existed = false;
  auto mutex = factory->CreateOrOpen(argv[2], existed);
  if (!mutex || !mutex->Wait(60000)) {
    std::fprintf(stderr, "hold_named_mutex: cannot take the mutex\n");
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) pause();
}

#endif
