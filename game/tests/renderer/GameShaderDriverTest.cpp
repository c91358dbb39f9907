// The six game shader drivers without a display: their material tables (counted from the
// programs their own compile asks for, on a generated data tree), declarations, write states
// and callback kinds, the car's define letters, the samplers by texture type, the outline's
// vertex elements, the scroll guard, the shadow tone index, the renderer's switches, and the
// shadow light's fit (its edge cases as one table).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "engine/shader/zirn_vertex_declaration_base.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/EffectShader.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererConfig.h"
#include "game/renderer/ShaderDriver_local.h"
#include "game/renderer/ShadowLight.h"
#include "game/renderer/ShadowMapShader.h"
#include "game/renderer/ZorletaShader.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgameshaders/GameShaders.h"

namespace {

using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

// Driver tables ------------------------------------------------------------------------------

struct Counted {
  std::map<std::string, int> vertex;  // shader program name -> requests
  int vertexRequests = 0;
  int pixelRequests = 0;
};

// The sink handed to setProgramSink. The opaque data pointer must be a live Counted. Vertex
// requests are also tallied by program name, so tests can look for suffixed variants, while pixel
// requests are just counted.
void count(const iShaderDriver::sProgramRequest& r, void* data) {
  auto* c = static_cast<Counted*>(data);
  if (r.isVertex) {
    ++c->vertexRequests;
    ++c->vertex[r.strName];
  } else {
    ++c->pixelRequests;
  }
}

// Generates the shader programs once for the whole suite into a shared scratch tree. Its tests go
// through requestsOf, which points the data root at that tree and counts what a driver's compile
// asks for.
class GameShaderTables : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    temp_ = std::make_unique<vantortest::TempDir>("vantor-gameshaders-");
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeDriverPrograms(temp_->path(), &error)) << error;
  }
  static void TearDownTestSuite() { temp_.reset(); }

  // Each material type asks for one vertex and one pixel program.
  static Counted requestsOf(iShaderDriver& driver) {
    Counted c;
    // The root has to be in place before compile and lives until the function returns, so the
    // driver's destroy still runs with the tree reachable.
    mkgameshaders::cDataRoot root(temp_->path());
    EXPECT_TRUE(root.ok());
    iShaderDriver::setProgramSink(&count, &c);
    driver.compile(false);
    // The sink is static state shared by the drivers and holds the address of the local c. It is
    // cleared before c goes out of scope, otherwise a later compile would write through a dangling
    // pointer.
    iShaderDriver::setProgramSink(nullptr, nullptr);
    driver.destroy();
    return c;
  }
  static std::unique_ptr<vantortest::TempDir> temp_;
};
std::unique_ptr<vantortest::TempDir> GameShaderTables::temp_;

// Pins the number of program pairs for each driver. The course's 72 is its 18 table entries times
// four versions, while the effect driver's 28 equals its table size. The sum 62 + 4 + 72 + 8 + 28
// + 4 gives the 178 checked at the end.
TEST_F(GameShaderTables, EveryDriverRegistersItsMaterialTypes) {
  struct Row {
    const char* driver;
    std::unique_ptr<iShaderDriver> (*make)();
    int types;
  };
  const Row rows[] = {
      {"car", [] { return std::unique_ptr<iShaderDriver>(new cCarShader()); }, 62},
      {"shadowMap", [] { return std::unique_ptr<iShaderDriver>(new cShadowMapShader()); }, 4},
      {"course", [] { return std::unique_ptr<iShaderDriver>(new cCourseShader()); }, 72},
      {"edge", [] { return std::unique_ptr<iShaderDriver>(new cEdgeShader()); }, 8},
      {"effect", [] { return std::unique_ptr<iShaderDriver>(new cEffectShader()); }, 28},
      {"zorleta", [] { return std::unique_ptr<iShaderDriver>(new cZorletaShader()); }, 4},
  };
  int total = 0;
  for (const Row& row : rows) {
    // Made inside the loop, so one driver exists at a time and is gone before the next one
    // compiles.
    std::unique_ptr<iShaderDriver> driver = row.make();
    const Counted c = requestsOf(*driver);
    EXPECT_EQ(c.vertexRequests, row.types) << row.driver;
    EXPECT_EQ(c.pixelRequests, row.types) << row.driver;
    total += c.vertexRequests;
  }
  EXPECT_EQ(total, 178);
}

TEST_F(GameShaderTables, CarWetTwinsAndCourseVersionsAreNamedByTheirSuffixes) {
  cCarShader car;
  const Counted c = requestsOf(car);
  for (const iShaderDriver::sMaterialType& t : cCarShader::getMaterialTypes()) {
    // A map's count is 0 or 1, so these checks test that a name was requested, not how often. An
    // entry "x" must appear both as "vx" and as its wet twin "vxW".
    EXPECT_GE(c.vertex.count(std::string("v") + t.entry), 1u) << t.name;
    EXPECT_EQ(c.vertex.count(std::string("v") + t.entry + "W"), 1u) << t.name;
  }
  cCourseShader course;
  const Counted k = requestsOf(course);
  for (const iShaderDriver::sMaterialType& t : cCourseShader::getMaterialTypes()) {
    // The four suffixes are the plain version, the two single variants and their combination,
    // which is what multiplies the 18 course entries into 72 requests.
    for (const char* suffix : {"", "_N", "_R", "_NR"}) {
      EXPECT_GE(k.vertex.count(std::string("v") + t.entry + suffix), 1u) << t.name << suffix;
    }
  }
}

