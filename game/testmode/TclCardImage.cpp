// The test pages' reading of card images.
#include "game/testmode/TclCardImage.h"

#include "game/playerdata/AccessCode.h"

namespace tclcard {

uint16_t version(const uint8_t* image, size_t size) {
  if (image == nullptr || size < 2) return 0;
  return static_cast<uint16_t>(image[0] | (image[1] << 8));
}

uint32_t cardId(const uint8_t* image, size_t size) {
  if (image == nullptr || size < 8) return 0;
  return static_cast<uint32_t>(image[4]) | (static_cast<uint32_t>(image[5]) << 8) |
         (static_cast<uint32_t>(image[6]) << 16) | (static_cast<uint32_t>(image[7]) << 24);
}

const char* classify(uint8_t ret, int left, const uint8_t* image, size_t size, const char* errorText) {
  if (ret == 4) return "NEW CARD";
  if (ret == 5) return "REISSUED CARD";
  if (ret >= 128) return errorText != nullptr ? errorText : "";
  if (left < 1) return "DEADLINE CARD";
  const uint32_t id = cardId(image, size);
  if (id == 0 || id == 0xFFFFFFFFu) return "OFFLINE CARD";
  if (version(image, size) == kPredecessorVersion) return "VANTOR 4 CARD";
  return "NORMAL (CAN BE UNUSABLE DUE TO NETWORK PROBLEM)";
}

void restoredName(const uint8_t* image, size_t length, char name[kNameLength + 1]) {
  size_t n = 0;
  if (image != nullptr) {
    while (n < kNameLength && kNameOffset + n < length && image[kNameOffset + n] != 0) {
      name[n] = static_cast<char>(image[kNameOffset + n]);
      ++n;
    }
  }
  name[n] = '\0';
}

void groupedAccessCode(uint32_t cardId, char grouped[kGroupedCodeSize]) {
  char code[kACKEY_CODE_LENGTH + 1] = {};
  if (ACKEY_EncodeAccessCode(cardId, ACKEY_DefaultPrefix, ACKEY_DefaultPermutation, code) != 0) code[0] = '\0';
  size_t n = 0;
  for (int i = 0; i < kACKEY_CODE_LENGTH && code[i] != '\0'; ++i) {
    if (i > 0 && i % 4 == 0) grouped[n++] = '-';
    grouped[n++] = code[i];
  }
  grouped[n] = '\0';
}

}  // namespace tclcard
