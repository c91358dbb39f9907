// Fuzzes the trunk, its branches and leaves and the module base on trunk data: the bytes, with
// their length, are a VLDA image on a data instance with a writer-made pack attached (a
// texture, a model, a motion, a text table and a camera of camera id 1, in the demo pack's
// slot order), background loading off, without GL. The server holds every module of the kit's
// module table (kit2d/momentum/velm_module_table.h, as the binding registers them) and the
// recording module (kit2d/tests/fakes) under every other module id the data names. Every
// trunk of the image is started and run 30 frames (exec and post-exec), jumped with setFrame,
// restarted, steered with every branch operation with -1 (and with the ids its records
// carry), run again and destroyed; the kit's deletion pass ends every frame.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/peluwriter/PeluWriter.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 30;
// More distinct module ids than this are not filed (every id costs a registration).
constexpr size_t kMaxIds = 4096;

kit2d_fuzz::Kit g_kit;
std::vector<uint8_t> g_pack;
uint64_t g_messages = 0;

void onMessage(unsigned long code, float, long a, long b) { g_messages += code + static_cast<uint64_t>(a ^ b); }

// Databases of platform 2: no GL set-up when they are read.
velkwriter::Bytes textureStream() {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("fuzz_tex");
  db->setPlatform(2);
  auto* t = mkscenedb::make<_sSerial::_sTexture>();
  t->setName("fuzz_tex");
  t->fileName.set("fuzz_tex.dds");
  t->width = 4;
  t->height = 4;
  db->addTexture(t);
  t->unlink();
  velkwriter::Bytes bytes = mkscenedb::databaseFile(db, "zfo");
  db->unlink();
  return bytes;
}

velkwriter::Bytes modelStream() {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("fuzz_model");
  db->setPlatform(2);
  db->createShapeHeader(1);
  velkwriter::Bytes bytes = mkscenedb::databaseFile(db, "zfo");
  db->unlink();
  return bytes;
}

std::vector<uint8_t> packImage() {
  velkwriter::VlrsWriter pack;
  pack.entries.push_back({textureStream(), 1});
  pack.entries.push_back({modelStream(), 2});
  peluwriter::AnimationDesc spin;
  spin.name = "fuzz_spin";
  spin.frames = 30;
  pelu::AnimDatabase* anim = peluwriter::build(spin);
  pack.entries.push_back({peluwriter::streamOf(anim), 3});
  if (anim != nullptr) anim->unlink();
  velkwriter::TextTable text;
  text.name = "fuzz_text";
  text.texts = {{0, "one"}, {1, "two"}};
  pack.entries.push_back({velkwriter::textTableStream(text), 4});
  velkwriter::CameraResource camera;
  camera.cameraId = 1;
  camera.position[2] = 100.0f;
  camera.upVector[1] = 1.0f;
  camera.perspective = false;
  camera.width = 1360;
  camera.height = 768;
  pack.entries.push_back({velkwriter::cameraResourceStream(camera, "fuzz_camera"), 5});
  return pack.write().bytes;
}

// Every module id and every branch and leaf-control id the image's records carry.
void collectIds(const VelkDataInst& inst, std::set<uint32_t>* moms, std::set<int32_t>* branches,
                std::set<int32_t>* leaves) {
  const uint32_t trunks = inst.GetTrunkDataNum();
  for (uint32_t t = 0; t < trunks; ++t) {
    const _velqTrunkControl trunk = VelkGetTrunkData(&inst._pHeader, t);
    if (!trunk) continue;
    for (uint32_t b = 0; b < trunk.branchNum(); ++b) {
      const _velqBranchControl branch = trunk.branch(b);
      check(static_cast<bool>(branch));
      branches->insert(branch.branchId());
      for (uint32_t l = 0; l < branch.leafControlNum(); ++l) {
        const _velqLeafControl leaf = branch.leafControl(l);
        check(static_cast<bool>(leaf));
        leaves->insert(leaf.leafControlId());
        for (uint32_t m = 0; m < leaf.momListNum(); ++m) {
          const _velqMomList list = leaf.momList(m);
          for (uint32_t i = 0; i < list.momNum() && moms->size() < kMaxIds; ++i) moms->insert(list.mom(i).momId());
        }
      }
    }
  }
}

