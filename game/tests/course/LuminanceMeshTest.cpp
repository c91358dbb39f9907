// The road's baked luminance without drawing: the file name per condition, the ".lm" file taken
// only when its count matches the road and it holds every colour (white and false otherwise,
// for missing, unopenable, short and mismatching files), a round trip through the file, the
// colour under a point interpolated over its triangle, white for every result the tables
// cannot answer, and the progress line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/course/LuminanceMesh.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/course/RoadMeshes.h"
#include "platform/tests/TempDir.h"

namespace {

using coursewriter::Bytes;

Bytes lmFile(uint32_t count, const std::vector<uint32_t>& colours) {
  Bytes b;
  auto put = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  put(count);
  for (uint32_t c : colours) put(c);
  return b;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Colours linear in the position: red 10 x, green 10 z, blue 7, alpha 255.
uint32_t linearColour(float x, float z) {
  return 0xFF000000u | uint32_t(10.0f * x) << 16 | uint32_t(10.0f * z) << 8 | 7u;
}

class LuminanceMeshTest : public RoadFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.made());
    std::strcpy(record_.szIdentifier, "Ringwood");
    for (int e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      const std::string model = temp_.file("model" + std::to_string(e) + ".zfo");
      std::snprintf(record_.szEnvironment[e][0], cCourseData::kPathSize, "%s", model.c_str());
    }
    // A grid of 2 x 2 squares of 10 m: 9 vertices, 8 triangles.
    roadmeshes::grid(mesh_, 2, 2, 10.0f, [](float, float) { return 0.0f; }, [](int, int) { return uint16_t{1}; });
    coursewriter::linkNeighbours(mesh_);
    roadmeshes::wideArea(mesh_, -5.0f, 0);
    ASSERT_TRUE(use(mesh_));
    mesh.initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  }
  std::vector<uint32_t> linearColours() const {
    std::vector<uint32_t> c;
    for (const auto& v : mesh_.vertices) c.push_back(linearColour(v.x, v.z));
    return c;
  }
  bool allWhite() const {
    if (mesh.getColors() == nullptr) return false;
    for (uint32_t i = 0; i < mesh.getColorNumber(); ++i) {
      if (mesh.getColors()[i] != cLuminanceMesh::kWHITE) return false;
    }
    return true;
  }
  static cCrsColliResult at(float x, float z) {
    cCrsColliResult r;
    r.v3Position = {x, 0.0f, z};
    r.v3PrevPosition = r.v3Position;
    EXPECT_EQ(cGetRoadOnly(r), 1);
    return r;
  }

  vantortest::TempDir temp_{"vantor-lm-"};
  cCourseData record_;
  coursewriter::RoadMesh mesh_;
  cLuminanceMesh mesh;
};

TEST_F(LuminanceMeshTest, FileNamePerCondition) {
  const struct {
    COURSE_TIME time;
    COURSE_WEATHER weather;
    int record;
    const char* suffix;
  } cases[] = {
      {kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, 0, ".Ringwood_day_dry.lm"},
      {kCOURSE_TIME_DAY, kCOURSE_WEATHER_RAIN, 1, ".Ringwood_day_rgn.lm"},
      {kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_DRY, 2, ".Ringwood_ngt_dry.lm"},
      {kCOURSE_TIME_NIGHT, kCOURSE_WEATHER_RAIN, 3, ".Ringwood_ngt_rgn.lm"},
      // Any other non-zero value counts as night or rain and stays within the four records.
      {COURSE_TIME(2), COURSE_WEATHER(5), 3, ".Ringwood_ngt_rgn.lm"},
  };
  for (const auto& c : cases) {
    mesh.initialize(c.time, c.weather, &record_, cGetCurrentRoad());
    EXPECT_EQ(mesh.getFileName(), std::string(record_.szEnvironment[c.record][0]) + c.suffix) << c.suffix;
  }
  // A ModelData name of the full 127 characters is not cut.
  std::memset(record_.szEnvironment[0][0], 'm', 127);
  record_.szEnvironment[0][0][127] = '\0';
  std::memset(record_.szIdentifier, 's', cCourseData::kNameSize - 1);
  record_.szIdentifier[cCourseData::kNameSize - 1] = '\0';
  mesh.initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  EXPECT_EQ(mesh.getFileName(), std::string(127, 'm') + "." + std::string(31, 's') + "_day_dry.lm");
  mesh.initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, nullptr, cGetCurrentRoad());
  EXPECT_EQ(mesh.getFileName(), "");
}

