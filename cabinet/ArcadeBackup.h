// arcade::_sArcadeBackup: the game's user regions in the battery-backed SRAM and the EEPROM.
// A region is registered once with its offset in the device's user area, its data size and
// the caller's buffer; the platform reads it into the buffer at registration and writes the
// buffer back on update. Each copy carries the check header of CheckedBlock (4 bytes, CRC-32
// of the data). A two-copy region's copies lie back to back, each of the aligned size, so the
// next region starts at aligned offset + 2 x aligned size.
//
// User areas: SRAM 0x8000 to the end (alignment 256 bytes), EEPROM 0x1000 to the end
// (alignment 32 bytes); offsets and sizes given here are relative to the user area.
#pragma once

#include "cabinet/CheckedBlock.h"

#include <cstdint>

namespace arcade {

class _sArcadeBackup {
public:
  static constexpr uint32_t kNoHandle = 0xFFFFFFFFu;
  static constexpr uint32_t kBuSramUserBase = 0x8000;
  static constexpr uint32_t kBuSramAlign = 256;
  static constexpr uint32_t kEepromUserBase = 0x1000;
  static constexpr uint32_t kEepromAlign = 32;
  static constexpr int32_t kMaxRegions = 256;

  static constexpr int32_t kOk = 0;
  static constexpr int32_t kUnavailable = -1;  // platform or device not running
  static constexpr int32_t kNoRegion = -2;     // the table is full or not prepared
  static constexpr int32_t kBadArgument = -3;  // null pointer, size 0, outside the area, overlap
  static constexpr int32_t kBadData = -4;      // no copy passed its check (the handle is set)
  static constexpr int32_t kDeviceError = -5;  // the device refused a read or write
  static constexpr int32_t kBadHandle = -6;

  // Prepares empty tables for the given numbers of regions (1 to kMaxRegions each); the header
  // options default to a CRC header and read-back after every write. Earlier registrations
  // are dropped.
  static int32_t initialize(int32_t buSramRegions, int32_t eepromRegions, const HeaderOptions* options = nullptr);
  static void terminate();
  // The header options in use (the game keeps a copy).
  static HeaderOptions getHeaderOptions();
  // Bytes of header in front of each copy: 4 with the CRC.
  static uint32_t getUserDataOffset();

  // Registers size data bytes at offset of the SRAM user area, reads the stored data into
  // buffer and returns 0. Negative when the platform is unavailable, no region is free, the
  // arguments are bad, or no copy passes its check; in the last case the handle is set (and
  // buffer keeps what the caller put there). A damaged copy is rewritten from the good one.
  static int32_t initUserBuSRAM(uint32_t* handle, uint32_t offset, uint32_t size, void* buffer, bool twoCopies);
  static int32_t getRegionAlignedOffsetBuSRAM(uint32_t handle);  // -1 for an unknown handle
  static int32_t getRegionAlignedSizeBuSRAM(uint32_t handle);    // per copy; -1 for an unknown handle
  // Copies the buffer into the region's write image and writes it (first copy, flush, second).
  static int32_t updateUserBuSRAM(uint32_t handle);

  // The same for the EEPROM user area (its first region at EEPROM offset 4096), except that
  // the stored bytes reach the buffer even when no copy passes its check: after a negative
  // result the buffer holds the first copy's data as it was read (the second's when the first
  // cannot be read), unchecked. A caller that wants its defaults then must set them again.
  static int32_t initUserEEPROM(uint32_t* handle, uint32_t offset, uint32_t size, void* buffer, bool twoCopies);

  // Names stored data of the SRAM (or the EEPROM) that failed its check, [first, end) in device
  // addresses, in a platform warning: "cabinet: <file>: <what> at 0x<first> to 0x<last> damaged
  // (no copy passes its check); <then>", or "... lost (the file held only <n> bytes); <then>"
  // when the file was cut short before its end ("lost (the file was empty)" when it was found
  // empty); why, when given, replaces the words in brackets
  // of the damaged form. Nothing for a device whose file was made new or for bytes that are all
  // zero (nothing was stored there yet), or for a device that is not open.
  static void reportLostData(bool eeprom, uint32_t first, uint32_t end, const char* what, const char* then,
                             const char* why = nullptr);
  static int32_t getRegionAlignedOffsetEEPROM(uint32_t handle);
  static int32_t getRegionAlignedSizeEEPROM(uint32_t handle);
  static int32_t updateUserEEPROM(uint32_t handle);
};

}  // namespace arcade
