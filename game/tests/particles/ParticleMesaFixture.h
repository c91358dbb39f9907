// The particle tests' Mesa fixture: the game renderer set up whole (RendererFixture), the
// frame's work buffer that the flushed strips go to, the strips drawing through the
// application's renderer seam as the renderer's entry sets it, a white 8 x 8 texture in a
// scene database of its own, and the main scene manager.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/AppModules.h"
#include "game/renderer/RendererSeam.h"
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

}  // namespace particle_test
