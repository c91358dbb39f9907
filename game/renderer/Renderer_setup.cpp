// cRenderer's set-up and teardown: the settings, the seventeen numbered passes with their
// cameras and shadow lights, the auxiliary objects, and their release.
#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/GPUTimer.h"
#include "game/renderer/LineArt.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererConfig.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/ShadowLight.h"
#include "game/util/ui/UIFix.h"
#include "game/util/ui/UIInterface.h"

namespace {

// Colours are given as alpha, red, green, blue, so kPassBlue is alpha 230 with blue 64.
constexpr _sSerial::_sColor8 kWhite = _sSerial::_sColor8::fromARGB(255, 255, 255, 255);
constexpr _sSerial::_sColor8 kPassBlue = _sSerial::_sColor8::fromARGB(230, 0, 0, 64);
constexpr float kBackMirrorFovScale = 0.3f;
constexpr float kBackMirrorAspect = 5.019608f;
constexpr float kNaviMapHalfSize = 133.0f;
constexpr float kCarSpecularFov = 2.4434609f;  // 140 degrees
// createPass starts a pass at bias 0; the 2D, navi map and projected shadow passes raise it to
// this value afterwards.
constexpr int32_t kDepthBiasBase = 128;

// Takes the pointer by reference, so the caller's own member is cleared. Deleting null does
// nothing, which lets terminate run over members that were not created or are already released.
template <class T>
void deleteAndNull(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

cRenderer::cRenderer() {
  for (_sSerial::_sMatrix44& m : am4World2LightMap) m = _sSerial::_sMatrix44::unit;
  ulFrameTime = _sSystem::getFrameTime();
}

// The cameras held by value go with the members.
cRenderer::~cRenderer() = default;

// The table is indexed directly by the scene manager number, so it needs one entry for each number
// up to kSCENE_MANAGER_ID_LAST, in the same order as the ids. A new id without a new row would
// shift the names or read past the end.
const char* cRenderer::getSceneManagerName(int32_t number) {
  static const char* const kNames[] = {
      nullptr,
      "kSCENE_MANAGER_ID_BACK_BUFFER",
      "kSCENE_MANAGER_ID_2D_NAVI_MAP",
      "kSCENE_MANAGER_ID_2D",
      "kSCENE_MANAGER_ID_BACK_MIRROR",
      "kSCENE_MANAGER_ID_GLARED",
      nullptr,
      "kSCENE_MANAGER_ID_BLEND",
      "kSCENE_MANAGER_ID_SUB_WINDOW",
      "kSCENE_MANAGER_ID_BORED",
      "kSCENE_MANAGER_ID_MAIN",
      "kSCENE_MANAGER_ID_ROAD_SPECULAR",
      "kSCENE_MANAGER_ID_CAR_SPECULAR",
      "kSCENE_MANAGER_ID_CHARACTER_SHADOW",
      "kSCENE_MANAGER_ID_SHADOW_0",
      "kSCENE_MANAGER_ID_SHADOW_1",
      "kSCENE_MANAGER_ID_PROJ_SHADOW_0",
      "kSCENE_MANAGER_ID_PROJ_SHADOW_1",
  };
  // The range test comes first because the last test indexes the table. Number 6 is in range but
  // its entry is null, so it yields "UNKNOWN" just as -1 does; 10 yields the main pass's name.
  if (number < 0 || number > kSCENE_MANAGER_ID_LAST || kNames[number] == nullptr) return "UNKNOWN";
  return kNames[number];
}

// The cast is unchecked: it relies on the numbers from FIRST_PASS to LAST being registered by
// createPass, which makes cRenderPass objects. Numbers outside that range give null, and callers
// must also expect null for a number with no pass.
cRenderPass* cRenderer::getRenderPass(int32_t number) const {
  if (number < kSCENE_MANAGER_ID_FIRST_PASS || number > kSCENE_MANAGER_ID_LAST) return nullptr;
  return static_cast<cRenderPass*>(_sSceneManager::get(static_cast<unsigned long>(number)));
}

void cRenderer::createTexture(_sSerial::_sTexture* texture, unsigned short width, unsigned short height,
                              _sScene::TEXTURE_FORMAT format) {
  if (texture == nullptr) return;
  _sScene::createTexture(texture, width, height, static_cast<unsigned char>(format));
}

void cRenderer::destroyTexture(_sSerial::_sTexture* texture) {
  if (texture != nullptr) _sScene::destroyTexture(texture);
}

void cRenderer::createSphereMorphMap(const char* /*fileName*/) {}
void cRenderer::initializeLogFile(const char* /*fileName*/) {}

// Builds a full-buffer rectangle in the order left, top, right, bottom, width, height: 1280 by 720
// becomes {0, 0, 1280, 720, 1280, 720}. A null buffer gives zeros, so code that divides by the
// height has to test it first.
_sScreenCoord cRenderer::sizeOf(const _sSceneFrameBuffer* buffer) {
  if (buffer == nullptr) return {0, 0, 0, 0, 0, 0};
  const auto w = static_cast<int32_t>(buffer->getWidth());
  const auto h = static_cast<int32_t>(buffer->getHeight());
  return {0, 0, w, h, w, h};
}

// Builds everything in dependency order: settings, root, buffers and textures, passes, shaders,
// then the helpers that look the passes up. The root and camera are borrowed, and terminate merely
// forgets them. The members are overwritten without being freed, so a second call needs a
// terminate in between.
void cRenderer::initialize(_sSceneManager* root, _sCamera* camera) {
  // 1. A name refused by the command line reads no file: the defaults stand.
  pConfig = new cRendererConfig();
  pConfig->setIntialParam();
  char name[cRendererConfig::kFileNameSize];
  if (const char* file = cRendererConfig::selectFileName(_sSystem::getCommandLine(), name)) pConfig->initialize(file);
  // 2.
  pMainCamera = camera;
  if (root != nullptr) {
    root->terminate();
    root->initialize(kSCENE_MANAGER_ID_BACK_BUFFER);
  }
  pBackBufferSceneManager = root;
  // 3.
  _sSerial::_sSceneDatabase::setTexturePool(kTexturePool);
  // 4.
  createFrameBuffers();
  createTextures();
  // Has to follow createFrameBuffers, because viewports and shadow map sizes are measured from the
  // buffers. It also reads pConfig, pMainCamera and pBackBufferSceneManager, set above.
  createSceneManagers();
  createShaders();
  // 5.
  pPostEffect = new cPostEffect();
  pPostEffect->initialize();
  // 6.
  cacheTextures();
  // 7.
  _sScene::fTextureLODBiasBase = kTextureLODBiasBase;
  // 8.
  for (sProjLight& light : aProjLight) light.bEnable = false;
  // These entries are second pointers to lights made in createSceneManagers, so they can be filled
  // only after it. They own nothing: terminate frees the lights through their own members and just
  // nulls this array.
  apShadowClipperLight[kSHADOW_CLIPPER_ID_0] = pShadowLight[0];
  apShadowClipperLight[kSHADOW_CLIPPER_ID_1] = pShadowLight[1];
  apShadowClipperLight[kSHADOW_CLIPPER_ID_CHARACTER] = pCharacterShadowLight;
  for (cShadowLight* light : apShadowClipperLight) {
    if (light != nullptr) light->removeClippers();
  }
  // 9.
  pSunQueryPacket = new cSunQueryPacket();
  pSunQueryPacket->initialize();
  // The size is given together with the design resolution, not the real buffer size.
  pSunQueryPacket->setSize({180.0f, 180.0f}, {static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)});
  // 10.
  pDebugVector = new sDebugVector[kDebugVectorCapacity];
  ulDebugVectorCapacity = kDebugVectorCapacity;
  ulDebugVectorNumber = 0;
  // 11.
  if (const _sSceneFrameBuffer* primary = _sScene::_pPrimaryFrameBuffer) stretchViewport = sizeOf(primary);
  // 12.
  pLineArt = new cLineArt();
  // The line art is tied to the main pass, which is found by number, so that pass must already be
  // registered.
  pLineArt->initialize(_sSceneManager::get(kSCENE_MANAGER_ID_MAIN), kLineArtCapacity);
  // 13.
  ulFrameTime = _sSystem::getFrameTime();
  // 14.
  cacheTexture(pLineTexture);
  // 15.
  pGPUTimer = new cGPUTimer();
  pGPUTimer->initialize();
  // The timer object exists from here on, but timing starts switched off.
  bEnableGPUTimer = false;
  // 16. Only a developer run asks for the debugger; the cabinet build never makes one.
  if (isDebuggerRequested()) createDebugger();
}

// Makes one pass with the shared defaults and registers it under its number. The caller may adjust
// the returned pointer but need not keep it, since getRenderPass finds the pass again and
// terminate deletes it that way. The target and camera stay owned by the renderer or its caller.
cRenderPass* cRenderer::createPass(int32_t number, unsigned long packets, _sSceneFrameBuffer* target,
                                   _sCamera* camera, bool clearColor, bool clearDepth, bool clearStencil,
                                   const _sSerial::_sColor8& colour, const _sScreenCoord& viewport) {
  auto* pass = new cRenderPass();
  // Zero packets means the pass gets no packet list of its own here, as with the shadow, specular
  // and navi map passes.
  if (packets != 0) pass->createPacketList(packets);
  pass->initialize(static_cast<unsigned long>(number));
  pass->attachFrameBuffer(target);
  pass->attachCamera(camera);
  pass->setViewportClearMode(clearColor, clearDepth, colour);
  pass->setBackgroundColor(colour);
  pass->setEnableClearStencil(clearStencil);
  pass->setClearStencilValue(0);
  pass->setViewport(&viewport);
  pass->setDepthBiasBase(0);
  return pass;
}

void cRenderer::createSceneManagers() {
  _sCamera* main = pMainCamera;
  const float mainFov = main != nullptr ? main->fFovY : 1.0f;
  const float mainNear = main != nullptr ? main->fNear : 1.0f;
  const float mainFar = main != nullptr ? main->fFar : 1000.0f;
  const _sSerial::_sMatrix34 mainView = main != nullptr ? main->mtxView : _sSerial::_sMatrix34::unit;
  // The blend, glare and mirror passes also take their viewports from this size although they draw
  // into other buffers, so a change to those buffers' dimensions has to be matched here.
  const _sScreenCoord mainSize = sizeOf(pMainFrameBuffer);

  // 1.
  if (_sSceneManager* root = pBackBufferSceneManager) {
    // The root clears stencil alone; colour and depth are left as they are.
    root->setViewportClearMode(false, false, kWhite);
    root->setBackgroundColor(kWhite);
    root->setEnableClearStencil(true);
    root->setClearStencilValue(0);
  }
  // 2. The root's frame buffer, or the window's when it has none.
  _sSceneFrameBuffer* rootBuffer =
      pBackBufferSceneManager != nullptr ? pBackBufferSceneManager->getAttachedFrameBuffer() : nullptr;
  // Only the size falls back to the primary buffer. The 2D and navi map passes are still handed
  // rootBuffer, which may be null.
  const _sScreenCoord rootSize = sizeOf(rootBuffer != nullptr ? rootBuffer : _sScene::_pPrimaryFrameBuffer);
  cRenderPass* pass2D =
      createPass(kSCENE_MANAGER_ID_2D, 2048, rootBuffer, main, false, true, true, kWhite, rootSize);
  // Sorting is turned off and order kept, so overlapping 2D items layer in the order they are
  // queued.
  pass2D->setEnableDivide2DSort(false);
  pass2D->setEnableKeepOrder(true);
  pass2D->setDepthBiasBase(kDepthBiasBase);
  // 3.
  pNaviMapCamera = new _sCamera();
  // The map covers a square of 266 units a side. Its viewport below is 190 design pixels a side
  // (73 to 263, 513 to 703), so one design pixel spans 1.4 units.
  pNaviMapCamera->setOrtho(-kNaviMapHalfSize, kNaviMapHalfSize, -kNaviMapHalfSize, kNaviMapHalfSize, mainNear, mainFar);
  const auto rootW = static_cast<float>(rootSize.slWidth);
  const auto rootH = static_cast<float>(rootSize.slHeight);
  const _sScreenCoord naviViewport =
      getScaledViewport(73, 513, 263, 703, kDesignWidth, kDesignHeight, rootW, rootH, rootW, rootH);
  cRenderPass* naviPass = createPass(kSCENE_MANAGER_ID_2D_NAVI_MAP, 0, rootBuffer, pNaviMapCamera, false, false,
                                     false, kWhite, naviViewport);
  naviPass->setDepthBiasBase(kDepthBiasBase);
  // 4.
  cRenderPass* mainPass = createPass(kSCENE_MANAGER_ID_MAIN, 2048, pMainFrameBuffer, main, false, true, true,
                                     _sSerial::_sColor8::fromARGB(230, 0, 0, 0), mainSize);
  mainPass->setEnablePostrenderPunchThrough(false);
  mainPass->setMaxQueryPacketNumber(kQueryPacketCapacity);
  // 5.
  createPass(kSCENE_MANAGER_ID_SUB_WINDOW, 512, pMainFrameBuffer, main, false, true, false, kPassBlue, mainSize);
  // Clears nothing, so it draws against the depth and stencil already in the main buffer, whereas
  // the sub-window pass above wipes depth first.
  createPass(kSCENE_MANAGER_ID_BORED, 512, pMainFrameBuffer, main, false, false, false, kPassBlue, mainSize);
  createPass(kSCENE_MANAGER_ID_BLEND, 512, pBlendFrameBuffer, main, true, true, true, kPassBlue, mainSize);
  // This viewport is measured from the reduced buffer itself, because the main size need not fit
  // it.
  createPass(kSCENE_MANAGER_ID_REDUCED, 512, pReducedFrameBuffer, main, false, false, false, kPassBlue,
             sizeOf(pReducedFrameBuffer));
  createPass(kSCENE_MANAGER_ID_GLARED, 512, pGlareTargetFrameBuffer, main, false, false, false, kPassBlue, mainSize);
  // 6. Mirrored left to right: the projection's first row negated.
  pBackMirrorCamera = new _sCamera();
  pBackMirrorCamera->setPerspective(mainFov * kBackMirrorFovScale, kBackMirrorAspect, mainNear, mainFar);
  // Must come after setPerspective, which writes the projection. Negating the row turns a
  // clip-space x of 0.4 into -0.4, and it also reverses triangle winding, which the mirror pass
  // has to compensate for.
  for (float& v : pBackMirrorCamera->mtxProjection.m[0]) v = -v;
  pBackMirrorCamera->vPosition = {0.0f, 0.0f, 0.0f};
  pBackMirrorCamera->vInterest = {0.0f, 0.0f, 1.0f};
  pBackMirrorCamera->vUp = {0.0f, 1.0f, 0.0f};
  // Builds the view from the position, interest and up vectors, so all three are set first. The
  // start view looks along +Z from the origin.
  pBackMirrorCamera->setLookAt();
  // 7.
  backMirrorViewport = getScaledViewport(kBackMirrorLeft, kBackMirrorTop, kBackMirrorRight, kBackMirrorBottom, kDesignWidth, kDesignHeight,
                                         static_cast<float>(mainSize.slWidth), static_cast<float>(mainSize.slHeight),
                                         static_cast<float>(mainSize.slWidth), static_cast<float>(mainSize.slHeight));
  cRenderPass* mirrorPass = createPass(kSCENE_MANAGER_ID_BACK_MIRROR, 2048, pGlareTargetFrameBuffer,
                                       pBackMirrorCamera, false, true, false,
                                       _sSerial::_sColor8::fromARGB(230, 0, 0, 255), backMirrorViewport);
  // Pairs with the negated projection row: without it the mirrored image would cull front faces
  // and show back faces.
  mirrorPass->setEnableInverseCulling(true);
  mirrorPass->setMaxQueryPacketNumber(kQueryPacketCapacity);
  // 8.
  const bool roadStencil = pConfig->getFrameBufferConfig(cRendererConfig::FRAME_BUFFER_ROAD_SPECULAR).ulStencilBits != 0;
  // Stencil is cleared only if the settings gave this buffer stencil bits.
  createPass(kSCENE_MANAGER_ID_ROAD_SPECULAR, 0, pRoadSpecularFrameBuffer, main, true, true, roadStencil, kPassBlue,
             sizeOf(pRoadSpecularFrameBuffer));
  // 9.
  for (int k = 0; k < 2; ++k) {
    // Each light is the camera of two passes that share one shadow buffer, the ordinary and the
    // projected one. Adding k to the first id works only while each pair of ids stays consecutive.
    auto* light = new cShadowLight();
    light->setPerspective(mainFov, 1.0f, mainNear, mainFar);
    light->mtxView = mainView;
    light->setDistanceToNear(1.0f);
    light->initialize(512, 4096);
    pShadowLight[k] = light;
    const _sScreenCoord size = sizeOf(pShadowFrameBuffer[k]);
    createPass(kSCENE_MANAGER_ID_SHADOW_0 + k, 0, pShadowFrameBuffer[k], light, false, true, true, kWhite, size);
    light->setMapSize(static_cast<unsigned long>(size.slWidth), static_cast<unsigned long>(size.slHeight));
    // Unlike the ordinary shadow pass, this one clears colour as well, and it gets the raised
    // depth bias.
    cRenderPass* projected = createPass(kSCENE_MANAGER_ID_PROJ_SHADOW_0 + k, 0, pShadowFrameBuffer[k], light, true,
                                        true, true, kWhite, size);
    projected->setDepthBiasBase(kDepthBiasBase);
  }
  // 10.
  pCharacterShadowLight = new cShadowLight();
  // An orthographic box one unit wide and high, with a depth range of 0.1 to 0.5.
  pCharacterShadowLight->setOrtho(-0.5f, 0.5f, -0.5f, 0.5f, 0.1f, 0.5f);
  pCharacterShadowLight->mtxView = mainView;
  pCharacterShadowLight->setDistanceToNear(0.0001f);
  pCharacterShadowLight->initialize(256, 2048);
  // The size comes from shadow buffer 0, not from the character buffer, so both the viewport and
  // the map size rely on the two matching.
  const _sScreenCoord shadowSize = sizeOf(pShadowFrameBuffer[0]);
  createPass(kSCENE_MANAGER_ID_CHARACTER_SHADOW, 0, pCharacterShadowFrameBuffer, pCharacterShadowLight, false, true,
             true, kWhite, shadowSize);
  pCharacterShadowLight->setMapSize(static_cast<unsigned long>(shadowSize.slWidth),
                                    static_cast<unsigned long>(shadowSize.slHeight));
  // 11.
  const _sScreenCoord specularSize = sizeOf(pCarSpecularFrameBuffer);
  // A missing buffer has height 0, and the ratio then falls back to 1 rather than dividing by
  // zero. A 512 by 256 buffer gives 2.
  const float aspect = specularSize.slHeight > 0
                           ? static_cast<float>(specularSize.slWidth) / static_cast<float>(specularSize.slHeight)
                           : 1.0f;
  carSpecularCamera.setPerspective(kCarSpecularFov, aspect, mainNear, mainFar);
  carSpecularCamera.mtxView = mainView;
  const _sSerial::_sTexture* specularDepth =
      pCarSpecularFrameBuffer != nullptr ? pCarSpecularFrameBuffer->getDepthTexture() : nullptr;
  // Decided from the actual depth texture: without one, or in a format other than D24S8, no
  // stencil clear is requested.
  const bool specularStencil = specularDepth != nullptr && specularDepth->format == _sScene::kTEXTUREFORMAT_D24S8;
  cRenderPass* specularPass =
      createPass(kSCENE_MANAGER_ID_CAR_SPECULAR, 0, pCarSpecularFrameBuffer, &carSpecularCamera, false, true,
                 specularStencil, _sSerial::_sColor8::fromARGB(230, 0, 64, 0), specularSize);
  specularPass->setEnablePostrenderPunchThrough(false);
  if (pConfig->isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR)) specularPass->enableRenderCube();
}

