// The first real scene on the tests' Mesa under Xvfb, read back before the swap: "quad_lit"
// queued on manager 5 and drawn lit and textured by the default shaders; a manager drawing
// into a framebuffer object first, its colour copied into a texture that manager 5's quad
// shows; a strip cut by the restart index; linear fog at its far distance; a screen-space shape
// in viewport pixels; a callback drawing in 2D after the 3D; a hostile state; occlusion
// queries around lists that draw and lists that do not.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

// Must stand before the GL headers: glext.h declares its function prototypes only when this is
// defined, and drawSquare calls glBindBuffer directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/TestDisplay.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using namespace scenedb_test;
using _sSerial::_sColor8;
using _sSerial::_sMatrix34;

// The pixel positions written out in the tests (columns 200 and 440, the corner at 320, 240, the
// square from 310 to 330) belong to a 640 x 480 window and must change with it.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The colour expected wherever nothing is drawn. No test here sets it on manager 5.
constexpr uint32_t kClear = 0xFF204080u;

using mesa_test::readPixel;
using mesa_test::Rgba;

// Splits 0xAARRGGBB into channels of 0 to 255: 0xFF204080 gives r 32, g 64, b 128, a 255.
Rgba rgbaOf(uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF),
          static_cast<int>(argb >> 24)};
}

// Lit texel: the texel times ambient x ambient light + diffuse x diffuse light (the light
// faces the quad), no specular colour.
Rgba litTexel(uint32_t texel, float ambientLight, float diffuseLight) {
  // One byte of the material colour stands for all three channels, so the prediction holds only
  // while the quad's ambient and diffuse colours are grey.
  const float ambient = static_cast<float>(mkscenedb::kQuadLitAmbient & 0xFF) / 255.0f;
  const float diffuse = static_cast<float>(mkscenedb::kQuadLitDiffuse & 0xFF) / 255.0f;
  float light = ambient * ambientLight + diffuse * diffuseLight;
  // The light is cut to 1 before it meets the texel, so it can never brighten one: full ambient
  // 1.0 plus half diffuse 0.5 would make 1.5 and counts as 1.
  if (light > 1.0f) light = 1.0f;
  const Rgba t = rgbaOf(texel);
  // Adding 0.5 rounds to the nearest step instead of cutting off. Alpha is the texel's own,
  // untouched by the light.
  return {static_cast<int>(t.r * light + 0.5f), static_cast<int>(t.g * light + 0.5f),
          static_cast<int>(t.b * light + 0.5f), t.a};
}