// Linear search by exact name; the first match wins. The result points into the table passed in,
// so it is valid only as long as that table is. A missing name gives null, which callers must
// check before reading the row.
const iShaderDriver::sMaterialType* find(const std::vector<iShaderDriver::sMaterialType>& table, const char* name) {
  for (const auto& t : table) {
    if (std::strcmp(t.name, name) == 0) return &t;
  }
  return nullptr;
}

// Samples rows of the effect table rather than all 28. Name and entry are separate keys: efGgAdd
// and efGgBlend share the entry efGg and differ in separate blending and destination factor, so a
// lookup by entry alone could not tell them apart.
TEST(EffectShaderTable, DeclarationsWriteStatesAndCallbacks) {
  using C = cEffectShader;
  struct Row {
    const char* name;
    const char* entry;
    const char* decl;
    bool colour, alpha, separate;
    _sScene::BLEND_FACTOR dst;
    uint32_t callback;
  };
  const auto Z = _sScene::kBLENDFACTOR_ZERO, O = _sScene::kBLENDFACTOR_ONE;
  const Row rows[] = {
      {"shimmer", "shimmer", "vd_PCT", true, false, true, Z, C::kCALLBACK_GENERAL},
      {"lightCone", "lightCone", "vd_PNCT", true, true, true, O, C::kCALLBACK_GENERAL},
      {"YUVComposer", "YUVComposer", "vd_PT2", true, false, false, Z, C::kCALLBACK_GENERAL},
      {"efBlinkA", "efA", "vd_PCT", true, false, false, Z, C::kCALLBACK_BLINK},
      {"efGgAdd", "efGg", "vd_PCT", true, true, true, O, C::kCALLBACK_GENERAL},
      {"efGgBlend", "efGg", "vd_PCT", true, true, false, Z, C::kCALLBACK_GENERAL},
      {"cstmP_A", "cstmP_A", "vd_P", true, false, false, Z, C::kCALLBACK_CSTM},
      {"borer", "effectError", "vd_P", true, true, false, Z, C::kCALLBACK_BORER},
      {"depthOnly", "effectError", "vd_P", false, false, false, Z, C::kCALLBACK_GENERAL},
      {"smokeL2", "smokeL2", "vd_PNC", true, true, true, O, C::kCALLBACK_GENERAL},
  };
  const auto& table = cEffectShader::getMaterialTypes();
  // The exact size makes adding or removing a material type a deliberate change here as well as in
  // the count of requested programs.
  ASSERT_EQ(table.size(), 28u);
  for (const Row& r : rows) {
    const auto* t = find(table, r.name);
    // Stops the test on a missing name, because the checks below read through t.
    ASSERT_NE(t, nullptr) << r.name;
    EXPECT_STREQ(t->entry, r.entry) << r.name;
    EXPECT_STREQ(t->vertexDeclName, r.decl) << r.name;
    EXPECT_EQ(t->writeState.isEnableWriteColor, r.colour) << r.name;
    EXPECT_EQ(t->writeState.isEnableWriteAlpha, r.alpha) << r.name;
    EXPECT_EQ(t->writeState.isEnableSeparateBlend, r.separate) << r.name;
    // The source factor is ONE for every sampled row, so the row stores just the destination
    // factor.
    EXPECT_EQ(t->writeState.blendSrc, _sScene::kBLENDFACTOR_ONE) << r.name;
    EXPECT_EQ(t->writeState.blendDst, r.dst) << r.name;
    EXPECT_EQ(t->callback, r.callback) << r.name;
  }
  // The custom-UV sprites are the only ones of their callback.
  for (const auto& t : table)
    EXPECT_EQ(t.callback == C::kCALLBACK_CSTM, std::strncmp(t.name, "cstm", 4) == 0) << t.name;
}

// Two names have a callback of their own, and every other entry must fall back to the general one,
// so a new course type with a special callback fails here until it is listed.
TEST(CourseShaderTable, BackgroundAndSkyCallbacks) {
  const auto& table = cCourseShader::getMaterialTypes();
  ASSERT_EQ(table.size(), 18u);
  for (const auto& t : table) {
    const std::string name = t.name;
    const uint32_t expected = name == "bgV"     ? cCourseShader::kCALLBACK_BACKGROUND
                              : name == "bgSky" ? cCourseShader::kCALLBACK_SKY
                                                : cCourseShader::kCALLBACK_GENERAL;
    EXPECT_EQ(t.callback, expected) << name;
  }
}

