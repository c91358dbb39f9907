// Private helpers of the settings-file units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Collects the entries of one load compactly (their texts side by side in one buffer), sorts
// them there and writes each into the object's array once, in its final place. An entry is
// 768 bytes, so a large table would otherwise be written twice (parsed, then moved by the
// sort) and its array grown by copying.
class cSettingFileBuilder {
public:
  // Texts are cut to 255 characters and at an inner NUL. The category stays in force for the
  // following entries until the next setCategory.
  void setCategory(const char* text, size_t length);
  void add(const char* key, size_t keyLength, const char* value, size_t valueLength);
  // Room for a source of about that many bytes, so the buffers grow once.
  void expect(size_t sourceBytes);
  // Replaces the object's entries with the collected ones, sorted, and recounts its categories.
  void finish(cSettingFile& settings);

private:
  struct Staged {
    uint32_t rank;       // of the category in byte order (equal names share a rank)
    uint32_t category;   // offsets of the texts
    uint32_t key;
    uint32_t value;
    uint64_t keyPrefix;  // the key's first 8 bytes, big-endian, to settle most comparisons
  };
  uint32_t store(const char* text, size_t length);
  void rankCategories();

  std::vector<uint32_t> categories_;  // the offset of each setCategory, in order

  std::vector<char> texts_;
  std::vector<Staged> entries_;
  uint32_t category_ = UINT32_MAX;  // none yet
};
