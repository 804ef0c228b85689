/*
 * Turns the simulated camera's recorded HID feature transfers and video-stack requests into one
 * text line each, and appends them to a log file. SimLogLine and SimVideoLogLine each format a
 * single record, and both build their hex through AppendHex. AppendSimLog opens the file in append
 * mode and writes every feature transfer's line, then every video request's line, skipping empty
 * lines. It reports a failure only after the file is closed.
 */
#include "cli/sim_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_io.h"
#include "platform/guid.h"

namespace cli {
namespace {

constexpr size_t kGetKeeps = 40;  // the library keeps the data report's 40 bytes

// Appends two lowercase hex digits per byte, high nibble first, with no separators: byte 0x8A
// gives "8a". A length of 0 appends nothing.
void AppendHex(const uint8_t* bytes, size_t length, std::string& out) {
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < length; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
}

}  // namespace

std::string SimLogLine(const sim::TransferRecord& record) {
  const bool set = record.kind == sim::CallKind::SetFeature;
  std::string line = set ? "set " : "get ";
  AppendHex(&record.reportId, 1, line);
  // A set's bytes begin with the report id, which is already written above, so only the bytes
  // after the first are shown. A one-byte set shows just the id.
  if (set && record.bytes.size() > 1) {
    line += ' ';
    AppendHex(record.bytes.data() + 1, record.bytes.size() - 1, line);
  } else if (!set && record.ok && !record.bytes.empty()) {
    line += ' ';
    AppendHex(record.bytes.data(), std::min(record.bytes.size(), kGetKeeps), line);
  }
  if (!record.ok) line += " failed";
  return line;
}

std::string SimVideoLogLine(const sim::VideoRecord& record) {
  const std::string set = platform::FormatGuid(record.set, false);
  const bool ok = platform::KsSucceeded(record.status);
  const auto numbered = [&](const char* verb, const char* what, uint32_t number) {
    return std::string(verb) + " " + set + " " + what + " " + std::to_string(number);
  };
  std::string line;
  switch (record.call) {
    case sim::VideoCall::Probe:
      // A probe ends with ok or no, never " failed". Only the exact kKsOk status counts as ok
      // here, while the other calls test for success with KsSucceeded.
      return "probe " + set + " node " + std::to_string(record.node) +
             (record.status == platform::kKsOk ? " ok" : " no");
    case sim::VideoCall::XuSet:
    case sim::VideoCall::XuGet: {
      const bool get = record.call == sim::VideoCall::XuGet;
      line = numbered(get ? "xu-get" : "xu-set", "node", record.node) + " sel " +
             std::to_string(record.id);
      if (!get || ok) {
        line += ' ';
        AppendHex(record.bytes.data(), record.bytes.size(), line);
      }
      break;
    }
    case sim::VideoCall::PropSet:
    case sim::VideoCall::PropGet: {
      const bool get = record.call == sim::VideoCall::PropGet;
      constexpr size_t kHeader = 24;
      line = numbered(get ? "prop-get" : "prop-set", "id", record.id);
      // The first kHeader bytes are never shown. A frame of kHeader bytes or fewer prints no hex
      // at all, even when the request succeeded.
      if ((!get || ok) && record.bytes.size() > kHeader) {
        line += ' ';
        AppendHex(record.bytes.data() + kHeader, record.bytes.size() - kHeader, line);
      }
      break;
    }
    case sim::VideoCall::List:
    case sim::VideoCall::Open:
    case sim::VideoCall::Close:
      // These calls yield an empty line, which the writer in AppendSimLog drops.
      return {};
  }
  if (!ok) line += " failed";
  return line;
}

bool AppendSimLog(const std::string& path, const std::vector<sim::TransferRecord>& hidLog,
                  const std::vector<sim::VideoRecord>& videoLog, std::string& error) {
  std::FILE* file = platform::OpenFile(path, "ab");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  const auto write = [&](const std::string& line) {
    // ok short-circuits the writes: after the first failed write no further line is written,
    // though both loops still run to the end.
    if (line.empty()) return;
    ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
         std::fputc('\n', file) != EOF;
  };
  for (const sim::TransferRecord& record : hidLog) {
    // Only set and get feature transfers are logged; HID records of any other kind are skipped.
    if (record.kind == sim::CallKind::SetFeature || record.kind == sim::CallKind::GetFeature) {
      write(SimLogLine(record));
    }
  }
  for (const sim::VideoRecord& record : videoLog) write(SimVideoLogLine(record));
  // The file is closed even after a failed write. Because fclose flushes buffered output, a failed
  // close also counts as a failure.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) error = "cannot write " + path + " completely";
  return ok;
}

}  // namespace cli
