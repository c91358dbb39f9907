// Fuzzes the cut-scene pack readers. The first byte chooses (modulo 4) what the rest is: 0 a
// pack header (".dph") attached and asked for every box the box table names and every box its
// own scenes name; 1 a cut pack (".dpc") whose every present track is set up in its resource
// and walked by its iterator over all frames; 2 a preload list (".dcc") read to its end; 3 a
// caption file (".chi") searched by identifiers and made into captions, paged by the caption
// player with every page's lines checked. Nothing may read
// outside the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/character/DemoCaption.h"
#include "game/character/DemoCaptionPlayer.h"
#include "game/character/DemoPack.h"
#include "game/character/DemoResource.h"
#include "game/character/DemoScenario.h"

namespace {

// Aborts by hand instead of through assert, so the condition is still tested when NDEBUG is
// defined.
void check(bool condition) {
  if (!condition) std::abort();
}

// Being volatile, this must really be written, so the compiler cannot drop the reads that feed it.
// Without it the sums would be unused and an outside read could be optimised away unseen.
volatile float g_sink = 0.0f;
// Reads n bytes starting at p. A null p reads nothing, so callers can pass a getter's result
// straight in.
void touch(const uint8_t* p, size_t n) {
  float sum = 0.0f;
  for (size_t i = 0; p != nullptr && i < n; ++i) sum += p[i];
  g_sink = g_sink + sum;
}

// Looks boxes up in two ways: by the fixed table's names, which may match nothing in this input,
// and by names built from the header's own scenes, which get further into the lookup.
void header(const uint8_t* data, size_t size) {
  cDemoPack pack;
  pack.initialize();
  pack.attachHeader("HAR01", std::vector<uint8_t>(data, data + size), size);
  for (int32_t i = 0; i < cDemoScenario::kBoxTableSize; ++i) {
    pack.setCurrentBox(cDemoScenario::rivalSceneBoxNameTable[i]);
    // The cap of 64 bounds the work whatever count the pack reports; the other loops cap their
    // counts for the same reason.
    for (int32_t c = 0; c < pack.getCutCount() && c < 64; ++c) check(pack.getCutNumber(c) >= 0 || pack.getCutNumber(c) < 0);
    if (pack.getCurrentBox() != nullptr) check(pack.getCurrentScene() != nullptr);
  }
  for (int32_t s = 0; s < pack.getSceneCount() && s < 256; ++s) {
    const uint8_t* scene = pack.getScene(s);
    if (scene == nullptr) continue;
    char name[129];
    std::memcpy(name, scene, 128);
    // The 128 bytes copied may hold no zero, so the 129th ends the string before it is joined
    // below.
    name[128] = '\0';
    // A scene named "1B" gives "HAR01_1B_001", "HAR01_1B_002" and "HAR01_1B_003".
    for (const char* box : {"001", "002", "003"}) pack.setCurrentBox((std::string("HAR01_") + name + "_" + box).c_str());
    touch(pack.getCurrentBox(), pack.getCurrentBox() != nullptr ? 12 : 0);
  }
}

template <class Resource>
bool setup(const cDemoCutPack& pack, Resource& r, uint32_t offset) {
  return pack.setupResource(r, offset);
}

// Each track follows one pattern: look up its offset, set up a resource from it, and walk the
// resource only if that succeeded. A refused track is skipped and the next is still tried.
void cutPack(const uint8_t* data, size_t size) {
  auto* buffer = new uint8_t[size + 1];
  std::memcpy(buffer, data, size);
  cDemoCutPack pack(nullptr, buffer, size, "HAR01_1B_001", 1);
  cDemoCameraResource camera;
  if (setup(pack, camera, pack.getTrackOffset(cDemoCutPack::kTRACK_CAMERA))) {
    cDemoCameraIterator it;
    it.initialize(&camera, 0);
    // The bound is inclusive, so the iterator is also read once after stepping past the last
    // frame: 10 frames give 11 reads. At that point getCurrent must return null or 44 readable
    // bytes.
    for (int32_t f = 0; f <= camera.getFrameCount() && f < 4096; ++f, it.next()) touch(it.getCurrent(), 44);
  }
  cDemoLightResource light;
  if (setup(pack, light, pack.getTrackOffset(cDemoCutPack::kTRACK_LIGHT))) {
    cDemoLightIterator it;
    it.initialize(&light, 0);
    for (int32_t f = 0; f <= light.getFrameCount() && f < 4096; ++f, it.next()) touch(it.getCurrent(), 12);
  }
  cDemoCarResource car;
  if (setup(pack, car, pack.getTrackOffset(cDemoCutPack::kTRACK_CAR))) {
    cDemoCarIterator it;
    it.initialize(&car, 0);
    _sSerial::_sMatrix34 m;
    for (int32_t f = 0; f <= car.getFrameCount() && f < 4096; ++f) {
      // Frames are set directly here instead of stepped, and f reaches the frame count itself, so
      // getTransform is also asked for one frame past the end.
      it.setFrame(f);
      it.createMatrix(m);
      touch(it.getCurrent(), 32);
      for (int32_t q = 0; q < car.getCarCount(); ++q) touch(car.getTransform(f, q), 32);
    }
  }
  for (auto track : {cDemoCutPack::kTRACK_VOICE, cDemoCutPack::kTRACK_MUSIC}) {
    cDemoAudioResource audio;
    if (!setup(pack, audio, pack.getTrackOffset(track))) continue;
    cDemoAudioIterator it;
    it.initialize(&audio);
    for (; it.canContinue() && it.getIndex() < 4096; it.next()) {
      char id[16];
      audio.getCaptionIdentifier(it.getIndex(), id, sizeof id);
      touch(it.getCurrent(), 72);
    }
  }
  for (int32_t i = 0; i < pack.getCharacterCount() && i < 64; ++i) {
    cDemoAnimResource anim;
    if (pack.setupResource(anim, pack.getCharacterAnimOffset(i))) {
      cDemoAnimIterator it;
      it.initialize(&anim, 0);
      _sSerial::_sMatrix34 m;
      _sSerial::_sVector3d lip = {0, 0, 0};
      // Widened before multiplying, since the product can exceed 32 bits: 100000 frames of 50000
      // nodes make 5000000000. The walk takes one step per node per frame.
      const int64_t total = static_cast<int64_t>(anim.getFrameCount()) * anim.getNodeCount();
      for (int64_t k = 0; k <= total && k < 8192; ++k, it.next()) {
        it.createMatrix(m);
        it.getLipnTeethPoint(static_cast<int32_t>(k), lip);
      }
      // The block pointers are passed on without a null test, so getBlockValue has to cope with a
      // block that is absent.
      for (const uint8_t* block : {anim.pLeftHand, anim.pRightHand, anim.pEye, anim.pAura, anim.pMist, anim.pTail}) {
        for (int32_t f = 0; f < anim.getFrameCount() && f < 4096; ++f) g_sink = g_sink + static_cast<float>(anim.getBlockValue(block, f, 0));
      }
    }
    cDemoShapeResource shape;
    if (pack.setupResource(shape, pack.getCharacterShapeOffset(i))) {
      cDemoShapeIterator it;
      it.initialize(&shape, 0);
      for (int32_t f = 0; f <= shape.getFrameCount() && f < 4096; ++f, it++) {
        g_sink = g_sink + it.getWeight();
        touch(it.getShapeKey(it.getCurrentKey()), 4);
      }
      // Jumps beyond both ends. With 3 frames the loop has stepped 4 times, so going back 7 aims
      // at -3, and adding 100 then aims at 97.
      it -= 7;
      it += 100;
    }
  }
  for (int32_t i = 0; i < pack.getExtraModelCount() && i < 64; ++i) {
    cDemoMaterialResource material;
    if (!pack.setupResource(material, pack.getExtraModelMaterialOffset(i))) continue;
    for (int32_t m = 0; m < material.getMaterialCount() && m < 64; ++m) {
      cDemoMaterialIterator it;
      if (!it.initialize(&material, m, 0)) continue;
      for (int32_t f = 0; f <= material.getFrameCount() && f < 4096; ++f, it.next()) {
        for (int32_t v = 0; v < it.getStride(); ++v) g_sink = g_sink + cDemoMaterialIterator::float2u8(it.getValue(v));
      }
    }
  }
  for (int32_t i = 0; i < pack.getOverlayCount() && i < 64; ++i) {
    cDemoVelostraResource vost;
    if (!pack.setupResource(vost, pack.getOverlayOffset(i))) continue;
    for (int32_t o = 0; o < vost.getObjectCount() && o < 64; ++o) {
      // The caps hold one overlay to 64 * 4096 = 262144 reads.
      for (int32_t f = 0; f < vost.getFrameCount() && f < 4096; ++f) touch(vost.getObjectFrame(o, f), 4);
    }
  }
}

void preload(const uint8_t* data, size_t size) {
  cDemoPack::PRELOADCHARACTER it;
  // The list is allocated here and not deleted here; it is handed over with the iterator, which
  // must be opened before the first name is asked for.
  cDemoPack::openPreloadList(&it, new std::vector<uint8_t>(data, data + size));
  cDemoPack pack;
  char name[128];
  int32_t n = 0;
  while (pack.getPreloadCharacterName(&it, name)) {
    check(std::strlen(name) < 128);
    ++n;
  }
  // The names handed out must match the iterator's own total, so a list that stops early or runs
  // on is caught.
  check(n == it.total);
}

void captions(const uint8_t* data, size_t size) {
  cDemoCaptionResource r;
  if (!r.initialize(data, size, "HAR01")) return;
  // The result must be below the entry count even when nothing matches, so with 0 entries only a
  // negative result passes.
  for (const char* id : {"1B0001", "1W0002", "2N0005", "3L9999", ""}) check(r.searchIdentifier(id) < r.getEntryCount());
  // Starts at -1 and ends at the count, so one index outside each end is tried: 3 entries give -1
  // to 3. A null caption is accepted for any index.
  for (int32_t i = -1; i <= r.getEntryCount() && i < 4096; ++i) {
    std::unique_ptr<cDemoCaption> c(r.createCaption(i));
    if (c == nullptr) continue;
    check(c->lineCount >= 1 && c->lineCount <= 8);
    for (int32_t line = 0; line < c->lineCount; ++line) {
      for (int32_t u = 0; u < 32; ++u) g_sink = g_sink + c->getCodeUnit(line, u);
    }
    // The caption player's pages and each page's line checks.
    cDemoCaptionPlayer player;
    // The second argument varies with the entry and starts negative: -37 for index -1, then 0, 37,
    // 74. The player is declared after c, so it is destroyed before the caption it was given.
    player.setCaption(c.get(), i * 37);
    for (int32_t p = 0; p < cDemoCaptionPlayer::kPages; ++p) {
      for (const uint8_t* line : player.getPage(p).lineBytes) {
        // Called before the null test below, so lineLength must accept a null line.
        const int32_t n = cDemoCaptionPlayer::lineLength(line);
        check(n < cDemoCaptionPlayer::kLineUnits);
        if (line != nullptr) touch(line, 64);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The remainder keeps every first byte useful: 7 selects captions, as 3 does. An input of one
  // byte passes a length of 0 to the chosen reader.
  switch (data[0] % 4) {
    case 0: header(data + 1, size - 1); break;
    case 1: cutPack(data + 1, size - 1); break;
    case 2: preload(data + 1, size - 1); break;
    default: captions(data + 1, size - 1); break;
  }
  return 0;
}
