// Fuzzes the kit's effect modules (ids 102, 120, 121, 122, 600, 611, 1000, 1001 and 1002) as
// trunks run them: the bytes, with their length, are a VLDA image on a data instance with a
// writer-made pack attached (a 4 x 4 texture, the lit square with its node tree, a text table,
// a camera of camera id 1), without GL. The server holds the kit's module table. Every trunk
// of the image runs twice for 30 frames of scripted steps (1, 0.5 and 0 among them), exec,
// draw and post-exec: once with the default camera and no followed object, once without a
// current camera and with an object over the pack's square as the trunk's coordinate object;
// then it is jumped with setFrame, restarted and destroyed. The modules' memory is capped (as
// a heap that runs out would cap it). Checked after every frame: a line emitter's list is
// linked both ways and it writes no more lines than its store holds; a tail's and a belt's
// newest slot lies inside their histories.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "kit2d/momentum/velm_billboard_tail.h"
#include "kit2d/momentum/velm_blur_belt.h"
#include "kit2d/momentum/velm_line_ex.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_resource.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 30;
// What one allocation of the modules may take: 4 MB.
constexpr uint64_t kMemory = 4u << 20;
constexpr float kSteps[] = {1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f, 1.0f, 1.0f};

kit2d_fuzz::Kit g_kit;
std::vector<uint8_t> g_pack;
_sCamera g_camera;

velkwriter::Bytes platformTwo(_sSerial::_sSceneDatabase* db) {
  db->setPlatform(2);
  velkwriter::Bytes bytes = mkscenedb::databaseFile(db, "zfo");
  db->unlink();
  return bytes;
}

std::vector<uint8_t> packImage() {
  velkwriter::VlrsWriter pack;
  _sSerial::_sSceneDatabase* texture = mkscenedb::makeDatabase("fuzz_ribbon");
  auto* t = mkscenedb::make<_sSerial::_sTexture>();
  t->setName("fuzz_ribbon");
  t->fileName.set("fuzz_ribbon.dds");
  t->width = 4;
  t->height = 4;
  texture->addTexture(t);
  t->unlink();
  pack.entries.push_back({platformTwo(texture), 1});
  pack.entries.push_back({platformTwo(mkscenedb::makeQuadLit()), 2});
  velkwriter::TextTable text;
  text.name = "fuzz_texts";
  text.texts = {{0, "A$c1B$n$[0:%d:]"}, {1, "$[3:%s:]$[9:%d:]"}};
  text.defaults.resize(4);
  for (int type = 0; type < 4; ++type) text.defaults[type].type = type;
  text.defaults[3].s = "s";
  pack.entries.push_back({velkwriter::textTableStream(text), 3});
  velkwriter::CameraResource camera;
  camera.cameraId = 1;
  camera.position[1] = 60.0f;
  camera.position[2] = 300.0f;
  camera.upVector[1] = 1.0f;
  camera.fovY = 45.0f;
  camera.width = 1360;
  camera.height = 768;
  pack.entries.push_back({velkwriter::cameraResourceStream(camera, "fuzz_trail_camera"), 4});
  return pack.write().bytes;
}

void checkModules(const VelkTrunk& trunk) {
  for (uint32_t n = 0; n < trunk._branchNum && trunk._ppBranch != nullptr; ++n) {
    const _velkBranch* b = trunk._ppBranch[n];
    if (b == nullptr || b->status.ppLeafList == nullptr) continue;
    for (uint32_t i = 0; i < b->status.leafControlNum; ++i) {
      for (const _velkLeaf* l = b->status.ppLeafList[i]; l != nullptr; l = l->status.pNext) {
        for (_velkMomBase* m = l->status.pMomentum; m != nullptr; m = m->_pNext) {
          if (const auto* lines = dynamic_cast<const _velmLineEx*>(m)) {
            const _line* prev = nullptr;
            for (const _line* p = lines->_pHead; p != nullptr; p = p->_pNext) {
              check(p->_pPrev == prev);
              check(p->_pPoints != nullptr && p->_pointNum >= 2);
              prev = p;
            }
            check(lines->_lineCount <= lines->_capacity);
          } else if (const auto* tail = dynamic_cast<const _velmBillboardTail*>(m)) {
            check(tail->_pVertex == nullptr || (tail->_newest >= 0 && tail->_newest < tail->_historyNum));
          } else if (const auto* belt = dynamic_cast<const _velmBlurBelt*>(m)) {
            check(belt->_pVertex == nullptr || (belt->_newest >= 0 && belt->_newest < belt->_historyNum));
          }
        }
      }
    }
  }
}

void frames(VelkTrunk* trunk, int n) {
  for (int i = 0; i < n; ++i) {
    _sScene::initializePacket();
    g_kit.main->beginPacketList();
    if (g_pEnv != nullptr) XolEnv::DrawAllPrimitive(g_pEnv);
    _sPrimitive::reset();
    trunk->ServerExec(kSteps[i % (sizeof kSteps / sizeof kSteps[0])]);
    trunk->ServerDraw();
    trunk->ServerPostExec();
    XolContainer::DeleteCheck();
    checkModules(*trunk);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_kit = kit2d_fuzz::startKitWithCamera(&g_camera);
  g_pack = packImage();
  velmSetAllocationLimit(kMemory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> image(data, data + size);
  std::vector<uint8_t> pack = g_pack;
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0) == 1);
  auto* server = new VelkMomServer;
  ZuvoVelostraSystem::initializeMomentums(server);

  auto* model = static_cast<XolModel*>(inst->GetResourcePtr(1));
  auto* object = new XolObject3D(inst->GetResourceType(1) == kVelkResourceModel ? model : nullptr, nullptr);
  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    for (const bool followed : {false, true}) {
      auto* trunk = new VelkTrunk(1.0f);
      XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
      if (followed && g_pEnv != nullptr) g_pEnv->_pCurrentCamera = nullptr;
      if (trunk->Start(inst, n, followed ? object : nullptr, server, nullptr) != 0) {
        frames(trunk, kFrames);
        trunk->setFrame(3.0f);
        frames(trunk, 3);
        (void)trunk->Restart();
        frames(trunk, 3);
      }
      delete trunk;
      XolContainer::DeleteCheck();
      XolContainer::DeleteCheck();
      if (g_pEnv != nullptr) g_pEnv->_pCurrentCamera = camera;
    }
  }
  object->Destroy();
  delete server;
  delete inst;
  kit2d_fuzz::resetKit(g_kit);
  return 0;
}
