// Network configuration on the simulated interface: the DHCP state machine, static settings
// and the extended interface record.
#include "cabinet/ArcadeManager.h"
#include "cabinet/Osinfo.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/tests/TestSupport.h"

#include <arpa/inet.h>

#include <cstddef>
#include <vector>

using arcade::board::BaseBoard;

namespace {

uint32_t ip(const char* text) {
  in_addr a{};
  inet_pton(AF_INET, text, &a);
  return a.s_addr;
}

class NetworkTest : public cabinet_test::CabinetFixture {};

}  // namespace

TEST_F(NetworkTest, DhcpIsBusyThenLeases) {
  writeBoardConfig(
      "dhcp = lease\n"
      "dhcp_busy_polls = 2\n"
      "dhcp_address = 192.168.66.20\n"
      "dhcp_netmask = 255.255.255.0\n"
      "dhcp_gateway = 192.168.66.254\n"
      "dhcp_dns1 = 192.168.66.254\n");
  startPlatform();
  AM_OSINFO_NETWORK_PROPERTY p{};
  // Static at start, as the settings say by default.
  ASSERT_EQ(amOsinfoGetNetworkProperty(&p), 0);
  EXPECT_EQ(p.flags, 0u);
  EXPECT_EQ(p.address, ip("10.0.0.1"));

  EXPECT_EQ(amOsinfoGetParamByDhcp(0), -2);
  EXPECT_EQ(amOsinfoGetNetworkProperty(&p), -2);
  AM_OSINFO_NETWORK_PROPERTY_ETH0 eth{};
  ASSERT_EQ(amOsinfoGetNetworkPropertyEth0(&eth), 0);
  EXPECT_EQ(eth.address, 0u);  // no address while the client works
  EXPECT_EQ(eth.flags, AM_OSINFO_FLAG_DHCP);
  ASSERT_EQ(amOsinfoGetNetworkProperty(&p), 0);
  EXPECT_EQ(p.flags, AM_OSINFO_FLAG_DHCP);
  EXPECT_EQ(p.address, ip("192.168.66.20"));
  EXPECT_EQ(p.netmask, ip("255.255.255.0"));
  EXPECT_EQ(p.gateway, ip("192.168.66.254"));
  EXPECT_EQ(p.dns[0], ip("192.168.66.254"));
  EXPECT_EQ(amOsinfoGetParamByDhcp(0), 0);  // the lease is held
  // A renewal starts over.
  EXPECT_EQ(amOsinfoGetParamByDhcp(1), -2);
}

TEST_F(NetworkTest, DhcpFailureAndRetry) {
  writeBoardConfig("if_mode = dhcp\ndhcp = fail\ndhcp_busy_polls = 1\n");
  startPlatform();
  AM_OSINFO_NETWORK_PROPERTY p{};
  // In DHCP mode from the start: the client runs as it would from boot.
  EXPECT_EQ(amOsinfoGetNetworkProperty(&p), -2);
  EXPECT_EQ(amOsinfoGetNetworkProperty(&p), -1);
  EXPECT_EQ(amOsinfoGetNetworkProperty(&p), -1);
  EXPECT_EQ(amOsinfoGetParamByDhcp(1), -2);
  EXPECT_EQ(amOsinfoGetParamByDhcp(0), -1);

  // The server comes back: the next request gets a lease at once.
  arcade::board::InterfaceState lease;
  lease.address = ip("192.168.66.30");
  lease.netmask = ip("255.255.255.0");
  BaseBoard::instance().network().setDhcpServer(true, 0, lease);
  EXPECT_EQ(amOsinfoGetParamByDhcp(0), 0);
  ASSERT_EQ(amOsinfoGetNetworkProperty(&p), 0);
  EXPECT_EQ(p.address, ip("192.168.66.30"));

  // No cable, no lease.
  BaseBoard::instance().network().setCarrier(false);
  EXPECT_EQ(amOsinfoGetParamByDhcp(1), -1);
  AM_OSINFO_NETWORK_PROPERTY_ETH0 eth{};
  ASSERT_EQ(amOsinfoGetNetworkPropertyEth0(&eth), 0);
  EXPECT_EQ(eth.link, 0u);
}

