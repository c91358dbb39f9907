// The records of the car-to-car collision module: one CC_Param per car taking part (its box,
// pose and the contacts found this frame) and one CC_Hit per contact. The player car keeps two
// CC_Param records, its own and its opponent's, fills them once a frame and reads back the first
// contact of its own record: the push that separates it from the other car. The module never
// moves a car.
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

// Contact points of the current pair, world space, and their count. One static list shared by
// every call: main thread only, calls must not overlap.
inline constexpr int32_t kXlistSize = 32;
extern Vector xlist[kXlistSize];
extern int32_t nbXlist;

// The 12 box edges as corner pairs. Corner bits: bit 2 the -X side, bit 1 -Y, bit 0 -Z; the
// first four edges run along Z, the next four along Y, the last four along X.
extern const int Pair[12][2];

// Clears every record's contacts, works out its matrices, then tests each pair i < j in order.
// Nothing happens for a count of 0 or less.
void CarCollision(CC_Param** cars, int count);

// mat, inv and radius from size, pos and ang (yaw first, then pitch, then roll).
void CC_CalcParam(CC_Param* p);

// Tests one pair; at most one contact is added to each record (none once a record holds 8).
void CarCollision1(CC_Param* a, CC_Param* b);

// Clips the edges of box b against the faces of box a and appends the crossings to xlist.
void checkOneSide(CC_Param* a, CC_Param* b, Vector corners[8], int codes[8][3]);

// Where the line through centre along (dx, dy, dz) meets the face of the box whose outward
// normal opposes that direction: writes hit->pos and hit->lpos (pos = centre when no face is met).
void calcAffectionPoint(CC_Hit* hit, Matrix* mat, Matrix* inv, Vector* centre, Vector* size, float dx, float dy,
                        float dz);
