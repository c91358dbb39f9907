// The system records' codecs and their places on the devices.
#include "cabinet/SysData.h"

#include <cstring>

namespace {

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t getLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// An address word holds its octets in memory order already; it is stored as those octets.
void putAddress(uint8_t* p, uint32_t networkOrder) { std::memcpy(p, &networkOrder, 4); }

uint32_t getAddress(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void encodeEth0(const void* value, uint8_t* b) {
  const auto* r = static_cast<const AM_SYSDATA_NETWORK_ETH0*>(value);
  putLe32(b + 0, r->flags);
  putAddress(b + 4, r->address);
  putAddress(b + 8, r->netmask);
  putAddress(b + 12, r->gateway);
  putAddress(b + 16, r->dns[0]);
  putAddress(b + 20, r->dns[1]);
}

void decodeEth0(const uint8_t* b, void* value) {
  auto* r = static_cast<AM_SYSDATA_NETWORK_ETH0*>(value);
  r->flags = getLe32(b + 0);
  r->address = getAddress(b + 4);
  r->netmask = getAddress(b + 8);
  r->gateway = getAddress(b + 12);
  r->dns[0] = getAddress(b + 16);
  r->dns[1] = getAddress(b + 20);
}

void encodeConfig(const void* value, uint8_t* b) {
  std::memcpy(b, static_cast<const AM_CREDIT_CONFIG*>(value)->byte, 32);
}

void decodeConfig(const uint8_t* b, void* value) { std::memcpy(static_cast<AM_CREDIT_CONFIG*>(value)->byte, b, 32); }

void encodeData(const void* value, uint8_t* b) {
  const auto* d = static_cast<const AM_CREDIT_DATA*>(value);
  std::memset(b, 0, 32);
  for (int p = 0; p < AM_CREDIT_PLAYER_MAX; ++p) {
    uint8_t* q = b + 8 * p;
    q[0] = d[p].credit;
    q[1] = d[p].coinRemain;
    q[2] = d[p].coinPerCredit;
    q[3] = d[p].bonusCount;
    q[4] = d[p].serviceCredit;
  }
}

void decodeData(const uint8_t* b, void* value) {
  auto* d = static_cast<AM_CREDIT_DATA*>(value);
  for (int p = 0; p < AM_CREDIT_PLAYER_MAX; ++p) {
    const uint8_t* q = b + 8 * p;
    d[p].credit = q[0];
    d[p].coinRemain = q[1];
    d[p].coinPerCredit = q[2];
    d[p].bonusCount = q[3];
    d[p].serviceCredit = q[4];
  }
}

// Values no configuration can produce mean the record is not ours or not intact.
bool acceptData(const uint8_t* b, uint32_t size) {
  if (size != 32) return false;
  for (int p = 0; p < AM_CREDIT_PLAYER_MAX; ++p) {
    const uint8_t* q = b + 8 * p;
    if (q[0] > 99 || q[1] > 99 || q[2] > 9 || q[3] > 9 || q[4] > 99) return false;
  }
  return true;
}

void encodeBookkeeping(const void* value, uint8_t* b) {
  const auto* k = static_cast<const AM_CREDIT_BOOKKEEPING*>(value);
  for (int i = 0; i < AM_CREDIT_SLOT_MAX; ++i) putLe32(b + 4 * i, k->coin[i]);
  putLe32(b + 16, k->totalCoin);
  putLe32(b + 20, k->coinCredit);
  putLe32(b + 24, k->serviceCredit);
  putLe32(b + 28, k->totalCredit);
}

void decodeBookkeeping(const uint8_t* b, void* value) {
  auto* k = static_cast<AM_CREDIT_BOOKKEEPING*>(value);
  for (int i = 0; i < AM_CREDIT_SLOT_MAX; ++i) k->coin[i] = getLe32(b + 4 * i);
  k->totalCoin = getLe32(b + 16);
  k->coinCredit = getLe32(b + 20);
  k->serviceCredit = getLe32(b + 24);
  k->totalCredit = getLe32(b + 28);
}

uint32_t octets(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t bytes[4] = {a, b, c, d};
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

}  // namespace

const AM_BACKUP_RECORD amSysDataRecord_Eth0 = {&amBackupDevInfo_Eeprom, {0x0080, 0x00C0}, 24, encodeEth0, decodeEth0,
                                               nullptr};
const AM_BACKUP_RECORD amSysDataRecord_CreditConfig = {&amBackupDevInfo_Eeprom, {0x0000, 0x0040}, 32, encodeConfig,
                                                       decodeConfig, nullptr};
const AM_BACKUP_RECORD amSysDataRecord_CreditData = {&amBackupDevInfo_BbBuSram, {0x0000, 0x0040}, 32, encodeData,
                                                     decodeData, acceptData};
const AM_BACKUP_RECORD amSysDataRecord_CreditBookkeeping = {&amBackupDevInfo_BbBuSram, {0x0100, 0x0140}, 32,
                                                            encodeBookkeeping, decodeBookkeeping, nullptr};

void amSysData_InitNetwork0(AM_SYSDATA_NETWORK_ETH0* record) {
  if (record == nullptr) return;
  record->flags = 0;
  record->address = octets(10, 0, 0, 1);
  record->netmask = octets(255, 255, 255, 0);
  record->gateway = 0;
  record->dns[0] = record->dns[1] = 0;
}
