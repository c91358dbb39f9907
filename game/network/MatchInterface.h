// cMatchInterface: the matching of a network battle as the race-mode sequences drive it, for
// both the online match server (cMatchInterfaceOstrav) and the store's match server
// (cMatchInterfaceStoreNet). The game session holds it through the seam class iMatchInterface
// (game/app may not see the network); every operation the sequences call is declared here in
// its order. The matching itself runs as a job and publishes one progress number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/seam/MatchInterface.h"

class cPlayerData;

class cMatchInterface : public iMatchInterface {
public:
  // What is known of the opponent once a match is decided (copied whole).
  struct sOpponent {
    int32_t slUserId = -1;
    int32_t slPeerUdpId = -1;
    int32_t slValueA = 0;  // sent with the request for the opponent's record
    int32_t slValueB = 1;
    uint8_t aucKey[16] = {};  // the UDP session key: a secret, never printed
    uint8_t ucAreaCode = 255;
    int16_t ssPlaceId = -1;
    char acShopName[64] = {};      // no terminator when full
    char acShopNickname[64] = {};  // no terminator when full
    uint8_t ucDriverClass = 0;
    uint8_t aucReserved[3] = {};
  };
  static_assert(sizeof(sOpponent) == 168);

  enum PROGRESS : int32_t {
    kPROGRESS_LEFT = 0,
    kPROGRESS_REQUESTED = 2,
    kPROGRESS_CONNECT = 3,
    kPROGRESS_REGISTER = 4,
    kPROGRESS_LOGIN_WAIT = 5,
    kPROGRESS_ENTRY = 6,
    kPROGRESS_ENTRY_WAIT = 7,
    kPROGRESS_OFFER_WAIT = 8,
    kPROGRESS_PUNCH = 9,
    kPROGRESS_TEST = 10,
    kPROGRESS_DECISION = 11,
    kPROGRESS_MATCHED = 12,
    kPROGRESS_INFO_REQUESTED = 13,
    kPROGRESS_INFO_FETCH = 14,
    kPROGRESS_SYNC = 16,
    kPROGRESS_COURSE = 17,
    kPROGRESS_COURSE_DECIDED = 18,
    kPROGRESS_STARTED = 19,
    kPROGRESS_FINISHED = 20,
    kPROGRESS_FAILED = -1,
  };
  enum RESULT : int32_t {
    kRESULT_NONE = 0,
    kRESULT_MATCHED = 1,
    kRESULT_UNREACHABLE = 2,
    kRESULT_REFUSED = 3,
    kRESULT_NETWORK = 4,
    kRESULT_NO_RECORD = 5,
  };
  // The course number without a course: the store interface's answer without a client.
  static constexpr int32_t kNO_COURSE = static_cast<int32_t>(0xFFFF00FFu);

  cMatchInterface();
  ~cMatchInterface() override;

  virtual int32_t initialize() = 0;
  virtual void cleanup() = 0;
  virtual int32_t entry() = 0;
  void leave() override = 0;
  virtual bool requestOpponentInfo() = 0;
  int32_t getProgress() const override = 0;
  virtual int32_t getResult() const = 0;
  virtual void sendCourseSelectReady() = 0;
  virtual bool isCourseDecided() const = 0;
  virtual void sendCourseNumber(int32_t course, bool flag) = 0;
  virtual int32_t getCourseNumber() const = 0;
  virtual bool isBoostEnable() const = 0;
  virtual void sendRaceStartReady() = 0;
  int32_t getStartTime() const override = 0;
  virtual int32_t getSyncTimeOffset() const { return slSyncTimeOffset; }
  int32_t encodePacket(void* packet) override;
  void decodePacket(void* packet, long length) override;
  void abort() override;
  // This cabinet's entry id in the match, 0 or 1 and the other on the opponent's cabinet: the
  // battle puts the own car in that actor slot, and the cabinet with 1 chooses the course.
  virtual int32_t getEntryID() const { return 0; }

  // The matching wait time from the matching start time and the system clock now (seconds):
  // -1 while the start time is negative.
  void calcMatchingWaitTime();

  const sOpponent& getOpponent() const { return opponent; }
  void setModeOptions(uint32_t options) { ulModeOptions = options; }
  uint32_t getModeOptions() const { return ulModeOptions; }
  bool isEntered() const { return bEntered != 0; }
  int32_t getMatchingStartTime() const { return slMatchingStartTime; }
  uint32_t getRouterReplies() const { return ulRouterReplies; }
  uint32_t getRouterPings() const { return ulRouterPings; }
  uint32_t getRouterLongest() const { return ulRouterLongest; }

  // The system clock in seconds the matching times count on (the cabinet's, unless a test
  // installs its own); null restores the cabinet's.
  using SecondsFunction = uint32_t (*)();
  static SecondsFunction setSecondsFunction(SecondsFunction function);
  static uint32_t systemSeconds();

protected:
  // The session's player data of this cabinet's player and of the opponent (null when none).
  static cPlayerData* ownPlayerData();
  static cPlayerData* opponentPlayerData();
  // A text into a field of room bytes, zero-padded (no terminator when it fills the field).
  static void copyField(char* out, const char* in, size_t room);

  sOpponent opponent;
  int32_t slProgress = 0;
  int32_t slSyncTimeOffset = 0;
  uint32_t ulModeOptions = 0;
  int32_t slMatchingStartTime = -1;
  uint8_t bEntered = 0;
  uint32_t ulRouterReplies = 0;
  uint32_t ulRouterPings = 0;
  uint32_t ulRouterLongest = 0;
};
