// Fuzzes the demo script reader: the bytes as a ".mix" file read from memory, then init and
// exec of every block on the mixer's car players (without models, so they record their clip,
// light flags and frames but play nothing) and on a demo camera of its own, then the fades and
// overlays updated and drawn. The reader keeps its blocks in a list that ends, holds no entity
// open afterwards, and cuts every name to its table.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_checks.h"
#include "game/camera/XsiCamera.h"
#include "game/devviewers/AdvMixer.h"

using fuzzcheck::check;

namespace {

class FuzzMixer : public cAdvMixer {
protected:
  int32_t streamStatus(caPlayADX*) const override { return 0; }
  void stopStream(caPlayADX*) const override {}
  void createLighting() override {}
  void initEffects() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMixer mixer;
  cMultiViewCamera camera;
  mixer.pCamera = &camera;
  for (int32_t i = 0; i < cAdvMixer::kCarSlots; ++i) cAdvEntity::_pCarStateTbl[i] = &mixer.aPlayer[i].carState;
  mixer.parseMixText(reinterpret_cast<const char*>(data), size);
  check(mixer.pCurrent == nullptr);
  size_t blocks = 0;
  for (cAdvEntity* b = mixer.anchor.next; b != nullptr; b = b->next) {
    check(b->identify() == cAdvEntity::kENTITYID_TIME);
    check(++blocks <= size);
    b->init();
  }
  for (cAdvEntity* b = mixer.anchor.next; b != nullptr; b = b->next) b->exec();
  for (int i = 0; i < 3; ++i) {
    mixer.tasks.update();
    mixer.tasks.draw();
  }
  mixer.pCamera = nullptr;
  mixer.terminate();
  for (cCarState*& s : cAdvEntity::_pCarStateTbl) s = nullptr;
  check(mixer.anchor.next == nullptr && mixer.tasks.getHead() == nullptr);
  return 0;
}
