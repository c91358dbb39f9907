// The combiners' strip assembly over CPU data, the combined object's and the shadow's: index
// counts and the doubled indices between pieces, vertices moved into car space, the 16-bit
// vertex limit, the choice of geometry and the checks that leave hostile shapes out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <cstring>
#include <vector>

#include "game/carmodel/CombinedStrip.h"

namespace {

using carcombine::sCombinedPrimitive;
using carcombine::sPrimitive;
using carcombine::sShapeData;

// A shape over its own vertex floats (stride = floatsPerVertex x 4) and indices.
struct OwnedShape {
  std::vector<float> floats;
  std::vector<uint16_t> indices;
  sShapeData data;

  OwnedShape(uint32_t desc, uint32_t floatsPerVertex, uint32_t vertexCount, std::vector<uint16_t> idx,
             std::vector<sPrimitive> prims)
      : indices(std::move(idx)) {
    for (uint32_t v = 0; v < vertexCount; ++v) {
      for (uint32_t f = 0; f < floatsPerVertex; ++f) floats.push_back(static_cast<float>(v * 10 + f));
    }
    data.vertices = reinterpret_cast<const uint8_t*>(floats.data());
    data.vertexNumber = vertexCount;
    data.strideSize = floatsPerVertex * 4;
    data.vertexDesc = desc;
    data.indices = indices.data();
    data.indexNumber = static_cast<uint32_t>(indices.size());
    data.primitives = std::move(prims);
  }
};

sPrimitive prim(uint32_t number, uint32_t start, uint32_t count, uint32_t lo, uint32_t hi) {
  sPrimitive p;
  p.primitiveNumber = number;
  p.indexStart = start;
  p.indexNumber = count;
  p.startNumber = lo;
  p.endNumber = hi;
  return p;
}

sPrimitive list(uint32_t start, uint32_t count, uint32_t lo, uint32_t hi) {
  sPrimitive p = prim(count / 3, start, count, lo, hi);
  p.primitiveType = carcombine::kPRIMITIVE_TRIANGLES;
  return p;
}

// The triangles a strip draws, each as GL faces it (odd places swap their first two corners),
// turned to start at its smallest corner; doubled-index triangles draw nothing.
std::multiset<std::array<uint16_t, 3>> stripTriangles(const std::vector<uint16_t>& strip) {
  std::multiset<std::array<uint16_t, 3>> out;
  for (size_t i = 0; i + 2 < strip.size(); ++i) {
    std::array<uint16_t, 3> t = {strip[i], strip[i + 1], strip[i + 2]};
    if (i % 2 != 0) std::swap(t[0], t[1]);
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
    while (t[0] > t[1] || t[0] > t[2]) t = {t[1], t[2], t[0]};
    out.insert(t);
  }
  return out;
}

// The triangles of a list, each turned to start at its smallest corner.
std::multiset<std::array<uint16_t, 3>> listTriangles(const std::vector<uint16_t>& list) {
  std::multiset<std::array<uint16_t, 3>> out;
  for (size_t i = 0; i + 2 < list.size(); i += 3) {
    std::array<uint16_t, 3> t = {list[i], list[i + 1], list[i + 2]};
    while (t[0] > t[1] || t[0] > t[2]) t = {t[1], t[2], t[0]};
    out.insert(t);
  }
  return out;
}

float floatAt(const std::vector<uint8_t>& bytes, size_t vertex, uint32_t stride, int f) {
  float v;
  std::memcpy(&v, bytes.data() + vertex * stride + static_cast<size_t>(f) * 4, 4);
  return v;
}

TEST(CarObjectCombinerAssembly, StripsChainWithDoubledIndices) {
  struct Case {
    const char* what;
    std::vector<std::vector<sPrimitive>> shapes;  // each over vertices 0..9, indices 0..9
    uint32_t base;
    std::vector<uint16_t> expected;
  };
  const Case cases[] = {
      // 4 + 5 indices, primitive numbers 2 and 3: 4 + 2 + 5 + 2 + 1 - 2 = 12.
      {"4+5 in one shape", {{prim(2, 0, 4, 0, 3), prim(3, 4, 5, 4, 8)}}, 0, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8}},
      {"4+4 in two shapes", {{prim(2, 0, 4, 0, 3)}, {prim(2, 4, 4, 4, 7)}}, 0, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}},
      // An odd primitive number doubles the last index even on the last primitive alone.
      {"odd alone", {{prim(3, 0, 5, 0, 4)}}, 0, {0, 1, 2, 3, 4, 4}},
      // Indices are moved to the base and to the start of each copied range.
      {"based and rebased", {{prim(2, 6, 4, 6, 9)}, {prim(1, 2, 3, 2, 4)}}, 100, {100, 101, 102, 103, 103, 104, 104, 105, 106, 106}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<OwnedShape> owned;
    owned.reserve(c.shapes.size());
    for (const auto& prims : c.shapes) owned.emplace_back(0x1, 3, 10, std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, prims);
    std::vector<const sShapeData*> shapes;
    for (const OwnedShape& s : owned) shapes.push_back(&s.data);
    uint32_t v = 0, i = 0;
    carcombine::countShapes(shapes, v, i);
    EXPECT_EQ(i, c.expected.size());
    std::vector<uint8_t> bytes(static_cast<size_t>(c.base) * 12, 0);
    std::vector<uint16_t> shared = {7, 7};  // entries of earlier groups stay
    sCombinedPrimitive out;
    ASSERT_TRUE(carcombine::appendShapes(shapes, c.base, bytes, shared, out));
    EXPECT_EQ(std::vector<uint16_t>(shared.begin() + 2, shared.end()), c.expected);
    EXPECT_EQ(shared[0], 7);
    EXPECT_EQ(out.indexStart, 2u);
    EXPECT_EQ(out.indexNumber, c.expected.size());
    EXPECT_EQ(out.primitiveNumber, c.expected.size() - 2);
    EXPECT_EQ(out.startNumber, c.base);
    EXPECT_EQ(out.endNumber, c.base + v - 1);
    EXPECT_EQ(out.vertexNumber, static_cast<int32_t>(v) - 1);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(c.base + v) * 12);
  }
}

