// The platform's network configuration calls. On this machine they work on the base-board
// stand-in's simulated interface only: the host's interfaces, routes and resolver are never
// changed and no DHCP traffic is sent. Addresses are IPv4 words in network byte order.
#pragma once

#include "cabinet/SysData.h"

#include <cstdint>

constexpr uint32_t AM_OSINFO_FLAG_DHCP = 0x1;

// The default interface's properties: six 32-bit words.
struct AM_OSINFO_NETWORK_PROPERTY {
  uint32_t flags;  // bit 0 DHCP
  uint32_t address;
  uint32_t netmask;
  uint32_t gateway;
  uint32_t dns[2];
};

// The first Ethernet interface in the extended layout: the flags in the third word and the
// address in the fourth.
struct AM_OSINFO_NETWORK_PROPERTY_ETH0 {
  uint32_t size;  // bytes of this record
  uint32_t link;  // 1 while the cable is plugged in
  uint32_t flags;
  uint32_t address;
  uint32_t netmask;
  uint32_t gateway;
  uint32_t dns[2];
  uint8_t hardwareAddress[6];
  uint8_t reserved[2];
};

// Gives the first interface a static address and netmask; negative for an address of 0 or all
// ones, a netmask that is not contiguous, or before the platform started.
int32_t amOsinfoModifyNetworkAdr(uint32_t address, uint32_t netmask);
// 0 with the properties; -2 in DHCP mode while the interface has no address yet; -1 when no
// lease was obtained, for a null argument, or before the platform started.
int32_t amOsinfoGetNetworkProperty(AM_OSINFO_NETWORK_PROPERTY* property);
// 0 with the first interface's settings (address 0 while DHCP has none); -1 for null or before
// the platform started.
int32_t amOsinfoGetNetworkPropertyEth0(AM_OSINFO_NETWORK_PROPERTY_ETH0* out);
// Applies static address, netmask, gateway and name servers; 0 on success.
int32_t amOsinfoModifyNetworkProperty(const AM_OSINFO_NETWORK_PROPERTY* property);
int32_t amOsinfoModifyNetworkProperty(const AM_SYSDATA_NETWORK_ETH0* record);
// Asks the DHCP client for an address (a new one with renew 1): 0 success, -2 busy (ask
// again), -1 failed.
int32_t amOsinfoGetParamByDhcp(int32_t renew);
