// cLZWCompressor and its dictionary: one LZW run at a time, and the packing of codes into
// bytes (cGIFImage::cPacker).
#include <cstring>

#include "game/util/GIFImage.h"

// String ---------------------------------------------------------------------------------------

cLZWCompressor::cDictionary::cString::cString(const uint8_t* bytes, uint32_t length)
    : pBytes(nullptr), ulLength(0), ulCapacity(0) {
  assign(bytes, length);
}

cLZWCompressor::cDictionary::cString::~cString() { delete[] pBytes; }

// The old contents are not preserved when the block grows, and bytes must not point into this
// string's own block, which is freed before the copy. Null counts as length 0.
void cLZWCompressor::cDictionary::cString::assign(const uint8_t* bytes, uint32_t length) {
  if (bytes == nullptr) length = 0;
  if (length > ulCapacity) {
    delete[] pBytes;
    pBytes = new uint8_t[length];
    ulCapacity = length;
  }
  if (length != 0) std::memcpy(pBytes, bytes, length);
  ulLength = length;
}

// Dictionary -----------------------------------------------------------------------------------

namespace {

// A power of two, so that slots - 1 serves as a mask, and at least twice the capacity, so that
// empty slots always remain and every probe loop ends. Capacity 253 needs 508 and gets 512.
uint32_t indexSlots(uint32_t capacity) {
  uint32_t slots = 512;
  while (slots < 2 * (capacity + 1)) slots <<= 1;
  return slots;
}

// Multiplicative hashing: the unsigned product wraps by definition, and its upper half mixes the
// key's bits better than the low bits would.
uint32_t hashKey(uint32_t key, uint32_t mask) { return (key * 2654435761u >> 16) & mask; }

}  // namespace

// The index has no slots yet; initialize sizes it, or indexExtension does on the first indexed
// string.
cLZWCompressor::cDictionary::cDictionary() : usFirstCode(256), usCapacity(4095) {}

cLZWCompressor::cDictionary::~cDictionary() { destroy(); }

void cLZWCompressor::cDictionary::destroy() {
  for (cString* s : apStrings) delete s;
  for (cString* s : apSpare) delete s;
  apStrings.clear();
  apSpare.clear();
  clearIndex();
}

// Ownership stays with the dictionary. A string is in exactly one of the two lists, so destroy
// deletes it once.
void cLZWCompressor::cDictionary::recycle() {
  apSpare.insert(apSpare.end(), apStrings.begin(), apStrings.end());
  apStrings.clear();
  clearIndex();
}

cLZWCompressor::cDictionary::cString* cLZWCompressor::cDictionary::newString(const uint8_t* bytes, uint32_t count) {
  if (apSpare.empty()) return new cString(bytes, count);
  cString* s = apSpare.back();
  apSpare.pop_back();
  s->assign(bytes, count);
  return s;
}

// Zeroing the keys is enough: a code is read only after its slot's key has matched.
void cLZWCompressor::cDictionary::clearIndex() {
  std::fill(aIndexKeys.begin(), aIndexKeys.end(), 0u);
}

void cLZWCompressor::cDictionary::initialize(uint16_t first, uint16_t last) {
  recycle();  // the strings are gone from the list; their blocks serve the next adds
  usFirstCode = first;
  // last itself is not assigned: 258 and 511 give 253 strings with codes 258 to 510, all of which
  // fit in 9 bits.
  usCapacity = last > first ? static_cast<uint16_t>(last - first) : 1;
  apStrings.reserve(usCapacity);
  const uint32_t slots = indexSlots(usCapacity);
  // With an unchanged slot count the arrays are reused, as recycle has already emptied the index.
  if (aIndexKeys.size() != slots) {
    aIndexKeys.assign(slots, 0u);
    aIndexCodes.assign(slots, 0);
  }
}

