// Fuzzes the game's draw modules for the 2D kit on trunk data: the bytes, with their length, are
// a VLDA image on a data instance with the data tree's draw pack attached (the numbered cells,
// the three shapes, the three solid textures), background loading off, without GL. The game's
// draw modules are filed under their ids; a recording global space keeps their entries and maps.
// Every trunk of the image is started and run 8 frames (exec, draw and post-exec, the packets
// queued on scene managers that record them, the kit's deletion pass, the engine's frame count
// advanced, the mask cleared as the screens' updates clear it), jumped back with setFrame and run
// again, then destroyed. Afterwards no module is left filed or in a map and, once the deletion
// list is emptied, no quad batch or model set is left alive (unless the list was full at some
// point: the kit never deletes what it could not file).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmDrawBasic.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 8;

kit2d_fuzz::Kit g_kit;
std::vector<uint8_t> g_pack;
vosttest::RecordingGlobalSpace* g_space = nullptr;
VelkMomServer* g_server = nullptr;
uint64_t g_packets = 0;
// The kit's deletion list was full at some point of this input: what it then refused is never
// deleted (the kit's rule), so the count of live batches and sets may stay above 0.
bool g_listFull = false;

void noteFullList() {
  uint32_t used = 0;
  for (uint32_t i = 0; i < XolContainer::_deleteListSize; ++i) used += XolContainer::_ppDestroyList[i] != nullptr ? 1 : 0;
  g_listFull = g_listFull || used == XolContainer::_deleteListSize;
}

void frames(VelkTrunk* trunk, int n) {
  for (int i = 0; i < n; ++i) {
    g_kit.main->beginPacketList();
    g_kit.camera->beginPacketList();
    _sPrimitive::reset();
    _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
    g_packets += g_kit.main->getPacketNumber() + g_kit.camera->getPacketNumber();
    noteFullList();
    XolContainer::DeleteCheck();
    ++_sSystem::ulCount;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_kit = kit2d_fuzz::startKit(4096);
  g_kit.main->createPacketList(2048);
  g_kit.camera->createPacketList(2048);
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  g_pack = mkvelostra::velmDrawPack();
  g_space = new vosttest::RecordingGlobalSpace;
  iVostGlobalSpace::install(g_space);
  g_server = new VelkMomServer;
  vostAttachModules(g_server);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> image(data, data + size);
  std::vector<uint8_t> pack = g_pack;
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0) == 1);

  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    if (trunk->Start(inst, n, nullptr, g_server, nullptr) == 1) {
      frames(trunk, kFrames);
      trunk->setFrame(0.0f);
      frames(trunk, 2);
    }
    delete trunk;
    noteFullList();
    check(g_space->entries.empty());
  }
  delete inst;
  kit2d_fuzz::resetKit(g_kit);
  check(g_space->drawObjects == 0 || g_listFull);
  g_space->drawObjects = 0;
  g_listFull = false;
  // Every module took out what it filed in the three maps.
  check(g_space->shaders.empty() && g_space->drawParams.empty() && g_space->shadows.empty());
  g_space->calls.clear();
  return 0;
}
