// The course lights: the sorted list, its searches and edits, and the lights file.
#include "game/course/CourseLight.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/util/FileUtil.h"
#include "game/util/LittleEndian.h"

// Four characters without a terminating zero: copy it by length, never as a C string.
const char cCourseLight::kMagic[4] = {'C', 'L', 'S', 'F'};

namespace {

using le::getFloat;
using le::putFloat;

// The fields fill bytes 0 to 39 without gaps, which is kRecordSize. The caller must have checked
// that all 40 bytes are there. Any change of layout has to be made in encode as well.
void decode(const uint8_t* p, cCourseLight::sLight& l) {
  l.ulPathPoint = le::get32(p);
  l.v3Direction = {getFloat(p + 4), getFloat(p + 8), getFloat(p + 12)};
  l.fDirectionRange = getFloat(p + 16);
  l.fIntensityRange = getFloat(p + 20);
  l.v3Offset = {getFloat(p + 24), getFloat(p + 28), getFloat(p + 32)};
  l.fDirectionBlend = getFloat(p + 36);
}

void encode(const cCourseLight::sLight& l, uint8_t* p) {
  le::put32(p, l.ulPathPoint);
  putFloat(p + 4, l.v3Direction.x);
  putFloat(p + 8, l.v3Direction.y);
  putFloat(p + 12, l.v3Direction.z);
  putFloat(p + 16, l.fDirectionRange);
  putFloat(p + 20, l.fIntensityRange);
  putFloat(p + 24, l.v3Offset.x);
  putFloat(p + 28, l.v3Offset.y);
  putFloat(p + 32, l.v3Offset.z);
  putFloat(p + 36, l.fDirectionBlend);
}

}  // namespace

cCourseLight::cCourseLight() : ulCount(0) {}

// The list goes with the object; owners still call destroy first.
cCourseLight::~cCourseLight() = default;

void cCourseLight::destroy() {
  pLights.reset();
  ulCount = 0;
}

const cCourseLight::sLight* cCourseLight::getLightByIndex(unsigned long i) const {
  return i < ulCount ? &pLights[i] : nullptr;
}

const cCourseLight::sLight* cCourseLight::getLightByPathPoint(unsigned long p) const {
  for (uint32_t i = 0; i < ulCount; ++i) {
    if (pLights[i].ulPathPoint == p) return &pLights[i];
  }
  return nullptr;
}

// The pointer leads into the list itself, so writing through it edits the light. It goes stale
// once a light is inserted or removed, since both replace the array.
_sSerial::_sVector3d* cCourseLight::getLightInfoByPathPoint(unsigned long p) {
  for (uint32_t i = 0; i < ulCount; ++i) {
    if (pLights[i].ulPathPoint == p) return &pLights[i].v3Direction;
  }
  return nullptr;
}

bool cCourseLight::isExistPathPoint(unsigned long p) const { return getLightByPathPoint(p) != nullptr; }

// Relies on the lights standing in ascending order of path point: the ends are settled first, then
// a binary search finds the two neighbours.
const cCourseLight::sLight* cCourseLight::getNearestLight(unsigned long position, bool closed,
                                                          unsigned long pathLength) const {
  // Path points are 32-bit words and wrap as such.
  const uint32_t p = static_cast<uint32_t>(position);
  const uint32_t length = static_cast<uint32_t>(pathLength);
  if (ulCount == 0) return nullptr;
  if (ulCount == 1) return &pLights[0];
  const sLight* first = &pLights[0];
  const sLight* last = &pLights[ulCount - 1];
  const uint32_t a = first->ulPathPoint;
  const uint32_t z = last->ulPathPoint;
  if (closed) {
    // Before the first light, the way back over the seam to the last one competes. With a length
    // of 100, lights at 10 and 95 and p = 2, the last is 2 + 100 - 95 = 7 away and the first 8, so
    // the last wins.
    if (p <= a) return p + length - z < a - p ? last : first;
    if (p >= z) return p - z < a + length - p ? last : first;
  } else {
    if (p <= a) return first;
    if (p >= z) return last;
  }
  uint32_t lo = 0;
  uint32_t hi = ulCount - 1;
  // Keeps lights[lo] <= p <= lights[hi]. On an exact match both tests hold, lo and hi meet at mid
  // and the loop ends with that light.
  while (hi > lo + 1) {
    const uint32_t mid = (lo + hi) / 2;
    if (p <= pLights[mid].ulPathPoint) hi = mid;
    if (pLights[mid].ulPathPoint <= p) lo = mid;
  }
  // Neither difference can go below zero here. For lights at 10 and 20 and p = 15, 5 < 5 fails and
  // the light ahead is taken.
  return p - pLights[lo].ulPathPoint < pLights[hi].ulPathPoint - p ? &pLights[lo] : &pLights[hi];
}

