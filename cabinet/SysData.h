// The platform's system data: the static system record (region and board ids, which the
// stand-in takes from its board settings), the Ethernet settings record, and the two-copy
// records that keep the credit service's state.
//
// Stored formats (each behind the 4-byte CRC header of a two-copy record):
//   Ethernet, EEPROM 0x0080 and 0x00C0, 24 bytes: flags (u32 little-endian, bit 0 DHCP), then
//     address, netmask, gateway, name server 1, name server 2, each as its 4 octets in order.
//   Credit configuration, EEPROM 0x0000 and 0x0040: the 32 configuration bytes.
//   Credit data, SRAM 0x0000 and 0x0040, 32 bytes: per player 1 to 4 eight bytes: credits,
//     coin remainder, coins per credit, bonus counter, service credits, three zero bytes.
//   Credit bookkeeping, SRAM 0x0100 and 0x0140, 32 bytes: the eight counters, u32 little-endian.
#pragma once

#include "cabinet/Backup.h"
#include "cabinet/Credit.h"

#include <cstdint>

constexpr uint32_t AM_SYSDATA_ETH0_FLAG_DHCP = 0x1;

// IPv4 words in network byte order.
struct AM_SYSDATA_NETWORK_ETH0 {
  uint32_t flags;
  uint32_t address;
  uint32_t netmask;
  uint32_t gateway;
  uint32_t dns[2];
};

// The cabinet's static system record.
struct AM_SYSDATA_STATIC {
  uint8_t region;           // 0 Japan, 1 USA, 2 export
  char mainBoardId[18];     // 12 to 17 characters, the fifth a '-'
  char mediaBoardId[18];
};

extern const AM_BACKUP_RECORD amSysDataRecord_Eth0;                // AM_SYSDATA_NETWORK_ETH0
extern const AM_BACKUP_RECORD amSysDataRecord_CreditConfig;        // AM_CREDIT_CONFIG
extern const AM_BACKUP_RECORD amSysDataRecord_CreditData;          // AM_CREDIT_DATA[AM_CREDIT_PLAYER_MAX]
extern const AM_BACKUP_RECORD amSysDataRecord_CreditBookkeeping;   // AM_CREDIT_BOOKKEEPING

// The Ethernet record's defaults: static 10.0.0.1, netmask 255.255.255.0, no gateway, no name
// server. Null is ignored.
void amSysData_InitNetwork0(AM_SYSDATA_NETWORK_ETH0* record);
