// cRenderer's frame cycle: the update's camera and light aiming, the passes a frame opens, the
// callbacks installed on them, and the callbacks themselves: the post effects between the
// passes (multisample resolve, glare, the reduced composite, the blend mix, the final combine)
// and the snapshot copy. Every GL state goes through the engine's cached state layer.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/EffectShader.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/GPUTimer.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/SceneRenderer.h"
#include "game/renderer/RendererConfig.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowLight.h"
#include "game/renderer/ZorletaShader.h"
#include "game/renderer/seam/GizmoRoot.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIControl.h"
#include "game/util/ui/UIInterface.h"

namespace {

// The enlargement of the tiled render in progress, (1, 1) outside one.
_sSerial::_sVector2d postProjScale() {
  // Null means no tiled render is running, and the scale of 1 then leaves every offset that
  // callers multiply by it unchanged.
  const cSceneRenderer* tiles = cSceneRenderer::getCurrent();
  return tiles != nullptr ? tiles->getScalePostProj() : _sSerial::_sVector2d{1.0f, 1.0f};
}


using _sSerial::_sVector3d;

// The single-precision machine epsilon, 2 to the power -23. differ uses it as an absolute
// tolerance per axis, so it filters out equal points rather than merely close ones.
constexpr float kEpsilon = 1.1920929e-07f;
// Callback positions of the engine's packet list.
constexpr unsigned long kAtBegin = 256;
constexpr unsigned long kAtEnd = 259;
constexpr unsigned long kAt3 = 3;
constexpr unsigned long kAt4 = 4;

// Plain value helpers for the aiming code below; each returns a new vector and leaves its
// arguments alone.
_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
_sVector3d add(const _sVector3d& a, const _sVector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
_sVector3d scale(const _sVector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged instead of being divided by its zero length, so callers can
// get a result that is not of unit length.
_sVector3d normalise(const _sVector3d& a) {
  const float l = std::sqrt(dot(a, a));
  return l > 0.0f ? scale(a, 1.0f / l) : a;
}
// One axis apart by more than the tolerance is enough. The aiming code asks this before it divides
// by a distance or builds a look-at, both of which need two distinct points.
bool differ(const _sVector3d& a, const _sVector3d& b) {
  return std::fabs(a.x - b.x) > kEpsilon || std::fabs(a.y - b.y) > kEpsilon || std::fabs(a.z - b.z) > kEpsilon;
}

// Both the test and the write flag go off, so full-screen quads neither get rejected by the depth
// left in the target nor overwrite it. Whoever needs depth afterwards has to switch it on again,
// as onBeginGlared does at its end.
void depthOff() {
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(0), _sScene::kCMPKIND_LESSEQUAL, false);
  _sRender::setEnableWriteDepth(false);
}

// Blending, punch-through, separate blending, stencil and culling off.
void plainDraw() {
  _sRender::setEnableAlphaBlend(false);
  _sRender::setEnablePunchThrough(false, 0);
  _sRender::setEnableBlendModeSeparate(false);
  _sRender::setEnableStencil(false);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
}

// Takes null so that callers can pass a buffer that was not created; the null texture then goes on
// to the call that uses it.
_sSerial::_sTexture* colourOf(const cFrameBuffer* buffer) {
  return buffer != nullptr ? buffer->getColorTexture() : nullptr;
}

cRenderer* self(void* renderer) { return static_cast<cRenderer*>(renderer); }

}  // namespace

// Does nothing unless the switch is on and a timer exists, so it may be called every frame
// whatever the settings.
void cRenderer::tickGPUTimer() {
  if (bEnableGPUTimer && pGPUTimer != nullptr) pGPUTimer->tick();
}

// ---- Update -----------------------------------------------------------------------------

float cRenderer::smoothSunVisibility(float previous, float measured, float scale, bool reset) {
  // The two weights add up to 1, so the result stays between the previous value and the new one.
  // With previous 1.0 and a measurement of 0 the result is 0.965, and about 20 calls halve the
  // remaining distance. The step is per call, not per second. A reset uses weights 1 and 0 and
  // takes the measurement at once.
  const float a = reset ? 1.0f : 0.035f;
  const float b = reset ? 0.0f : 0.965f;
  // Only the upper end is limited: a measurement of 0.75 with scale 2 gives 1.5, which counts as
  // 1.
  const float m = std::fmin(1.0f, measured * scale);
  return m * a + previous * b;
}

void cRenderer::aimCarSpecularCamera(_sCamera& camera, const _sVector3d& position, const _sVector3d& eye) {
  // With both points equal the distance is 0 and the division by l below would fail. Only the
  // direction gets a fixed value then; the position, the interest and the view matrix keep what
  // they had.
  if (!differ(position, eye)) {
    camera.vDirection = {0.0f, 0.0f, 1.0f};
    return;
  }
  const _sVector3d up = {0.0f, 1.0f, 0.0f};
  const _sVector3d d = sub(eye, position);
  const float l = std::sqrt(dot(d, d));
  // The difference found by differ guarantees that l is above 0 here.
  const _sVector3d n = scale(d, 1.0f / l);
  camera.vPosition = position;
  // The part of up that is perpendicular to the line of sight, scaled to a fifth of the distance,
  // raises the aim above the eye. From the origin to an eye at (0, 0, 10), n is (0, 0, 1), the dot
  // product is 0 and the interest becomes (0, 2, 10). Looking straight up or down the offset
  // shrinks to zero.
  camera.vInterest = add(eye, scale(sub(up, scale(n, dot(up, n))), 0.2f * l));
  camera.vUp = up;
  // Taken from the raised interest and not from d, so that the direction agrees with the view
  // matrix which setLookAt builds.
  camera.vDirection = normalise(sub(camera.vInterest, camera.vPosition));
  camera.setLookAt();
}

void cRenderer::aimShadowLight(_sCamera& light, const _sVector3d& direction) {
  light.vUp = {0.0f, 1.0f, 0.0f};
  // The interest point is kept and the light is placed behind it against its direction, at a
  // distance equal to the direction's length, which is 1 for a unit vector.
  light.vPosition = sub(light.vInterest, direction);
  light.vDirection = direction;
  const float along = dot(light.vUp, direction);
  // A look-at needs an up vector that is not parallel to the view. The square covers lights from
  // above and from below alike: (0, -1, 0) gives -1, squared 1, and switches to the z axis. For
  // unit vectors the switch comes within about 18 degrees of the vertical.
  if (along * along > 0.9f) light.vUp = {0.0f, 0.0f, 1.0f};
  light.setLookAt();
  light.setOrtho(-0.5f, 0.5f, -0.5f, 0.5f, 0.1f, 0.5f);
}

_sSerial::_sMatrix44 cRenderer::calcWorld2LightMapMatrix(const _sCamera& projected) {
  // v runs downwards in the light maps; z stays.
  static const _sSerial::_sMatrix44 kLightMapBias = {
      {{0.5f, 0.0f, 0.0f, 0.5f}, {0.0f, -0.5f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
  // Only three rows are taken from the camera's view matrix; the fourth stays (0, 0, 0, 1) from
  // the unit matrix, which the product with the 4 x 4 projection needs.
  _sSerial::_sMatrix44 view = _sSerial::_sMatrix44::unit;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) view.m[i][j] = projected.mtxView.m[i][j];
  // Read from right to left: world to view, to clip space, to map coordinates. After the division
  // by w, x from -1 to 1 becomes 0 to 1, while y = 1 becomes 0 and y = -1 becomes 1. The offsets
  // sit in the w column, so the mapping also holds for perspective projections.
  return kLightMapBias * (projected.mtxProjection * view);
}

void cRenderer::beginUpdate(bool refreshFrameTime) {
  // 1.
  for (cShadowLight* light : apShadowClipperLight) {
    // Clippers are emptied at the start of each update, so those of the last frame do not pile up;
    // null entries are allowed.
    if (light != nullptr) light->removeClippers();
  }
  // 2.
  if (cRenderPass* main = getRenderPass(kSCENE_MANAGER_ID_MAIN)) {
    // Without a main pass or an attached camera the previous camera keeps its older values.
    if (const _sCamera* camera = main->getAttachedCamera()) {
      // The copy is taken before this update's changes, so it holds the view of the frame before.
      // onBegin2D hands it to the combine together with the current camera, which needs both to
      // tell how the view moved. Copying later in the update would make the two equal.
      prevFrameCamera.mtxView = camera->mtxView;
      prevFrameCamera.mtxProjection = camera->mtxProjection;
      prevFrameCamera.projKind = camera->projKind;
      prevFrameCamera.vPosition = camera->vPosition;
      prevFrameCamera.vInterest = camera->vInterest;
      prevFrameCamera.vUp = camera->vUp;
      prevFrameCamera.vDirection = camera->vDirection;
      prevFrameCamera.fNear = camera->fNear;
      prevFrameCamera.fFar = camera->fFar;
      prevFrameCamera.fOffsetX = camera->fOffsetX;
      prevFrameCamera.fOffsetY = camera->fOffsetY;
      prevFrameCamera.fFovY = camera->fFovY;
      prevFrameCamera.fAspect = camera->fAspect;
      for (int i = 0; i < 6; ++i) prevFrameCamera.vFrustumPlane[i] = camera->vFrustumPlane[i];
    }
  }
  // 3.
  if (refreshFrameTime) ulFrameTime = _sSystem::getFrameTime();
}

void cRenderer::endUpdate() {
  // The debugger's frame, after every sequence has updated, on the 2D pass, whose screen
  // matrix maps window pixels as the mouse reports them; the key table its edit boxes read
  // first.
  if (pRendererDebugger != nullptr) {
    // This block stands before the early return for a missing main camera, so the debugger keeps
    // running when there is no scene to show.
    if (cUIInterface* keys = cUIInterface::getInstance()) keys->update();
    pRendererDebugger->update(getRenderPass(kSCENE_MANAGER_ID_2D));
  }
  cRenderPass* mainPass = getRenderPass(kSCENE_MANAGER_ID_MAIN);
  _sCamera* main = mainPass != nullptr ? mainPass->getAttachedCamera() : nullptr;
  // Everything below is aimed from the main camera, so without one the lights, matrices and sun
  // visibility keep their last values. Past this point mainPass is known to be valid too, which
  // the last line of the method relies on.
  if (main == nullptr) return;
  // 1.
  main->vDirection = normalise(sub(main->vInterest, main->vPosition));
  // 2.
  for (int32_t n : {kSCENE_MANAGER_ID_BLEND, kSCENE_MANAGER_ID_BORED, kSCENE_MANAGER_ID_GLARED,
                    kSCENE_MANAGER_ID_REDUCED}) {
    // The passes get the pointer, not a copy, so they see any later change to the main camera by
    // themselves.
    if (cRenderPass* pass = getRenderPass(n)) pass->attachCamera(main);
  }
  const _sVector3d eye = main->vPosition;
  const _sVector3d up = {0.0f, 1.0f, 0.0f};
  // 3.
  aimCarSpecularCamera(carSpecularCamera, vCarSpecularCameraPosition, eye);
  // 4.
  if (cShadowLight* light = pCharacterShadowLight) {
    // Rows 1 and 2 of the view matrix are the camera's up axis and its backward axis in world
    // space, which is why the target is found by subtracting b.
    const _sVector3d u = {main->mtxView.m[1][0], main->mtxView.m[1][1], main->mtxView.m[1][2]};
    const _sVector3d b = {main->mtxView.m[2][0], main->mtxView.m[2][1], main->mtxView.m[2][2]};
    // The light sits 0.3 above the eye and looks at a point one unit in front of it. With the eye
    // at the origin, u = (0, 1, 0) and b = (0, 0, 1), it looks from (0, 0.3, 0) to (0, 0, -1), and
    // the direction is about (0, -0.29, -0.96).
    const _sVector3d lightEye = add(eye, scale(u, 0.3f));
    const _sVector3d lightTarget = sub(eye, b);
    // This is lightTarget minus lightEye written in u and b; the eye cancels out, so large world
    // coordinates cost no precision here.
    const _sVector3d direction = normalise(sub(scale(b, -1.0f), scale(u, 0.3f)));
    if (differ(lightEye, lightTarget)) {
      light->vPosition = lightEye;
      light->vInterest = lightTarget;
      light->vUp = up;
      light->setLookAt();
      light->vDirection = direction;
      light->setOrtho(-0.5f, 0.5f, -0.5f, 0.5f, 0.1f, 0.5f);
    } else {
      // With no distance between the two points a look-at has no direction, so the matrices of the
      // last update stay.
      light->vDirection = direction;
    }
  }
  // 5.
  for (int k = 0; k < 2; ++k) {
    // Shadow light k follows the scene light k places after kLIGHT_1.
    if (pShadowLight[k] != nullptr) aimShadowLight(*pShadowLight[k], aLight[kLIGHT_1 + k].vDirection);
  }
  // 6.
  if (pSunQueryPacket != nullptr) pSunQueryPacket->setDirection(aLight[kLIGHT_0].vDirection);
  // 7.
  for (int k = 0; k < 2; ++k) am4World2LightMap[k] = calcWorld2LightMapMatrix(aProjLight[k].camera);
  // 8.
  if (pSunQueryPacket != nullptr && pCourseShader != nullptr) {
    pCourseShader->setSunVisibility(smoothSunVisibility(pCourseShader->getSunVisibility(),
                                                        pSunQueryPacket->getVisibility(), fSunVisibilityScale,
                                                        bResetSunVisibility));
    // A reset holds for one update. It is cleared only inside this block, so a request made before
    // the query packet and the course shader exist waits for them.
    bResetSunVisibility = false;
  }
  // 9.
  if (pZorletaShader != nullptr) pZorletaShader->setAmbientLightVector(aLight[kLIGHT_3].vDirection);
  // 10.
  if (pMainFrameBuffer != nullptr) pMainFrameBuffer->setEnableAA(bEnableAA);
  // Main and blend follow the same switch; both got their multisample storage in
  // createFrameBuffers.
  if (pBlendFrameBuffer != nullptr) pBlendFrameBuffer->setEnableAA(bEnableAA);
  // 11.
  mainPass->setEnableWriteAlphaDepth(bDrawBored ? true : bMainAlphaDepth);
}

// ---- Draw -------------------------------------------------------------------------------

void cRenderer::beginDraw() {
  // Opens a pass by its number. A pass that is switched off or does not exist stays closed, and
  // endDraw later recognises that by isOpen and installs no callbacks in its list.
  auto open = [this](int32_t n, bool on) {
    if (!on) return;
    _sSceneManager* pass = n == kSCENE_MANAGER_ID_BACK_BUFFER ? pBackBufferSceneManager : getRenderPass(n);
    if (pass != nullptr) pass->beginPacketList();
  };
  // 1.
  if (pBackBufferSceneManager != nullptr && !pBackBufferSceneManager->isBeginPacketList()) {
    // The list may already be open when a frame begins, and it must not be begun a second time,
    // since that could drop what was queued.
    open(kSCENE_MANAGER_ID_BACK_BUFFER, bSnapshot || bFileSnapshot || bDrawNaviMap);
  }
  // 2.
  open(kSCENE_MANAGER_ID_2D, true);
  // Optional passes follow their own switches; the 2D, main and glare passes open every frame,
  // because the picture is put together from them.
  open(kSCENE_MANAGER_ID_2D_NAVI_MAP, bDrawNaviMap);
  open(kSCENE_MANAGER_ID_SUB_WINDOW, bDrawSubWindow);
  open(kSCENE_MANAGER_ID_MAIN, true);
  open(kSCENE_MANAGER_ID_BORED, bDrawBored);
  open(kSCENE_MANAGER_ID_GLARED, true);
  open(kSCENE_MANAGER_ID_BLEND, bDrawBlend);
  open(kSCENE_MANAGER_ID_CAR_SPECULAR, bDrawCarSpecularMap);
  open(kSCENE_MANAGER_ID_BACK_MIRROR, bDrawBackMirror);
  // 3.
  for (int32_t n : {kSCENE_MANAGER_ID_CHARACTER_SHADOW, kSCENE_MANAGER_ID_SHADOW_0, kSCENE_MANAGER_ID_SHADOW_1,
                    kSCENE_MANAGER_ID_PROJ_SHADOW_0, kSCENE_MANAGER_ID_PROJ_SHADOW_1,
                    kSCENE_MANAGER_ID_ROAD_SPECULAR}) {
    open(n, true);
  }
  // 4.
  open(kSCENE_MANAGER_ID_REDUCED, bUseReducedPass);
}

void cRenderer::reflectToShader() {
  // Light vectors.
  if (pCourseShader != nullptr) pCourseShader->setLightScatteringLightVector(aLight[kLIGHT_0].vDirection);
  if (pEffectShader != nullptr) {
    // The effect shader has two light slots, filled from entries 5 and 6 of the scene lights.
    pEffectShader->setLight(0, aLight[kLIGHT_5].vPosition, aLight[kLIGHT_5].vDirection, aLight[kLIGHT_5].fIntensity);
    pEffectShader->setLight(1, aLight[kLIGHT_6].vPosition, aLight[kLIGHT_6].vDirection, aLight[kLIGHT_6].fIntensity);
  }
  // Light maps: the projected light's own when it is on and has one, else the dummy map. The
  // holders show the image; they never own it.
  for (int k = 0; k < 2; ++k) {
    _sSerial::_sTexture* holder = pLightMapTexture[k];
    const sProjLight& light = aProjLight[k];
    const _sSerial::_sTexture* source = light.bEnable && light.pLightMap != nullptr ? light.pLightMap : pDummyLightMap;
    // Both ends must exist: the holder may have failed to be created, and the dummy map may have
    // failed to load.
    if (holder == nullptr || source == nullptr) continue;
    _sSerial::_sTextureImage* image = source->getTextureImage();
    // Most frames change nothing, and the comparison then spares the re-initialisation.
    if (holder->getTextureImage() == image) continue;
    holder->setTextureImage(image);
    // The GL name of the image shown before is let go without being deleted, since it belongs to
    // that image's owner; initialize then starts from the new image.
    holder->glTexture = 0;
    holder->initialize();
  }
}

void cRenderer::endDraw() {
  // The steps below need the lists that beginDraw opened: the query, the callbacks and the debug
  // vectors are all put into them before the engine executes them.
  cRenderPass* mainPass = getRenderPass(kSCENE_MANAGER_ID_MAIN);
  // 1.
  if (mainPass != nullptr && pSunQueryPacket != nullptr) mainPass->addQueryPacket(pSunQueryPacket);
  // 2. and 3.
  reflectToShader();
  // 4.
  const _sCamera* main = mainPass != nullptr ? mainPass->getAttachedCamera() : pMainCamera;
  // The character's light alone gets an adjustable depth bias; the two scene shadow lights use 0.
  if (pCharacterShadowLight != nullptr) pCharacterShadowLight->update(main, true, fCharacterShadowDepthBias);
  for (cShadowLight* light : pShadowLight) {
    if (light != nullptr) light->update(main, true, 0.0f);
  }
  // 5.
  auto isOpen = [](const _sSceneManager* pass) { return pass != nullptr && pass->isBeginPacketList(); };
  if (mainPass != nullptr) {
    // This callback belongs to the pass and not to its packet list, so it is set in both cases:
    // null on a closed pass removes the one an earlier frame installed.
    mainPass->setExecutePacketListEndCallback(isOpen(mainPass) ? &cRenderer::_onEndMain : nullptr, this);
  }
  if (cRenderPass* road = getRenderPass(kSCENE_MANAGER_ID_ROAD_SPECULAR)) {
    road->setExecutePacketListEndCallback(isOpen(road) ? &cRenderer::_onEndRoadSpecular : nullptr, this);
  }
  if (cRenderPass* navi = getRenderPass(kSCENE_MANAGER_ID_2D_NAVI_MAP); isOpen(navi)) {
    navi->addCallBack(kAtBegin, &cRenderer::_onBeginNavimap, this);
  }
  if (isOpen(pBackBufferSceneManager)) pBackBufferSceneManager->addCallBack(kAtBegin, &cRenderer::_onBeginBackBuffer, this);
  if (cRenderPass* pass2D = getRenderPass(kSCENE_MANAGER_ID_2D); isOpen(pass2D)) {
    // The begin callback composes the picture before any 2D packet is drawn. The snapshot copy
    // sits at a later position in the same list.
    pass2D->addCallBack(kAt3, &cRenderer::_onEnd2D, this);
    pass2D->setExecutePacketListBeginCallback(&cRenderer::_onBegin2D, this);
  }
  if (cRenderPass* glare = getRenderPass(kSCENE_MANAGER_ID_GLARED); isOpen(glare)) {
    // The glare is built before the pass draws its own packets, and the end callback can lay the
    // reduced buffer over it afterwards.
    glare->addCallBack(kAtBegin, &cRenderer::_onBeginGlared, this);
    glare->addCallBack(kAt3, &cRenderer::_onEndGlared, this);
  }
  if (isOpen(mainPass)) mainPass->addCallBack(kAtBegin, &cRenderer::_onBeginMain, this);
  if (cRenderPass* mirror = getRenderPass(kSCENE_MANAGER_ID_BACK_MIRROR); isOpen(mirror)) {
    mirror->addCallBack(kAtBegin, &cRenderer::_onBeginBackMirror, this);
    mirror->addCallBack(kAtEnd, &cRenderer::_onEndBackMirror, this);
  }
  if (pConfig != nullptr && !pConfig->isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR)) {
    // The end callback warps a flat reflection with the morph table and work buffers, which are
    // created only when cube reflections are off; hence the test around it.
    if (cRenderPass* specular = getRenderPass(kSCENE_MANAGER_ID_CAR_SPECULAR)) {
      specular->setExecutePacketListEndCallback(isOpen(specular) ? &cRenderer::_onEndSpecularMap : nullptr, this);
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (cRenderPass* projected = getRenderPass(kSCENE_MANAGER_ID_PROJ_SHADOW_0 + k); isOpen(projected)) {
      // Here the data is a channel mask and not the renderer. Projected shadows write green only
      // and the ordinary ones below write red only. GL's colour mask stays in force across passes,
      // so each pass restores all channels at its end.
      projected->addCallBack(kAtBegin, &cRenderer::_setColorMask, colorMaskData(kCOLOR_MASK_G));
      projected->addCallBack(kAtEnd, &cRenderer::_setColorMask, colorMaskData(kCOLOR_MASK_ALL));
    }
    if (cRenderPass* shadow = getRenderPass(kSCENE_MANAGER_ID_SHADOW_0 + k); isOpen(shadow)) {
      shadow->addCallBack(kAtBegin, &cRenderer::_setColorMask, colorMaskData(kCOLOR_MASK_R));
      shadow->addCallBack(kAtEnd, &cRenderer::_setColorMask, colorMaskData(kCOLOR_MASK_ALL));
    }
  }
  if (cRenderPass* character = getRenderPass(kSCENE_MANAGER_ID_CHARACTER_SHADOW);
      isOpen(character) && character->getPacketNumber() > 0) {
    // A mask of 0 keeps this pass to depth alone. Its frame buffer borrows shadow buffer 0's
    // colour texture, and writing colour would damage what that texture holds.
    character->addCallBack(kAtBegin, &cRenderer::_setColorMask, colorMaskData(0));
    character->addCallBack(kAtEnd, &cRenderer::_setColorMask, colorMaskData(kCOLOR_MASK_ALL));
  }
  if (cRenderPass* csg = getRenderPass(kSCENE_MANAGER_ID_BORED); isOpen(csg)) {
    csg->addCallBack(kAt4, &cRenderer::_onEndCSG, this);
  }
  if (cRenderPass* blend = getRenderPass(kSCENE_MANAGER_ID_BLEND)) {
    // Like the main pass's end callback, this one is replaced by null when the pass is closed, so
    // no mix runs for a blend picture that was not drawn.
    blend->setExecutePacketListEndCallback(isOpen(blend) ? &cRenderer::_onEndBlend : nullptr, this);
  }
  if (cRenderPass* reduced = getRenderPass(kSCENE_MANAGER_ID_REDUCED); isOpen(reduced)) {
    reduced->addCallBack(kAtBegin, &cRenderer::_onBeginReduced, this);
  }
  // The developer tools' gizmos, placed at the origin and walked on the main pass before the
  // debug vectors their arrows queue are drawn; a press that the debugger's controls took (they
  // hold the focus) is not a press on a gizmo.
  if (p3DUIRoot != nullptr && g_GizmoRootTable.pfnWalk != nullptr) {
    const iUIControl* top = pRendererDebugger != nullptr ? pRendererDebugger->getTopUI() : nullptr;
    const bool picking = top == nullptr || top->getFocused() == nullptr;
    g_GizmoRootTable.pfnWalk(p3DUIRoot, mainPass, picking);
  }
  // 6.
  for (uint32_t i = 0; i < ulDebugVectorNumber; ++i) {
    const sDebugVector& v = pDebugVector[i];
    cRendererUtility::drawVector(v.vStart, v.vEnd, mainPass, &v.color, v.ucFlag != 0);
  }
  // The list is refilled for each frame; without the reset the old vectors would be drawn again
  // and the array would fill up.
  ulDebugVectorNumber = 0;
  // 7. F1 without Ctrl switches the developer overlay off and on.
  if (!_sInterface::checkStsOn(_sInterface::kPORT_1, _sInterface::kKEY_CTRL) &&
      _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_F1)) {
    // The trigger test is true only for the press itself, so holding the key does not make the
    // overlay flicker.
    bHideDebugOverlay = !bHideDebugOverlay;
  }
  if (bHideDebugOverlay) _sFix::clear();
  // The debugger's tree over the 2D pass, its light gizmo into the line art.
  if (pRendererDebugger != nullptr) pRendererDebugger->draw(getRenderPass(kSCENE_MANAGER_ID_2D));
  // 8.
  if (pLineArt != nullptr) pLineArt->draw();
  // A magnified snapshot: the frame just prepared, rendered again as tiles into one picture
  // while every list is still open, before the engine draws it into the window.
  if (bSnapshotSequence) {
    // Cleared before the work, so a picture that cannot be written is not tried again every frame.
    bSnapshotSequence = false;
    writeSnapshotPicture(acSnapshotName, ulSnapshotCount, bSnapshotFlag);
  }
}

// ---- Pass callbacks ---------------------------------------------------------------------

void cRenderer::_onBeginNavimap(void* r) { self(r)->onBeginNavimap(); }
void cRenderer::_onBeginBackBuffer(void* r) { self(r)->onBeginBackBuffer(); }
void cRenderer::_onBegin2D(void* r) { self(r)->onBegin2D(); }
void cRenderer::_onEnd2D(void* r) { self(r)->onEnd2D(); }
void cRenderer::_onBeginGlared(void* r) { self(r)->onBeginGlared(); }
void cRenderer::_onEndGlared(void* r) { self(r)->onEndGlared(); }
void cRenderer::_onBeginMain(void* r) { self(r)->onBeginMain(); }
void cRenderer::_onEndMain(void* r) { self(r)->onEndMain(); }
void cRenderer::_onBeginBackMirror(void* r) { self(r)->onBeginBackMirror(); }
void cRenderer::_onEndBackMirror(void* r) { self(r)->onEndBackMirror(); }
void cRenderer::_onEndSpecularMap(void* r) { self(r)->onEndSpecularMap(); }
void cRenderer::_onEndRoadSpecular(void* r) { self(r)->onEndRoadSpecular(); }
void cRenderer::_onEndCSG(void* r) { self(r)->onEndCSG(); }
void cRenderer::_onEndBlend(void* r) { self(r)->onEndBlend(); }
void cRenderer::_onBeginReduced(void* r) { self(r)->onBeginReduced(); }

void cRenderer::_setColorMask(void* mask) {
  // The pointer carries a number and is never followed. A mask holding just kCOLOR_MASK_R, for
  // example, gives true, false, false, false.
  const auto bits = reinterpret_cast<uintptr_t>(mask);
  _sRender::setColorMask((bits & kCOLOR_MASK_R) != 0, (bits & kCOLOR_MASK_G) != 0, (bits & kCOLOR_MASK_B) != 0,
                         (bits & kCOLOR_MASK_A) != 0);
}

void cRenderer::onBeginNavimap() { depthOff(); }

void cRenderer::onBeginMain() {
  cRenderPass* main = getRenderPass(kSCENE_MANAGER_ID_MAIN);
  cRender::setRenderTarget(main != nullptr ? main->getAttachedFrameBuffer() : nullptr, true);
  // Multisampling is switched on only when the main buffer really has it enabled; onEndMain
  // switches it off after the resolve.
  if (pMainFrameBuffer != nullptr && pMainFrameBuffer->isEnableAA()) _sRender::setEnableMultiSample(true);
}

void cRenderer::onEndMain() {
  // A resolve changes state behind the cached layer, so the cache is set up afresh before the next
  // pass relies on it. When nothing was resolved, the state is left as it is.
  if (pMainFrameBuffer != nullptr && pMainFrameBuffer->resolve()) {
    _sRender::initializeRenderStatus();
    _sRender::setEnableMultiSample(false);
  }
}

void cRenderer::onBeginBackMirror() {
  // The mirror view must not show the road reflection made for the main view, so the dummy map
  // takes its place until onEndBackMirror puts the real one back.
  if (pShaderDriverManager != nullptr) pShaderDriverManager->resetStatus();
  if (pCourseShader != nullptr) pCourseShader->setRoadSpecularMap(pDummyLightMap);
}

void cRenderer::onEndBackMirror() {
  if (pShaderDriverManager != nullptr) pShaderDriverManager->resetStatus();
  // The course shader is shared between passes, so without this every later draw with it would go
  // on sampling the dummy.
  if (pCourseShader != nullptr) pCourseShader->setRoadSpecularMap(colourOf(pRoadSpecularFrameBuffer));
}

void cRenderer::onEndSpecularMap() {
  if (pPostEffect != nullptr) {
    // The two work buffers and the table come from the set-up without cube reflections, the same
    // condition under which endDraw installs this callback.
    pPostEffect->morphSpherically(pCarSpecularFrameBuffer, pCarSpecularWorkFrameBuffer,
                                  pCarSpecularWorkSmallFrameBuffer, pMorphTable);
  }
}

void cRenderer::onEndCSG() { _sRender::setEnableStencil(false); }

void cRenderer::onEndBlend() {
  cRenderPass* main = getRenderPass(kSCENE_MANAGER_ID_MAIN);
  // The blend pass has finished in its own buffer; its picture is now drawn over the main pass's
  // target.
  cRender::setRenderTarget(main != nullptr ? main->getAttachedFrameBuffer() : nullptr, false);
  _sRender::setEnableAlphaBlend(true);
  // The constant colour acts as the mixing weight: the result is blend * a + main * (1 - a). With
  // ucBlendAlpha at 64, a is 64 / 255, about 0.25, so a quarter comes from the blend picture. 0
  // leaves the main picture unchanged and 255 replaces it.
  _sRender::setBlendColor(_sSerial::_sColor8::fromARGB(ucBlendAlpha, ucBlendAlpha, ucBlendAlpha, ucBlendAlpha));
  _sRender::setBlendMode(_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_BLENDFACTOR, _sScene::kBLENDFACTOR_INVBLENDFACTOR);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setEnableStencil(false);
  depthOff();
  _sRender::setEnablePunchThrough(false, 0);
  cRenderPass* blend = getRenderPass(kSCENE_MANAGER_ID_BLEND);
  // The source is read from the pass's attached buffer, so it follows whatever target the pass was
  // given.
  const auto* target = blend != nullptr ? static_cast<const cFrameBuffer*>(blend->getAttachedFrameBuffer()) : nullptr;
  if (pPostEffect != nullptr) pPostEffect->drawTexture(colourOf(target));
}

void cRenderer::onBeginReduced() {
  plainDraw();
  const _sSerial::_sTexture* depth = pReducedFrameBuffer != nullptr ? pReducedFrameBuffer->getDepthTexture() : nullptr;
  // Only a D24S8 depth texture has a stencil part to clear.
  const bool stencil = depth != nullptr && depth->format == _sScene::kTEXTUREFORMAT_D24S8;
  _sRender::clear(true, true, stencil, _sSerial::_sColor8::fromARGB(0, 0, 0, 0), 1.0f, 0);
  // Alpha is masked after the clear and not before, because a GL clear obeys the mask. The scene
  // copy below therefore leaves alpha at the cleared 0, and compositeReduced, which weights by
  // source alpha, does not lay the low-resolution scene over the sharp one.
  _sRender::setColorMask(true, true, true, false);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_LESSEQUAL, true);
  // Depth writing has to be on for the copy, otherwise the scene's depth would not reach the
  // reduced buffer.
  _sRender::setEnableWriteDepth(true);
  // The reduced buffer starts as a scaled copy of the scene with its depth, so that what this
  // pass draws is hidden only where the scene lies in front of it.
  if (pPostEffect != nullptr && pMainFrameBuffer != nullptr) {
    pPostEffect->stretchFrameBuffer(pMainFrameBuffer->getColorTexture(), pMainFrameBuffer->getDepthTexture());
  }
}

void cRenderer::compositeReduced() {
  // Runs at most once per frame: from onBeginGlared or from onEndGlared, as bReducedAfterGlare
  // chooses. It leaves blending on and depth off, so the caller restores what it needs.
  depthOff();
  _sRender::setColorMask(true, true, true, false);
  _sRender::setEnableAlphaBlend(true);
  _sRender::setEnablePunchThrough(true, 0);
  // Ordinary alpha mixing: a reduced pixel with alpha 0.25 counts for a quarter and the picture
  // below for three quarters; alpha 0 changes nothing. The target's own alpha is kept by the mask
  // above.
  _sRender::setBlendMode(_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
  _sRender::setEnableBlendModeSeparate(false);
  _sRender::setEnableStencil(false);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  if (pPostEffect != nullptr) pPostEffect->drawTexture(colourOf(pReducedFrameBuffer));
}

void cRenderer::onBeginGlared() {
  if (pPostEffect == nullptr) return;
  // 1.
  if (!bEnablePostEffect) {
    _sRender::setEnableStencil(false);
    pPostEffect->drawTexture(colourOf(pMainFrameBuffer));
    return;
  }
  // 2.
  const bool depthTest = _sRender::bk_isEnableDepthTest;
  // The glare steps draw with depth off, but the packets of this pass come afterwards and expect
  // the state they would have had; these three values are put back at the end.
  const bool depthWrite = _sRender::bk_isWriteDepth;
  const auto depthCompare = static_cast<_sScene::CMP_KIND>(_sRender::bk_DepthCompareKind);
  _sRender::setEnableAlphaBlend(false);
  _sRender::setEnableStencil(false);
  cRenderPass* glare = getRenderPass(kSCENE_MANAGER_ID_GLARED);
  _sSceneFrameBuffer* target = glare != nullptr ? glare->getAttachedFrameBuffer() : nullptr;
  // The target and the viewport are remembered because the glare is made in a smaller buffer of
  // its own.
  _sScreenCoord viewport;
  _sRender::getViewport(&viewport);
  // 3.
  cRender::setRenderTarget(pGlareFrameBuffer[0], false);
  // The viewport has to cover exactly the glare buffer; the one saved above would fit the pass's
  // target instead.
  const auto w = static_cast<int32_t>(pGlareFrameBuffer[0]->getWidth());
  const auto h = static_cast<int32_t>(pGlareFrameBuffer[0]->getHeight());
  const _sScreenCoord glareViewport{0, 0, w, h, w, h};
  _sRender::setViewport(&glareViewport);
  depthOff();
  _sRender::setColorMask(true, true, true, true);
  plainDraw();
  // 4.
  pPostEffect->pickoutGlaredPixel(colourOf(pMainFrameBuffer));
  // 5. and 6. A tiled render widens the taps by its enlargement.
  _sSceneFrameBuffer* result =
      pPostEffect->blurGlareBuffer(pGlareFrameBuffer[0], pGlareFrameBuffer[1], 2, postProjScale());
  // 7.
  cRender::setRenderTarget(target, false);
  // From here drawing goes to the pass's own target at its full size again.
  _sRender::setViewport(&viewport);
  _sRender::setEnableAlphaBlend(true);
  _sRender::setEnablePunchThrough(false, 0);
  // The destination factor of one keeps the scene and adds the glare on top, weighted by the
  // constant 128 / 255, about one half. Glare can therefore only brighten the picture.
  _sRender::setBlendMode(_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_BLENDFACTOR, _sScene::kBLENDFACTOR_ONE);
  _sRender::setBlendColor(_sSerial::_sColor8::fromARGB(128, 128, 128, 128));
  _sRender::setEnableBlendModeSeparate(false);
  _sRender::setEnableStencil(false);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  // The blur returns the buffer that holds its result, so that buffer is read and no fixed index
  // is assumed. The reduced composite follows before the depth state is restored, since
  // compositeReduced switches depth off itself.
  pPostEffect->finalizeGlareBuffer(colourOf(static_cast<cFrameBuffer*>(result)), 2);
  // 8.
  if (bUseReducedPass && !bReducedAfterGlare) compositeReduced();
  // 9.
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(depthTest ? 1 : 0), depthCompare, depthWrite);
  _sRender::setEnableWriteDepth(depthWrite);
}

void cRenderer::onEndGlared() {
  // The other half of the choice in onBeginGlared: composited here, the reduced effects lie over
  // what the glare pass drew and take no glare from this frame.
  if (bUseReducedPass && bReducedAfterGlare) compositeReduced();
}

void cRenderer::onBegin2D() {
  if (pPostEffect == nullptr) return;
  cRenderPass* glare = getRenderPass(kSCENE_MANAGER_ID_GLARED);
  const auto* glareTarget = glare != nullptr ? static_cast<cFrameBuffer*>(glare->getAttachedFrameBuffer()) : nullptr;
  // 1. The glare target shows the main buffer's textures.
  _sSerial::_sTexture* mainColour = colourOf(pMainFrameBuffer);
  // With the effects off the scene is drawn as it is, and depth of field, tone and glare are all
  // skipped.
  if (!bEnablePostEffect) {
    pPostEffect->drawTexture(mainColour);
    return;
  }
  cRenderPass* pass2D = getRenderPass(kSCENE_MANAGER_ID_2D);
  const _sCamera* main = pMainCamera;
  // The debugger's composite page overrides the tone and the depth of field and adds sepia and
  // blur to the combine.
  float tone[3] = {fToneComposite, fToneLuminance, fToneChroma};
  bool dof = bEnableDOF;
  float dofScale = fDOFFocus;
  float dofBias = fDOFFactor;
  float dofBlur = fDOFBlur;
  // A local copy like the values above, so the debugger's additions last for this frame and the
  // members keep the game's settings.
  uint32_t combineFlag = ulStretchCombinerFlag;
  if (const iRendererDebugger* debugger = pRendererDebugger) {
    using D = iRendererDebugger;
    if (debugger->isChecked(D::kCOMPOSITE_FORCED_TONE)) {
      tone[0] = debugger->getSliderValue(D::kCOMPOSITE_CONTRAST);
      tone[1] = debugger->getSliderValue(D::kCOMPOSITE_BRIGHTNESS);
      tone[2] = debugger->getSliderValue(D::kCOMPOSITE_SATURATION);
    }
    if (debugger->isChecked(D::kCOMPOSITE_ENABLE_DOF)) {
      // The debugger can switch depth of field on for a scene that has it off, but an unchecked
      // box does not switch it off.
      dof = true;
      dofScale = debugger->getSliderValue(D::kCOMPOSITE_DOF_DEPTH_SCALE);
      dofBias = debugger->getSliderValue(D::kCOMPOSITE_DOF_DEPTH_BIAS);
      dofBlur = debugger->getSliderValue(D::kCOMPOSITE_DOF_BLUR_OFFSET);
    }
    if (debugger->isChecked(D::kCOMPOSITE_SEPIA_FILTER)) combineFlag |= cPostEffect::kCOMBINER_SEPIA;
    if (debugger->isChecked(D::kCOMPOSITE_BLUR)) combineFlag |= cPostEffect::kCOMBINER_BLUR;
  }
  // 2.
  if (dof && pShadowFrameBuffer[0] != nullptr && pShadowFrameBuffer[1] != nullptr) {
    _sScreenCoord viewport;
    _sRender::getViewport(&viewport);
    // Depth of field borrows the colour textures of the two shadow buffers as work space, so
    // whatever the shadow passes left in them is gone afterwards.
    _sSerial::_sTexture* work[2] = {colourOf(pShadowFrameBuffer[0]), colourOf(pShadowFrameBuffer[1])};
    unsigned char filters[2][2] = {};
    for (int k = 0; k < 2; ++k) {
      // The shadow maps are sampled without filtering, but the blur needs linear taps. The old
      // filters are stored here and put back after processDOF, otherwise the next shadow lookup
      // would blend neighbouring values. parameterChanged makes the new setting reach GL.
      filters[k][0] = work[k]->minFilter;
      filters[k][1] = work[k]->magFilter;
      work[k]->minFilter = work[k]->magFilter = _sScene::kTEXTUREFILTERMODE_LINEAR;
      work[k]->parameterChanged = true;
    }
    const _sSerial::_sVector2d scale = postProjScale();
    // In a magnified snapshot one screen pixel covers several picture pixels, so the blur offset
    // grows by the same factor: 1.5 at an enlargement of 4 becomes 6.
    const _sSerial::_sVector2d offset = {dofBlur * scale.x, dofBlur * scale.y};
    pPostEffect->processDOF(const_cast<cFrameBuffer*>(glareTarget), pShadowFrameBuffer[0], pShadowFrameBuffer[1],
                            dofScale, dofScale * dofBias, offset, main != nullptr ? main->fNear : 1.0f,
                            main != nullptr ? main->fFar : 1000.0f);
    for (int k = 0; k < 2; ++k) {
      work[k]->minFilter = filters[k][0];
      work[k]->magFilter = filters[k][1];
      work[k]->parameterChanged = true;
    }
    // processDOF draws into buffers of its own, so the 2D pass's target and viewport are set again
    // before the combine.
    cRender::setRenderTarget(pass2D != nullptr ? pass2D->getAttachedFrameBuffer() : nullptr, false);
    _sRender::setViewport(&viewport);
  }
  // 3.
  depthOff();
  _sRender::setColorMask(true, true, true, true);
  plainDraw();
  // 4.
  _sScreenCoord viewport;
  _sRender::getViewport(&viewport);
  // Only the combined scene is drawn through the stretch viewport; the saved one returns right
  // after it, so the 2D packets keep their full-screen coordinates.
  _sRender::setViewport(&stretchViewport);
  // 5.
  pPostEffect->combine(combineFlag, mainColour, colourOf(pGlareFrameBuffer[1]),
                       pMainFrameBuffer != nullptr ? pMainFrameBuffer->getDepthTexture() : nullptr, &vScreenOffset,
                       vScreenMargin, tone[0], tone[1], tone[2], main, &prevFrameCamera);
  // 6.
  _sRender::setViewport(&viewport);
  // Blending is switched off because the combine may leave it on and the pass's first packet
  // should start from a known state.
  _sRender::setEnableAlphaBlend(false);
}

void cRenderer::onEnd2D() {
  // A tile of a magnified snapshot runs this pass too; the frame's own requests wait for the
  // frame itself.
  if (cSceneRenderer::getCurrent() != nullptr) return;
  if (bSnapshot && pSnapshotFrameBuffer != nullptr && _sScene::_pPrimaryFrameBuffer != nullptr) {
    // The copy takes as many pixels as the snapshot texture has, and createFrameBuffers made that
    // texture the size of the root buffer.
    _sSerial::_sTexture* texture = pSnapshotFrameBuffer->getColorTexture();
    if (texture != nullptr) {
      _sScene::_pPrimaryFrameBuffer->copyFrameToTexture(texture, 0, 0, 0, 0, texture->width, texture->height, false);
    }
  }
  // An empty name, as left by snapshot(nullptr), writes no file.
  if (bFileSnapshot && acSnapshotName[0] != '\0') writeSnapshotFile(acSnapshotName);
  // Both requests end here whether or not they succeeded, so each one lasts for a single frame.
  bSnapshot = false;
  bFileSnapshot = false;
}

// ---- Snapshots --------------------------------------------------------------------------

void cRenderer::snapshot(const char* name) {
  acSnapshotName[0] = '\0';
  // strncat onto an emptied buffer always ends the text with a zero, and a name that is too long
  // is cut to kSnapshotNameSize - 1 characters.
  if (name != nullptr) std::strncat(acSnapshotName, name, kSnapshotNameSize - 1);
  // Only a request: the file is written by onEnd2D, when the picture is complete. beginDraw also
  // opens the back-buffer pass because of this flag.
  bFileSnapshot = true;
}

bool cRenderer::writeSnapshotPicture(const char* path, uint32_t count, bool flag) {
  // The name is checked before the tile renderer is set up, so an empty request costs nothing.
  if (path == nullptr || path[0] == '\0') return false;
  cSceneRenderer tiles;
  tiles.initialize();
  const bool written = tiles.render(path, count, flag, kSCENE_MANAGER_ID_BACK_BUFFER);
  if (!written) std::fprintf(stderr, "renderer: snapshot %s cannot be written\n", path);
  return written;
}

void cRenderer::snapshot(const char* name, uint32_t count, bool flag) {
  acSnapshotName[0] = '\0';
  if (name != nullptr) std::strncat(acSnapshotName, name, kSnapshotNameSize - 1);
  // The request is only noted here. endDraw carries it out while the packet lists are still open,
  // because the tiles have to execute the same lists again.
  ulSnapshotCount = count;
  bSnapshotFlag = flag;
  bSnapshotSequence = true;
}

// ---- The mouse cursor -------------------------------------------------------------------

void cRenderer::_drawCursor(void* /*renderer*/) {
  _sScreenCoord viewport;
  _sRender::getViewport(&viewport);
  // Guards the two divisions below, for example while the window is minimised.
  if (viewport.slWidth <= 0 || viewport.slHeight <= 0) return;
  const float mx = static_cast<float>(_sInterface::getMousePosX());
  const float my = static_cast<float>(_sInterface::getMousePosY());
  // Pixels per clip unit, inverted: clip space is 2 wide. With a width of 800, sx is 0.0025 and a
  // mouse at x = 400 lands at 400 * 0.0025 - 1 = 0, the middle.
  const float sx = 2.0f / static_cast<float>(viewport.slWidth);
  const float sy = 2.0f / static_cast<float>(viewport.slHeight);
  // The arrow in pixels from its tip, y downwards: a head and a tail.
  struct Point {
    float x, y;
  };
  auto vertex = [&](Point p, uint8_t c) {
    // Window y runs downwards and clip y upwards, hence the subtraction from 1: a mouse at y = 0
    // comes out at the top edge.
    return _sPolyVertexPC{(mx + p.x) * sx - 1.0f, 1.0f - (my + p.y) * sy, 0.0f,
                          _sSerial::_sColor8::fromARGB(255, c, c, c).ulColor};
  };
  // Three triangles of black outline, one pixel or so larger than the four white ones below, so a
  // dark rim stays visible on bright backgrounds.
  const Point outline[9] = {{-1, -2}, {-1, 19}, {14, 14}, {3, 12}, {8, 23}, {12, 21}, {3, 12}, {12, 21}, {8, 11}};
  const Point fill[12] = {{0, 0},  {0, 16},  {11, 12}, {4, 12}, {8, 21}, {10, 20},
                          {4, 12}, {10, 20}, {7, 12},  {0, 0},  {11, 12}, {5, 11}};
  _sPolyVertexPC vertices[21];
  // The outline goes first. With depth off the order in the array decides what lies on top, so the
  // white fill covers all but the rim.
  for (int i = 0; i < 9; ++i) vertices[i] = vertex(outline[i], 0);
  for (int i = 0; i < 12; ++i) vertices[9 + i] = vertex(fill[i], 255);
  _sRender::setColorMask(true, true, true, true);
  depthOff();
  _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_TRIANGLES, 21, vertices);
}
