// cNetKelmCarReceiver: the opponent of an online battle. The other cabinet simulates its own
// car and sends it every sixth frame; the race block of its message tells where it is on the
// course reference path. The receiver runs its own copy of that path and moves a path
// position along it at a pace of its own, steered to meet the reported position, and places
// the car at the path point plus the reported lateral offset; between messages, and when they
// stop, it keeps its pace and slowly falls back to a standard pace. Height, pitch, roll and
// suspension come from the road under the car (the other-car contact step); pedals, flags and
// score from the message; the wheel spin from its own motion.
//
// Messages are outside input: the reported path position is clamped to the usable path before
// it indexes anything (NaN keeps the current one), every path read outside the 30000 records
// reads a zero (padding) record, and a pace that is not a number keeps the previous one.
// Frame numbers compare as signed 32-bit. Frames are applied on the local race clock: one
// stamped later than the tick's race time waits in the ring.
#pragma once

#include <cstdint>

#include "game/carsim/KelmCar.h"
#include "game/carsim/OtherCarBase.h"
#include "game/carsim/OtherCarPath.h"
#include "game/carsim/VehicleMessage.h"

class cUDPVehicleWatcher;

class cNetKelmCarReceiver : public cOtherCarBase, public KelmBase {
public:
  static constexpr int32_t kSoftValues = cKelmCar::kSoftValues;
  static constexpr int32_t kNoTick = cKelmCar::kNoTick;
  static constexpr int32_t kMaxFramesPerTick = 999;
  static constexpr float kStartPathPos = 50.0f;
  static constexpr float kLateralMax = 7.0f;
  static constexpr float kBlendMax = 0.005f;
  static constexpr float kBlendStep = 0.00001f;
  static constexpr int32_t kLostFrameGrace = 10;
  // The standard pace the receiver falls back to without messages, by course and direction.
  static const float COMPaceTable[16];

  explicit cNetKelmCarReceiver(unsigned long peer);
  ~cNetKelmCarReceiver() override;

  void init(unsigned long raceStart) override;
  void tick(unsigned long raceTime) override;
  void exit() override;
  void customDraw() override {}
  void changeCondition(long condition) override;
  // The race time of the oldest message, -1 when none; nothing is taken.
  virtual int32_t getNextFrameTime();
  // Takes the oldest message into msg and returns its race time; -1 (msg untouched) when none.
  virtual int32_t getNextFrame(pktVehicleKelm& msg);

  // The prediction step of a frame on the reported race block.
  void OtherCarTest(Yosoku* y);
  // The other-car contact step: road under the tyres, height, attitude, suspension, walls,
  // wall push and the snap flag.
  void execOtherCar();
  // The path point at fractional record pos; true when record (pos truncated) + 8 is padding.
  bool getPosi(float pos, OtherCarPath* out) const;
  // The work record at rest at the car state's pose.
  void initOtherCar();
  // The usable path: its start (from record 50 on, the first record that differs from the
  // next in x or z; an empty path ends the search at 30001) and end; the path position 50.
  void measurePath();

  // Path record i; a zero (padding) record outside the buffer.
  const OtherCarPath& record(int32_t i) const;
  // The direction of travel from record a to record b.
  float heading(int32_t a, int32_t b) const;
  // A path position as the next one: NaN keeps the current, the rest is held to [0, end].
  void setPathPos(float pos);

  uint32_t ulPeer;
  cUDPVehicleWatcher* pWatcher = nullptr;  // owned
  pktVehicleKelm pktLast;
  Yosoku yRemote{};
  int32_t slCarID = 0;
  int32_t slCourseNo = 0;
  int32_t slPathFile = 0;
  float softOwn[kSoftValues] = {};
  float fPathPos = 0.0f;
  float fPace = 0.0f;
  float fBlend = 0.0f;
  float fLateralX = 0.0f;
  float fLateralZ = 0.0f;
  float fCurvature = 0.0f;
  float fPathEnd = 0.0f;
  float fPathRatio = 0.0f;
  float fPointTime = 0.0f;
  int32_t slLastFrameNo = 0;
  int32_t slLostFrames = 0;
  bool bStarted = false;
  bool bFinished = false;
  bool bPathEnd = false;
  bool bSnap = false;
  float fFinishGain = 0.0f;
  float fSusTravelMax = 0.04f;
  float fRemoteGap = 0.0f;
  int32_t slPrevTick = kNoTick;
  CAR_WORK* pWork;       // owned
  OtherCarPath* pPath;   // OtherCarPath::kRecords, owned
};
