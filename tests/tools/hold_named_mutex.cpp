// Test tool: takes a named mutex in a process of its own and holds it until killed.
// Usage: hold_named_mutex DIRECTORY NAME [--machine] [--user UID]
//   --machine   the machine-wide placement: the lock file the installation made in DIRECTORY
//   --user UID  run as that user (needs root), to show the lock is shared across users
// Prints "held" once it owns the mutex.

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