TEST(EdgeShaderTable, OutlinesWriteColourOnlyThroughTheirOwnDeclaration) {
  const auto& table = cEdgeShader::getMaterialTypes();
  ASSERT_EQ(table.size(), 8u);
  for (const auto& t : table) {
    EXPECT_STREQ(t.vertexDeclName, "vd_PBCT2W4") << t.name;
    EXPECT_TRUE(t.writeState.isEnableWriteColor) << t.name;
    EXPECT_FALSE(t.writeState.isEnableWriteAlpha) << t.name;
  }
  // "vd_edge": four 32-bit words an element, 88 bytes a vertex, the marker's offset all ones.
  const ZIRNVERTEXDECL* e = cEdgeShader::getVertexElements();
  static_assert(sizeof(ZIRNVERTEXDECL) == 16);
  uint32_t last = 0;
  // Stops one short of the end, because the last element is the end marker and its all-ones offset
  // would fail the stride check. Offsets may repeat but not go backwards, since each is compared
  // with the one before it.
  for (uint32_t i = 0; i + 1 < cEdgeShader::kVertexElementCount; ++i) {
    EXPECT_GE(e[i].offset, last) << i;
    EXPECT_LT(e[i].offset, cEdgeShader::kVertexStride) << i;
    last = e[i].offset;
  }
  EXPECT_EQ(e[cEdgeShader::kVertexElementCount - 1].offset, 0xFFFFFFFFu);
}

TEST(ShadowMapShaderTable, FourCasterTypes) {
  const auto& table = cShadowMapShader::getMaterialTypes();
  ASSERT_EQ(table.size(), 4u);
  // Looks the type up by position, so the order of the table is fixed as well as its size.
  EXPECT_STREQ(table[3].name, "shadowMapW2");
}

TEST(ZorletaShaderTable, FourToonTypesBlendByAlpha) {
  const auto& table = cZorletaShader::getMaterialTypes();
  ASSERT_EQ(table.size(), 4u);
  // Runs parallel to the table by index. The size assertion above keeps decls[i] within its four
  // entries.
  const char* decls[] = {"vd_PNT", "vd_PNTW2", "vd_PNTW2", "vd_PNTW2"};
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_STREQ(table[i].vertexDeclName, decls[i]) << table[i].name;
    EXPECT_EQ(table[i].writeState.blendSrc, _sScene::kBLENDFACTOR_SRCALPHA);
    EXPECT_EQ(table[i].writeState.blendDst, _sScene::kBLENDFACTOR_INVSRCALPHA);
  }
}

TEST(CarShaderTable, DefineLettersAndDefineLines) {
  cCarShader car;
  // Letters are case-sensitive: fog is 'F' and the Fresnel term is 'f'. An unknown define and a
  // null pointer both give 0 instead of a letter.
  const struct {
    const char* define;
    char letter;
  } rows[] = {{"CV_ENABLE_DIFFUSE_MAP", 'd'},
              {"CV_ENABLE_FOG", 'F'},
              {"CV_ENABLE_FRESNEL_TERM", 'f'},
              {"CV_ENABLE_ERROR", 'e'},
              {"CV_ENABLE_OFFSET_SPECULAR", 'W'},
              {"CV_ENABLE_GLARED_SPECULAR_ALPHA", 'G'},
              {"CV_UNKNOWN", 0},
              {nullptr, 0}};
  for (const auto& r : rows) EXPECT_EQ(car.getDefinePrefix(r.define), r.letter) << (r.define ? r.define : "null");
  // The list is three define lines followed by a null terminator, which accounts for the size of
  // four. Lines end in CR LF, and the comparison includes those characters.
  const std::vector<const char*> wet = cCarShader::getDefineLines(true, true);
  ASSERT_EQ(wet.size(), 4u);
  EXPECT_STREQ(wet[0], "#define CV_ENABLE_CUBE_SPECULAR (1)\r\n");
  EXPECT_STREQ(wet[2], "#define CV_ENABLE_OFFSET_SPECULAR (1)\r\n");
  EXPECT_EQ(wet[3], nullptr);
  // A switched-off define keeps its place in the list with the value 0 instead of being dropped,
  // so index 2 is the same define in both calls.
  EXPECT_STREQ(cCarShader::getDefineLines(false, false)[2], "#define CV_ENABLE_OFFSET_SPECULAR (0)\r\n");
}

