// The Linux build's platform services.

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/linux/hidraw_system.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_named_mutex.h"
#include "platform/linux/uvc_video_system.h"
#include "platform/services.h"

namespace platform {
namespace {

// TAVELIN_SYSFS_ROOT and TAVELIN_DEV_ROOT move the hidraw view (and the video functions' sysfs)
// onto another tree, so that the tool can be run end to end against a test tree and its served
// device nodes.
linux_backend::HidrawRoots HidrawRootsFromEnvironment() {
  linux_backend::HidrawRoots roots;
  if (const char* sysfs = std::getenv("TAVELIN_SYSFS_ROOT"); sysfs != nullptr && *sysfs != '\0') {
    roots.sysfs = sysfs;
  }
  if (const char* dev = std::getenv("TAVELIN_DEV_ROOT"); dev != nullptr && *dev != '\0') {
    roots.dev = dev;
  }
  return roots;
}

// The camera library's mutex is shared by every process of the machine; the tool's own
// single-instance mutex only within the logon session. TAVELIN_LOCK_DIR moves the machine-wide
// directory (for tests and for trying a build without installing it).
std::unique_ptr<linux_backend::LinuxNamedMutexFactory> MachineMutexes(
    const linux_backend::LinuxNamedMutexFactory* session) {
  const char* override = std::getenv("TAVELIN_LOCK_DIR");
  std::string directory = (override != nullptr && *override != '\0')
                              ? std::string(override)
                              : std::string(linux_backend::kSystemLockDirectory);
  // A missing machine-wide lock falls back to the session's directory.
  return linux_backend::LinuxNamedMutexFactory::ForMachine(
      std::move(directory), session != nullptr ? session->directory() : std::string());
}

}  // namespace

Services SystemServices() {
  static linux_backend::LinuxClock clock;
  static const std::unique_ptr<linux_backend::LinuxNamedMutexFactory> session =
      linux_backend::LinuxNamedMutexFactory::ForSession();
  static const std::unique_ptr<linux_backend::LinuxNamedMutexFactory> machine =
      MachineMutexes(session.get());
  static linux_backend::HidrawSystem hid(HidrawRootsFromEnvironment());
  static linux_backend::UvcVideoSystem video(
      linux_backend::UvcRoots{HidrawRootsFromEnvironment().sysfs});
  Services services;
  services.clock = &clock;
  services.mutexes = machine.get();
  services.sessionMutexes = session.get();
  services.hid = &hid;
  services.video = &video;
  return services;
}

}  // namespace platform
