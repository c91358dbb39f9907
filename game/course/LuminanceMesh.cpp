// The road's baked luminance: the ".lm" file, the colour under a car, the bake's frame budget
// and its progress line.
#include "game/course/LuminanceMesh.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "game/course/CrsColliResult.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CourseDB.h"
#include "game/util/Primitive.h"

namespace {

// Keeps one colour word per road vertex, loads and saves them, and blends them into the colour at
// a road point. initialize must come first, since the file name, the expected count and the bake
// all depend on the condition, record and road it stores. A failed deserialize leaves white
// colours; the caller can then call beginBake and repeat updateBake until it returns true. The
// current colours stay in use until the bake finishes, when they are replaced and saved.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr char kProgressText[] = "baking luminance to collision ... please wait";

// Assembled byte by byte, so the file's byte order does not depend on the machine and the pointer
// needs no alignment.
uint32_t readU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

struct Point {
  float x, y, z;
};

// Does not check the index; callers compare it with the vertex table's count first.
Point vertexOf(const _cRoadCollision* road, uint32_t index) {
  Point p;
  std::memcpy(&p, road->record(_cRoadCollision::kTABLE_VERTEX, index), sizeof p);
  return p;
}

}  // namespace

void cLuminanceMesh::initialize(COURSE_TIME time, COURSE_WEATHER weather, const cCourseData* record,
                                const _cRoadCollision* road) {
  // The baker holds its own pointer to the road, so it goes before the road is exchanged.
  pBaker.reset();
  pColor.reset();
  ulColorNumber = 0;
  eTime = time;
  eWeather = weather;
  pCourseData = record;
  pRoad = road;
}

void cLuminanceMesh::destroy() {
  pBaker.reset();
  pCourseData = nullptr;
  pRoad = nullptr;
  pColor.reset();
  ulColorNumber = 0;
}

uint32_t cLuminanceMesh::getRoadVertexNumber() const {
  return pRoad != nullptr ? pRoad->count(_cRoadCollision::kTABLE_VERTEX) : 0u;
}

std::string cLuminanceMesh::getFileName() const {
  if (pCourseData == nullptr) return std::string();
  std::string name = coursecondition::environmentFile(pCourseData, eTime, eWeather, 0);
  name += '.';
  name += pCourseData->szIdentifier;
  // Anything but day is named as night and anything but dry as rain. A base "road.bin" with
  // identifier "c01" at night in the wet gives "road.bin.c01_ngt_rgn.lm".
  name += eTime == kCOURSE_TIME_DAY ? "_day" : "_ngt";
  name += eWeather == kCOURSE_WEATHER_DRY ? "_dry" : "_rgn";
  name += ".lm";
  return name;
}

// Returns false on both paths, so the loaders can end with "return fallback()". The previous
// colours are lost, even when the road has no vertices.
bool cLuminanceMesh::fallback() {
  pColor.reset();
  ulColorNumber = getRoadVertexNumber();
  if (ulColorNumber == 0) return false;
  pColor = std::make_unique<uint32_t[]>(ulColorNumber);
  for (uint32_t i = 0; i < ulColorNumber; ++i) pColor[i] = kWHITE;
  return false;
}

bool cLuminanceMesh::deserialize(const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (bytes == nullptr || size < kHeaderBytes) return fallback();
  const uint32_t count = readU32(bytes);
  // The count is checked against the road and the image before anything is allocated.
  if (count != getRoadVertexNumber() || count == 0) return fallback();
  // Summed in 64 bits so that a large count cannot wrap: 1000 vertices need 4004 bytes. Bytes
  // beyond that are ignored.
  if (uint64_t(size) < uint64_t(kHeaderBytes) + uint64_t(count) * 4u) return fallback();
  pColor = std::make_unique<uint32_t[]>(count);
  for (uint32_t i = 0; i < count; ++i) pColor[i] = readU32(bytes + kHeaderBytes + size_t(i) * 4u);
  ulColorNumber = count;
  return true;
}

bool cLuminanceMesh::deserialize(const char* name) {
  const std::string path = name != nullptr ? std::string(name) : getFileName();
  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) return fallback();
  std::vector<uint8_t> image(kHeaderBytes);
  bool ok = std::fread(image.data(), 1, kHeaderBytes, file) == kHeaderBytes;
  const uint32_t count = ok ? readU32(image.data()) : 0u;
  ok = ok && count == getRoadVertexNumber() && count != 0;
  if (ok) {
    // Only a count that matches the road sizes the read; a short file then fails the decoder.
    image.resize(kHeaderBytes + size_t(count) * 4u);
    const size_t got = std::fread(image.data() + kHeaderBytes, 1, image.size() - kHeaderBytes, file);
    // Cut to the bytes really read, so that the decoder's size check sees a short file.
    image.resize(kHeaderBytes + got);
  }
  std::fclose(file);
  if (!ok) return fallback();
  return deserialize(image.data(), image.size());
}

