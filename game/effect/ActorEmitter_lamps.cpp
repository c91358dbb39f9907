// cEffectManager::cActorEmitter: the lamps' glare of one car a frame: the brake glow of its tail
// lamps, and, while its lamps are on, its head lights' glare in the main view and the mirror.
#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/effect/ActorEmitter.h"
#include "game/effect/ActorEmitter_local.h"
#include "game/effect/HeadLight.h"
#include "game/effect/SpriteArray.h"
#include "game/effect/UVTable.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

using namespace emitter;

namespace {

// The brake glow's distance fade reaches 0 where a lamp of 2.52 covers this share of the view.
constexpr float kTailFadeEnd = 0.90000004f;
constexpr float kTailSize = 1.26f;
constexpr unsigned long kBrakeRow = 2;

}  // namespace

void cEffectManager::cActorEmitter::onDraw(cSpriteArray* sprites, cSpriteArray* mirrorSprites) {
  if (pCar == nullptr || pCar->pState == nullptr) return;
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  const _sCamera* camera = main != nullptr ? main->getAttachedCamera() : nullptr;
  if (camera == nullptr) return;
  const Vec V = {-camera->mtxView.m[2][0], -camera->mtxView.m[2][1], -camera->mtxView.m[2][2]};
  const float T = std::tan(camera->fFovY * 0.5f);
  const cCarModel* model = getModel();
  const float brake = model != nullptr ? model->getBrakeLampOpacity() : 0.0f;

  // 1. The tail lamps' brake glow, fading with the distance.
  for (cLightQuery* q : vpTailLamp) {
    q->update(main);
    const Vec lamp = q->getWorldPosition();
    const float depth = arith::dot(arith::sub(lamp, camera->vPosition), V);
    float fade = 1.0f;
    if (depth > 0.0f) {
      const float k = 2.52f / (2.0f * T * depth);
      fade = k <= kTailFadeEnd ? 1.0f - k / kTailFadeEnd : 0.0f;
    }
    const float b = std::fmin(2.0f * q->getVisibility(), 1.0f);
    const float a = b * brake * fade * 255.0f * 0.45f;
    const uint32_t alpha = a > 0.0f ? static_cast<uint32_t>(a) : 0u;
    if (alpha < 5 || sprites == nullptr) continue;
    cSpriteArray::sSprite s = {lamp.x, lamp.y, lamp.z, kTailSize, 0.0f, 0.0f, 0.0f, 0.0f, alpha << 24 | 0xFF0000u};
    if (pGlareUV != nullptr && kBrakeRow < pGlareUV->getUVNumber()) {
      const cUVTable::sUV& r = pGlareUV->getUV(kBrakeRow);
      s.u0 = r.u0, s.v0 = r.v0, s.u1 = r.u1, s.v1 = r.v1;
    }
    sprites->addSprite(&s);
  }

  // 2. The head lights while the lamps are on.
  if ((pCar->pState->flags & cCarState::kFLAG_HEADLIGHT) == 0) return;
  for (cHeadLight* h : vpHeadLight) {
    h->update();
    h->draw(sprites, pGlareUV, *pCar);
  }
  const _sSceneManager* mirror = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  if (mirror == nullptr || !mirror->isBeginPacketList()) return;
  for (cHeadLight* h : vpHeadLight) h->drawBM(mirrorSprites, pGlareUV, *pCar);
}
