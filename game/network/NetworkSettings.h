// network::NetworkSettings: what the game's network code takes from the installation. Each has
// an environment variable and a default; tests install their own.
//   interfaceName   VANTOR_NET_INTERFACE      "eth0" (the cabinet's own address; loopback's
//                                             when the host has no such interface)
//   routerHost      VANTOR_NET_ROUTER_HOST    "localhost" (the store router's local name)
//   shutdownHost    VANTOR_NET_SHUTDOWN_HOST  "127.0.0.1" \ the local shutdown service
//   shutdownPort    VANTOR_NET_SHUTDOWN_PORT  40004      /
//   fetcherPort     VANTOR_NET_FETCHER_PORT   40005 (the store's download fetcher)
//   storeNetwork    VANTOR_NET_STORE_NETWORK  "192.168.66.0/24" (where the fetcher may be)
//   openUrlLimitMs  VANTOR_NET_OPENURL_LIMIT  10000 (overall time limit of cHttpHelper::openURL)
//   keyTablePath    VANTOR_NET_KEY_TABLE      "" (the game servers' RSA key file; empty:
//                                             "gameserver.keys" in the cabinet state directory)
//   broadbandHost   VANTOR_NET_BROADBAND_HOST the router's (the broadband router's local name;
//                                             the start-up expects both to be the same host)
// The service hosts' names are the service library's settings (service/ServiceSettings.h).
#pragma once

#include <cstdint>
#include <string>

namespace network {

struct NetworkSettings {
  std::string interfaceName = "eth0";
  std::string routerHost = "localhost";
  std::string shutdownHost = "127.0.0.1";
  uint16_t shutdownPort = 40004;
  uint16_t fetcherPort = 40005;
  std::string storeNetwork = "192.168.66.0/24";
  uint32_t openUrlLimitMs = 10000;
  std::string keyTablePath;
  std::string broadbandHost = "localhost";

  static NetworkSettings fromEnvironment();
};

const NetworkSettings& networkSettings();
void setNetworkSettings(const NetworkSettings& settings);

}  // namespace network