::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 3) {
  // Alpha is neither compared nor printed. The default tolerance of 3 steps leaves room for
  // rounding in the shader; plain clear colours are checked with 1 or 0.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// Holds whatever a test builds: the helpers record each object they make, so that a test returning
// early on a failed assertion still has everything freed by TearDown.
class SceneRender : public SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    // Only prepared here. Each test calls up() itself, so that it can first ask for primitive
    // restart.
    ASSERT_TRUE(_graphics.prepare(kWidth, kHeight, "scene render test"));
  }
  // The graphics and the shader manager; restart on asks for the restart index 0xFFFF.
  void up(bool restart = false) {
    // Set before the graphics come up, so that their start already finds the flag.
    if (restart) _sSystem::ulFlags |= _sSystem::kFLAG_PRIMITIVE_RESTART;
    ASSERT_TRUE(_graphics.up());
    // The eye stands 2 in front of the plane z = 0 and looks along -z. The fog test relies on this
    // distance.
    _camera.vPosition = {0, 0, 2};
    _camera.vInterest = {0, 0, 0};
    _camera.vUp = {0, 1, 0};
    _camera.vDirection = {0, 0, -1};
    _camera.setLookAt();
    _camera.setPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 0.5f, 100.0f);
    // The light shines along the view direction, straight onto normals of +z, so the diffuse
    // cosine is 1 and litTexel needs no angle. Ambient 1.0 and diffuse 0.5 are the numbers the
    // tests hand to litTexel; change them together.
    _light.initialize(_sLight::kKIND_DIRECTIONAL, 1);
    _light.vDirection = {0, 0, -1};
    for (int i = 0; i < 3; ++i) {
      _light.vAmbient[i] = 1.0f;
      _light.vDiffuse[i] = 0.5f;
      _light.vSpecular[i] = 1.0f;
    }
    _light.enable(true);
  }
  // Frees users before what they use: models, managers, the framebuffer objects attached to
  // managers, then the textures attached to those. The graphics go down last, because the steps
  // before may still release GL objects.
  void TearDown() override {
    for (_sModel* m : _models) delete m;
    _models.clear();
    for (_sSceneManager* m : _managers) {
      m->terminate();
      delete m;
    }
    _managers.clear();
    _light.terminate();
    for (_sSceneFrameBuffer* f : _frames) delete f;
    _frames.clear();
    // Undoes createRenderTexture first, then gives up the reference the texture was made with.
    for (_sTexture* t : _textures) {
      _sScene::destroyRenderTexture(t);
      t->unlink();
    }
    _textures.clear();
    SceneDatabaseFramework::TearDown();
    _graphics.down();
  }

  // "quad_lit", changed by edit before it is written, loaded through the memory loader.
  _sSceneDatabase* loadLit(const std::function<void(_sSceneDatabase*)>& edit = {}) {
    // The edit goes through the writer and the loader, so a test sees its changes as they would
    // arrive from a file, not as they were in memory. The bytes stay in _images for the life of
    // the fixture.
    _sSceneDatabase* made = mkscenedb::makeQuadLit();
    if (edit) edit(made);
    _images.push_back(image(made));
    made->unlink();
    _sSceneDatabase* db = load(_images.back());
    // An EXPECT, since gtest's fatal assertions cannot be used in a function that returns a value;
    // callers check for null themselves.
    EXPECT_NE(db, nullptr);
    return db;
  }
  // Without a camera for a manager that draws no models, such as the one that only clears a
  // framebuffer object.
  _sSceneManager* manager(unsigned long slot, bool withCamera = true) {
    auto* m = new _sSceneManager;
    m->initialize(slot);
    if (withCamera) m->attachCamera(&_camera);
    _managers.push_back(m);
    return m;
  }
  _sModel* model(_sSceneDatabase* db) {
    auto* m = new _sStandardModel;
    m->initialize(db, 0);
    // Handed over by address, so the matrix is a member that outlives the models deleted in
    // TearDown.
    m->entryWorldMatrix(&_world);
    _models.push_back(m);
    return m;
  }
  // One frame of every begun manager.
  static void frame() { _sScene::execute(); }

  _sCamera _camera;
  _sLight _light;
  // The identity for every model: vertex positions are world positions, except in a screen-space
  // shape.
  _sMatrix34 _world = _sMatrix34::unit;
  std::vector<Bytes> _images;
  std::vector<_sModel*> _models;
  std::vector<_sSceneManager*> _managers;
  std::vector<_sSceneFrameBuffer*> _frames;
  std::vector<_sTexture*> _textures;
  mesa_test::SceneGraphics _graphics;
};

using SceneManagerOnMesa = SceneRender;

TEST_F(SceneManagerOnMesa, TheLitQuadIsDrawnThroughManagerFive) {
  up();
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  _sSceneManager* m = manager(5);
  _sModel* quad = model(db);
  m->beginPacketList();
  m->addModel(quad);
  frame();
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), litTexel(mkscenedb::kQuadLitTexel, 1.0f, 0.5f)));
  EXPECT_TRUE(near(readPixel(2, 2), rgbaOf(kClear), 1));
  EXPECT_TRUE(near(readPixel(kWidth - 3, kHeight - 3), rgbaOf(kClear), 1));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The frame must leave the model unqueued; the fog test adds one model again in frame after
  // frame.
  EXPECT_EQ(quad->getFlags() & _sModel::kFLAG_QUEUED, 0u);
  // The list was drawn and emptied: an unbegun manager draws nothing the next frame.
  glClearColor(0, 0, 0, 1);
  // Black is painted by hand so that a leftover picture cannot pass for a new one. It must survive
  // exactly: neither the quad nor the manager's own clear may touch it.
  glClear(GL_COLOR_BUFFER_BIT);
  frame();
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), {0, 0, 0, 255}, 0));
}