// Callers use slots 0 and 1 (2 for the noise map); any other index is ignored rather than
// written past its slot table into the next one.
TEST(CarShaderSlots, IndicesOutsideTheSlotsAreIgnored) {
  cCarShader car;
  // Addresses only: the driver stores the pointers and never reads through them here.
  auto texture = [](uintptr_t n) { return reinterpret_cast<_sSerial::_sTexture*>(n * 64); };
  // Every slot gets a different fake pointer: specular 1 and 2, diffuse 3 and 4, shadow 5 to 7. A
  // write that spilled from one table into another would therefore show up as a wrong value in the
  // read-back below.
  for (unsigned long i = 0; i < 2; ++i) {
    car.setSpecularMap(i, texture(1 + i));
    car.setDiffuseMap(i, texture(3 + i));
  }
  for (unsigned long i = 0; i < 3; ++i) car.setShadowMap(i, texture(5 + i));
  // 2 is the first index past the two-slot tables and 3 the first past the shadow table. ~0ul is
  // the largest index, which would wrap around in a check that added one to it.
  for (unsigned long outside : {2ul, 3ul, 100ul, ~0ul}) {
    car.setSpecularMap(outside, texture(99));
    car.setDiffuseMap(outside, texture(99));
    // Index 2 is a valid shadow slot, so it is left out here; writing it would overwrite the
    // pointer stored above.
    if (outside != 2) car.setShadowMap(outside, texture(99));
  }
  for (unsigned long i = 0; i < 2; ++i) {
    EXPECT_EQ(car.getSpecularMap(i), texture(1 + i)) << i;
    EXPECT_EQ(car.getDiffuseMap(i), texture(3 + i)) << i;
  }
  for (unsigned long i = 0; i < 3; ++i) EXPECT_EQ(car.getShadowMap(i), texture(5 + i)) << i;
  // The getters are bounded too: an index past the slots reads as null.
  EXPECT_EQ(car.getSpecularMap(2), nullptr);
  EXPECT_EQ(car.getShadowMap(3), nullptr);
}

TEST(GameShaderSamplers, ByTextureType) {
  cCarShader car;
  cCourseShader course;
  cEffectShader effect;
  cZorletaShader zorleta;
  struct Row {
    const iShaderDriver* driver;
    _sScene::TEXTURE_TYPE type;
    const char* sampler;
  };
  const Row rows[] = {
      {&car, _sScene::kTEXTURE_TYPE_BASE, "s2ColorMap"},
      {&car, _sScene::kTEXTURE_TYPE_SPECULAR, "s2GrossMap"},
      {&car, _sScene::kTEXTURE_TYPE_EX0, "s2ColorMap2"},
      {&car, _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING, nullptr},
      {&effect, _sScene::kTEXTURE_TYPE_BASE, "sColorMap"},
      {&effect, _sScene::kTEXTURE_TYPE_SPECULAR, "s2SpecularMap"},
      {&effect, _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING, "s2GrossMap"},
      {&effect, _sScene::kTEXTURE_TYPE_EX0, nullptr},
      {&zorleta, _sScene::kTEXTURE_TYPE_BASE, "s2BaseMap"},
      {&zorleta, _sScene::kTEXTURE_TYPE_SPECULAR, "s2HighLightMap"},
      {&zorleta, _sScene::kTEXTURE_TYPE_EX0, nullptr},
  };
  for (const Row& r : rows) {
    const char* got = r.driver->getSamplerName(r.type);
    // A null sampler means the driver has no sampler for that texture type. It is compared as a
    // pointer, and the string comparison is kept for rows that expect a name.
    if (r.sampler == nullptr) {
      EXPECT_EQ(got, nullptr) << r.type;
    } else {
      ASSERT_NE(got, nullptr) << r.type;
      EXPECT_STREQ(got, r.sampler) << r.type;
    }
  }
  // The course's specular and texture-lighting maps share a sampler; its EX0 is the stage
  // shadow map's.
  const struct {
    _sScene::TEXTURE_TYPE type;
    const char* sampler;
  } course_rows[] = {{_sScene::kTEXTURE_TYPE_BASE, "s2ColorMap"},
                     {_sScene::kTEXTURE_TYPE_SPECULAR, "s2ColorMap2"},
                     {_sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING, "s2ColorMap2"},
                     {_sScene::kTEXTURE_TYPE_EX0, "s2StageShadowMap"}};
  for (const auto& r : course_rows) {
    const char* got = course.getSamplerName(r.type);
    ASSERT_NE(got, nullptr) << r.type;
    EXPECT_STREQ(got, r.sampler) << r.type;
  }
  EXPECT_EQ(course.getSamplerName(_sScene::kTEXTURE_TYPE_EX1), nullptr);
}

// Guards -------------------------------------------------------------------------------------

TEST(CourseShaderScroll, FiniteForEverySpeed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The expected values follow one rule: keep the low 20 bits of time, multiply by speed, truncate
  // to a 64-bit integer, keep its low 15 bits and divide by 32767. So 3 x 0.9 = 2.7 becomes 2, and
  // 0x8001 = 32769 becomes 1. The result stays within 0 to 1 even for infinities, while a NaN
  // gives 0.
  struct Row {
    uint32_t time;
    float speed;
    float expected;
  } rows[] = {
      {0, 1.0f, 0.0f},
      {100, 2.0f, 200.0f / 32767.0f},
      {100, 2.5f, 250.0f / 32767.0f},
      {3, 0.9f, 2.0f / 32767.0f},                          // truncated
      {0x8001, 1.0f, 1.0f / 32767.0f},                     // 15 bits kept
      {0x100005, 1.0f, 5.0f / 32767.0f},                   // 20 bits of time
      {1000, nan, 0.0f},                                   // not a number scrolls nothing
      {1000, inf, static_cast<float>(0x7FFF) / 32767.0f},  // INT64_MAX's low bits
      {1000, -inf, 0.0f},                                  // INT64_MIN's low bits
      {10, -1.0f, static_cast<float>(0x7FF6) / 32767.0f},  // -10 in two's complement
  };
  for (const Row& r : rows) {
    const float got = shader_driver::scrollOffset(r.time, r.speed);
    EXPECT_FLOAT_EQ(got, r.expected) << r.time << " x " << r.speed;
  }
}

