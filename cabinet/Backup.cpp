// Raw device access and two-copy platform records.
#include "cabinet/Backup.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/CheckedBlock.h"
#include "cabinet/SysData.h"
#include "cabinet/board/BaseBoard.h"

#include <vector>

// Turns a device record into one of the base board's two images by its id and moves bytes through
// that image, either raw over a checked range or as a record that CheckedBlock keeps in two
// copies. Record calls pass through the record's encode or decode, and a successful one refreshes
// the context's Ethernet copy. The calls return -1 while the image is not open.
const AM_BACKUP_DEVICE_INFO amBackupDevInfo_BbBuSram = {1, "base board SRAM", arcade::board::BaseBoard::kBuSramSize};
const AM_BACKUP_DEVICE_INFO amBackupDevInfo_Eeprom = {2, "EEPROM", arcade::board::BaseBoard::kEepromSize};

namespace arcade {

// Matches on the id, not the pointer, so a caller's own copy of a device record finds the same
// image.
board::DeviceImage* backupDevice(const AM_BACKUP_DEVICE_INFO* device) {
  if (device == nullptr) return nullptr;
  board::BaseBoard& b = board::BaseBoard::instance();
  if (device->id == amBackupDevInfo_BbBuSram.id) return &b.buSram();
  if (device->id == amBackupDevInfo_Eeprom.id) return &b.eeprom();
  return nullptr;
}

}  // namespace arcade

namespace {

// The context keeps a copy of the stored Ethernet record for the game's readers.
void refreshContext(const AM_BACKUP_RECORD* record, const void* value) {
  // Compared by address: a copy of this descriptor would not refresh the context. The cast is
  // unchecked, so the caller's value must be of this type.
  if (record == &amSysDataRecord_Eth0) {
    arcade::_sArcadeManager::_arcadeContext.eth0 = *static_cast<const AM_SYSDATA_NETWORK_ETH0*>(value);
  }
}

}  // namespace

int32_t amBackupRead(const AM_BACKUP_DEVICE_INFO* device, uint32_t address, void* buffer, uint32_t size) {
  arcade::board::DeviceImage* d = arcade::backupDevice(device);
  // The bounds come from the image itself; the size in the device record is not consulted.
  if (d == nullptr || buffer == nullptr || !d->isOpen() || !d->rangeValid(address, size)) return -1;
  return d->read(address, buffer, size) ? 0 : -1;
}

int32_t amBackupWrite(const AM_BACKUP_DEVICE_INFO* device, const void* buffer, uint32_t address, uint32_t size) {
  arcade::board::DeviceImage* d = arcade::backupDevice(device);
  if (d == nullptr || buffer == nullptr || !d->isOpen() || !d->rangeValid(address, size)) return -1;
  return d->write(address, buffer, size) ? 0 : -1;
}

int32_t amBackupRecordReadDup(const AM_BACKUP_RECORD* record, void* buffer) {
  if (record == nullptr || buffer == nullptr || record->decode == nullptr) return -1;
  arcade::board::DeviceImage* d = arcade::backupDevice(record->device);
  if (d == nullptr || !d->isOpen()) return -1;
  std::vector<uint8_t> bytes(record->size);
  // Repair is on, so a read may also write to the device.
  const int32_t rc = arcade::CheckedBlock::read(*d, record->address[0], record->address[1], true, record->size,
                                                bytes.data(), arcade::HeaderOptions{}, true, record->accept);
  // Either -1 (device) or -2 (no copy passed CRC and accept); the caller's buffer is still
  // untouched, since decoding comes after.
  if (rc != arcade::CheckedBlock::kOk) return rc;
  record->decode(bytes.data(), buffer);
  refreshContext(record, buffer);
  return 0;
}

int32_t amBackupRecordWriteDup(const void* buffer, const AM_BACKUP_RECORD* record) {
  if (record == nullptr || buffer == nullptr || record->encode == nullptr) return -1;
  arcade::board::DeviceImage* d = arcade::backupDevice(record->device);
  if (d == nullptr || !d->isOpen()) return -1;
  // Zero-filled, so stored bytes that encode does not set are written as 0.
  std::vector<uint8_t> bytes(record->size);
  record->encode(buffer, bytes.data());
  const int32_t rc = arcade::CheckedBlock::write(*d, record->address[0], record->address[1], true, record->size,
                                                 bytes.data(), arcade::HeaderOptions{});
  if (rc == arcade::CheckedBlock::kOk) refreshContext(record, buffer);
  return rc;
}
