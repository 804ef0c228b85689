// The language choice from the locale variables and from a Windows language id.

#include "ui/language.h"

#include <gtest/gtest.h>

namespace {

using ui::Language;

struct CodeCase {
  const char* code;
  Language expected;
};

// Only the language part before "_", "-", "." or "@" decides, and it must be two letters in any
// case: "NL_nl" is Dutch, while "deu" and "d" fall to English, as do the empty code, "C" and
// "POSIX".
TEST(LanguageFromCode, MapsTheFiveLanguagesWithAnyCountryAndEverythingElseToEnglish) {
  const CodeCase cases[] = {
      {"de", ui::kGerman},
      {"de_CH.UTF-8", ui::kGerman},
      {"de_AT", ui::kGerman},
      {"fr_BE", ui::kFrench},
      {"fr-CA", ui::kFrench},
      {"it_IT@euro", ui::kItalian},
      {"ja_JP.UTF-8", ui::kJapanese},
      {"nl_BE", ui::kDutch},
      {"NL_nl", ui::kDutch},
      {"en_US.UTF-8", ui::kEnglish},
      {"es_ES", ui::kEnglish},
      {"zh_CN", ui::kEnglish},
      {"C", ui::kEnglish},
      {"C.UTF-8", ui::kEnglish},
      {"POSIX", ui::kEnglish},
      {"", ui::kEnglish},
      {"deu", ui::kEnglish},
      {"d", ui::kEnglish},
  };
  // Each failure is printed with its code, so the failing entry is named.
  for (const CodeCase& c : cases) {
    EXPECT_EQ(ui::LanguageFromCode(c.code), c.expected) << c.code;
  }
}

// The four values are looked up in order, and the first non-empty one decides even when it names
// English.
TEST(ChooseLanguage, TheFirstSetVariableWinsInTheOrderOfLookUp) {
  EXPECT_EQ(ui::ChooseLanguage({"ja", "de_DE", "fr_FR", "it_IT"}), ui::kJapanese);
  EXPECT_EQ(ui::ChooseLanguage({"", "de_DE", "fr_FR", "it_IT"}), ui::kGerman);
  EXPECT_EQ(ui::ChooseLanguage({"", "", "fr_FR", "it_IT"}), ui::kFrench);
  EXPECT_EQ(ui::ChooseLanguage({"", "", "", "it_IT"}), ui::kItalian);
  EXPECT_EQ(ui::ChooseLanguage({"", "", "", ""}), ui::kEnglish);
  // A set variable that names English decides, later ones are not consulted.
  EXPECT_EQ(ui::ChooseLanguage({"", "C", "", "de_DE"}), ui::kEnglish);
}

// "::it" gives Italian: the empty entries before the first named language are skipped.
TEST(ChooseLanguage, OnlyTheFirstEntryOfTheLanguageListCounts) {
  EXPECT_EQ(ui::ChooseLanguage({"nl:de:fr", "", "", ""}), ui::kDutch);
  EXPECT_EQ(ui::ChooseLanguage({"en_GB:de", "", "", "de_DE"}), ui::kEnglish);
  EXPECT_EQ(ui::ChooseLanguage({"::it", "", "", ""}), ui::kItalian);
  // A list of only separators names nothing: the next variable decides.
  EXPECT_EQ(ui::ChooseLanguage({":", "", "", "fr_FR"}), ui::kFrench);
}

// The low ten bits of a Windows language id are the primary language: 0x0807 gives 0x07, which is
// German, and 0x080C gives 0x0C, which is French.
TEST(LanguageFromLangId, ThePrimaryLanguageDecidesWhateverTheCountry) {
  const struct {
    uint16_t langId;
    Language expected;
  } cases[] = {
      {0x0407, ui::kGerman},  {0x0807, ui::kGerman},  // Germany, Switzerland
      {0x040C, ui::kFrench},  {0x080C, ui::kFrench},  // France, Belgium
      {0x0410, ui::kItalian}, {0x0411, ui::kJapanese}, {0x0413, ui::kDutch},
      {0x0813, ui::kDutch},   {0x0409, ui::kEnglish},  {0x0C0A, ui::kEnglish},  // Spanish
      {0x0804, ui::kEnglish}, {0x0000, ui::kEnglish},  // Chinese; the neutral language
  };
  for (const auto& c : cases) {
    // The id is printed in hex, as the table writes it.
    EXPECT_EQ(ui::LanguageFromLangId(c.langId), c.expected) << std::hex << c.langId;
  }
}

}  // namespace
