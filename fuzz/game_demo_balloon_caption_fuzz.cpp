// Fuzzes the cut's balloon and caption files, the first byte choosing: 0 the rest as a ".bln"
// balloon file (decoded, every balloon laid out and played over its frames with its shakes,
// the screen shakes and fades run, a record replaced from the file's own bytes); 1 as a ".chi"
// caption file (every entry made into a caption and its lines read).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "game/character/DemoBalloon.h"
#include "game/character/DemoCaption.h"
#include "game/character/DemoFrameRange.h"
#include "game/character/DemoResource.h"

namespace {

void balloons(const uint8_t* data, size_t size) {
  DEMO::HEADER h;
  if (!h.parse(data, size)) {
    if (!h.balloons.empty() || !h.fades.empty() || !h.screenShakes.empty()) std::abort();
    return;
  }
  for (size_t i = 0; i < h.balloons.size() && i < 8; ++i) {
    cDemoBalloon b;
    b.initialize(DEMO::getBalloon(&h, static_cast<long>(i)));
    if (b.charInfo.size() != h.balloons[i].chars.size()) std::abort();
    const long first = b.getStartFrame();
    for (long f = first; f < first + 8; ++f) {
      b.execute(f);
      float sx = 1, sy = 1, a = 1, x = 0, y = 0, u = 0, v = 0;
      b.executeStartAnimation(sx, sy, a);
      b.executeVibration(x, y, u, v);
    }
  }
  for (const DEMO::VIBRATION& s : h.screenShakes) {
    cDemoVibScreen shake;
    shake.initialize(&s);
    shake.execute(s.slStartFrame);
    shake.execute(static_cast<long>(s.slStartFrame) + 1);
  }
  for (const DEMO::FADE& f : h.fades) {
    cDemoFade fade(&f);
    if (fade.execute(f.slStartFrame) == 0 && f.slStartFrame <= f.slEndFrame) std::abort();
  }
  if (!h.balloons.empty() && size >= DEMO::BALLOON::kSize) h.replaceBalloon(0, data + size - DEMO::BALLOON::kSize);
  if (DEMO::getBalloon(&h, static_cast<long>(h.balloons.size())) != nullptr) std::abort();
}

void captions(const uint8_t* data, size_t size) {
  cDemoCaptionResource r;
  if (!r.initialize(data, size, "FUZZ")) return;
  r.searchIdentifier("1B0001");
  for (int32_t i = 0; i < r.getEntryCount() && i < 64; ++i) {
    std::unique_ptr<cDemoCaption> c(r.createCaption(i));
    if (c == nullptr) continue;
    for (int32_t line = 0; line < cDemoCaptionResource::kMaxLines; ++line) {
      for (int32_t unit = 0; unit < 33; ++unit) c->getCodeUnit(line, unit);
    }
    c->getRivalname();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] == 0) {
    balloons(data + 1, size - 1);
  } else {
    captions(data + 1, size - 1);
  }
  return 0;
}
