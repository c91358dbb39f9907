/*
 * Turns a ranking entry into typed text and back. encodePassword packs the fields into eight
 * bytes, the last a check over the other seven, takes them as two words, scrambles these and
 * spells them out; decodePassword undoes the same steps in the opposite order. The key is made
 * from the name and the time value and is not written into the text, so the reader has to supply
 * both again. The inverse tables are computed from the forward ones at compile time, so a changed
 * table carries over to both directions.
 */
#include "game/attract/WebRankPasswd.h"

#include <array>
#include <cstring>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"

namespace {

// Position i of the name tables is code i; both start with the digit zero.
constexpr char kSingleByte[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-!?&*#+=@/:()'$%";
// The terminator is not counted. Both tables need the same length and order, as a character has
// one code in either width.
static_assert(sizeof kSingleByte - 1 == cWebRankPasswd::kNameCodes);
constexpr uint16_t kDoubleByte[cWebRankPasswd::kNameCodes] = {
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258,  // full-width digits
    0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C,
    0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279,
    0x8144, 0x8143, 0x817C, 0x8149, 0x8148, 0x8195, 0x8196, 0x8194, 0x817B, 0x8181, 0x8197, 0x815E, 0x8146,
    0x8169, 0x816A, 0x8166, 0x8190, 0x8193,
};

// B, G, I, O, S, Z, 0, 1, 2, 5, 6 and 8 are left out, so a text never holds 0 or O, nor 8 or B.
// Lower case is missing too, and alphabetIndex rejects it.
constexpr char kAlphabet[] = "ACDEFHJKLMNPQRTUVWXY3479";
constexpr int32_t kBase = 24;
static_assert(sizeof kAlphabet - 1 == kBase);
// Maps a base-24 digit to its position in kAlphabet: digit 0 becomes position 15, written as U.
constexpr uint8_t kDigitSubst[kBase] = {15, 20, 6, 4, 1, 10, 13, 11, 8, 22, 18, 0, 14, 5, 16, 7, 23, 21, 12, 9, 3, 17, 2, 19};
// Symbol i of the two words' digits (word 0 first, most significant first) goes to place
// kSymbolOrder[i] of the 14 places of the text.
constexpr uint8_t kSymbolOrder[cWebRankPasswd::kSymbols] = {10, 9, 5, 6, 11, 0, 13, 1, 7, 2, 3, 4, 12, 8};
constexpr uint32_t kExchangeMask = 0xB69A2C67u;
// Bit i of a word moves to bit kPermute[w][i].
constexpr uint8_t kPermute[2][32] = {
    {28, 20, 16, 5, 27, 17, 13, 9, 3, 14, 19, 18, 0, 12, 7, 23, 10, 26, 24, 11, 25, 29, 4, 22, 21, 30, 6, 2, 15, 8, 31, 1},
    {25, 6, 24, 8, 1, 27, 10, 22, 29, 18, 26, 15, 28, 2, 30, 19, 20, 21, 3, 23, 5, 31, 12, 11, 16, 4, 13, 7, 0, 14, 9, 17},
};
constexpr uint8_t kByteSubst[256] = {
    0x29, 0x39, 0xD3, 0xA0, 0xDD, 0x02, 0x11, 0xF6, 0xF3, 0x53, 0x2C, 0xDA, 0x88, 0x12, 0x03, 0x2B,
    0xD1, 0xE2, 0x06, 0xA4, 0x01, 0x30, 0x43, 0x46, 0xFF, 0x8A, 0x3F, 0x19, 0x77, 0xF8, 0x5E, 0x3A,
    0xF4, 0x67, 0xC9, 0x34, 0x59, 0x0D, 0x6B, 0x83, 0xB4, 0x2D, 0xCC, 0xCE, 0xA7, 0x9A, 0x80, 0xE1,
    0xD2, 0xB6, 0x44, 0x72, 0xF0, 0xBF, 0x74, 0xB9, 0x24, 0xA6, 0x32, 0x2E, 0xCD, 0x5D, 0x95, 0x85,
    0x58, 0x47, 0xD8, 0x7D, 0xCB, 0x27, 0xF9, 0xD5, 0x36, 0x55, 0xC4, 0x6D, 0x86, 0x52, 0xAC, 0x7C,
    0xC6, 0xDB, 0x0C, 0xCA, 0xD0, 0xE4, 0x3B, 0x25, 0x21, 0x28, 0x64, 0x92, 0xA1, 0x66, 0x63, 0x0F,
    0x45, 0x49, 0x9E, 0x26, 0x65, 0x7F, 0xB0, 0x61, 0x90, 0x0E, 0xE5, 0xD4, 0x4E, 0x1B, 0x69, 0x9B,
    0x2F, 0x82, 0x8E, 0x1D, 0xFB, 0x84, 0x5C, 0xF5, 0x07, 0x54, 0x0A, 0xEE, 0xE0, 0xEF, 0xC1, 0x98,
    0x62, 0x1F, 0x1A, 0xB7, 0xA3, 0x75, 0xE3, 0xAD, 0xBC, 0x93, 0x05, 0x8D, 0xFA, 0x50, 0x14, 0xD9,
    0x33, 0xCF, 0xC7, 0x7E, 0x87, 0xDF, 0x4C, 0x41, 0x16, 0xC3, 0x35, 0xED, 0x81, 0x51, 0xD7, 0x89,
    0xAE, 0xC2, 0x9F, 0x6A, 0x20, 0x17, 0xAA, 0xB8, 0x8C, 0x96, 0xE8, 0xBA, 0xFD, 0xDC, 0xBE, 0xA5,
    0xA2, 0x3C, 0x18, 0x68, 0x22, 0x4A, 0x42, 0x4D, 0x57, 0x5A, 0x00, 0x6C, 0x91, 0x04, 0xB2, 0xF1,
    0x7B, 0xB5, 0x3E, 0xF7, 0x56, 0x40, 0x6E, 0x37, 0x94, 0x10, 0xAB, 0x09, 0x60, 0x31, 0xC8, 0xBD,
    0xF2, 0x23, 0xFE, 0x5B, 0x38, 0xDE, 0x76, 0x97, 0xE9, 0x1E, 0x2A, 0xD6, 0x99, 0x7A, 0x13, 0x15,
    0x73, 0xEA, 0x79, 0xFC, 0x0B, 0x5F, 0x71, 0xE6, 0x9D, 0xB1, 0x8B, 0xAF, 0x08, 0xEC, 0xA9, 0x8F,
    0xA8, 0x6F, 0xBB, 0x78, 0xE7, 0xB3, 0x4B, 0xEB, 0x48, 0x3D, 0xC5, 0x70, 0x4F, 0xC0, 0x1C, 0x9C,
};
constexpr uint8_t kMarker = 0xD8;
// All the weights are odd, so each can be inverted modulo 256: a change to any single one of the
// seven bytes always changes the check byte.
constexpr uint8_t kCheckWeight[7] = {119, 213, 83, 127, 3, 247, 73};
constexpr uint8_t kCheckAddend = 33;
constexpr uint32_t kKeyMultiplier = 600821u;
constexpr uint32_t kKeyAddend = 355444u;
constexpr uint32_t kKeyMask = 0xFFFFFu;
constexpr int32_t kRotate = 2;

// True when each value below N occurs exactly once. A repeated value would leave a hole in the
// inverse table and make some codes unreadable, so the asserts below stop the build instead.
template <size_t N>
constexpr bool isPermutation(const uint8_t (&t)[N]) {
  bool seen[N] = {};
  for (uint8_t v : t) {
    if (v >= N || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}
static_assert(isPermutation(kByteSubst));
static_assert(isPermutation(kDigitSubst));
static_assert(isPermutation(kSymbolOrder));
static_assert(isPermutation(kPermute[0]) && isPermutation(kPermute[1]));

template <size_t N>
constexpr std::array<uint8_t, N> inverse(const uint8_t (&t)[N]) {
  std::array<uint8_t, N> r{};
  for (size_t i = 0; i < N; ++i) r[t[i]] = static_cast<uint8_t>(i);
  return r;
}
constexpr std::array<uint8_t, 256> kByteInverse = inverse(kByteSubst);
constexpr std::array<uint8_t, kBase> kDigitInverse = inverse(kDigitSubst);
constexpr std::array<uint8_t, 32> kPermuteInverse[2] = {inverse(kPermute[0]), inverse(kPermute[1])};

// The place in the 16-character text of each of the 14 symbol places (groups of 4, 5, 5).
constexpr int32_t kTextPlace[cWebRankPasswd::kSymbols] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};

// Moves bit i to bit to[i]; with the inverse table it moves them back. In word 0, bit 0 goes to
// bit 28.
uint32_t permute(uint32_t w, const uint8_t* to) {
  uint32_t r = 0;
  for (int32_t i = 0; i < 32; ++i) r |= ((w >> i) & 1u) << to[i];
  return r;
}
// Replaces only the two low bytes and leaves the upper half alone. The bit moves and the rotation
// of the following rounds bring other bits down into reach.
uint32_t substLow(uint32_t w, const uint8_t* table) {
  return (w & 0xFFFF0000u) | static_cast<uint32_t>(table[(w >> 8) & 0xFF]) << 8 | table[w & 0xFF];
}
// Both rotations need n from 1 to 31, since a shift by 32 is undefined.
uint32_t rotl(uint32_t w, int32_t n) { return w << n | w >> (32 - n); }
uint32_t rotr(uint32_t w, int32_t n) { return w >> n | w << (32 - n); }

// The Shift-JIS lead byte ranges. The half-width katakana between them, 0xA1 to 0xDF, are single
// bytes.
bool isLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int32_t alphabetIndex(char c) {
  for (int32_t i = 0; i < kBase; ++i) {
    if (kAlphabet[i] == c) return i;
  }
  return -1;
}

}  // namespace

void cWebRankPasswd::nameCodes(const char* name, uint8_t codes[kNameChars]) {
  // Filled first, so a null name or one shorter than six characters keeps 54 in the places it does
  // not reach.
  for (int32_t i = 0; i < kNameChars; ++i) codes[i] = kNameCodes;
  if (name == nullptr) return;
  const auto* p = reinterpret_cast<const uint8_t*>(name);
  for (int32_t n = 0; n < kNameChars && *p != 0; ++n) {
    uint8_t code = kNameCodes;
    // A lead byte directly before the terminator is handled as a single byte; stepping by two
    // there would carry p past the end of the name.
    if (isLead(*p) && p[1] != 0) {
      const uint16_t c = static_cast<uint16_t>(p[0] << 8 | p[1]);
      // The full-width A, 0x8260, gets code 10, the same as the plain A, so either width gives the
      // same key.
      for (int32_t i = 0; i < kNameCodes; ++i) {
        if (kDoubleByte[i] == c) code = static_cast<uint8_t>(i);
      }
      p += 2;
    } else {
      for (int32_t i = 0; i < kNameCodes; ++i) {
        if (static_cast<uint8_t>(kSingleByte[i]) == *p) code = static_cast<uint8_t>(i);
      }
      ++p;
    }
    codes[n] = code;
  }
}

uint32_t cWebRankPasswd::makeKey(const char* name, uint16_t timeValue) {
  uint8_t codes[kNameChars];
  nameCodes(name, codes);
  uint32_t sum = 0;
  // A code is at most 54, so 54 * 3 + 3 = 165 fits the byte. For a null name and time value 1611
  // the five terms give 825, the low byte adds 75 and the shifted part 50: 950 in all, which the
  // last line turns into key 710050.
  for (int32_t i = 0; i < 5; ++i) sum += static_cast<uint8_t>(codes[i] * 3 + 3);
  sum += timeValue & 0xFFu;
  sum += (timeValue >> 5) & 0xFFu;
  return (sum * kKeyMultiplier + kKeyAddend) & kKeyMask;
}

void cWebRankPasswd::scramble(uint32_t w[2], uint32_t key) {
  for (int32_t r = 0; r < kRounds; ++r) {
    // t holds the masked bits in which the words differ, so XORing it into both swaps those bits
    // between them. Doing it twice restores the words, which is why unscramble repeats the step as
    // it is.
    const uint32_t t = (w[0] ^ w[1]) & kExchangeMask;
    w[0] ^= t;
    w[1] ^= t;
    for (int32_t k = 0; k < 2; ++k) {
      w[k] = permute(w[k], kPermute[k]) ^ key;
      w[k] = rotl(substLow(w[k], kByteSubst), kRotate);
    }
  }
}

// Each round runs scramble's steps backwards: rotation, substitution, key, bit order, and the
// exchange last. All rounds use the same key and tables, so the rounds need no numbering.
void cWebRankPasswd::unscramble(uint32_t w[2], uint32_t key) {
  for (int32_t r = 0; r < kRounds; ++r) {
    for (int32_t k = 0; k < 2; ++k) {
      w[k] = substLow(rotr(w[k], kRotate), kByteInverse.data()) ^ key;
      w[k] = permute(w[k], kPermuteInverse[k].data());
    }
    const uint32_t t = (w[0] ^ w[1]) & kExchangeMask;
    w[0] ^= t;
    w[1] ^= t;
  }
}

uint8_t cWebRankPasswd::carIndexOf(uint16_t carId) {
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr || carId == 0xFFFF) return kCarNone;
  int32_t index = 0;
  for (int32_t m = 0; m < db->nMakerCount && m < static_cast<int32_t>(db->carLists.size()); ++m) {
    const cCarData* cars = db->carLists[static_cast<size_t>(m)].get();
    const int32_t count = db->getModelCount(m);
    // A maker without a car list adds nothing to the index. carIdOf has to walk in exactly this
    // way, or the two would disagree on every later car.
    for (int32_t c = 0; cars != nullptr && c < count; ++c, ++index) {
      // The code has six bits for the car and 63 stands for none, so index 62 is the last that can
      // be carried.
      if (index >= kCarNone) return kCarNone;
      if (static_cast<uint16_t>(m << 8 | (cars[c].getCarID() & 0xFF)) == carId) return static_cast<uint8_t>(index);
    }
  }
  return kCarNone;
}

// Repeats carIndexOf's walk up to the wanted index. The result depends on the order of the
// database, so a code reads back to the same car only with the same makers and cars in the same
// order.
uint16_t cWebRankPasswd::carIdOf(uint8_t wanted) {
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr || wanted >= kCarNone) return 0xFFFF;
  int32_t index = 0;
  for (int32_t m = 0; m < db->nMakerCount && m < static_cast<int32_t>(db->carLists.size()); ++m) {
    const cCarData* cars = db->carLists[static_cast<size_t>(m)].get();
    const int32_t count = db->getModelCount(m);
    for (int32_t c = 0; cars != nullptr && c < count; ++c, ++index) {
      if (index == wanted) return static_cast<uint16_t>(m << 8 | (cars[c].getCarID() & 0xFF));
    }
  }
  return 0xFFFF;
}

