// What the data instance's, the packs' and the binding's tests share: a fixture with the
// framework, the scene's tables and the engine's work buffer up, two scene managers (10 the
// default one, 3 the one camera id 1 names) and the kit binding over them; the object
// streams of every resource kind (scene databases of platform 2, which keeps the GL set-up
// away); packs of those streams; and the standard output of a call.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation/AnimDatabase.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/System.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "tools/peluwriter/PeluWriter.h"
#include "tools/velkwriter/VelkWriter.h"

namespace kitpack_test {

using velkwriter::Bytes;
using _sSerial::_sSceneDatabase;

inline QetChunk* chunk(Bytes& bytes) { return QetChunkOf(bytes.data()); }
inline uint32_t size(const Bytes& bytes) { return static_cast<uint32_t>(bytes.size()); }

// What the call printed on the standard output.
inline std::string printed(const std::function<void()>& call) {
  testing::internal::CaptureStdout();
  call();
  return testing::internal::GetCapturedStdout();
}

// A texture database stream (one texture, no shape header).
inline Bytes textureStream(const char* name) {
  _sSceneDatabase* db = scenedb_test::database(name);
  scenedb_test::add(db, scenedb_test::texture(name, "t.dds"));
  Bytes bytes = scenedb_test::image(db);
  db->unlink();
  return bytes;
}

// A model database stream (one shape header).
inline Bytes modelStream(const char* name) {
  _sSceneDatabase* db = scenedb_test::database(name);
  db->createShapeHeader(1);
  Bytes bytes = scenedb_test::image(db);
  db->unlink();
  return bytes;
}

// An animation database stream of that name and frame count.
inline Bytes animStream(const char* name, int32_t frames) {
  peluwriter::AnimationDesc d;
  d.name = name;
  d.frames = frames;
  pelu::AnimDatabase* db = peluwriter::build(d);
  Bytes bytes = peluwriter::streamOf(db);
  if (db != nullptr) db->unlink();
  return bytes;
}

inline Bytes textStream(const char* name) {
  velkwriter::TextTable t;
  t.name = name;
  t.texts = {{0, "one"}, {1, "two"}};
  return velkwriter::textTableStream(t);
}

inline Bytes cameraStream(uint8_t cameraId, const char* name) {
  velkwriter::CameraResource c;
  c.cameraId = cameraId;
  c.position[2] = 100.0f;
  c.upVector[1] = 1.0f;
  c.perspective = false;
  c.width = 640;
  c.height = 480;
  return velkwriter::cameraResourceStream(c, name);
}

inline Bytes pack(const std::vector<velkwriter::VlrsEntry>& entries) {
  velkwriter::VlrsWriter w;
  w.entries = entries;
  return w.write().bytes;
}

// A trunk image whose branch 0 of trunk 0 holds the given leaf controls.
inline Bytes trunkWith(const std::vector<velkwriter::LeafControl>& leaves) {
  velkwriter::Branch branch;
  branch.leafControls = leaves;
  velkwriter::Trunk trunk;
  trunk.branches.push_back(branch);
  velkwriter::VldaWriter w;
  w.trunks.push_back(trunk);
  return w.write().bytes;
}

class KitPackFramework : public scenedb_test::SceneDatabaseFramework {
protected:
  static constexpr unsigned kDefaultManager = 10;
  static constexpr unsigned kCameraManager = 3;

  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
    VelkDataInst::_bAutoAttachCamera = true;
    default_ = manager(kDefaultManager, &defaultCamera_);
    cameraManager_ = manager(kCameraManager, nullptr);
    kit_ = ZuvoVelostraSystem::initialize(1, default_, nullptr, 256);
    ASSERT_NE(kit_, nullptr);
    ASSERT_EQ(kit_->addSceneManager(cameraManager_, nullptr, false, 1), 1);
    trunk_ = trunkWith({});
  }
  void TearDown() override {
    delete kit_;
    ZuvoVelostraSystem::_pInstance = nullptr;
    for (_sSceneManager* m : managers_) {
      m->terminate();
      delete m;
    }
    managers_.clear();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sMatrixStack::reset();
    VelkDataInst::_bAutoAttachCamera = true;
    SceneDatabaseFramework::TearDown();
  }

  _sSceneManager* manager(unsigned id, _sCamera* camera) {
    auto* m = new _sSceneManager;
    m->initialize(id);
    m->createPacketList(256);
    m->attachCamera(camera);
    managers_.push_back(m);
    return m;
  }

  // A data instance over the fixture's trunk image.
  VelkDataInst* instance(bool async = false) { return new VelkDataInst(chunk(trunk_), size(trunk_), async); }

  _sCamera defaultCamera_;
  _sSceneManager* default_ = nullptr;
  _sSceneManager* cameraManager_ = nullptr;
  ZuvoVelostraSystem* kit_ = nullptr;
  std::vector<_sSceneManager*> managers_;
  Bytes trunk_;
};

}  // namespace kitpack_test
