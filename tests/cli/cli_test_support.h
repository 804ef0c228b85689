#pragma once
// What the command-line tests share: running the built tavelin-fw, reading back the files it
// wrote, and a directory of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/scratch_directory.h"

namespace cli_testing {

using testing_support::ToolRun;

inline ToolRun RunTool(const std::string& arguments, bool withStderr = true) {
  return testing_support::RunProgram(TAVELIN_FW, arguments, withStderr);
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline bool Has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

using testing_support::ScratchDirectory;

}  // namespace cli_testing
