#pragma once
// Named mutexes of this test process's own, so test programs running side by side never
// contend for the library mutex.

#include <string>

#include "platform/named_mutex.h"

namespace testing_support {

// Where this process's mutexes live, made once per process: on Linux a fresh directory for
// their lock files, on Windows the prefix of their names.
const std::string& ProcessMutexDirectory();

// The system's mutex factory, confined to that directory or prefix.
platform::NamedMutexFactory& IsolatedMutexes();

}  // namespace testing_support