TEST(RendererShadowTone, IndexNeverLeavesTheTable) {
  // The level is scaled by 63 and truncated, so 0.5 gives 31.5 and then 31. Values outside the
  // table land on the last entry, on the negative side too: -1/63 becomes -1 and maps to 63, not
  // 0. A small negative such as -0.001 truncates to 0 first and stays there.
  const struct {
    float level;
    uint32_t index;
  } rows[] = {{0.0f, 0},
              {0.5f, 31},
              {1.0f, 63},
              {1.0f / 63.0f, 1},
              {-0.001f, 0},
              {-1.0f / 63.0f, 63},
              {2.0f, 63},
              {std::numeric_limits<float>::quiet_NaN(), 63},
              {std::numeric_limits<float>::infinity(), 63},
              {-std::numeric_limits<float>::infinity(), 63}};
  for (const auto& r : rows) EXPECT_EQ(cRenderer::getShadowToneIndex(r.level), r.index) << r.level;
}

TEST(RendererConfigSwitches, DefaultsAndSetters) {
  // A new config has both switches off. setIntialParam turns on volatile textures but leaves cube
  // specular off, so the latter needs an explicit setEnable.
  cRendererConfig config;
  EXPECT_FALSE(config.isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR));
  EXPECT_FALSE(config.isEnable(cRendererConfig::ENABLE_VOLATILE_TEXTURE));
  config.setIntialParam();
  EXPECT_FALSE(config.isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR));
  EXPECT_TRUE(config.isEnable(cRendererConfig::ENABLE_VOLATILE_TEXTURE));
  config.setEnable(cRendererConfig::ENABLE_CUBE_SPECULAR, true);
  EXPECT_TRUE(config.isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR));
}

// Shadow light -------------------------------------------------------------------------------

_sVector3d projected(const _sMatrix44& m, const _sVector4d& p) {
  float q[4];
  for (int r = 0; r < 4; ++r) q[r] = m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3] * p.w;
  return {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
}

// The player's camera at the origin looking down -z, 1 to 100 ahead.
void aimView(_sCamera& view) {
  view.vPosition = {0, 0, 0};
  view.vInterest = {0, 0, -1};
  view.vDirection = {0, 0, -1};
  view.vUp = {0, 1, 0};
  view.setLookAt();
  view.setPerspective(1.0f, 1.0f, 1.0f, 100.0f);
}

// A light along dir through (0, 0, -20), with an orthographic base projection.
void aimLight(cShadowLight& light, const _sVector3d& dir) {
  light.vDirection = dir;
  light.vPosition = {-dir.x * 50.0f, -dir.y * 50.0f, -20.0f - dir.z * 50.0f};
  light.vInterest = {0, 0, -20};
  light.vUp = std::fabs(dir.y) > 0.5f ? _sVector3d{0, 0, -1} : _sVector3d{0, 1, 0};
  light.setLookAt();
  light.setOrtho(-30, 30, -30, 30, 1, 200);
}

// One row of the fit test. A box contributes its 8 corners, so points is 8 per gathered caster,
// and 0 when every caster is rejected.
struct LightCase {
  const char* what;
  _sVector3d light;
  std::vector<_sVector3d> centres;  // boxes of size 2
  unsigned long points;             // gathered
  bool warped;                      // the light's view replaced
};

