// cUDPVLWatcher: the live-cast packets of a linked cabinet's race (tag 0x564C, 160 bytes), as the
// live race view receives them: each packet goes whole into the ring of every car's receiver,
// and the caster's race clock (offset 0x10) and the two cars' conditions (0x90, 0x94) are kept.
// It never queues a packet itself.
//
// onReceive runs on the UDP client's receive job; the game thread reads the clock and the
// conditions and sets the receivers and the car count while the view builds its cars: every
// shared word is atomic, and the receivers are published before the count that lets the job
// use them.
//
// The race set-up (cNetLiveRaceInfo) comes from the other cabinet too: checkSetup says whether
// a view may be built on it.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/network/UDPWatcher.h"

class cLiveNetCar;
struct cNetLiveRaceInfo;

class cUDPVLWatcher : public cUDPWatcher {
public:
  static constexpr uint16_t kTag = 0x564C;
  static constexpr int32_t kPacketSize = 160;
  static constexpr int32_t kCapacity = 64;
  static constexpr int32_t kClockOffset = 0x10;
  static constexpr int32_t kConditionOffset = 0x90;

  cUDPVLWatcher() : cUDPWatcher(kTag, kPacketSize, kCapacity) {}
  ~cUDPVLWatcher() override;

  bool onReceive(void* packet) override;

  // The receivers (either may be null), then the count of cars (1 or 2; anything else: none).
  void setReceivers(cLiveNetCar* car0, cLiveNetCar* car1, int32_t count);
  int32_t getCarCount() const { return slCarCount.load(std::memory_order_acquire); }
  int32_t getLastClock() const { return slLastClock.load(std::memory_order_relaxed); }
  int32_t getCondition(int32_t car) const { return aslCondition[car & 1].load(std::memory_order_relaxed); }

  // The conditions a packet may hand an actor (none, standing, racing, goal, end, inactive).
  static bool isActorCondition(int32_t condition);
  // A set-up a view can be built on: one or two cars, the player's car among them, a mode or
  // sub-mode, and a course code whose index names a course of the table (of courseCount).
  static bool checkSetup(const cNetLiveRaceInfo& setup, int32_t courseCount);

private:
  std::atomic<int32_t> slCarCount{0};
  std::atomic<int32_t> slLastClock{0};
  std::atomic<cLiveNetCar*> apReceiver[2] = {nullptr, nullptr};
  std::atomic<int32_t> aslCondition[2] = {0, 0};
};
