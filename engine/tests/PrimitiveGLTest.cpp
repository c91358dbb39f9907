// Immediate primitives and scene trees on the tests' Mesa under Xvfb, read back before the
// swap: a quad of each drawn vertex format through _sPrimitive on a manager (centre pixel and
// a golden hash of the frame, pinned to Mesa 22.3.6), the additive preset, a billboard pair
// from two camera positions, _sRender's overloads with a null texture and with two textures,
// the textured draws by pixels (their UV sets, scales and offsets), and "quad_lit" drawn through the tree of its skeleton.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "engine/tests/TestDisplay.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using namespace scenedb_test;

constexpr int kWidth = 64;
constexpr int kHeight = 64;

using mesa_test::readPixel;
using mesa_test::Rgba;

// FNV-1a over the whole frame's RGBA bytes.
uint32_t frameHash() {
  std::vector<unsigned char> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  uint32_t h = 2166136261u;
  for (unsigned char c : pixels) h = (h ^ c) * 16777619u;
  return h;
}

bool pinnedMesa() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::strstr(version, "Mesa 22.3.6") != nullptr;
}

class PrimitiveOnMesa : public SceneDatabaseFramework {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(graphics_.prepare(kWidth, kHeight, "primitive test"));
    ASSERT_TRUE(graphics_.up());
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    camera_.vPosition = {0, 0, 2};
    camera_.vInterest = {0, 0, 0};
    camera_.vUp = {0, 1, 0};
    camera_.vDirection = {0, 0, -1};
    camera_.setLookAt();
    camera_.setPerspective(1.0f, 1.0f, 0.5f, 100.0f);
    manager_ = new _sSceneManager;
    manager_->initialize(5);
    manager_->attachCamera(&camera_);
    manager_->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, 0x20, 0x40, 0x80));
  }
  void TearDown() override {
    delete tree_;
    tree_ = nullptr;
    if (manager_ != nullptr) {
      manager_->terminate();
      delete manager_;
      manager_ = nullptr;
    }
    light_.terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    SceneDatabaseFramework::TearDown();
    graphics_.down();
  }
  _sSceneDatabase* loadLit() {
    _sSceneDatabase* made = mkscenedb::makeQuadLit();
    images_.push_back(image(made));
    made->unlink();
    return load(images_.back());
  }

  _sCamera camera_;
  _sLight light_;
  _sSceneManager* manager_ = nullptr;
  _sTree* tree_ = nullptr;
  std::vector<Bytes> images_;
  mesa_test::SceneGraphics graphics_;
};

