/*
 * Gives the birds their common body: a world matrix, a model whose frames beat the wings, and the
 * random values used to place them. A bird is placed after initialize(), which resets the matrix
 * to the identity, because setPosition() adds to the translation already there. orient() rewrites
 * only the rotation part, so turning a bird leaves its place alone.
 */
#include "game/effect/Bird.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/zirn_scene_manager.h"
#include "game/effect/SwitchModel.h"
#include "game/util/Arith_local.h"

namespace {

constexpr float kStraightUp = 1.1920929e-7f;

}  // namespace

namespace bird {

float randomUnit() { return static_cast<float>(std::rand() & 0x7FFF) * 3.0518509e-5f; }

float randomSigned() { return static_cast<float>((std::rand() & 0x7FFF) - 0x3FFF) * 6.103888e-5f; }

}  // namespace bird

iBird::iBird() : pSwitchModel(nullptr), mtxWorld(_sSerial::_sMatrix34::unit), v3Anchor{0.0f, 0.0f, 0.0f} {}

iBird::~iBird() {
  delete pSwitchModel;
  pSwitchModel = nullptr;
}

void iBird::initialize(_sSerial::_sSceneDatabase* db) {
  // A second call frees the earlier model first, so a bird can be set up again on another
  // database.
  destroy();
  pSwitchModel = new cSwitchModel;
  pSwitchModel->initialize(db);
  pSwitchModel->entryWorldMatrix(&mtxWorld);
  mtxWorld = _sSerial::_sMatrix34::unit;
}

void iBird::destroy() {
  delete pSwitchModel;
  pSwitchModel = nullptr;
}

void iBird::draw(_sSceneManager* manager) {
  if (manager == nullptr || pSwitchModel == nullptr || pSwitchModel->getShapeHeader() == nullptr) return;
  manager->addModel(pSwitchModel);
}

void iBird::setPosition(const _sSerial::_sVector3d& offset) {
  mtxWorld.m[0][3] += offset.x;
  mtxWorld.m[1][3] += offset.y;
  mtxWorld.m[2][3] += offset.z;
}

_sSerial::_sVector3d iBird::getPosition() const { return {mtxWorld.m[0][3], mtxWorld.m[1][3], mtxWorld.m[2][3]}; }

bool iBird::orient(const _sSerial::_sVector3d& velocity) {
  const float sq = arith::lengthSq(velocity);
  if (!(sq > 0.0f)) return false;
  const _sSerial::_sVector3d f = arith::scale(velocity, 1.0f / std::sqrt(sq));
  // Straight up, f is parallel to the (0, 1, 0) used below and their cross product has no length
  // to build X from.
  if (std::fabs(f.y - 1.0f) <= kStraightUp) return false;
  const _sSerial::_sVector3d x = arith::cross(f, _sSerial::_sVector3d{0.0f, 1.0f, 0.0f});
  const _sSerial::_sVector3d y = arith::cross(x, f);
  const _sSerial::_sVector3d* rows[3] = {&x, &y, &f};
  for (int r = 0; r < 3; ++r) {
    mtxWorld.m[r][0] = rows[r]->x;
    mtxWorld.m[r][1] = rows[r]->y;
    mtxWorld.m[r][2] = rows[r]->z;
  }
  return true;
}

void iBird::advanceFrame() {
  if (pSwitchModel == nullptr) return;
  const unsigned long next = pSwitchModel->getShapeHeaderIndex() + 1;
  const int16_t n = pSwitchModel->getShapeHeaderNumber();
  // With 3 frames the index runs 0, 1, 2, 0. The test n > 0 comes before the cast, which would
  // turn a negative number into a huge one.
  pSwitchModel->setShapeHeaderIndex(n > 0 && next < static_cast<unsigned long>(n) ? next : 0);
}
