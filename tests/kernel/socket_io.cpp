/*
 * Blocking helpers that loop read() and send() until a whole buffer has moved, since a stream
 * socket may carry any part of it per call. Both go on after EINTR.
 */
#include "tests/kernel/socket_io.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace kernel_bench {

ReadResult ReadExact(int fd, void* buffer, size_t length,
                     const std::function<void()>& interrupted) {
  auto* at = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < length) {
    const ssize_t got = read(fd, at + done, length - done);
    if (got > 0) {
      done += static_cast<size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) {
      if (interrupted) interrupted();
      continue;
    }
    // A zero read before any byte is a clean close; after some bytes it is Failed, as with 3 of 8
    // bytes and then end of stream.
    return got == 0 && done == 0 ? ReadResult::Closed : ReadResult::Failed;
  }
  return ReadResult::Done;
}

bool WriteAll(int fd, const void* buffer, size_t length) {
  const auto* at = static_cast<const char*>(buffer);
  while (length > 0) {
    // MSG_NOSIGNAL: a peer that has gone is an error to report, not a SIGPIPE to die of.
    const ssize_t sent = send(fd, at, length, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // A zero send is a failure too, so the loop cannot spin without progress.
    if (sent <= 0) return false;
    at += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace kernel_bench
