/*
 * Turns the simulated video stack's request log into the one-line texts that the tests compare,
 * and Describe joins such lines for failure messages. RequestLines walks the log in order. It
 * formats probes, extension-unit SETs and GETs, and device-level property frames, skips listing,
 * opening and closing, and marks failed requests. Hex and Frame do the byte and frame formatting
 * for it.
 */
#include "tests/support/video_wire.h"

#include <cstdio>

#include "platform/video_guids.h"

namespace testing_support {
namespace {

std::string Hex(const uint8_t* bytes, size_t length) {
  while (length > 0 && bytes[length - 1] == 0) --length;
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
    out += hex;
  }
  return out;
}

// Reads a little-endian word; an offset that does not fit in the frame yields 0.
uint32_t Read32(const std::vector<uint8_t>& frame, size_t at) {
  if (frame.size() < at + 4) return 0;
  return uint32_t{frame[at]} | uint32_t{frame[at + 1]} << 8 | uint32_t{frame[at + 2]} << 16 |
         uint32_t{frame[at + 3]} << 24;
}

std::string Frame(const char* kind, const sim::VideoRecord& record,
                  const std::vector<uint8_t>& frame) {
  char head[64];
  std::snprintf(head, sizeof head, "%s %X", kind, record.id);
  std::string line = head;
  char numbers[64];
  // Only frames of exactly 32 or 104 bytes are decoded. A 32-byte frame shows the word at offset
  // 24. A 104-byte frame shows the words at 24, 28 and 32, then the 68 bytes from 36 to the end.
  if (frame.size() == 32) {
    std::snprintf(numbers, sizeof numbers, " p=%08X", Read32(frame, 24));
    line += numbers;
  } else if (frame.size() == 104) {
    std::snprintf(numbers, sizeof numbers, " a=%X b=%X c=%X", Read32(frame, 24), Read32(frame, 28),
                  Read32(frame, 32));
    line += numbers;
    line += Hex(frame.data() + 36, 68);
  } else {
    // Any other length shows only its size.
    line += " size " + std::to_string(frame.size());
  }
  return line;
}

}  // namespace

std::vector<std::string> RequestLines(const std::vector<sim::VideoRecord>& log) {
  std::vector<std::string> lines;
  for (const sim::VideoRecord& record : log) {
    std::string line;
    switch (record.call) {
      case sim::VideoCall::Probe: {
        const char* name = platform::VideoGuidName(record.set);
        // A probe reads ok for kKsOk and no for anything else, and continue keeps " failed" off
        // it.
        line = "probe " + (name ? std::string(name) : platform::FormatGuid(record.set)) + " node " +
               std::to_string(record.node) + (record.status == platform::kKsOk ? " ok" : " no");
        lines.push_back(line);
        continue;
      }
      case sim::VideoCall::XuSet:
        line = "set " + std::to_string(record.id) + "/" + std::to_string(record.bytes.size()) +
               Hex(record.bytes.data(), record.bytes.size());
        break;
      case sim::VideoCall::XuGet:
        line = "get " + std::to_string(record.id) + "/" + std::to_string(record.bytes.size());
        break;
      case sim::VideoCall::PropSet:
        line = Frame("prop-set", record, record.bytes);
        break;
      case sim::VideoCall::PropGet:
        // A GET is shown from record.sent, the frame the host sent, not from what came back.
        line = Frame("prop-get", record, record.sent);
        break;
      case sim::VideoCall::List:
      case sim::VideoCall::Open:
      case sim::VideoCall::Close:
        continue;
    }
    // KsSucceeded decides this, so any succeeding status, not only kKsOk, counts as not failed.
    if (!platform::KsSucceeded(record.status)) line += " failed";
    lines.push_back(line);
  }
  return lines;
}

std::string Describe(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace testing_support