bool cLuminanceMesh::serialize(const char* name) const {
  const std::string path = name != nullptr ? std::string(name) : getFileName();
  if (path.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<uint8_t> image(kHeaderBytes + size_t(ulColorNumber) * 4u);
  writeU32(image.data(), ulColorNumber);
  for (uint32_t i = 0; i < ulColorNumber; ++i) writeU32(image.data() + kHeaderBytes + size_t(i) * 4u, pColor[i]);
  const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
  // fclose flushes the buffered bytes, so a full disk may show only here; its result counts as
  // much as the write's. The file is closed whether or not the write succeeded.
  return std::fclose(file) == 0 && written;
}

// Blends the four bytes separately and drops the fraction: 100 and 201 at t = 0.5 give 150.5,
// stored as 150.
uint32_t cLuminanceMesh::blendColor(uint32_t a, uint32_t b, float t) const {
  uint32_t result = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const float ca = float((a >> shift) & 0xFFu), cb = float((b >> shift) & 0xFFu);
    // (1 - t) a + t b, in the form that gives a channel equal at both ends back exactly: the
    // other form can land just below it and truncate to one less (white would not stay white).
    const float mixed = ca + t * (cb - ca);
    // A weight outside 0 to 1 (an edge point past its ends) is kept within the byte.
    const uint32_t channel = mixed <= 0.0f ? 0u : mixed >= 255.0f ? 255u : uint32_t(mixed);
    result |= channel << shift;
  }
  return result;
}

