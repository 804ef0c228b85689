#pragma once
// The one process-wide place the library takes its platform services from.
//
// At start-up it holds the operating system's services. Tests and the command line's
// --simulate point it at the simulated camera before the library is initialised.

#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "platform/hid.h"
#include "platform/named_mutex.h"
#include "platform/video.h"

namespace platform {

// Receives one finished trace line, without a trailing newline.
using TraceSink = std::function<void(std::string_view line)>;

struct Services {
  Clock* clock = nullptr;
  // The camera library's mutexes: shared by every process that uses the camera, whichever user
  // runs it, where the system allows.
  NamedMutexFactory* mutexes = nullptr;
  // Mutexes shared only within the user's logon session (the tool's single-instance lock).
  // Null: none can be had, the tool runs without.
  NamedMutexFactory* sessionMutexes = nullptr;
  HidSystem* hid = nullptr;      // null: this build has no HID backend, no interface is listed
  VideoSystem* video = nullptr;  // null: no video devices are listed
  TraceSink trace;               // empty: trace lines are discarded
  // Called on the thread that opens a camera session, before the video devices are listed,
  // and once for each such call when the session ends (where the video stack needs per-thread
  // set-up, as COM does on Windows). Empty: nothing to do.
  std::function<void()> sessionThreadEnter;
  std::function<void()> sessionThreadLeave;
};

// The services in force. Never has a null clock or library mutex factory.
const Services& CurrentServices();

// Replaces the services; a null clock or mutex factory keeps the current one. Not thread-safe:
// call it before the library is initialised, never while an operation runs.
void InstallServices(const Services& services);

// Back to the operating system's services (tests call it in their tear-down).
void ResetServices();

// Sets only the trace sink of the services in force.
void SetTraceSink(TraceSink sink);

// The operating system's services; each platform backend defines it.
Services SystemServices();

}  // namespace platform
