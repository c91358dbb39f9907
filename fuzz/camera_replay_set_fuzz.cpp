// Fuzzes the replay-camera set reader: the bytes are read as an object stream; a set at its
// root is then driven as the director and the editors drive it: chosen by window and by every
// index for positions across and past a few path lengths, loaded into a game camera, window
// tests, the nearest window end the race director holds its shots by, and every track's keys
// re-sorted and refitted. Nothing may crash or leak, a chosen track belongs to the set, and a
// track whose keys hold finite values evaluates to finite ones.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "game/camera/Camera.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/SuperPlayCamera.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/Platform.h"

namespace {

using LibRepCam::cCam;
using LibRepCam::cExecutor;
using LibRepCam::sFrame;
using Vec = _sSerial::_sVector3d;

void check(bool condition) {
  if (!condition) std::abort();
}

void quiet(zuvo::ErrorLevel, const char*) {}

struct World {
  World() {
    kormelin::System::initializeSystem(0, nullptr);
    zuvo::Platform::setDiagnosisHandler(quiet);
  }
};

bool finite(const Vec& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finiteValues(const sFrame& f) {
  return finite(f.v3Pos) && finite(f.v3Target) && finite(f.v3Up) && std::isfinite(f.fFovY) &&
         std::isfinite(f.fTrace) && std::isfinite(f.fNear);
}

bool finiteKeys(const cCam& c) {
  for (int32_t i = 0; i < c.getKeyCount(); ++i) {
    if (!finiteValues(*c.getKey(i))) return false;
  }
  return c._pCurrentFrame == nullptr || finiteValues(*c._pCurrentFrame);
}

bool inSet(const cExecutor& set, const cCam* c) {
  for (uint32_t i = 0; i < set.getCameraCount(); ++i) {
    if (set.getCamera(i) == c) return true;
  }
  return false;
}

void drive(cExecutor& set) {
  const uint32_t count = set.getCameraCount();
  const uint32_t indices = count < 16 ? count : 16;
  cCamera camera;
  const Vec car{1.0f, 2.0f, 3.0f};
  for (uint32_t length : {0u, 1u, 37u, 1000u}) {
    const float l = static_cast<float>(length);
    for (int step = 0; step <= 24; ++step) {
      const float position = -1.0f + (l + 2.0f) * static_cast<float>(step) / 24.0f;
      for (int reverse = 0; reverse < 2; ++reverse) {
        cCam* got = set.update(length, car, position, reverse != 0, cExecutor::kAUTO);
        check(got == set._pCurrentCamera);
        if (got != nullptr) {
          check(inSet(set, got));
          if (finiteKeys(*got)) check(finiteValues(*got->_pCurrentFrame));
          set.load(&camera);
        }
        for (uint32_t i = 0; i <= indices; ++i) {
          cCam* byIndex = set.update(length, car, position, reverse != 0, i);
          check(byIndex == set.getCamera(i));
          if (byIndex != nullptr) set.load(&camera);
        }
        check(set.update(length, car, position, false, count) == nullptr);
      }
    }
  }
  // The director's nearest window end: -1 only without tracks, whatever the positions and
  // counts (far, negative, not finite).
  {
    cSuperPlayCamera::cManualMode manual;
    manual.setExecutor(&set);
    for (float n : {0.0f, 1.0f, 37.0f, 1000.0f, -5.0f, 1e30f, NAN, INFINITY}) {
      for (float p : {-1.0f, 0.5f, 999.0f, 1e30f, NAN}) {
        const float end = manual.getNearestEnd(p, n);
        if (count == 0) check(end == -1.0f);
      }
    }
    manual.destroy();
  }
  for (uint32_t i = 0; i < count; ++i) {
    cCam* c = set.getCamera(i);
    check(c != nullptr);
    (void)c->isInside(c->_fBegin, 1000u);
    (void)c->isInside(-1.0f, 0u);
    const int32_t keys = c->getKeyCount();
    for (int32_t k = 0; k <= keys && k < 8; ++k) {
      const uint32_t moved = c->updateKey(static_cast<uint32_t>(k));
      check(k == keys ? moved == static_cast<uint32_t>(k) : moved < static_cast<uint32_t>(keys));
    }
    for (int32_t k = 1; k < keys; ++k) {
      const float a = c->getKey(k - 1)->fTime;
      const float b = c->getKey(k)->fTime;
      check(std::isnan(b) || (!std::isnan(a) && a <= b));
    }
    const bool wasFinite = finiteKeys(*c);
    c->update(car, 0.5f);
    if (wasFinite) check(finiteValues(*c->_pCurrentFrame));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  (void)world;
  if (size > (1u << 20)) return 0;
  kormelin::Serializer reader;
  kormelin::Object* root =
      reader.deserializeFromMemory(data, static_cast<unsigned>(size), kormelin::Serializer::kBUFFER_TYPE_IMAGE);
  if (root == nullptr) return 0;
  if (cExecutor* set = cExecutor::dynamicCast(root)) {
    check(set->_pCurrentCamera == nullptr);
    for (uint32_t i = 0; i < set->getCameraCount(); ++i) {
      check(set->getCamera(i) != nullptr);
      for (int32_t k = 0; k < set->getCamera(i)->getKeyCount(); ++k) check(set->getCamera(i)->getKey(k) != nullptr);
    }
    drive(*set);
  }
  root->unlink();
  return 0;
}
