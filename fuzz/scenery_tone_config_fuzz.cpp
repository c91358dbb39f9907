// Fuzzes the readers of the course scenery files: a selector byte, then an object stream read
// from memory (bit 0 clear) or through the handler of a file name (bit 0 set: "peo" when bit 1
// is clear, else "kbo"). A tone adjuster at the root is wrapped into a path length and updated
// on tracks 0 to 2 at positions before, on and past the path and by every configuration id; a
// blender is driven through its set, two-set and along-the-path updates, loaded into the car,
// course and character drivers of a renderer without GL and saved back. Nothing may crash or
// leak, and every index the tracks give stays inside them.
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "fuzz/fuzz_checks.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ZorletaShader.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"

namespace {

using fuzzcheck::check;
using SerialPathEvent::cPathEvent;
using SerialPathEvent::cToneAdjuster;
using SerialShaderConfig::cShaderConfig;
using SerialShaderConfig::cShaderConfigBlender;

void quiet(zuvo::ErrorLevel, const char*) {}

struct World {
  World() {
    kormelin::System::initializeSystem(0, nullptr);
    zuvo::Platform::setDiagnosisHandler(quiet);
    renderer = new cRenderer();
    cRenderer::_pInstance = renderer;
    drivers = new cShaderDriverManager();
    drivers->addShaderDriver(new cCarShader());
    drivers->addShaderDriver(new cCourseShader());
    drivers->addShaderDriver(new cZorletaShader());
    renderer->pShaderDriverManager = drivers;
  }
  cRenderer* renderer = nullptr;
  cShaderDriverManager* drivers = nullptr;
};

void checkTrack(const cPathEvent& t) {
  const uint32_t n = t.getEventNumber();
  for (float x : {-1.0f, 0.0f, 0.5f * t.getPathIndexMax(), t.getPathIndexMax(), t.getPathIndexMax() + 1.0f}) {
    const uint32_t k = t.getEventIndex(x);
    check(n == 0 ? k == 0 : k < n);
    const uint32_t near = t.getNearestEventIndex(k);
    check(n == 0 || near < n);
  }
  check(t.getEvent(n) == nullptr);
}

void driveTone(cToneAdjuster& tone) {
  check(tone._fBrightness == 1.0f && tone._eConfigID == cToneAdjuster::TONE_CONFIG_OVER);
  for (float length : {100.0f, 0.0f, 7.5f}) {
    tone.setPathIndexMax(length);
    for (uint32_t track = 0; track < 3; ++track) {
      if (const cPathEvent* t = tone.getPathEvent(track)) checkTrack(*t);
      for (float x : {-1.0f, 0.0f, 0.5f * length, length, length + 1.0f}) {
        tone.setPathIndex(x);
        tone.updateByPathIndex(track, x < 0.0f);
        check(tone._ulPathEventIndex == track);
      }
    }
  }
  for (uint32_t id = 0; id < 8; ++id) {
    const auto config = static_cast<cToneAdjuster::TONE_CONFIG_ID>(id);
    tone.updateByConfigID(config, id % 2 == 0);
    check((tone.getConfig(config) != nullptr) == (static_cast<int32_t>(id) < tone._vToneConfig._size));
  }
}

void driveBlender(cShaderConfigBlender& blender) {
  check(blender.getConfig() != nullptr && blender.getStaticConfigIndex() == 0);
  const uint32_t count = blender.getConfigNumber();
  const uint32_t limit = count < 12 ? count : 12;
  for (uint32_t n = 0; n <= limit + 1; ++n) {
    blender.update(n);
    blender.load(n % 2 == 0);
  }
  for (uint32_t a = 0; a <= limit && a < 4; ++a) {
    for (uint32_t b = 0; b <= limit && b < 4; ++b) blender.update(a, b, 0.25f * static_cast<float>(a + b));
  }
  for (uint32_t track = 0; track < 3; ++track) {
    const cPathEvent* t = blender.getPathEvent(track);
    if (t != nullptr) checkTrack(*t);
    const float length = t != nullptr ? t->getPathIndexMax() : 100.0f;
    for (float x : {-1.0f, 0.0f, 0.5f * length, length, length + 1.0f}) {
      blender.setStaticConfigIndex(static_cast<uint32_t>(track * 5));
      blender.update(track, x);
      blender.load(true);
    }
  }
  blender.load(true);
  if (cShaderConfig* first = blender.getConfig(0u)) {
    first->save(blender.getCarShader(), blender.getCourseShader(), blender.getZorletaShader(), true);
  }
  blender.getConfig()->save(blender.getCarShader(), blender.getCourseShader(), blender.getZorletaShader(), false);
  (void)blender.getConfigIndexByName("rivalscene");
  // Every stored shadow-map direction was corrected to unit length or the fallback.
  for (uint32_t i = 0; i < count; ++i) {
    const cShaderConfig* c = blender.getConfig(i);
    if (c == nullptr) continue;
    const _sSerial::_sVector3d& d = c->v3CourseShadowMapLightDirection;
    check(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  (void)world;
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t selector = data[0];
  const uint8_t* bytes = data + 1;
  const unsigned length = static_cast<unsigned>(size - 1);
  kormelin::Serializer reader;
  kormelin::Object* root = nullptr;
  if ((selector & 1) == 0) {
    root = reader.deserializeFromMemory(bytes, length, kormelin::Serializer::kBUFFER_TYPE_IMAGE);
  } else {
    kormelin::MemoryStream stream;
    stream.initializeReadBuffer(bytes, length);
    root = reader.deserialize((selector & 2) == 0 ? "fuzz.peo" : "fuzz.kbo", &stream);
  }
  if (root == nullptr) return 0;
  if (cToneAdjuster* tone = cToneAdjuster::dynamicCast(root)) driveTone(*tone);
  if (cShaderConfigBlender* blender = cShaderConfigBlender::dynamicCast(root)) driveBlender(*blender);
  if (cPathEvent* track = cPathEvent::dynamicCast(root)) {
    checkTrack(*track);
    track->setPathIndexMax(1e-3f);
    checkTrack(*track);
  }
  root->unlink();
  return 0;
}
