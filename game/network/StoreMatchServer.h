// The in-store match service: a small UDP service on port 12222 inside the primary cabinet of a
// pair, through which the two cabinets log in, swap their entries, agree on the course and get a
// common start time. Every message is one 1488-byte pktSMServer; the server moves each entrant
// through numbered steps and answers when both have reached the same step.
//
// Logins are taken only from this cabinet's own address and its pair's (the store monitor tells
// the server the pair); every other request needs an entrant's address. A packet whose payload
// length word is above 1472 is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/network/Socket.h"

enum SMS_COMMAND : uint32_t {
  kSMS_PING = 1,
  kSMS_IS_SERVER_ALIVE = 0x20000001,
  kSMS_LOGIN = 0x20000002,
  kSMS_ENTRY = 0x20000003,
  kSMS_OFFER_OK = 0x20000004,
  kSMS_MATCH_OK = 0x20000005,
  kSMS_COURSE_SELECT_READY = 0x20000006,
  kSMS_COURSE_NUMBER = 0x20000007,
  kSMS_RACE_START_READY = 0x20000008,
  kSMS_ABORT = 0x20000009,
  kSMS_SERVER_ALIVE = 0x10000000,
  kSMS_SERVER_GOING_AWAY = 0x10000001,
  kSMS_LOGIN_OK = 0x10000002,
  kSMS_ENTRY_OK = 0x10000003,
  kSMS_PAIRING = 0x10000004,
  kSMS_OPPONENT_ENTRY = 0x10000005,
  kSMS_COURSE_SELECT_START = 0x10000006,
  kSMS_COURSE_DECIDED = 0x10000007,
  kSMS_START_TIME = 0x10000008,
};

enum SERVER_STARTER : int32_t {
  kSERVER_STARTER_OWN = 0,
  kSERVER_STARTER_PAIR = 1,
};

// The datagram, decoded.
struct pktSMServer {
  static constexpr uint32_t kSize = 1488;
  static constexpr uint32_t kPayloadMax = 1472;

  uint32_t ulCommand = 0;
  uint32_t ulLength = 0;
  uint32_t ulServerClock = 0;
  uint32_t ulMatchClock = 0;
  uint8_t aucPayload[kPayloadMax] = {};

  void clear() { *this = pktSMServer(); }
  // Bytes beyond the payload length go out as zero.
  void write(uint8_t out[kSize]) const;
  // False for any size other than 1488 or a payload length above 1472.
  bool read(const uint8_t* bytes, size_t size);
  uint32_t payloadWord(uint32_t offset) const;
  void setPayloadWord(uint32_t offset, uint32_t value);
};

// The player index of entrant 0 and of entrant 1, as the last order decision left them.
extern int32_t g_anPlayerIndex[2];

class cStoreMatchServer {
public:
  static constexpr uint16_t kPort = 12222;
  static constexpr uint32_t kLoginSize = 1076;
  static constexpr uint32_t kEntrySize = 660;
  static constexpr uint32_t kLoginSlotWord = 1068;
  static constexpr uint32_t kLoginIndexWord = 1072;
  static constexpr uint32_t kLoginClassWord = 220;
  static constexpr uint32_t kEntryOptionsWord = 520;
  static constexpr uint32_t kStartDelayMs = 9000;

  enum STATE : int32_t { kSTATE_MADE = 0, kSTATE_RUNNING = 1, kSTATE_LEFT = 5, kSTATE_SHUT_DOWN = 6 };

  cStoreMatchServer();
  virtual ~cStoreMatchServer();
  cStoreMatchServer(const cStoreMatchServer&) = delete;
  cStoreMatchServer& operator=(const cStoreMatchServer&) = delete;

  bool start(SERVER_STARTER starter);
  void execute();
  bool shutdown();

  // The two addresses (host order) whose logins are taken: this cabinet's and its pair's.
  void setLoginHosts(uint32_t ownHost, uint32_t pairHost);
  // One received datagram through the handlers, as execute does it.
  void handlePacket(const cHostEntry& from, const uint8_t* bytes, size_t size);

  void onRecvPing();
  void onIsServerAlive();
  void onReceiveLogin();
  void onReceiveEntry();
  void onOfferOK();
  void onMatchOK();
  void onCourseSelectReady();
  void onRecvCourseNumber();
  void onRecvRaceStartReady();
  void onRecvAbort();

  // The order rule: entry options and driver classes of the two entrants and a draw r (0..99)
  // into the two player indices.
  static void decideOrderWith(uint32_t options0, uint32_t options1, int32_t class0, int32_t class1, uint32_t r,
                              int32_t out[2]);
  // The entrant slot of the last sender, -1 when it is none.
  int32_t entrantOfSender() const;
  uint16_t getBoundPort() const;

  int32_t slState = kSTATE_MADE;
  cUDPSocket socket;
  pktSMServer packet;
  cHostEntry sender;
  int32_t slLoginCount = 0;
  int32_t slStepCount = 0;
  SERVER_STARTER starter = kSERVER_STARTER_OWN;
  int32_t aslStep[2] = {0, 0};
  cHostEntry entrantAddress[2];
  uint8_t aucLogin[2][kLoginSize] = {};
  uint8_t aucEntry[2][kEntrySize] = {};

private:
  void decideOrder();
  void sendTo(const cHostEntry& to, const pktSMServer& p);
  void reply(uint32_t command, const void* payload, uint32_t length, const cHostEntry& to);
  void toEveryLoggedIn(uint32_t command);
  void closeSocket();
  // Moves the sender's entrant from one step to the next; true when both are there now.
  bool advance(int32_t from, int32_t to);

  uint32_t ulOwnHost = 0;
  uint32_t ulPairHost = 0;
};
