// The fixture of the scene-schema tests on a real GL context (the tests' Xvfb, Mesa): the
// display, the renderer's graphics (window, context, driver record) brought up by _sScene with
// a 64 x 64 window, the renderer's texture records and the texture pool reset, and GL's error
// flag cleared. Objects a test leaves to the framework go before the context does.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/tests/SchemaSupport.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"

namespace schema_test {

class GLSchemaFixture : public SchemaFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SchemaFramework::SetUp();
    _sSystem::ulWindowSizeX = 64;
    _sSystem::ulWindowSizeY = 64;
    std::strcpy(_sSystem::strTitleName, "schema test");
    _sScene::initializeGraph(nullptr);
    ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u) << "no GL context";
    for (uint32_t& unit : _sRender::bk_texture) unit = 0;
    _sRender::bk_activeTexture = -1;
    _sSerial::_sSceneDatabase::setTexturePool(0);
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    _sSerial::_sSceneDatabase::setTexturePool(0);
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) {
      SchemaFramework::TearDown();
      _sScene::terminateGraph();
      sWinProc_DestroyWindow();
      return;
    }
    SchemaFramework::TearDown();
    sWinProc_DestroyWindow();
  }
};

}  // namespace schema_test
