// The online match server: pairs two cabinets whose entries are of compatible modes and follows
// them from the offer to one start time, as cMatchInterfaceOstrav speaks it.
//
// MatchBook is the server's state without sockets: it takes each certified connection's plain
// commands and each datagram that reaches one of the server's UDP sockets, and says what goes
// out. Per connection: the login answer with a UDP id; the registration of both of the
// cabinet's sockets over UDP (answered with what has been confirmed); the entry (answered 2,
// or refused with 23); then, once a second entry of the same mode waits (both ordinary, or
// both of one event), an offer to each of the other; both reports of the connection (8) give
// the decision, relayed through the server, with new UDP ids and one session key for both;
// both accepts (13) and both ready reports (16) give the synchronisation (17); the course the
// chooser (the side of the greater UDP id, as the cabinets count it) sends (18) goes to both
// as the course decided (19); both race-ready reports (20) give one start time (21) in the
// relay's clock, which both cabinets set their clocks to by their pings.
//
// The race traffic goes through the relay: the cabinets of the private network share one
// loopback, on which a cabinet's receive port is also the server's UDP port, so that no
// cabinet can reach the other directly; the relay answers the pings with its own clock and
// hands everything else from one cabinet of a match to the other. A datagram from an endpoint
// no matched cabinet registered is dropped.
//
// Every command is framed by the cabinets' own command table and read by its message's reader;
// a command of another type or whose length word is not its type's closes the connection, one
// out of turn gets the protocol's error reply (23). A cabinet that leaves or whose connection
// ends withdraws its match (15 to the other).
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "game/network/VyntMatch.h"
#include "tools/servers/ScriptedServers.h"
#include "tools/servers/UdpEndpoint.h"

namespace servers {

// An IPv4 endpoint, host order.
struct MatchEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
  bool operator==(const MatchEndpoint& o) const { return address == o.address && port == o.port; }
  bool isSet() const { return port != 0; }
};

// The server's UDP sockets: per port pair its registration socket (the cabinets' "send" port)
// and its hole-punching socket ("recv"), and the relay's two.
enum class MatchSocket { kRegistration, kPunch, kRelayData, kRelayEntry };

struct MatchDatagram {
  MatchSocket through = MatchSocket::kRegistration;  // the socket it leaves from
  int pair = 0;
  MatchEndpoint to;
  std::vector<uint8_t> bytes;
};

// A plain server message for a connection (enciphered when sent).
struct MatchMessage {
  uint32_t session = 0;
  std::vector<uint8_t> bytes;
};

class MatchBook {
public:
  explicit MatchBook(uint32_t seed);

  // The server's own address (host order): a cabinet seen coming from it shares the server's
  // host and is answered at the loopback address, where the server holds no socket.
  void setServerAddress(uint32_t address) { serverAddress_ = address; }
  // The relay's endpoints the decisions name: its address and its two ports.
  void setRelay(uint32_t address, uint16_t dataPort, uint16_t entryPort);
  // The relay's clock (ms, positive): the pings' stamps and the start time.
  void setClock(uint32_t (*now)()) { now_ = now; }
  // The time from both race-ready reports to the start time (ms).
  void setStartLead(uint32_t ms) { startLead_ = ms; }

  // A newly certified connection: its session number and the login answer.
  uint32_t open(std::vector<uint8_t>* login);
  // One command of a connection, as framed by its type's length; false: close the connection.
  bool command(uint32_t session, const uint8_t* plain, size_t size, std::vector<MatchMessage>* out);
  // The connection ended.
  void close(uint32_t session, std::vector<MatchMessage>* out);
  // A datagram that reached a socket of the server.
  void datagram(MatchSocket at, int pair, const MatchEndpoint& from, const uint8_t* bytes, size_t size,
                std::vector<MatchDatagram>* out);

  // What has happened, for the tests and the program's log.
  struct sCounts {
    int32_t entries = 0;
    int32_t refused = 0;
    int32_t matches = 0;
    int32_t starts = 0;
    int32_t relayed = 0;
    int32_t dropped = 0;
  };
  sCounts counts() const;
  size_t sessions() const;

private:
  enum STATE { kLOGGED_IN, kWAITING, kOFFERED, kREPORTED, kDECIDED, kACCEPTED, kREADY, kSYNC, kCOURSE, kRACE_READY, kSTARTED, kLEFT };
  struct Session {
    uint32_t loginId = 0;
    uint32_t raceId = 0;  // the decision's new id
    STATE state = kLOGGED_IN;
    MatchEndpoint sendEndpoint;
    MatchEndpoint recvEndpoint;
    bool sendSeen = false;
    bool recvSeen = false;
    vmatch::sEntryRecord entry;
    vmatch::sOfferReport report;
    uint32_t partner = 0;  // 0: none
    std::vector<uint32_t> declined;  // partners this one refused or was refused by
  };

