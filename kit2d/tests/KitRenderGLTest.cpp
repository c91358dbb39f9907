// The render layer on the tests' Mesa under Xvfb, read back before the swap: textured quads
// with kit blend codes 3 and 4 over a grey clear, camera-facing particles of a known colour,
// the lit square as a 3D object (the filter colour halving it, the spin motion turning it),
// and a camera resource of camera id 1 framing a quad on scene manager 3.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "animation/AnimDatabase.h"
#include "animation/SceneObject.h"
#include "engine/scene/zirn_light.h"
#include "engine/tests/MesaFixture.h"
#include "kit2d/render/kf_particle_billboard.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitMesaSupport.h"
#include "kormelin/Serializer.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/peluwriter/PeluWriter.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using mesa_test::readPixel;
using mesa_test::Rgba;

constexpr int kSize = 64;
constexpr unsigned kDefaultManager = 1;
const Rgba kGrey = {0x80, 0x80, 0x80, 0xFF};

bool isGrey(const Rgba& p) { return p.r == kGrey.r && p.g == kGrey.g && p.b == kGrey.b; }

class KitRenderOnMesa : public kitmesa_test::KitMesaFramework {
protected:
  KitRenderOnMesa() : KitMesaFramework({kSize, kSize, "kit render test", 1u << 18, 256, kGrey}) {}
  void SetUpOnWindow() override {
    XolContainer::Init(64);
    manager_ = newManager(kDefaultManager, &camera_);
    ortho();
    ASSERT_NE(XolEnv::createXolEnv(manager_, true, 0), nullptr);
  }
  void TearDown() override {
    XolEnv::TerminateXolEnv();
    XolContainer::DeleteAll();
    XolContainer::Init(0);
    pelu::AnimDatabase::terminate();
    KitMesaFramework::TearDown();
    databases_.clear();  // released with the scene
  }

