// cBirdGroup: the birds of one bird point of a course, inside a box (centre and half-sizes).
// Crows get anchors spread over the box shrunk by their caps (30, 5, 30) and start within the
// caps of them; kites get anchors on an ellipse around the centre, leashed by their caps
// (15, 5, 15). Only groups that overlapped the view at the last draw are updated; a group out of
// view keeps its birds frozen. Drawing takes a budget of birds shared by all groups.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_vector3d.h"
#include "game/util/Arith.h"

class _sSceneManager;
class iBird;
namespace _sSerial {
class _sSceneDatabase;
}

class cBirdGroup {
public:
  enum TYPE_ID : uint32_t { TYPE_CROW = 0, TYPE_KITE = 1 };
  static constexpr float kBirdRadius = 0.5f;

  cBirdGroup();
  ~cBirdGroup();
  cBirdGroup(const cBirdGroup&) = delete;
  cBirdGroup& operator=(const cBirdGroup&) = delete;

  // No birds, the box stored, visible.
  void initialize(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& extent);
  // One bird of the type on db; another type adds nothing.
  void addBird(TYPE_ID type, _sSerial::_sSceneDatabase* db);
  // One step of every bird while the group is visible.
  void update();
  // The birds inside the frustum, at most maxCount, into the manager; the number queued. A
  // group the frustum misses becomes invisible and queues nothing.
  unsigned long draw(_sSceneManager* manager, const cArith::cFrustum& frustum, unsigned long maxCount);
  void destroy();

  _sSerial::_sVector3d v3Center;
  _sSerial::_sVector3d v3Extent;
  std::vector<iBird*> vBird;  // owned
  bool bVisible;
};
