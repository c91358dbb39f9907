// The records of the car-to-car collision module: one CC_Param per car taking part (its box,
// pose and the contacts found this frame) and one CC_Hit per contact. The player car keeps two
// CC_Param records, its own and its opponent's, and clears them with its set-up; the module's
// functions that fill and test them come with the car-to-car collision.
#pragma once

#include <cstdint>

// Three floats.
struct Vector {
  float x, y, z;
};

// Rows 0 to 2 the box's axes in the other space (fourth element 0), row 3 the translation
// (fourth element 1).
struct Matrix {
  float m[4][4];
};

struct CC_Hit {
  uint32_t id;  // the other car's id
  Vector pos;   // the contact on this car's surface, world space
  Vector lpos;  // the same in this car's space
  Vector vec;   // the push that separates this car, world space
  Vector lvec;  // the push in this car's space
};

struct CC_Param {
  static constexpr int32_t kHits = 8;

  uint32_t id;  // 0 the own car, 1 its opponent
  Vector size;  // half width, half height, half length
  Vector pos;   // the box's centre, world space
  Vector ang;   // pitch, yaw, roll
  int32_t nbHit;
  CC_Hit hit[kHits];
  float radius;
  Matrix mat;  // car space to world space
  Matrix inv;  // world space to car space
};
