// The online match server's protocol. Vynt_TCP_Match is the one certified, enciphered TCP
// connection a cabinet keeps to the match server while it looks for an opponent: login,
// entry, offers, the match decision, course selection and the start time. Every message is
// little-endian with a signed 16-bit type and is enciphered on its own (AES-128-ECB, its length
// rounded up to 16 on the wire); the receiver goes by its table of lengths per type, never by
// the length field.
//
// Vynt_UDP_Match gives the race datagrams between the two cabinets their id words and
// enciphers the payload of the secret-bearing types with the 16-byte session key the match
// server hands to both sides. The session key is a secret: nothing here prints it.
#pragma once

#include <cstdint>

#include "game/network/AES.h"
#include "game/network/Socket.h"
#include "game/network/VyntCrypt.h"

namespace vmatch {

// Server message types the cabinet acts on, and the commands it sends.
enum MESSAGE : int16_t {
  kMSG_LOGIN = 0,
  kMSG_ENTRY = 1,
  kMSG_ENTRY_OK = 2,
  kMSG_LEAVE = 4,
  kMSG_OFFER = 7,
  kMSG_OFFER_OK = 8,
  kMSG_OFFER_NG = 9,
  kMSG_DECIDED_RELAY = 11,
  kMSG_DECIDED_DIRECT = 12,
  kMSG_MATCH_OK = 13,
  kMSG_MATCH_NG = 14,
  kMSG_WITHDRAWN = 15,
  kMSG_SELECT_READY = 16,
  kMSG_SYNC = 17,
  kMSG_SELECT_COURSE = 18,
  kMSG_COURSE = 19,
  kMSG_GAME = 20,
  kMSG_START = 21,
  kMSG_MESS = 22,
  kMSG_ERRS = 23,
  kMSG_BIG = 24,
  kMSG_TUDP = 25,
  kMSG_NONE = 28,
};

// The race datagram types with their lengths.
enum UDP_TYPE : uint16_t {
  kUDP_ABORT = 0x4142,
  kUDP_4544 = 0x4544,
  kUDP_544D = 0x544D,
  kUDP_PING = 0x5047,
  kUDP_REGISTRATION = 0x5052,
  kUDP_SELECT = 0x4353,
  kUDP_GOAL = 0x474C,
  kUDP_4752 = 0x4752,
  kUDP_TRACE = 0x5452,
  kUDP_PATH_CAR = 0x5648,
  kUDP_OWN_CAR = 0x564D,
  kUDP_5645 = 0x5645,
};

// What the entry command tells the server about the player and the shop.
struct sEntryRecord {
  uint32_t userId = 0;
  uint32_t placeId = 0;
  uint8_t matchClass = 0;
  uint8_t carIndex = 0;
  uint16_t winRate = 0;
  uint8_t areaCode = 0;
  uint8_t classState = 0;
  uint16_t classPoints = 0;
  char shopName[65] = {};
  char shopNickname[65] = {};
  uint16_t wins = 0;
  uint16_t streak = 0;
  uint8_t losingStreak = 0;
  uint8_t driverClass = 0;
  uint32_t eventId = 0xFFFF;
  uint32_t eventProgress = 0;
  uint32_t areaValue0 = 0;
  uint32_t areaValue1 = 0;
};
// Writes the 176-byte entry message (type 1, length 176) field by field.
void encodeEntry(const sEntryRecord& record, uint8_t out[176]);

// An offer of an opponent (message 7), field by field.
struct sOffer {
  uint32_t peerAddress = 0;  // host order
  uint16_t peerPort = 0;     // the UDP client's peer endpoint
  uint16_t punchPort = 0;    // hole punching
  int16_t placeId = -1;
  uint8_t areaCode = 255;
  uint8_t driverClass = 0;
  int8_t tuning[4] = {};     // bytes +32, +33, +32, +35 in that order
  char shopName[65] = {};
  char shopNickname[65] = {};
};
// The match decision (message 11 relayed, 12 direct).
struct sDecision {
  bool relayed = false;
  uint32_t relayAddress = 0;  // host order; relayed only
  uint16_t relayPort0 = 0;
  uint16_t relayPort1 = 0;
  int32_t opponentId = -1;
  uint32_t newUdpId = 0;      // relayed only
  uint32_t peerUdpId = 0;
  uint8_t valueA = 0;
  uint8_t valueB = 0;
  uint8_t key[16] = {};
};

// Each of these reads a complete message of its type (length at least the table's); false for
// another type or a short one, with out unchanged.
bool parseOffer(const uint8_t* message, int32_t length, sOffer* out);
bool parseDecision(const uint8_t* message, int32_t length, sDecision* out);

// The match server's side of the same layouts: the entry read back, the offer and the decision
// written as the readers above take them (the offer's tuning values 0, 1 and 3 go to +32, +33
// and +35; +34 stays 0). A decision is 48 bytes relayed, 40 direct.
bool decodeEntry(const uint8_t* message, int32_t length, sEntryRecord* out);
void encodeOffer(const sOffer& offer, uint8_t out[176]);
int32_t encodeDecision(const sDecision& decision, uint8_t out[48]);

// The wire length of a command the cabinet sends, by type (-1: not a command). Both the
// cabinet's senders and the server's reader frame commands by it.
int16_t commandSize(int16_t type);

// The connection report of com_Offer_OK (type 8, 10 bytes).
struct sOfferReport {
  uint16_t peerRoundTrip = 0;  // ms
  uint16_t loss = 0;           // 1/10000
  uint16_t serverRoundTrip = 0;
};
void encodeOfferReport(const sOfferReport& report, uint8_t out[10]);
bool decodeOfferReport(const uint8_t* message, int32_t length, sOfferReport* out);

// The messages of one or two words after the head: the login answer (0: the UDP id) and the
// start (21: the start time) of 8 bytes; the course choice (command 18: course and flag) and the
// course decided (message 19: course and boost) of 12 bytes. The readers take a message of that
// type and at least that length.
void encodeWordMessage(int16_t type, uint32_t value, uint8_t out[8]);
bool decodeWordMessage(const uint8_t* message, int32_t length, int16_t type, uint32_t* value);
void encodeCourseMessage(int16_t type, uint32_t course, uint32_t value, uint8_t out[12]);
bool decodeCourseMessage(const uint8_t* message, int32_t length, int16_t type, uint32_t* course, uint32_t* value);
// A message of the head only (4 bytes).
void encodeHeadMessage(int16_t type, uint8_t out[4]);

}  // namespace vmatch

