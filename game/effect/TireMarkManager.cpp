/*
 * Turns the points of a sliding tyre into ribbons on the road. update() drops points that lie too
 * close together and writes the rest as left and right edges into a ring; draw() walks the ring
 * from the oldest entry and sends each unbroken run as a triangle strip. An inactive entry marks
 * the end of a slide and keeps two slides from being joined. initialize() must come before draw(),
 * which does nothing without the primitive.
 */
#include "game/effect/TireMarkManager.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Arith_local.h"
#include "game/util/FileUtil.h"

namespace {

// Used for the attribute, its shader and the strip set-up alike; it must agree with the
// _sVertexPCT vertices that draw() writes.
constexpr uint32_t kVertexFormat = 41;
constexpr float kDepthBiasSlope = 3.0f;

cShaderPreset* presets() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderPreset() : nullptr;
}

uint32_t alphaByte(float a) {
  const float v = a * 255.0f;
  // Written as a negated test so that NaN also gives 0. An alpha of 0.5 gives 127; 1.0 and above
  // give 255.
  if (!(v > 0.0f)) return 0;
  return v < 256.0f ? static_cast<uint32_t>(v) : 255u;
}

}  // namespace

void cTireMarkManager::initialize() {
  destroy();
  pDatabase = cFileUtil::createSceneDatabaseFromFile(kTextureFile);
  if (pDatabase != nullptr) {
    pDatabase->deleteTextureFile();
    cRenderer* renderer = cRenderer::getInstance();
    // Lives to the end of this block, so all the cacheTexture calls of the loop fall within the
    // one batch.
    const cRenderer::cUploadBatch batch;
    for (int32_t i = 0; i < pDatabase->getTextureNumber(); ++i) {
      if (renderer != nullptr && pDatabase->getTexture(i) != nullptr) renderer->cacheTexture(pDatabase->getTexture(i));
    }
    pTexture = pDatabase->getTextureNumber() > 0 ? pDatabase->getTexture(0) : nullptr;
  }
  cShaderPreset* p = presets();
  pState = p != nullptr ? p->createClonedState(cShaderPreset::kSHADER_ID_EF_A) : nullptr;
  if (pState != nullptr) pState->depthBiasSlope = kDepthBiasSlope;
  pPrimitive = new _sPrimitive;
  _sAttribute& a = pPrimitive->attribute;
  a.pTexture = pTexture;
  a.ulMatrixMode = 0;
  a.bEnableAlphaBlend = true;
  a.uBlendMode = _sAttribute::kBLENDMODE_ALPHA;
  a.scDepthBias = 0;
  a.ulCullMode = _sScene::kCULLMODE_NONE;
  a.ulVertexFormat = kVertexFormat;
  a.pState = pState;
  a.updateShader(kVertexFormat);
  ulOldest = ulNext = 0;
  bStarted = false;
  for (sEntry& e : aEntry) e = sEntry{};
}

void cTireMarkManager::destroy() {
  // The primitive's attribute points at the state and the texture, so it goes first and the
  // database holding the texture last.
  delete pPrimitive;
  pPrimitive = nullptr;
  if (pState != nullptr) {
    if (cShaderPreset* p = presets()) {
      p->destroyClonedState(pState);
    } else {
      pState->unlink();
    }
    pState = nullptr;
  }
  pTexture = nullptr;
  if (pDatabase != nullptr) {
    pDatabase->destroy();
    pDatabase = nullptr;
  }
}

void cTireMarkManager::update(const _sSerial::_sVector4d& point, const _sSerial::_sVector3d& n) {
  const _sSerial::_sVector3d p = {point.x, point.y, point.z};
  if (!bStarted) {
    if (!bSliding) return;
    bStarted = true;
    v3Last = p;
    return;
  }
  // Compares squares: a move of 2.6 (6.76) is dropped, one of 2.7 (7.29) is laid. It also keeps a
  // zero vector out of normalize.
  if (arith::distanceSq(p, v3Last) <= kStepSq) return;
  const _sSerial::_sVector3d d = arith::normalize(arith::sub(p, v3Last));
  const _sSerial::_sVector3d side = arith::cross(d, n);
  sEntry& e = aEntry[ulNext];
  e.v3Left = arith::madd(p, side, kHalfWidth);
  e.v3Right = arith::madd(p, side, -kHalfWidth);
  e.fAlpha = point.w;
  // The first point after sliding ends is stored inactive and closes the run; bStarted then drops,
  // so the next slide starts from a fresh point.
  e.ulActive = bSliding ? 1u : 0u;
  ulNext = (ulNext + 1) % kEntryNumber;
  // Equal indices mean an empty ring, so the oldest entry is given up and at most 31 are held.
  // Writing slot 31 with the oldest at 0 moves the oldest to 1.
  if (ulNext == ulOldest) ulOldest = (ulOldest + 1) % kEntryNumber;
  bStarted = bSliding;
  v3Last = p;
}

void cTireMarkManager::draw() {
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  if (pPrimitive == nullptr || main == nullptr || !main->isBeginPacketList()) return;
  auto emit = [&](uint32_t first, uint32_t length) {
    // One cross-section makes no strip, and length - 1 divides below.
    if (length < 2 || !pPrimitive->setup(_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, kVertexFormat, 2 * length)) return;
    auto* v = static_cast<_sSerial::_sVertexPCT*>(pPrimitive->getVertexList());
    for (uint32_t k = 0; k < length; ++k) {
      const sEntry& e = aEntry[(first + k) % kEntryNumber];
      const uint32_t colour = alphaByte(e.fAlpha) << 24;
      const float along = static_cast<float>(k) / static_cast<float>(length - 1);
      *v++ = _sSerial::_sVertexPCT{{e.v3Left.x, e.v3Left.y + kLift, e.v3Left.z}, colour, {0.0f, along}};
      *v++ = _sSerial::_sVertexPCT{{e.v3Right.x, e.v3Right.y + kLift, e.v3Right.z}, colour, {1.0f, along}};
    }
    main->addPrimitive(pPrimitive);
  };
  uint32_t runStart = ulOldest;
  uint32_t runLength = 0;
  for (uint32_t i = ulOldest; i != ulNext; i = (i + 1) % kEntryNumber) {
    if (aEntry[i].ulActive != 0) {
      if (runLength == 0) runStart = i;
      ++runLength;
      continue;
    }
    emit(runStart, runLength);
    runLength = 0;
  }
  // A slide still going on has no inactive entry to end its run.
  emit(runStart, runLength);
}
