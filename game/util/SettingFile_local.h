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
  struct Text {
    uint32_t offset;  // in texts_
    uint32_t length;  // without the terminator
  };
  struct Staged {
    uint32_t category;  // the setCategory in force, counted from 0
    uint32_t key;       // offsets of the texts
    uint32_t value;
    uint16_t keyLength;
    uint16_t valueLength;
    uint64_t keyPrefix;  // the key's first 8 bytes, big-endian, to settle most comparisons
  };
  Text store(const char* text, size_t length);
  // For each setCategory, the rank of its text in byte order (equal texts share a rank); the
  // number of ranks is one more than the largest.
  std::vector<uint32_t> rankCategories() const;
  // The entries in the order of the invariant: by category rank, then by key.
  std::vector<Staged> sortedEntries() const;

  std::vector<Text> categories_;  // the text of each setCategory, in order
  std::vector<char> texts_;
  std::vector<Staged> entries_;
};