// A screen-space quad over the middle of the window in one format: an orange vertex colour, UVs
// 0 to 1 in both sets.
void queueQuad(uint32_t format, _sSerial::_sTexture* texture, uint8_t alpha = 255, bool blend = false,
               _sAttribute::BlendModeType preset = _sAttribute::kBLENDMODE_ALPHA) {
  const float x0 = 16, x1 = 48, y0 = 16, y1 = 48;
  const float pos[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  _sPrimitive p;
  ASSERT_TRUE(p.setup(_sScene::kPRIMITIVETYPE_QUADS, format, 4));
  uint8_t* out = static_cast<uint8_t*>(p.getVertexList());
  for (int i = 0; i < 4; ++i) {
    const float xyz[3] = {pos[i][0], pos[i][1], 0.5f};
    std::memcpy(out, xyz, 12);
    out += 12;
    if (format & 0x8) {
      // Orange: red 255 or 200, green 160, blue 80.
      const uint32_t c = _sSerial::_sColor8::fromARGB(alpha, static_cast<uint8_t>(i == 0 ? 255 : 200), 160, 80).ulColor;
      std::memcpy(out, &c, 4);
      out += 4;
    }
    for (uint32_t set : {0x20u, 0x40u}) {
      if ((format & set) == 0) continue;
      std::memcpy(out, uv[i], 8);
      out += 8;
    }
  }
  p.attribute.ulMatrixMode = 1;
  p.attribute.pTexture = texture;
  p.attribute.bEnableAlphaBlend = blend;
  p.attribute.uBlendMode = preset;
  _sScene::pSceneManagerList[5]->addPrimitive(&p);
}

TEST_F(PrimitiveOnMesa, EachDrawnFormatThroughAManager) {
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  _sSerial::_sTexture* texture = db->getTexture(0);
  const struct {
    uint32_t format;
    uint32_t hash;  // on Mesa 22.3.6
  } cases[] = {{0x1, 0x7b144dc5u}, {0x9, 0x67ebc499u}, {0x21, 0xaab31dc5u},
               {0x29, 0x8063adaau}, {0x61, 0xaab31dc5u}, {0x69, 0x8063adaau}};
  for (const auto& c : cases) {
    manager_->beginPacketList();
    queueQuad(c.format, (c.format & 0x20) != 0 ? texture : nullptr);
    _sScene::execute();
    const Rgba centre = readPixel(kWidth / 2, kHeight / 2);
    const Rgba corner = readPixel(2, 2);
    const uint32_t hash = frameHash();
    EXPECT_EQ(corner.b, 0x80) << "the background around it";
    EXPECT_NE(centre.b, 0x80) << std::hex << c.format;
    if (c.format == 0x9) {
      EXPECT_GT(centre.r, 190) << "the vertex colour's red";
      EXPECT_NEAR(centre.g, 160, 2);
      EXPECT_NEAR(centre.b, 80, 2);
    }
    if (pinnedMesa() && c.hash != 0) {
      EXPECT_EQ(hash, c.hash) << std::hex << c.format;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(PrimitiveOnMesa, AdditivePresetAddsTheSourceOverItsAlpha) {
  // The quad's own colour, unblended, then the same quad added onto the background.
  manager_->beginPacketList();
  queueQuad(0x29, nullptr, 128);
  _sScene::execute();
  const Rgba source = readPixel(kWidth / 2, kHeight / 2);
  manager_->beginPacketList();
  queueQuad(0x29, nullptr, 128, true, _sAttribute::kBLENDMODE_ADDITIVE);
  _sScene::execute();
  const Rgba added = readPixel(kWidth / 2, kHeight / 2);
  const Rgba background = {0x20, 0x40, 0x80, 255};
  auto add = [](int dst, int src) { return std::min(255, dst + (src * 128 + 127) / 255); };
  EXPECT_NEAR(added.r, add(background.r, source.r), 2);
  EXPECT_NEAR(added.g, add(background.g, source.g), 2);
  EXPECT_NEAR(added.b, add(background.b, source.b), 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PrimitiveOnMesa, BillboardPairCoversItsCentreFromTwoCameras) {
  // Two billboards on the vertical axis, seen from the front and from the side: their centres
  // project to the same pixels from both, and only a camera-facing rectangle covers them from
  // the side (a fixed one would be seen edge on).
  const _sSerial::_sBillboardVertexP pair[2] = {{0, 0.5f, 0, 0.6f, 0.6f}, {0, -0.5f, 0, 0.6f, 0.6f}};
  const _sSerial::_sVector3d eyes[2] = {{0, 0, 2}, {2, 0, 0}};
  // tan(0.5) x 2 is the half height seen at distance 2 with a field of view of 1 radian.
  const int offset = static_cast<int>(0.5f / (2.0f * std::tan(0.5f)) * (kHeight / 2));
  for (const auto& eye : eyes) {
    camera_.vPosition = eye;
    camera_.setLookAt();
    manager_->initializePacketList();
    manager_->beginPacketList();
    _sPrimitive::pSceneManagerCurrent = manager_;
    _sPrimitive::uColorCurrent = 0xFFFFFFFFu;
    _sPrimitive::drawPolyBillboard3D(pair, 2);
    _sPrimitive::pSceneManagerCurrent = nullptr;
    _sScene::execute();
    for (int y : {kHeight / 2 + offset, kHeight / 2 - offset}) {
      const Rgba centre = readPixel(kWidth / 2, y);
      EXPECT_EQ(centre.r, 255) << eye.x << " " << y;
      EXPECT_EQ(centre.b, 255) << eye.x << " " << y;
    }
    EXPECT_EQ(readPixel(kWidth / 2, kHeight / 2).b, 0x80) << "the gap between them";
    EXPECT_EQ(readPixel(1, 1).b, 0x80) << "the background around them";
  }
}

// The window as a flat 2D screen (y down, in pixels): no blending, culling or depth test.
void flat2D() {
  glViewport(0, 0, kWidth, kHeight);
  _sRender::setRenderTarget(nullptr, true, true);
  _sRender::set2DScreenMatrix();
  _sRender::setEnableAlphaBlend(false);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(0), _sScene::kCMPKIND_ALWAYS, false);
}

TEST_F(PrimitiveOnMesa, OverloadsBindTextureUnitsAndRestoreUVSets) {
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  _sSerial::_sTexture* texture = db->getTexture(0);
  _sRender::loadTexture(0, texture);
  ASSERT_NE(_sRender::bk_texture[0], 0u);
  flat2D();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const _sPolyVertexPCT quad[4] = {{16, 16, 0.5f, 0xFFFF0000u, 0, 0},
                                   {48, 16, 0.5f, 0xFFFF0000u, 1, 0},
                                   {48, 48, 0.5f, 0xFFFF0000u, 1, 1},
                                   {16, 48, 0.5f, 0xFFFF0000u, 0, 1}};
  _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_QUADS, 4, quad, nullptr);
  EXPECT_EQ(_sRender::bk_texture[0], 0u) << "a null texture disables unit 0";
  const Rgba drawn = readPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(drawn.r, 128) << "the red quad (0xFFFF0000) is there";
  EXPECT_EQ(drawn.g, 0);
  EXPECT_EQ(drawn.b, 0) << "red, not blue";
  EXPECT_EQ(readPixel(1, 1).r, 0) << "and only where it lies";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "and still draws";
  // Two textures: sets 0 and 1 while drawing, the textures' own sets afterwards.
  _sSerial::_sTexture* second = schema_test::make<_sSerial::_sTexture>();
  second->glTexture = texture->glTexture;
  second->glTarget = texture->glTarget;
  texture->uvSetIndex = 3;
  second->uvSetIndex = 2;
  const _sPolyVertexPCT2 two[3] = {{16, 16, 0.5f, 0xFFFFFFFFu, 0, 0, 0, 0},
                                   {48, 16, 0.5f, 0xFFFFFFFFu, 1, 0, 1, 0},
                                   {48, 48, 0.5f, 0xFFFFFFFFu, 1, 1, 1, 1}};
  _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_TRIANGLES, 3, two, texture, second);
  EXPECT_EQ(texture->uvSetIndex, 3);
  EXPECT_EQ(second->uvSetIndex, 2);
  const _sShaderConstant& k = _sRender::getShaderConstant();
  EXPECT_EQ(k.aUVSetIndex[0], 0);
  EXPECT_EQ(k.aUVSetIndex[1], 1);
  EXPECT_NE(_sRender::bk_texture[1], 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  second->glTexture = 0;
  second->unlink();
}

// Texels of a 2 x 2 texture (row 0 first) whose columns are yellow and magenta.
constexpr uint8_t kColumnTexels[4][4] = {{255, 255, 0, 255}, {255, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255}};

// A 2 x 2 RGBA texture of the given texels (row 0 first), sampled nearest, wrapped in a
// texture record; deleteTexelTexture gives both back.
_sSerial::_sTexture* texelTexture(const uint8_t (&texels)[4][4]) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  auto* t = schema_test::make<_sSerial::_sTexture>();
  t->glTexture = name;
  t->glTarget = GL_TEXTURE_2D;
  t->minFilter = t->magFilter = 0;  // nearest, as the binding sets it
  t->mipFilter = 3;
  return t;
}

void deleteTexelTexture(_sSerial::_sTexture* t) {
  const GLuint name = t->glTexture;
  glDeleteTextures(1, &name);
  t->glTexture = 0;
  t->unlink();
}

// The two-texture draws by pixels: the first texture varies by column and is read through UV
// set 0, which runs across the quad; the second varies by row and is read through set 1,
// which runs down it. Each quarter of the quad shows the product of its two texels (and of
// the vertex colour in the coloured layout); a wrong program, a swapped or shared UV set or a
// misread colour word shows in some quarter.
TEST_F(PrimitiveOnMesa, TwoTextureDrawsMultiplyBothTexturesThroughTheirOwnSets) {
  // Columns yellow, magenta; rows cyan, white.
  const auto& columns = kColumnTexels;
  const uint8_t rows[4][4] = {{0, 255, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
  _sSerial::_sTexture* first = texelTexture(columns);
  _sSerial::_sTexture* second = texelTexture(rows);
  first->uvSetIndex = 1;  // the draw reads set 0 for the first texture whatever it holds
  second->uvSetIndex = 0;
  flat2D();

  // The quad from (16, 16) to (48, 48) on the screen (y down); set 0 (x, 0.25), set 1 (0.25, y).
  const float corners[4][2] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
  auto across = [](float x) { return (x - 16) / 32; };
  const uint32_t colour = 0xFFC08040u;  // red 0xC0, green 0x80, blue 0x40
  _sPolyVertexPT2 plain[4];
  _sPolyVertexPCT2 coloured[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0], y = corners[i][1];
    plain[i] = {x, y, 0.5f, across(x), 0.25f, 0.25f, across(y)};
    coloured[i] = {x, y, 0.5f, colour, across(x), 0.25f, 0.25f, across(y)};
  }
  _sSerial::_sTexture* pair[2] = {first, second};
  const struct {
    const char* what;
    bool withColour;
    std::function<void()> draw;
  } cases[] = {
      {"positions and two sets, two textures",
       false, [&] { _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_QUADS, 4, plain, first, second); }},
      {"positions and two sets, a texture list",
       false, [&] { _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_QUADS, 4, plain, pair); }},
      {"with a colour, two textures",
       true, [&] { _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_QUADS, 4, coloured, first, second); }},
      {"with a colour, a texture list",
       true, [&] { _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_QUADS, 4, coloured, pair); }},
  };
  const int vertexColour[3] = {0xC0, 0x80, 0x40};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    c.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(first->uvSetIndex, 1) << "the texture's own set back";
    EXPECT_EQ(second->uvSetIndex, 0);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        // The quarter's centre on the screen; GL reads from the bottom.
        const int x = 24 + 16 * column, y = 24 + 16 * row;
        const Rgba got = readPixel(x, kHeight - 1 - y);
        const uint8_t* a = columns[column];
        const uint8_t* b = rows[2 * row];
        for (int k = 0; k < 3; ++k) {
          int want = a[k] * b[k] / 255;
          if (c.withColour) want = want * vertexColour[k] / 255;
          const int channel = k == 0 ? got.r : (k == 1 ? got.g : got.b);
          EXPECT_NEAR(channel, want, 2) << "quarter " << column << "," << row << " channel " << k;
        }
      }
    }
    EXPECT_EQ(readPixel(4, 4).r + readPixel(4, 4).g + readPixel(4, 4).b, 0) << "nothing outside the quad";
  }
  deleteTexelTexture(first);
  deleteTexelTexture(second);
}

