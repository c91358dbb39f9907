// The stream cars: car programs that do not simulate but show a car from a stream of timed
// car-state frames produced elsewhere. Each tick takes every frame older than the tick's race
// time, keeps the last three in short histories (position, velocity, yaw, yaw rate, time) and
// shows the newest, extrapolated to the tick's time while it is younger than 0.1 s. A gap in
// the stream freezes the car at its last shown pose; the next frames resume from the kept
// histories.
//
// - cNetworkCar: the in-store battle's opponent, fed by the own-car messages of the paired
//   cabinet through its cUDPVehicleWatcher.
// - cLiveNetCar: one car of a linked cabinet's race shown on an idle cabinet, fed by the
//   race's 160-byte live-cast packets, which the live-race screen's watcher adds to the car's
//   own ring; the car block of its slot (0 or 1) at offset 20 + 64 x slot.
//
// Frame times are race milliseconds (signed 32-bit); the ages "now - time" are taken as
// unsigned 32-bit numbers. No allocation per frame: frames decode into the fixed working copy.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/OtherCarBase.h"

class cRingQueueBuffer;
class cUDPVehicleWatcher;
struct pktVehicleKelm;

class cStreamCar : public cOtherCarBase {
public:
  static constexpr int32_t kHistory = 3;
  static constexpr uint32_t kFreshPose = 300;  // ms: older pending frames show the pedals at least
  static constexpr float kExtrapolate = 0.1f;  // s

  cStreamCar();
  ~cStreamCar() override;

  // The other-car set-up, then the other-car engine sound when sound is on.
  void init(unsigned long raceStart) override;
  void tick(unsigned long now) override;
  void exit() override;
  void customDraw() override {}
  // 3: the engine sound starts.
  void changeCondition(long condition) override;

  // The race time of the oldest frame not yet taken, -1 when none; nothing is taken.
  virtual int32_t getNextFrameTime() = 0;
  // Takes the oldest frame into state and returns its race time, -1 (state untouched) when none.
  virtual int32_t getNextFrame(cCarState* state) = 0;

  // The wheel-arm angles of a car state from the car table's record of the spec's car; a car
  // the table does not hold keeps the state's angles.
  static void setArmAngles(cCarState& state, const cCarSpec* spec);
  // A frame's shown values from one state to another: pedals, position, angles, flag word,
  // steering, wheel spin, score and the strokes limited to -1..1.
  static void copyShown(const cCarState& from, cCarState& to, const cCarSpec* spec);

  cCarState workState;
  _sSerial::_sVector3d v3Pos[kHistory];  // oldest first
  _sSerial::_sVector3d v3Vel[kHistory];
  _sSerial::_sVector3d v3Acc;
  float fYaw[kHistory];
  float fYawRate[kHistory];
  int32_t slFrameTime[kHistory];
  int32_t slPendingTime;
  int32_t slLastTick;
  bool bReset;

protected:
  // The first frame of a source gives the car its wheel-arm angles.
  void armOnce(bool& armsSet, cCarState* state) const;
  // The engine sound's frame and the exhaust cue.
  void soundStep();

private:
  void resetStream(int32_t now);
  void takeFrame(int32_t t);
};

class cNetworkCar : public cStreamCar {
public:
  // peer: the paired cabinet's seat, the only sender id taken (-1 without an opponent).
  explicit cNetworkCar(unsigned long peer);
  // Deletes the watcher, which leaves the UDP client's table first.
  ~cNetworkCar() override;

  // The stream car's set-up, then the watcher registered for the peer.
  void init(unsigned long raceStart) override;
  int32_t getNextFrameTime() override;
  int32_t getNextFrame(cCarState* state) override;
  // The message's fields into a state: position, angles, pedals, flag word, steering, wheel
  // spin, the strokes limited to -1..1, and the battle score when withScore.
  static void applyMessage(const pktVehicleKelm& m, cCarState& state, bool withScore);

  uint32_t ulPeer;
  cUDPVehicleWatcher* pWatcher;  // owned; registered while the client took it
  bool bArmsSet;
};

class cLiveNetCar : public cStreamCar {
public:
  static constexpr int32_t kPacketSize = 160;
  static constexpr int32_t kSlots = 64;
  static constexpr int32_t kBlockOffset = 20;
  static constexpr int32_t kBlockStride = 64;

  // slot: the car block shown, 0 or 1 (any other number is taken as 0).
  explicit cLiveNetCar(long slot);
  ~cLiveNetCar() override;

  // The other-car set-up only: no engine sound.
  void init(unsigned long raceStart) override;
  void exit() override {}
  int32_t getNextFrameTime() override;
  int32_t getNextFrame(cCarState* state) override;
  // The ring the live-race screen's watcher fills.
  cRingQueueBuffer* getRing() const { return pRing; }

  int32_t slSlot;
  cRingQueueBuffer* pRing;  // owned, kSlots x kPacketSize
  bool bArmsSet;
};