// The combined primitive takes the type of the group's first primitive. Into a strip, lists (a
// box's twelve triangles, say) join triangle by triangle; into a list, a strip gives its
// triangles and none of its doubled-index ones. Either way every triangle is drawn once with
// its own facing, and the shadow's form always chains one strip.
TEST(CarObjectCombinerAssembly, TheFirstPrimitivesTypeAndEveryTriangleWithItsFacing) {
  // Two lists of two triangles over vertices 0..3, a strip of two over 4..7 and a strip over
  // 4..8 with a doubled join (its triangles 4 5 6 and 7 6 8).
  const std::vector<uint16_t> idx = {0, 1, 2, 2, 1, 3, 4, 5, 6, 7, 4, 5, 6, 6, 7, 8};
  OwnedShape lists(0x1, 3, 9, idx, {list(0, 6, 0, 3)});
  OwnedShape again(0x1, 3, 9, idx, {list(0, 3, 0, 2)});
  OwnedShape strip(0x1, 3, 9, idx, {prim(2, 6, 4, 4, 7)});
  OwnedShape joined(0x1, 3, 9, idx, {prim(4, 10, 6, 4, 8)});
  constexpr uint32_t kList = carcombine::kPRIMITIVE_TRIANGLES;
  constexpr uint32_t kStrip = carcombine::kPRIMITIVE_TRIANGLESTRIP;
  struct Case {
    const char* what;
    std::vector<const sShapeData*> shapes;
    std::multiset<std::array<uint16_t, 3>> triangles;  // in the combined vertex numbering
    uint32_t type;
    uint32_t indices;
  };
  const Case cases[] = {
      {"a list alone", {&lists.data}, {{0, 1, 2}, {1, 3, 2}}, kList, 6},
      {"a list then a strip", {&lists.data, &strip.data}, {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}, {5, 7, 6}}, kList, 12},
      {"a list then a strip with a doubled join", {&lists.data, &joined.data},
       {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}, {6, 8, 7}}, kList, 12},
      {"a strip then two lists", {&strip.data, &again.data, &lists.data},
       {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}, {7, 8, 9}, {8, 10, 9}}, kStrip, 6 + 6 + 12 - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(carcombine::combinedType(c.shapes), c.type);
    uint32_t v = 0, i = 0;
    carcombine::countShapes(c.shapes, v, i, c.type);
    EXPECT_EQ(i, c.indices);
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> shared;
    sCombinedPrimitive out;
    ASSERT_TRUE(carcombine::appendShapes(c.shapes, 0, bytes, shared, out));
    EXPECT_EQ(out.primitiveType, c.type);
    EXPECT_EQ(shared.size(), c.indices);
    EXPECT_EQ(out.indexNumber, c.indices);
    EXPECT_EQ(out.primitiveNumber, c.type == kList ? c.indices / 3 : c.indices - 2);
    EXPECT_EQ(c.type == kList ? listTriangles(shared) : stripTriangles(shared), c.triangles);
    std::vector<uint8_t> positions;
    std::vector<uint16_t> shadow;
    ASSERT_TRUE(carcombine::appendPositions(c.shapes, positions, shadow, out));
    EXPECT_EQ(out.primitiveType, kStrip);
    EXPECT_EQ(stripTriangles(shadow), c.triangles);
  }
  // A list with a partial triangle, and types the assembly does not chain: left out.
  OwnedShape partial(0x1, 3, 8, idx, {list(0, 4, 0, 3)});
  EXPECT_FALSE(carcombine::isValidShape(partial.data));
  for (uint32_t type : {0u, 1u, 5u, 6u, 8u}) {
    OwnedShape other(0x1, 3, 8, idx, {prim(2, 0, 4, 0, 3)});
    other.data.primitives[0].primitiveType = type;
    EXPECT_FALSE(carcombine::isValidShape(other.data)) << type;
  }
}