// The one-texture draws take the texture's own UV scale and offset: a texture that shows only
// its right column (scale 0.5, offset 0.5 across) draws magenta over the whole quad.
TEST_F(PrimitiveOnMesa, OneTextureDrawsTakeTheTexturesUVScaleAndOffset) {
  const auto& columns = kColumnTexels;
  _sSerial::_sTexture* texture = texelTexture(columns);
  texture->uvScale = {0.5f, 1.0f};
  texture->uvOffset = {0.5f, 0.0f};
  flat2D();
  const float corners[4][2] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
  _sPolyVertexPT plain[4];
  _sPolyVertexPCT coloured[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0], y = corners[i][1], u = (x - 16) / 32, v = (y - 16) / 32;
    plain[i] = {x, y, 0.5f, u, v};
    coloured[i] = {x, y, 0.5f, 0xFFFFFFFFu, u, v};
  }
  const struct {
    const char* what;
    std::function<void()> draw;
  } cases[] = {
      {"positions and a set", [&] { _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_QUADS, 4, plain, texture); }},
      {"with a colour", [&] { _sRender::drawPrimitive(_sScene::kPRIMITIVETYPE_QUADS, 4, coloured, texture); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    c.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int x : {20, 28, 36, 44}) {
      const Rgba got = readPixel(x, kHeight / 2);
      EXPECT_EQ(got.r, columns[1][0]) << "at x " << x;
      EXPECT_EQ(got.g, columns[1][1]) << "at x " << x;
      EXPECT_EQ(got.b, columns[1][2]) << "at x " << x;
    }
  }
  deleteTexelTexture(texture);
}