  // A started match's way through the relay, kept when the cabinets end their connections
  // (once the start time is out they do): one cabinet's two endpoints and its partner's
  // receiving one. Dropped when either endpoint registers for a match anew.
  struct RaceRoute {
    MatchEndpoint send;
    MatchEndpoint recv;
    MatchEndpoint partnerRecv;
    bool from(const MatchEndpoint& e) const { return e == send || e == recv; }
  };

  void keepRoutes(const Session& a, const Session& b);
  void dropRoutes(const MatchEndpoint& e);
  const RaceRoute* routeAt(const MatchEndpoint& from) const;
  uint32_t freshId();
  bool compatible(const Session& a, const Session& b) const;
  void tryPairing(uint32_t session, std::vector<MatchMessage>* out);
  void offer(uint32_t to, uint32_t about, std::vector<MatchMessage>* out);
  void decide(uint32_t a, uint32_t b, std::vector<MatchMessage>* out);
  void withdraw(uint32_t session, std::vector<MatchMessage>* out);
  bool chooses(const Session& s) const;
  Session* sessionOf(uint32_t session);
  Session* sessionByLoginId(uint32_t id);
  Session* sessionByRaceId(uint32_t id);
  Session* sessionAt(const MatchEndpoint& from, uint32_t* number);
  MatchEndpoint reachable(const MatchEndpoint& e) const;
  static std::vector<uint8_t> head(int16_t type);

  mutable std::mutex mutex_;
  std::mt19937 random_;
  std::map<uint32_t, Session> sessions_;
  std::vector<RaceRoute> routes_;
  uint32_t nextSession_ = 1;
  uint32_t serverAddress_ = 0;
  uint32_t relayAddress_ = 0;
  uint16_t relayData_ = 0;
  uint16_t relayEntry_ = 0;
  uint32_t (*now_)() = nullptr;
  uint32_t startLead_ = 9000;
  sCounts counts_;
};

// The match server on its sockets: a certified TCP listener and the two UDP sockets of each
// port pair (the cabinets' port index k: TCP port + 2k, UDP send port + 2k, UDP receive port
// + 2k), the alive check's echo of each pair (UDP, TCP port + 2k + 1: a cabinet probes the port
// above the TCP port it was given), and the relay's two UDP sockets.
class MatchServer {
public:
  struct sPorts {
    uint16_t tcp = 6666;
    uint16_t udpSend = 12353;
    uint16_t udpRecv = 12354;
    int pairs = 2;
    uint16_t relay = 0;  // the relay's two ports (relay, relay + 1); 0: after the pairs' UDP ports
  };

  explicit MatchServer(uint32_t seed = std::random_device{}());
  ~MatchServer();
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  void setKeys(const KeyRing* keys) { keys_ = keys; }
  // Listens on the address; false (nothing left listening) when a port cannot be had.
  bool start(const char* address, const sPorts& ports);
  void stop();
  MatchBook& book() { return book_; }
  uint16_t relayPort() const { return relayPort_; }

private:
  class Listener;
  struct Connection;
  // A certified connection's commands until it ends.
  void converse(Listener* listener, int fd, const std::vector<uint8_t>& key);
  void deliver(const std::vector<MatchMessage>& messages);
  void send(const std::vector<MatchDatagram>& datagrams);
  UdpEndpoint* socketOf(MatchSocket socket, int pair);

  MatchBook book_;
  const KeyRing* keys_ = &testKeyRing();
  std::atomic<bool> stopping_{false};
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<std::unique_ptr<UdpEndpoint>> registration_;
  std::vector<std::unique_ptr<UdpEndpoint>> punch_;
  std::vector<std::unique_ptr<UdpEcho>> echoes_;
  UdpEndpoint relayData_;
  UdpEndpoint relayEntry_;
  uint16_t relayPort_ = 0;
  std::mutex connectionsMutex_;
  std::map<uint32_t, std::shared_ptr<Connection>> connections_;
};

// Reads one enciphered command of a match connection framed by the cabinets' command table:
// false when the connection ended, stop was set, the wait ran out (waitMs for its first block,
// 0: none; then a bound for the rest) or the type has no command length.
bool readMatchCommand(int fd, const std::vector<uint8_t>& key, int waitMs, std::vector<uint8_t>* plain,
                      int* wireBytes, const std::atomic<bool>* stop = nullptr);
// Enciphers each message on its own and sends them in one segment.
bool sendMatchMessages(int fd, const std::vector<uint8_t>& key, const std::vector<std::vector<uint8_t>>& messages);

}  // namespace servers