// Releases users before what they use: passes go before the cameras, frame buffers and lights
// attached to them, and the settings go last. Pointers are tested before a method call and nulled
// afterwards, so a partly built renderer can pass through.
void cRenderer::terminate() {
  // 1. The gizmo root and the debugger first: the debugger's controls draw with the debug GUI's
  // printer and key table, and it takes the scene-database hooks back before any database goes.
  // The debug GUI's printer gives its cloned state back to the presets, so it goes before them.
  destroy3DUIRoot();
  destroyDebugger();
  if (cUIInterface::_pInstance != nullptr) deleteAndNull(cUIInterface::_pInstance);
  if (cUIFix::_pInstance != nullptr) deleteAndNull(cUIFix::_pInstance);
  deleteAndNull(pGPUTimer);
  if (pLineArt != nullptr) pLineArt->destroy();
  deleteAndNull(pLineArt);
  // 2.
  delete[] pDebugVector;
  pDebugVector = nullptr;
  ulDebugVectorNumber = 0;
  ulDebugVectorCapacity = 0;
  // 3.
  if (pSunQueryPacket != nullptr) pSunQueryPacket->destroy();
  deleteAndNull(pSunQueryPacket);
  // 4.
  for (int32_t n = kSCENE_MANAGER_ID_FIRST_PASS; n <= kSCENE_MANAGER_ID_LAST; ++n) {
    // Passes are held in no member, so they are fetched by number. Numbers without a pass are
    // skipped.
    cRenderPass* pass = getRenderPass(n);
    if (pass == nullptr) continue;
    pass->terminate();
    delete pass;
  }
  // 5.
  deleteAndNull(pNaviMapCamera);
  deleteAndNull(pBackMirrorCamera);
  // 6.
  if (pPostEffect != nullptr) pPostEffect->destroy();
  deleteAndNull(pPostEffect);
  // 7.
  if (pShaderPreset != nullptr) pShaderPreset->destroy();
  deleteAndNull(pShaderPreset);
  deleteAndNull(pShaderDriverManager);
  // These five are not deleted here; they are cleared so that nothing reaches a shader once the
  // preset and driver manager are gone.
  pCarShader = nullptr;
  pCourseShader = nullptr;
  pZorletaShader = nullptr;
  pEffectShader = nullptr;
  pEdgeShader = nullptr;
  // 8. Their images are the projected lights' (or the dummy map's): not released here.
  for (_sSerial::_sTexture*& texture : pLightMapTexture) releaseTexture(texture);
  // 9.
  for (uint32_t i = 0; i < kToneTextureCount; ++i) {
    if (pToneImage[i] != nullptr) {
      pToneImage[i]->terminate(true);
      pToneImage[i]->unlink();
      pToneImage[i] = nullptr;
    }
    releaseTexture(pToneTexture[i]);
  }
  // 10. "_user_padding" shows the dummy light map's image, which its database releases.
  releaseTexture(pPaddingTexture);
  releaseRendererTexture(uvOffset);
  releaseRendererTexture(drawLine);
  releaseRendererTexture(dummyLight);
  releaseRendererTexture(morphMap);
  pUVOffsetTexture = pLineTexture = pDummyLightMap = pMorphTable = nullptr;
  if (pDiffuseMapDatabase != nullptr) pDiffuseMapDatabase->destroy();
  pDiffuseMapDatabase = nullptr;
  releaseTexture(pDiffuseMapTexture);
  // 11. The glare target and the character shadow buffer share textures their owners release.
  for (cFrameBuffer** buffer :
       {&pSnapshotFrameBuffer, &pReducedFrameBuffer, &pCharacterShadowFrameBuffer, &pGlareFrameBuffer[0],
        &pGlareFrameBuffer[1], &pRoadSpecularFrameBuffer, &pCarSpecularWorkSmallFrameBuffer,
        &pCarSpecularWorkFrameBuffer, &pCarSpecularFrameBuffer, &pShadowFrameBuffer[0], &pShadowFrameBuffer[1],
        &pGlareTargetFrameBuffer, &pBlendFrameBuffer, &pMainFrameBuffer}) {
    // The list holds the addresses of the members, so each member itself becomes null and not a
    // copy.
    deleteAndNull(*buffer);
  }
  // 12.
  for (cShadowLight** light : {&pCharacterShadowLight, &pShadowLight[0], &pShadowLight[1]}) {
    if (*light != nullptr) (*light)->destroy();
    deleteAndNull(*light);
  }
  for (cShadowLight*& light : apShadowClipperLight) light = nullptr;
  // 13.
  deleteAndNull(pConfig);
  // Both came from initialize's caller, so they are dropped without being deleted.
  pBackBufferSceneManager = nullptr;
  pMainCamera = nullptr;
}