class Vynt_TCP_Match {
public:
  // The receive area holds the longest message (type 24, 512 bytes) and one block more.
  static constexpr int32_t kRecvAreaSize = 512 + 16;
  static constexpr int32_t kCommandSize = 176;
  static constexpr int32_t kMessageSize = 512;
  static constexpr int32_t kCertGather = 256;

  enum RESULT : int32_t {
    kRESULT_DONE = 0,
    kRESULT_CONNECT = 2,
    kRESULT_LOST = 4,
    kRESULT_BUSY = 5,
    kRESULT_CLOSED = 6,
  };

  Vynt_TCP_Match();
  virtual ~Vynt_TCP_Match();
  Vynt_TCP_Match(const Vynt_TCP_Match&) = delete;
  Vynt_TCP_Match& operator=(const Vynt_TCP_Match&) = delete;

  void init();
  int32_t connect();
  int32_t login();
  int32_t recv_tcp();
  void disconnect();
  int32_t connect_mt_sv();
  void get_RSA();
  // Sends the command area's first length bytes; false when the socket is closed or the send
  // fails.
  bool send_com(int32_t length);
  static int16_t get_com_type(const uint8_t* message);
  static int16_t get_com_size(int16_t type);

  bool com_Entry(const vmatch::sEntryRecord& record);
  bool com_Leav();
  bool com_Offer_OK(uint16_t peerRoundTrip, uint16_t loss, uint16_t serverRoundTrip);
  bool com_Offer_NG();
  bool com_Match_OK();
  bool com_Match_NG();
  bool com_SelectCourseReady();
  bool com_SelectCourse(uint32_t course, bool flag);
  bool com_Game();
  bool com_Mess();
  bool com_Errs();
  bool com_Tudp();