TEST(CarObjectCombinerAssembly, PositionsAndNormalsMoveIntoCarSpace) {
  // Position, normal, one texture pair: 8 floats.
  OwnedShape s(0x23, 8, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)});
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  // A quarter turn about z, then a shift.
  m.m[0][0] = 0.0f;
  m.m[0][1] = -1.0f;
  m.m[1][0] = 1.0f;
  m.m[1][1] = 0.0f;
  m.m[0][3] = 5.0f;
  m.m[1][3] = -2.0f;
  m.m[2][3] = 0.5f;
  s.data.matrix = &m;
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> shared;
  sCombinedPrimitive out;
  ASSERT_TRUE(carcombine::appendShapes({&s.data}, 0, bytes, shared, out));
  for (size_t v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    const float* in = &s.floats[v * 8];
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 0), -in[1] + 5.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 1), in[0] - 2.0f);
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 2), in[2] + 0.5f);
    // Normals turn but do not move.
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 3), -in[4]);
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 4), in[3]);
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 5), in[5]);
    // Texture coordinates stay.
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 6), in[6]);
    EXPECT_FLOAT_EQ(floatAt(bytes, v, 32, 7), in[7]);
  }
  // Without the normal bit the floats after the position are not a normal.
  OwnedShape t(0x21, 5, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)});
  t.data.matrix = &m;
  bytes.clear();
  shared.clear();
  ASSERT_TRUE(carcombine::appendShapes({&t.data}, 0, bytes, shared, out));
  EXPECT_FLOAT_EQ(floatAt(bytes, 1, 20, 3), t.floats[5 + 3]);
}

TEST(CarObjectCombinerAssembly, HostileShapesAreRefused) {
  struct Case {
    const char* what;
    uint32_t desc, floats, vertices;
    std::vector<uint16_t> indices;
    std::vector<sPrimitive> prims;
    bool valid;
  };
  const Case cases[] = {
      {"sound", 0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)}, true},
      {"range past the vertices", 0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 4)}, false},
      {"index run past the array", 0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 1, 4, 0, 3)}, false},
      {"index start past the array", 0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0xFFFFFFFFu, 2, 0, 3)}, false},
      {"index below the range", 0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 1, 3)}, false},
      {"index above the range", 0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 2)}, false},
      {"range upside down", 0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 3, 0)}, false},
      {"no indices", 0x1, 3, 4, {0, 1, 2, 3}, {prim(0, 0, 0, 0, 3)}, false},
      {"no primitive", 0x1, 3, 4, {0, 1, 2, 3}, {}, false},
      {"stride below the position", 0x1, 2, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)}, false},
      {"stride below the normal", 0x3, 5, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)}, false},
      {"no position", 0x20, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnedShape s(c.desc, c.floats, c.vertices, c.indices, c.prims);
    EXPECT_EQ(carcombine::isValidShape(s.data), c.valid);
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> shared = {1};
    sCombinedPrimitive out;
    EXPECT_EQ(carcombine::appendShapes({&s.data}, 0, bytes, shared, out), c.valid);
    if (!c.valid) {
      EXPECT_TRUE(bytes.empty());
      EXPECT_EQ(shared, std::vector<uint16_t>{1});
    }
  }
  // Mixed descriptions or strides in one group: refused, nothing changed.
  OwnedShape a(0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)});
  OwnedShape b(0x3, 6, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)});
  OwnedShape wide(0x1, 4, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)});
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> shared;
  sCombinedPrimitive out;
  EXPECT_FALSE(carcombine::appendShapes({&a.data, &b.data}, 0, bytes, shared, out));
  EXPECT_FALSE(carcombine::appendShapes({&a.data, &wide.data}, 0, bytes, shared, out));
  EXPECT_FALSE(carcombine::appendShapes({}, 0, bytes, shared, out));
  // A base that disagrees with the bytes held.
  EXPECT_FALSE(carcombine::appendShapes({&a.data}, 3, bytes, shared, out));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(shared.empty());
}

