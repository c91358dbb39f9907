// Fuzzes the game's custom particle (2001) and particle system (2041) modules on trunk data.
// The first byte is a control byte (bit 0: no current camera); the rest, with its length, is a
// VLDA image on a data instance with the particle screen's pack attached (the material pack:
// the draw pack's model, a camera, a white texture, a streak, a cell sheet), background
// loading off, without GL. A recording global space keeps the filed modules' entries. Every
// trunk of the image is started and run 60 frames as the game runs them (velm_fuzz_frames.h),
// the current camera's engine camera taken away during each frame when the control byte says
// so; between frames a control code from the input's bytes (control id, mode, argument) is
// sent to the trunk's modules, as the game does. Then the trunk is destroyed. Afterwards no
// module is left filed and, once the deletion list is emptied, no primitive batch or model set
// is left alive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "fuzz/game_velm_fuzz_kit.h"
#include "kit2d/render/xol_env.h"
#include "tools/mkvelostra/VelmParticles.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr int kFrames = 60;

velm_fuzz::Run g_run;

std::vector<uint8_t> pack() { return mkvelostra::velmParticlesPack(); }

void frames(VelkTrunk* trunk, kit2d_fuzz::Feed* feed, bool noCamera) {
  for (int i = 0; i < kFrames; ++i) {
    XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
    _sCamera* kept = noCamera && camera != nullptr ? camera->_pCamera : nullptr;
    if (kept != nullptr) camera->_pCamera = nullptr;
    velm_fuzz::frames(g_run.kit, trunk, 1, &g_run.packets);
    if (kept != nullptr) camera->_pCamera = kept;
    const auto controlId = static_cast<int32_t>(feed->byte() % 8) - 1;
    const auto mode = static_cast<long>(feed->byte() % 4);
    const auto argument = static_cast<long>(static_cast<int32_t>(feed->word()));
    trunk->SetMomentumControlId(-1, controlId, mode, argument);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velm_fuzz::start(&g_run, pack);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const bool noCamera = (data[0] & 1) != 0;
  std::vector<uint8_t> image(data + 1, data + size);
  std::vector<uint8_t> packBytes = g_run.pack;
  _sRandom::initRandMT(89);
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(packBytes.data()), static_cast<uint32_t>(packBytes.size()), 0) == 1);
  kit2d_fuzz::Feed feed{data, size};
  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    if (trunk->Start(inst, n, nullptr, g_run.server, nullptr) == 1) frames(trunk, &feed, noCamera);
    delete trunk;
    check(g_run.space->entries.empty());
  }
  delete inst;
  kit2d_fuzz::resetKit(g_run.kit);
  check(g_run.space->drawObjects == 0);
  g_run.space->drawObjects = 0;
  g_run.space->calls.clear();
  return 0;
}
