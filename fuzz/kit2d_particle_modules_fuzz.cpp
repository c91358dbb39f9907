// Fuzzes the kit's particle modules (ids 100, 101, 103 and 105) as trunks run them: the bytes,
// with their length, are a VLDA image on a data instance with a writer-made pack attached (a
// 4 x 4 texture, the lit square with its node tree, its turn, a camera of camera id 1), without
// GL. The server holds the kit's module table. Every trunk of the image runs twice for 30
// frames of scripted steps (0 among them), exec, draw and post-exec: once with the default
// camera and no followed object, once without a current camera and with an object over the
// pack's square as the trunk's coordinate object; then it is jumped with setFrame, restarted
// and destroyed. The modules' memory is capped (as a heap that runs out would cap it), and an
// image whose pre-warm would run more passes than a frame's worth of work is passed over.
// Checked after every frame: every particle module's pool is its active and idle lists, linked
// both ways, and no particle is in both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "kit2d/momentum/velm_particle_billboard_ex.h"
#include "kit2d/momentum/velm_particle_billboard_pv.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/momentum/velm_particle_pv_core.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_resource.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkanimation/QuadLitSpin.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/peluwriter/PeluWriter.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 30;
// What the modules of one input may hold: 4 MB.
constexpr uint64_t kMemory = 4u << 20;
// More pre-warm passes than this (pre-warm time over interval) are not run.
constexpr float kMaxPasses = 4096.0f;
constexpr float kSteps[] = {1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 1.0f, 0.25f};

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
  _sSerial::_sSceneDatabase* texture = mkscenedb::makeDatabase("fuzz_sheet");
  auto* t = mkscenedb::make<_sSerial::_sTexture>();
  t->setName("fuzz_sheet");
  t->fileName.set("fuzz_sheet.dds");
  t->width = 4;
  t->height = 4;
  texture->addTexture(t);
  t->unlink();
  pack.entries.push_back({platformTwo(texture), 1});
  pack.entries.push_back({platformTwo(mkscenedb::makeQuadLit()), 2});
  pelu::AnimDatabase* spin = peluwriter::build(mkanimation::quadLitSpin(false));
  pack.entries.push_back({peluwriter::streamOf(spin), 3});
  if (spin != nullptr) spin->unlink();
  velkwriter::CameraResource camera;
  camera.cameraId = 1;
  camera.position[1] = 60.0f;
  camera.position[2] = 300.0f;
  camera.upVector[1] = 1.0f;
  camera.fovY = 45.0f;
  camera.width = 1360;
  camera.height = 768;
  pack.entries.push_back({velkwriter::cameraResourceStream(camera, "fuzz_particle_camera"), 4});
  return pack.write().bytes;
}

// The pre-warm fields of the extended (101) and PV (103) modules: interval, pre-warm time.
bool tooManyPasses(const _velqMom& m) {
  uint32_t interval = 0;
  uint32_t prewarm = 0;
  uint32_t blockBytes = 0;
  if (m.momId() == 101) {
    interval = 0x070;
    prewarm = 0x0D0;
    blockBytes = _velmParticleBillboardEx::kParamSize;
  } else if (m.momId() == 103) {
    interval = 0x054;
    prewarm = 0x0B4;
    blockBytes = _velmParticleBillboardPV::kParamSize;
  } else {
    return false;
  }
  const _velqMomParam p = m.param(blockBytes);
  const float i = p.wordF32(interval);
  const float w = p.wordF32(prewarm);
  return i > 0.0001f && w > 0.0001f && !(w / i <= kMaxPasses);
}

bool refused(const VelkDataInst& inst) {
  for (uint32_t n = 0; n < inst.GetTrunkDataNum(); ++n) {
    const _velqTrunkControl trunk = VelkGetTrunkData(&inst._pHeader, n);
    for (uint32_t b = 0; trunk && b < trunk.branchNum(); ++b) {
      const _velqBranchControl branch = trunk.branch(b);
      for (uint32_t l = 0; l < branch.leafControlNum(); ++l) {
        const _velqLeafControl leaf = branch.leafControl(l);
        for (uint32_t k = 0; k < leaf.momListNum(); ++k) {
          const _velqMomList list = leaf.momList(k);
          for (uint32_t i = 0; i < list.momNum(); ++i) {
            if (tooManyPasses(list.mom(i))) return true;
          }
        }
      }
    }
  }
  return false;
}

// A pool threaded on two lists: every record on exactly one, the active list linked both ways.
template <class P>
void checkPool(const P* pool, uint32_t n, const P* active, const P* idle) {
  std::vector<uint8_t> seen(n, 0);
  const P* prev = nullptr;
  for (const P* p = active; p != nullptr; p = p->next) {
    const auto at = static_cast<size_t>(p - pool);
    check(at < n && seen[at] == 0);
    check(p->prev == prev);
    seen[at] = 1;
    prev = p;
  }
  for (const P* p = idle; p != nullptr; p = p->next) {
    const auto at = static_cast<size_t>(p - pool);
    check(at < n && seen[at] == 0);
    seen[at] = 1;
  }
  for (uint8_t s : seen) check(s == 1);
}

void checkModules(const VelkTrunk& trunk) {
  for (uint32_t n = 0; n < trunk._branchNum && trunk._ppBranch != nullptr; ++n) {
    const _velkBranch* b = trunk._ppBranch[n];
    if (b == nullptr || b->status.ppLeafList == nullptr) continue;
    for (uint32_t i = 0; i < b->status.leafControlNum; ++i) {
      for (const _velkLeaf* l = b->status.ppLeafList[i]; l != nullptr; l = l->status.pNext) {
        for (_velkMomBase* m = l->status.pMomentum; m != nullptr; m = m->_pNext) {
          if (const auto* pv = dynamic_cast<const VelmParticlePVCore*>(m)) {
            checkPool(pv->_pPool, pv->_poolNum, pv->_pActive, pv->_pIdle);
          } else if (const auto* ex = dynamic_cast<const _velmParticleBillboardEx*>(m)) {
            checkPool(ex->_pPool, ex->_poolNum, ex->_pActive, ex->_pIdle);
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
    // The kit's deletion pass after the frame's drawing, as the game runs it.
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
  if (refused(*inst)) {
    delete inst;
    kit2d_fuzz::resetKit(g_kit);
    return 0;
  }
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
      // Two passes: what was filed during the trunk's end goes before the next trunk runs.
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
