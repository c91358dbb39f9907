// The GL object counts on a real GL context (the tests' Xvfb, Mesa): what the engine makes
// through its own paths (a geometry's vertex buffer, a render texture and its framebuffer
// object, a fragment program with its fog variants, an occlusion query) raises the count of
// its kind by what the driver holds, and the engine's release of each returns every count to
// where it was; the flow log's line reads the counts as they are.
#define GL_GLEXT_PROTOTYPES 1
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/tests/GLSchemaFixture.h"

namespace {

using zirn::gl_object;
using Counts = std::array<int64_t, zirn::kGL_OBJECT_KINDS>;

Counts counts() {
  Counts out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = zirn::gl_objects_live(static_cast<gl_object>(i));
  return out;
}

// The counts changed by delta in the one kind, the others as in before.
Counts plus(Counts before, gl_object kind, int64_t delta) {
  before[static_cast<size_t>(kind)] += delta;
  return before;
}

class GLObjectCount : public schema_test::GLSchemaFixture {};

}  // namespace

TEST(GLObjectCountLine, NamesOfZeroAreNotCountedAndTheLineReadsEveryKind) {
  const Counts before = counts();
  const unsigned int made[3] = {7, 0, 9};  // a failed glGen leaves 0
  zirn::gl_objects_made(gl_object::renderbuffer, 3, made);
  zirn::gl_objects_made(gl_object::renderbuffer, -1, made);
  zirn::gl_objects_made(gl_object::renderbuffer, 3, nullptr);
  EXPECT_EQ(counts(), plus(before, gl_object::renderbuffer, 2));

  char line[256];
  ASSERT_GT(zirn::gl_objects_line(line, sizeof line), 0);
  std::istringstream words(line);
  std::string word;
  words >> word;
  EXPECT_EQ(word, "gl");
  for (size_t i = 0; i < zirn::kGL_OBJECT_KINDS; ++i) {
    const auto kind = static_cast<gl_object>(i);
    int64_t n = -1;
    ASSERT_TRUE(words >> word >> n) << line;
    EXPECT_EQ(word, zirn::gl_object_word(kind));
    EXPECT_EQ(n, zirn::gl_objects_live(kind)) << word;
  }
  EXPECT_FALSE(words >> word) << "more than the kinds: " << line;
  char small[8];
  EXPECT_EQ(zirn::gl_objects_line(small, sizeof small), static_cast<int>(std::string(line).size()));
  EXPECT_STREQ(small, "gl text");

  zirn::gl_objects_deleted(gl_object::renderbuffer, 3, made);
  EXPECT_EQ(counts(), before);
}

TEST_F(GLObjectCount, WhatTheEngineMakesIsCountedAndItsReleaseReturnsEveryCount) {
  const Counts start = counts();

  // A vertex buffer: the geometry's upload and release.
  auto* geometry = schema_test::make<_sSerial::_sGeometry>();
  float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  ASSERT_TRUE(geometry->initialize(xyz, 3, 12, _sSerial::_sGeometry::kDESC_POSITION));
  EXPECT_TRUE(glIsBuffer(geometry->getVertexBufferObjectID()));
  EXPECT_EQ(counts(), plus(start, gl_object::buffer, 1));
  ASSERT_TRUE(geometry->initialize(xyz, 3, 12, _sSerial::_sGeometry::kDESC_POSITION));  // again: the old one goes
  EXPECT_EQ(counts(), plus(start, gl_object::buffer, 1));
  geometry->terminate();
  EXPECT_EQ(counts(), start);

  // A render texture and the framebuffer object drawing into it.
  _sSerial::_sTexture* colour = schema_test::make<_sSerial::_sTexture>();
  _sScene::createRenderTexture(colour, 32, 32, static_cast<unsigned char>(_sScene::kTEXTUREFORMAT_RGBA8));
  EXPECT_TRUE(glIsTexture(colour->glTexture));
  EXPECT_EQ(counts(), plus(start, gl_object::texture, 1));
  {
    _sSceneFrameBuffer target;
    _sSceneFrameBufferDef::_sSceneFrameBufferParam param;
    param.ulWidth = 32;
    param.ulHeight = 32;
    param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
    param.bUseFBO = true;
    param.pColorTexture = colour;
    ASSERT_TRUE(target.initialize(&param));
    ASSERT_TRUE(target.isFrameBufferObject());
    EXPECT_EQ(counts(), plus(plus(start, gl_object::texture, 1), gl_object::framebuffer, 1));
    target.terminate();
  }
  EXPECT_EQ(counts(), plus(start, gl_object::texture, 1));
  _sScene::destroyRenderTexture(colour);
  colour->unlink();
  EXPECT_EQ(counts(), start);

  // A fragment program: the plain one and its three fog variants.
  {
    _sPixelShader shader(1, "count", nullptr);
    ASSERT_TRUE(shader.initialize("!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n"));
    EXPECT_NE(shader.getProgramID(), 0u);
    EXPECT_EQ(counts(), plus(start, gl_object::program, 4));
    shader.destroy();
  }
  EXPECT_EQ(counts(), start);

  // An occlusion query.
  unsigned int query = 0;
  ASSERT_TRUE(_sScene::createOcclusionQuery(&query));
  EXPECT_EQ(counts(), plus(start, gl_object::query, 1));
  _sScene::destroyOcclusionQuery(query);
  EXPECT_EQ(counts(), start);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
