// Fuzzes the road luminance reader: the bytes as a ".lm" image against a small road of 9
// vertices and 8 triangles. An image that is taken holds a count equal to the road's vertex
// count and every colour word; a refused one leaves every colour white. Either way the colour
// of every triangle's centre is answered, and a triangle outside the table gives white.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/course/CrsColliResult.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/RoadCollision.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// A flat 2 x 2 grid of 10 m squares.
const coursewriter::Bytes& roadBytes() {
  static const coursewriter::Bytes bytes = [] {
    coursewriter::RoadMesh m;
    for (int r = 0; r <= 2; ++r) {
      for (int c = 0; c <= 2; ++c) m.vertices.push_back({10.0f * float(c), 0.0f, 10.0f * float(r), 0.0f, 1.0f, 0.0f});
    }
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 2; ++c) {
        const int32_t a = r * 3 + c;
        coursewriter::addTriangle(m, a, a + 1, a + 4, 1);
        coursewriter::addTriangle(m, a, a + 4, a + 3, 1);
      }
    }
    coursewriter::linkNeighbours(m);
    m.areas.push_back(coursewriter::flatArea(-5.0f, -100.0f, -100.0f, 2000.0f, -100.0f, -100.0f, 2000.0f, 0));
    return coursewriter::roadFile(m);
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const coursewriter::Bytes& road = roadBytes();
  if (!cIsCurrentRoad(road.data())) check(cSetCurrentRoad(road.data(), road.size()) == 1);
  const _cRoadCollision* current = cGetCurrentRoad();
  const uint32_t vertices = current->count(_cRoadCollision::kTABLE_VERTEX);
  const uint32_t triangles = current->count(_cRoadCollision::kTABLE_TRIANGLE);
  check(vertices == 9 && triangles == 8);

  cLuminanceMesh mesh;
  mesh.initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, nullptr, current);
  const bool taken = mesh.deserialize(data, size);
  check(mesh.getColorNumber() == vertices && mesh.getColors() != nullptr);
  if (taken) {
    uint32_t count = 0;
    check(size >= 4);
    std::memcpy(&count, data, 4);
    check(count == vertices && size >= 4 + 4 * size_t(vertices));
    check(std::memcmp(mesh.getColors(), data + 4, 4 * size_t(vertices)) == 0);
  } else {
    for (uint32_t i = 0; i < vertices; ++i) check(mesh.getColors()[i] == cLuminanceMesh::kWHITE);
  }
  for (uint32_t t = 0; t <= triangles; ++t) {
    cCrsColliResult result;
    result.slTriangle = int32_t(t);
    const float x = 10.0f * float(t % 4) / 2.0f + 2.5f, z = t < 4 ? 3.0f : 13.0f;
    result.v3Point = {x, 0.0f, z};
    const uint32_t colour = mesh.getColor(result);
    if (t == triangles || !taken) check(colour == cLuminanceMesh::kWHITE);
  }
  return 0;
}
