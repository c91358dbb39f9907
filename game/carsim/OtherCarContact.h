// cOtherCarContact: the road contact and pose step of the cars that place themselves on the
// ground plane (the computer rival from its recorded path, the network opponent from received
// frames). After the caller's placement step it finds the road under each tyre, derives the
// height, pitch, roll and suspension strokes from the four contact heights, tests the body
// corners against the walls and sums the wall push. The rival and the opponent share this
// step; their differences (the rival's jumps, gutter surfaces and arm-limit suspension, the
// opponent's short suspension, its own use of the wall push and its snap back to the path)
// are chosen by the kind.
//
// Work-record frame: x to the car's right, y up, z backwards; the body rotation is
// Ry(yaw) Rx(pitch) Rz(roll). Tyres and corners in the order front left, front right, rear
// left, rear right. The car state keeps one road result per tyre and one wall result per
// corner from frame to frame, so each query starts from its own cached triangle.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/course/CrsColliResult.h"

struct CAR_WORK;
class cCarState;
class cCourseCollision;

class cOtherCarContact {
public:
  enum KIND : int32_t { kRIVAL = 0, kOPPONENT = 1 };
  static constexpr int32_t kSoftValues = 11;
  // The car state's result slots: the four tyres, then the four corners.
  static constexpr int32_t kSlotTyre = 1;
  static constexpr int32_t kSlotCorner = 5;
  // Surface codes.
  static constexpr uint8_t kSURFACE_JUMP = 28;
  static constexpr uint8_t kSURFACE_GUTTER_COURSE7 = 32;
  static constexpr uint8_t kSURFACE_GUTTER = 45;
  static constexpr uint8_t kSURFACE_FIRST_ROAD = 16;  // below: no road or a surface of the first group
  static constexpr int32_t kGutterCourse = 7;
  static constexpr int32_t kJumpHold = 40;
  static constexpr int32_t kJumpTimerMax = 300;
  static constexpr float kJumpSink = 0.0163f;
  static constexpr float kJumpLiftMax = 2.0f;
  static constexpr float kPitchMax = 0.28f;
  static constexpr float kRollMax = 0.07f;
  static constexpr float kSinMax = 0.99f;
  static constexpr float kSnapPush = 4.5f;
  static constexpr float kOpponentSusTravel = 0.04f;

  explicit cOtherCarContact(KIND kind) : slKind(kind) {}

  // The road under one tyre at position (the car's position is not queried): surface code and
  // the height of the query above the road, on a wall triangle the height the tyre's result
  // held from the last frame; (normal x, height, normal z) when the road was hit, else (0, 0, 0).
  cVector calcTireColli(unsigned char tyre, cVector position, cVector carPosition);
  // One frame of contact on the bound work record and car state.
  void exec();

  // The local points of the tyres and of the body corners from the soft parameters.
  static _sSerial::_sVector3d tyrePoint(const float* soft, int32_t t);
  static _sSerial::_sVector3d cornerPoint(const float* soft, int32_t c);

  int32_t slKind;
  CAR_WORK* pWork = nullptr;
  cCarState* pState = nullptr;            // null: queries run on scratch results
  const cCourseCollision* pRoad = nullptr;  // null: no road under the car
  const float* pSoft = nullptr;           // g0 .. g10
  const float* pArmLimit = nullptr;       // rival: extension limits [0..3], compression [4..7]
  float fSusTravelMax = kOpponentSusTravel;  // opponent
  bool bRaceStarted = false;                 // opponent: the wall push moves the car
  bool bSnap = false;                        // opponent: put the car back on its path next frame

private:
  cCrsColliResult aScratch[8];
};