TEST_F(SceneManagerOnMesa, AManagerDrawingIntoAFramebufferObjectFeedsATexture) {
  up();
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  auto renderTexture = [&]() {
    _sTexture* t = schema_test::make<_sTexture>();
    _sScene::createRenderTexture(t, 64, 64, _sScene::kTEXTUREFORMAT_RGBA8);
    _textures.push_back(t);
    return t;
  };
  // Two textures: one is the framebuffer object's target, the other receives the copy. The quad
  // samples the copy, so the test fails if the copying step is left out.
  _sTexture* attached = renderTexture();
  _sTexture* copy = renderTexture();
  auto* fb = new _sSceneFrameBuffer;
  _frames.push_back(fb);
  _sSceneFrameBuffer::Param p;
  p.ulWidth = 64;
  p.ulHeight = 64;
  p.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
  p.ucDepthBits = 24;
  p.bUseFBO = true;
  p.pColorTexture = attached;
  ASSERT_TRUE(fb->initialize(&p));
  // Checked apart from initialize, so that the test cannot pass by way of some other kind of
  // buffer.
  ASSERT_TRUE(fb->isFrameBufferObject());

  _sSceneManager* off = manager(7, false);
  off->attachFrameBuffer(fb);
  _sScreenCoord v;
  // Read after attaching: the frame height must be the framebuffer object's 64, not the window's
  // 480.
  off->getViewport(&v);
  EXPECT_EQ(v.slFrameHeight, 64);
  v.slWidth = 64;
  v.slHeight = 64;
  off->setViewport(&v);
  // Manager 7 gets no model, so this opaque green is all the copy can contain.
  off->setBackgroundColor(_sColor8{0xFF00FF00u});
  off->attachColorBuffer(copy);
  // The quad's state samples the copy.
  db->getState(0)->texture.set(0, copy);

  _sSceneManager* m = manager(5);
  // Manager 5 is begun before manager 7 but must be drawn after it, or its quad would sample a
  // copy not yet filled. The order therefore cannot come from the begin calls.
  m->beginPacketList();
  m->addModel(model(db));
  off->beginPacketList();
  frame();
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), litTexel(0xFF00FF00u, 1.0f, 0.5f)));
  EXPECT_TRUE(near(readPixel(2, 2), rgbaOf(kClear), 1));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneManagerOnMesa, TheRestartIndexCutsAStrip) {
  up(true);
  // Two squares side by side in one strip, 0xFFFF between them.
  _sSceneDatabase* db = loadLit([](_sSceneDatabase* made) {
    _sSerial::_sGeometry* g = made->getGeometry(0);
    auto* vertices = static_cast<_sSerial::_sVertexArrayPNT*>(g->vertexArray);
    vertices->setVertexNumber(8);
    // Fetched after the resize, since growing the array may move its buffer.
    auto* v = static_cast<_sSerial::_sVertexPNT*>(vertices->getBuffer());
    // The squares leave x from -0.1 to 0.1 empty, around the point the camera looks at.
    const float x[2][2] = {{-0.9f, -0.1f}, {0.1f, 0.9f}};
    for (int q = 0; q < 2; ++q) {
      // Bottom left, bottom right, top left, top right: strip order, with the first triangle
      // counter-clockwise seen from the camera.
      const float corner[4][2] = {{x[q][0], -0.5f}, {x[q][1], -0.5f}, {x[q][0], 0.5f}, {x[q][1], 0.5f}};
      for (int i = 0; i < 4; ++i) {
        v[q * 4 + i].position = {corner[i][0], corner[i][1], 0.0f};
        v[q * 4 + i].normal = {0.0f, 0.0f, 1.0f};
        v[q * 4 + i].uv0 = {0.5f, 0.5f};
      }
    }
    // The geometry's own counts do not follow the array and are set by hand: 8 vertices of 32
    // bytes, three floats each for position and normal and two for uv, make 256.
    g->vertexNumber = 8;
    g->vertexSize = 8 * 32;
    _sSerial::_sDisplayList* list = made->getDisplayList(0);
    const unsigned short indices[9] = {0, 1, 2, 3, 0xFFFF, 4, 5, 6, 7};
    list->index.setArraySize(9);
    for (int i = 0; i < 9; ++i) list->index._pData[i] = indices[i];
    // The restart index counts as an index, 4 + 1 + 4 = 9, but not as a vertex: the highest vertex
    // used stays 7.
    list->primitiveList[0]->indexNumber = 9;
    list->primitiveList[0]->endNumber = 7;
  });
  ASSERT_NE(db, nullptr);
  _sSceneManager* m = manager(5);
  m->beginPacketList();
  m->addModel(model(db));
  frame();
  const Rgba lit = litTexel(mkscenedb::kQuadLitTexel, 1.0f, 0.5f);
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), rgbaOf(kClear), 1)) << "the gap";
  // Taking the camera's 1.0 as a vertical angle in radians, half the height is 2 x tan 0.5, about
  // 1.09 units for 240 pixels. Column 200 is then x = -0.55 and column 440 x = 0.55, each inside
  // its square.
  EXPECT_TRUE(near(readPixel(200, kHeight / 2), lit));
  EXPECT_TRUE(near(readPixel(440, kHeight / 2), lit));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneManagerOnMesa, FogAtItsFarDistanceIsTheFogColour) {
  up();
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  _sSceneManager* m = manager(5);
  _sModel* quad = model(db);
  // The quad lies 2 in front of the camera.
  m->setFog(_sScene::kFOGKIND_LINEAR, 0.0f, 1.0f, 2.0f, _sColor8{0xFFFF0000u});
  m->beginPacketList();
  m->addModel(quad);
  frame();
  // At distance 2 the linear factor has far - distance = 2 - 2 = 0 on top, so nothing of the
  // quad's colour is left, whatever the near distance.
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), {255, 0, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Fog off again: the quad's own colour.
  m->setFogType(_sScene::kFOGKIND_NONE);
  // The list was emptied by the frame before, so each frame begins it and adds the model again.
  m->beginPacketList();
  m->addModel(quad);
  frame();
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), litTexel(mkscenedb::kQuadLitTexel, 1.0f, 0.5f)));
  // A model that takes no fog draws its colour in a fogged manager.
  m->setFog(_sScene::kFOGKIND_LINEAR, 0.0f, 1.0f, 2.0f, _sColor8{0xFFFF0000u});
  quad->enableUseFog(false);
  m->beginPacketList();
  m->addModel(quad);
  frame();
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), litTexel(mkscenedb::kQuadLitTexel, 1.0f, 0.5f)));
}

