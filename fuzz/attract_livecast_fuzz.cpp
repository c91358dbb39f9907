// Fuzzes what the live race view takes from the casting cabinet. Input: the 948-byte race
// set-up (a shorter input is a set-up the reader refuses), then datagrams, each a 16-bit
// little-endian length and that many bytes. Checked: a set-up the check accepts has one or two
// cars, the player's car among them, a mode or sub-mode and a course of the table; the watcher
// takes every datagram whole or drops it (never reading past it), its rings hold whole packets,
// and the conditions it keeps are handed to an actor only when they are actor conditions.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/app/Actor.h"
#include "game/attract/UDPVLWatcher.h"
#include "game/carsim/StreamCar.h"
#include "game/network/LiveRaceInfo.h"
#include "game/network/UDPWatcher.h"
#include "game/util/RingQueueBuffer.h"

namespace {

constexpr int32_t kCourses = 8;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cNetLiveRaceInfo setup;
  const bool read = size >= network::kLiveRaceInfoSize && network::readLiveRaceInfo(data, network::kLiveRaceInfoSize, setup);
  if (read && cUDPVLWatcher::checkSetup(setup, kCourses)) {
    check(setup.slActorCount == 1 || setup.slActorCount == 2);
    check(setup.slLocalSlot >= 0 && setup.slLocalSlot < setup.slActorCount);
    check((setup.slSessionMode & 0xFF) != 0 || (setup.slModeFlags & 0xFF) != 0);
    check(static_cast<int32_t>(setup.ulCourseKey & 0xFFu) < kCourses);
  }
  size_t at = read ? network::kLiveRaceInfoSize : 0;

  cUDPVLWatcher watcher;
  watcher.init();
  cLiveNetCar car0(0), car1(1);
  watcher.setReceivers(&car0, &car1, read && setup.slActorCount == 1 ? 1 : 2);
  std::vector<uint8_t> record;
  while (at + 2 <= size) {
    const size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    const size_t n = length < size - at ? length : size - at;
    // As the client delivers it: the 16-byte head, then exactly the bytes that arrived.
    record.assign(sUDPDelivery::kHeadSize + n, 0);
    std::memcpy(record.data() + sUDPDelivery::kHeadSize, data + at, n);
    watcher.notify(record.data(), static_cast<long>(n));
    at += n;
    for (int car = 0; car < 2; ++car) {
      const int32_t condition = watcher.getCondition(car);
      const bool handed = cUDPVLWatcher::isActorCondition(condition);
      check(!handed || condition == cActor::kCONDITION_NONE || (condition >= cActor::kCONDITION_STANDING &&
                                                                condition <= cActor::kCONDITION_INACTIVE));
    }
  }
  uint8_t slot[cUDPVLWatcher::kPacketSize];
  while (car0.getRing()->get(slot)) {
  }
  while (car1.getRing()->get(slot)) {
  }
  return 0;
}