bool cLZWCompressor::cDictionary::add(const uint8_t* bytes, uint32_t count) {
  if (apStrings.size() >= usCapacity) return false;
  // Taken before the string is appended, while the list's size is still the new string's position.
  const uint16_t code = static_cast<uint16_t>(usFirstCode + apStrings.size());
  apStrings.push_back(newString(bytes, count));
  // Strings of one byte are stored but not indexed, because a single byte's code is its own value.
  if (bytes != nullptr && count >= 2) indexString(bytes, count, code);
  return true;
}

void cLZWCompressor::cDictionary::indexString(const uint8_t* bytes, uint32_t count, uint16_t code) {
  // The prefix's code: a single byte, or the walk through the strings before it. A string
  // whose prefix was never added cannot be met by the walk and is left out of the index.
  int32_t prefix = bytes[0];
  // Stops before the last byte, which becomes the extension. With 65, 66 stored as 258, the string
  // 65, 66, 67 starts at prefix 65, moves to 258 and is indexed as (258, 67).
  for (uint32_t i = 1; i + 1 < count && prefix >= 0; ++i) prefix = findNext(static_cast<uint16_t>(prefix), bytes[i]);
  if (prefix < 0) return;
  indexExtension(static_cast<uint16_t>(prefix), bytes[count - 1], code);
}

// The caller guarantees that prefix is the code of the first count - 1 bytes. It is not checked,
// and a wrong one would make findNext return codes for other strings.
bool cLZWCompressor::cDictionary::addExtension(const uint8_t* bytes, uint32_t count, uint16_t prefix) {
  if (apStrings.size() >= usCapacity) return false;
  const uint16_t code = static_cast<uint16_t>(usFirstCode + apStrings.size());
  apStrings.push_back(newString(bytes, count));
  if (bytes != nullptr && count >= 2) indexExtension(prefix, bytes[count - 1], code);
  return true;
}

void cLZWCompressor::cDictionary::indexExtension(uint16_t prefix, uint8_t byte, uint16_t code) {
  if (aIndexKeys.empty()) {
    aIndexKeys.assign(indexSlots(usCapacity), 0u);
    aIndexCodes.assign(aIndexKeys.size(), 0);
  }
  // Adding 1 keeps key 0 free as the empty mark, since prefix 0 with byte 0 is a real pair. (258,
  // 67) gives 258 x 256 + 67 + 1 = 66116.
  const uint32_t key = (static_cast<uint32_t>(prefix) << 8 | byte) + 1;
  const uint32_t mask = static_cast<uint32_t>(aIndexKeys.size()) - 1;
  for (uint32_t slot = hashKey(key, mask);; slot = (slot + 1) & mask) {
    if (aIndexKeys[slot] == key) return;  // the first of equal strings keeps its code
    if (aIndexKeys[slot] == 0) {
      aIndexKeys[slot] = key;
      aIndexCodes[slot] = code;
      return;
    }
  }
}

// Has to probe in the same sequence as indexExtension. An empty slot proves the pair absent
// because entries are never removed singly, only all together by clearIndex.
int32_t cLZWCompressor::cDictionary::findNext(uint16_t prefix, uint8_t byte) const {
  if (aIndexKeys.empty()) return -1;
  const uint32_t key = (static_cast<uint32_t>(prefix) << 8 | byte) + 1;
  const uint32_t mask = static_cast<uint32_t>(aIndexKeys.size()) - 1;
  for (uint32_t slot = hashKey(key, mask);; slot = (slot + 1) & mask) {
    const uint32_t k = aIndexKeys[slot];
    if (k == key) return aIndexCodes[slot];
    if (k == 0) return -1;
  }
}

// Compares the stored strings in order and does not use the index, so it also meets strings that
// indexString left out.
bool cLZWCompressor::cDictionary::find(const uint8_t* bytes, uint32_t count, uint16_t& code) const {
  if (bytes == nullptr || count == 0) return false;
  if (count < 2) {
    code = bytes[0];
    return true;
  }
  for (size_t i = 0; i < apStrings.size(); ++i) {
    const cString* s = apStrings[i];
    if (s->ulLength == count && std::memcmp(s->pBytes, bytes, count) == 0) {
      code = static_cast<uint16_t>(usFirstCode + i);
      return true;
    }
  }
  return false;
}

