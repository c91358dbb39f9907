// The car state's defaults and its body and wheel matrices.
#include "game/carmodel/CarState.h"

#include <cmath>
#include <cstring>

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

// The default travel of a stroke below and above 0, as arm angles over the arm radius.
const float kStrokeFactorDown = static_cast<float>(std::atan2(0.02L, 0.675L));
// atan2(0.04, 0.675) is about 0.0592, against about 0.0296 for the other side;
// updateTireStrokeMatrix uses this one for strokes above 0.
const float kStrokeFactorUp = static_cast<float>(std::atan2(0.04L, 0.675L));

// Matrices act on column vectors, so the rightmost factor of a product applies first. A positive
// angle here turns +y towards +z.
_sMatrix34 rotationX(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  return _sMatrix34{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, c, -s, 0.0f}, {0.0f, s, c, 0.0f}}};
}

// A positive angle turns +z towards +x, the car's left, so positive heading and positive steer
// both point left.
_sMatrix34 rotationY(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  return _sMatrix34{{{c, 0.0f, s, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {-s, 0.0f, c, 0.0f}}};
}

_sMatrix34 rotationZ(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  return _sMatrix34{{{c, -s, 0.0f, 0.0f}, {s, c, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};
}

_sMatrix34 unitMatrix() {
  return _sMatrix34{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};
}

}  // namespace

cCarState::cCarState() : simValue(0.0f), simAux{0, 0, 0} {
  // init does not touch the record, simValue or simAux, so a new state has to clear them itself.
  std::memset(&simOutputRecord, 0, sizeof simOutputRecord);
  init();
}

cCarState::cCarState(const cCarState& other) { copyFrom(other); }

cCarState& cCarState::operator=(const cCarState& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

void cCarState::copyFrom(const cCarState& o) {
  ulTime = o.ulTime;
  flags = o.flags;
  speed = o.speed;
  fTacho = o.fTacho;
  slGear = o.slGear;
  slShiftDir = o.slShiftDir;
  accel = o.accel;
  brake = o.brake;
  steer = o.steer;
  position = o.position;
  rotation = o.rotation;
  matrix = o.matrix;
  for (int32_t w = 0; w < kWheels; ++w) {
    tireMatrix[w] = o.tireMatrix[w];
    tireHubMatrix[w] = o.tireHubMatrix[w];
    tirePosition[w] = o.tirePosition[w];
    tireOffset[w] = o.tireOffset[w];
    tireStrokeMatrix[w] = o.tireStrokeMatrix[w];
    strokeFactor[w][0] = o.strokeFactor[w][0];
    strokeFactor[w][1] = o.strokeFactor[w][1];
    susStrokeCoefficient[w] = o.susStrokeCoefficient[w];
    tireRotation[w] = o.tireRotation[w];
    brakeHeat[w] = o.brakeHeat[w];
    tireSmoke[w] = o.tireSmoke[w];
  }
  for (int32_t i = 0; i < kCollisions; ++i) collision[i] = o.collision[i];
  simOutputRecord = o.simOutputRecord;
  // The pointer is not taken from the source: even when o.simOutput refers to another record, the
  // copy sees the values of o.simOutputRecord.
  simOutput = &simOutputRecord;
  simValue = o.simValue;
  for (int32_t i = 0; i < 3; ++i) simAux[i] = o.simAux[i];
  bAura = o.bAura;
}

// simValue and the contents of simOutputRecord also survive this call, so a reused state keeps
// them until they are overwritten.
void cCarState::init() {
  const _sVector3d zero{0.0f, 0.0f, 0.0f};
  ulTime = 0;
  flags = 0;
  speed = 0.0f;
  fTacho = 0.0f;
  slGear = 0;
  slShiftDir = 0;
  accel = 0.0f;
  brake = 0.0f;
  steer = 0.0f;
  position = zero;
  rotation = zero;
  matrix = unitMatrix();
  for (int32_t w = 0; w < kWheels; ++w) {
    tireMatrix[w] = unitMatrix();
    tireHubMatrix[w] = unitMatrix();
    tireStrokeMatrix[w] = unitMatrix();
    tirePosition[w] = zero;
    tireOffset[w] = zero;
    strokeFactor[w][0] = kStrokeFactorDown;
    strokeFactor[w][1] = kStrokeFactorUp;
    susStrokeCoefficient[w] = 0.0f;
    tireRotation[w] = 0.0f;
    brakeHeat[w] = 0.0f;
    tireSmoke[w] = 0.0f;
  }
  simOutput = &simOutputRecord;
  bAura = false;
}

void cCarState::updateMatrix(const cCarSpec* spec) {
  _sMatrix34 m = rotationZ(rotation.z);
  m = rotationX(rotation.x) * m;
  m = rotationY(rotation.y) * m;
  // The position goes in after the rotations; set earlier, it would be turned by them. The wheel
  // matrices come last because they are products with the finished body matrix.
  m.m[0][3] = position.x;
  m.m[1][3] = position.y;
  m.m[2][3] = position.z;
  matrix = m;
  updateTireMatrix(spec);
}

void cCarState::updateTireStrokeMatrix(long wheel, const cCarSpec*) {
  if (wheel < 0 || wheel >= kWheels) return;
  const float s = susStrokeCoefficient[wheel];
  // Both default factors are positive, so the sign comes from the stroke: 0.5 gives h of about
  // 0.0296 and lowers the wheel by it, -1 gives about -0.0296 and raises it.
  const float h = s > 0.0f ? s * strokeFactor[wheel][1] : s * strokeFactor[wheel][0];
  _sMatrix34 m = unitMatrix();
  // A positive stroke lowers the wheel.
  m.m[1][3] = -h;
  tireStrokeMatrix[wheel] = m;
}

void cCarState::updateTireMatrix(const cCarSpec* spec) {
  for (int32_t w = 0; w < kWheels; ++w) {
    _sMatrix34 m = unitMatrix();
    if (w < 2) m = rotationY(steer) * m;
    updateTireStrokeMatrix(w, spec);
    m = tireStrokeMatrix[w] * m;
    // Adding to the translation column keeps the mounting point in body space, so steering turns
    // the wheel about its own mount and not about the body origin.
    m.m[0][3] += tirePosition[w].x;
    m.m[1][3] += tirePosition[w].y;
    m.m[2][3] += tirePosition[w].z;
    tireHubMatrix[w] = matrix * m;
    // The hub matrix is taken before this step, so it does not spin. Multiplying on the right
    // turns the wheel about its own axle at any steering angle.
    m = m * rotationX(tireRotation[w]);
    tireMatrix[w] = matrix * m;
  }
}

// Reads matrix and tireStrokeMatrix as they stand, so both must be set beforehand; after init
// alone the stroke is a unit matrix and adds no travel.
void cCarState::updateTireMatrixSimple() {
  for (int32_t w = 0; w < kWheels; ++w) {
    _sMatrix34 m = unitMatrix();
    if (w < 2) m = rotationY(steer) * m;
    m = tireStrokeMatrix[w] * m;
    m.m[0][3] += tirePosition[w].x + tireOffset[w].x;
    m.m[1][3] += tirePosition[w].y + tireOffset[w].y;
    m.m[2][3] += tirePosition[w].z + tireOffset[w].z;
    tireHubMatrix[w] = matrix * m;
    m = m * rotationX(tireRotation[w]);
    tireMatrix[w] = matrix * m;
  }
}

float cCarState::getSusStrokeCoefficient(unsigned long wheel, const cCarSpec*) const {
  // A negative index arrives as a huge unsigned value and so gives 0 as well.
  return wheel < static_cast<unsigned long>(kWheels) ? susStrokeCoefficient[wheel] : 0.0f;
}
