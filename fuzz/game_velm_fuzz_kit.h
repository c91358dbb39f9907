// What the game draw modules' fuzz targets share: the kit bound to the engine without GL with
// a deletion list of 4096 slots, recording scene managers, the engine's work buffer, a pack
// attached to every input's data instance, a recording global space and a module server with
// the game's draw modules; and the run of every trunk of an image: started, run 8 frames (exec,
// draw and post-exec, the packets queued, the kit's deletion pass, the engine's frame count
// advanced, the mask cleared as the screens' updates clear it; a hook before each frame),
// jumped back with setFrame, run 2 more frames, destroyed. Afterwards no module is left filed
// or in a map and, once the deletion list is emptied, no quad batch or model set is left alive
// (a full list grows, so the kit deletes all it was given).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "fuzz/velm_fuzz_frames.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"

namespace velm_fuzz {

struct Run {
  kit2d_fuzz::Kit kit;
  std::vector<uint8_t> pack;
  vosttest::RecordingGlobalSpace* space = nullptr;
  VelkMomServer* server = nullptr;
  uint64_t packets = 0;
};

// makePack runs once the framework is up (its writers need the registered classes).
inline void start(Run* run, std::vector<uint8_t> (*makePack)()) {
  run->kit = kit2d_fuzz::startKit(4096);
  run->kit.main->createPacketList(2048);
  run->kit.camera->createPacketList(2048);
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
  run->pack = makePack();
  run->space = new vosttest::RecordingGlobalSpace;
  iVostGlobalSpace::install(run->space);
  run->server = new VelkMomServer;
  vostAttachModules(run->server);
}

// n frames of the trunk; beforeFrame(i) (when given) before frame i.
inline void frames(Run* run, VelkTrunk* trunk, int n, const std::function<void(int)>& beforeFrame) {
  for (int i = 0; i < n; ++i) {
    if (beforeFrame) beforeFrame(i);
    frames(run->kit, trunk, 1, &run->packets);
  }
}

// Every trunk of the image run as the header says, then the checks.
inline void runTrunks(Run* run, std::vector<uint8_t> image, const std::function<void(int)>& beforeFrame) {
  using fuzzcheck::check;
  std::vector<uint8_t> pack = run->pack;
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0) == 1);
  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    if (trunk->Start(inst, n, nullptr, run->server, nullptr) == 1) {
      frames(run, trunk, 8, beforeFrame);
      trunk->setFrame(0.0f);
      frames(run, trunk, 2, nullptr);
    }
    delete trunk;
    check(run->space->entries.empty());
  }
  delete inst;
  kit2d_fuzz::resetKit(run->kit);
  check(run->space->drawObjects == 0);
  run->space->drawObjects = 0;
  // Every module took out what it filed in the three maps.
  check(run->space->shaders.empty() && run->space->drawParams.empty() && run->space->shadows.empty());
  run->space->calls.clear();
}

}  // namespace velm_fuzz
