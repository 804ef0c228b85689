/*
 * Reports the user's default Windows language id, always with a value on this platform.
 */
#include <windows.h>

#include "platform/user_language.h"

namespace platform {

std::optional<uint16_t> UserDefaultLanguageId() {
  return static_cast<uint16_t>(GetUserDefaultLangID());
}

}  // namespace platform
