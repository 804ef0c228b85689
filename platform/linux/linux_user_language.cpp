#include "platform/user_language.h"

namespace platform {

std::optional<uint16_t> UserDefaultLanguageId() {
  return std::nullopt;  // LANGUAGE, LC_ALL, LC_MESSAGES and LANG say it on Linux
}

}  // namespace platform
