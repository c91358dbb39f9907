// The card image as the test pages read it: 1,334 bytes, the card format version a
// little-endian 16-bit word at 0 (0x4109 for a card of the predecessor edition), the card id a
// little-endian 32-bit word at 4 (0 or all ones on a card issued offline), the player's name
// from byte 160. Every reader takes the image's length and reads nothing beyond it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tclcard {

constexpr size_t kImageSize = 1334;
constexpr uint16_t kPredecessorVersion = 0x4109;
constexpr size_t kNameOffset = 160;
constexpr size_t kNameLength = 31;

// 0 when the image is too short to hold the field.
uint16_t version(const uint8_t* image, size_t size);
uint32_t cardId(const uint8_t* image, size_t size);

// The card test's verdict on a card the unit has read, as the text behind "UNIT RESULT : ":
// ret the unit's last return code, left the plays left on the card. errorText is what the
// verdict is for a return code of 128 and above.
const char* classify(uint8_t ret, int left, const uint8_t* image, size_t size, const char* errorText);

// Up to 31 characters of the name from byte 160 of the first length bytes of the image,
// ended at the first zero; name takes 32 bytes and is always terminated.
void restoredName(const uint8_t* image, size_t length, char name[kNameLength + 1]);

// The generation a restored card is written with: bits 0 to 13 kept, 14 set, 15 clear.
inline uint32_t restoredGeneration(uint32_t generation) { return (generation & 0x3FFFu) | 0x4000u; }

// The access code of a kept card as the restoration pages show it: its 20 symbols (the
// restoration's prefix and permutation) in five groups of four joined by "-"; empty when the
// code cannot be made. grouped takes 25 bytes.
constexpr size_t kGroupedCodeSize = 25;
void groupedAccessCode(uint32_t cardId, char grouped[kGroupedCodeSize]);

}  // namespace tclcard
