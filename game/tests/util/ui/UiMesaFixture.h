// The debug GUI's GL fixtures: the renderer set up on a scratch data tree (its presets and the
// effect driver's text programs), the overlay's glyph pages and the text printer; the controls'
// fixture maps screen pixels one to one and drives the mouse.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/app/AppModules.h"
#include "game/renderer/RendererSeam.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/ui/UIControl.h"
#include "game/util/ui/UIFix.h"

namespace ui_test {

constexpr int kW = 640;  // the 2D screen matrix maps 640 x 480 screen pixels onto the window
constexpr int kH = 480;

class DebugUiFixOnMesa : public renderer_test::RendererFixture {
protected:
  int windowWidth() const override { return kW; }
  int windowHeight() const override { return kH; }
  void SetUp() override {
    RendererFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(_sFix::initialize(false, nullptr));
    // The frame's work buffer, which the engine's start-up makes, receives the flushed strips.
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    // The strip draws through the application's renderer seam, as the renderer's entry sets it.
    cAppModules::get().renderer.pSeam = sRendererAppModule_seam();
    fix_ = new cUIFix;
    cUIFix::_pInstance = fix_;
    fix_->initialize(16, nullptr);
  }
  void TearDown() override {
    // The renderer's terminate deletes the printer and clears its pointer.
    cAppModules::get().renderer.pSeam = nullptr;
    terminateRenderer();
    EXPECT_EQ(cUIFix::_pInstance, nullptr);
    if (started_) {
      _sFix::terminate();
      _sPrimitive::terminateWorkBuffer();
    }
    RendererFixture::TearDown();
  }
  std::vector<uint8_t> readAll() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
  };
  // The box, in top-down window pixels, of the pixels near one colour (the glyph page is
  // sampled linearly, so only the strokes' middles are exact).
  static Box boxOf(const std::vector<uint8_t>& rgba, uint8_t r, uint8_t g, uint8_t b) {
    const auto near = [](uint8_t a, uint8_t e) { return (a > e ? a - e : e - a) < 48; };
    Box box;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        if (!near(p[0], r) || !near(p[1], g) || !near(p[2], b)) continue;
        const int top = kH - 1 - y;
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, top);
        box.y1 = std::max(box.y1, top);
      }
    }
    return box;
  }

  cUIFix* fix_ = nullptr;
};

// The basic controls over the printer: measured labels, faces and marks read back by pixels.
class DebugUiControlsOnMesa : public DebugUiFixOnMesa {
protected:
  // Without a current scene manager and with the whole window as viewport, the 2D screen matrix
  // maps screen pixels one to one, so that one-pixel edges land on whole pixels.
  void SetUp() override {
    DebugUiFixOnMesa::SetUp();
    savedManager_ = _sScene::pCurrentSceneManager;
    _sScene::pCurrentSceneManager = nullptr;
    glViewport(0, 0, kW, kH);
  }
  void TearDown() override {
    _sScene::pCurrentSceneManager = savedManager_;
    DebugUiFixOnMesa::TearDown();
  }
  _sSceneManager* savedManager_ = nullptr;
  void clearScreen(float grey = 0.0f) {
    glClearColor(grey, grey, grey, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A control drawn from the zero base over a cleared window, read back.
  std::vector<uint8_t> drawn(iUIControl& control, float grey = 0.0f) {
    clearScreen(grey);
    control.onDraw({0, 0});
    glFinish();
    return readAll();
  }
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int top) const {
    return &rgba[(static_cast<size_t>(kH - 1 - top) * kW + x) * 4];
  }
  // One frame of input with the left button held or not at (x, y), then the tree's update.
  void mouseFrame(iUIControl* root, int x, int y, bool down) {
    _sInterface::onMouseMove(x, y);
    _sInterface::onMouseButton(1, down);
    _sInterface::execute();
    root->update();
  }
};

}  // namespace ui_test