// Frames as the game runs them: the kit's deletion pass ends each one.
void frames(VelkTrunk* trunk, int n, float step) {
  for (int i = 0; i < n; ++i) {
    trunk->ServerExec(step);
    trunk->ServerPostExec();
    (void)trunk->IsEnd();
    XolContainer::DeleteCheck();
  }
}

// What a branch holds must agree with its record: one list head per leaf control, every leaf
// of a list of the record's depth, no more leaves than the limit.
void checkBranches(const VelkTrunk& trunk) {
  for (uint32_t n = 0; n < trunk._branchNum && trunk._ppBranch != nullptr; ++n) {
    const _velkBranch* b = trunk._ppBranch[n];
    if (b == nullptr || b->status.ppLeafList == nullptr) continue;
    check(b->status.leafControlNum == b->status.pBranchControl.leafControlNum());
    uint32_t leaves = 0;
    for (uint32_t i = 0; i < b->status.leafControlNum; ++i) {
      for (const _velkLeaf* l = b->status.ppLeafList[i]; l != nullptr; l = l->status.pNext) {
        check(l->status.depth < b->status.leafControlNum);
        check(l->status.pNext == nullptr || l->status.pNext->status.pPrev == l);
        ++leaves;
      }
    }
    check(leaves <= _velkBranch::kMaxLeaves);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_kit = kit2d_fuzz::startKit(4096);
  g_pack = packImage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> image(data, data + size);
  std::vector<uint8_t> pack = g_pack;
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0) == 1);

  std::set<uint32_t> moms;
  std::set<int32_t> branches;
  std::set<int32_t> leaves;
  collectIds(*inst, &moms, &branches, &leaves);
  auto* server = new VelkMomServer;
  ZuvoVelostraSystem::initializeMomentums(server);
  // An id filed already keeps its module.
  kit2dtest::RecordingMomentum::Attach(server, std::vector<uint32_t>(moms.begin(), moms.end()));

  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    trunk->SetMessageCallBack(&onMessage);
    const int started = trunk->Start(inst, n, nullptr, server, nullptr);
    check(started == 0 || (trunk->_flags & kVelkFlagStarted) != 0);
    frames(trunk, kFrames, 1.0f);
    checkBranches(*trunk);
    trunk->setFrame(5.0f);
    frames(trunk, 2, 0.5f);
    (void)trunk->Restart();
    frames(trunk, 3, 1.0f);

    // Every branch operation with -1, then with the ids the records carry.
    (void)trunk->StopCreation(-1);
    (void)trunk->ResumeCreation(-1);
    (void)trunk->SleepBranch(-1);
    frames(trunk, 1, 1.0f);
    (void)trunk->ResumeBranch(-1);
    trunk->SetCurrentMomlistId(-1, 0, 0);
    trunk->SetMomentumControlId(-1, 0, 1, 2);
    (void)trunk->IsBranchRunning(-1);
    (void)trunk->IsEnableRunCounter();
    for (int32_t id : branches) {
      for (int32_t leaf : leaves) {
        trunk->SetCurrentMomlistId(id, static_cast<unsigned long>(static_cast<uint32_t>(leaf)), 1);
        (void)trunk->ChangeCurrertModel(id, leaf, 1);
        (void)trunk->ChangeCurrertTexture(id, leaf, 1);
        (void)trunk->searchXolObject3D(id, leaf);
      }
      (void)trunk->IsBranchRunning(id);
      (void)trunk->_getObjectPtr(id);
      (void)trunk->_getMatrixPtr(id);
      (void)trunk->_getSpritePtr(id);
    }
    frames(trunk, 2, 1.0f);
    (void)trunk->_getTopObjectPtr();
    (void)trunk->_getTopMatrixPtr();
    (void)trunk->_getTopSpritePtr();
    (void)trunk->FinishBranch(-1);
    (void)trunk->StartBranch(-1, 1);
    frames(trunk, 2, 1.0f);
    checkBranches(*trunk);
    delete trunk;
  }
  check(kit2dtest::RecordingMomentum::live == 0);
  delete server;
  delete inst;

  kit2d_fuzz::resetKit(g_kit);
  return 0;
}