  // Where connect_mt_sv goes: the match server's host and TCP port. By default the
  // configuration's ("MATCH_SERVER_ADDR_%ld" and its TCP port plus twice the port index).
  void setServer(const cHostEntry& entry);
  // Takes over a connection that is already certified under key (the fuzz target and tests
  // feed it server streams): logged in, nothing received yet.
  void adoptConnection(int descriptor, const uint8_t key[16]);
  // Keeps the offer of the last extracted message when it is a complete type 7: its fields and
  // the hole-punching endpoint. False otherwise.
  bool keepOffer();

  int32_t isConnected() const { return nConnectState; }
  int16_t getExtractedType() const { return nExtractedType; }
  const uint8_t* getMessage() const { return message; }
  int32_t getMessageLength() const { return nLength; }
  uint32_t getUdpId() const { return uUdpId; }
  int32_t getConnectStep() const { return nConnectStep; }
  int16_t getReceivedCount() const { return nReceived; }
  const vmatch::sOffer& getOffer() const { return offer; }
  const cHostEntry& getPunchEntry() const { return punchEntry; }
  const uint8_t* getCommandArea() const { return command; }

  int32_t nConnectState;
  cTCPSocket sock;

private:
  bool sendSimple(int16_t type);
  // Decrypts whole blocks the cipher context still holds into the receive area.
  void drainStaging();

  int16_t nReceived;
  uint32_t uUdpId;
  Vynt_AES aes;
  Vynt_Crypt crypt;
  uint8_t recvArea[kRecvAreaSize];
  uint8_t command[kCommandSize];
  uint8_t message[kMessageSize];
  int16_t nType;
  int16_t nLength;
  int16_t nExtractedType;
  int32_t nConnectStep;
  int32_t nCertGathered;
  bool bServerSet;
  cHostEntry server;
  vmatch::sOffer offer;
  cHostEntry punchEntry;
};

class Vynt_UDP_Match {
public:
  static constexpr int32_t kHeadSize = 16;

  Vynt_UDP_Match();
  virtual ~Vynt_UDP_Match();
  Vynt_UDP_Match(const Vynt_UDP_Match&) = delete;
  Vynt_UDP_Match& operator=(const Vynt_UDP_Match&) = delete;

  // Loads the 16-byte session key into the second cipher context.
  void setSessionKey(const uint8_t key[16]);
  bool hasSessionKey() const { return aes2.isReady(); }

  // Writes the id words, enciphers the payload of an enciphered type in place; the bytes to
  // send (16 + the enciphered length rounded up to 16; a plain type: its length), -1 for an
  // unknown type.
  int32_t encode_udp(void* packet);
  // Deciphers, in place, the whole blocks of the payload that lie inside both length and the
  // type's enciphered length; a packet under 16 bytes or of a plain type is left as it is.
  void decode_udp(void* packet, long length);
  long send_udp(void* packet, long length);
  long recv_udp(void* buffer, long room);
  bool isVYNT_udp(const void* packet, long length, uint32_t idA, uint32_t idB) const;
  static bool isAES_udp(uint16_t type);
  // The type's length (0x5645 and unknown types: -1).
  static int32_t get_udp_size(uint16_t type);
  // The enciphered payload length of a type (0 for a plain or unknown one).
  static int32_t get_aes_size(uint16_t type);
  void set_udp_id(void* head) const;

  uint32_t ulWord = 0;
  uint32_t ulSession = 0;
  AES aes;
  AES aes2;
  int32_t nStaged = 0;
  uint8_t staging[8196] = {};
  cUDPSocket sock;
  cHostEntry peer;
  uint32_t ulOwnId = 0;
  uint32_t ulPeerId = 0;
};
