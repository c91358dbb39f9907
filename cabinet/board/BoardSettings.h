// arcade::board::BoardSettings: the small settings file of the base-board stand-in
// ("board.cfg" in the cabinet-state directory). It holds what the real board would report:
// DIP switches 1 to 4, the TEST and SERVICE push switches, the region, the board ids, and the
// behaviour of the simulated network interface and its DHCP server.
//
// Format: one "key = value" per line; '#' starts a comment; blank lines are ignored. Unknown
// keys and bad values are reported and leave the default in place. Keys:
//   dip1 .. dip4, test, service      0 or 1
//   region                           0 Japan, 1 USA, 2 export
//   main_board_id, media_board_id    12 to 17 printable characters, the fifth a '-'
//   eth_carrier                      0 or 1 (cable plugged in)
//   if_mode                          static or dhcp (the interface's mode at start)
//   if_address, if_netmask, if_gateway, if_dns1, if_dns2      dotted IPv4
//   dhcp                             lease or fail (what the simulated DHCP server answers)
//   dhcp_busy_polls                  0 to 1000 (polls that report busy before the answer)
//   dhcp_address, dhcp_netmask, dhcp_gateway, dhcp_dns1, dhcp_dns2  the lease
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace arcade::board {

struct BoardSettings {
  static constexpr size_t kMaxFileBytes = 64 * 1024;
  static constexpr size_t kBoardIdCapacity = 18;  // 17 characters and the NUL

  bool dip[4] = {false, false, false, false};
  bool pushTest = false;
  bool pushService = false;
  uint8_t region = 0;
  char mainBoardId[kBoardIdCapacity] = "ABCD-0123456";
  char mediaBoardId[kBoardIdCapacity] = "MDIA-0000001";

  bool ethCarrier = true;
  bool ifDhcp = false;
  // IPv4 addresses in network byte order, as the platform's records carry them.
  uint32_t ifAddress = 0;
  uint32_t ifNetmask = 0;
  uint32_t ifGateway = 0;
  uint32_t ifDns[2] = {0, 0};

  bool dhcpLease = false;  // the safe default: no lease, so nothing starts talking to a store LAN
  uint32_t dhcpBusyPolls = 1;
  uint32_t dhcpAddress = 0;
  uint32_t dhcpNetmask = 0;
  uint32_t dhcpGateway = 0;
  uint32_t dhcpDns[2] = {0, 0};

  BoardSettings();

  // Reads settings text; returns the number of lines that were rejected (0 = all good).
  int parse(const char* text, size_t length);
  // Loads a file (at most kMaxFileBytes). False when it cannot be read; the values then stay.
  bool load(const char* path);
  // The settings as a file that parse() reads back to the same values.
  std::string format() const;

  // Dotted IPv4 text to a network-byte-order word; false for anything but four numbers 0..255.
  static bool parseAddress(const char* text, uint32_t* out);
  static std::string formatAddress(uint32_t address);
  // A board id has 12 to 17 printable ASCII characters, the fifth a '-'.
  static bool isValidBoardId(const char* text);
};

}  // namespace arcade::board
