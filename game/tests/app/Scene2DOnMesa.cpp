// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include "game/tests/app/Scene2DOnMesa.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "engine/tests/ShaderTree.h"
#include "engine/window/WinProc.h"
#include "game/renderer/Renderer.h"
#include "game/util/SimpleSprite.h"
#include "kormelin/System.h"

namespace gametest {

// Brings the engine up for drawing tests, reads rendered frames back and takes everything down
// again. start2DOnMesa builds on startSceneOnMesa, and stop2DOnMesa undoes both, also after a
// failed start, whose early return leaves the scene initialized. They share the engine's static
// state, which is reset at both ends so that one test's leftovers do not reach the next.
bool startSceneOnMesa(int width, int height, const char* title) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::resetForTest();
  _sRender::resetForTest();
  _sScene::initialize();
  _sSystem::ulWindowSizeX = static_cast<unsigned long>(width);
  _sSystem::ulWindowSizeY = static_cast<unsigned long>(height);
  std::strncpy(_sSystem::strTitleName, title, sizeof _sSystem::strTitleName - 1);
  const std::string& tree = shader_test::useTestShaderTree();
  if (tree.empty()) {
    ADD_FAILURE() << "no test shader tree";
    return false;
  }
  setenv("ZUVO_DIR", tree.c_str(), 1);
  _sScene::initializeGraph(nullptr);
  // Whether the graph came up is read from this flag, not from a return value.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) {
    ADD_FAILURE() << "no GL context";
    return false;
  }
  _sScene::initializeShader();
  // Each glGetError call clears one recorded error, so it is repeated until none is left; a
  // leftover from startup would otherwise fail the check in readFrame.
  while (glGetError() != GL_NO_ERROR) {
  }
  _sPrimitive::initializeWorkBuffer(1 << 16, 64);
  return true;
}

_sSceneManager* start2DOnMesa(int width, int height, const char* title) {
  if (!startSceneOnMesa(width, height, title)) return nullptr;
  auto* manager = new _sSceneManager;
  manager->initialize(cSimpleSprite::k2DSceneManager);
  manager->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0, 0, 0));
  return manager;
}

void stop2DOnMesa(_sSceneManager* manager) {
  // Read before the teardown, which zeroes the flags further down; the graph is terminated only if
  // it came up.
  const bool up = (_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0;
  if (manager != nullptr) {
    manager->terminate();
    delete manager;
  }
  _sPrimitive::terminateWorkBuffer();
  _sPrimitive::resetCurrentState();
  _sScene::terminateShader();
  if (up) _sScene::terminateGraph();
  sWinProc_DestroyWindow();
  // A stale graphics flag would let the next start take a failed graph for a working one.
  _sSystem::ulFlags = 0;
  _sScene::terminate();
  _sScene::resetForTest();
  _sRender::resetForTest();
  kormelin::System::terminateSystem();
}

bool greyGroundUnderThe2DLayer(uint8_t grey) {
  _sSceneManager* pass = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  _sSceneManager* back = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_BUFFER);
  if (pass == nullptr || back == nullptr) {
    ADD_FAILURE() << "no " << (pass == nullptr ? "2D" : "back buffer") << " pass";
    return false;
  }
  pass->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, grey, grey, grey));
  pass->setEnableClearColor(true);
  back->setEnableClearColor(false);
  return true;
}

std::array<uint8_t, 3> DesignFrame::at(float x, float y) const {
  // In a 640 wide frame x = -320 is column 0 and x = 319 the last one. The cast drops fractions
  // toward zero, and nothing is clamped, so the point must lie inside the frame.
  const int px = width / 2 + static_cast<int>(x);
  const int py = height / 2 + static_cast<int>(y);
  const uint8_t* p = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
  return {p[0], p[1], p[2]};
}

int DesignFrame::diff(const DesignFrame& other, float x0, float y0, float x1, float y1) const {
  int n = 0;
  for (int y = height / 2 + static_cast<int>(y0); y < height / 2 + static_cast<int>(y1); ++y) {
    for (int x = width / 2 + static_cast<int>(x0); x < width / 2 + static_cast<int>(x1); ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      // Three bytes are compared, so alpha is ignored. The index comes from this frame's width, so
      // both frames must have the same size.
      n += std::memcmp(&rgba[i], &other.rgba[i], 3) != 0 ? 1 : 0;
    }
  }
  return n;
}

DesignFrame readFrame(int width, int height) {
  DesignFrame f;
  f.width = width;
  f.height = height;
  f.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Four bytes per pixel keep each row a multiple of GL's default pack alignment of 4, so rows
  // follow one another without padding at any width.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  return f;
}

}  // namespace gametest
