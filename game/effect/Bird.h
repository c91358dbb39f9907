// The birds of a course: crows that flap and glide inside their group's box and kites that
// circle slowly. A bird is a small body drawn toward a point by a spring (steps of 0.1, one per
// effect frame, no time input: the birds' speed follows the frame rate), drawn as one model
// whose shape header is swapped every step to beat the wings (cSwitchModel). Random values come
// from the process-wide rand() as the effects use it: u = (rand() & 0x7FFF) x 3.0518509e-5 in
// [0, 1], s = ((rand() & 0x7FFF) - 16383) x 6.103888e-5 in [-1, 1.000061].
//
// iBird is the base; cCrow (Crow.h) and cKite (Kite.h) are the kinds; cBirdGroup (BirdGroup.h)
// holds and culls them. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"

class _sSceneManager;
class cSwitchModel;
namespace _sSerial {
class _sSceneDatabase;
}

namespace bird {

float randomUnit();    // u
float randomSigned();  // s

}  // namespace bird

class iBird {
public:
  iBird();
  virtual ~iBird();
  iBird(const iBird&) = delete;
  iBird& operator=(const iBird&) = delete;

  // A new model on db at frame 0, drawn with mtxWorld, which becomes the identity.
  virtual void initialize(_sSerial::_sSceneDatabase* db);
  virtual void destroy();
  virtual void update(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& extent) = 0;
  // Queues the model in the scene manager (nothing for a model bound to no shape).
  virtual void draw(_sSceneManager* manager);

  // Adds offset to the translation of mtxWorld.
  void setPosition(const _sSerial::_sVector3d& offset);
  _sSerial::_sVector3d getPosition() const;
  // The orientation from a velocity: rows X = f x (0, 1, 0), Y = X x f and Z = f of the unit
  // velocity f; false (unchanged) for no velocity or straight up.
  bool orient(const _sSerial::_sVector3d& velocity);
  // The next animation frame, wrapped at the model's frame count.
  void advanceFrame();

  cSwitchModel* pSwitchModel;  // owned, null before initialize
  _sSerial::_sMatrix34 mtxWorld;
  _sSerial::_sVector3d v3Anchor;
};
