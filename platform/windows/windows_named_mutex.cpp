#include "platform/windows/windows_named_mutex.h"

#include <windows.h>

#include <thread>

namespace platform::windows_backend {
namespace {

class WindowsNamedMutex final : public NamedMutex {
 public:
  explicit WindowsNamedMutex(HANDLE handle) : handle_(handle) {}

  // Windows keeps a closed handle's ownership with the thread until it ends; the interface
  // promises that closing releases it, so the levels this thread took through this handle are
  // given back first.
  ~WindowsNamedMutex() override {
    if (owner_ == std::this_thread::get_id()) {
      for (; heldHere_ > 0; --heldHere_) ReleaseMutex(handle_);
    }
    CloseHandle(handle_);
  }

  bool Wait(uint32_t timeoutMs) override {
    switch (WaitForSingleObject(handle_, timeoutMs)) {
      case WAIT_OBJECT_0:
      case WAIT_ABANDONED:  // its holder died: the mutex is ours now, and the state it guarded
                            // is a device transaction, which the next one starts afresh
        owner_ = std::this_thread::get_id();
        ++heldHere_;
        return true;
      default:
        return false;
    }
  }

  bool Release() override {
    if (!ReleaseMutex(handle_)) return false;
    if (heldHere_ > 0 && owner_ == std::this_thread::get_id()) --heldHere_;
    return true;
  }

 private:
  HANDLE handle_;
  std::thread::id owner_;  // the thread that took it last through this handle
  unsigned heldHere_ = 0;  // waits through this handle not yet released
};

}  // namespace

std::unique_ptr<NamedMutex> WindowsNamedMutexFactory::CreateOrOpen(const std::string& name,
                                                                   bool& alreadyExisted) {
  SetLastError(ERROR_SUCCESS);
  HANDLE handle = CreateMutexA(nullptr, FALSE, name.c_str());
  if (handle == nullptr) return nullptr;
  alreadyExisted = GetLastError() == ERROR_ALREADY_EXISTS;
  return std::make_unique<WindowsNamedMutex>(handle);
}

}  // namespace platform::windows_backend
