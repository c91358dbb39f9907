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
#include "game/util/SimpleSprite.h"
#include "kormelin/System.h"

namespace gametest {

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
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) {
    ADD_FAILURE() << "no GL context";
    return false;
  }
  _sScene::initializeShader();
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
  _sSystem::ulFlags = 0;
  _sScene::terminate();
  _sScene::resetForTest();
  _sRender::resetForTest();
  kormelin::System::terminateSystem();
}

}  // namespace gametest
