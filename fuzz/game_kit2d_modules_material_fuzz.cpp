// Fuzzes the game's material modules and the drop and ripple particle modules on trunk data.
// The first byte is a control byte (bit 0: no current camera); the rest, with its length, is a
// VLDA image on a data instance with the material pack attached (the motion pack, a white
// texture, a streak, a cell sheet), background loading off, without GL. A recording global
// space keeps the filed modules' entries. Every trunk of the image is started and run 16
// frames (exec, draw and post-exec, the packets queued on scene managers that record them, the
// kit's deletion pass, the engine's frame count advanced); between frames a control code from
// the input's bytes (control id, mode, argument) is sent to the trunk's modules, as the game
// does. Then the trunk is destroyed. Afterwards no module is left filed and, once the deletion
// list is emptied, no primitive batch is left alive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmMaterial.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 16;

kit2d_fuzz::Kit g_kit;
std::vector<uint8_t> g_pack;
vosttest::RecordingGlobalSpace* g_space = nullptr;
VelkMomServer* g_server = nullptr;

using kit2d_fuzz::Feed;

// The camera of the kit's environment taken away (its engine camera) or given back.
_sCamera* hideCamera(bool hide) {
  if (!hide || g_pEnv == nullptr || g_pEnv->_pCurrentCamera == nullptr) return nullptr;
  _sCamera* kept = g_pEnv->_pCurrentCamera->_pCamera;
  g_pEnv->_pCurrentCamera->_pCamera = nullptr;
  return kept;
}

void frames(VelkTrunk* trunk, int n, Feed* feed, bool noCamera) {
  for (int i = 0; i < n; ++i) {
    g_kit.main->beginPacketList();
    g_kit.camera->beginPacketList();
    _sPrimitive::reset();
    XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
    _sCamera* kept = hideCamera(noCamera);
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
    if (kept != nullptr && camera != nullptr) camera->_pCamera = kept;
    XolContainer::DeleteCheck();
    ++_sSystem::ulCount;
    const auto controlId = static_cast<int32_t>(feed->byte() % 8) - 1;
    const auto mode = static_cast<long>(feed->byte() % 4);
    const auto argument = static_cast<long>(static_cast<int32_t>(feed->word()));
    trunk->SetMomentumControlId(-1, controlId, mode, argument);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_kit = kit2d_fuzz::startKit(4096);
  g_kit.main->createPacketList(2048);
  g_kit.camera->createPacketList(2048);
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  g_pack = mkvelostra::velmMaterialPack();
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
  _sRandom::initRandMT(89);
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0) == 1);
  Feed feed{data, size};

  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    if (trunk->Start(inst, n, nullptr, g_server, nullptr) == 1) frames(trunk, kFrames, &feed, noCamera);
    delete trunk;
    check(g_space->entries.empty());
  }
  delete inst;
  kit2d_fuzz::resetKit(g_kit);
  check(g_space->drawObjects == 0);
  g_space->drawObjects = 0;
  g_space->calls.clear();
  return 0;
}