TEST_F(PrimitiveOnMesa, TheLitQuadDrawnThroughItsTree) {
  _sSceneDatabase* db = loadLit();
  ASSERT_NE(db, nullptr);
  mesa_test::lightFromTheFront(light_);
  tree_ = new _sTree;
  tree_->initialize(manager_, db);
  ASSERT_NE(tree_->getNodeByName("quad_lit"), nullptr);
  EXPECT_EQ(tree_->getNodeNumber(_sNode::kMODEL_NODE), 1u);
  tree_->setEnableCulling(true);
  manager_->beginPacketList();
  tree_->update();
  tree_->addScene(static_cast<_sSceneManager*>(nullptr));
  EXPECT_EQ(manager_->getPacketNumber(), 1u);
  _sScene::execute();
  const Rgba centre = readPixel(kWidth / 2, kHeight / 2);
  EXPECT_NE(centre.b, 0x80) << "the quad covers the centre";
  EXPECT_EQ(readPixel(1, 1).b, 0x80) << "the background at the corner";
  // Moved out of view by its base, the culled tree queues nothing.
  tree_->mtxBase.m[0][3] = 50;
  manager_->beginPacketList();
  tree_->update();
  tree_->addScene(static_cast<_sSceneManager*>(nullptr));
  EXPECT_EQ(manager_->getPacketNumber(), 0u);
}

}  // namespace
