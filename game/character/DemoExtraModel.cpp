/*
 * Builds one model per shape of a loaded scene database, then poses and fades those models from
 * animation and material tracks. The animated class resolves node and material names once, during
 * initialization, into nodeTable and materialTable, so the per-frame update only follows indices
 * and pointers. Both tables refer to the models and states of the base class and are cleared when
 * those are released. slFrame and the iterator describe the same position, so a jump has to move
 * both.
 */
#include "game/character/DemoExtraModel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/character/DemoBytes.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderState.h"
#include "game/util/FileUtil.h"

namespace {

cShaderDriverManager* shaderDrivers() {
  cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

// A null resource or null name becomes "", so the result can go straight into strcmp or a string
// comparison.
const char* nameOf(const _sSerial::_sResource* r) {
  const char* n = r != nullptr ? r->getName() : nullptr;
  return n != nullptr ? n : "";
}

}  // namespace

// ---- cDemoExtraModel ------------------------------------------------------------------------

cDemoExtraModel::~cDemoExtraModel() { cDemoExtraModel::terminate(); }

// Releases the previous content first, so it can be called again on a loaded object. A null path
// is handled like a failed load.
bool cDemoExtraModel::initialize(const char* path) {
  cDemoExtraModel::terminate();
  pDatabase = path != nullptr ? cFileUtil::createSceneDatabaseFromFile(path) : nullptr;
  if (pDatabase == nullptr) return false;
  pDatabase->deleteTextureFile();
  cShaderDriverManager* drivers = shaderDrivers();
  for (int32_t i = 0; i < pDatabase->state.getSize(); ++i) {
    _sSerial::_sState* s = pDatabase->state[i];
    if (s == nullptr) continue;
    s->shaderName = s->getTextureNumber() > 0 ? "cstmPT_A" : "cstmP_A";
    s->fillType = 2;
    s->blendMode = 0;
    s->blendSrc = 4;
    s->blendDst = 5;
    if (drivers != nullptr) drivers->attachShaderDriver(s, nullptr);
    if (cShaderState* rs = cShaderState::getShaderState(s)) {
      rs->setEnableWriteAlpha(true);
      rs->setEnableSeparateBlend(true);
      rs->setBlendAlpha(static_cast<_sScene::BLEND_MODE>(0), static_cast<_sScene::BLEND_FACTOR>(0),
                        static_cast<_sScene::BLEND_FACTOR>(0));
    }
  }
  // A negative size would turn into a huge size_t in the assigns below, hence the floor of 0.
  const int32_t n = std::max<int32_t>(pDatabase->shapeHeader.getSize(), 0);
  // The vector gets its full length before the loop hands out addresses of its elements. Growing
  // it later could move the elements and invalidate those addresses.
  matrices.assign(static_cast<size_t>(n), _sSerial::_sMatrix34::unit);
  models.assign(static_cast<size_t>(n), nullptr);
  for (int32_t i = 0; i < n; ++i) {
    _sModel* m = new _sModel;
    m->initialize(pDatabase->shapeHeader[i]);
    m->entryWorldMatrix(&matrices[static_cast<size_t>(i)]);
    m->enableForcedAlpha(true);
    m->setTransparency(1.0f);
    m->setSortGroup(kSortGroup);
    models[static_cast<size_t>(i)] = m;
  }
  return true;
}

// Models go first, because they were set up with shape headers from the database and addresses
// inside matrices. Shader drivers are detached while the states still exist, before destroy. A
// repeated call finds empty vectors and a null database and returns early.
void cDemoExtraModel::terminate() {
  for (_sModel* m : models) delete m;
  models.clear();
  matrices.clear();
  if (pDatabase == nullptr) return;
  if (cShaderDriverManager* drivers = shaderDrivers()) {
    for (int32_t i = 0; i < pDatabase->state.getSize(); ++i) {
      if (pDatabase->state[i] != nullptr) drivers->detachShaderDriver(pDatabase->state[i]);
    }
  }
  pDatabase->destroy();
  pDatabase = nullptr;
}

_sModel* cDemoExtraModel::getModel(long i) const {
  return i >= 0 && static_cast<size_t>(i) < models.size() ? models[static_cast<size_t>(i)] : nullptr;
}

long cDemoExtraModel::getModelCount() const { return pDatabase != nullptr ? static_cast<long>(models.size()) : 0; }

void cDemoExtraModel::draw(_sSceneManager* manager) {
  if (manager == nullptr) return;
  for (_sModel* m : models) manager->addModel(m);
}

// ---- cDemoExtraModelAnimated ------------------------------------------------------------------

long cDemoExtraModelAnimated::initialize(const char* model, const uint8_t* anim, size_t animBytes,
                                         const uint8_t* mat, size_t matBytes) {
  terminate();
  // The result is not tested: after a failed load models is empty, so no node finds a model and
  // the returned count is 0.
  cDemoExtraModel::initialize(model);
  if (anim != nullptr) animation.cDemoResourceBase::initialize(anim, animBytes);
  initializeAnimationCore();
  // Without an accepted material record materialTable stays empty from terminate, and update skips
  // its fading step.
  if (mat != nullptr && material.cDemoResourceBase::initialize(mat, matBytes)) initializeMaterialCore();
  slFrame = 0;
  ulFlags = 0;
  return getModelCount();
}

long cDemoExtraModelAnimated::initialize(const char* model, const char* anim, const char* mat) {
  terminate();
  cDemoExtraModel::initialize(model);
  if (anim != nullptr) animation.cDemoResourceBase::initialize(anim);
  initializeAnimationCore();
  if (mat != nullptr && mat[0] != '\0' && material.cDemoResourceBase::initialize(mat)) initializeMaterialCore();
  slFrame = 0;
  ulFlags = 0;
  return getModelCount();
}

long cDemoExtraModelAnimated::initializeCore() {
  slFrame = 0;
  ulFlags = 0;
  return getModelCount();
}

// Maps each animation node to a model index, or -1 when no shape has the expected name. A node
// "door" looks for "door_Shape"; if models[2] carries that name, the entry becomes 2. The first
// match wins.
void cDemoExtraModelAnimated::initializeAnimationCore() {
  nodeTable.assign(static_cast<size_t>(std::max(animation.getNodeCount(), 0)), -1);
  for (size_t n = 0; n < nodeTable.size(); ++n) {
    char node[cDemoAnimResource::kNameSize + 1] = {};
    if (const uint8_t* field = animation.getNodeName(static_cast<int32_t>(n))) {
      demo_bytes::name(field, cDemoAnimResource::kNameSize, node, sizeof node);
    }
    const std::string shape = std::string(node) + "_Shape";
    for (size_t m = 0; m < models.size(); ++m) {
      if (shape == nameOf(models[m]->getShapeHeader())) {
        nodeTable[n] = static_cast<int32_t>(m);
        break;
      }
    }
  }
  iterator.initialize(&animation, 0);
}

// Finds, for each material of the track, the first state of that name among the shapes of the
// loaded models. The stored pointers belong to the database, so they are valid only until
// terminate; a material without a match keeps null.
void cDemoExtraModelAnimated::initializeMaterialCore() {
  materialTable.assign(static_cast<size_t>(std::max(material.getMaterialCount(), 0)), nullptr);
  for (size_t i = 0; i < materialTable.size(); ++i) {
    char name[cDemoMaterialResource::kNameSize + 1] = {};
    const uint8_t* field = material.getMaterialName(static_cast<int32_t>(i));
    if (field != nullptr) demo_bytes::name(field, cDemoMaterialResource::kNameSize, name, sizeof name);
    // The break below leaves only the shape loop; the null test in this condition is what ends the
    // search over the models.
    for (size_t m = 0; m < models.size() && materialTable[i] == nullptr; ++m) {
      const _sSerial::_sShapeHeader* header = models[m]->getShapeHeader();
      if (header == nullptr) continue;
      for (int32_t s = 0; s < header->shape.getSize(); ++s) {
        const _sSerial::_sShape* shape = header->shape[s];
        _sSerial::_sState* state = shape != nullptr ? shape->getState() : nullptr;
        if (state != nullptr && std::strcmp(nameOf(state), name) == 0) {
          materialTable[i] = state;
          break;
        }
      }
    }
  }
}

void cDemoExtraModelAnimated::terminate() {
  cDemoExtraModel::terminate();
  animation.terminate();
  material.terminate();
  nodeTable.clear();
  materialTable.clear();
  iterator.initialize(nullptr, 0);
  slFrame = 0;
  ulFlags = 0;
}

// An animation of 30 frames gives 29; an empty one gives 0 instead of -1.
long cDemoExtraModelAnimated::lastFrame() const { return std::max<long>(animation.getFrameCount() - 1, 0); }

// Applies the frame in slFrame, then moves on, and returns the frame it applied. Once finished it
// changes nothing and returns the frame it rests on.
long cDemoExtraModelAnimated::update() {
  // 1.
  if (isFinished()) return slFrame;
  // 2.
  for (size_t n = 0; n < nodeTable.size(); ++n) {
    if (iterator.getCurrent() == nullptr) break;
    _sSerial::_sMatrix34 m;
    iterator.createMatrix(m);
    if (nodeTable[n] >= 0) models[static_cast<size_t>(nodeTable[n])]->setWorldMatrix(m);
    // Runs for nodes without a model too, which keeps the iterator level with n. Consecutive
    // updates do not reposition the iterator, so the next one goes on from where these steps leave
    // it.
    iterator.next();
  }
  // 3.
  for (size_t i = 0; i < materialTable.size(); ++i) {
    if (materialTable[i] == nullptr) continue;
    cDemoMaterialIterator values;
    // A material without an alpha track keeps the opacity it has.
    if (!values.initialize(&material, static_cast<int32_t>(i), slFrame) || values.getAlphaIndex() < 0) continue;
    materialTable[i]->opacity = cDemoMaterialIterator::float2u8(values.getAlpha());
  }
  // 4.
  const long applied = slFrame;
  // With 30 frames, applying frame 29 raises slFrame to 30, which is pulled back to 29 and marked
  // finished. The value returned is still 29, since it was saved before the increment.
  if (++slFrame >= animation.getFrameCount()) {
    slFrame = static_cast<int32_t>(lastFrame());
    ulFlags |= kFLAG_FINISHED;
  }
  return applied;
}

// Since update() leaves slFrame one past the frame it applied, slFrame - 1 means the target is
// already shown. A target ahead is reached by playing the frames between: from 10 to 12 it applies
// 10, 11 and 12 and ends with slFrame at 13. A target further back is a jump.
void cDemoExtraModelAnimated::update(long target) {
  if (target == slFrame) {
    update();
    return;
  }
  if (target == static_cast<long>(slFrame) - 1) return;
  while (slFrame <= target && !isFinished()) update();
  if (slFrame == target + 1) return;
  // A target past the animation's end stays on its last frame.
  slFrame = static_cast<int32_t>(std::clamp<long>(target, 0, lastFrame()));
  iterator.setFrame(slFrame);
  update();
}

// Only sets the position; matrices and opacity are written by update(). Reaching or passing the
// last frame also sets the finished flag, while an earlier frame clears it, and negative values
// count as 0.
void cDemoExtraModelAnimated::setFrame(long frame) {
  if (frame >= lastFrame()) {
    slFrame = static_cast<int32_t>(lastFrame());
    ulFlags |= kFLAG_FINISHED;
  } else {
    slFrame = static_cast<int32_t>(std::max<long>(frame, 0));
    ulFlags &= ~kFLAG_FINISHED;
  }
  iterator.setFrame(slFrame);
}

// Differs from setFrame(0) for an animation of a single frame: there setFrame marks it finished,
// while this leaves it ready to play.
void cDemoExtraModelAnimated::resetFrame() {
  slFrame = 0;
  ulFlags &= ~kFLAG_FINISHED;
  iterator.setFrame(0);
}
