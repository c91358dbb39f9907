// Fuzzes the game's motion modules for the 2D kit on trunk data. The first byte is a control
// byte (bit 0: no current camera); the rest, with its length, is a VLDA image on a data
// instance with the motion pack attached (the draw pack, the kit's sheet, a camera), background
// loading off, without GL. The game's modules are filed under their ids; a recording global
// space keeps their entries and maps. Every trunk of the image is started and run 8 frames
// (exec, draw and post-exec, the packets queued on scene managers that record them, the kit's
// deletion pass, the engine's frame count advanced); between frames words of the filed
// modules' blocks are rewritten from the input's bytes, as the game's setters do. Then the
// trunk is destroyed. Afterwards no module is left filed or in a map and, once the deletion
// list is emptied, no quad batch is left alive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "game/kit2d_modules/velm_matrix.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmMotion.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 8;
constexpr int kRewritesPerFrame = 4;

kit2d_fuzz::Kit g_kit;
std::vector<uint8_t> g_pack;
vosttest::RecordingGlobalSpace* g_space = nullptr;
VelkMomServer* g_server = nullptr;

using kit2d_fuzz::Feed;

// Rewrites a few words of the filed modules' blocks, through the block reader.
void rewrite(Feed* feed) {
  if (g_space->entries.empty()) return;
  for (int k = 0; k < kRewritesPerFrame; ++k) {
    const auto& e = g_space->entries[feed->byte() % g_space->entries.size()];
    auto* module = dynamic_cast<_velmVostModule*>(e.module);
    if (module == nullptr) continue;
    const cVostBlock b = module->block();
    if (b.size() < 4) continue;
    const uint32_t at = (feed->byte() % (b.size() / 4)) * 4;
    b.setU32(at, feed->word());
  }
}

void frames(VelkTrunk* trunk, int n, Feed* feed) {
  for (int i = 0; i < n; ++i) {
    g_kit.main->beginPacketList();
    g_kit.camera->beginPacketList();
    _sPrimitive::reset();
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
    XolContainer::DeleteCheck();
    ++_sSystem::ulCount;
    rewrite(feed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_kit = kit2d_fuzz::startKit(4096);
  g_kit.main->createPacketList(2048);
  g_kit.camera->createPacketList(2048);
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  g_pack = mkvelostra::velmMotionPack();
  g_space = new vosttest::RecordingGlobalSpace;
  iVostGlobalSpace::install(g_space);
  g_server = new VelkMomServer;
  vostAttachModules(g_server);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const bool noCamera = (data[0] & 1) != 0;
  std::vector<uint8_t> image(data + 1, data + size);
  std::vector<uint8_t> pack = g_pack;
  _sRandom::initRandMT(88);
  _velmSaveMatrix::resetSlots();
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0) == 1);
  Feed feed{data, size};

  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    if (trunk->Start(inst, n, nullptr, g_server, nullptr) == 1) {
      if (noCamera && g_pEnv != nullptr) g_pEnv->_pCurrentCamera = nullptr;
      frames(trunk, kFrames, &feed);
    }
    delete trunk;
    check(g_space->entries.empty());
  }
  delete inst;
  kit2d_fuzz::resetKit(g_kit);
  check(g_space->drawObjects == 0);
  g_space->drawObjects = 0;
  check(g_space->shaders.empty() && g_space->drawParams.empty() && g_space->shadows.empty());
  g_space->calls.clear();
  return 0;
}
