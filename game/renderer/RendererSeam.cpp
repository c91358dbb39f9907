// The game renderer in the application's renderer entry: the create step makes, publishes and
// initialises cRenderer on scene manager 1 and its camera, then has the main pass clear colour
// and depth with its own background colour; the frame calls go to the renderer's frame cycle;
// destroy terminates and deletes it. The texture and drawing calls need no renderer: they go to
// the class-wide forwarders, the shader drivers' current attribute and the renderer utility.
//
// The seam is an object of its own rather than cRenderer itself: the renderer's class-wide
// createTexture and destroyTexture take the same arguments as the seam's virtual ones.
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/RendererSeam.h"

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriver.h"

namespace {

class cRendererSeam final : public iAppRenderer {
public:
  void tickGPUTimer() override {
    if (cRenderer* r = cRenderer::getInstance()) r->tickGPUTimer();
  }
  void beginUpdate(bool takeFrameTime) override {
    if (cRenderer* r = cRenderer::getInstance()) r->beginUpdate(takeFrameTime);
  }
  void endUpdate() override {
    if (cRenderer* r = cRenderer::getInstance()) r->endUpdate();
  }
  void beginDraw() override {
    if (cRenderer* r = cRenderer::getInstance()) r->beginDraw();
  }
  void endDraw() override {
    if (cRenderer* r = cRenderer::getInstance()) r->endDraw();
  }
  void createTexture(_sSerial::_sTexture* texture, unsigned long width, unsigned long height,
                     unsigned char format) override {
    cRenderer::createTexture(texture, static_cast<unsigned short>(width), static_cast<unsigned short>(height),
                             static_cast<_sScene::TEXTURE_FORMAT>(format));
  }
  void destroyTexture(_sSerial::_sTexture* texture) override { cRenderer::destroyTexture(texture); }
  void setCurrentAttribute(_sAttribute* attribute) override { iShaderDriver::setCurrentAttribute(attribute); }
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices, uint32_t format) override {
    cRendererUtility::drawVerticesUP(type, count, vertices, format);
  }
  void setLightDirection(LIGHT_ID light, const _sSerial::_sVector3d& direction) override {
    if (cRenderer* r = cRenderer::getInstance()) r->setLightDirection(static_cast<cRenderer::LIGHT_ID>(light), direction);
  }
  void setEnableDrawCarSpecularMap(bool on) override {
    if (cRenderer* r = cRenderer::getInstance()) r->setEnableDrawCarSpecularMap(on);
  }
  void resetBackMirrorViewport() override {
    if (cRenderer* r = cRenderer::getInstance()) r->resetBackMirrorViewport();
  }
  void setEnableBackMirror(bool on) override {
    if (cRenderer* r = cRenderer::getInstance()) r->bDrawBackMirror = on;
  }
  bool isEnableBackMirror() const override {
    const cRenderer* r = cRenderer::getInstance();
    return r != nullptr && r->bDrawBackMirror;
  }
};

cRendererSeam g_seam;

void createRenderer(cApplication& app) {
  if (cRenderer::getInstance() != nullptr) return;
  auto* renderer = new cRenderer();
  cRenderer::_pInstance = renderer;
  _sSceneManager* root = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
  renderer->initialize(root, root != nullptr ? root->getAttachedCamera() : nullptr);
  if (_sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)) {
    main->setViewportClearMode(true, true, main->getBackgroundColor());
  }
  app.getModules()->renderer.pSeam = &g_seam;
}

void destroyRenderer(cApplication& app) {
  cRenderer* renderer = cRenderer::getInstance();
  app.getModules()->renderer.pSeam = nullptr;
  if (renderer == nullptr) return;
  renderer->terminate();
  cRenderer::_pInstance = nullptr;
  delete renderer;
}

void install(cAppModules& modules) { sRendererAppModule_fill(modules.renderer); }

const cAppModuleInstaller g_installer(install);

}  // namespace

void sRendererAppModule_fill(tAppModule<iAppRenderer>& entry) {
  entry.create = createRenderer;
  entry.destroy = destroyRenderer;
  entry.pSeam = nullptr;
}

iAppRenderer* sRendererAppModule_seam() { return &g_seam; }
