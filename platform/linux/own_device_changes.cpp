/*
 * Keeps, under one mutex, a map from a changed USB device's sysfs path to the moment its window
 * ends. Noting a change sets or renews that time, and each query drops the expired entries it
 * passes before it matches.
 */
#include "platform/linux/own_device_changes.h"

#include <map>
#include <mutex>

namespace platform::linux_backend {
namespace {

using Clock = std::chrono::steady_clock;

struct OwnChanges {
  std::mutex lock;
  std::map<std::string, Clock::time_point> until;  // by sysfs path
};

OwnChanges& Changes() {
  static OwnChanges changes;
  return changes;
}

}  // namespace

void NoteOwnDeviceChange(const std::string& sysfsPath) {
  if (sysfsPath.empty()) return;
  OwnChanges& changes = Changes();
  std::lock_guard<std::mutex> guard(changes.lock);
  changes.until[sysfsPath] = Clock::now() + kOwnChangeWindow;
}

bool IsOwnDeviceChange(const std::string& syspath) {
  OwnChanges& changes = Changes();
  std::lock_guard<std::mutex> guard(changes.lock);
  const Clock::time_point now = Clock::now();
  for (auto it = changes.until.begin(); it != changes.until.end();) {
    if (it->second < now) {
      it = changes.until.erase(it);
      continue;
    }
    const std::string& device = it->first;
    // Matches the device itself or a path below it: after noting .../1-1, the path .../1-1/1-1:1.0
    // matches but .../1-10 does not, because the next character must be '/'.
    const bool below = syspath.compare(0, device.size(), device) == 0 &&
                       (syspath.size() == device.size() || syspath[device.size()] == '/');
    if (below) return true;
    ++it;
  }
  return false;
}

}  // namespace platform::linux_backend