TEST(ShadowLightFit, EdgeCases) {
  // Makes (r, -r, 0) a unit vector, as aimLight expects.
  const float r = std::sqrt(0.5f);
  const LightCase cases[] = {
      {"overhead light, one caster ahead", {0, -1, 0}, {{0, 0, -20}}, 8, true},
      {"slanted light, two casters", {r, -r, 0}, {{0, 0, -20}, {3, 0, -40}}, 16, true},
      {"light along the view: crop only", {0, 0, -1}, {{0, 0, -20}}, 8, false},
      {"a caster straddling the near plane: crop only", {0, -1, 0}, {{0, 0, -1}, {0, 0, -20}}, 16, false},
      {"a caster behind the viewer throws nothing", {0, -1, 0}, {{0, 0, 20}}, 0, false},
      {"no caster", {0, -1, 0}, {}, 0, false},
  };
  for (const LightCase& c : cases) {
    SCOPED_TRACE(c.what);
    _sCamera view;
    aimView(view);
    cShadowLight light;
    light.initialize(8, 64);
    aimLight(light, c.light);
    // Copied before the update, because a warped fit replaces the light's view in place.
    const _sSerial::_sMatrix34 ownerView = light.mtxView;
    // The light is given raw pointers to the clippers. Holding them by unique_ptr keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<cShadowClipper>> clippers;
    for (const _sVector3d& centre : c.centres) {
      clippers.push_back(std::make_unique<cShadowClipper>());
      // A box of size 2 reaches 1 unit either side of its centre. The one centred at z = -1
      // therefore spans 0 to -2 and straddles the view's near plane at 1 ahead.
      clippers.back()->initialize(centre, {2, 2, 2}, nullptr);
      light.addClipper(clippers.back().get());
    }
    // False keeps the added clippers for another update, which the second frame below relies on.
    // The last argument is the depth offset that appears in the shadow map matrices.
    light.update(&view, false, 0.25f);
    ASSERT_EQ(light.getPointNumber(), c.points);
    const _sMatrix44& map = *light.getWorld2ShadowMapMatrix(false);
    if (c.points == 0) {
      // Degenerate: every point at the map's centre, depth the offset alone.
      for (const _sVector4d& p : {_sVector4d{0, 0, -20, 1}, _sVector4d{5, -3, 7, 1}}) {
        const _sVector3d q = projected(map, p);
        EXPECT_FLOAT_EQ(q.x, 0.5f);
        EXPECT_FLOAT_EQ(q.y, 0.5f);
        EXPECT_FLOAT_EQ(q.z, 0.25f);
      }
      // The degenerate case leaves the loop body early, so it has to release its clippers here as
      // well as at the normal end.
      for (auto& clipper : clippers) clipper->destroy();
      continue;
    }
    EXPECT_EQ(std::memcmp(&light.mtxView, &ownerView, sizeof ownerView) != 0, c.warped);
    // The crop: x and y over +-(510 / 512) but for the border texel, depth over [0, 1].
    _sMatrix44 a;
    // Read after the update, so the product contains the fit. Projecting the gathered points
    // through it shows which part of the map they cover.
    a.setMul(light.mtxProjection, light.mtxView);
    _sVector3d lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (unsigned long i = 0; i < light.getPointNumber(); ++i) {
      const _sVector3d q = projected(a, light.getPoints()[i]);
      lo = {std::fmin(lo.x, q.x), std::fmin(lo.y, q.y), std::fmin(lo.z, q.z)};
      hi = {std::fmax(hi.x, q.x), std::fmax(hi.y, q.y), std::fmax(hi.z, q.z)};
    }
    // Clip space is 2 wide, so on a map 512 texels across one texel is 2/512. Leaving one free at
    // each edge gives 1 - 2/512 = 510/512.
    EXPECT_NEAR(hi.x, 510.0f / 512.0f, 1e-3f);
    EXPECT_NEAR(lo.x, -510.0f / 512.0f, 1e-3f);
    EXPECT_NEAR(hi.y, 510.0f / 512.0f, 1e-3f);
    EXPECT_NEAR(lo.y, -510.0f / 512.0f, 1e-3f);
    EXPECT_NEAR(lo.z, 0.0f, 1e-3f);
    EXPECT_NEAR(hi.z, 1.0f, 1e-3f);
    if (c.warped) {
      // The nearest point sits at y = 1 of the warped view; the eye at the last point.
      float minY = 1e9f;
      for (unsigned long i = 0; i < light.getPointNumber(); ++i) {
        const _sVector4d& p = light.getPoints()[i];
        // Row 1 of the view applied to the point gives its height in the warped view, the axis
        // along which the warp spreads depth.
        minY = std::fmin(minY, light.mtxView.m[1][0] * p.x + light.mtxView.m[1][1] * p.y + light.mtxView.m[1][2] * p.z +
                                   light.mtxView.m[1][3]);
      }
      EXPECT_NEAR(minY, 1.0f, 1e-4f);
      // The eye's x and z come from the last gathered point, so the result depends on the order in
      // which points are gathered.
      const _sVector4d& last = light.getPoints()[light.getPointNumber() - 1];
      EXPECT_FLOAT_EQ(light.vPosition.x, last.x);
      EXPECT_FLOAT_EQ(light.vPosition.z, last.z);
    }
    // The correct-depth matrix: the light's near plane at depth 0, its far plane at 1, plus
    // the offset.
    const bool warped = c.warped;
    // Takes points on the light's near and far planes back to world space, so the correct-depth
    // matrix can be tested with positions whose depth is known.
    const _sMatrix44 inverse = a.getInverse44();
    for (float clipZ : {-1.0f, 1.0f}) {
      float w[4];
      const float clip[4] = {0.0f, 0.0f, clipZ, 1.0f};
      for (int row = 0; row < 4; ++row) {
        w[row] = 0.0f;
        for (int k = 0; k < 4; ++k) w[row] += inverse.m[row][k] * clip[k];
      }
      // The offset is a constant of the matrix: it divides by the point's w like the rest.
      const _sMatrix44& c = *light.getWorld2ShadowMapMatrix(true);
      // The inverse of a perspective matrix yields w other than 1, so the point is normalised
      // before it is used as a world position.
      const _sVector4d p = {w[0] / w[3], w[1] / w[3], w[2] / w[3], 1};
      const float hz = c.m[2][0] * p.x + c.m[2][1] * p.y + c.m[2][2] * p.z + c.m[2][3];
      const float hw = c.m[3][0] * p.x + c.m[3][1] * p.y + c.m[3][2] * p.z + c.m[3][3];
      // The offset is added to z before the division by w, so it has to be subtracted before
      // dividing as well. Clip z of -1 then gives depth 0 and +1 gives depth 1.
      EXPECT_NEAR((hz - 0.25f) / hw, (clipZ + 1.0f) / 2.0f, 1e-3f);
      // Uses the copied flag because c names the matrix in this scope and hides the test case.
      // Without a warp the projection stays orthographic, so w must be 1.
      if (!warped) {
        EXPECT_NEAR(hw, 1.0f, 1e-5f);
      }
    }
    // The next frame, the same casters and cameras: the same matrices; the list was kept.
    EXPECT_EQ(light.getAddedClipperNumber(), c.centres.size());
    // A copy is needed, because map refers to the matrix the light handed out and the next update
    // changes what is read through it.
    const _sMatrix44 first = map;
    // Restores the light's own view and projection. Without this the second update would start
    // from the fitted matrices of the first and could not be expected to repeat it.
    aimLight(light, c.light);
    light.update(&view, true, 0.25f);
    EXPECT_EQ(std::memcmp(&first, &map, sizeof first), 0);
    // The second update was called with true, which empties the list once the fit is done.
    EXPECT_EQ(light.getAddedClipperNumber(), 0u);
    for (auto& clipper : clippers) clipper->destroy();
  }
}