void cCourseLight::appendLight(const sLight& light) {
  for (uint32_t i = 0; i < ulCount; ++i) {
    if (pLights[i].ulPathPoint == light.ulPathPoint) {
      pLights[i] = light;
      return;
    }
  }
  // Before the first light when below it, else after the last light below it.
  uint32_t at = 0;
  // For points 10, 20 and 30 and a new light at 25, the last one below it is index 1, so it goes
  // in at 2 and 30 moves to 3.
  for (uint32_t i = 0; i < ulCount; ++i) {
    if (pLights[i].ulPathPoint < light.ulPathPoint) at = i + 1;
  }
  auto lights = std::make_unique<sLight[]>(ulCount + 1);
  for (uint32_t i = 0; i < at; ++i) lights[i] = pLights[i];
  lights[at] = light;
  for (uint32_t i = at; i < ulCount; ++i) lights[i + 1] = pLights[i];
  pLights = std::move(lights);
  ++ulCount;
}

void cCourseLight::removeAt(uint32_t index) {
  // Removing the last remaining light goes through destroy, so an empty list holds no array.
  if (ulCount == 1) {
    destroy();
    return;
  }
  auto lights = std::make_unique<sLight[]>(ulCount - 1);
  uint32_t n = 0;
  for (uint32_t i = 0; i < ulCount; ++i) {
    if (i != index) lights[n++] = pLights[i];
  }
  pLights = std::move(lights);
  --ulCount;
}

void cCourseLight::removeLightByIndex(unsigned long i) {
  if (i < ulCount) removeAt(static_cast<uint32_t>(i));
}

void cCourseLight::removeLightByPathPoint(unsigned long p) {
  for (uint32_t i = 0; i < ulCount; ++i) {
    if (pLights[i].ulPathPoint == p) {
      removeAt(i);
      return;
    }
  }
}

// The whole file is built in memory first and written in one call; two lights make 12 + 2 x 40 =
// 92 bytes.
bool cCourseLight::serialize(const char* name) const {
  FILE* f = name != nullptr ? cFileUtil::fopen(name, "wb") : nullptr;
  if (f == nullptr) return false;
  std::vector<uint8_t> bytes(kHeaderSize + size_t(ulCount) * kRecordSize);
  std::memcpy(bytes.data(), kMagic, 4);
  le::put32(bytes.data() + 4, kVersion);
  le::put32(bytes.data() + 8, ulCount);
  for (uint32_t i = 0; i < ulCount; ++i) encode(pLights[i], bytes.data() + kHeaderSize + size_t(i) * kRecordSize);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close stands first so that it runs even after a short write, and a failure while flushing
  // also makes the result false.
  return std::fclose(f) == 0 && written;
}

bool cCourseLight::deserialize(const char* name, std::string* why) {
  FILE* f = name != nullptr ? cFileUtil::fopen(name, "rb") : nullptr;
  if (f == nullptr) {
    if (why != nullptr) *why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(f);
  return deserializeFromMemory(bytes.data(), bytes.size(), why);
}

bool cCourseLight::deserializeFromMemory(const uint8_t* data, size_t size, std::string* why) {
  // The words of a refusal go to the caller that asked for them, else into an ERROR line.
  const auto refuse = [why](const std::string& reason) {
    if (why != nullptr) {
      *why = reason;
    } else {
      std::fprintf(stderr, "ERROR: course lights: %s; the lights are kept\n", reason.c_str());
    }
    return false;
  };
  if (data == nullptr || size < kHeaderSize) return refuse(std::to_string(size) + " bytes are shorter than the header");
  const uint32_t count = le::get32(data + 8);
  // The product is taken in 64 bits so that a huge count cannot wrap and pass. Three lights need
  // 120 bytes after the header: a file of 131 is refused, one of 132 or longer accepted.
  if (uint64_t{count} * kRecordSize > size - kHeaderSize) {
    return refuse(std::to_string(count) + " lights do not fit in " + std::to_string(size) + " bytes");
  }
  // The new list is built aside and swapped in at the end, so a refusal above leaves the old one
  // untouched. A count of 0 is valid and empties the list.
  std::unique_ptr<sLight[]> lights;
  if (count != 0) {
    lights = std::make_unique<sLight[]>(count);
    for (uint32_t i = 0; i < count; ++i) decode(data + kHeaderSize + size_t(i) * kRecordSize, lights[i]);
  }
  pLights = std::move(lights);
  ulCount = count;
  return true;
}
