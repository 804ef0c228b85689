#include "platform/linux/linux_named_mutex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::linux_backend {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Takes or drops an OFD lock on one byte; non-blocking unless wait is set.
bool SetByteLock(int fd, off_t byte, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  lock.l_pid = 0;
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

constexpr off_t kOwnershipByte = 0;
constexpr off_t kPresenceByte = 1;

// One per name per process, shared by all handles of that name.
struct Entry {
  std::string path;
  int fd = -1;
  std::mutex lock;
  std::condition_variable released;
  std::thread::id owner;
  unsigned recursion = 0;

  ~Entry() {
    if (fd >= 0) close(fd);
  }
};

struct Registry {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<Entry>> entries;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Opens the lock file (making it when mayCreate) and takes the presence lock; created tells
// whether no other handle anywhere had it open.
std::shared_ptr<Entry> OpenEntry(const std::string& path, bool mayCreate, bool& created) {
  const int fd =
      open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (mayCreate ? O_CREAT : 0), 0666);
  if (fd < 0) return nullptr;
  // A lock file made here must not keep out other users' processes that share the directory.
  if (mayCreate) fchmod(fd, 0666);
  auto entry = std::make_shared<Entry>();
  entry->path = path;
  entry->fd = fd;
  created = SetByteLock(fd, kPresenceByte, F_WRLCK, false);
  // Downgrading (or waiting out another opener's brief exclusive hold) leaves a shared lock.
  if (!SetByteLock(fd, kPresenceByte, F_RDLCK, true)) return nullptr;
  return entry;
}

class LinuxNamedMutex final : public NamedMutex {
 public:
  explicit LinuxNamedMutex(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}

  ~LinuxNamedMutex() override {
    std::lock_guard<std::mutex> guard(entry_->lock);
    if (entry_->owner == std::this_thread::get_id() && heldHere_ > 0) {
      entry_->recursion -= std::min(entry_->recursion, heldHere_);
      if (entry_->recursion == 0) DropOwnership();
    }
  }

  bool Wait(uint32_t timeoutMs) override {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(entry_->lock);
    for (;;) {
      if (entry_->owner == self) {
        ++entry_->recursion;
        ++heldHere_;
        return true;
      }
      if (entry_->owner == std::thread::id()) {
        if (SetByteLock(entry_->fd, kOwnershipByte, F_WRLCK, false)) {
          entry_->owner = self;
          entry_->recursion = 1;
          ++heldHere_;
          return true;
        }
        if (errno != EAGAIN && errno != EACCES) return false;
        // Another process owns it: poll, since a file lock has no timed wait.
        const auto now = SteadyClock::now();
        if (now >= deadline) return false;
        entry_->released.wait_until(guard, std::min(deadline, now + std::chrono::milliseconds(1)));
        continue;
      }
      // Another thread of this process owns it.
      if (entry_->released.wait_until(guard, deadline) == std::cv_status::timeout &&
          entry_->owner != std::thread::id()) {
        return false;
      }
    }
  }

  bool Release() override {
    std::lock_guard<std::mutex> guard(entry_->lock);
    if (entry_->owner != std::this_thread::get_id() || entry_->recursion == 0) return false;
    if (heldHere_ > 0) --heldHere_;
    if (--entry_->recursion == 0) DropOwnership();
    return true;
  }

 private:
  void DropOwnership() {
    SetByteLock(entry_->fd, kOwnershipByte, F_UNLCK, false);
    entry_->owner = std::thread::id();
    entry_->released.notify_all();
  }

  std::shared_ptr<Entry> entry_;
  unsigned heldHere_ = 0;  // waits through this handle not yet released
};

std::string SanitisedFileName(const std::string& name) {
  std::string out = "tavelin-mutex-";
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.';
    out += plain ? c : '_';
  }
  return out;
}

}  // namespace

std::string PrivateTemporaryDirectory(const std::string& tmpRoot) {
  const uid_t user = geteuid();
  const std::string directory = tmpRoot + "/tavelin-" + std::to_string(user);
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  // lstat: a link planted there by someone else is not followed.
  if (lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user ||
      (info.st_mode & 0077) != 0) {
    return {};
  }
  return directory;
}

LinuxNamedMutexFactory::LinuxNamedMutexFactory(std::string directory)
    : LinuxNamedMutexFactory(std::move(directory), {}, false) {}

LinuxNamedMutexFactory::LinuxNamedMutexFactory(std::string directory, std::string fallbackDirectory,
                                               bool machineWide)
    : directory_(std::move(directory)),
      fallbackDirectory_(std::move(fallbackDirectory)),
      machineWide_(machineWide) {}

std::unique_ptr<LinuxNamedMutexFactory> LinuxNamedMutexFactory::ForSession() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string directory =
      (runtime != nullptr && *runtime != '\0') ? std::string(runtime) : PrivateTemporaryDirectory();
  if (directory.empty()) return nullptr;
  return std::make_unique<LinuxNamedMutexFactory>(std::move(directory));
}

std::unique_ptr<LinuxNamedMutexFactory> LinuxNamedMutexFactory::ForMachine(
    std::string systemDirectory, std::string fallbackDirectory) {
  return std::unique_ptr<LinuxNamedMutexFactory>(
      new LinuxNamedMutexFactory(std::move(systemDirectory), std::move(fallbackDirectory), true));
}

std::string LinuxNamedMutexFactory::LockFilePath(const std::string& name) const {
  return directory_ + "/" + SanitisedFileName(name);
}

std::unique_ptr<NamedMutex> LinuxNamedMutexFactory::CreateOrOpen(const std::string& name,
                                                                 bool& alreadyExisted) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // The machine-wide lock file as the installation made it; only root may make a missing one
  // (the directory lets no one else). Then the session's own directory.
  std::vector<std::pair<std::string, bool>> places = {
      {LockFilePath(name), !machineWide_ || geteuid() == 0}};
  if (machineWide_ && !fallbackDirectory_.empty()) {
    places.emplace_back(fallbackDirectory_ + "/" + SanitisedFileName(name), true);
  }
  for (const auto& [path, mayCreate] : places) {
    if (auto existing = registry.entries[path].lock()) {
      alreadyExisted = true;
      return std::make_unique<LinuxNamedMutex>(std::move(existing));
    }
    bool created = false;
    auto entry = OpenEntry(path, mayCreate, created);
    if (!entry) continue;
    alreadyExisted = !created;
    registry.entries[path] = entry;
    return std::make_unique<LinuxNamedMutex>(std::move(entry));
  }
  return nullptr;
}

}  // namespace platform::linux_backend