// Casters without extent on an axis of the fit (flat, a line, one point): that axis keeps
// the scale 1 instead of dividing by zero, so the matrix stays finite and the extents that
// exist still fill the map.
TEST(ShadowLightFit, AxesWithoutExtentKeepAFiniteFit) {
  // The spread flags say on which axes the points differ, and so which axes must fill the map.
  struct FlatCase {
    const char* what;
    std::vector<_sVector4d> points;
    bool spreadX, spreadY, spreadZ;
  };
  const FlatCase cases[] = {
      {"flat in depth", {{-1, -2, 5, 1}, {3, -2, 5, 1}, {3, 1, 5, 1}, {-1, 1, 5, 1}}, true, true, false},
      {"a line along depth", {{2, 3, 0, 1}, {2, 3, 4, 1}}, false, false, true},
      {"one point", {{1, 2, 3, 1}}, false, false, false},
  };
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.what);
    cShadowLight light;
    light.initialize(1, 8);
    // With unit matrices the points' own coordinates are the clip coordinates, so the product
    // below shows the crop alone. In the flat case x runs from -1 to 3: centre 1 and half-width 2
    // map it to plus and minus 510/512.
    light.mtxView = _sSerial::_sMatrix34::unit;
    light.mtxProjection = _sMatrix44::unit;
    light.clipShadowMap(c.points.data(), c.points.size(), light);
    _sMatrix44 a;
    a.setMul(light.mtxProjection, light.mtxView);
    for (int r = 0; r < 4; ++r) {
      // Checked before the extents are measured, because fmin and fmax skip a NaN operand and
      // would hide it from the bounds below.
      for (int k = 0; k < 4; ++k) ASSERT_TRUE(std::isfinite(a.m[r][k])) << r << ", " << k;
    }
    _sVector3d lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const _sVector4d& p : c.points) {
      const _sVector3d q = projected(a, p);
      lo = {std::fmin(lo.x, q.x), std::fmin(lo.y, q.y), std::fmin(lo.z, q.z)};
      hi = {std::fmax(hi.x, q.x), std::fmax(hi.y, q.y), std::fmax(hi.z, q.z)};
    }
    // An axis with extent spans the map but for its border texel; one without sits at the
    // centre (x, y) or at depth 0.
    EXPECT_NEAR(hi.x, c.spreadX ? 510.0f / 512.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(lo.x, c.spreadX ? -510.0f / 512.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(hi.y, c.spreadY ? 510.0f / 512.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(lo.y, c.spreadY ? -510.0f / 512.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(lo.z, 0.0f, 1e-5f);
    EXPECT_NEAR(hi.z, c.spreadZ ? 1.0f : 0.0f, 1e-5f);
  }
}

// A caster with no depth along the warp's axis (a flat board facing the viewer under an
// overhead light) leaves the warp nothing to spread: its near and far would coincide, so the
// fit only crops, and the matrices stay finite.
TEST(ShadowLightFit, AWarpWithoutDepthCropsOnly) {
  _sCamera view;
  aimView(view);
  cShadowLight light;
  light.initialize(4, 32);
  aimLight(light, {0, -1, 0});
  const _sSerial::_sMatrix34 ownerView = light.mtxView;
  cShadowClipper board;
  // With zero size in z all 8 corners lie at z = -20 and coincide in pairs, yet they still count
  // as 8 points.
  board.initialize({0, 0, -20}, {2, 2, 0}, nullptr);
  light.addClipper(&board);
  light.update(&view, true, 0.0f);
  ASSERT_EQ(light.getPointNumber(), 8u);
  EXPECT_EQ(std::memcmp(&light.mtxView, &ownerView, sizeof ownerView), 0) << "no warped view";
  const _sMatrix44& map = *light.getWorld2ShadowMapMatrix(true);
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(std::isfinite(map.m[r][k])) << r << ", " << k;
  }
  _sMatrix44 a;
  a.setMul(light.mtxProjection, light.mtxView);
  float lo = 1e9f, hi = -1e9f;
  for (unsigned long i = 0; i < light.getPointNumber(); ++i) {
    // Only x is measured. The overhead light has world -z as its up axis, so the board has no
    // extent in the map's y and cannot fill it.
    const float x = projected(a, light.getPoints()[i]).x;
    lo = std::fmin(lo, x);
    hi = std::fmax(hi, x);
  }
  EXPECT_NEAR(hi, 510.0f / 512.0f, 1e-3f);
  EXPECT_NEAR(lo, -510.0f / 512.0f, 1e-3f);
  board.destroy();
}

TEST(ShadowLightFit, CapacitiesBoundClippersAndPoints) {
  _sCamera view;
  aimView(view);
  cShadowLight light;
  // Room for two clippers and 12 points. The two accepted boxes have 16 corners between them, so
  // the gathering must stop at 12, partway through a box.
  light.initialize(2, 12);
  aimLight(light, {0, -1, 0});
  cShadowClipper boxes[3];
  for (int i = 0; i < 3; ++i) boxes[i].initialize(_sVector3d{static_cast<float>(i), 0, -20}, {2, 2, 2}, nullptr);
  // The return value is the number of clippers held after the call. The third call still returns
  // 2, which is how a caller can tell that the box was not taken.
  EXPECT_EQ(light.addClipper(&boxes[0]), 1u);
  EXPECT_EQ(light.addClipper(&boxes[1]), 2u);
  EXPECT_EQ(light.addClipper(&boxes[2]), 2u);
  EXPECT_EQ(light.getAddedClipper(2), nullptr);
  light.update(&view, false, 0.0f);
  EXPECT_EQ(light.getPointNumber(), 12u);
  for (auto& b : boxes) b.destroy();
}

TEST(ShadowLightClipper, CornersFromBoxSphereAndMatrix) {
  _sSerial::_sShapeHeader header;
  header.BBoxCenter = {1, 2, 3};
  // A box of zero size makes initialize fall back to the bounding sphere's enclosing cube: centre
  // (4, 5, 6) and radius 0.5 give x from 3.5 to 4.5.
  header.BBoxSize = {0, 0, 0};
  header.BSphere = {4, 5, 6, 0.5f};
  _sSerial::_sMatrix34 move{};
  move.m[0][0] = move.m[1][1] = move.m[2][2] = 1.0f;
  move.m[0][3] = 10.0f;
  cShadowClipper clipper;
  clipper.initialize(&header, &move);
  // The same header is changed and appended. The first 8 points keep the sphere's values, so
  // corners are worked out at the time of the call and not read from the header later.
  header.BBoxSize = {2, 4, 6};
  clipper.appendClipper(&header);
  // Stops here on a wrong count, since the loop below indexes both point arrays up to 15.
  ASSERT_EQ(clipper.pointCount, 16u);
  // Both sets use the same corner order, with appended points after the first ones. The box of
  // size (2, 4, 6) about (1, 2, 3) runs from the origin to (2, 4, 6).
  const _sVector3d expected[16] = {
      {3.5f, 4.5f, 5.5f}, {3.5f, 5.5f, 5.5f}, {4.5f, 5.5f, 5.5f}, {4.5f, 4.5f, 5.5f},  // the sphere
      {4.5f, 4.5f, 6.5f}, {4.5f, 5.5f, 6.5f}, {3.5f, 5.5f, 6.5f}, {3.5f, 4.5f, 6.5f}, {0, 0, 0}, {0, 4, 0},
      {2, 4, 0},          {2, 0, 0},          {2, 0, 6},          {2, 4, 6},          {0, 4, 6}, {0, 0, 6},  // the box
  };
  // Fills the world points from the local ones with the matrix given to initialize, which also
  // covers the appended box. A local x of 3.5 becomes 13.5.
  clipper.update();
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(clipper.pLocalPoints[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(clipper.pLocalPoints[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(clipper.pLocalPoints[i].z, expected[i].z) << i;
    EXPECT_FLOAT_EQ(clipper.pWorldPoints[i].x, expected[i].x + 10.0f) << i;
  }
  clipper.destroy();
}

}  // namespace