uint8_t cWebRankPasswd::checkByte(const uint8_t b[7]) {
  uint32_t sum = kCheckAddend;
  for (int32_t i = 0; i < 7; ++i) sum += static_cast<uint32_t>(kCheckWeight[i]) * b[i];
  return static_cast<uint8_t>(sum & 0xFF);
}

void cWebRankPasswd::writeSymbols(const uint32_t w[2], char* text) {
  char symbols[kSymbols];
  for (int32_t k = 0; k < 2; ++k) {
    uint32_t v = w[k];
    // Seven digits are enough, as 24^7 is 4586471424, above 2^32. Leading zeros are written too:
    // the word 24 has the digits 0000010 and gives UUUUU3U before the symbols are moved to their
    // places.
    for (int32_t d = 6; d >= 0; --d) {
      symbols[k * 7 + d] = kAlphabet[kDigitSubst[v % kBase]];
      v /= kBase;
    }
  }
  // kTextPlace skips places 4 and 10, so these keep their spaces and separate the groups.
  std::memset(text, ' ', kTextSize - 1);
  text[kTextSize - 1] = '\0';
  // Symbol 0 has order 10 and so lands at character 12 of the text.
  for (int32_t i = 0; i < kSymbols; ++i) text[kTextPlace[kSymbolOrder[i]]] = symbols[i];
}

