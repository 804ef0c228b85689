/*
 * Maps the user's locale to a text-table column. When the platform reports a language id, its low
 * byte decides. Otherwise the locale variables are read, the first usable one is reduced to its
 * two-letter code, and that code is looked up in a small table. English is the fallback in every
 * path.
 */
#include "ui/language.h"

#include <array>
#include <cstdlib>

#include "platform/user_language.h"

namespace ui {
namespace {

struct CodeColumn {
  std::string_view code;
  Language language;
};

// Codes are stored in lower case and lookups lower the input first, so "DE_ch" matches "de".
constexpr std::array<CodeColumn, 5> kCodes = {{
    {"de", kGerman},
    {"fr", kFrench},
    {"it", kItalian},
    {"ja", kJapanese},
    {"nl", kDutch},
}};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string GetVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

Language LanguageFromCode(std::string_view code) {
  // The language part ends at the country, the code set or the modifier.
  const size_t end = code.find_first_of("_-.@");
  const std::string_view primary = code.substr(0, end);
  // Anything but a two-letter primary gives English, so "C" (one letter), "POSIX" (five) and an
  // empty code all fall back.
  if (primary.size() != 2) return kEnglish;
  const char first = Lower(primary[0]);
  const char second = Lower(primary[1]);
  for (const CodeColumn& entry : kCodes) {
    if (entry.code[0] == first && entry.code[1] == second) return entry.language;
  }
  return kEnglish;
}

Language ChooseLanguage(const LocaleVariables& variables) {
  if (!variables.language.empty()) {
    std::string_view list = variables.language;
    // Empty entries, as in "::fr", are skipped. The first non-empty entry decides even when it
    // maps to English, so "en:de" gives English.
    while (!list.empty()) {
      const size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (!entry.empty()) return LanguageFromCode(entry);
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  // A LANGUAGE made only of colons falls through to these, checked in this precedence.
  for (const std::string* value : {&variables.lcAll, &variables.lcMessages, &variables.lang}) {
    if (!value->empty()) return LanguageFromCode(*value);
  }
  return kEnglish;
}

LocaleVariables ReadLocaleVariables() {
  LocaleVariables variables;
  variables.language = GetVariable("LANGUAGE");
  variables.lcAll = GetVariable("LC_ALL");
  variables.lcMessages = GetVariable("LC_MESSAGES");
  variables.lang = GetVariable("LANG");
  return variables;
}

Language LanguageFromLangId(uint16_t langId) {
  // Only the low byte is compared, so 0x0C0C, masked to 0x0C, gives French.
  switch (langId & 0xFF) {
    case 0x07:
      return kGerman;
    case 0x0C:
      return kFrench;
    case 0x10:
      return kItalian;
    case 0x11:
      return kJapanese;
    case 0x13:
      return kDutch;
    default:
      return kEnglish;
  }
}

Language UserLanguage() {
  const std::optional<uint16_t> langId = platform::UserDefaultLanguageId();
  return langId ? LanguageFromLangId(*langId) : ChooseLanguage(ReadLocaleVariables());
}

}  // namespace ui
