#pragma once
// The video stack's requests written as tests expect them, one line each:
//   "set 26/32 23 01 04"     a SET of control 26 with 32 bytes (trailing zeros left out)
//   "get 26/32"              a GET of control 26 asking for 32 bytes
//   "probe VEXOR_XU_GUID node 2 ok"   a support probe and its answer (ok or no)
//   "prop-set 1005 p=00002301"        a short device-level frame and its parameter
//   "prop-set 1029 a=50 b=2 c=4 00 10"  a long frame: A, B, C (hex) and the payload
//   "prop-get ..."           a GET, as the host sent it
// A request that failed ends with " failed".

#include <string>
#include <vector>

#include "sim/video_transfer_log.h"

namespace testing_support {

std::vector<std::string> RequestLines(const std::vector<sim::VideoRecord>& log);

std::string Describe(const std::vector<std::string>& lines);

}  // namespace testing_support
