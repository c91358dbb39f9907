// The frame cycle on the tests' Mesa with the renderer set up whole: the passes a frame opens
// for each switch, the callbacks installed on them, and a quad queued on the main pass read back
// from the window through the glare and the final combine, or copied unchanged with the post
// effects off; and the texture uploads of a load step, alone and batched, read back from the
// window's alpha before the next frame.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/zirn_model.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/ModelObject.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/ResourceStorage.h"
#include "game/sequence/seam/DefaultAttract.h"
#include "game/tests/renderer/TestModelLoader.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/tests/renderer/RendererFixture.h"
#include "engine/scene/zirn_primitive.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using renderer_test::RendererFixture;

class RendererFrameOnMesa : public RendererFixture {
protected:
  void TearDown() override {
    model_.reset();
    RendererFixture::TearDown();
  }
  // The passes, 1 to 17, whose packet lists one frame's beginDraw opened.
  std::set<int> opened() {
    renderer_->beginUpdate(true);
    renderer_->endUpdate();
    renderer_->beginDraw();
    std::set<int> open;
    for (int n = 1; n <= 17; ++n) {
      const _sSceneManager* m = _sSceneManager::get(static_cast<unsigned long>(n));
      if (m != nullptr && m->isBeginPacketList()) open.insert(n);
    }
    return open;
  }
  // One frame with the quad on the main pass (and on the other passes given), the window read
  // back (row 0 at the bottom).
  std::vector<uint8_t> frame(std::vector<int> alsoOn = {}) {
    if (model_ == nullptr) {
      _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
      image_ = scenedb_test::image(made);
      made->unlink();
      db_ = scenedb_test::load(image_);
      EXPECT_NE(db_, nullptr);
      model_ = std::make_unique<_sStandardModel>();
      model_->initialize(db_, 0);
      model_->entryWorldMatrix(&world_);
    }
    _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    main->setViewportClearMode(true, true, main->getBackgroundColor());
    renderer_->beginUpdate(true);
    renderer_->endUpdate();
    renderer_->beginDraw();
    main->addModel(model_.get());
    for (int n : alsoOn) renderer_->getRenderPass(n)->addModel(model_.get());
    renderer_->endDraw();
    _sScene::execute();
    cRender::setRenderTarget(nullptr, false);
    std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return rgba;
  }
  const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * windowWidth() + x) * 4];
  }

  scenedb_test::Bytes image_;
  _sSerial::_sSceneDatabase* db_ = nullptr;
  std::unique_ptr<_sStandardModel> model_;
  _sSerial::_sMatrix34 world_ = _sSerial::_sMatrix34::unit;
};

