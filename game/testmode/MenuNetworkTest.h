// The network test pages. TCL_MENU_NETWORK_TEST_ORVO (with the store's server box) re-applies
// the cabinet's network settings, looks for the server box and the paired cabinet with the
// in-store status query broadcast to 192.168.66.255:13346 (replies collected for 300 frames),
// then checks the online service (reachability, authentication), the user-database server
// and the event server through the name lookup and connection probes; without a default
// gateway the four online rows read "N/A  ". TCL_MENU_NETWORK_TEST_ORVOE (without a server
// box) gives the interface the seat's fixed address, checks it, and pings the paired cabinet's
// fixed address with ICMP echo, at most five requests 180 frames apart. Both run one step per
// frame without input and show the guide only after the verdict.
//
// The ping counts only an echo reply from the partner's own address; raw ICMP needs the right
// to open a raw socket (root), without which the ping reads "BAD  ".
#pragma once

#include "game/testmode/TclGeneralNetworkProbes.h"
#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

class cUDPSocket;
class cHostEntry;

// The ping routines of the page without a server box, on one shared raw socket.
long sendPing(uint32_t address, bool drain);
int recvPing();
void closePing();

class TCL_MENU_NETWORK_TEST_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 20;
  static constexpr int kCollectFrames = 300;
  static constexpr int kQueryInterval = 60;
  static constexpr uint16_t kStatusPort = 13346;

  TCL_MENU_NETWORK_TEST_ORVO();
  ~TCL_MENU_NETWORK_TEST_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  // The texts of the rows, for the tests.
  static const char* statusText();
  static const char* inShopText();
  static const char* pairText();
  static const char* onlineText(int row);  // 0 service, 1 authentication, 2 user DB, 3 event
  static int queriesSent();
  static bool isResting();

private:
  bool collect(bool serverBox);
  void onlineCheck(char* text, const char* name, const char* fallback, uint16_t port,
                   TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER* probe, bool needService);
  void checkGateway();
  void next();

  TCL_ITEM* m_pItems[kItemSlots] = {};
  TCL_GENERAL_GET_IP_BY_NAME m_lookup;
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER m_probeOstrav;
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER m_probeUserDB;
  TCL_GENERAL_NETWORK_TEST_CONNECT_SERVER m_probeEvent;
};

class TCL_MENU_NETWORK_TEST_ORVOE : public TCL_MENU {
public:
  static constexpr int kItemSlots = 20;
  static constexpr int kWaitFrames = 180;
  static constexpr int kRequests = 5;

  // The one-second pause after the ping's verdict; tests give their own.
  using SleepFunction = void (*)(uint32_t seconds);
  static void setSleepFunction(SleepFunction sleep);

  TCL_MENU_NETWORK_TEST_ORVOE();
  ~TCL_MENU_NETWORK_TEST_ORVOE() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  static const char* statusText();
  static const char* seatText();
  static const char* pairText();
  static int phase();
  static int pingsSent();

private:
  TCL_ITEM* m_pItems[kItemSlots] = {};
};
