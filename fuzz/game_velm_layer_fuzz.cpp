// Fuzzes the game's list, copy and layer draw modules on trunk data with the screen objects'
// writes: the first 16 bytes are a script, two bytes a frame (an operation and a signed value),
// the rest a VLDA image on a data instance with the data tree's layer pack attached (the sheet of
// numbered cells, the solids), background loading off, without GL. The game's draw modules are
// filed under their ids; a recording global space keeps their entries and maps. Every trunk of
// the image is started and run 8 frames (exec, draw and post-exec on recording scene managers,
// the kit's deletion pass, the engine's frame count advanced, the mask cleared), each frame
// first applying its script step to every filed module of the three kinds: a pattern, a colour,
// a copy count, a rebuild, a layer's colour index, the hidden word or the surface word. Then it
// is jumped back with setFrame, run again and destroyed. Afterwards no module is left filed or
// in a map and, once the deletion list is emptied, no quad batch is left alive (unless the list
// was full at some point).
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
#include "tools/mkvelostra/VelmDrawLayer.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;
constexpr size_t kScript = 16;
constexpr int kFrames = 8;

kit2d_fuzz::Kit g_kit;
std::vector<uint8_t> g_pack;
vosttest::RecordingGlobalSpace* g_space = nullptr;
VelkMomServer* g_server = nullptr;
bool g_listFull = false;

void noteFullList() {
  uint32_t used = 0;
  for (uint32_t i = 0; i < XolContainer::_deleteListSize; ++i) used += XolContainer::_ppDestroyList[i] != nullptr ? 1 : 0;
  g_listFull = g_listFull || used == XolContainer::_deleteListSize;
}

// One script step onto every filed module of the three kinds, as the screen objects' setters
// write: indices and values straight from the input.
void apply(uint8_t op, int8_t value) {
  const int32_t v = value;
  const int32_t index = v % 4;
  for (const vosttest::RecordingGlobalSpace::Entry& e : g_space->entries) {
    if (auto* list = dynamic_cast<_velmListDrawBase*>(e.module)) {
      switch (op % 4) {
        case 0: list->setPattern(index, v); break;
        case 1: list->setEntryColor(index, v / 64.0f, 1.0f, 0.5f, 1.0f); break;
        case 2: list->setSurface(v); break;
        default: (void)list->getPattern(index); break;
      }
    } else if (auto* copy = dynamic_cast<_velmCopyDraw*>(e.module)) {
      if ((op & 1) != 0) {
        copy->initCopyDraw(v);
      } else {
        copy->setCount(v);
      }
    } else if (auto* layer = dynamic_cast<_velmLayerDrawBase*>(e.module)) {
      switch (op % 5) {
        case 0: layer->setPattern(index, v); break;
        case 1: layer->setColorIndex(index, v); break;
        case 2: layer->setEnable((v & 1) != 0); break;
        case 3: layer->setLayerColor(index, 1.0f, v / 64.0f, 0.0f, 1.0f); break;
        default:
          if (auto* second = dynamic_cast<_velmLayerDraw2*>(layer)) second->setSurface(v);
          break;
      }
    }
  }
}

void frames(VelkTrunk* trunk, const uint8_t* script, int n) {
  for (int i = 0; i < n; ++i) {
    if (script != nullptr) apply(script[2 * i], static_cast<int8_t>(script[2 * i + 1]));
    g_kit.main->beginPacketList();
    g_kit.camera->beginPacketList();
    _sPrimitive::reset();
    _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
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
  g_pack = mkvelostra::velmLayerPack();
  g_space = new vosttest::RecordingGlobalSpace;
  iVostGlobalSpace::install(g_space);
  g_server = new VelkMomServer;
  vostAttachModules(g_server);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput || size < kScript) return 0;
  const std::vector<uint8_t> script(data, data + kScript);
  std::vector<uint8_t> image(data + kScript, data + size);
  std::vector<uint8_t> pack = g_pack;
  auto* inst = new VelkDataInst(image.empty() ? nullptr : QetChunkOf(image.data()), static_cast<uint32_t>(image.size()),
                                false);
  check(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0) == 1);

  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t n = 0; n < trunks; ++n) {
    auto* trunk = new VelkTrunk(1.0f);
    if (trunk->Start(inst, n, nullptr, g_server, nullptr) == 1) {
      frames(trunk, script.data(), kFrames);
      trunk->setFrame(0.0f);
      frames(trunk, nullptr, 2);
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
  check(g_space->shaders.empty() && g_space->drawParams.empty() && g_space->shadows.empty());
  g_space->calls.clear();
  return 0;
}
