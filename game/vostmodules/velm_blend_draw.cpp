// The blend draw module.
#include "game/vostmodules/velm_blend_draw.h"

#include <cmath>
#include <new>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomModel.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

// Draws the first model of the leaf's database in another scene manager. The holder keeps the
// model and its world matrix in one container, so that both outlive the module while queued work
// still refers to them. The constructor picks the scene manager and binds the matrix to the model,
// each step sets colour and transparency, and each draw rewrites the matrix before adding the
// model.
class _velmBlendDraw::cModelHolder : public XolContainer {
public:
  ~cModelHolder() override = default;
  _sStandardModel model;
  _sSerial::_sMatrix34 world = _sSerial::_sMatrix34::unit;
};

uint32_t _velmBlendDraw::targetSceneManager(int32_t code) {
  switch (code) {
    case 1: return 3;
    case 2: return 5;
    default: return 10;
  }
}

_velmBlendDraw::_velmBlendDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  iVostGlobalSpace::current().Insert(trunk, this);
  joinDrawPass();
  // Read once, so a later change to this word does not move the model to another scene manager.
  ulSceneManager = targetSceneManager(block().s32(0));
  // The count is tested first so that resource 0 is requested only when the leaf has one.
  _sSerial::_sSceneDatabase* db = vostLeafResourceCount(leaf) != 0 ? vostLeafResourceDatabase(leaf, 0) : nullptr;
  if (db == nullptr) {
    _flags |= kVelkFlagError;
    return;
  }
  pDatabase = db;
  cMomModel::attachShaderDrivers(db);
  _pHolder = new cModelHolder();
  pModel = &_pHolder->model;
  // The model is given the matrix's address, which is why a draw only has to write the holder's
  // matrix.
  pModel->entryWorldMatrix(&_pHolder->world);
  pModel->initialize(db, 0);
}

_velmBlendDraw::~_velmBlendDraw() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  cMomModel::detachShaderDrivers(pDatabase);
  // What this frame queued is drawn at the start of the next: the model goes after that.
  if (_pHolder != nullptr) {
    // The delay has to be set before Destroy files the container.
    _pHolder->_deleteDelay = 1;
    _pHolder->Destroy();
  }
  _pHolder = nullptr;
  pModel = nullptr;
}

_velkMomBase* _velmBlendDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmBlendDraw(trunk, branch, leaf);
}

void _velmBlendDraw::ExecCalling1st(QetMatrix*, float) {
  if (!isInert()) setStarted();
}

void _velmBlendDraw::ExecCallingNow(QetMatrix*, float) {
  if (isInert() || pModel == nullptr) return;
  pModel->setEffectColor(vostColorLow8(_pLeafStatus->color));
  const float t = bExternSet ? fExternTransparency : block().f32(8);
  // The value is a percentage of transparency and is turned round here: 0 passes 1.0, 25 passes
  // 0.75 and 100 passes 0.
  pModel->setTransparency(1.0f - t / 100.0f);
}

void _velmBlendDraw::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || pModel == nullptr || _pHolder == nullptr) return;
  _sSceneManager* target = _sSceneManager::get(ulSceneManager);
  if (target == nullptr) return;
  _sSerial::_sMatrix34 world = _sSerial::_sMatrix34::unit;
  if (block().s32(4) != 0) {
    const _sCamera* camera = target->getAttachedCamera();
    if (camera == nullptr) return;
    // The model's axes follow the screen's: the rows are the view rotation's columns.
    for (int r = 0; r < 3; ++r) {
      // A rotation's inverse is its transpose, so swapping the indices turns view space back into
      // world space.
      for (int c = 0; c < 3; ++c) world.m[r][c] = camera->mtxView.m[c][r];
    }
    // The distance at which one model unit covers one pixel of the drawing environment.
    float distance = 0.0f;
    _sSceneManager* envManager = g_pEnv != nullptr ? g_pEnv->_pSceneManager : nullptr;
    const _sCamera* envCamera = g_pEnv != nullptr && g_pEnv->_pCurrentCamera != nullptr
                                    ? g_pEnv->_pCurrentCamera->_pCamera
                                    : (envManager != nullptr ? envManager->getAttachedCamera() : nullptr);
    if (envManager != nullptr && envCamera != nullptr) {
      _sScreenCoord viewport;
      envManager->getViewport(&viewport);
      const float tangent = std::tan(envCamera->fFovY * 0.5f);
      // Half the viewport height over the tangent of half the field of view: 720 pixels at 90
      // degrees give 360 / 1 = 360. Without an environment camera the distance stays 0 and the
      // model sits at the target camera's position.
      if (tangent != 0.0f) distance = static_cast<float>(viewport.slHeight) * 0.5f / tangent;
    }
    const _sSerial::_sVector3d& d = camera->vDirection;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Dividing by the length allows a direction that is not of unit length: length 2 and distance
    // 360 give k = 180. A zero direction leaves the model at the camera.
    const float k = length > 0.0f ? distance / length : 0.0f;
    world.m[0][3] = camera->vPosition.x + d.x * k;
    world.m[1][3] = camera->vPosition.y + d.y * k;
    world.m[2][3] = camera->vPosition.z + d.z * k;
  }
  // The module's matrix is the right factor, so it moves the model within the screen-aligned
  // frame, or directly in the world when that frame is the unit matrix.
  _pHolder->world.setMul(world, matrix34Of(m));
  target->addModel(pModel);
}

void _velmBlendDraw::SetExternControlParam(unsigned long index, float value) {
  if (index != 0) return;
  // Values add up: 10 followed by 5 gives 15, which from then on replaces the block's
  // transparency.
  fExternTransparency += value;
  bExternSet = true;
}

// bExternSet is left as it is, so after an external value the next step uses 0 and does not return
// to the block's value.
void _velmBlendDraw::ClearExternControlParam() { fExternTransparency = 0.0f; }
