// The cars that send themselves to the linked cabinet, and the receiving filter of the stream
// car:
// - cNetKelmCarSender: the player's car of a battle between cabinets. After the frame's ticks
//   its customUpdate packs the car state into the own-car message and sends it to the peer:
//   every frame in the in-store battle, every sixth in the online battle, whose message also
//   carries the race block that the network opponent on the other side predicts from.
// - cUDPVehicleWatcher: the ring of own-car messages of one expected sender.
// - cNetPathTraceCar: a path-tracing car that sends the 80-byte test message every frame.
//
// Race times are the game clock less the race's start base (the game clock alone without a
// race). The match interface of the game session encodes every message in place before the
// UDP client sends it to its data peer, which stamps the send time.
#pragma once

#include <cstdint>

#include "game/carsim/KelmCar.h"
#include "game/carsim/PathCars.h"
#include "game/carsim/VehicleMessage.h"
#include "game/network/UDPWatcher.h"

class cCharacter;

class cNetKelmCarSender : public cKelmCar {
public:
  static constexpr float kSyncStep = 0.025f;
  static constexpr float kSyncMin = -15.0f;
  static constexpr float kSyncMax = 300.0f;
  static constexpr uint32_t kOnlineCadence = 6;

  // The player's car (drive mode 0) with the opponent's character; every sixth frame is sent
  // when the game session is a network battle (mode 5).
  explicit cNetKelmCarSender(cCharacter* opponent);
  ~cNetKelmCarSender() override;

  // Builds the message of this frame and sends it by the cadence.
  void customUpdate() override;
  // The message of this frame from the car state, the race and the opponent; the sync offset
  // moves with it. False without a car state.
  bool buildMessage(pktVehicleKelm& out);
  // The sync offset's step for the own race gap m and the gap g the peer reported.
  static float syncStep(float m, float g);

  float fSyncOffset = 0.0f;  // -15 to 300
  uint32_t ulSendCount = 0;
  bool bSendStopped = false;  // set by the battle sequence once the link is given up
  bool bEverySixth = false;
};

// The own-car messages of the expected sender only (the sender id at offset 8); the others
// are counted and dropped. The filter is the opponent's watcher's: one rule for both cars.
class cUDPVehicleWatcher : public cUDPVecicleKelmWatcher {
public:
  static constexpr int32_t kCapacity = 64;
  explicit cUDPVehicleWatcher(uint32_t sender, int32_t capacity = kCapacity);
  // Leaves the client's table first when it is registered there.
  ~cUDPVehicleWatcher() override;

  // Registers with the UDP client; false (the watcher then holds nothing) without a client or
  // when another watcher has the tag.
  bool attach();
  // Leaves the client's table, only when attach put it there: a refused watcher must not take
  // the registration of the tag's holder with it.
  void detach();
  bool isAttached() const { return bAttached; }

  // The race time the stream cars answer for "no frame".
  static constexpr int32_t kNoFrame = -1;

  // A copy of the oldest message, left queued; false when none.
  bool peek(uint8_t* out);
  // The race time of the oldest message, -1 when none: the match interface restores the head of
  // a copy only (the online one deciphers in place). A message stamped -1 cannot be told from
  // no frame: it is dropped (counted) and the next one answers, so that the queue never holds
  // a frame its cars would wait behind, and -1 always means an empty queue.
  int32_t nextFrameTime();
  // Takes the oldest message, lets the match interface restore all of it and decodes it; false
  // when none. Messages stamped -1 are dropped on the way, as nextFrameTime drops them.
  bool takeMessage(pktVehicleKelm& out);
  uint32_t getNoFrameCount() const { return ulNoFrameCount; }

private:
  bool bAttached = false;
  uint32_t ulNoFrameCount = 0;
};

class cNetPathTraceCar : public cPathTraceCar {
public:
  cNetPathTraceCar();
  // Sends the test message of the car state every frame.
  void customUpdate() override;
  // The test message of this frame; false without a car state.
  bool buildMessage(pktVehicleTest& out) const;
};

namespace vehicle_message {

// Milliseconds since the race's start by the game clock (the game clock alone without a race).
int32_t raceClock();
// Lets the game session's match interface encode the bytes in place and sends them to the UDP
// client's data peer; 0 without a client.
long sendToPeer(uint8_t* bytes, int32_t length);

}  // namespace vehicle_message
