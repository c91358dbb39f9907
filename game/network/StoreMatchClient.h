// cStoreMatchClient: a cabinet's side of the in-store match service. The store match interface
// owns it: it logs in with the player record's image, sends its entry (car and records), takes
// the opponent's login and entry, agrees on the course and aligns its match clock (game clock
// less its time base) with the server's by probes, so that the common start time reads the same
// on both cabinets. Replies are taken only from the server it connected to, and only as whole
// 1488-byte packets with a payload length up to 1472.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "game/network/Socket.h"
#include "game/network/StoreMatchServer.h"

class cPlayerData;

class cStoreMatchClient {
public:
  static constexpr uint32_t kStale = 0x7FFFFFFE;
  static constexpr int32_t kNoOffset = 9999999;
  static constexpr int32_t kProbeEvery = 100;
  enum REPLY_FLAG : int32_t {
    kFLAG_GOING_AWAY = 0,
    kFLAG_LOGIN_OK,
    kFLAG_ENTRY_OK,
    kFLAG_PAIRING,
    kFLAG_MATCHED,
    kFLAG_COURSE_SELECT,
    kFLAG_COURSE_DECIDED,
    kFLAG_START_TIME,
    kFLAG_COUNT,
  };

  cStoreMatchClient();
  virtual ~cStoreMatchClient();
  cStoreMatchClient(const cStoreMatchClient&) = delete;
  cStoreMatchClient& operator=(const cStoreMatchClient&) = delete;

  void init();
  // The server at that IPv4 address (host order), port 12222.
  void connect(uint32_t address);
  void disconnect();
  void reconnect();
  void sendCommand(SMS_COMMAND command);
  void sendCommand(pktSMServer& packet);
  // The login of this cabinet: entrant slot 0 on the primary seat of the pair, else 1.
  void login(cPlayerData* record);
  void login(cPlayerData* record, int32_t slot);
  int32_t entry(cPlayerData* record, uint32_t options);
  uint32_t receiveCommand();
  // One received datagram as receiveCommand takes it.
  uint32_t handleReply(const cHostEntry& from, const uint8_t* bytes, size_t size);
  void checkLatency();
  void calcLatency(const pktSMServer& packet);
  void setOpponentInfo(cPlayerData* record);

  // The match clock: the game clock less the time base.
  uint32_t matchClock() const;

  // The entry record of a player record; story rounds are clamped in the record too.
  static void buildEntry(cPlayerData& record, uint32_t options, uint8_t out[cStoreMatchServer::kEntrySize]);

  std::atomic<bool> abReply[kFLAG_COUNT] = {};
  std::atomic<bool> bLeaving{false};
  std::atomic<bool> bBoost{false};
  cHostEntry server;
  cUDPSocket socket;
  uint32_t ulHighestReply = 0;
  uint8_t aucOpponentLogin[cStoreMatchServer::kLoginSize] = {};
  uint8_t aucOpponentEntry[cStoreMatchServer::kEntrySize] = {};
  uint32_t ulCourse = 0;
  int32_t slPlayerIndex = -1;
  int32_t slTimeBase = 0;
  int32_t slMinOffset = kNoOffset;
  int32_t slProbeCountdown = 0;
  uint32_t ulStartTime = 0;
  uint32_t ulThirdValue = 0;

private:
  void closeSocket();
};
