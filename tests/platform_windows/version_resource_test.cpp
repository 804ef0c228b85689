// The programs show the project's version in their file properties, as Windows reads them.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tavelin_version.h"

namespace {

// The build's path of a program; under Wine a Linux path is on drive Z:.
std::wstring ProgramPath(std::string path) {
  // Under Wine a path starting with '/' is reached through drive Z:, so "/build/app.exe" becomes
  // "Z:/build/app.exe".
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  // Widens one char at a time, which keeps the path only while it is plain ASCII.
  return std::wstring(path.begin(), path.end());
}

class VersionResource : public testing::TestWithParam<const char*> {};

TEST_P(VersionResource, TheProgramCarriesTheProjectsVersion) {
  const std::wstring path = ProgramPath(GetParam());
  DWORD ignored = 0;
  // A size of 0 means the file has no version resource; GetLastError then tells why.
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version resource, error " << GetLastError();
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // Major and minor come from the high and low words of dwProductVersionMS and the third number
  // from the high word of dwProductVersionLS: MS 0x00020001 with LS 0x00030000 gives "2.1.3". The
  // fourth word is not compared.
  const std::string numbers = std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwProductVersionLS));
  EXPECT_EQ(numbers, tavelin::kVersion);

  wchar_t* text = nullptr;
  // The string must sit in the 040904B0 block of the string table.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                             reinterpret_cast<void**>(&text), &length));
  const std::string version(tavelin::kVersion);
  EXPECT_EQ(std::wstring(text), std::wstring(version.begin(), version.end()));
}

// One test instance for each program path the build defines.
INSTANTIATE_TEST_SUITE_P(Programs, VersionResource,
                         testing::Values(TAVELIN_FW_EXE, TAVELIN_FWUPDATE_EXE,
                                         TAVELIN_FWUPDATE_ENGINEERING_EXE));

}  // namespace
