// tavelin-usbip-camera: the simulated camera as a USB device on 127.0.0.1, for the kernel's
// vhci-hcd to import (the real-kernel bench, scripts/kernel-test). It serves one device life:
// device lists and refused imports are answered as they come, and once an import has been
// served to its end (the host let the device go, or --drop-after pulled it out) it prints what
// it served and exits.
//
//   tavelin-usbip-camera --port N [--faces hid-uvc|uvc|uvc-noex] [--drop-after N]
//
// SIGUSR1 prints the counts so far, so a runner can tell one command's requests from the
// next one's.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sim/camera.h"
#include "sim/virtual_clock.h"
#include "tests/kernel/camera_usb_device.h"
#include "tests/kernel/usbip_connection.h"
#include "tests/kernel/usbip_handshake.h"
#include "tests/kernel/wall_clock_follower.h"

namespace {

volatile sig_atomic_t countsAsked = 0;

void AskForCounts(int) {
  countsAsked = 1;
}

// Without SA_RESTART, so that a wait for the host returns and the counts are printed then.
void CatchCountRequests() {
  struct sigaction action {};
  action.sa_handler = AskForCounts;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
}

int ListenOn(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void PrintCounts(const char* prefix, const kernel_bench::ConnectionCounts& counts, double seconds) {
  std::fprintf(stderr,
               "tavelin-usbip-camera: %s%zu control transfers (%zu of the camera's, %zu "
               "stalled), %zu unlinks in %.1f s\n",
               prefix, counts.controls, counts.cameraRequests, counts.stalls, counts.unlinks,
               seconds);
}

const char* EndText(kernel_bench::ConnectionEnd end) {
  switch (end) {
    case kernel_bench::ConnectionEnd::PeerClosed:
      return "the host let the device go";
    case kernel_bench::ConnectionEnd::Dropped:
      return "dropped the device as asked";
    case kernel_bench::ConnectionEnd::ProtocolError:
      return "a message the device cannot take";
  }
  return "";
}

// The imported device's URBs until the connection ends; then what was served, and the exit
// code: 1 when the host sent what the device cannot take.
int ServeImported(int fd, kernel_bench::CameraUsbDevice& device, sim::VirtualClock& clock,
                  std::optional<size_t> dropAfter) {
  // Small requests answered one at a time: no waiting to fill a segment.
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  kernel_bench::WallClockFollower follower(clock);
  kernel_bench::UsbipConnection* served = nullptr;
  kernel_bench::UsbipConnection::Options options;
  options.dropAfter = dropAfter;
  options.onWait = [&served, &seconds] {
    if (countsAsked == 0 || served == nullptr) return;
    countsAsked = 0;
    PrintCounts("so far ", served->counts(), seconds());
  };
  kernel_bench::UsbipConnection connection(fd, device, follower, options);
  served = &connection;
  std::string detail;
  const kernel_bench::ConnectionEnd end = connection.Serve(detail);
  close(fd);
  std::fprintf(stderr, "tavelin-usbip-camera: %s%s%s\n", EndText(end), detail.empty() ? "" : ": ",
               detail.c_str());
  PrintCounts("", connection.counts(), seconds());
  return end == kernel_bench::ConnectionEnd::ProtocolError ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The simulated TAVELIN camera as a USB/IP device on 127.0.0.1",
               "tavelin-usbip-camera"};
  uint16_t port = 3240;
  std::string facesName = "hid-uvc";
  std::optional<size_t> dropAfter;
  app.add_option("--port", port, "The TCP port to listen on (127.0.0.1)");
  std::vector<std::string> names;
  for (const kernel_bench::NamedCameraFaces& entry : kernel_bench::kServedFaces) {
    names.push_back(entry.name);
  }
  app.add_option("--faces", facesName,
                 "hid-uvc: the video function and the HID interface; uvc: the video function "
                 "alone, its extension unit with the EX controls; uvc-noex: without them")
      ->check(CLI::IsMember(names));
  app.add_option("--drop-after", dropAfter,
                 "Answer N of the camera's requests (feature reports, extension-unit GET_CUR "
                 "and SET_CUR), then close the connection at the next one, as an unplug does");
  CLI11_PARSE(app, argc, argv);

  const int listener = ListenOn(port);
  if (listener < 0) {
    std::fprintf(stderr, "tavelin-usbip-camera: cannot listen on 127.0.0.1:%u: %s\n", port,
                 std::strerror(errno));
    return 1;
  }
  CatchCountRequests();

  sim::VirtualClock clock;
  const std::shared_ptr<sim::Camera> camera = sim::MakeDefaultCamera(clock);
  kernel_bench::CameraUsbDevice device(*camera, *kernel_bench::CameraFacesNamed(facesName));
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "tavelin-usbip-camera: accept: %s\n", std::strerror(errno));
      return 1;
    }
    std::string detail;
    const kernel_bench::Handshake handshake =
        kernel_bench::ServeHandshake(fd, device.Exported(), detail);
    if (handshake != kernel_bench::Handshake::Imported) {
      if (!detail.empty()) std::fprintf(stderr, "tavelin-usbip-camera: %s\n", detail.c_str());
      close(fd);
      continue;
    }
    return ServeImported(fd, device, clock, dropAfter);
  }
}