bool cWebRankPasswd::readSymbols(const char* text, uint32_t w[2]) {
  // The length is tested before places 4 and 10 are read, so a short text is never read past its
  // end.
  if (text == nullptr || std::strlen(text) != static_cast<size_t>(kTextSize - 1) || text[4] != ' ' || text[10] != ' ') {
    return false;
  }
  for (int32_t k = 0; k < 2; ++k) {
    uint64_t v = 0;
    for (int32_t d = 0; d < 7; ++d) {
      const int32_t s = alphabetIndex(text[kTextPlace[kSymbolOrder[k * 7 + d]]]);
      // The first word may already be stored when the second fails, so the words count only when
      // the result is true.
      if (s < 0) return false;
      v = v * kBase + kDigitInverse[static_cast<size_t>(s)];
    }
    // Seven base-24 digits reach past 32 bits: such a group was never written.
    if (v > 0xFFFFFFFFull) return false;
    w[k] = static_cast<uint32_t>(v);
  }
  return true;
}

bool cWebRankPasswd::encodePassword(const sWebRankCode& code, const char* name, char* text) {
  if (text == nullptr) return false;
  // Emptied before the checks, so a refused entry leaves an empty string and no stale code.
  text[0] = '\0';
  if (!isAbleNetRanking(code.recordNumber) || code.timeValue < kTimeFirst || code.timeValue > kTimeLast ||
      code.smallValue > 15) {
    return false;
  }
  // Both ranges fill their bits exactly: the record offset runs to 0x3FFFF, 18 bits, and the time
  // offset to 8191, 13 bits. Widening either range would need a new layout.
  const uint32_t record = code.recordNumber - kRecordFirst;
  const uint32_t time = static_cast<uint32_t>(code.timeValue - kTimeFirst);
  uint8_t b[8];
  b[0] = static_cast<uint8_t>(record);
  b[1] = static_cast<uint8_t>(record >> 8);
  // The low five bits of the time share this byte with the top two of the record. Time value 1700
  // has offset 89: its low part 25 goes in here as 200, and the next byte gets 2.
  b[2] = static_cast<uint8_t>(((record >> 16) & 3u) | (code.flag5 ? 4u : 0u) | (time & 0x1Fu) << 3);
  b[3] = static_cast<uint8_t>(time >> 5);
  b[4] = static_cast<uint8_t>(kCodeKind | code.smallValue << 2 | (code.flag1 ? 0x40 : 0) | (code.flag2 ? 0x80 : 0));
  b[5] = static_cast<uint8_t>((code.flag3 ? 1 : 0) | carIndexOf(code.carId) << 1 | (code.flag4 ? 0x80 : 0));
  b[6] = kMarker;
  // Has to come after the other seven bytes are set, since it covers the marker as well.
  b[7] = checkByte(b);
  uint32_t w[2] = {static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<uint32_t>(b[3]) << 24,
                   static_cast<uint32_t>(b[4] | b[5] << 8 | b[6] << 16) | static_cast<uint32_t>(b[7]) << 24};
  scramble(w, makeKey(name, code.timeValue));
  writeSymbols(w, text);
  return true;
}

