// The card unit's mailbox: the shared-memory block through which the game posts commands to the
// card-unit service and the service answers. Both processes see the same bytes, so every field
// is reached at its offset, little-endian, through the accessors below; no struct is laid over
// the block. The control byte and the sequence word are written by both sides and are accessed
// atomically: the service writes its results before it clears the busy bit with a release, and
// the game reads them after it saw the bit clear with an acquire.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

namespace arcade::cardunit {

constexpr uint32_t kMailboxSize = 30356;
constexpr int kDefaultKey = 1330;

// Field offsets.
constexpr uint32_t kCommand = 0;
constexpr uint32_t kRet = 1;
constexpr uint32_t kRetSub = 2;
constexpr uint32_t kControl = 3;
constexpr uint32_t kParameter = 4;  // u32
constexpr uint32_t kRps1 = 8;
constexpr uint32_t kRps2 = 9;
constexpr uint32_t kRps3 = 10;
constexpr uint32_t kUnitStatus = 11;
constexpr uint32_t kErrorCounters = 12;  // u16 x 4
constexpr uint32_t kChipRevision = 20;
constexpr uint32_t kChipMemorySize = 21;
constexpr uint32_t kChipCustomerCode = 22;  // u16
constexpr uint32_t kChipUid = 28;           // u32
constexpr uint32_t kCounters = 32;          // u16 x 4
// u32, our service's own: its poll count, moved on at every poll it makes (in bytes the game's
// commands leave reserved). A service that was killed leaves its last count standing, so the
// game tells a unit at work (a load waiting for a card, a long write) from one that is gone.
constexpr uint32_t kServicePolls = 40;
constexpr uint32_t kFlagWord = 44;          // u32
constexpr uint32_t kUpdateStamp = 48;       // u32
constexpr uint32_t kProgress = 52;          // u16, 0 to 256
constexpr uint32_t kSequence = 56;          // u16
constexpr uint32_t kGeneration = 58;        // u16
constexpr uint32_t kPrintAreaX = 60;        // u16 x 4: x, y, width, height
constexpr uint32_t kSendLength = 68;
constexpr uint32_t kSendArea = 69;
constexpr uint32_t kSendAreaSize = 63;
constexpr uint32_t kRecvLength = 132;
constexpr uint32_t kRecvArea = 133;
constexpr uint32_t kRecvAreaSize = 254;
constexpr uint32_t kCardBuffer = 387;
constexpr uint32_t kCardBufferSize = 1968;
constexpr uint32_t kPrintImage = 2355;
constexpr uint32_t kPrintColumns = 556;
constexpr uint32_t kPrintColumnBytes = 50;                               // 400 dots
constexpr uint32_t kPrintImageSize = kPrintColumns * kPrintColumnBytes;  // 27800

// Control byte bits.
constexpr uint8_t kControlCancel = 0x01;
constexpr uint8_t kControlGameLock = 0x40;
constexpr uint8_t kControlBusy = 0x80;

// Unit status bits.
constexpr uint8_t kStatusAlive = 0x01;
constexpr uint8_t kStatusStockEmpty = 0x02;
constexpr uint8_t kStatusInserted = 0x04;

// Commands.
enum COMMAND : uint8_t {
  kCMD_INITIALIZE = 16,
  kCMD_PRINT_MODE = 20,
  kCMD_PRINT_WHOLE = 21,
  kCMD_PRINT_AREA = 22,
  kCMD_STOCKER_CHECK = 25,
  kCMD_CLOSE_SHUTTER = 27,
  kCMD_CLEAN_STOCKER = 29,
  kCMD_STOP_SERVICE = 31,
  kCMD_STEP_COUNTER = 71,
  kCMD_LOAD = 128,
  kCMD_READ_HEADER = 130,
  kCMD_READ_DATA = 132,
  kCMD_WRITE = 133,
  kCMD_REWRITE = 134,
  kCMD_VOID = 135,
  kCMD_INHERIT = 137,
  kCMD_EJECT = 138,
  kCMD_CLEAN_PRINTER = 139,
  kCMD_DRAWOUT = 140,
  kCMD_INTERIM = 141,
  kCMD_WRITE_FLAG = 142,
};
constexpr uint32_t kStopServiceParameter = 0xDEAD;

inline uint8_t get8(const uint8_t* m, uint32_t off) { return m[off]; }
inline void set8(uint8_t* m, uint32_t off, uint8_t v) { m[off] = v; }
inline uint16_t get16(const uint8_t* m, uint32_t off) { return static_cast<uint16_t>(m[off] | (m[off + 1] << 8)); }
inline void set16(uint8_t* m, uint32_t off, uint16_t v) {
  m[off] = static_cast<uint8_t>(v);
  m[off + 1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t get32(const uint8_t* m, uint32_t off) {
  return static_cast<uint32_t>(m[off]) | (static_cast<uint32_t>(m[off + 1]) << 8) |
         (static_cast<uint32_t>(m[off + 2]) << 16) | (static_cast<uint32_t>(m[off + 3]) << 24);
}
inline void set32(uint8_t* m, uint32_t off, uint32_t v) {
  for (uint32_t i = 0; i < 4; ++i) m[off + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The two fields both sides write. The block is page-aligned, so the sequence word at 56 is
// aligned for a 16-bit atomic; it is kept little-endian by storing the host value on a
// little-endian host only (the cabinet and this machine are both little-endian).
static_assert(std::endian::native == std::endian::little, "the mailbox's atomic words are little-endian");
inline std::atomic_ref<uint8_t> control(uint8_t* m) { return std::atomic_ref<uint8_t>(m[kControl]); }
inline std::atomic_ref<uint16_t> sequence(uint8_t* m) {
  return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(m + kSequence));
}
inline std::atomic_ref<uint32_t> servicePolls(uint8_t* m) {
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(m + kServicePolls));
}
inline std::atomic_ref<uint16_t> progress(uint8_t* m) {
  return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(m + kProgress));
}

}  // namespace arcade::cardunit