TEST_F(NetworkTest, StaticSettings) {
  startPlatform();
  EXPECT_EQ(amOsinfoModifyNetworkAdr(ip("192.168.66.48"), ip("255.255.255.0")), 0);
  AM_OSINFO_NETWORK_PROPERTY_ETH0 eth{};
  ASSERT_EQ(amOsinfoGetNetworkPropertyEth0(&eth), 0);
  EXPECT_EQ(eth.address, ip("192.168.66.48"));
  EXPECT_EQ(eth.netmask, ip("255.255.255.0"));
  EXPECT_EQ(eth.flags, 0u);
  EXPECT_EQ(eth.link, 1u);
  EXPECT_EQ(eth.size, sizeof eth);
  // The extended layout: flags in the third word, the address in the fourth.
  EXPECT_EQ(offsetof(AM_OSINFO_NETWORK_PROPERTY_ETH0, flags), 8u);
  EXPECT_EQ(offsetof(AM_OSINFO_NETWORK_PROPERTY_ETH0, address), 12u);
  EXPECT_EQ(sizeof(AM_OSINFO_NETWORK_PROPERTY), 24u);

  struct Case {
    const char* address;
    const char* netmask;
    int32_t expected;
  };
  const Case cases[] = {
      {"192.168.37.1", "255.255.255.0", 0}, {"10.1.2.3", "255.0.0.0", 0},     {"10.1.2.3", "255.255.255.255", 0},
      {"0.0.0.0", "255.255.255.0", -1},     {"255.255.255.255", "255.0.0.0", -1}, {"10.1.2.3", "255.0.255.0", -1},
      {"10.1.2.3", "0.0.0.0", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(amOsinfoModifyNetworkAdr(ip(c.address), ip(c.netmask)), c.expected) << c.address << "/" << c.netmask;
  }

  AM_SYSDATA_NETWORK_ETH0 record{};
  amSysData_InitNetwork0(&record);
  record.gateway = ip("10.0.0.254");
  record.dns[0] = ip("10.0.0.53");
  ASSERT_EQ(amOsinfoModifyNetworkProperty(&record), 0);
  AM_OSINFO_NETWORK_PROPERTY p{};
  ASSERT_EQ(amOsinfoGetNetworkProperty(&p), 0);
  EXPECT_EQ(p.address, ip("10.0.0.1"));
  EXPECT_EQ(p.gateway, ip("10.0.0.254"));
  EXPECT_EQ(p.dns[0], ip("10.0.0.53"));

  // A failure of the interface tools, as the game's retries expect them.
  BaseBoard::instance().network().failNextModifications(2);
  EXPECT_EQ(amOsinfoModifyNetworkAdr(ip("192.168.66.49"), ip("255.255.255.0")), -1);
  EXPECT_EQ(amOsinfoModifyNetworkProperty(&record), -1);
  EXPECT_EQ(amOsinfoModifyNetworkAdr(ip("192.168.66.49"), ip("255.255.255.0")), 0);
  EXPECT_EQ(amOsinfoModifyNetworkProperty(static_cast<const AM_OSINFO_NETWORK_PROPERTY*>(nullptr)), -1);
}

TEST_F(NetworkTest, NothingBeforeThePlatformStarts) {
  AM_OSINFO_NETWORK_PROPERTY p{};
  AM_OSINFO_NETWORK_PROPERTY_ETH0 eth{};
  EXPECT_EQ(amOsinfoGetNetworkProperty(&p), -1);
  EXPECT_EQ(amOsinfoGetNetworkPropertyEth0(&eth), -1);
  EXPECT_EQ(amOsinfoGetParamByDhcp(0), -1);
  EXPECT_EQ(amOsinfoModifyNetworkAdr(ip("10.0.0.2"), ip("255.255.255.0")), -1);
  startPlatform();
  EXPECT_EQ(amOsinfoGetNetworkProperty(nullptr), -1);
  EXPECT_EQ(amOsinfoGetNetworkPropertyEth0(nullptr), -1);
}
