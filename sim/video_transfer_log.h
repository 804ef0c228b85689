#pragma once
// Everything that crossed the simulated video stack, in order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/video.h"

namespace sim {

enum class VideoCall {
  List,     // a category listed: set is the category
  Open,     // a device opened by its path
  Close,    // a device handle released
  Probe,    // a node asked whether it carries a property set
  XuSet,    // a SET to a node (an extension-unit control)
  XuGet,    // a GET from a node
  PropSet,  // a SET to the device as a whole
  PropGet,  // a GET from the device as a whole
};

struct VideoRecord {
  VideoCall call;
  std::string path;  // UTF-8; empty for List
  platform::Guid set;
  uint32_t node = 0;  // node requests
  uint32_t id = 0;    // the control selector or property id
  // XuSet: what the host sent. XuGet: what it received, or on failure its buffer unchanged.
  // PropSet and PropGet: the whole frame, for a GET as it came back.
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> sent;  // PropGet: the frame as the host sent it
  platform::KsStatus status = platform::kKsOk;
};

// The property requests only: probes, node and device requests.
struct VideoCounters {
  size_t requests = 0;
  size_t failed = 0;  // answered with a failure status
};

}  // namespace sim
