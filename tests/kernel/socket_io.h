#pragma once
// Whole messages over a stream socket: TCP hands them over in pieces of its own choosing.

#include <cstddef>
#include <functional>

namespace kernel_bench {

enum class ReadResult {
  Done,    // every byte asked for
  Closed,  // the peer closed the connection before the first byte
  Failed,  // an error, or the connection closed in the middle of the message
};

// Reads exactly `length` bytes. A read that a signal interrupts calls `interrupted` (when
// given) and goes on.
ReadResult ReadExact(int fd, void* buffer, size_t length,
                     const std::function<void()>& interrupted = {});

// Writes every byte; false when the connection is gone.
bool WriteAll(int fd, const void* buffer, size_t length);

}  // namespace kernel_bench
