/*
 * Turns a setting file into the bytes of one table and supplies the helpers around that: finding
 * the files in a directory regardless of case, parsing addresses typed as hexadecimal text, and
 * default addresses per variant. LoadSettingTable picks the loader by extension. The binary loader
 * takes the file as it is, and the text loader runs it through MakeBinFile and serialises its
 * tables. Both refuse a table larger than capacity rather than cut it, and every refusal carries a
 * problem kind and a sentence.
 */
#include "settings/setting_sources.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "settings/make_bin_file.h"
#include "settings/setting_files.h"

namespace settings {
namespace {

namespace fs = std::filesystem;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Equal only when the lengths match and each byte agrees after tolower; bytes beyond ASCII
  // compare under the current C locale.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Gives -1 for any character that is not a hexadecimal digit, which is what stops the address
// parser.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

LoadedSettingTable Refuse(SettingLoadProblem problem, std::string reason) {
  LoadedSettingTable loaded;
  loaded.problem = problem;
  loaded.reason = std::move(reason);
  return loaded;
}

LoadedSettingTable LoadBinary(const fs::path& file, std::size_t capacity) {
  std::error_code error;
  // The size comes from the file system before reading; an error here is treated the same as a
  // failed open.
  const std::uintmax_t size = fs::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) {
    return Refuse(SettingLoadProblem::BinaryUnreadable,
                  "cannot open the setting binary \"" + file.string() + "\"");
  }
  // An empty file is refused as having no table, not reported as unreadable.
  if (size == 0) {
    return Refuse(SettingLoadProblem::Refused, "the setting binary \"" + file.string() +
                                                   "\" is empty: there is no table to write");
  }
  if (size > capacity) {
    return Refuse(SettingLoadProblem::Refused,
                  "the setting binary \"" + file.string() + "\" is " + std::to_string(size) +
                      " bytes; a setting table takes at most " + std::to_string(capacity));
  }
  LoadedSettingTable loaded;
  loaded.bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(loaded.bytes.data()),
          static_cast<std::streamsize>(loaded.bytes.size()));
  // A read that returns fewer bytes than the size taken earlier counts as unreadable.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    return Refuse(SettingLoadProblem::BinaryUnreadable,
                  "cannot read the setting binary \"" + file.string() + "\"");
  }
  return loaded;
}

LoadedSettingTable LoadText(const fs::path& file, std::size_t capacity,
                            const fs::path& logDirectory) {
  MakeBinFile converter;
  const int parsed = converter.Parse(file, logDirectory);
  // A parse failure is described first; only a clean parse goes on to ask the converter whether
  // its tables fit capacity.
  std::string reason = DescribeParseResult(parsed, file, SettingLogPath(file, logDirectory));
  if (reason.empty()) reason = converter.RefusalReason(capacity);
  if (!reason.empty()) {
    // The kind follows the cause: a failed parse is unreadable text, a clean parse with no table
    // is NoTable, and any other refusal by the converter is Refused.
    const SettingLoadProblem problem = parsed != kParseOk ? SettingLoadProblem::TextUnreadable
                                       : converter.Tables().empty() ? SettingLoadProblem::NoTable
                                                                    : SettingLoadProblem::Refused;
    return Refuse(problem, "\"" + file.string() + "\" cannot be written: " + reason);
  }
  LoadedSettingTable loaded;
  // Sized to capacity so Serialize has the whole room, then cut to the length it reports.
  loaded.bytes.resize(capacity);
  loaded.bytes.resize(converter.Serialize(loaded.bytes));
  return loaded;
}

}  // namespace

std::optional<SettingAddressTexts> DefaultSettingAddresses(uint32_t chipVariant) {
  // Only variants 1 and 2 have default addresses; any other variant gets none.
  switch (chipVariant) {
    case 1:
      return SettingAddressTexts{"9000", "8000"};
    case 2:
      return SettingAddressTexts{"11000", "12000"};
    default:
      return std::nullopt;
  }
}

uint32_t ParseSettingAddress(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  // The prefix is skipped only when a digit follows it, so "0x" alone reads its 0, stops at the x
  // and gives 0.
  if (text.size() - at >= 3 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      HexDigit(text[at + 2]) >= 0) {
    at += 2;
  }
  uint64_t value = 0;
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
    // Clamped at 2^32 on each step so extra digits cannot overflow; the final clamp then maps that
    // to 0xFFFFFFFF, so "123456789" gives 0xFFFFFFFF.
    value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(HexDigit(text[at])),
                               uint64_t{0xFFFFFFFF} + 1);
  }
  return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFF));
}

fs::path FindSettingFile(const fs::path& directory, std::string_view name) {
  std::error_code error;
  // An exact name is returned without listing the directory.
  if (fs::is_regular_file(directory / name, error)) return directory / name;
  std::vector<fs::path> matches;
  // An error while listing ends the search quietly and keeps whatever matched before it.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && SameIgnoringCase(it->path().filename().string(), name)) {
      matches.push_back(it->path());
    }
  }
  if (matches.empty()) return {};
  // Several case variants of the name are settled by path order, so the choice does not depend on
  // the order of the listing.
  return *std::min_element(matches.begin(), matches.end());
}

SettingFileKind KindOfSettingFile(const fs::path& path) {
  const std::string extension = path.extension().string();
  if (SameIgnoringCase(extension, ".bin")) return SettingFileKind::Binary;
  if (SameIgnoringCase(extension, ".txt")) return SettingFileKind::Text;
  return SettingFileKind::Other;
}

LoadedSettingTable LoadSettingTable(const fs::path& file, std::size_t capacity,
                                    const fs::path& logDirectory) {
  // Only the extension decides the loader; the file's content is not examined here.
  switch (KindOfSettingFile(file)) {
    case SettingFileKind::Binary:
      return LoadBinary(file, capacity);
    case SettingFileKind::Text:
      return LoadText(file, capacity, logDirectory);
    case SettingFileKind::Other:
      break;
  }
  return Refuse(SettingLoadProblem::Refused, "\"" + file.string() +
                                                 "\" is neither a setting binary (.bin) nor a "
                                                 "setting text (.txt)");
}

}  // namespace settings
