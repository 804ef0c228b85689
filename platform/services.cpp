/*
 * Keeps one process-wide Services value, built from SystemServices on first use, which the other
 * functions read, replace, reset or update in part.
 */
#include "platform/services.h"

#include <utility>

namespace platform {
namespace {

Services& Current() {
  static Services services = SystemServices();
  return services;
}

}  // namespace

const Services& CurrentServices() {
  return Current();
}

void InstallServices(const Services& services) {
  Services& current = Current();
  Services next = services;
  // A null clock or mutex factory falls back to the current one, keeping CurrentServices' no-null
  // promise.
  if (next.clock == nullptr) next.clock = current.clock;
  if (next.mutexes == nullptr) next.mutexes = current.mutexes;
  if (next.sessionMutexes == nullptr) next.sessionMutexes = current.sessionMutexes;
  current = std::move(next);
}

void ResetServices() {
  Current() = SystemServices();
}

void SetTraceSink(TraceSink sink) {
  Current().trace = std::move(sink);
}

}  // namespace platform
