// The particle tests' Mesa fixture: the game renderer set up whole (RendererFixture), the
// frame's work buffer that the flushed strips go to, the strips drawing through the
// application's renderer seam as the renderer's entry sets it, a white 8 x 8 texture in a
// scene database of its own, and the main scene manager. ParticleScreenMesa adds a camera
// facing the origin, the main pass's viewport, the pixel of a read-back frame and the screen
// point of a world point.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/app/AppModules.h"
#include "game/renderer/RendererSeam.h"
#include "game/particles/Particles.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/tests/renderer/RendererFixture.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace particle_test {

class ParticleMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _sPrimitive::initializeWorkBuffer(1 << 20, 256);
    cAppModules::get().renderer.pSeam = sRendererAppModule_seam();
    _sSerial::_sSceneDatabase* made = mkscenedb::makeDatabase("white");
    const ddswriter::Bytes dds = ddswriter::bgra8File(
        ddswriter::bgra8(8, 8, 1), [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    _sSerial::_sTextureImage* image = mkscenedb::addTextureImage(made, "white.dds", &dds);
    mkscenedb::addTexture(made, "white", image, 8, 8, true);
    const std::string file = temp_.file("data/TEST/white.zfo");
    ASSERT_TRUE(mkscenedb::writeDatabase(made, file));
    db_ = _sSerial::_sSceneDatabase::createFromFile(file.c_str(), 0, 0);
    ASSERT_NE(db_, nullptr);
    ASSERT_GT(db_->getTextureNumber(), 0);
    white_ = db_->getTexture(0);
    main_ = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    ASSERT_NE(main_, nullptr);
  }
  void TearDown() override {
    cAppModules::get().renderer.pSeam = nullptr;
    if (db_ != nullptr) db_->destroy();
    if (started_) _sPrimitive::terminateWorkBuffer();
    RendererFixture::TearDown();
  }

  _sSerial::_sSceneDatabase* db_ = nullptr;
  _sSerial::_sTexture* white_ = nullptr;
  _sSceneManager* main_ = nullptr;
};

class ParticleScreenMesa : public ParticleMesa {
protected:
  // The renderer's design screen, which the main pass's viewport covers.
  static constexpr int kW = 1360;
  static constexpr int kH = 768;

  struct Rgb {
    int r, g, b;
  };

  // The eye 10 units out on +z looking at the origin, a field of view of 1 radian.
  void SetUp() override {
    ParticleMesa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera_ = makeCamera({0, 0, 10}, {0, 0, 0}, 1.0f, static_cast<float>(kW) / kH, 0.5f, 100.0f);
    main_->getViewport(&viewport_);
  }
  // The pixel at x and y from the top of a frame read back bottom row first.
  static Rgb at(const std::vector<uint8_t>& rgba, float x, float y) {
    const int ix = static_cast<int>(std::lround(x));
    const int iy = kH - 1 - static_cast<int>(std::lround(y));
    const uint8_t* p = &rgba[(static_cast<size_t>(iy) * kW + ix) * 4];
    return {p[0], p[1], p[2]};
  }
  // Where the camera puts a world point on the main pass's viewport.
  _sSerial::_sVector3d screenOf(const _sSerial::_sVector3d& p) const {
    const StreamView v(camera_);
    _sSerial::_sVector3d out;
    iParticles::getScreenPosition(p, 0, v.viewProj, v.projection, static_cast<float>(viewport_.slWidth),
                                  static_cast<float>(viewport_.slHeight), &out);
    return out;
  }

  _sScreenCoord viewport_;
};

}  // namespace particle_test
