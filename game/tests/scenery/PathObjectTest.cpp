// The path objects' shared rules without a display: the placement of a vertex (frame, scale,
// the Rz, Rx, Ry order), the unsigned keys of vertex floats and bone names, the model copies'
// carried state, the model-block indexer over model-index texts and files, and the fuzz
// target's seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathObject.h"
#include "game/tests/CorpusSeeds.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/coursewriter/SceneryPaths.h"

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

PATH_VERTEX vertexAt(const _sVector3d& p, const _sVector3d& d, float rx = 0, float ry = 0, float rz = 0,
                     float scale = 1, float u = 0, float v = 0) {
  PATH_VERTEX out{};
  out.x = p.x;
  out.y = p.y;
  out.z = p.z;
  out.u = u;
  out.dx = d.x;
  out.dy = d.y;
  out.dz = d.z;
  out.v = v;
  out.rx = rx;
  out.ry = ry;
  out.rz = rz;
  out.scale = scale;
  return out;
}

void expectMatrix(const _sMatrix34& got, const float (&want)[3][4], const char* what) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
  }
}

TEST(PathObjectPlacement, FramesScalesAndTurnOrder) {
  struct Case {
    const char* what;
    PATH_VERTEX vertex;
    float want[3][4];
  };
  const Case cases[] = {
      // Facing +z: side = up × d = +x, d × s = +y.
      {"unit +z", vertexAt({1, 2, 3}, {0, 0, 1}), {{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}}},
      // Facing +x: side = (0, 0, -1), d × s = (0, 1, 0).
      {"unit +x", vertexAt({0, 0, 0}, {1, 0, 0}), {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}}},
      // Length 2: nothing normalised, the side and up grow by 2 and 4.
      {"length 2", vertexAt({0, 0, 0}, {0, 0, 2}), {{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 2, 0}}},
      // Parallel to up: a degenerate frame of zeros but for d.
      {"up-parallel", vertexAt({5, 0, 0}, {0, 1, 0}), {{0, 0, 0, 5}, {0, 0, 1, 0}, {0, 0, 0, 0}}},
      // Scale 3 multiplies the three axes, never the translation.
      {"scale 3", vertexAt({1, 1, 1}, {0, 0, 1}, 0, 0, 0, 3), {{3, 0, 0, 1}, {0, 3, 0, 1}, {0, 0, 3, 1}}},
      // Rz 90: column 0 = column 1, column 1 = −column 0.
      {"rz 90", vertexAt({0, 0, 0}, {0, 0, 1}, 0, 0, 90), {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}}},
      // Rx 90: column 1 = column 2, column 2 = −column 1.
      {"rx 90", vertexAt({0, 0, 0}, {0, 0, 1}, 90, 0, 0), {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}}},
      // Ry 90: column 0 = −column 2, column 2 = column 0.
      {"ry 90", vertexAt({0, 0, 0}, {0, 0, 1}, 0, 90, 0), {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}}},
      // Rz then Rx: Rz 90 makes (c0, c1) = (y, −x); Rx 90 then makes c1 = z, c2 = x.
      {"rz 90 then rx 90", vertexAt({0, 0, 0}, {0, 0, 1}, 90, 0, 90), {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}}},
      // Rx then Ry: Rx 90 gives c1 = z, c2 = −y; Ry 90 then c0 = y, c2 = x.
      {"rx 90 then ry 90", vertexAt({0, 0, 0}, {0, 0, 1}, 90, 90, 0), {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}}},
  };
  for (const Case& c : cases) expectMatrix(cPathObject::cPathModelAttr(c.vertex).mtx, c.want, c.what);
  EXPECT_EQ(cPathObject::cPathModelAttr::vUp().y, 1.0f);
  // The frame alone ignores angles and scale.
  const _sMatrix34 frame = cPathObject::cPathModelAttr::createMatrix({0, 0, 2}, {7, 8, 9});
  expectMatrix(frame, {{2, 0, 0, 7}, {0, 4, 0, 8}, {0, 0, 2, 9}}, "createMatrix");
}

TEST(PathObjectPlacement, ModelIdAndParameterComeFromFloatsThreeAndSeven) {
  const cPathObject::cPathModelAttr attr(vertexAt({0, 0, 0}, {0, 0, 1}, 0, 0, 0, 1, 7.9f, 0.25f));
  EXPECT_EQ(attr.ulModelId, 7u);
  EXPECT_EQ(attr.fParam, 0.25f);
}

