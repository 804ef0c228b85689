// One copy of tavelin-fwupdate.exe per logon session: beside another holder of the mutex
// "TAVELIN_Firmware_Update_Tool" the program ends at once, with no window; without one it
// runs.

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/ui_win32/product_process.h"
#include "ui/single_instance.h"

namespace {

using ui_win32_testing::ProductProcess;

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