int32_t cWebRankPasswd::decodePassword(sWebRankCode* code, const char* text, const char* name, uint16_t timeValue) {
  if (timeValue < kTimeFirst || timeValue > kTimeLast) return kERROR_TIME;
  const uint32_t key = makeKey(name, timeValue);
  uint32_t w[2];
  if (!readSymbols(text, w)) return kERROR_SYMBOL;
  unscramble(w, key);
  uint8_t b[8];
  for (int32_t i = 0; i < 4; ++i) {
    b[i] = static_cast<uint8_t>(w[0] >> (8 * i));
    b[4 + i] = static_cast<uint8_t>(w[1] >> (8 * i));
  }
  const uint32_t time = static_cast<uint32_t>(b[2] >> 3) | static_cast<uint32_t>(b[3]) << 5;
  // Tested before the check byte, so a name that gives another key usually ends here, with
  // kERROR_MISMATCH: the garbled bytes rarely hold the given time. For 1700 the parts 25 and 2 *
  // 32 give 89 again.
  if (time + kTimeFirst != timeValue) return kERROR_MISMATCH;
  if (b[6] != kMarker || checkByte(b) != b[7]) return kERROR_CHECK;
  // A null code is allowed and gives only the verdict. The fields are written after the last
  // check, so an error leaves them alone.
  if (code != nullptr) {
    code->recordNumber = (static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | (b[2] & 3u) << 16) + kRecordFirst;
    code->flag5 = (b[2] & 4) != 0;
    code->timeValue = timeValue;
    code->smallValue = static_cast<uint8_t>((b[4] >> 2) & 0xF);
    code->flag1 = (b[4] & 0x40) != 0;
    code->flag2 = (b[4] & 0x80) != 0;
    code->flag3 = (b[5] & 1) != 0;
    code->flag4 = (b[5] & 0x80) != 0;
    code->carId = carIdOf(static_cast<uint8_t>((b[5] >> 1) & 0x3F));
  }
  // Two bits, 0 to 3, so the kind can't be confused with the negative errors. encodePassword
  // writes 1.
  return b[4] & 3;
}
