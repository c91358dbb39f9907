// Fuzzes the game's list, copy and layer draw modules on trunk data with the screen objects'
// writes: the first 16 bytes are a script, two bytes a frame (an operation and a signed value),
// the rest a VLDA image on a data instance with the data tree's layer pack attached (the sheet of
// numbered cells, the solids), background loading off, without GL. The game's draw modules are
// filed under their ids; a recording global space keeps their entries and maps. Every trunk of
// the image is started and run 8 frames (exec, draw and post-exec on recording scene managers,
// the kit's deletion pass, the engine's frame count advanced, the mask cleared), each frame
// first applying its script step to every filed module of the three kinds: a pattern, a colour,
// a copy count, a rebuild, a layer's colour index, the hidden word or the surface word; the
// rest of the run and its checks are fuzz/game_velm_fuzz_kit.h's.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/game_velm_fuzz_kit.h"
#include "tools/mkvelostra/VelmDrawLayer.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;
constexpr size_t kScript = 16;

velm_fuzz::Run g_run;

// One script step onto every filed module of the three kinds, as the screen objects' setters
// write: indices and values straight from the input.
void apply(uint8_t op, int8_t value) {
  const int32_t v = value;
  const int32_t index = v % 4;
  for (const vosttest::RecordingGlobalSpace::Entry& e : g_run.space->entries) {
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velm_fuzz::start(&g_run, &mkvelostra::velmLayerPack);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput || size < kScript) return 0;
  const std::vector<uint8_t> script(data, data + kScript);
  velm_fuzz::runTrunks(&g_run, std::vector<uint8_t>(data + kScript, data + size),
                       [&script](int i) { apply(script[2 * i], static_cast<int8_t>(script[2 * i + 1])); });
  return 0;
}
