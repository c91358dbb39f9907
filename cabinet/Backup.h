// The platform's backup devices and records: raw access to the base board's battery-backed
// SRAM and the EEPROM (amBackupRead, amBackupWrite), and platform records kept in two copies
// behind a CRC header (amBackupRecordReadDup, amBackupRecordWriteDup).
//
// Device layout (ours):
//   SRAM, 256 KiB: 0x0000 system records (credit data, credit bookkeeping); 0x4400 to 0x459F
//   the online-service client's records (never touched here); 0x8000 to the end the user area
//   of _sArcadeBackup.
//   EEPROM, 8 KiB: 0x0000 system records (credit configuration, Ethernet settings); 0x1000 to
//   the end the user area.
#pragma once

#include <cstdint>

struct AM_BACKUP_DEVICE_INFO {
  uint32_t id;       // 1 base-board SRAM, 2 EEPROM
  const char* name;
  uint32_t size;     // bytes
};

// The base board's battery-backed SRAM and the EEPROM.
extern const AM_BACKUP_DEVICE_INFO amBackupDevInfo_BbBuSram;
extern const AM_BACKUP_DEVICE_INFO amBackupDevInfo_Eeprom;

// A platform record: its device, the addresses of its two copies and its stored format. The
// codec functions are the only place that knows a record's byte layout.
struct AM_BACKUP_RECORD {
  const AM_BACKUP_DEVICE_INFO* device;
  uint32_t address[2];  // first and second copy, each the 4-byte CRC header and the data
  uint32_t size;        // stored data bytes
  void (*encode)(const void* value, uint8_t* bytes);
  void (*decode)(const uint8_t* bytes, void* value);
  bool (*accept)(const uint8_t* bytes, uint32_t size);  // field ranges; null accepts all
};

// Reads size bytes at address. Negative for a null device or buffer, a range outside the
// device, a device that is not open, or a failed read; 0 on success.
int32_t amBackupRead(const AM_BACKUP_DEVICE_INFO* device, uint32_t address, void* buffer, uint32_t size);
// Writes size bytes to address (the argument order differs from the read). Negative on
// failure, 0 on success; the bytes are on the disk when it returns.
int32_t amBackupWrite(const AM_BACKUP_DEVICE_INFO* device, const void* buffer, uint32_t address, uint32_t size);

// Reads a two-copy record into buffer (the record's value type). Negative when neither copy is
// valid or the device is unavailable; a damaged copy is rewritten from the good one.
int32_t amBackupRecordReadDup(const AM_BACKUP_RECORD* record, void* buffer);
// Writes both copies of a record, the first flushed before the second is written.
int32_t amBackupRecordWriteDup(const void* buffer, const AM_BACKUP_RECORD* record);

namespace arcade::board {
class DeviceImage;
}

namespace arcade {
// The stand-in's device behind a device record; null for an unknown record.
board::DeviceImage* backupDevice(const AM_BACKUP_DEVICE_INFO* device);
}  // namespace arcade
