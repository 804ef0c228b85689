#pragma once
// Named mutexes as Windows has them: CreateMutexA with the name, in the logon session's
// namespace, where every process of the session that uses the same name shares it (the camera
// maker's own programs included). A Windows mutex is thread-owned and recursive already; a
// holder that dies leaves it abandoned, and the next wait takes it over instead of timing out.

#include "platform/named_mutex.h"

namespace platform::windows_backend {

class WindowsNamedMutexFactory final : public NamedMutexFactory {
 public:
  std::unique_ptr<NamedMutex> CreateOrOpen(const std::string& name, bool& alreadyExisted) override;
};

}  // namespace platform::windows_backend
