/*
 * Brings one model from its file to a render pass in steps that can be repeated every frame. Both
 * loading entry points go through stepTestModel, which requests the file if needed, advances the
 * storage and, once that is complete, lets finishTestModel build the model. Which of pStorage and
 * pModel is set, together with bFailed, tells the stage reached, and a failure lasts until
 * release(). Queuing is a separate step that needs the finished model.
 */
#include "game/tests/renderer/TestModelLoader.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/ResourceStorage.h"

namespace renderer_test {

TestModelLoader::TestModelLoader() = default;

TestModelLoader::~TestModelLoader() { release(); }

void TestModelLoader::release() {
  // The model draws from the storage's database: it goes first.
  pModel.reset();
  if (pStorage != nullptr) pStorage->destroy();
  pStorage.reset();
  bFailed = false;
}

void TestModelLoader::requestTestModel() {
  if (pModel != nullptr || pStorage != nullptr || bFailed) return;
  cResourceList list;
  list.addFile(kTestModelPath, cResourceList::kTYPE_SCENE_DATA_BASE);
  pStorage = std::make_unique<cResourceStorage>();
  pStorage->initialize(&list);
}

// Needs a storage that has completed its load, which stepTestModel checks first; a completed load
// can still yield no database.
bool TestModelLoader::finishTestModel() {
  _sSerial::_sSceneDatabase* database = pStorage->getSceneDatabase(kTestModelPath);
  if (database == nullptr) {
    pStorage->destroy();
    pStorage.reset();
    bFailed = true;
    return false;
  }
  pModel = std::make_unique<cModelObject>();
  pModel->ulSceneManagerID = static_cast<uint32_t>(kTestModelPass);
  pModel->load(database, nullptr);
  pModel->getOwnWorldMatrix() = m3World;
  return true;
}

bool TestModelLoader::stepTestModel(bool block, unsigned long ms) {
  if (pModel != nullptr) return true;
  requestTestModel();
  if (pStorage == nullptr) return false;
  if (block) {
    pStorage->load(true);
  } else {
    pStorage->updateLoadingState(ms);
  }
  return pStorage->isCompletedLoad() && finishTestModel();
}

bool TestModelLoader::updateTestModel(unsigned long ms) { return stepTestModel(false, ms); }

bool TestModelLoader::loadTestModel() { return stepTestModel(true, kLoadBudgetMs); }

bool TestModelLoader::queueTestModel() {
  _sSceneManager* pass = _sSceneManager::get(kTestModelPass);
  if (pModel == nullptr || pass == nullptr || !pass->isBeginPacketList()) return false;
  // A metre ahead of the camera, turned to it: the view's rotation undone.
  if (const _sCamera* camera = pass->getAttachedCamera()) {
    const _sSerial::_sMatrix34& v = camera->mtxView;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m3World.m[i][j] = v.m[j][i];
    // Row 2 of the view rotation is the camera's backward axis in world space, so its negation
    // points forward: an identity view gives (0, 0, -1).
    const _sSerial::_sVector3d ahead = {-v.m[2][0], -v.m[2][1], -v.m[2][2]};
    m3World.m[0][3] = camera->vPosition.x + ahead.x;
    m3World.m[1][3] = camera->vPosition.y + ahead.y;
    m3World.m[2][3] = camera->vPosition.z + ahead.z;
  }
  pModel->getOwnWorldMatrix() = m3World;
  pModel->draw();
  return true;
}

}  // namespace renderer_test