TEST_F(LuminanceMeshTest, RoundTripThroughTheFile) {
  const std::vector<uint32_t> colours = linearColours();
  ASSERT_TRUE(mesh.deserialize(lmFile(9, colours).data(), 4 + 4 * 9));
  ASSERT_TRUE(mesh.serialize(nullptr));
  std::ifstream in(mesh.getFileName(), std::ios::binary);
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, lmFile(9, colours));
  cLuminanceMesh other;
  other.initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  ASSERT_TRUE(other.deserialize(nullptr));
  ASSERT_EQ(other.getColorNumber(), 9u);
  EXPECT_EQ(std::vector<uint32_t>(other.getColors(), other.getColors() + 9), colours);
  // A named file is used in place of the condition's.
  const std::string named = temp_.file("named.lm");
  ASSERT_TRUE(other.serialize(named.c_str()));
  EXPECT_TRUE(mesh.deserialize(named.c_str()));
  // A file that cannot be created is reported.
  EXPECT_FALSE(mesh.serialize(temp_.file("no/such/dir.lm").c_str()));
}

TEST_F(LuminanceMeshTest, BadFilesGiveWhiteAndFalse) {
  const std::vector<uint32_t> colours = linearColours();
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"count above the road's", lmFile(10, {colours.begin(), colours.end()})},
      {"count below the road's", lmFile(8, {colours.begin(), colours.end() - 1})},
      {"short file", lmFile(9, {colours.begin(), colours.end() - 1})},
      {"count only", lmFile(9, {})},
      {"shorter than the count", Bytes{9, 0}},
      {"empty", Bytes{}},
      {"a huge count", lmFile(0xFFFFFFFFu, {1, 2})},
  };
  const std::string path = temp_.file("bad.lm");
  for (const auto& c : cases) {
    writeFile(path, c.bytes);
    ASSERT_TRUE(mesh.deserialize(lmFile(9, colours).data(), 40));
    EXPECT_FALSE(mesh.deserialize(path.c_str())) << c.what;
    EXPECT_EQ(mesh.getColorNumber(), 9u) << c.what;
    EXPECT_TRUE(allWhite()) << c.what;
    ASSERT_TRUE(mesh.deserialize(lmFile(9, colours).data(), 40));
    EXPECT_FALSE(mesh.deserialize(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_TRUE(allWhite()) << c.what;
  }
  // A white mesh answers white everywhere, also between vertices.
  for (float x : {1.3f, 7.7f, 13.1f}) EXPECT_EQ(mesh.getColor(at(x, 0.37f * x)), cLuminanceMesh::kWHITE) << x;
  // Missing, and a directory in place of the file (it opens but gives no bytes).
  EXPECT_FALSE(mesh.deserialize(temp_.file("missing.lm").c_str()));
  EXPECT_TRUE(allWhite());
  EXPECT_FALSE(mesh.deserialize(temp_.path().c_str()));
  EXPECT_TRUE(allWhite());
  // The condition's own file is missing too.
  EXPECT_FALSE(mesh.deserialize(nullptr));
  EXPECT_TRUE(allWhite());
  // A road without vertices has no colours at all.
  cClearCurrentRoad();
  EXPECT_FALSE(mesh.deserialize(lmFile(0, {}).data(), 4));
  EXPECT_EQ(mesh.getColorNumber(), 0u);
  EXPECT_EQ(mesh.getColors(), nullptr);
}

TEST_F(LuminanceMeshTest, ColourUnderAPointIsInterpolatedOverItsTriangle) {
  ASSERT_TRUE(mesh.deserialize(lmFile(9, linearColours()).data(), 40));
  // Linear colours come back (within the truncation) at vertices, on edges, on horizontal edges
  // and inside triangles.
  const float points[][2] = {{0, 0}, {10, 10}, {20, 0}, {5, 0}, {2, 0}, {10, 3}, {3, 7}, {17, 12.5f}, {6, 1}};
  for (const auto& p : points) {
    const uint32_t got = mesh.getColor(at(p[0], p[1]));
    const uint32_t want = linearColour(p[0], p[1]);
    for (int shift = 0; shift < 32; shift += 8) {
      const int g = int((got >> shift) & 0xFF), w = int((want >> shift) & 0xFF);
      EXPECT_LE(std::abs(g - w), 1) << p[0] << ", " << p[1] << " channel " << shift;
    }
  }
  // At a vertex exactly its colour.
  EXPECT_EQ(mesh.getColor(at(10, 10)), linearColour(10, 10));
}

TEST_F(LuminanceMeshTest, WhiteWhereTheTablesCannotAnswer) {
  cCrsColliResult inside = at(3, 7);
  // No colours yet.
  EXPECT_EQ(mesh.getColor(inside), cLuminanceMesh::kWHITE);
  ASSERT_TRUE(mesh.deserialize(lmFile(9, linearColours()).data(), 40));
  ASSERT_NE(mesh.getColor(inside), cLuminanceMesh::kWHITE);
  for (int32_t triangle : {-1, 8, 1000, int32_t(0x80000000)}) {
    cCrsColliResult r = inside;
    r.slTriangle = triangle;
    EXPECT_EQ(mesh.getColor(r), cLuminanceMesh::kWHITE) << triangle;
  }
  // A larger road made current after the colours were taken: its vertices beyond the colour
  // table are white, not read past the table.
  coursewriter::RoadMesh big;
  roadmeshes::grid(big, 4, 4, 10.0f, [](float, float) { return 0.0f; }, [](int, int) { return uint16_t{1}; });
  coursewriter::linkNeighbours(big);
  roadmeshes::wideArea(big, -5.0f, 0);
  ASSERT_TRUE(use(big));
  EXPECT_EQ(mesh.getColor(at(35, 35)), cLuminanceMesh::kWHITE);
}

// The fuzz target's seeds for its road of 9 vertices: a valid image, a count mismatch and a
// short image; each is decoded here as the target decodes it.
TEST_F(LuminanceMeshTest, FuzzSeeds) {
  const std::vector<uint32_t> colours = linearColours();
  const std::vector<std::pair<std::string, Bytes>> seeds = {
      {"valid.lm", lmFile(9, colours)},
      {"count_mismatch.lm", lmFile(8, {colours.begin(), colours.end() - 1})},
      {"short.lm", lmFile(9, {colours.begin(), colours.begin() + 5})},
  };
  const bool expected[] = {true, false, false};
  for (size_t i = 0; i < seeds.size(); ++i) {
    EXPECT_EQ(mesh.deserialize(seeds[i].second.data(), seeds[i].second.size()), expected[i]) << seeds[i].first;
  }
  corpus_seeds::checkOrWrite("course_luminance_fuzz", seeds);
}

TEST(LuminanceMesh, BlendTruncatesEachChannel) {
  cLuminanceMesh mesh;
  EXPECT_EQ(mesh.blendColor(0x00000000u, 0xFFFFFFFFu, 0.5f), 0x7F7F7F7Fu);
  EXPECT_EQ(mesh.blendColor(0x10203040u, 0x10203040u, 0.3f), 0x10203040u);
  EXPECT_EQ(mesh.blendColor(0xFF000000u, 0x00FF0000u, 0.25f), 0xBF3F0000u);
  EXPECT_EQ(mesh.blendColor(0x11223344u, 0x55667788u, 0.0f), 0x11223344u);
  EXPECT_EQ(mesh.blendColor(0x11223344u, 0x55667788u, 1.0f), 0x55667788u);
  // Equal channels come back whatever the weight, even where (1 - t) a + t b rounds below.
  for (float t : {0.1f, 0.3f, 0.7f, 0.9f, 0.123456f, 1.7f, -0.4f}) {
    EXPECT_EQ(mesh.blendColor(0xFFFFFFFFu, 0xFFFFFFFFu, t), 0xFFFFFFFFu) << t;
    EXPECT_EQ(mesh.blendColor(0xFF8040C0u, 0xFF8040C0u, t), 0xFF8040C0u) << t;
  }
}

TEST(LuminanceMesh, ProgressTextCapitalisesOneLetter) {
  EXPECT_EQ(cLuminanceMesh::progressText(0, 0.0f), "Baking luminance to collision ... please wait 0.00");
  EXPECT_EQ(cLuminanceMesh::progressText(150, 12.5f), "bAking luminance to collision ... please wait 12.50");
  // Index 6 is a blank: nothing changes; the index wraps after the 45 characters.
  EXPECT_EQ(cLuminanceMesh::progressText(600, 100.0f), "baking luminance to collision ... please wait 100.00");
  EXPECT_EQ(cLuminanceMesh::progressText(4500, 0.0f), "Baking luminance to collision ... please wait 0.00");
}

TEST(LuminanceMesh, NoBakeWithoutRendererOrStorage) {
  cLuminanceMesh mesh;
  EXPECT_TRUE(mesh.updateBake());
  EXPECT_FALSE(mesh.beginBake(nullptr));
  EXPECT_FALSE(mesh.isBaking());
  EXPECT_TRUE(mesh.updateBake());
}

}  // namespace