// Compressor -----------------------------------------------------------------------------------

cLZWCompressor::cLZWCompressor() : usFirstCode(0), usLastCode(0) {}

// first has to be above 255: the values 0 to 255 stand for single bytes and share one number range
// with the dictionary's codes.
void cLZWCompressor::initialize(uint16_t first, uint16_t last) {
  aCodes.clear();
  usFirstCode = first;
  usLastCode = last;
}

void cLZWCompressor::destroy() {
  aCodes.clear();
  dictionary.destroy();
}

// Trace with first 258 and bytes 7, 7, 7, 7: code 7 is output and (7, 7) becomes 258; then 258 is
// output and (7, 7, 7) becomes 259; the last byte gives 7. The codes are 7, 258, 7 and the result
// is 4.
size_t cLZWCompressor::compress(const uint8_t* bytes, size_t count) {
  aCodes.clear();
  dictionary.initialize(usFirstCode, usLastCode);
  if (bytes == nullptr) return 0;
  size_t position = 0;
  while (position < count) {
    const size_t remaining = count - position;
    // The longest match, one byte longer at a time: the dictionary's strings are unique and
    // each extends one before it, so following (code, next byte) finds what a search of the
    // strings by length would.
    uint16_t candidate = bytes[position];
    size_t length = 1;
    while (length < remaining) {
      const int32_t next = dictionary.findNext(candidate, bytes[position + length]);
      if (next < 0) break;
      candidate = static_cast<uint16_t>(next);
      ++length;
    }
    // The new string is the match plus the byte after it. A match that reaches the end of the
    // input has no such byte, so it adds nothing and its code is output even when the dictionary
    // is full.
    if (length < remaining && !dictionary.addExtension(bytes + position, static_cast<uint32_t>(length + 1), candidate)) {
      dictionary.recycle();
      return position;  // full: this match starts the next run
    }
    aCodes.push_back(candidate);
    position += length;
  }
  return count;
}

// Packer ---------------------------------------------------------------------------------------

cGIFImage::cPacker::cPacker() : ulCodeWidth(0), ulBits(0), ulBytesPerCode(0), ulCodeMask(0) {}

void cGIFImage::cPacker::initialize(uint32_t codeWidth, uint32_t expectedCodes) {
  aBytes.clear();
  ulBits = 0;
  ulCodeWidth = codeWidth;
  ulBytesPerCode = (codeWidth + 7) / 8;
  // Shifting a 32-bit value by 32 is undefined, so that width gets its mask separately.
  ulCodeMask = codeWidth >= 32 ? 0xFFFFFFFFu : (1u << codeWidth) - 1;
  if (expectedCodes != 0) aBytes.reserve((static_cast<size_t>(codeWidth) * expectedCodes + 7) / 8);
}

// Fills the last byte from its low bits upward and splits codes across bytes. At width 9, 256
// followed by 257 gives 00 03 02: the second byte holds the top bit of 256 and the low seven bits
// of 257.
uint32_t cGIFImage::cPacker::addCode(uint32_t code) {
  uint32_t left = ulCodeWidth;
  code &= ulCodeMask;
  while (left > 0) {
    const uint32_t at = ulBits % 8;
    // A new byte is started only when a bit is about to be written, so the stream never ends in an
    // unused byte. This relies on ulBits and aBytes being reset together.
    if (at == 0) aBytes.push_back(0);
    uint32_t take = 8 - at;
    if (take > left) take = left;
    aBytes.back() = static_cast<uint8_t>(aBytes.back() | (code & ((1u << take) - 1)) << at);
    code >>= take;
    left -= take;
    ulBits += take;
  }
  return ulCodeWidth;
}

// Width and mask remain, so a later addCode starts a new stream of the same width.
void cGIFImage::cPacker::destroy() {
  aBytes.clear();
  ulBits = 0;
}
