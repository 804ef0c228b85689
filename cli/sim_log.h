#pragma once
// --sim-log: every HID transfer and video-stack request the library made with the simulated
// camera, one line each.

#include <string>
#include <vector>

#include "sim/transfer_log.h"
#include "sim/video_transfer_log.h"

namespace cli {

// "set 87 08000004" or "get 93 b2530100...": the direction, the report id, and the bytes in
// lowercase hex (a set's payload after the report id; a get's bytes the library keeps, the
// first `kept` of its answer). A failed transfer ends with " failed" and a failed get has no
// bytes.
std::string SimLogLine(const sim::TransferRecord& record);

// One video-stack request; GUIDs in lower case without braces, numbers in decimal, bytes in
// lowercase hex:
//   "xu-set GUID node N sel S HEX"   a SET to an extension-unit control, the bytes sent
//   "xu-get GUID node N sel S HEX"   a GET, the bytes returned
//   "prop-set GUID id N HEX"         a request to the device as a whole, the frame from byte
//   "prop-get GUID id N HEX"         24 on (for a GET, as returned)
//   "probe GUID node N ok|no"        whether the node carries the set
// A failed request ends with " failed", and a failed GET has no bytes. Other calls (listing,
// opening) have no line: empty.
std::string SimVideoLogLine(const sim::VideoRecord& record);

// Appends the lines of the feature transfers, then of the video requests, to path; false with
// a reason on error.
bool AppendSimLog(const std::string& path, const std::vector<sim::TransferRecord>& hidLog,
                  const std::vector<sim::VideoRecord>& videoLog, std::string& error);

}  // namespace cli
