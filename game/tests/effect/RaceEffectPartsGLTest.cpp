// The race effects' parts on the tests' Mesa with the renderer set up whole: a world sprite and
// a topmost sprite drawn where they belong, the tyre-mark strip darkening the road under it,
// and a crow whose wing beat changes the picture between frames, read back by pixels; and the
// race lighter over the real renderer: the shadow casters it places.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/effect/BlackMark.h"
#include "game/effect/Crow.h"
#include "game/effect/SpriteArray.h"
#include "game/effect/SwitchModel.h"
#include "game/effect/TopmostSpriteArray.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/tests/effect/LighterWorld.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/tests/particles/ParticleMesaFixture.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using _sSerial::_sVector3d;

class RaceEffectPartsOnMesa : public particle_test::ParticleScreenMesa {
protected:
  std::vector<uint8_t> frame(const _sSerial::_sColor8& clear, const std::function<void()>& draw) {
    main_->setBackgroundColor(clear);
    std::vector<uint8_t> rgba = mainPassFrame(draw);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  // A database of the data tree's effects, written and read as the game reads it.
  _sSerial::_sSceneDatabase* load(_sSerial::_sSceneDatabase* made, const std::string& name) {
    const std::string file = temp_.file("data/TEST/" + name + ".zfo");
    EXPECT_TRUE(mkscenedb::writeDatabase(made, file));
    _sSerial::_sSceneDatabase* db = _sSerial::_sSceneDatabase::createFromFile(file.c_str(), 0, 0);
    EXPECT_NE(db, nullptr);
    if (db != nullptr) loaded_.push_back(db);
    return db;
  }
  void TearDown() override {
    for (_sSerial::_sSceneDatabase* db : loaded_) db->destroy();
    ParticleScreenMesa::TearDown();
  }

  std::vector<_sSerial::_sSceneDatabase*> loaded_;
};

// A grey sprite in the scene at (-3, 0, 0) and a topmost one on the screen point of (3, 0, 0),
// both added onto the black clear colour; between them and around them the clear colour stays.
TEST_F(RaceEffectPartsOnMesa, SpritesAreDrawnWhereTheyBelong) {
  cSpriteArray world;
  cTopmostSpriteArray top;
  world.initialize(white_, 4);
  top.initialize(white_, 4);
  const cSpriteArray::sSprite a = {-3, 0, 0, 1.0f, 0, 0, 1, 1, 0xFF808080u};
  const cSpriteArray::sSprite b = {3, 0, 0, 1.0f, 0, 0, 1, 1, 0xFF606060u};
  ASSERT_TRUE(world.addSprite(&a));
  ASSERT_TRUE(top.addSprite(&b));
  const std::vector<uint8_t> rgba = frame(_sSerial::_sColor8::fromARGB(255, 0, 0, 0), [&] {
    world.draw(main_, true);
    top.draw(main_, true);
  });
  const _sVector3d pa = screenOf({-3, 0, 0});
  const _sVector3d pb = screenOf({3, 0, 0});
  EXPECT_NEAR(at(rgba, pa.x, pa.y).r, 0x80, 6);
  EXPECT_NEAR(at(rgba, pa.x, pa.y).g, 0x80, 6);
  EXPECT_NEAR(at(rgba, pb.x, pb.y).r, 0x60, 6);
  // Half a unit either way at depth 10 is this many pixels.
  const float half = 0.5f / (10.0f * std::tan(0.5f)) * kH * 0.5f;
  EXPECT_NEAR(at(rgba, pa.x + half * 0.8f, pa.y).r, 0x80, 6) << "inside the square";
  EXPECT_EQ(at(rgba, pa.x + half * 1.3f, pa.y).r, 0) << "outside it";
  EXPECT_NEAR(at(rgba, pb.x, pb.y - half * 0.8f).r, 0x60, 6);
  EXPECT_EQ(at(rgba, pb.x, pb.y - half * 1.3f).r, 0);
  EXPECT_EQ(at(rgba, kW / 2.0f, kH / 2.0f).r, 0) << "between them";
  EXPECT_EQ(world.getSpriteNumber(), 0u);
}

// A frozen tyre mark across the road in view: darker than the grey road under it, the road
// beside it untouched.
TEST_F(RaceEffectPartsOnMesa, TheTyreMarkStripDarkensTheRoadUnderIt) {
  camera_ = particle_test::makeCamera({0, 8, 8}, {0, 0, 0}, 1.0f, static_cast<float>(kW) / kH, 0.5f, 100.0f);
  cBlackMark marks;
  marks.initialize(white_);
  for (int i = 0; i <= 8; ++i) {
    const float x = -4.0f + static_cast<float>(i);
    marks.addPoint(0, {x, 0, 0.02f * static_cast<float>(i * i)}, 1.0f, &camera_);
  }
  marks.addPoint(0, {5, 0, 1.4f}, 0.0f, &camera_);
  ASSERT_GT(marks.getStaticMark(0).ulCount, 2u) << "frozen";
  const std::vector<uint8_t> rgba = frame(_sSerial::_sColor8::fromARGB(255, 128, 128, 128), [&] { marks.draw(10); });
  const Rgb on = at(rgba, screenOf({0, 0, 0.32f}).x, screenOf({0, 0, 0.32f}).y);
  const Rgb beside = at(rgba, screenOf({0, 0, 3}).x, screenOf({0, 0, 3}).y);
  EXPECT_LT(on.r, 100) << "darkened";
  EXPECT_NEAR(beside.r, 128, 2);
}

// The crow's model shows one wing-beat frame at a time: the frame after the next update is
// another shape header, and the picture changes with it.
TEST_F(RaceEffectPartsOnMesa, ACrowsShapeHeaderChangesBetweenFrames) {
  camera_ = particle_test::makeCamera({0, 0.3f, 1.6f}, {0, 0, 0}, 1.0f, static_cast<float>(kW) / kH, 0.1f, 100.0f);
  _sSerial::_sSceneDatabase* db = load(mkscenedb::makeCrowDatabase(), "crow");
  ASSERT_NE(db, nullptr);
  renderer_->getShaderDriverManager()->attachShaderDriver(db, nullptr);
  cCrow crow;
  crow.initialize(db);
  crow.mtxWorld = _sSerial::_sMatrix34::unit;
  const _sSerial::_sShapeHeader* first = crow.pSwitchModel->getShapeHeader();
  auto drawn = [&] {
    return frame(_sSerial::_sColor8::fromARGB(255, 200, 200, 200), [&] { crow.draw(main_); });
  };
  const std::vector<uint8_t> before = drawn();
  crow.update({0, 0, 0}, {100, 100, 100});
  crow.update({0, 0, 0}, {100, 100, 100});
  crow.update({0, 0, 0}, {100, 100, 100});
  crow.mtxWorld = _sSerial::_sMatrix34::unit;
  EXPECT_EQ(crow.pSwitchModel->getShapeHeaderIndex(), 3u);
  EXPECT_NE(crow.pSwitchModel->getShapeHeader(), first);
  EXPECT_EQ(crow.pSwitchModel->getShapeHeader(), db->getShapeHeader(3));
  const std::vector<uint8_t> after = drawn();
  int dark = 0, changed = 0;
  for (size_t i = 0; i < before.size(); i += 4) {
    dark += before[i] < 150 ? 1 : 0;
    changed += std::abs(static_cast<int>(before[i]) - static_cast<int>(after[i])) > 40 ? 1 : 0;
  }
  EXPECT_GT(dark, 200) << "the crow is drawn";
  EXPECT_GT(changed, 50) << "its wings moved";
  renderer_->getShaderDriverManager()->detachShaderDriver(db);
}

// The lighter over the game renderer set up whole.
class RaceLighterOnMesa : public renderer_test::RendererFixture, public lighter_test::LighterParts {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _sPrimitive::initializeWorkBuffer(1 << 16, 64);
    setUpParts();
  }
  void TearDown() override {
    if (started_) {
      tearDownParts();
      _sPrimitive::terminateWorkBuffer();
    }
    RendererFixture::TearDown();
  }
};

// Night: every car's shadow caster stands at the car; by day only the focus car's.
TEST_F(RaceLighterOnMesa, ShadowCastersFollowTheCars) {
  renderer_->setShadowCasterPos(1, {9, 9, 9});
  lighter_.updateShadowCaster(&scene_);
  EXPECT_TRUE(lighter_test::near(renderer_->getShadowCasterPos(0), states_[0].position));
  EXPECT_TRUE(lighter_test::near(renderer_->getShadowCasterPos(1), {9, 9, 9})) << "by day";
  recondition(lighter_test::kNight);
  lighter_.updateShadowCaster(&scene_);
  EXPECT_TRUE(lighter_test::near(renderer_->getShadowCasterPos(1), states_[1].position));
}

}  // namespace