TEST(PathObjectKeys, FloatsTruncateTowardZeroToTheLowThirtyTwoBits) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    uint32_t want;
  };
  const Case cases[] = {{7.9f, 7u},
                        {-0.5f, 0u},
                        {-3.0f, 0xFFFFFFFDu},
                        {1e12f, static_cast<uint32_t>(999999995904ull & 0xFFFFFFFFu)},  // the float nearest 1e12
                        {4294967296.0f, 0u},
                        {std::nanf(""), 0xFFFFFFFFu},
                        {inf, 0xFFFFFFFFu},
                        {-inf, 0xFFFFFFFFu},
                        {3e38f, 0u}};
  for (const Case& c : cases) EXPECT_EQ(cPathObject::modelKeyOf(c.value), c.want) << c.value;
}

TEST(PathObjectKeys, NameCodesAndLevels) {
  struct Case {
    const char* name;
    bool codeOk;
    uint32_t code;
    bool levelOk;
    uint32_t level;
  };
  const Case cases[] = {
      {"a07", true, 7, true, 0},  {"b12", true, 12, true, 1}, {"c99", true, 99, true, 2},
      {"d12", true, 12, true, 0},  // d wraps to level 0
      {"Z12", true, 12, false, 0},  // 'Z' − 'a' is negative
      {"a1", false, 0, false, 0},  {"", false, 0, false, 0},
      // Letters make codes of their own: 10·'x' + 'y' − 16 = 1305 → 25.
      {"axy", true, (10 * 'x' + 'y' - 16) & 0xFF, true, 0},
      // A signed high character: 10·(−56) + '0' − 16 masked.
      {"a\xC8"
       "0",
       true, static_cast<uint32_t>(10 * -56 + '0' - 16) & 0xFFu, true, 0},
  };
  for (const Case& c : cases) {
    uint32_t code = 1234, level = 1234;
    EXPECT_EQ(cPathObject::nameCodeOf(c.name, &code), c.codeOk) << c.name;
    if (c.codeOk) {
      EXPECT_EQ(code, c.code) << c.name;
    }
    EXPECT_EQ(cPathObject::nameLevelOf(c.name, &level), c.levelOk) << c.name;
    if (c.levelOk) {
      EXPECT_EQ(level, c.level) << c.name;
    }
  }
}

TEST(PathObjectModels, ACopyTakesOnlyTheShapeAndTheWorldMatrixValue) {
  cStandardModel source;
  source.mtxOwnWorld.m[0][3] = 42.0f;
  source.setUVOffset({0.5f, 0.25f}, 0);
  source.setSortGroup(77);
  const cStandardModel copy(source);
  EXPECT_EQ(copy.getShapeHeader(), source.getShapeHeader());
  EXPECT_EQ(copy.getWorldMatrix(), &copy.mtxOwnWorld);
  EXPECT_EQ(copy.mtxOwnWorld.m[0][3], 42.0f);
  EXPECT_EQ(copy.getUVOffset(0).x, 0.0f);
  EXPECT_EQ(copy.getSortGroup(), cStandardModel().getSortGroup());
  // Lists of copies keep their own matrices.
  std::vector<cStandardModel> list(3, source);
  list[1].mtxOwnWorld.m[1][3] = 5.0f;
  EXPECT_EQ(list[0].mtxOwnWorld.m[1][3], 0.0f);
  EXPECT_EQ(list[1].getWorldMatrix(), &list[1].mtxOwnWorld);
}

// ---- The indexer ----

struct Blocks {
  std::vector<std::vector<int64_t>> blocks;  // model, first, last
  bool reversed;
};

Blocks blocksOf(const cPathIndexer& x) {
  Blocks out{{}, x.bReversed};
  for (const cPathIndexer::sBlock* b : x.vpBlock) out.blocks.push_back({b->ulModelIndex, b->slFirst, b->slLast});
  return out;
}

bool readText(cPathIndexer& x, const std::string& text, uint32_t length, bool closed = false) {
  return x.initializeFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), length, closed, "test");
}

