// cMatchInterfaceStoreNet: the match interface of an in-store battle. The store match server
// runs on the shop's primary seat; this cabinet's store match client logs in there, enters,
// waits for the pairing and the match, hands over the opponent's data, aligns its clock and
// follows the course selection to the common start time. The datagrams between the two
// cabinets stay plain: encodePacket only stamps both sides into them.
#pragma once

#include <cstdint>

#include "game/network/MatchInterface.h"
#include "game/network/StoreAbortPacket.h"
#include "game/util/JobDesc.h"

class cStoreMatchClient;
class cUDPClient;
class cPlayerData;

class cMatchInterfaceStoreNet : public cMatchInterface {
public:
  static constexpr uint32_t kLoginWaitMs = 3000;
  static constexpr int32_t kLoginAttempts = 3;
  static constexpr uint16_t kABORT_TYPE = sStoreAbortPacket::kTag;

  cMatchInterfaceStoreNet();
  ~cMatchInterfaceStoreNet() override;

  int32_t initialize() override;
  void cleanup() override;
  int32_t entry() override;
  void leave() override;
  bool requestOpponentInfo() override;
  int32_t getProgress() const override;
  int32_t getResult() const override;
  void sendCourseSelectReady() override;
  bool isCourseDecided() const override;
  void sendCourseNumber(int32_t course, bool flag) override;
  int32_t getCourseNumber() const override;
  bool isBoostEnable() const override;
  void sendRaceStartReady() override;
  int32_t getStartTime() const override;
  int32_t encodePacket(void* packet) override;
  void decodePacket(void* packet, long length) override;
  void abort() override;
  // The store entrant slot: 0 on the pair's primary seat, 1 on the other.
  int32_t getEntryID() const override { return isPrimarySeat() ? 0 : 1; }

  static int32_t matchingThread(cJobDesc* job);

  cStoreMatchClient* getClient() const { return pClient; }
  cUDPClient* getUDPClient() const { return pUDPClient; }
  cJobDesc& getJob() { return jobDesc; }

protected:
  // The store's state as the monitors report it; tests answer for them.
  virtual bool isStoreNetworkHealthy() const;
  virtual bool isPrimarySeat() const;
  virtual uint32_t ownAddress() const;   // host order
  virtual uint32_t pairAddress() const;  // host order
  virtual void setStoreMatchMode(bool on);
  // Ends a running matching job and waits for it (some 3 s at most). The job calls the hooks
  // above to its end: a class that answers for them stops it in its own destructor, before
  // its part is gone.
  void stopMatching();

private:
  void setProgress(int32_t progress);
  // One pass of the job under the mutex; false when the job ends.
  void step(uint32_t reply);
  void destroyClient();
  bool boostLocked() const;

  cJobDesc jobDesc;
  cStoreMatchClient* pClient = nullptr;
  cUDPClient* pUDPClient = nullptr;
  int32_t slAttempt = 0;
  uint32_t ulDeadline = 0;
};
