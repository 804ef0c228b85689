#pragma once
// Faults of the simulated camera written as text, for the command line's --sim-fault and the
// demo program: support staff rehearsing failures, and tests.
//
//   fail:N        the Nth request fails
//   unplug:N      from the Nth request on the camera is gone (it loses power at that request)
//   stuck-busy    the flash's busy bit never clears
//   worn          every page program clears one bit more than asked
//   no-flash-id   the flash answers its id read (9F) with FF FF FF
//   mutex-held    the library mutex is held elsewhere: every wait for it times out
//
// N counts the requests of the camera's face from 1, as --sim-log lists them: HID feature
// transfers, or the video stack's property requests. With several cameras, FAULT@K is a fault of
// the K-th camera alone (from 0, in the order they are listed; fail and unplug then count that
// camera's requests); without @K a fault is every camera's (fail and unplug count all of them).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class SimBench;

struct InjectedFault {
  enum class Kind { Fail, Unplug, StuckBusy, Worn, NoFlashId, MutexHeld };
  Kind kind;
  size_t request = 0;         // fail and unplug: the request it takes, from 1
  std::optional<int> camera;  // @K: that camera alone
};

// The fault a text names; nothing, with the reason, for anything else.
std::optional<InjectedFault> ParseInjectedFault(std::string_view text, std::string& error);

// Whether the faults hold the library mutex (the bench must be made with
// Options::mutexHeldElsewhere, as it picks its mutexes when it is made).
bool HoldsMutex(const std::vector<InjectedFault>& faults);

// Puts the other faults into the bench's default cameras and the system their face is on. A
// fault of a camera the bench does not have changes nothing.
void ApplyFaults(SimBench& bench, const std::vector<InjectedFault>& faults);

// The grammar, for help texts and error messages.
inline constexpr const char* kInjectedFaultForms =
    "fail:N, unplug:N, stuck-busy, worn, no-flash-id or mutex-held, each with @K for the K-th "
    "camera alone";

}  // namespace sim