TEST(CarObjectCombinerAssembly, VerticesStayWithinSixteenBits) {
  OwnedShape s(0x1, 3, 100, {0, 99}, {prim(0, 0, 2, 0, 99)});
  struct Case {
    uint32_t base;
    bool fits;
  };
  for (const Case& c : {Case{0xFFFF - 100, true}, Case{0xFFFF - 99, false}, Case{0xFFFF, false}}) {
    SCOPED_TRACE(c.base);
    std::vector<uint8_t> bytes(static_cast<size_t>(c.base) * 12, 0);
    std::vector<uint16_t> shared;
    sCombinedPrimitive out;
    EXPECT_EQ(carcombine::appendShapes({&s.data}, c.base, bytes, shared, out), c.fits);
    if (c.fits) {
      EXPECT_EQ(out.endNumber, 0xFFFEu);
    }
  }
}

TEST(CarObjectCombinerAssembly, GeometryIsTheLastOfTheDescriptionWithRoom) {
  const std::vector<uint32_t> descs = {0x23, 0x1, 0x23, 0x23};
  const std::vector<uint32_t> counts = {100, 0, 0xFF00, 60000};
  struct Case {
    uint32_t desc, adding;
    int32_t picked;
  };
  const Case cases[] = {
      {0x23, 5000, 3},   {0x23, 5535, 3}, {0x23, 5536, 0}, {0x23, 0xFFFF - 100, 0},
      {0x23, 0xFFFF - 99, -1}, {0x1, 0xFFFF, 1}, {0x1, 0x10000, -1}, {0x3, 1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(carcombine::pickGeometry(descs, counts, c.desc, c.adding), c.picked) << c.adding;
}

TEST(ShadowCarObjectCombinerAssembly, PositionsOnlyInOneStrip) {
  // A position-normal shape and a position-only one, each with its own matrix.
  OwnedShape withNormals(0x3, 6, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 3)});
  OwnedShape plain(0x1, 3, 6, {2, 3, 4, 5}, {prim(2, 0, 4, 2, 5)});
  _sSerial::_sMatrix34 shift = _sSerial::_sMatrix34::unit;
  shift.m[1][3] = 7.0f;
  withNormals.data.matrix = &shift;
  struct Case {
    const char* what;
    std::vector<const sShapeData*> shapes;
    std::vector<uint16_t> indices;
    uint32_t vertices;
  };
  const Case cases[] = {
      {"one primitive of 4", {&plain.data}, {0, 1, 2, 3}, 4},
      {"two primitives of 4", {&withNormals.data, &plain.data}, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> positions = {9};  // made anew
    std::vector<uint16_t> indices = {9};
    sCombinedPrimitive out;
    ASSERT_TRUE(carcombine::appendPositions(c.shapes, positions, indices, out));
    EXPECT_EQ(indices, c.indices);
    ASSERT_EQ(positions.size(), static_cast<size_t>(c.vertices) * 12);
    EXPECT_EQ(out.indexStart, 0u);
    EXPECT_EQ(out.primitiveNumber, c.indices.size() - 2);
    // The range ends at the highest vertex drawn.
    EXPECT_EQ(out.startNumber, 0u);
    EXPECT_EQ(out.endNumber, c.vertices - 1);
  }
  std::vector<uint8_t> positions;
  std::vector<uint16_t> indices;
  sCombinedPrimitive out;
  ASSERT_TRUE(carcombine::appendPositions({&withNormals.data, &plain.data}, positions, indices, out));
  for (size_t v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(floatAt(positions, v, 12, 0), withNormals.floats[v * 6 + 0]);
    EXPECT_FLOAT_EQ(floatAt(positions, v, 12, 1), withNormals.floats[v * 6 + 1] + 7.0f);
    EXPECT_FLOAT_EQ(floatAt(positions, v, 12, 2), withNormals.floats[v * 6 + 2]);
  }
  for (size_t v = 0; v < 4; ++v) {
    for (int f = 0; f < 3; ++f) EXPECT_FLOAT_EQ(floatAt(positions, 4 + v, 12, f), plain.floats[(2 + v) * 3 + f]);
  }
  // Past 0xFFFF vertices: refused, nothing left.
  OwnedShape big(0x1, 3, 0x8000, {0, 0x7FFF}, {prim(0, 0, 2, 0, 0x7FFF)});
  EXPECT_FALSE(carcombine::appendPositions({&big.data, &big.data}, positions, indices, out));
  EXPECT_TRUE(positions.empty());
  EXPECT_TRUE(indices.empty());
  OwnedShape bad(0x1, 3, 4, {0, 1, 2, 3}, {prim(2, 0, 4, 0, 4)});
  EXPECT_FALSE(carcombine::appendPositions({&plain.data, &bad.data}, positions, indices, out));
}

}  // namespace