  // A frame: every manager's list begun, the kit's environment selected with its callback,
  // draw() queues, the scene executes.
  template <class Draw>
  void frame(unsigned environment, Draw draw) {
    for (_sSceneManager* m : managers_) m->beginPacketList();
    XolEnv::setCurrent(environment);
    g_pEnv->AddCallback();
    draw();
    _sScene::execute();
    EXPECT_EQ(g_pEnv->_primitiveCount, 0u) << "the callback retired the packets";
  }
  _sSerial::_sSceneDatabase* loaded(_sSerial::_sSceneDatabase* made) {
    images_.push_back(scenedb_test::image(made));
    made->unlink();
    _sSerial::_sSceneDatabase* db = scenedb_test::load(images_.back());
    if (db != nullptr) databases_.push_back(db);
    return db;
  }
  // A database of one white 4 x 4 texture: the vertex colours show as they are (the engine's
  // textured vertex format samples its texture).
  _sSerial::_sSceneDatabase* white() {
    _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("white");
    const ddswriter::Bytes dds =
        ddswriter::bgra8File(ddswriter::bgra8(4, 4, 1), [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    mkscenedb::addTexture(db, "white", mkscenedb::addTextureImage(db, "white.dds", &dds), 4, 4, true);
    return loaded(db);
  }
  // A square of side 2 half centred at (x, y), white with the given alpha, textured 0 to 1.
  static void square(float x, float y, float half, uint8_t alpha) {
    const _sSerial::_sColor8 c = {static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu};
    const XolTextureVertex v[4] = {{x - half, y - half, 0, 0, 1, c},
                                   {x + half, y - half, 0, 1, 1, c},
                                   {x - half, y + half, 0, 0, 0, c},
                                   {x + half, y + half, 0, 1, 0, c}};
    XolPrimitiveSetTextureVertex(v, 4, 4, nullptr);
  }
  // The window pixel of a world point under the orthographic camera.
  static Rgba at(float x, float y) { return readPixel(kSize / 2 + static_cast<int>(x), kSize / 2 + static_cast<int>(y)); }

  _sSceneManager* manager_ = nullptr;
  std::vector<scenedb_test::Bytes> images_;
  std::vector<_sSerial::_sSceneDatabase*> databases_;
};

}  // namespace

TEST_F(KitRenderOnMesa, TexturedQuadsWithBlendCodesThreeAndFour) {
  _sSerial::_sSceneDatabase* db = loaded(mkscenedb::makeQuad(false));
  ASSERT_NE(db, nullptr);
  XolTexture texture(reinterpret_cast<QetChunk*>(db), false);
  frame(0, [&] {
    // Left: opaque, the texel as drawn. Middle: half alpha, blend 3. Right: half alpha, blend 4.
    XolPrimitiveSetType(kXolPrimitiveStrip2D, 0);
    XolPrimitiveSetTexture(&texture, 0);
    square(-20, 0, 6, 255);
    XolPrimitiveSetType(kXolPrimitiveStrip2D, 1);
    XolPrimitiveSetTexture(&texture, 0);
    XolPrimitiveSetBlendMode(kXolBlendAlpha);
    square(0, 0, 6, 128);
    XolPrimitiveSetTexture(&texture, 0);
    XolPrimitiveSetBlendMode(kXolBlendAdd);
    square(20, 0, 6, 128);
  });
  const Rgba texel = at(-20, 0);
  const Rgba alpha = at(0, 0);
  const Rgba added = at(20, 0);
  EXPECT_FALSE(isGrey(texel));
  EXPECT_NEAR(texel.r, 0x33, 2);
  EXPECT_NEAR(texel.g, 0x99, 2);
  EXPECT_NEAR(texel.b, 0xCC, 2);
  const auto mix = [](int src, int dst) { return (src * 128 + dst * 127) / 255; };
  const auto add = [](int src, int dst) { return std::min(255, dst + src * 128 / 255); };
  EXPECT_NEAR(alpha.r, mix(texel.r, kGrey.r), 2);
  EXPECT_NEAR(alpha.g, mix(texel.g, kGrey.g), 2);
  EXPECT_NEAR(alpha.b, mix(texel.b, kGrey.b), 2);
  EXPECT_NEAR(added.r, add(texel.r, kGrey.r), 2);
  EXPECT_NEAR(added.g, add(texel.g, kGrey.g), 2);
  EXPECT_NEAR(added.b, add(texel.b, kGrey.b), 2);
  EXPECT_TRUE(isGrey(at(-30, 20))) << "the clear around them";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KitRenderOnMesa, CameraFacingParticlesOfAKnownColour) {
  KfParticleBillboardDesc d;
  std::memset(&d, 0, sizeof d);
  d.count = 1;
  d.lifetime = 100.0f;
  d.birthType = 2;
  d.v0[0] = 1.0f;  // ten pixels right after ten frames
  d.startSize = 8.0f;
  d.patternInterval = -1.0f;
  const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  std::memcpy(d.color0, green, sizeof green);
  std::memcpy(d.color1, green, sizeof green);
  std::memcpy(d.color3, green, sizeof green);
  std::vector<uint64_t> block(KfParticleBillboardCalcSize(&d) / 8 + 1);
  auto* sys = reinterpret_cast<KfParticleBillboard*>(block.data());
  KfParticleBillboardInit(sys, &d, 1);
  KfParticleBillboardCalculateOrbit(sys, 10.0f, nullptr);
  ASSERT_EQ(sys->liveCount, 1);
  _sSerial::_sSceneDatabase* db = white();
  ASSERT_NE(db, nullptr);
  XolTexture texture(reinterpret_cast<QetChunk*>(db), false);
  g_pEnv->SetTexture(&texture, 0);
  frame(0, [&] {
    XolMatrixTranslateXYZ(0.0f, -12.0f, 0.0f);  // the current matrix moves the centre
    XolParticleBillboardDraw(sys);
    XolMatrixUnit();
  });
  const Rgba p = at(10, -12);
  EXPECT_EQ(p.r, 0);
  EXPECT_EQ(p.g, 255);
  EXPECT_EQ(p.b, 0);
  EXPECT_TRUE(isGrey(at(10, -6))) << "a quad of 8: nothing 6 pixels above its centre";
  EXPECT_FALSE(isGrey(at(13, -15)));
  EXPECT_TRUE(isGrey(at(0, 0)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KitRenderOnMesa, TheFilterColourHalvesTheLitSquare) {
  perspective();
  mesa_test::lightFromTheFront(light_);
  _sSerial::_sSceneDatabase* db = loaded(mkscenedb::makeQuadLit());
  ASSERT_NE(db, nullptr);
  XolModel model(db, false);
  auto* object = new XolObject3D(&model, nullptr);
  ASSERT_EQ(object->_pSceneObject->_treeNum, 1u);
  frame(0, [&] { object->Draw(); });
  const Rgba plain = readPixel(kSize / 2, kSize / 2);
  ASSERT_FALSE(isGrey(plain));
  g_pEnv->_pAttribute->color = {0.5f, 0.5f, 0.5f, 1.0f};
  g_pEnv->_pAttribute->flags = kXolAttributeFilter;
  frame(0, [&] { object->Draw(); });
  const Rgba filtered = readPixel(kSize / 2, kSize / 2);
  EXPECT_NEAR(filtered.r, plain.r / 2, 2);
  EXPECT_NEAR(filtered.g, plain.g / 2, 2);
  EXPECT_NEAR(filtered.b, plain.b / 2, 2);
  object->Destroy();
  XolContainer::DeleteAll();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KitRenderOnMesa, TheSpinMotionAtFrameFiveUncoversACorner) {
  perspective();
  mesa_test::lightFromTheFront(light_);
  _sSerial::_sSceneDatabase* db = loaded(mkscenedb::makeQuadLit());
  ASSERT_NE(db, nullptr);
  pelu::AnimDatabase* spin = peluwriter::build(mkanimation::quadLitSpin(false));
  ASSERT_NE(spin, nullptr);
  XolModel model(db, false);
  XolMotion motion(spin);
  auto* object = new XolObject3D(&model, nullptr);
  const int corner = kSize / 2 + 11;  // just inside the unturned square's corner
  frame(0, [&] { object->Draw(); });
  EXPECT_FALSE(isGrey(readPixel(corner, corner))) << "unturned";
  object->SetMotion(&motion);
  object->SetFrameMotion(5.0f, nullptr);
  frame(0, [&] { object->Draw(); });
  EXPECT_TRUE(isGrey(readPixel(corner, corner))) << "turned 30 degrees";
  EXPECT_FALSE(isGrey(readPixel(kSize / 2, kSize / 2))) << "the centre keeps the square";
  object->Destroy();
  XolContainer::DeleteAll();
  spin->unlink();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KitRenderOnMesa, ACameraResourceOfIdOneFramesAQuadOnManagerThree) {
  _sSceneManager* three = newManager(3, nullptr);
  // The default manager draws nothing over manager 3's picture (a higher number is drawn
  // first, and manager 1 clears).
  manager_->setEnableClearColor(false);
  manager_->setEnableClearDepth(false);
  ASSERT_NE(XolEnv::createXolEnv(three, false, 1), nullptr);
  velkwriter::CameraResource cam;
  cam.cameraId = 1;
  cam.position[2] = 100.0f;
  cam.position[0] = cam.target[0] = 8.0f;  // looks 8 units right of the origin
  cam.upVector[1] = 1.0f;
  cam.perspective = false;
  cam.width = kSize;
  cam.height = kSize;
  const velkwriter::Bytes stream = velkwriter::cameraResourceStream(cam, "cam_three");
  kormelin::Serializer reader;
  auto* resource = velostra_zuvo::VelostraCameraResource::dynamicCast(reader.deserializeFromMemory(
      const_cast<unsigned char*>(stream.data()), static_cast<unsigned>(stream.size()),
      kormelin::Serializer::kBUFFER_TYPE_AUTO));
  ASSERT_NE(resource, nullptr);
  auto* camera = new XolCamera(resource);
  ASSERT_TRUE(XolEnv::get(3)->registCamera(reader.getDatabase()->getName().getText(), camera));
  ASSERT_NE(camera->_pCamera, nullptr);
  EXPECT_EQ(three->getAttachedCamera(), camera->_pCamera) << "attached as it was registered";
  _sSerial::_sSceneDatabase* db = white();
  ASSERT_NE(db, nullptr);
  XolTexture texture(reinterpret_cast<QetChunk*>(db), false);
  frame(3, [&] {
    XolPrimitiveSetType(kXolPrimitiveStrip2D, 0);
    XolPrimitiveSetTexture(&texture, 0);
    square(8 + 16, 16, 4, 255);  // 16 right of and 16 above the camera's target
  });
  const Rgba quad = readPixel(kSize / 2 + 16, kSize / 2 + 16);
  EXPECT_EQ(quad.r, 255);
  EXPECT_EQ(quad.g, 255);
  EXPECT_TRUE(isGrey(readPixel(kSize / 2 + 24, kSize / 2 + 16))) << "the square's own 8 pixels only";
  EXPECT_TRUE(isGrey(readPixel(kSize / 2 - 16, kSize / 2 + 16)));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(KitRenderOnMesa, ExecBlendModeSetsTheEngineBlendStateAtOnce) {
  struct Case {
    unsigned long code;
    GLint source, destination;
  };
  const Case cases[] = {{4, GL_SRC_ALPHA, GL_ONE},          {3, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                        {7, GL_ONE_MINUS_DST_COLOR, GL_ZERO}, {2, GL_ZERO, GL_DST_COLOR},
                        {9, GL_DST_ALPHA, GL_ONE},          {1, GL_SRC_COLOR, GL_ZERO}};
  for (const Case& c : cases) {
    g_pEnv->ExecBlendMode(c.code);
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, c.source) << c.code;
    EXPECT_EQ(destination, c.destination) << c.code;
  }
  // Codes without an entry leave the state as it was (code 1's).
  for (unsigned long code : {0ul, 10ul, 0x104ul}) {
    g_pEnv->ExecBlendMode(code);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    EXPECT_EQ(source, GL_SRC_COLOR) << code;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
