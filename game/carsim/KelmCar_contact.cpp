// The player car on the road: the road under each tyre, gutters that catch a tyre, the walls
// at the body's corners that push the car back and take its motion into them (turning its
// travel and nose along them), a four-wheel suspension that turns the car's
// change of velocity into body travel, the height, pitch and roll from the four tyres, the tyre
// smoke, the poses handed to the opponent view, the last pose with all four tyres on the road
// to fall back to, and the push of the other car from the car-to-car collision.
#include <algorithm>
#include <bit>
#include <cmath>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/course/CourseCollision.h"
#include "game/playerdata/CarSpec.h"

namespace {

using _sSerial::_sVector3d;

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kWallBit = 0x8000u;
constexpr int32_t kGutterCourse = 7;
constexpr uint8_t kOffRoad = 16;
constexpr uint8_t kRoughVerge = 47;
constexpr float kWallPushMax = 4.0f;
constexpr float kCarPushMax = 1.5f;
// A wall's blow: the speed along the wall lost per unit of the speed into it; the turn of a
// nose that points into the wall per 60 Hz frame, and the frames it goes on for once the car
// is out of the wall (a right angle in some 20 frames) unless the car leaves the wall; the
// speed below which the car stands.
constexpr float kWallScrape = 0.3f;
constexpr float kWallNoseTurn = 0.08f;
constexpr int32_t kWallTurnFrames = 24;
constexpr float kWallStill = 0.05f;
constexpr float kWallLeaving = 0.2f;  // the sine of the angle at which a car leaves a wall

// The heading along a wall of normal (nx, nz) nearer to heading h (the direction of an angle
// h is (-sin h, -cos h)).
float alongWall(float h, float nx, float nz) {
  const float side = -std::sin(h) * -nz + -std::cos(h) * nx >= 0.0f ? 1.0f : -1.0f;  // (-nz, nx) or its opposite
  return std::atan2(side * nz, -side * nx);
}

// The car's rotation: yaw about y, then pitch about x, then roll about z, applied to a point of
// the car's space (the car state's convention, matrix = Ry Rx Rz).
struct Rotation {
  float cy, sy, cx, sx, cz, sz;
  Rotation(float pitch, float yaw, float roll)
      : cy(std::cos(yaw)),
        sy(std::sin(yaw)),
        cx(std::cos(pitch)),
        sx(std::sin(pitch)),
        cz(std::cos(roll)),
        sz(std::sin(roll)) {}
  _sVector3d apply(const _sVector3d& p) const {
    const float x1 = cz * p.x - sz * p.y, y1 = sz * p.x + cz * p.y, z1 = p.z;
    const float y2 = cx * y1 - sx * z1, z2 = sx * y1 + cx * z1;
    return {cy * x1 + sy * z2, y2, -sy * x1 + cy * z2};
  }
};

_sVector3d toSerial(const cVector& v) { return {v.x, v.y, v.z}; }
cVector toRoad(const _sVector3d& v) { return {v.x, v.y, v.z}; }

float safeRatio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

cCarState* cKelmCar::opponentCarState() const {
  if (slActorIndex < 0) return nullptr;  // standalone: -1 mod 2 would name no slot
  const int32_t slot = 1 - (slActorIndex % 2);
  cCarState** ref = g_pCarStateRef[slot];
  return ref != nullptr ? *ref : nullptr;
}

void cKelmCar::writePushSlot(cCarState& state, float x, float y, float z) {
  state.simAux[0] = std::bit_cast<uint32_t>(x);
  state.simAux[1] = std::bit_cast<uint32_t>(y);
  state.simAux[2] = std::bit_cast<uint32_t>(z);
}

_sVector3d cKelmCar::readPushSlot(const cCarState& state) {
  return {std::bit_cast<float>(state.simAux[0]), std::bit_cast<float>(state.simAux[1]),
          std::bit_cast<float>(state.simAux[2])};
}

cVector cKelmCar::calcTireColli(unsigned char tyre, cVector from, cVector to) {
  (void)from;
  CAR_WORK& w = *pWork;
  const int32_t t = tyre & 3;
  cCarState* state = getCarState();
  cCrsColliResult scratch;
  cCrsColliResult& r = state != nullptr ? state->collision[kSlotTyre + t] : scratch;
  const float previous = r.bHit ? r.fHeight : 0.0f;
  const bool hit = pRoad != nullptr && pRoad->check(r, toSerial(to));
  r.bHit = hit;
  bTyreHit[t] = hit;
  float height = 0.0f;
  if (hit && (r.ulAttribute & kWallBit) == 0) {
    height = r.fHeight;
  } else if (hit) {
    // A wall triangle under the tyre: it keeps last frame's road height.
    height = previous;
    r.fHeight = previous;
  }
  w.ucSurface[t] = hit ? static_cast<uint8_t>(r.ulAttribute & 0xFFu) : 0;
  if (!hit) return {0.0f, 1.0f, 0.0f};
  return {r.v3Normal.x, height, r.v3Normal.z};
}

void cKelmCar::calcBodyColli(unsigned char corner, cVector from, cVector to) {
  CAR_WORK& w = *pWork;
  const int32_t c = corner & 3;
  cCarState* state = getCarState();
  cCrsColliResult scratch;
  cCrsColliResult& r = state != nullptr ? state->collision[kSlotCorner + c] : scratch;
  const bool hit = pRoad != nullptr && pRoad->checkWall(r, toSerial(to), toSerial(from));
  if (hit && (r.ulAttribute & kWallBit) != 0 && r.fHeight > 0.0f) {
    w.v3WallNormal[c] = toSerial(r.v3Normal);
    w.ucWallAttr[c] = static_cast<uint8_t>(r.ulAttribute & 0xFFu);
    w.fWallDepth[c] = r.fHeight;
  } else {
    w.fWallDepth[c] = 0.0f;
    w.ucWallAttr[c] = 0;
  }
}

void cKelmCar::execMCar() {
  CAR_WORK& w = *pWork;
  const float* s = softOwn;
  cCarState* state = getCarState();

  // C1.
  for (int32_t i = 0; i < 4; ++i) v3TyrePosPrev[i] = w.v3TyrePos[i];
  const Rotation rot(w.fPitch, w.fYaw, w.fRoll);
  auto world = [&](const _sVector3d& local) {
    const _sVector3d p = rot.apply(local);
    return _sVector3d{p.x + w.v3Pos.x, p.y + w.v3Pos.y, p.z + w.v3Pos.z};
  };

  // C2: the road under each tyre.
  const _sVector3d tyreLocal[4] = {{-s[0], 0.0f, -s[2]}, {s[0], 0.0f, -s[2]}, {-s[1], 0.0f, s[3]}, {s[1], 0.0f, s[3]}};
  float ground[4];
  for (int32_t i = 0; i < 4; ++i) {
    w.v3TyrePos[i] = world(tyreLocal[i]);
    const cVector road = calcTireColli(static_cast<unsigned char>(i), toRoad(v3TyrePosPrev[i]), toRoad(w.v3TyrePos[i]));
    ground[i] = w.v3TyrePos[i].y - (bTyreHit[i] ? road.y : 0.0f);
  }

  // C3: gutters and the rough verge.
  w.bGutter = 0;
  w.bGutterSound = 0;
  const bool course7 = w.slCourseNumber == kGutterCourse;
  const uint8_t gutter = course7 ? 32 : 45;
  const float dropAbove = course7 ? 0.375f : 0.359f;
  const float dragAbove = course7 ? 0.11f : 0.15f;
  const float drop = course7 ? 0.1f : 0.08f;
  for (int32_t i = 0; i < 4; ++i) {
    if (w.ucSurface[i] != gutter) continue;
    if (w.fSpeedRatio > dropAbove) {
      ground[i] = ground[i ^ 1] - drop;
      w.bGutter = 1;
    } else if (w.fSpeedRatio > dragAbove) {
      w.fResistance += 0.18f;
      w.bGutterSound = 1;
      w.fScoreGutter = std::max(w.fScoreGutter - 5.0f, -330.0f);
    }
  }
  for (int32_t i = 0; i < 4; ++i) {
    if (w.ucSurface[i] == kRoughVerge && w.fSpeedRatio > 0.1f) {
      w.fResistance += 0.01f;
      w.bGutterSound = 1;
      w.fScoreWall -= 0.005f;
    }
  }

  // C4, C5: the body's corners against the walls, from last frame's position.
  const _sVector3d cornerLocal[4] = {{-s[4], -(s[8] + s[10]), -s[6]},
                                     {s[4], -(s[8] + s[10]), -s[6]},
                                     {-s[5], -(s[9] + s[10]), s[7]},
                                     {s[5], -(s[9] + s[10]), s[7]}};
  const _sVector3d from = state != nullptr ? state->position : geoOwn.v3Position;
  for (int32_t c = 0; c < 4; ++c) {
    if (bRacing || bFinished) {
      calcBodyColli(static_cast<unsigned char>(c), toRoad(from), toRoad(world(cornerLocal[c])));
    } else {
      w.fWallDepth[c] = 0.0f;
      w.ucWallAttr[c] = 0;
    }
  }

  // C6.
  for (int32_t i = 0; i < 4; ++i) {
    w.v3TyreOffset[i] = {w.v3TyrePos[i].x - w.v3Pos.x, w.v3TyrePos[i].y - w.v3Pos.y, w.v3TyrePos[i].z - w.v3Pos.z};
  }
  w.v3VelChange = {w.v3Vel.x - w.v3VelPrev.x, w.v3Vel.y - w.v3VelPrev.y, w.v3Vel.z - w.v3VelPrev.z};
  w.v3VelPrev = w.v3Vel;

  // C7: suspension.
  const float* e = fSpring;
  const float* c = fSpring + 4;
  const float k = w.fSpeedRatio > 0.1f ? 2.5f : 0.5f;
  for (int32_t i = 0; i < 4; ++i) {
    // Limited as clamp would be, but defined for a car table whose limits cross.
    const float load = k * (w.v3TyreOffset[i].x * w.v3VelChange.x + w.v3TyreOffset[i].z * w.v3VelChange.z);
    const float target = std::max(-c[i], std::min(load, e[i]));
    w.fSusRate[i] = (target - w.fSusTravel[i]) * 0.065f;
    w.fSusTravel[i] += w.fSusRate[i];
  }
  const float front = w.fSusTravel[0] + w.fSusTravel[1] > 0.4f ? 0.2f : 0.37f;
  const float rear = w.fSusTravel[2] + w.fSusTravel[3] > 0.4f ? 0.2f : 0.37f;
  if ((w.ulSpecFlags & kSPEC_FLAG_LOW_RIDE) != 0) {
    for (float& travel : w.fSusTravel) travel -= 0.001f;
  }
  if (w.fSpeedRatio == 0.0f) w.fBounceAmp = 0.0f;
  w.fBounce = w.fBounceAmp * std::sin(w.fBouncePhase);
  w.fBounceAmp *= 0.92f;
  w.fBouncePhase = std::max(w.fBouncePhase - 0.45f, -12000.0f);
  for (int32_t i = 0; i < 4; ++i) {
    w.fSusTravel[i] += i < 2 ? w.fBounce : 0.2f * w.fBounce;
    const float factor = i < 2 ? front : rear;
    w.fSusTravel[i] = std::max(-0.77f * c[i], std::min(w.fSusTravel[i], factor * e[i]));
    w.fSusStroke[i] = w.fSusTravel[i] > 0.0f ? safeRatio(w.fSusTravel[i], e[i]) : safeRatio(w.fSusTravel[i], c[i]);
  }

  // C8: height and attitude.
  float g[4];
  for (int32_t i = 0; i < 4; ++i) {
    g[i] = ground[i] + w.fSusTravel[i];
    w.fTyreHeightChange[i] = g[i] - w.fTyreHeight[i];
    w.fTyreHeight[i] = g[i];
  }
  const float sumFront = g[0] + g[1] + s[8];
  const float sumRear = g[2] + g[3] + s[9];
  float pitch = std::asin(std::clamp(safeRatio((sumRear - sumFront) * 0.5f, s[2] + s[3]), -0.99f, 0.99f));
  float roll = std::asin(std::clamp(safeRatio(((g[0] + g[2]) - (g[1] + g[3])) * 0.5f, s[0] + s[1]), -0.99f, 0.99f));
  const float mean = (sumFront + sumRear) / 4.0f;
  float lift = 0.0f;
  if (w.slJumpTimer >= 1) {
    const float t = static_cast<float>(40 - w.slJumpTimer);
    lift = std::clamp(w.v3Pos.y - mean - 0.0163f * t, 0.0f, 2.0f);
    if (w.v3Pos.y > mean && lift == 0.0f && !bLanded) {
      w.fBounceAmp = 0.042f;
      w.fBouncePhase = -1.57f;
      bLanded = true;
    }
    if (lift > 0.0f && !bLanded) {
      roll = 0.0f;
      pitch = 0.0163f * t;
    }
  }
  w.fPitch = pitch;
  w.fRoll = roll;
  w.v3Pos.y = mean + lift;

  // C9: the wall push; a deep hit puts the car back on the path next frame.
  float pushX = 0.0f, pushZ = 0.0f;
  for (int32_t i = 0; i < 4; ++i) {
    pushX += w.v3WallNormal[i].x * w.fWallDepth[i];
    pushZ += w.v3WallNormal[i].z * w.fWallDepth[i];
  }
  w.bSnapToPath = (std::fabs(pushX) > kWallPushMax || std::fabs(pushZ) > kWallPushMax) ? 1 : 0;
  w.fWallPushX = std::clamp(pushX, -kWallPushMax, kWallPushMax);
  w.fWallPushZ = std::clamp(pushZ, -kWallPushMax, kWallPushMax);
  // Pushed out alone, a car that runs into a wall would keep its speed and its line into the
  // wall and meet it again next frame, held there for as long as the gas is: the wall takes
  // the motion into it as well. A deep hit is put on the path instead.
  const float push = std::hypot(pushX, pushZ);
  if (w.bSnapToPath == 0 && push > 0.0f) {
    v2WallNormal = {pushX / push, pushZ / push};
    slWallTurnFrames = kWallTurnFrames;
    wallBlow(v2WallNormal.x, v2WallNormal.y);
  } else if (slWallTurnFrames > 0) {
    --slWallTurnFrames;
    turnNoseFromWall(v2WallNormal.x, v2WallNormal.y);
  }

  // C10: strokes and smoke into the car state.
  if (state != nullptr) {
    const _sVector3d side = rot.apply({1.0f, 0.0f, 0.0f});
    float layout[2] = {0.3f, 1.0f};
    if (w.slDriveLayout == 2) {
      layout[0] = 1.0f;
      layout[1] = 0.3f;
    } else if (w.slDriveLayout == 3) {
      layout[0] = 0.9f;
      layout[1] = 1.0f;
    }
    for (int32_t i = 0; i < 4; ++i) {
      state->susStrokeCoefficient[i] = std::clamp(w.fSusStroke[i], -1.0f, 1.0f);
      state->tireSmoke[i] = calcSmokeDensity(w.v3TyrePos[i], v3TyrePosPrev[i], side) * layout[i < 2 ? 0 : 1];
    }
  }

  // C11: the pose for the opponent view and the car state.
  w.v3Pos.x += w.fWallPushX;
  w.v3Pos.z += w.fWallPushZ;
  const _sVector3d old = geoOwn.v3Position;
  geoOwn.v3Motion = {w.v3Pos.x - old.x, w.v3Pos.y - old.y, w.v3Pos.z - old.z};
  geoOwn.v3PrevPosition = old;
  geoOwn.v3PrevRotation = geoOwn.v3Rotation;
  geoOwn.v3Position = w.v3Pos;
  geoOwn.v3Rotation = {w.fPitch, w.fYaw, w.fRoll};
  geoOwn.fSteerAngle = w.fSteer * kPi / 4.0f;
  std::copy(std::begin(w.ucSurface), std::end(w.ucSurface), geoOwn.aucSurface);
  geoOwn.ucFlags = static_cast<uint8_t>(CAR_GEO::kFLAG_VALID | (w.bBlowOff != 0 ? CAR_GEO::kFLAG_BLOW_OFF : 0));
  geoOwn.ucState =
      static_cast<uint8_t>((geoOwn.ucState & ~CAR_GEO::kSTATE_JUMP) | (w.slJumpTimer != 0 ? CAR_GEO::kSTATE_JUMP : 0));
  geoShared = geoOwn;

  // C12.
  makeCommonCG();

  // C13: the last pose with every tyre on the road.
  const int32_t off = static_cast<int32_t>(
      std::count_if(std::begin(w.ucSurface), std::end(w.ucSurface), [](uint8_t code) { return code < kOffRoad; }));
  if (off == 0) {
    geoSafe = geoOwn;
    workSafe = w;
  } else if (off >= 3) {
    const int32_t safeOff = static_cast<int32_t>(std::count_if(
        std::begin(workSafe.ucSurface), std::end(workSafe.ucSurface), [](uint8_t code) { return code < kOffRoad; }));
    if (safeOff == 0) {
      geoOwn = geoSafe;
      w = workSafe;
    }
  }
}

void cKelmCar::wallBlow(float nx, float nz) {
  CAR_WORK& w = *pWork;
  // This frame's motion (the direction of an angle h is (-sin h, -cos h)).
  const float d = w.fTravelDirWrapped;
  const float vx = -std::sin(d) * w.fSpeed, vz = -std::cos(d) * w.fSpeed;
  const float into = vx * nx + vz * nz;
  if (into < 0.0f) {
    // The motion into the wall is taken, and some of that along it: the travel goes on along
    // the wall, or, from a hit square on, the nose's way along it.
    const float tx = vx - into * nx, tz = vz - into * nz;
    const float along = std::hypot(tx, tz);
    const float travel = along > kWallStill ? std::atan2(-tx, -tz) : alongWall(w.fHeading, nx, nz);
    w.fSpeed = std::max(along + kWallScrape * into, 0.0f);
    w.fTravelDir = w.fTravelDirWrapped = travel;
    w.fDriftRate = 0.0f;
  }
  turnNoseFromWall(nx, nz);
}

void cKelmCar::turnNoseFromWall(float nx, float nz) {
  CAR_WORK& w = *pWork;
  if (w.fSpeed <= kWallStill) return;  // standing at the wall
  const float d = w.fTravelDirWrapped;
  if (-std::sin(d) * nx + -std::cos(d) * nz > kWallLeaving) return;  // going away from the wall
  if (-std::sin(w.fHeading) * nx + -std::cos(w.fHeading) * nz >= 0.0f) return;  // the nose points out
  const float want = wrapAngle(alongWall(w.fHeading, nx, nz) - w.fHeading);
  const float step = kWallNoseTurn * w.fDt * 60.0f;
  w.fHeading = wrapAngle(w.fHeading + std::clamp(want, -step, step));
  w.fYaw = w.fHeading;
  if (w.fYawRate * want < 0.0f) w.fYawRate = 0.0f;
}

void cKelmCar::makeCommonCG() {
  cCarState* other = opponentCarState();
  if (other == nullptr) return;
  const CAR_WORK& w = *pWork;
  geoOpponent.ucCollisionID = 1;
  const _sVector3d old = geoOpponent.v3Position;
  geoOpponent.v3Motion = {other->position.x - old.x, other->position.y - old.y, other->position.z - old.z};
  geoOpponent.v3PrevPosition = old;
  geoOpponent.v3PrevRotation = geoOpponent.v3Rotation;
  geoOpponent.v3Position = other->position;
  geoOpponent.v3Rotation = other->rotation;
  geoOpponent.fSteerAngle = other->steer * kPi * 0.235f;
  writePushSlot(*other, w.fCarPushX, 0.0f, w.fCarPushZ);
  pWork->fOpponentScore = other->simValue;
}

void cKelmCar::CAR_GEO2CC_Param(CC_Param* out, CAR_GEO* geo) {
  const CAR_WORK& w = *pWork;
  const float* s = softOwn;
  out->id = geo->ucCollisionID & 0x1Fu;
  out->size = {(s[4] + s[5]) * 0.5f, 1.2f, (s[6] + s[7]) * 0.55f};
  out->pos = {w.v3Pos.x, w.v3Pos.y, w.v3Pos.z};
  out->ang = {w.fPitch, w.fYaw, w.fRoll};
}

void cKelmCar::CAR_GEO2CC_ParamOther(CC_Param* out, CAR_GEO* geo) {
  const float* s = softOpponent;
  out->id = geo->ucCollisionID & 0x1Fu;
  out->size = {(s[4] + s[5]) * 0.5f, 1.2f, (s[6] + s[7]) * 0.55f};
  const _sVector3d& p = geo->v3Position;
  out->pos = {p.x, p.y, p.z};
  // Placed two frames ahead of where it was last seen; where it is on the first frame.
  if (v2OpponentPrev.x != 0.0f || v2OpponentPrev.y != 0.0f) {
    out->pos.x = p.x + 2.0f * (p.x - v2OpponentPrev.x);
    out->pos.z = p.z + 2.0f * (p.z - v2OpponentPrev.y);
  }
  out->ang = {geo->v3Rotation.x, geo->v3Rotation.y, geo->v3Rotation.z};
  v2OpponentPrev = {p.x, p.z};
}

void cKelmCar::CommonCarCollision() {
  CAR_WORK& w = *pWork;
  CAR_GEO2CC_Param(&ccOwn, &geoShared);
  CAR_GEO2CC_ParamOther(&ccOpponent, &geoOpponent);
  CC_Param* pair[2] = {&ccOwn, &ccOpponent};
  CarCollision(pair, 2);
  if (ccOwn.nbHit > 0) {
    const Vector& v = ccOwn.hit[0].vec;
    if (cGameSession::_pInstance != nullptr) {
      w.fCarPushX += 0.0825f * (v.x - w.fCarPushX);
      w.fCarPushZ += 0.0825f * (v.z - w.fCarPushZ);
    }
    w.bCarHit = 1;
    w.slCarHitTimer = 30;
  } else {
    w.fCarPushX *= 0.15f;
    w.fCarPushZ *= 0.15f;
    w.slCarHitTimer = std::clamp(w.slCarHitTimer - 1, 0, 30);
    w.bCarHit = 0;
  }
  w.fCarPushX = std::clamp(w.fCarPushX, -kCarPushMax, kCarPushMax);
  w.fCarPushZ = std::clamp(w.fCarPushZ, -kCarPushMax, kCarPushMax);
}

void cKelmCar::stepWheelSpin() {
  cCarState* state = getCarState();
  if (state == nullptr) return;
  const CAR_WORK& w = *pWork;
  const float d = 3.6f * state->speed * w.fDt;
  float f = 1.0f;
  if (w.fBrake > 0.9f) {
    f = 0.8f;
  } else if (w.fBrake > 0.7f) {
    f = 1.0f - (w.fBrake - 0.7f);
  }
  const float rearSlip = 1.0f + 0.3f * w.fDrift * R8SetCarXX2Limit[w.slCarIndex];
  const float frontTurn = safeRatio(d, 2.0f * kPi * softOwn[8]) * f;
  const float rearTurn = safeRatio(d, 2.0f * kPi * softOwn[9]) * rearSlip;
  for (int32_t i = 0; i < 4; ++i) state->tireRotation[i] += i < 2 ? frontTurn : rearTurn;
}
