// cWebRankPasswd: the web-ranking code. A player's ranking entry (record number, five flags, a
// small value, the car, the time value) becomes a 16-character text of 14 symbols in three
// groups that the player types on the ranking web site, and such a text is read back. The
// record is packed into two 32-bit words with a check byte, scrambled over 14 rounds with a
// 20-bit key made of the player's name and the time value, and written in base 24.
//
// This is a scramble, not a cipher: it keeps typing errors and casual edits out, and nothing
// secret rides on it. Names are Shift-JIS; each character (a double-byte character is one)
// counts by its place in one of two 54-entry tables.
#pragma once

#include <cstdint>

struct sWebRankCode {
  uint32_t recordNumber = 0;  // 0xF000 to 0x4EFFF
  bool flag1 = false;
  bool flag2 = false;
  bool flag3 = false;
  bool flag4 = false;
  bool flag5 = false;  // read back by the decoder only (the encoder writes 0)
  uint8_t smallValue = 0;  // 4 bits
  uint16_t carId = 0xFFFF;  // maker << 8 | car; 0xFFFF when the car is not in the database
  uint16_t timeValue = 0;   // 1611 to 9802
};

class cWebRankPasswd {
public:
  static constexpr uint32_t kRecordFirst = 0xF000;
  static constexpr uint32_t kRecordLast = 0x4EFFF;
  static constexpr uint16_t kTimeFirst = 1611;
  static constexpr uint16_t kTimeLast = 9802;
  static constexpr int32_t kNameChars = 6;
  static constexpr int32_t kNameCodes = 54;  // a character in neither table
  static constexpr int32_t kSymbols = 14;
  static constexpr int32_t kTextSize = 17;  // 16 characters and the terminator
  static constexpr int32_t kRounds = 14;
  static constexpr uint8_t kCarNone = 63;
  static constexpr int32_t kCodeKind = 1;

  enum RESULT : int32_t {
    kERROR_CHECK = -1,   // the check byte does not match
    kERROR_TIME = -2,    // the given time value is outside 1611 to 9802
    kERROR_MISMATCH = -3,  // the time value inside the code differs from the given one
    kERROR_SYMBOL = -4,  // a symbol outside the alphabet, a malformed text or group
  };

  // Whether the record number lies in the range a code can carry.
  static bool isAbleNetRanking(uint32_t recordNumber) { return recordNumber >= kRecordFirst && recordNumber <= kRecordLast; }

  // The code text of the entry into text (kTextSize bytes); false (text empty) when the record
  // number, the time value or the small value is out of range.
  static bool encodePassword(const sWebRankCode& code, const char* name, char* text);
  // Reads a code typed for that name and time value: the code kind (1) with the fields filled,
  // or one of the errors above (code untouched).
  static int32_t decodePassword(sWebRankCode* code, const char* text, const char* name, uint16_t timeValue);

  // The pieces, for the tests.
  // The six name codes (54 for a character in neither table and for missing characters).
  static void nameCodes(const char* name, uint8_t codes[kNameChars]);
  static uint32_t makeKey(const char* name, uint16_t timeValue);
  static void scramble(uint32_t words[2], uint32_t key);
  static void unscramble(uint32_t words[2], uint32_t key);
  // The car's running index in the car database (makers, then cars, in order), kCarNone when
  // it is not there or lies beyond 62; and back (0xFFFF for kCarNone or an unknown index).
  static uint8_t carIndexOf(uint16_t carId);
  static uint16_t carIdOf(uint8_t index);
  static uint8_t checkByte(const uint8_t bytes[7]);
  // The two scrambled words as the 16-character text; and back (false for a malformed text,
  // a symbol outside the alphabet or a group beyond 32 bits).
  static void writeSymbols(const uint32_t words[2], char* text);
  static bool readSymbols(const char* text, uint32_t words[2]);
};
