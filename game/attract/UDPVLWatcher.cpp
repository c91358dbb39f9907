/*
 * Passes each packet on to the cars' rings, keeps its latest clock and conditions, and checks
 * values that came from the other cabinet. setReceivers stores the pointers first and the count
 * last with release; onReceive loads the count with acquire, so a non-zero count brings with it
 * the pointers stored before it.
 */
#include "game/attract/UDPVLWatcher.h"

#include "game/app/Actor.h"
#include "game/app/NetLiveRaceInfo.h"
#include "game/carsim/StreamCar.h"
#include "game/util/RingQueueBuffer.h"

namespace {

// Low byte first, whatever the alignment or the machine's byte order: 2C 01 00 00 gives 300.
int32_t readI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

cUDPVLWatcher::~cUDPVLWatcher() {
  // Off the client's table before the receivers it writes to can go.
  leaveClient();
}

bool cUDPVLWatcher::onReceive(void* packet) {
  // The client hands over only whole datagrams of the record length (shorter ones are dropped).
  const auto* bytes = static_cast<const uint8_t*>(packet);
  const int32_t count = slCarCount.load(std::memory_order_acquire);
  for (int32_t i = 0; i < count && i < 2; ++i) {
    if (cLiveNetCar* car = apReceiver[i].load(std::memory_order_relaxed); car != nullptr && car->getRing() != nullptr) {
      car->getRing()->add(bytes, kPacketSize);
    }
    // Kept raw, even for a car without a ring. With one car the second condition keeps its old
    // value.
    aslCondition[i].store(readI32(bytes + kConditionOffset + 4 * i), std::memory_order_relaxed);
  }
  slLastClock.store(readI32(bytes + kClockOffset), std::memory_order_relaxed);
  return true;
}

void cUDPVLWatcher::setReceivers(cLiveNetCar* car0, cLiveNetCar* car1, int32_t count) {
  apReceiver[0].store(car0, std::memory_order_relaxed);
  apReceiver[1].store(car1, std::memory_order_relaxed);
  // A count such as 3 becomes 0, so onReceive's loop makes no pass.
  slCarCount.store(count == 1 || count == 2 ? count : 0, std::memory_order_release);
}

bool cUDPVLWatcher::isActorCondition(int32_t c) {
  switch (c) {
    case cActor::kCONDITION_NONE:
    case cActor::kCONDITION_STANDING:
    case cActor::kCONDITION_RACING:
    case cActor::kCONDITION_GOAL:
    case cActor::kCONDITION_END:
    case cActor::kCONDITION_INACTIVE:
      return true;
    default:
      return false;
  }
}

bool cUDPVLWatcher::checkSetup(const cNetLiveRaceInfo& s, int32_t courseCount) {
  if (s.slActorCount < 1 || s.slActorCount > 2) return false;
  if (s.slLocalSlot < 0 || s.slLocalSlot >= s.slActorCount) return false;
  if ((s.slSessionMode & 0xFF) == 0 && (s.slModeFlags & 0xFF) == 0) return false;
  // The masked index is 0 to 255, so only the upper bound needs a test.
  const int32_t course = static_cast<int32_t>(s.ulCourseKey & 0xFFu);
  return course < courseCount;
}