TEST_F(RendererFrameOnMesa, ADefaultFrameOpensExactlyTheTabledPasses) {
  EXPECT_EQ(opened(), (std::set<int>{3, 5, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(RendererFrameOnMesa, EachSwitchOpensItsPass) {
  struct Case {
    const char* what;
    std::function<void(cRenderer&)> set;
    std::set<int> more, fewer;
  };
  const Case cases[] = {
      {"navigation map", [](cRenderer& r) { r.bDrawNaviMap = true; }, {1, 2}, {}},
      {"sub-window", [](cRenderer& r) { r.bDrawSubWindow = true; }, {8}, {}},
      {"CSG", [](cRenderer& r) { r.bDrawBored = true; }, {9}, {}},
      {"blend", [](cRenderer& r) { r.bDrawBlend = true; }, {7}, {}},
      {"back mirror", [](cRenderer& r) { r.bDrawBackMirror = true; }, {4}, {}},
      {"reduced", [](cRenderer& r) { r.bUseReducedPass = true; }, {6}, {}},
      {"snapshot", [](cRenderer& r) { r.snapshot(); }, {1}, {}},
      {"file snapshot", [](cRenderer& r) { r.snapshot((::testing::TempDir() + "frame_snapshot.dds").c_str()); }, {1}, {}},
      {"no car specular", [](cRenderer& r) { r.bDrawCarSpecularMap = false; }, {}, {12}},
  };
  const std::set<int> base = {3, 5, 10, 11, 12, 13, 14, 15, 16, 17};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cRenderer fresh;  // the switches' defaults, copied back after the case
    c.set(*renderer_);
    std::set<int> expected = base;
    expected.insert(c.more.begin(), c.more.end());
    for (int n : c.fewer) expected.erase(n);
    EXPECT_EQ(opened(), expected);
    // The frame runs (the 2D pass's end clears the snapshot requests); the next one starts
    // from closed lists.
    renderer_->endDraw();
    _sScene::execute();
    renderer_->bDrawNaviMap = fresh.bDrawNaviMap;
    renderer_->bDrawSubWindow = fresh.bDrawSubWindow;
    renderer_->bDrawBored = fresh.bDrawBored;
    renderer_->bDrawBlend = fresh.bDrawBlend;
    renderer_->bDrawBackMirror = fresh.bDrawBackMirror;
    renderer_->bUseReducedPass = fresh.bUseReducedPass;
    renderer_->bDrawCarSpecularMap = fresh.bDrawCarSpecularMap;
    EXPECT_FALSE(renderer_->isSnapshotRequested());
    EXPECT_FALSE(renderer_->isFileSnapshotRequested());
  }
}

TEST_F(RendererFrameOnMesa, TheCallbacksGoOnTheOpenPasses) {
  renderer_->beginUpdate(true);
  renderer_->endUpdate();
  renderer_->beginDraw();
  renderer_->endDraw();
  auto end = [&](int n) { return renderer_->getRenderPass(n)->getExecutePacketListEndCallback().first; };
  EXPECT_EQ(end(10), &cRenderer::_onEndMain);
  EXPECT_EQ(end(11), &cRenderer::_onEndRoadSpecular);
  EXPECT_EQ(end(12), &cRenderer::_onEndSpecularMap);
  EXPECT_EQ(end(7), nullptr) << "the blend pass is closed";
  EXPECT_EQ(renderer_->getRenderPass(3)->getExecutePacketListBeginCallback().first, &cRenderer::_onBegin2D);
  // Packet callbacks: 2 on the glare pass, 1 on main, 2 on each shadow pass, none on the
  // character shadow without packets, plus the sun's query on main.
  EXPECT_EQ(renderer_->getRenderPass(5)->getPacketNumber(), 2u);
  EXPECT_EQ(renderer_->getRenderPass(10)->getPacketNumber(), 1u);
  EXPECT_EQ(renderer_->getRenderPass(10)->getQueryPacketNumber(), 1u);
  for (int n : {14, 15, 16, 17}) EXPECT_EQ(renderer_->getRenderPass(n)->getPacketNumber(), 2u) << n;
  EXPECT_EQ(renderer_->getRenderPass(13)->getPacketNumber(), 0u);
  EXPECT_EQ(renderer_->getRenderPass(3)->getPacketNumber(), 1u);
  _sScene::execute();
}

TEST_F(RendererFrameOnMesa, WithThePostEffectsOffTheMainImageReachesTheWindowUnchanged) {
  renderer_->bEnablePostEffect = false;
  const std::vector<uint8_t> rgba = frame();
  const uint8_t* centre = at(rgba, 680, 384);
  const uint8_t* corner = at(rgba, 10, 10);
  EXPECT_NEAR(centre[0], 0x33, 2);
  EXPECT_NEAR(centre[1], 0x99, 2);
  EXPECT_NEAR(centre[2], 0xCC, 2);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[1], 0);
  EXPECT_EQ(corner[2], 0);
}

TEST_F(RendererFrameOnMesa, AQuadOnTheMainPassReachesTheWindowThroughTheFinalCombine) {
  const std::vector<uint8_t> rgba = frame();
  const uint8_t* centre = at(rgba, 680, 384);
  const uint8_t* corner = at(rgba, 10, 10);
  // The quad's colour with the glare of its bright pixels added: no channel darker, the hue kept.
  EXPECT_GE(centre[0] + 2, 0x33);
  EXPECT_GE(centre[1] + 2, 0x99);
  EXPECT_GE(centre[2] + 2, 0xCC);
  EXPECT_LT(centre[0], centre[1]);
  EXPECT_LT(centre[1], centre[2] + 1);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 30);
}

// The test model: the lit test quad loaded through a resource storage stepped by
// 10 ms a frame, with the file library's pass once per frame and the scene database made on the
// job pool, and then shows it through the renderer: queued into the main pass while its list is
// open, a metre ahead of the camera.
TEST_F(RendererFrameOnMesa, TheTestModelQueuesTheLitQuadIntoTheMainPass) {
  renderer_test::LoadingServices services;
  ASSERT_TRUE(services.start());
  services.startJobs(1);
  renderer_test::TestModelLoader startup;
  EXPECT_FALSE(startup.queueTestModel()) << "nothing loaded yet";
  EXPECT_EQ(startup.getTestModelStorage(), nullptr);
  startup.requestTestModel();
  const cResourceStorage* storage = startup.getTestModelStorage();
  ASSERT_NE(storage, nullptr);
  ASSERT_EQ(storage->getResources().size(), 1u);
  EXPECT_EQ(storage->getResources()[0]->getType(), cAsyncResource::kTYPE_SCENE_DATABASE);
  ASSERT_EQ(cResourceStorageManager::_pResourceStorageManager->getStorages().size(), 1u);
  EXPECT_EQ(cResourceStorageManager::_pResourceStorageManager->getStorages()[0], storage);
  // The read is queued in the first step; the bytes come with a later pass of the file library.
  EXPECT_FALSE(startup.updateTestModel());
  EXPECT_EQ(storage->getResources()[0]->getState(), cAsyncResource::kSTATE_READING);
  EXPECT_EQ(startup.getTestModel(), nullptr);
  int frames = 1;
  for (; frames < 20000 && !startup.updateTestModel(); ++frames) {
    renderer_test::LoadingServices::frame();
    usleep(50);
  }
  ASSERT_NE(startup.getTestModel(), nullptr) << "not made after " << frames << " frames";
  // A model object on the storage's database: one model per header, drawn from the object's
  // own copy of the header, with the driver manager's attachment on its materials.
  const cModelObject* object = startup.getTestModel();
  EXPECT_TRUE(object->isLoaded());
  EXPECT_EQ(object->getSceneDatabase(), storage->getSceneDatabase(renderer_test::TestModelLoader::kTestModelPath));
  ASSERT_EQ(object->getModels().size(), 1u);
  EXPECT_NE(object->getModels()[0]->getShapeHeader(), object->getSceneDatabase()->getShapeHeader(0))
      << "drawn from a private copy";
  EXPECT_GT(frames, 1) << "made in the frame that asked for it";
  EXPECT_FALSE(startup.isTestModelFailed());
  EXPECT_TRUE(startup.updateTestModel()) << "made once, kept";
  EXPECT_EQ(startup.getTestModelStorage(), storage) << "the storage keeps the database";
  EXPECT_FALSE(startup.queueTestModel()) << "the main pass is not open yet";
  _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  main->setViewportClearMode(true, true, main->getBackgroundColor());
  renderer_->bEnablePostEffect = false;
  renderer_->beginUpdate(true);
  renderer_->endUpdate();
  renderer_->beginDraw();
  const uint32_t before = main->getPacketNumber();
  ASSERT_TRUE(startup.queueTestModel());
  EXPECT_GT(main->getPacketNumber(), before);
  renderer_->endDraw();
  _sScene::execute();
  cRender::setRenderTarget(nullptr, false);
  std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
  glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const uint8_t* centre = at(rgba, 680, 384);
  const uint8_t* corner = at(rgba, 10, 10);
  EXPECT_GT(centre[0] + centre[1] + centre[2], corner[0] + corner[1] + corner[2] + 30);
  // The quad's texel is warm: red above green above blue.
  EXPECT_GT(centre[0], centre[2]);
  // Ahead of the camera at (0, 0, 2) looking at the origin: the quad stands at z = 1.
  const _sSerial::_sMatrix34& world = startup.getTestModelWorld();
  EXPECT_NEAR(world.m[0][3], 0.0f, 1e-5f);
  EXPECT_NEAR(world.m[2][3], 1.0f, 1e-5f);
  EXPECT_NEAR(world.m[2][2], 1.0f, 1e-5f) << "its normal back to the camera";
  startup.release();
  EXPECT_EQ(startup.getTestModelStorage(), nullptr);
  EXPECT_TRUE(cResourceStorageManager::_pResourceStorageManager->getStorages().empty())
      << "the storage left the manager";
  services.stop();
}

// A missing test model ends the loading for good: the storage completes with nothing, the
// loader asks no more and queues nothing; the blocking load answers false as well.
TEST_F(RendererFrameOnMesa, AMissingTestModelStopsLoading) {
  ASSERT_EQ(::unlink("./data/TEST/quad_lit.zfo"), 0);
  renderer_test::LoadingServices services;
  ASSERT_TRUE(services.start());
  services.startJobs(1);
  {
    renderer_test::TestModelLoader startup;
    EXPECT_FALSE(startup.updateTestModel());
    for (int i = 0; i < 20000 && startup.getTestModelStorage() != nullptr; ++i) {
      renderer_test::LoadingServices::frame();
      EXPECT_FALSE(startup.updateTestModel());
    }
    EXPECT_TRUE(startup.isTestModelFailed());
    EXPECT_EQ(startup.getTestModelStorage(), nullptr);
    startup.requestTestModel();
    EXPECT_EQ(startup.getTestModelStorage(), nullptr) << "a failed load is not retried";
    EXPECT_FALSE(startup.queueTestModel());
  }
  renderer_test::TestModelLoader blocking;
  EXPECT_FALSE(blocking.loadTestModel());
  EXPECT_TRUE(blocking.isTestModelFailed());
  blocking.release();
  services.stop();
}

// The 2D kit's demo screen: the default attract loop makes the binding (none was there), loads the
// demo through its storage, runs its trunk on the 2D pass, where the demo's camera frames the
// three squares, and on exit deletes the binding and gives the 2D pass its camera back.
TEST_F(RendererFrameOnMesa, TheDefaultAttractPlaysTheKitDemoOnThe2DPass) {
  ASSERT_TRUE(mkvelostra::writeKitDemo("./data"));
  // The immediate primitives' buffer, which the program's engine start makes.
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  renderer_test::LoadingServices services;
  ASSERT_TRUE(services.start());
  services.startJobs(1);
  _sSceneManager* pass2D = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  ASSERT_NE(pass2D, nullptr);
  _sCamera* own = pass2D->getAttachedCamera();
  ASSERT_EQ(ZuvoVelostraSystem::_pInstance, nullptr);
  {
    seqDefaultAttract startup;
    EXPECT_FALSE(startup.drawKitDemo()) << "nothing runs yet";
    startup.requestKitDemo();
    ASSERT_NE(startup.getKit(), nullptr) << "the binding is made when none exists";
    int frames = 0;
    for (; frames < 20000 && !startup.updateKitDemo(); ++frames) {
      renderer_test::LoadingServices::frame();
      usleep(50);
    }
    VelkTrunk* trunk = startup.getKitDemoTrunk();
    ASSERT_NE(trunk, nullptr) << "not running after " << frames << " frames";
    EXPECT_EQ(trunk->_sceneManagerId, static_cast<int32_t>(cRenderer::kSCENE_MANAGER_ID_2D));
    EXPECT_NE(pass2D->getAttachedCamera(), own) << "the demo's camera frames the 2D pass";
    renderer_->beginUpdate(true);
    renderer_->endUpdate();
    EXPECT_TRUE(startup.execKitDemo());
    renderer_->beginDraw();
    EXPECT_TRUE(startup.drawKitDemo());
    renderer_->endDraw();
    _sScene::execute();
    cRender::setRenderTarget(nullptr, false);
    std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The left square's top-left quarter is red, its bottom-right white (row 0 at the bottom).
    const int cx = windowWidth() / 2 - 400;
    const int cy = windowHeight() / 2;
    const uint8_t* red = at(rgba, cx - 32, cy + 32);
    const uint8_t* white = at(rgba, cx + 32, cy - 32);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 50);
    EXPECT_LT(red[2], 50);
    EXPECT_GT(white[0] + white[1] + white[2], 600);
    // The demo's notice falls due every 60 frames; the sequence counts it for the overlay.
    EXPECT_EQ(seqDefaultAttract::getKitNotices(), 0u);
    for (int f = 1; f <= 60; ++f) {
      EXPECT_TRUE(startup.execKitDemo());
      EXPECT_TRUE(startup.drawKitDemo());
    }
    EXPECT_EQ(seqDefaultAttract::getKitNotices(), 1u);
    startup.onExit(nullptr);
    EXPECT_EQ(startup.getKitDemoTrunk(), nullptr);
    EXPECT_EQ(ZuvoVelostraSystem::_pInstance, nullptr) << "the binding it made goes with it";
    EXPECT_EQ(pass2D->getAttachedCamera(), own);
  }
  // A binding made before is used and kept.
  ZuvoVelostraSystem* kit =
      ZuvoVelostraSystem::initialize(1, _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN), nullptr, 64);
  ASSERT_EQ(kit->addSceneManager(pass2D, nullptr, false, 1), 1);
  {
    seqDefaultAttract startup;
    EXPECT_TRUE(startup.loadKitDemo());
    EXPECT_EQ(startup.getKit(), kit);
    startup.onExit(nullptr);
    EXPECT_EQ(ZuvoVelostraSystem::_pInstance, kit);
  }
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  pass2D->attachCamera(own);
  services.stop();
  _sPrimitive::terminateWorkBuffer();
  _sPrimitive::resetCurrentState();
}

