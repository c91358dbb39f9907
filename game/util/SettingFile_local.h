// Private helpers of the settings-file units.
#pragma once

#include <cstddef>
#include <cstring>

#include "game/util/SettingFile.h"

namespace setting_file {

// Copies at most 255 bytes of text (stopping at a NUL within them) and terminates.
inline void copyText(char (&out)[settingKeyData::kTextSize], const char* text, size_t length) {
  const size_t limit = settingKeyData::kTextSize - 1;
  if (length > limit) length = limit;
  const void* nul = std::memchr(text, '\0', length);
  if (nul != nullptr) length = static_cast<size_t>(static_cast<const char*>(nul) - text);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

inline void copyText(char (&out)[settingKeyData::kTextSize], const char* text) {
  copyText(out, text, std::strlen(text));
}

}  // namespace setting_file
