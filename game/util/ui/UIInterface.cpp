/*
 * Keeps one hold counter per key and answers pressed, held and repeating from it. initialize ties
 * each record to its source and each character to a record; update must then run once a frame,
 * since the counts are frames.
 */
#include "game/util/ui/UIInterface.h"

#include <cstring>

#include "engine/system/Interface.h"

namespace {

// The port-1 button bits a record may name; every other source is a keyboard code.
constexpr uint32_t kPortSources[] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x80, 0x100, 0x400, 0x2000, 0x10000, 0x20000};

// Tested before the keyboard, so a keyboard code equal to one of these bits, such as 0x20, cannot
// be named as a source.
bool isPortSource(uint32_t source) {
  for (uint32_t s : kPortSources) {
    if (s == source) return true;
  }
  return false;
}

// The keyboard reports letters by key symbol: an unshifted key is the lower-case symbol, so a
// letter is held when either case is.
bool isKeyDown(uint32_t source) {
  if (isPortSource(source)) return _sInterface::checkStsOn(_sInterface::kPORT_1, source);
  if (source >= 'A' && source <= 'Z') {
    return _sInterface::checkKeyboardSts(source) || _sInterface::checkKeyboardSts(source + ('a' - 'A'));
  }
  return _sInterface::checkKeyboardSts(source);
}

}  // namespace

cUIInterface::cUIInterface() { destroy(); }

cUIInterface::~cUIInterface() { destroy(); }

void cUIInterface::destroy() {
  std::memset(aKey, 0, sizeof aKey);
  std::memset(aulChar, 0, sizeof aulChar);
}

void cUIInterface::initialize() {
  destroy();
  // Follows the order of KEY_ID up to kKEY_A: entry 6, '-', belongs to kKEY_MINUS.
  static constexpr uint32_t kFixed[kKEY_A] = {0x1,  0x2,     0x4,     0x8,    0x100, 0x80, '-',
                                              '.',  0x10000, 0x20000, 0x2000, 0x400, 0x20};
  for (uint32_t i = 0; i < kKeyCount; ++i) {
    uint32_t source = 0;
    if (i < kKEY_A) {
      source = kFixed[i];
    } else if (i <= kKEY_Z) {
      source = 'A' + (i - kKEY_A);
    } else if (i <= kKEY_9) {
      source = '0' + (i - kKEY_0);
    }
    // kKEY_NONE keeps source 0, so update holds its count at 0 and characters without a key never
    // read as pressed.
    aKey[i] = sKey{i, source, 0};
  }
  for (uint32_t c = 0; c < kCharCount; ++c) aulChar[c] = kKEY_NONE;
  for (uint32_t c = 'A'; c <= 'Z'; ++c) aulChar[c] = kKEY_A + (c - 'A');
  for (uint32_t c = '0'; c <= '9'; ++c) aulChar[c] = kKEY_0 + (c - '0');
  aulChar[static_cast<unsigned char>('-')] = kKEY_MINUS;
  aulChar[static_cast<unsigned char>('.')] = kKEY_PERIOD;
}

void cUIInterface::update() {
  for (sKey& key : aKey) {
    if (key.ulSource == 0 || !isKeyDown(key.ulSource)) {
      key.ulCount = 0;
    } else if (key.ulCount == 0xffffffffu) {
      // Wrapping to 0 would read as a release and then as a new press.
      key.ulCount = 0x7fffffffu;
    } else {
      ++key.ulCount;
    }
  }
}

bool cUIInterface::isOnPressed(KEY_ID id) const { return countOf(id) == 1; }

bool cUIInterface::isInPressed(KEY_ID id) const { return countOf(id) != 0; }

bool cUIInterface::isInRepeated(KEY_ID id) const {
  const uint32_t n = countOf(id);
  // Repeats start after 30 frames and come every fourth one: 32, 36, 40.
  return n > 30 && n % 4 == 0;
}
