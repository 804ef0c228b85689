// One copy of tavelin-fwupdate.exe per logon session: beside another holder of the mutex
// "TAVELIN_Firmware_Update_Tool" the program ends at once, with no window; without one it
// runs.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/single_instance.h"

namespace {

class ProductProcess {
 public:
  ProductProcess() {
    std::string commandLine = "\"" PRODUCT_PROGRAM "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_) != 0;
  }
  ~ProductProcess() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool started() const { return started_; }
  // Whether it ended within timeoutMs, with its exit code.
  bool Ended(DWORD timeoutMs, DWORD& exitCode) const {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    return true;
  }

 private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

TEST(SingleCopy, MutexNameIsThePlainOneInTheSessionsNamespace) {
  EXPECT_EQ(ui::SingleInstanceMutexName(ui::ReadSessionEnvironment()),
            "TAVELIN_Firmware_Update_Tool");
}

TEST(SingleCopy, SecondCopyEndsAtOnceAndTheFirstRuns) {
  {
    // The other copy's mutex, as it holds it for its whole life.
    const HANDLE otherCopy = CreateMutexA(nullptr, FALSE, "TAVELIN_Firmware_Update_Tool");
    ASSERT_NE(otherCopy, nullptr);
    const ProductProcess second;
    ASSERT_TRUE(second.started());
    DWORD exitCode = 99;
    ASSERT_TRUE(second.Ended(10000, exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(otherCopy);
  }
  // Alone, the program opens its window and stays until it is closed.
  const ProductProcess first;
  ASSERT_TRUE(first.started());
  DWORD exitCode = 0;
  EXPECT_FALSE(first.Ended(3000, exitCode)) << "ended with " << exitCode;
}

}  // namespace