TEST_F(SceneManagerOnMesa, AScreenSpaceShapeIsPlacedInViewportPixels) {
  up();
  // The top-left quarter of the viewport, at depth 0.5.
  _sSceneDatabase* db = loadLit([](_sSceneDatabase* made) {
    auto* v = static_cast<_sSerial::_sVertexPNT*>(made->getGeometry(0)->vertexArray->getBuffer());
    // In pixels with y downwards this strip turns the other way round from one given in world
    // space with y up; it must be drawn all the same.
    const float corner[4][2] = {{0, 0}, {320, 0}, {0, 240}, {320, 240}};
    // Only the positions change; normals and uv stay the quad's, so the lit colour can still be
    // predicted.
    for (int i = 0; i < 4; ++i) v[i].position = {corner[i][0], corner[i][1], 0.5f};
    made->getShapeHeader(0)->flag |= _sSerial::_sShapeHeader::kFLAG_SCREEN_SPACE;
  });
  ASSERT_NE(db, nullptr);
  _sSceneManager* m = manager(5);
  m->beginPacketList();
  m->addModel(model(db));
  frame();
  const Rgba lit = litTexel(mkscenedb::kQuadLitTexel, 1.0f, 0.5f);
  // GL rows count from the bottom: the top-left quarter is rows 240 to 479.
  EXPECT_TRUE(near(readPixel(1, kHeight - 2), lit)) << "x 0 is the left edge, y 0 the top";
  // Three pixels two steps from the corner at (320, 240). Row 242 from the bottom is row 237 from
  // the top, inside; column 322 is past the right edge, and row 238, 241 from the top, is below
  // the lower one.
  EXPECT_TRUE(near(readPixel(318, 242), lit));
  EXPECT_TRUE(near(readPixel(322, 242), rgbaOf(kClear), 1));
  EXPECT_TRUE(near(readPixel(318, 238), rgbaOf(kClear), 1));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Draws a 20 x 20 pixel square at the centre of the viewport with the constant-colour shader,
// in the direct-render state the callback packet set up.
void drawSquare(void*) {
  _sRender::setMaterialColor({1.0f, 1.0f, 0.0f, 1.0f});
  _sRender::loadShader(0x2ul, 0);
  // Static, because GL is given its address and reads the corners at the draw call.
  static const float square[4][3] = {{310, 230, 0.5f}, {330, 230, 0.5f}, {310, 250, 0.5f}, {330, 250, 0.5f}};
  // With a buffer bound, GL would take the pointer below as an offset into that buffer instead of
  // an address in memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  _sRender::setVertexAttr(_sShaderManager::getVertexAttr(), 0x1, 12, const_cast<float*>(&square[0][0]));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // Leaves no attribute pointing at this array for the draws that follow.
  _sRender::unsetVertexAttr();
}

TEST_F(SceneManagerOnMesa, ACallbackOfTypeZeroDrawsIn2DAfterThe3D) {
  up();
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  _sSceneManager* m = manager(5);
  m->beginPacketList();
  m->addCallBack(0, drawSquare, nullptr);  // queued first, drawn after the model
  m->addModel(model(db));
  frame();
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), {255, 255, 0, 255}));
  // Column 350 is outside the square, which ends at 330, but on the quad: the callback adds to the
  // 3D picture and does not replace it.
  EXPECT_TRUE(near(readPixel(kWidth / 2 + 30, kHeight / 2), litTexel(mkscenedb::kQuadLitTexel, 1.0f, 0.5f)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneManagerOnMesa, AHostileStateDrawsWithoutAnError) {
  up();
  _sSceneDatabase* db = loadLit([](_sSceneDatabase* made) {
    _sSerial::_sState* s = made->getState(0);
    s->fillType = 200;
    s->cullMode = 200;
    s->blendMode = 200;
    s->blendDst = 200;
    _sTexture* t = s->getTexture(0);
    s->texture.setArraySize(40);
    // Every slot names the same texture, so its bad wrap and filter values are met whichever slot
    // is used.
    for (int i = 0; i < 40; ++i) s->texture.set(i, t);
    t->wrapU = 200;
    t->minFilter = 200;
    t->magFilter = 200;
    _sSerial::_sPrimitiveList* run = made->getDisplayList(0)->primitiveList[0];
    run->primitiveType = 200;
    made->getDisplayList(0)->createPrimitiveList(2);
    // Each run has one fault only. This one has a sound range and an unknown primitive type; the
    // second has a known type and a range of 4000 indices that runs far past the quad's.
    made->getDisplayList(0)->primitiveList[0]->primitiveType = 200;
    made->getDisplayList(0)->primitiveList[0]->indexNumber = 4;
    made->getDisplayList(0)->primitiveList[0]->endNumber = 3;
    _sSerial::_sPrimitiveList* past = made->getDisplayList(0)->primitiveList[1];
    past->primitiveType = _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
    past->indexStart = 2;
    past->indexNumber = 4000;
    past->endNumber = 3;
  });
  ASSERT_NE(db, nullptr);
  _sSceneManager* m = manager(5);
  m->beginPacketList();
  m->addModel(model(db));
  frame();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(near(readPixel(kWidth / 2, kHeight / 2), rgbaOf(kClear), 1)) << "neither run drawn";
}

TEST_F(SceneManagerOnMesa, OcclusionQueriesCountSamplesAndEndWhenNothingIsDrawn) {
  up();
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  _sSceneManager* skipped = manager(9);
  skipped->setOcclusionQuery(true);
  // Its packets are not executed, yet its query must still be closed: GL raises an error when a
  // query of the same target begins while another is active.
  skipped->setEnableExecutePacket(false);
  skipped->beginPacketList();
  skipped->addModel(model(db));
  _sSceneManager* m = manager(5);
  m->setOcclusionQuery(true);
  m->beginPacketList();
  m->addModel(model(db));
  frame();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no query begun inside another";
  EXPECT_EQ(skipped->getOcclusionResult(), 0u);
  // A loose lower bound, since the exact number of samples depends on rasterisation.
  EXPECT_GT(m->getOcclusionResult(), 1000u);
  m->setOcclusionQuery(false);
  // With queries off the result reads 0, although the last count was not.
  EXPECT_EQ(m->getOcclusionResult(), 0u);
}

}  // namespace
