// tavelin-usbip-attach: hands a device served on 127.0.0.1 to the kernel's vhci-hcd, as
// `usbip attach` does, for the real-kernel bench's guest (which has no usbip tools): connect,
// import the device by its bus id, and give the connected socket to the kernel through
// vhci-hcd's attach file ("port socket devid speed"). The kernel keeps the socket; this
// program's own descriptor may close.
//
//   tavelin-usbip-attach --port N --vhci-port P [--bus-id 1-1] [--wait S]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "tests/kernel/socket_io.h"
#include "tests/kernel/usbip_protocol.h"

namespace {

// A connection to the server, tried again every 50 ms while the server may still be starting.
int ConnectTo(uint16_t port, double waitSeconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    const int cause = errno;
    close(fd);
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = cause;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "tavelin-usbip-attach: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Attach a USB/IP device on 127.0.0.1 to vhci-hcd", "tavelin-usbip-attach"};
  uint16_t port = 3240;
  unsigned vhciPort = 0;
  std::string busId = "1-1";
  std::string vhci = "/sys/devices/platform/vhci_hcd.0";
  double waitSeconds = 10;
  app.add_option("--port", port, "The server's TCP port")->required();
  app.add_option("--vhci-port", vhciPort,
                 "The vhci-hcd port to attach to (its high-speed ports come first, from 0)")
      ->required();
  app.add_option("--bus-id", busId, "The bus id of the device to import");
  app.add_option("--vhci", vhci, "vhci-hcd's sysfs directory");
  app.add_option("--wait", waitSeconds, "How long to wait for the server to listen, in seconds");
  CLI11_PARSE(app, argc, argv);

  const int fd = ConnectTo(port, waitSeconds);
  if (fd < 0)
    return Fail("cannot connect to 127.0.0.1:" + std::to_string(port) + ": " +
                std::strerror(errno));

  const std::vector<uint8_t> request = kernel_bench::EncodeImportRequest(busId);
  uint8_t header[kernel_bench::kOpHeaderSize];
  if (!kernel_bench::WriteAll(fd, request.data(), request.size()) ||
      kernel_bench::ReadExact(fd, header, sizeof header) != kernel_bench::ReadResult::Done) {
    return Fail("the server closed the connection during the import");
  }
  const kernel_bench::OpHeader reply = kernel_bench::DecodeOpHeader(header);
  if (reply.code != kernel_bench::kOpRepImport || reply.status != 0) {
    return Fail("the server refused to export " + busId);
  }
  uint8_t record[kernel_bench::kDeviceRecordSize];
  if (kernel_bench::ReadExact(fd, record, sizeof record) != kernel_bench::ReadResult::Done) {
    return Fail("the server's import reply is cut short");
  }
  const kernel_bench::ExportedDevice device = kernel_bench::DecodeDeviceRecord(record);

  std::ofstream attach(vhci + "/attach");
  attach << vhciPort << ' ' << fd << ' ' << device.devid() << ' ' << device.speed << std::flush;
  if (!attach) return Fail("the kernel refused the attach through " + vhci + "/attach");
  std::printf("attached %s (%04x:%04x) on vhci port %u\n", device.busId.c_str(), device.idVendor,
              device.idProduct, vhciPort);
  return 0;
}