// Without the demo's files the demo fails for good and draws nothing.
TEST_F(RendererFrameOnMesa, TheDefaultAttractWithoutTheKitDemoRunsNoTrunk) {
  renderer_test::LoadingServices services;
  ASSERT_TRUE(services.start());
  services.startJobs(1);
  {
    seqDefaultAttract startup;
    for (int i = 0; i < 20000 && !startup.isKitDemoFailed(); ++i) {
      renderer_test::LoadingServices::frame();
      EXPECT_FALSE(startup.updateKitDemo());
    }
    EXPECT_TRUE(startup.isKitDemoFailed());
    EXPECT_EQ(startup.getKitDemoTrunk(), nullptr);
    EXPECT_FALSE(startup.execKitDemo());
    EXPECT_FALSE(startup.drawKitDemo());
  }
  EXPECT_EQ(ZuvoVelostraSystem::_pInstance, nullptr);
  services.stop();
}

// The blend pass's image is mixed into the main image by ucBlendAlpha: 0 leaves the main image,
// 255 replaces it. Both hold the quad; around it the main pass clears to black, the blend pass
// to (0, 0, 64).
TEST_F(RendererFrameOnMesa, TheBlendAlphaWeighsTheBlendImageIntoTheMain) {
  renderer_->bEnablePostEffect = false;
  renderer_->bDrawBlend = true;
  struct Case {
    uint8_t alpha;
    int r, g, b;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{255, 0, 0, 64}, Case{128, 0, 0, 32}}) {
    SCOPED_TRACE(static_cast<int>(c.alpha));
    renderer_->ucBlendAlpha = c.alpha;
    const std::vector<uint8_t> rgba = frame({cRenderer::kSCENE_MANAGER_ID_BLEND});
    const uint8_t* corner = at(rgba, 10, 10);
    EXPECT_NEAR(corner[0], c.r, 2);
    EXPECT_NEAR(corner[1], c.g, 2);
    EXPECT_NEAR(corner[2], c.b, 2);
    const uint8_t* centre = at(rgba, 680, 384);
    EXPECT_NEAR(centre[2], 0xCC, 2) << "the quad in both";
  }
}

