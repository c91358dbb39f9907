// cGhostCar: the car program of a car that replays a ghost. Every frame it takes the car's pose
// at the current race time from a ready cGhostResource and then refreshes the car's contact
// with the course (the road under the body and each wheel, the walls at the corners of its
// box), so that drawing, cameras, sound and effects treat the replayed car like a driven one.
// The recorded pose itself is never changed. The attract replay and the story ending make one
// per recorded car; the photo capture uses the box and updateState on their own.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/carsim/CarProgram.h"

class cCarState;
class cCourseCollision;
class cGhostResource;
struct cCarSpec;

class cGhostCar : public cCarProgram {
public:
  // The four corners of the car's box in body coordinates (x sideways, y up, z forward): the
  // two front corners (+x, then -x), then the two rear corners.
  struct sBBox {
    _sSerial::_sVector3d corner[4] = {{1.2f, 0.0f, 2.0f}, {-1.2f, 0.0f, 2.0f}, {1.2f, 0.0f, -2.0f}, {-1.2f, 0.0f, -2.0f}};

    // The box of a car from its car table entry: the front and rear half widths (soft values 4
    // and 5), the lengths ahead of and behind the centre (6 and 7), the bottom at the rear tyre
    // radius plus the rear suspension extension limit (9 and 12) below the origin. A car the
    // table does not hold keeps the default box.
    void initialize(unsigned short carID);
  };

  cGhostCar(cGhostResource* resource, long index);

  // The box of the program's car, then the pose at race time 0.
  void init(unsigned long time) override;
  void exit() override;
  // The pose at the race time (the game clock less the race's start offsets), then the contact.
  void customUpdate() override;
  void customDraw() override {}

  // The contact of a posed car: its arm angles from the car table, the road under the body,
  // the walls met from the body to each box corner, the road under each wheel. Nothing without
  // a state or a collision.
  static void updateState(cCarState* state, const cCarSpec* spec, const sBBox& box, const cCourseCollision* collision);

  cGhostResource* _pResource;
  int32_t _nIndex;
  sBBox _box;
};
