// What the GL tests on the tests' Mesa (Xvfb) share: reading pixels back, an off-screen
// framebuffer object to draw into, ZUVO_DIR pointed at a shader tree for the length of a test,
// the engine's scene graphics (window, GL context and shader manager) brought up and taken
// down in the order the engine does it, and the window alone for tests that drive a shader
// manager themselves.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/tests/ShaderTree.h"
#include "engine/window/EventLoop.h"
#include "platform/tests/TempDir.h"

namespace mesa_test {

struct Rgba {
  int r, g, b, a;
};

// One pixel of the current read buffer, GL's origin (bottom left).
inline Rgba readPixel(int x, int y) {
  unsigned char p[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

// A directional light shining along -z (onto a quad facing the camera on the z axis), full
// ambient and half diffuse, enabled.
inline void lightFromTheFront(_sLight& light) {
  light.initialize(_sLight::kKIND_DIRECTIONAL, 1);
  light.vDirection = {0, 0, -1};
  for (int i = 0; i < 3; ++i) {
    light.vAmbient[i] = 1.0f;
    light.vDiffuse[i] = 0.5f;
  }
  light.enable(true);
}

// A size x size RGBA8 framebuffer object to draw into: make() binds it with its viewport, no
// culling and no depth test; it is freed with the object or by release().
class OffscreenTarget {
public:
  OffscreenTarget() = default;
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  ~OffscreenTarget() { release(); }

  // False without framebuffer objects or when the target is not complete.
  bool make(int size) {
    const zirn::glh_helper& h = zirn::g_glh_helper;
    if (!h.is_framebuffer_object) return false;
    h.glGenFramebuffers(1, &fbo_);
    h.glBindFramebuffer(GL_FRAMEBUFFER_EXT, fbo_);
    h.glGenRenderbuffers(1, &rb_);
    h.glBindRenderbuffer(GL_RENDERBUFFER_EXT, rb_);
    h.glRenderbufferStorage(GL_RENDERBUFFER_EXT, GL_RGBA8, size, size);
    h.glFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, rb_);
    glViewport(0, 0, size, size);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return h.glCheckFramebufferStatus(GL_FRAMEBUFFER_EXT) == static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT);
  }
  // Back to the window's frame buffer; the names are deleted. Call it while the context is
  // still there.
  void release() {
    if (fbo_ == 0) return;
    const zirn::glh_helper& h = zirn::g_glh_helper;
    h.glBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    h.glDeleteFramebuffers(1, &fbo_);
    h.glDeleteRenderbuffers(1, &rb_);
    fbo_ = 0;
    rb_ = 0;
  }

private:
  GLuint fbo_ = 0;
  GLuint rb_ = 0;
};

// ZUVO_DIR pointed at a directory until restore() (or the end of the object): then it is what
// it was before, or unset when it was unset.
class ZuvoDir {
public:
  ZuvoDir() = default;
  ZuvoDir(const ZuvoDir&) = delete;
  ZuvoDir& operator=(const ZuvoDir&) = delete;
  ~ZuvoDir() { restore(); }

  void point(const std::string& dir) {
    if (!pointed_) {
      const char* before = std::getenv("ZUVO_DIR");
      had_ = before != nullptr;
      if (had_) before_ = before;
      pointed_ = true;
    }
    setenv("ZUVO_DIR", dir.c_str(), 1);
  }
  void restore() {
    if (!pointed_) return;
    if (had_) {
      setenv("ZUVO_DIR", before_.c_str(), 1);
    } else {
      unsetenv("ZUVO_DIR");
    }
    pointed_ = false;
  }

private:
  bool pointed_ = false;
  bool had_ = false;
  std::string before_;
};

// The engine's scene graphics on the test display, for the tests that draw through scene
// managers: prepare() before anything of the test (a fresh scene, the window size and title,
// the test shader tree as ZUVO_DIR), up() for the window, the GL context and the shader
// manager, down() after everything that holds GL objects is released.
class SceneGraphics {
public:
  ::testing::AssertionResult prepare(int width, int height, const char* title) {
    _sScene::resetForTest();
    _sRender::resetForTest();
    _sScene::initialize();
    _sSystem::ulWindowSizeX = static_cast<uint32_t>(width);
    _sSystem::ulWindowSizeY = static_cast<uint32_t>(height);
    std::strncpy(_sSystem::strTitleName, title, sizeof _sSystem::strTitleName - 1);
    _sSystem::strTitleName[sizeof _sSystem::strTitleName - 1] = '\0';
    const std::string& tree = shader_test::useTestShaderTree();
    if (tree.empty()) return ::testing::AssertionFailure() << "no test shader tree";
    zuvo_.point(tree);
    return ::testing::AssertionSuccess();
  }
  // Leaves no GL error pending.
  ::testing::AssertionResult up() {
    _sScene::initializeGraph(nullptr);
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) return ::testing::AssertionFailure() << "no GL context";
    up_ = true;
    _sScene::initializeShader();
    if (_sScene::pShaderManager == nullptr) return ::testing::AssertionFailure() << "no shader manager";
    while (glGetError() != GL_NO_ERROR) {
    }
    return ::testing::AssertionSuccess();
  }
  void down() {
    // The scene database fixtures clear the system flags in their own tear-down, often before
    // this runs: the graphics that up() brought up still go, or the engine would go on naming
    // the window's context after its display is closed, and a later test of the process that
    // makes a frame buffer without a window would take it for a live one.
    const bool graphics = up_ || (_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0;
    up_ = false;
    _sScene::terminateShader();
    if (graphics) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
    _sSystem::ulFlags = 0;
    _sScene::resetForTest();
    _sRender::resetForTest();
    zuvo_.restore();
  }

private:
  ZuvoDir zuvo_;
  bool up_ = false;
};

// The window and its GL context alone, for the tests that drive a _sShaderManager themselves:
// up() changes into a scratch working directory (the manager writes its program caches below
// the working directory), sets the window size and title and brings the graphics up; down()
// takes them down and changes back. The caller's shader manager is gone before down().
class WindowGraphics {
public:
  ::testing::AssertionResult up(vantortest::TempDir& work, int width, int height, const char* title) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return ::testing::AssertionFailure() << "no working directory";
    cwd_ = cwd;
    if (!work.made()) return ::testing::AssertionFailure() << "no scratch directory";
    if (chdir(work.path().c_str()) != 0) return ::testing::AssertionFailure() << "cannot enter " << work.path();
    _sSystem::ulWindowSizeX = static_cast<uint32_t>(width);
    _sSystem::ulWindowSizeY = static_cast<uint32_t>(height);
    std::strncpy(_sSystem::strTitleName, title, sizeof _sSystem::strTitleName - 1);
    _sSystem::strTitleName[sizeof _sSystem::strTitleName - 1] = '\0';
    _sScene::initializeGraph(nullptr);
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) == 0) return ::testing::AssertionFailure() << "no GL context";
    while (glGetError() != GL_NO_ERROR) {
    }
    return ::testing::AssertionSuccess();
  }
  void down() {
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
      cwd_.clear();
    }
  }

private:
  std::string cwd_;
};

}  // namespace mesa_test
