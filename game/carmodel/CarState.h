// cCarState: one car's pose and motion of this frame, the plain record that carries it from
// whatever moves the car (the car programs, the ghost player, replays, cut scenes, selection
// screens) to everything that shows or hears it (the car model, tyres, shadow, cameras, engine
// sound, effects, the network senders and the race's live-cast packet). It has no virtual
// operations and is copied by value; the race's actors keep a ring of the last 8 states.
//
// Body axes: +y up, +z forward, +x to the left. Wheels: 0 front left (+x), 1 front right (-x),
// 2 rear left (+x), 3 rear right (-x). Lengths are metres, angles radians, speed km/h.
//
// The operations turn the pose values into the body and wheel matrices:
//   matrix = Ry(rotation.y) x Rx(rotation.x) x Rz(rotation.z), translated to position;
//   per wheel: steer about y (front wheels only), then the suspension stroke, then the mounting
//   point give the hub frame; the spin about the wheel's own x axis after them gives the wheel
//   frame. The car spec argument of each operation is part of its signature only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/course/CrsColliResult.h"

struct cCarSpec;

class cCarState {
public:
  static constexpr int32_t kWheels = 4;
  static constexpr int32_t kCollisions = 9;
  // The suspension arm radius that turns suspension limits into arm angles.
  static constexpr float s_fSuspensionPitchRadius = 0.675f;

  enum FLAG : uint32_t {
    kFLAG_HEADLIGHT = 0x1u,  // headlights on
    kFLAG_BLOWOFF = 0x2u,    // recorded in ghosts and sent to peers with bit 0
  };

  // The extra output of the player's car simulation: four floats and three words.
  struct sSimOutput {
    float afValue[4];
    uint32_t aulWord[3];
  };

  // The collision results constructed empty and simAux cleared; everything else as init
  // leaves it.
  cCarState();
  // Every field is copied; simOutput of the copy refers to the copy's own record, so a copy
  // never points into a state that may be gone before it.
  cCarState(const cCarState& other);
  cCarState& operator=(const cCarState& other);

  // Back to the defaults: inputs, speeds and flags 0 (the aura off), zero vectors, unit matrices, the default
  // stroke factors, simOutput to the own record. Leaves the collision results and simAux.
  void init();
  void updateMatrix(const cCarSpec* spec);
  void updateTireMatrix(const cCarSpec* spec);
  // As updateTireMatrix, but the stroke matrices stay as they are and tireOffset is added to
  // each mounting point (the cut-scene car).
  void updateTireMatrixSimple();
  // A wheel outside 0..3 is left alone.
  void updateTireStrokeMatrix(long wheel, const cCarSpec* spec);
  // 0 for a wheel outside 0..3.
  float getSusStrokeCoefficient(unsigned long wheel, const cCarSpec* spec) const;

  uint32_t ulTime;     // race time of the state, milliseconds (the car programs' time stamp)
  uint32_t flags;      // kFLAG_*
  float speed;         // km/h, signed along the forward axis where known
  float fTacho;        // engine speed for the tachometer, rpm
  int32_t slGear;      // gear shown, at least 1 while shown
  int32_t slShiftDir;  // +1 after an up-shift, -1 after a down-shift, else 0
  float accel;         // 0..1
  float brake;         // 0..1
  float steer;         // front-wheel steering angle about the body's y axis
  _sSerial::_sVector3d position;
  _sSerial::_sVector3d rotation;  // x pitch, y heading, z roll
  _sSerial::_sMatrix34 matrix;    // body to world
  _sSerial::_sMatrix34 tireMatrix[kWheels];
  _sSerial::_sMatrix34 tireHubMatrix[kWheels];
  _sSerial::_sVector3d tirePosition[kWheels];  // mounting points in body space
  _sSerial::_sVector3d tireOffset[kWheels];
  _sSerial::_sMatrix34 tireStrokeMatrix[kWheels];
  float strokeFactor[kWheels][2];       // travel per unit of stroke: [0] stroke <= 0, [1] > 0
  float susStrokeCoefficient[kWheels];  // -1..1
  float tireRotation[kWheels];          // spin about the axle
  float brakeHeat[kWheels];             // 0..1
  // [0] under the body origin, [1]..[4] under wheels 0..3, [5]..[8] further probes.
  cCrsColliResult collision[kCollisions];
  sSimOutput* simOutput;
  sSimOutput simOutputRecord;
  float simValue;            // carried to network peers and in the live-cast packet
  uint32_t simAux[3];        // further values of the simulations and receivers
  float tireSmoke[kWheels];  // 0..1
  bool bAura;                // the car's aura shown (the owner's choice)

private:
  void copyFrom(const cCarState& other);
};
