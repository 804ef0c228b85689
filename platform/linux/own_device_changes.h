#pragma once
// The device changes this process causes itself: detaching uvcvideo from a camera while the
// library holds it, and attaching it again at exit, make the kernel report the camera's video
// nodes gone and back. Those reports must not start a detection pass of their own (it would
// detach again, be told again, and so for ever), so the notifier leaves out changes below a
// USB device this process changed within the last few seconds.

#include <chrono>
#include <string>

namespace platform::linux_backend {

// How long after a change of our own its reports are ours.
inline constexpr std::chrono::milliseconds kOwnChangeWindow{3000};

// Notes a change to the USB device at sysfsPath (its resolved sysfs directory).
void NoteOwnDeviceChange(const std::string& sysfsPath);

// Whether a device at syspath (a udev syspath) lies below a device changed by this process
// within the window.
bool IsOwnDeviceChange(const std::string& syspath);

}  // namespace platform::linux_backend