// Cuts the triangle along the line of constant z through the point, blends the colours on the two
// edges crossed, then blends between the crossings by x. With corners (x, z) of (0, 0), (0, 10),
// (10, 10) and greys 0, 100, 200, the point (2, 5) crosses at x = 0 with grey 50 and at x = 5 with
// grey 100; s = 0.4 gives 70.
uint32_t cLuminanceMesh::getColor(const cCrsColliResult& result) const {
  if (pColor == nullptr || ulColorNumber == 0 || pRoad == nullptr) return kWHITE;
  // A triangle of -1 means none has been found yet. The sign is tested before the cast, which
  // would turn it into a huge index.
  if (result.slTriangle < 0 || uint32_t(result.slTriangle) >= pRoad->count(_cRoadCollision::kTABLE_TRIANGLE)) {
    return kWHITE;
  }
  const uint8_t* triangle = pRoad->record(_cRoadCollision::kTABLE_TRIANGLE, uint32_t(result.slTriangle));
  int32_t index[3];
  std::memcpy(index, triangle, sizeof index);
  const uint32_t vertices = pRoad->count(_cRoadCollision::kTABLE_VERTEX);
  Point p[3];
  uint32_t c[3];
  for (int k = 0; k < 3; ++k) {
    if (index[k] < 0 || uint32_t(index[k]) >= vertices || uint32_t(index[k]) >= ulColorNumber) return kWHITE;
    p[k] = vertexOf(pRoad, uint32_t(index[k]));
    c[k] = pColor[index[k]];
  }
  const cVector& q = result.v3Point;
  // The first two edges whose z range holds the point; (P0, P1) and (P1, P2) where none.
  int edge[2][2] = {{0, 1}, {1, 2}};
  int found = 0;
  const int list[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (const auto& e : list) {
    if (found == 2) break;
    // The product is zero or negative when the ends lie on opposite sides of the point's z or one
    // lies on it.
    if ((p[e[0]].z - q.z) * (p[e[1]].z - q.z) <= 0.0f) {
      edge[found][0] = e[0];
      edge[found][1] = e[1];
      ++found;
    }
  }
  Point point[2];
  uint32_t colour[2];
  for (int k = 0; k < 2; ++k) {
    const Point& a = p[edge[k][0]];
    const Point& b = p[edge[k][1]];
    const float dz = b.z - a.z;
    // An edge of nearly constant z has no single crossing, so its midpoint is taken instead of
    // dividing by almost zero.
    const float f = std::fabs(dz) <= kEpsilon ? 0.5f : (q.z - a.z) / dz;
    point[k] = {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
    colour[k] = blendColor(c[edge[k][0]], c[edge[k][1]], f);
  }
  const float dx = point[1].x - point[0].x;
  // When both crossings share the same x, the first one's colour is used.
  const float s = std::fabs(dx) <= kEpsilon ? 0.0f : (q.x - point[0].x) / dx;
  return blendColor(colour[0], colour[1], s);
}

void cLuminanceMesh::draw(_sSceneManager* manager, const _sSerial::_sVector3d& offset) const {
  if (manager == nullptr || pRoad == nullptr || pColor == nullptr || cPrimitive::pInstance == nullptr) return;
  const _sCamera* camera = manager->getAttachedCamera();
  if (camera == nullptr) return;
  const _sSerial::_sVector3d& eye = camera->vPosition;
  const uint32_t triangles = pRoad->count(_cRoadCollision::kTABLE_TRIANGLE);
  const uint32_t vertices = pRoad->count(_cRoadCollision::kTABLE_VERTEX);
  for (uint32_t t = 0; t < triangles; ++t) {
    int32_t index[3];
    std::memcpy(index, pRoad->record(_cRoadCollision::kTABLE_TRIANGLE, t), sizeof index);
    bool valid = true;
    for (int32_t i : index) valid = valid && i >= 0 && uint32_t(i) < vertices && uint32_t(i) < ulColorNumber;
    if (!valid) continue;
    const Point first = vertexOf(pRoad, uint32_t(index[0]));
    const float dx = first.x - eye.x, dy = first.y - eye.y, dz = first.z - eye.z;
    // Only the first vertex is measured, against a radius of 30 units.
    if (dx * dx + dy * dy + dz * dz >= kDRAW_RANGE_SQUARED) continue;
    cPrimitive::begin(cPrimitive::kPRIM_COLOR_POLY_3D);
    cPrimitive::setColor(_sSerial::_sColor8{0x7FFFFFFFu});
    for (int32_t i : index) {
      const Point v = vertexOf(pRoad, uint32_t(i));
      cPrimitive::setVertex(v.x + offset.x, v.y + offset.y, v.z + offset.z, pColor[i]);
    }
    cPrimitive::end(manager);
  }
}

bool cLuminanceMesh::beginBake(cResourceStorage* storage) {
  pBaker.reset();
  auto baker = std::make_unique<cBaker>();
  if (!baker->initialize(eTime, eWeather, pCourseData, pRoad, storage)) return false;
  // Stored only once set up, so a non-null pBaker is one whose initialize succeeded.
  pBaker = std::move(baker);
  return true;
}

std::string cLuminanceMesh::progressText(uint32_t milliseconds, float percent) {
  std::string text = kProgressText;
  // The capital moves on one character every 100 ms and wraps at the end. At 1250 ms it is index
  // 12, giving "luminAnce"; a space or dot is left as it is.
  const size_t at = (milliseconds / 100u) % text.size();
  // The cast matters because islower and toupper are undefined for negative char values.
  if (std::islower(static_cast<unsigned char>(text[at])) != 0) {
    text[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
  }
  char share[32];
  std::snprintf(share, sizeof share, " %4.2f", static_cast<double>(percent));
  return text + share;
}

// At least one baker update runs per call, so the bake advances even when a single update exceeds
// the budget. The time is checked between updates, so a call can overrun by one of them. Without a
// baker it returns true at once.
bool cLuminanceMesh::updateBake() {
  if (pBaker == nullptr) return true;
  // Differences of the millisecond clock stay right across its wrap.
  const uint32_t start = _sSystem::getTime();
  do {
    pBaker->update();
  } while (!pBaker->isCompleted() && uint32_t(_sSystem::getTime() - start) < kBAKE_BUDGET_MS);
  if (!pBaker->isCompleted()) {
    // The line is put at most once per frame count, even if this is called several times in a
    // frame.
    if (_sSystem::ulCount != ulDrawnFrame) {
      ulDrawnFrame = _sSystem::ulCount;
      const uint32_t total = getRoadVertexNumber();
      const float percent = total != 0 ? 100.0f * float(pBaker->getVertexArray().size()) / float(total) : 0.0f;
      const std::string line = progressText(_sSystem::getTime(), percent);
      // Centred on x = 680 at 12 units a character: a line of 51 characters starts at 374.
      const float x0 = 680.0f - 0.5f * 12.0f * float(line.size());
      // The phase makes 400 full turns over 65535 frames, about 164 frames each. Every letter is
      // 1.5 radians ahead of the one before, so the line ripples within 3 units of y = 320.
      float e = float(_sSystem::ulCount & 0xFFFFu) / 65535.0f * 6.2831853f * 400.0f;
      for (size_t i = 0; i < line.size(); ++i, e += 1.5f) {
        const char letter[2] = {line[i], '\0'};
        _sFix::put2(int32_t(x0 + 12.0f * float(i)), int32_t(320.0f + 3.0f * std::cos(e)), _sFix::kFIX_COLOR_WHITE,
                    "%s", letter);
      }
    }
    return false;
  }
  // A reference into the baker, so the baker must live until the colours are copied.
  const std::vector<sVertex>& baked = pBaker->getVertexArray();
  pColor = std::make_unique<uint32_t[]>(baked.size());
  for (size_t i = 0; i < baked.size(); ++i) pColor[i] = baked[i].ulColor;
  ulColorNumber = uint32_t(baked.size());
  serialize(nullptr);  // a file that cannot be written leaves the colours in memory only
  pBaker.reset();
  return true;
}