TEST(PathIndexerBlocks, BoundariesBecomeBlocksAndLookups) {
  struct Lookup {
    int32_t index;
    uint32_t model;
    float fraction;
  };
  struct Case {
    const char* what;
    std::string text;
    uint32_t length;
    bool closed;
    std::vector<std::vector<int64_t>> blocks;
    bool reversed;
    std::vector<Lookup> lookups;
  };
  const Case cases[] = {
      {"ascending", "0\n100\n250\n", 400, false, {{0, 0, 99}, {1, 100, 249}, {2, 250, 399}}, false,
       {{175, 1, 0.5f}, {0, 0, 0.0f}, {399, 2, 149.0f / 150.0f}}},
      {"descending", "250\n100\n0\n", 400, false, {{1, 0, 99}, {0, 100, 249}, {0, 250, 399}}, true,
       {{175, 0, 0.5f}, {100, 0, 1.0f}, {0, 1, 1.0f}}},
      {"closed", "0\n100\n250\n", 400, true, {{0, -150, 99}, {1, 100, 249}, {0, 250, 499}}, false,
       {{260, 0, 10.0f / 250.0f}, {5, 0, 155.0f / 250.0f}}},
      {"one number", "17\n", 400, false, {}, false, {{5, 0, 0.0f}}},
      // The tail starts after the last block's last index: a last index of length − 1 needs none, a
      // boundary at length − 1 leaves that one point to a tail.
      {"last index at length - 1", "0\n400\n", 400, false, {{0, 0, 399}}, false, {{398, 0, 398.0f / 400.0f}}},
      {"boundary at length - 1", "0\n399\n", 400, false, {{0, 0, 398}, {1, 399, 399}}, false, {{399, 1, 0.0f}}},
      {"last boundary beyond", "0\n500\n", 400, false, {{0, 0, 499}}, false, {}},
  };
  for (const Case& c : cases) {
    cPathIndexer x;
    readText(x, c.text, c.length, c.closed);
    const Blocks got = blocksOf(x);
    EXPECT_EQ(got.blocks, c.blocks) << c.what;
    EXPECT_EQ(got.reversed, c.reversed) << c.what;
    for (const Lookup& l : c.lookups) {
      uint32_t model = 999;
      float fraction = -1.0f;
      x.getModelIndex(l.index, model, fraction);
      EXPECT_EQ(model, l.model) << c.what << " at " << l.index;
      EXPECT_FLOAT_EQ(fraction, l.fraction) << c.what << " at " << l.index;
    }
  }
}

TEST(PathIndexerLines, DigitsOfALineFormOneNumber) {
  const std::string blanks(63, ' ');
  struct Case {
    const char* what;
    std::string text;
    std::vector<int32_t> numbers;
    bool ok;
  };
  const Case cases[] = {
      {"spaced digits", "12 34\n", {1234}, true},
      {"sign skipped", "-5\n", {5}, true},
      {"letter between", "1x2\n", {12}, true},
      {"letters only", "abc\n7\n", {7}, true},
      {"63 blanks then 12", blanks + "12\n", {12}, true},
      {"no line end", "0\r\n9", {0, 9}, true},
      {"INT32_MAX", "2147483647\n", {2147483647}, true},
      {"above INT32_MAX", "2147483648\n", {}, false},
      {"11 digits", "12345678901\n", {}, false},
      {"13 digits", "1234567890123\n", {}, false},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> got;
    EXPECT_EQ(cPathIndexer::readNumbers(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), &got), c.ok)
        << c.what;
    if (c.ok) {
      EXPECT_EQ(got, c.numbers) << c.what;
    }
  }
}

TEST(PathIndexerLines, RefusedAndEmptyTextsLeaveNoBlocks) {
  for (const std::string& text : {std::string("0\n100\n12345678901\n"), std::string("none\n"), std::string()}) {
    cPathIndexer x;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readText(x, text, 400));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: model index \"test\""), std::string::npos);
    EXPECT_TRUE(x.vpBlock.empty()) << text;
  }
}

TEST(PathIndexerLookup, UncoveredIndicesAndEmptyIndexer) {
  cPathIndexer empty;
  uint32_t model = 9;
  float fraction = 9;
  empty.getModelIndex(-2, model, fraction);
  EXPECT_EQ(model, 0u);
  EXPECT_EQ(fraction, 0.0f);
  cPathIndexer x;
  readText(x, "50\n100\n200\n", 300);  // blocks [50, 99] 0, [100, 199] 1, tail [200, 299] 2
  x.getModelIndex(10, model, fraction);
  EXPECT_EQ(model, 0u);
  EXPECT_EQ(fraction, 0.0f);
  x.getModelIndex(1000, model, fraction);
  EXPECT_EQ(model, 2u);
  EXPECT_EQ(fraction, 1.0f);
  x.getModelIndex(INT32_MIN, model, fraction);
  EXPECT_EQ(model, 0u);
  x.destroy();
  EXPECT_TRUE(x.vpBlock.empty());
  x.dump();
}

