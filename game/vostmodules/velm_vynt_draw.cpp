// The model module.
#include "game/vostmodules/velm_vynt_draw.h"

#include <new>

#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomModel.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/VyntModel.h"
#include "kit2d/velk_leaf.h"

// Shows the models of the leaf's first resource on a scene manager chosen by a block code. The
// first exec call builds and tints the model set and joins the draw pass; later calls only pass on
// the leaf's matrix, and drawing submits the set. pModel is null until that first call, so both
// later steps test it.
uint32_t _velmVyntDraw::sceneManagerOf(int32_t code) {
  switch (code) {
    case 1: return 12;
    case 2: return 11;
    case 3: return 16;
    default: return 10;
  }
}

_velmVyntDraw::_velmVyntDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {}

_velmVyntDraw::~_velmVyntDraw() {
  cMomModel::detachShaderDrivers(vostLeafResourceDatabase(_pLeafStatus, 0));
  if (pModel != nullptr) pModel->destroy();
  if (pContainer != nullptr) pContainer->destroy();
  pModel = nullptr;
  pContainer = nullptr;
}

_velkMomBase* _velmVyntDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmVyntDraw(trunk, branch, leaf);
}

void _velmVyntDraw::ExecCalling1st(QetMatrix*, float) {
  if (isInert()) return;
  const cVostBlock b = block();
  ulSceneManager = sceneManagerOf(b.s32(8));
  _sSerial::_sSceneDatabase* db = vostLeafResourceDatabase(_pLeafStatus, 0);
  // What an earlier run made goes before the new set attaches the drivers.
  if (pModel != nullptr) pModel->destroy();
  if (pContainer != nullptr) pContainer->destroy();
  pContainer = new cVyntModel();
  pModel = new cMomModel();
  pModel->initialize(db);
  const int32_t source = b.s32(4);
  // Source 2 sets no tint. The colour is read only here, so a later change of the leaf's colour
  // does not reach the set until this call runs again.
  if (source != 2) {
    const XolColorReal& c = source == 0 ? _pLeafStatus->color : _pLeafStatus->color2;
    pModel->setCarShColor(_sSerial::_sColor8::fromARGB(vostColorByteClamped(c.a, 230.0f), vostColorByteClamped(c.r),
                                                       vostColorByteClamped(c.g), vostColorByteClamped(c.b)));
  }
  joinDrawPass();
}

void _velmVyntDraw::ExecCallingNow(QetMatrix* m, float) {
  if (isInert() || pModel == nullptr) return;
  pModel->mtxWorld = matrix34Of(m);
}

void _velmVyntDraw::ExecCallingAfter(QetMatrix*, float) {}

void _velmVyntDraw::DrawCallingNow(QetMatrix*, float) {
  // The switch is read at draw time: a 0 hides the models, but the set is still built and still
  // follows the leaf.
  if (isInert() || pModel == nullptr || block().s32(0) == 0) return;
  pModel->setSortGroup(vostEnvSortGroup());
  pModel->draw(_sSceneManager::get(ulSceneManager));
}