// The shadow passes' colour-mask callbacks: the mask rides in the user pointer.
TEST_F(RendererFrameOnMesa, TheColorMaskCallbackWritesTheMaskItCarries) {
  struct Case {
    uintptr_t mask;
    bool r, g, b, a;
  };
  for (const Case c : {Case{cRenderer::kCOLOR_MASK_G, false, true, false, false},
                       Case{cRenderer::kCOLOR_MASK_R, true, false, false, false}, Case{0, false, false, false, false},
                       Case{cRenderer::kCOLOR_MASK_ALL, true, true, true, true}}) {
    cRenderer::_setColorMask(cRenderer::colorMaskData(c.mask));
    GLboolean m[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, m);
    EXPECT_EQ(m[0] == GL_TRUE, c.r) << c.mask;
    EXPECT_EQ(m[1] == GL_TRUE, c.g) << c.mask;
    EXPECT_EQ(m[2] == GL_TRUE, c.b) << c.mask;
    EXPECT_EQ(m[3] == GL_TRUE, c.a) << c.mask;
  }
}

// A load step's uploads, alone and in a batch: each texture is drawn off-screen into the alpha
// of the window's corner (the colour writes masked), alone each upload waits for the card, in
// nested batches the outermost one waits once at its end, and the frame drawn after the batch is
// the frame drawn after the uploads that each waited.
TEST_F(RendererFrameOnMesa, BatchedUploadsDrawIntoTheAlphaAndWaitOnceBeforeTheFrame) {
  GLint alphaBits = 0;
  cRender::setRenderTarget(nullptr, true);
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  ASSERT_GT(alphaBits, 0) << "the window keeps no alpha to see the uploads' draws in";
  renderer_->bEnablePostEffect = false;

  // Alpha 0x40 and then 0xC8: the last draw is the one the corner keeps.
  std::vector<_sSerial::_sTexture*> textures;
  for (const uint32_t alpha : {0x40u, 0xC8u}) {
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    cRenderer::createTexture(t, 4, 4, _sScene::kTEXTUREFORMAT_RGBA8);
    auto* p = static_cast<uint8_t*>(t->lockImage(nullptr, 0));
    for (int i = 0; i < 16; ++i) {
      const uint8_t texel[4] = {0xFF, 0xFF, 0xFF, static_cast<uint8_t>(alpha)};
      std::memcpy(p + 4 * i, texel, 4);
    }
    t->unlockImage(0);
    textures.push_back(t);
  }
  // The window's colour without its alpha, row 0 at the bottom.
  auto colourOnly = [](std::vector<uint8_t> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    return rgba;
  };

  struct Mode {
    const char* name;
    bool batched;
    uint64_t waits;
  };
  std::vector<uint8_t> afterAlone;
  for (const Mode mode : {Mode{"alone", false, 2}, Mode{"batched", true, 1}}) {
    SCOPED_TRACE(mode.name);
    cRender::setRenderTarget(nullptr, true);
    glClearColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const uint64_t before = cRenderer::getUploadWaits();
    GLint viewport[4] = {};
    {
      std::optional<cRenderer::cUploadBatch> load;
      if (mode.batched) load.emplace();
      for (_sSerial::_sTexture* t : textures) {
        std::optional<cRenderer::cUploadBatch> step;
        if (mode.batched) step.emplace();
        renderer_->cacheTexture(t);
      }
      glGetIntegerv(GL_VIEWPORT, viewport);
      if (mode.batched) {
        EXPECT_EQ(cRenderer::getUploadWaits(), before) << "no wait while the outer batch stands";
      }
    }
    EXPECT_EQ(cRenderer::getUploadWaits(), before + mode.waits);
    EXPECT_EQ(viewport[2], windowWidth() / 4);
    EXPECT_EQ(viewport[3], windowHeight() / 4);

    std::vector<uint8_t> rgba(static_cast<size_t>(windowWidth()) * windowHeight() * 4);
    glReadPixels(0, 0, windowWidth(), windowHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    struct Probe {
      int x, y, alpha;
    };
    const int insideX = viewport[0] + viewport[2] / 2;
    const int insideY = viewport[1] + viewport[3] / 2;
    for (const Probe probe : {Probe{insideX, insideY, 0xC8}, Probe{viewport[0] + viewport[2] + 10, insideY, 0}}) {
      SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
      const uint8_t* px = at(rgba, probe.x, probe.y);
      EXPECT_EQ(px[0], 10) << "the uploads write no colour";
      EXPECT_EQ(px[1], 20);
      EXPECT_EQ(px[2], 30);
      EXPECT_NEAR(px[3], probe.alpha, 1);
    }
    const std::vector<uint8_t> next = colourOnly(frame());
    if (!mode.batched) {
      afterAlone = next;
    } else {
      EXPECT_TRUE(next == afterAlone) << "the frame after the batch is the frame after the uploads alone";
    }
  }
  for (_sSerial::_sTexture* t : textures) {
    cRenderer::destroyTexture(t);
    t->unlink();
  }
}
}  // namespace