TEST(PathIndexerFile, ReadsTheFileAndReportsAMissingOne) {
  vantortest::TempDir dir("vantor-indexer-");
  const std::string path = dir.file("model_index.txt");
  std::ofstream(path) << "0\n100\n250\n";
  cPathIndexer x;
  x.initialize(path.c_str(), 400, false);
  EXPECT_EQ(blocksOf(x).blocks, (std::vector<std::vector<int64_t>>{{0, 0, 99}, {1, 100, 249}, {2, 250, 399}}));
  cPathIndexer missing;
  testing::internal::CaptureStderr();
  missing.initialize(dir.file("absent.txt").c_str(), 400, false);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("absent.txt"), std::string::npos);
  EXPECT_TRUE(missing.vpBlock.empty());
}

}  // namespace

// ---- Fuzz seeds ----

namespace {

std::vector<uint8_t> indexSeed(const std::string& text, uint16_t length, bool closed) {
  std::vector<uint8_t> out = {0, static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(closed ? 1 : 0)};
  for (char c : text) out.push_back(static_cast<uint8_t>(c));
  return out;
}

std::vector<uint8_t> vertexSeed(const std::vector<coursewriter::PathVertex>& vertices) {
  std::vector<uint8_t> out = {1};
  for (const coursewriter::PathVertex& v : vertices) {
    const auto* b = reinterpret_cast<const uint8_t*>(v.data());
    out.insert(out.end(), b, b + 48);
  }
  return out;
}

// The seeds of scenery_path_objects_fuzz: the data tree's model-index files and vertex paths,
// the indexer's line rules at their edges, and vertices of NaN and infinite floats. This test
// rebuilds them and checks the committed seeds; VANTOR_WRITE_GAME_CORPUS=1 writes them.
TEST(PathObjectCorpus, SeedsMatchTheWriters) {
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  const uint16_t n = static_cast<uint16_t>(circuit.center.size());
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  coursewriter::PathVertex odd{};
  odd[3] = nan;
  odd[4] = inf;
  odd[8] = nan;
  odd[11] = -inf;
  coursewriter::PathVertex huge{};
  huge[3] = 1e12f;
  huge[6] = 1.0f;
  huge[10] = inf;
  huge[11] = 3e38f;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"model_index_datatree", indexSeed(coursewriter::modelIndexText(n, false), n, true)},
      {"model_index_datatree_reverse", indexSeed(coursewriter::modelIndexText(n, true), n, true)},
      {"thirteen_digits", indexSeed("0\n1234567890123\n", 400, false)},
      {"letters_only", indexSeed("abc\ndef\n", 400, false)},
      {"blanks_then_twelve", indexSeed(std::string(63, ' ') + "12\n0\n", 400, true)},
      {"tree_path_datatree", vertexSeed(coursewriter::treePath(circuit.center, 0))},
      {"gallery_path_datatree", vertexSeed(coursewriter::galleryPath(circuit.center, 2))},
      {"nan_and_infinite_floats", vertexSeed({odd, huge})},
  };
  corpus_seeds::checkOrWrite("scenery_path_objects_fuzz", seeds);
}

}  // namespace

namespace {

// Boundaries out of order (0, 53, 10, 6 and 3, 5, 10, 5306, 1 on a closed path of 160
// points): the tail, or the join over the start, would leave a block out of place, yet the
// blocks stay sorted and every lookup lands in a block with a fraction from 0 to 1.
TEST(PathIndexerBlocks, UnorderedBoundariesKeepTheBlocksSorted) {
  for (const char* text : {"0\n53\n10\n6\n", "3\n5\n10\n5306\n1\n"}) {
    cPathIndexer x;
    readText(x, text, 160, true);
    for (size_t i = 1; i < x.vpBlock.size(); ++i) {
      EXPECT_LE(x.vpBlock[i - 1]->slFirst, x.vpBlock[i]->slFirst) << text << i;
    }
    for (int32_t i = -2; i < 162; ++i) {
      uint32_t model = 99;
      float fraction = -1;
      x.getModelIndex(i, model, fraction);
      EXPECT_LT(model, 5u) << i;
      EXPECT_GE(fraction, 0.0f) << i;
      EXPECT_LE(fraction, 1.0f) << i;
    }
  }
}

}  // namespace
