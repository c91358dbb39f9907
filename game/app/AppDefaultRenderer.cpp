// The renderer entry's default, which a new set of module entries holds. The game renderer's
// installer replaces it in the set the program uses, so it runs for a set that a test builds
// itself (an application without the game renderer), and its seam is what iAppRenderer::get
// gives while no game renderer exists. It makes the 2D scene manager 3 and the main scene
// manager 10 (clearing colour and depth with its own background colour before it draws), so
// that 2D primitives, sprites and the main manager's clear have their managers; it begins the
// packet lists of managers 1, 3 and 10 at the start of each frame's update, makes texture
// images through the scene and draws vertices from memory with _sRender::drawVerticesUP for
// every format.
//
// The game's 2D drawing (the credit line, the screens) is laid out on the 1360 x 768 design
// screen, which the game renderer draws and stretches over the window. The default shows that
// screen whole through manager 3's ortho scaling: scaled to fit the window, centred across and
// from the top; at 1360 x 768 it is drawn one to one.
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/AppModules.h"

namespace {

constexpr unsigned long k2DManager = 3;
constexpr unsigned long kMainManager = 10;
constexpr unsigned long kDefaultManager = 1;
constexpr uint32_t kDesignWidth = 1360;
constexpr uint32_t kDesignHeight = 768;

_sSceneManager* g_pManager2D = nullptr;
_sSceneManager* g_pManagerMain = nullptr;

class cDefaultRenderer final : public iAppRenderer {
public:
  void tickGPUTimer() override {}
  void beginUpdate(bool) override {
    for (unsigned long n : {kDefaultManager, k2DManager, kMainManager}) {
      _sSceneManager* manager = _sSceneManager::get(n);
      if (manager != nullptr) manager->beginPacketList();
    }
  }
  void endUpdate() override {}
  void beginDraw() override {}
  void endDraw() override {}
  void createTexture(_sSerial::_sTexture* texture, unsigned long width, unsigned long height,
                     unsigned char format) override {
    if (texture == nullptr) return;
    _sScene::createTexture(texture, static_cast<unsigned short>(width), static_cast<unsigned short>(height), format);
  }
  void destroyTexture(_sSerial::_sTexture* texture) override {
    if (texture != nullptr) _sScene::destroyTexture(texture);
  }
  // Without the game renderer there are no shader drivers to tell.
  void setCurrentAttribute(_sAttribute*) override {}
  void drawVerticesUP(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices, uint32_t format) override {
    _sRender::drawVerticesUP(type, count, vertices, format);
  }
};

cDefaultRenderer g_defaultRenderer;

_sSceneManager* makeManager(unsigned long n) {
  auto* manager = new _sSceneManager;
  manager->initialize(n);
  return manager;
}

void releaseManager(_sSceneManager*& manager) {
  if (manager == nullptr) return;
  manager->terminate();
  delete manager;
  manager = nullptr;
}

void fitDesignScreen(_sSceneManager* manager, uint32_t windowWidth, uint32_t windowHeight) {
  if (manager == nullptr || windowWidth == 0 || windowHeight == 0) return;
  // The scale is the viewport height over the nominal height: a nominal height that makes it
  // min(height / 768, width / 1360), and the design width, which centres it.
  const uint64_t fitHeight = (static_cast<uint64_t>(kDesignWidth) * windowHeight + windowWidth - 1) / windowWidth;
  manager->setOrthoScaleWindowSize(kDesignWidth, fitHeight > kDesignHeight ? fitHeight : kDesignHeight);
  manager->enableOrthoScale(true);
}

void createDefault(cApplication&) {
  // Managers are drawn from 47 down to 0: 10 clears the frame, 3 and 1 draw over it.
  if (_sSceneManager* manager = _sSceneManager::get(kDefaultManager)) manager->setEnableClearColor(false);
  if (g_pManager2D == nullptr) {
    g_pManager2D = makeManager(k2DManager);
    g_pManager2D->setEnableClearColor(false);
    fitDesignScreen(g_pManager2D, _sSystem::ulWindowSizeX, _sSystem::ulWindowSizeY);
  }
  if (g_pManagerMain == nullptr) {
    g_pManagerMain = makeManager(kMainManager);
    g_pManagerMain->setViewportClearMode(true, true, g_pManagerMain->getBackgroundColor());
  }
}

void destroyDefault(cApplication&) {
  releaseManager(g_pManagerMain);
  releaseManager(g_pManager2D);
}

}  // namespace

void sAppDefaultRenderer_fill(tAppModule<iAppRenderer>& entry) {
  entry.create = createDefault;
  entry.destroy = destroyDefault;
  entry.pSeam = &g_defaultRenderer;
}

iAppRenderer* sAppDefaultRenderer_get() { return &g_defaultRenderer; }
