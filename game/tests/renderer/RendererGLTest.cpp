// The renderer on the tests' Mesa: a driver compiling its programs through the cache rules
// (the include's defines choosing the program text, the car samplers moved onto their units,
// a fresh compiled file loaded without a compile and a forced compile ignoring it), the
// material's depth bias read back from GL, a vertex buffer written through the utility and
// read back, our DXT5 blocks decoded by Mesa beside libsquish, and the count of the waits for
// the card that texture uploads make alone and in nested batches.
#include <gtest/gtest.h>
#include <squish.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/cg/cg.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/DXTBlock.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderUtility.h"
#include "game/tests/renderer/TestDrivers.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

void setTime(const std::string& path, time_t t) {
  utimbuf times{t, t};
  ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
}

// A driver of one shader by default: base name given, vertex source "<base>_v.fx", pixel
// source "car_p.fx" (so the car samplers apply), both in the directory. Tests may give it other
// sources and profiles.
class TestDriver : public renderer_test::PlainDriver {
public:
  TestDriver(const char* name, std::string dir) : PlainDriver(name), dir_(std::move(dir)) {}
  void compile(bool force) override {
    const std::vector<sSource> mine = {sSource(getName(), getName(), "vd_PT", sWriteState{})};
    const std::string vertex = dir_ + (vertexSource.empty() ? std::string(getName()) + "_v.fx" : vertexSource);
    addShaders(vertex.c_str(), (dir_ + "car_p.fx").c_str(), dir_.c_str(), sources.empty() ? mine : sources, nullptr,
               vertexProfile, pixelProfile, false, force);
  }

  std::vector<sSource> sources;
  std::string vertexSource;
  CGprofile vertexProfile = static_cast<CGprofile>(0);
  CGprofile pixelProfile = static_cast<CGprofile>(0);

private:
  std::string dir_;
};

const char kVertex[] =
    "!!ARBvp1.0\n#var float4 _Input.Position : $vin.ATTR0 : ATTR0 : 0 : 1\n"
    "MOV result.position, vertex.attrib[0];\nEND\n";
// The include's CV_RED picks the constant; the sampler starts on unit 5.
const char kPixel[] =
    "!!ARBfp1.0\n"
    "#if defined(CV_RED) && CV_RED == 1\n#var float4 redGain :  : c[3] : -1 : 1\n"
    "#else\n#var float4 greenGain :  : c[5] : -1 : 1\n#endif\n"
    "#var sampler2D s2ColorMap :  : texunit 5 : -1 : 1\n"
    "TEX R0, fragment.texcoord[0], texture[5], 2D;\nMOV result.color, R0;\nEND\n";

int32_t indexOf(const _sShaderConstantTable* table, const char* name) {
  if (table == nullptr) return -2;
  _sShaderConstantTable::ShaderParam p{};
  table->getParameter(name, &p);
  return p.index;
}

// The register or unit of name in the pixel program of an engine shader; -2 without one.
int32_t pixelIndexOf(const _sShader* shader, const char* name) {
  if (shader == nullptr || shader->getPixelShader() == nullptr) return -2;
  return indexOf(shader->getPixelShader()->getShaderConstTable(), name);
}

class RendererOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    kormelin::System::initializeSystem(0, nullptr);
    started_ = true;
    ASSERT_TRUE(graphics_.prepare(64, 64, "renderer"));
    ASSERT_TRUE(graphics_.up());
  }
  void TearDown() override {
    if (!started_) return;
    graphics_.down();
    kormelin::System::terminateSystem();
  }
  mesa_test::SceneGraphics graphics_;
  bool started_ = false;
};

class ShaderUtilityOnMesa : public RendererOnMesa {
protected:
  // The sources of the cache tests, all dated 100 seconds back: a vertex source and an
  // include per base, the include defining CV_RED 1 (0 for the bases in green), and the one
  // pixel source.
  void writeSources(const vantortest::TempDir& dir, const std::vector<std::string>& bases,
                    const std::vector<std::string>& green = {}) {
    const std::string d = dir.path() + "/";
    const time_t then = std::time(nullptr) - 100;
    for (const std::string& base : bases) {
      const bool red = std::find(green.begin(), green.end(), base) == green.end();
      ASSERT_FALSE(dir.write(base + "_v.fx", bytesOf(kVertex)).empty());
      ASSERT_FALSE(dir.write(base + "_inc.fx", bytesOf(red ? "#define CV_RED 1\n" : "#define CV_RED 0\n")).empty());
      setTime(d + base + "_v.fx", then);
      setTime(d + base + "_inc.fx", then);
    }
    ASSERT_FALSE(dir.write("car_p.fx", bytesOf(kPixel)).empty());
    setTime(d + "car_p.fx", then);
  }
};
class ShaderDriverDepthBiasOnMesa : public RendererOnMesa {};
class DxtBlockOnMesa : public RendererOnMesa {};
class UploadBatchOnMesa : public RendererOnMesa {};

TEST_F(ShaderUtilityOnMesa, DriverCompilesByTheCacheRules) {
  vantortest::TempDir dir("driver-");
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path() + "/";
  const time_t now = std::time(nullptr);
  writeSources(dir, {"add", "ef"}, {"ef"});

  // "add": no compiled files, so both programs are compiled; the define picks redGain and
  // the sampler is moved from unit 5 to the car table's unit 0, in the compile's own text
  // (there is no compiled file to read it from).
  TestDriver add("add", d);
  const uint32_t before = cgStandInCreateProgramCalls();
  add.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 2u);
  EXPECT_EQ(pixelIndexOf(add.getShader("add"), "redGain"), 3);
  EXPECT_EQ(pixelIndexOf(add.getShader("add"), "greenGain"), -1);
  EXPECT_EQ(pixelIndexOf(add.getShader("add"), "s2ColorMap"), 0);

  // "ef": fresh compiled files beside the sources are loaded without compiling; their text,
  // not the source's, makes the programs (and the samplers are still aligned).
  TestDriver ef("ef", d);
  // The file names carry the include list as extra names, as the driver gives them.
  const char* includes[] = {"ef_inc.fx", nullptr};
  const std::string vFile =
      d + ef.getCompiledFileName("vef", (d + "ef_inc.fx").c_str(), includes, static_cast<CGprofile>(0));
  const std::string pFile =
      d + ef.getCompiledFileName("pef", (d + "ef_inc.fx").c_str(), includes, static_cast<CGprofile>(0));
  ASSERT_FALSE(dir.write(vFile.substr(d.size()), bytesOf(std::string(kVertex) + '\0')).empty());
  const std::string compiledPixel =
      "!!ARBfp1.0\n#var float4 fileGain :  : c[7] : -1 : 1\n#var sampler2D s2ColorMap :  : texunit 6 : -1 : 1\n"
      "TEX R0, fragment.texcoord[0], texture[6], 2D;\nMOV result.color, R0;\nEND\n";
  ASSERT_FALSE(dir.write(pFile.substr(d.size()), bytesOf(compiledPixel + '\0')).empty());
  const uint32_t beforeEf = cgStandInCreateProgramCalls();
  ef.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - beforeEf, 0u);
  EXPECT_EQ(pixelIndexOf(ef.getShader("ef"), "fileGain"), 7);
  EXPECT_EQ(pixelIndexOf(ef.getShader("ef"), "s2ColorMap"), 0);

  // A source at or after the compiled file makes it stale: compiled again from the source,
  // whose define (CV_RED 0) picks greenGain.
  setTime(d + "car_p.fx", now + 10);
  TestDriver again("ef", d);
  const uint32_t beforeAgain = cgStandInCreateProgramCalls();
  again.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - beforeAgain, 1u);  // the vertex file is still fresh
  EXPECT_EQ(pixelIndexOf(again.getShader("ef"), "greenGain"), 5);
  EXPECT_EQ(pixelIndexOf(again.getShader("ef"), "fileGain"), -1)
      << "the stale compiled file does not replace the compile";
  EXPECT_EQ(pixelIndexOf(again.getShader("ef"), "s2ColorMap"), 0);
}

TEST_F(ShaderUtilityOnMesa, CompiledFilesDeliveredWithoutTheirSourcesLoad) {
  vantortest::TempDir dir("driver-bare-");
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path() + "/";
  // No sources at all: a source that cannot be examined does not make the files stale. The
  // include is older than the compiled files.
  const time_t now = std::time(nullptr);
  ASSERT_FALSE(dir.write("bare_inc.fx", bytesOf("#define CV_RED 1\n")).empty());
  setTime(d + "bare_inc.fx", now - 100);
  const std::string text =
      "!!ARBfp1.0\n#var float4 fileGain :  : c[2] : -1 : 1\nMOV result.color, fragment.color;\nEND\n";
  ASSERT_FALSE(dir.write("vbare_0_1.asm_kvn", bytesOf(std::string(kVertex) + '\0')).empty());
  ASSERT_FALSE(dir.write("pbare_0_1.asm_kvn", bytesOf(text + '\0')).empty());
  TestDriver bare("bare", d);
  const uint32_t before = cgStandInCreateProgramCalls();
  bare.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 0u);
  ASSERT_NE(bare.getShader("bare"), nullptr);
  EXPECT_EQ(pixelIndexOf(bare.getShader("bare"), "fileGain"), 2);
  // Forced, both compiles fail on the missing source; the pixel program is read from its
  // file all the same, and the vertex program stays as it was loaded.
  TestDriver forced("bare", d);
  forced.compile(true);
  ASSERT_NE(forced.getShader("bare"), nullptr);
  EXPECT_EQ(pixelIndexOf(forced.getShader("bare"), "fileGain"), 2);
}

TEST_F(ShaderUtilityOnMesa, NvProfilesAreCompiledAsArbAndNamedAsGiven) {
  vantortest::TempDir dir("driver-nv-");
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path() + "/";
  writeSources(dir, {"nv"});
  _sShaderManager* engine = cShaderUtility::getShaderManager();
  // The Cg layer itself refuses the NV profiles...
  const char* none[] = {nullptr};
  EXPECT_FALSE(engine->addVertexShader("vrefused", (d + "nv_v.fx").c_str(), "vd_PT", none, d.c_str(), none,
                                       CG_PROFILE_VP40, nullptr, nullptr));
  // ... so a driver naming them compiles with the engine's ARB default.
  TestDriver nv("nv", d);
  nv.vertexProfile = CG_PROFILE_VP40;
  nv.pixelProfile = CG_PROFILE_FP40;
  const uint32_t before = cgStandInCreateProgramCalls();
  nv.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 2u);
  ASSERT_NE(nv.getShader("nv"), nullptr);
  EXPECT_EQ(pixelIndexOf(nv.getShader("nv"), "redGain"), 3);
  // The compiled files keep the profiles in their names: files of exactly these names, newer
  // than the sources, are loaded without compiling.
  const std::string loaded =
      "!!ARBfp1.0\n#var float4 fileGain :  : c[2] : -1 : 1\nMOV result.color, fragment.color;\nEND\n";
  ASSERT_FALSE(dir.write("vnv_1b59_1.asm_kvn", bytesOf(std::string(kVertex) + '\0')).empty());
  ASSERT_FALSE(dir.write("pnv_1807_1.asm_kvn", bytesOf(loaded + '\0')).empty());
  TestDriver again("nv", d);
  again.vertexProfile = CG_PROFILE_VP40;
  again.pixelProfile = CG_PROFILE_FP40;
  const uint32_t beforeAgain = cgStandInCreateProgramCalls();
  again.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - beforeAgain, 0u);
  ASSERT_NE(again.getShader("nv"), nullptr);
  EXPECT_EQ(pixelIndexOf(again.getShader("nv"), "fileGain"), 2);
}

TEST_F(ShaderUtilityOnMesa, TheCarTypesDrawWithTheSharedVertexProgram) {
  vantortest::TempDir dir("driver-shared-");
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path() + "/";
  writeSources(dir, {"fx", "gfa", "g", "plain", "shadowMapOT"});
  TestDriver car("car", d);
  car.vertexSource = "fx_v.fx";
  auto source = [](const char* type, const char* vertexProgram) {
    iShaderDriver::sSource s(type, type, "vd_PT", iShaderDriver::sWriteState{});
    if (vertexProgram != nullptr) s.strVertexShaderName = vertexProgram;
    return s;
  };
  car.sources = {source("gfa", "vcarDSC1GFA"), source("g", "vcarDSC1G"), source("plain", "vcarDSC1"),
                 source("shadowMapOT", nullptr)};
  car.compile(false);
  _sShaderManager* engine = cShaderUtility::getShaderManager();
  ASSERT_NE(engine->getVertexShaderByName("vcarDSC1GFA"), nullptr);
  ASSERT_NE(engine->getVertexShaderByName("vcarDSC1G"), nullptr) << "still compiled in its own right";
  ASSERT_NE(car.getShader("g"), nullptr);
  EXPECT_EQ(car.getShader("g")->getVertexShader(), engine->getVertexShaderByName("vcarDSC1GFA"));
  EXPECT_EQ(car.getShader("gfa")->getVertexShader(), engine->getVertexShaderByName("vcarDSC1GFA"));
  ASSERT_NE(car.getShader("plain"), nullptr);
  EXPECT_EQ(car.getShader("plain")->getVertexShader(), engine->getVertexShaderByName("vcarDSC1"));
  // Empty program names: "v" and "p" before the base name.
  ASSERT_NE(car.getShader("shadowMapOT"), nullptr);
  EXPECT_EQ(car.getShader("shadowMapOT")->getVertexShader(), engine->getVertexShaderByName("vshadowMapOT"));
  EXPECT_EQ(car.getShader("shadowMapOT")->getPixelShader(), engine->getPixelShaderByName("pshadowMapOT"));
  EXPECT_NE(engine->getPixelShaderByName("pshadowMapOT"), nullptr);
  EXPECT_EQ(car.getShaders().size(), 4u);
}

TEST_F(ShaderUtilityOnMesa, CreateShaderWithDefinesCompilesWithoutTheCache) {
  vantortest::TempDir dir("post-");
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path() + "/";
  const std::string vertex = dir.write("post_v.fx", bytesOf(kVertex));
  // The given defines choose the gain; the GL mode is always defined.
  const std::string pixel = dir.write(
      "post_p.fx", bytesOf("!!ARBfp1.0\n#if defined(CV_RED)\n#var float4 redGain :  : c[3] : -1 : 1\n#else\n"
                           "#var float4 greenGain :  : c[5] : -1 : 1\n#endif\n#ifdef MODE_GL\n"
                           "#var float4 glGain :  : c[6] : -1 : 1\n#endif\nMOV result.color, fragment.color;\nEND\n"));
  ASSERT_FALSE(vertex.empty());
  ASSERT_FALSE(pixel.empty());
  const char* red[] = {"#define CV_RED 1\r\n"};
  const CGprofile arb = static_cast<CGprofile>(0);
  const uint32_t before = cgStandInCreateProgramCalls();
  _sShader* shader = cShaderUtility::createShader("post", "vd_PT", "vpost", vertex.c_str(), "ppost", pixel.c_str(), red,
                                                  1, arb, arb, false);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 2u);
  const _sShaderConstantTable* table = shader->getPixelShader()->getShaderConstTable();
  EXPECT_EQ(indexOf(table, "redGain"), 3);
  EXPECT_EQ(indexOf(table, "glGain"), 6);
  // The programs exist now: not compiled again unless forced.
  const uint32_t second = cgStandInCreateProgramCalls();
  _sShader* post2 = cShaderUtility::createShader("post2", "vd_PT", "vpost", vertex.c_str(), "ppost", pixel.c_str(),
                                                 nullptr, 0, arb, arb, false);
  ASSERT_NE(post2, nullptr);
  EXPECT_EQ(post2, cShaderUtility::getShaderManager()->getShaderByName("post2"));
  EXPECT_EQ(post2->getPixelShader(), shader->getPixelShader());
  EXPECT_EQ(cgStandInCreateProgramCalls() - second, 0u);
  EXPECT_EQ(pixelIndexOf(shader, "redGain"), 3);
  _sShader* forced = cShaderUtility::createShader("post", "vd_PT", "vpost", vertex.c_str(), "ppost", pixel.c_str(),
                                                  nullptr, 0, arb, arb, true);
  ASSERT_NE(forced, nullptr);
  EXPECT_EQ(cgStandInCreateProgramCalls() - second, 2u);
  EXPECT_EQ(pixelIndexOf(forced, "greenGain"), 5);
  // A program that cannot be compiled: no shader.
  EXPECT_EQ(cShaderUtility::createShader("lost", "vd_PT", "vlost", (d + "none_v.fx").c_str(), "ppost", pixel.c_str(),
                                         nullptr, 0, arb, arb, false),
            nullptr);
}

TEST_F(ShaderUtilityOnMesa, CreateShaderWithTheCacheLooksBesideTheVertexSource) {
  vantortest::TempDir dir("sun-");
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path() + "/";
  const time_t then = std::time(nullptr) - 100;
  // The pixel source lives elsewhere; both compiled files sit beside the vertex source, newer
  // than the sources, and carry texts of their own.
  ASSERT_EQ(::mkdir((d + "other").c_str(), 0700), 0);
  const std::string vertex = dir.write("sun_v.fx", bytesOf(kVertex));
  const std::string pixel = dir.write("other/sun_p.fx", bytesOf(kPixel));
  const std::string fromFile =
      "!!ARBfp1.0\n#var float4 fileGain :  : c[2] : -1 : 1\nMOV result.color, fragment.color;\nEND\n";
  for (const char* name : {"vsun.asm_kvn", "psun.asm_kvn", "vmoon.asm_kvn", "pmoon.asm_kvn"}) {
    ASSERT_FALSE(dir.write(name, bytesOf((name[0] == 'v' ? std::string(kVertex) : fromFile) + '\0')).empty());
  }
  for (const std::string& p : {vertex, pixel}) setTime(p, then);
  const CGprofile arb = static_cast<CGprofile>(0);
  const uint32_t before = cgStandInCreateProgramCalls();
  _sShader* sun =
      cShaderUtility::createShader("sun", "vd_PT", "vsun", vertex.c_str(), "psun", pixel.c_str(), arb, arb, false);
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 0u);
  EXPECT_EQ(pixelIndexOf(sun, "fileGain"), 2);

  // A bare file name looks in "./".
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_FALSE(dir.write("moon_v.fx", bytesOf(kVertex)).empty());
  setTime(d + "moon_v.fx", then);
  ASSERT_EQ(chdir(d.c_str()), 0);
  _sShader* moon =
      cShaderUtility::createShader("moon", "vd_PT", "vmoon", "moon_v.fx", "pmoon", "other/sun_p.fx", arb, arb, false);
  EXPECT_EQ(chdir(cwd), 0);
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 0u);
  EXPECT_EQ(pixelIndexOf(moon, "fileGain"), 2);
}

TEST_F(ShaderDriverDepthBiasOnMesa, DepthBiasReachesGL) {
  renderer_test::PlainDriver driver;
  auto* state = static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create());
  struct Case {
    signed char bias;
    float rate, slope;
    float units, factor;
    bool on;
  };
  const Case cases[] = {
      {3, 0.5f, 0.0f, -2.0f, -0.0f, true}, {-4, 1.0f, 1.5f, 8.0f, -1.5f, true}, {0, 1.0f, 0.0f, 0, 0, false}};
  for (const Case& c : cases) {
    state->depthBias = c.bias;
    state->depthBiasRate = c.rate;
    state->depthBiasSlope = c.slope;
    driver.loadDepthBias(state);
    GLfloat units = 99, factor = 99;
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    EXPECT_FLOAT_EQ(units, c.units) << int(c.bias);
    EXPECT_FLOAT_EQ(factor, c.factor) << int(c.bias);
    EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE, c.on) << int(c.bias);
  }
  state->unlink();
}

TEST_F(DxtBlockOnMesa, OurBlocksDecodeAsLibsquishDecodesThem) {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions == nullptr || std::strstr(extensions, "GL_EXT_texture_compression_s3tc") == nullptr) {
    GTEST_SKIP() << "no S3TC";
  }
  std::mt19937 random(77);
  const int w = 16, h = 16;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  for (uint32_t& p : pixels) p = static_cast<uint32_t>(random());
  std::vector<uint8_t> blocks;
  cDXTBlock block;
  // Blocks in GL order: the first block row is the image's bottom, as GL's rows go up.
  for (int by = h / 4 - 1; by >= 0; --by) {
    for (int bx = 0; bx < w / 4; ++bx) {
      block.stream(pixels.data(), 4 * bx, 4 * by, w, h);
      const uint8_t* out = block.compress();
      blocks.insert(blocks.end(), out, out + 16);
    }
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  zirn::g_glh_helper.glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, w, h, 0,
                                            static_cast<GLsizei>(blocks.size()), blocks.data());
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  std::vector<uint8_t> mesa(static_cast<size_t>(w) * h * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, mesa.data());
  std::vector<uint8_t> theirs(mesa.size());
  squish::DecompressImage(theirs.data(), w, h, blocks.data(), squish::kDxt5);
  int worst = 0;
  for (size_t i = 0; i < mesa.size(); ++i) worst = std::max(worst, std::abs(int(mesa[i]) - int(theirs[i])));
  EXPECT_LE(worst, 8) << "Mesa and libsquish differ by more than one 5-bit step";
  glDeleteTextures(1, &tex);
}

// The textures a load step makes resident share one wait for the card: alone each upload waits,
// inside batches (nested as a load's steps nest) the outermost batch waits once at its end, and
// a batch without an upload does not wait; the colour writes are fully on again either way.
TEST_F(UploadBatchOnMesa, UploadsInABatchWaitOnceAtTheOutermostEnd) {
  cRenderer renderer;
  _sSerial::_sTexture texture;
  auto writesAll = [] {
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return mask[0] && mask[1] && mask[2] && mask[3];
  };
  const uint64_t before = cRenderer::getUploadWaits();
  renderer.cacheTexture(&texture);
  renderer.cacheTexture(&texture);
  EXPECT_EQ(cRenderer::getUploadWaits() - before, 2u) << "each upload alone waits";
  EXPECT_TRUE(writesAll());
  {
    const cRenderer::cUploadBatch outer;
    for (int i = 0; i < 3; ++i) renderer.cacheTexture(&texture);
    {
      const cRenderer::cUploadBatch inner;
      renderer.cacheTexture(&texture);
    }
    EXPECT_EQ(cRenderer::getUploadWaits() - before, 2u) << "an inner batch leaves the wait to the outer one";
    EXPECT_TRUE(writesAll());
  }
  EXPECT_EQ(cRenderer::getUploadWaits() - before, 3u) << "the outermost batch waits once";
  { const cRenderer::cUploadBatch empty; }
  EXPECT_EQ(cRenderer::getUploadWaits() - before, 3u) << "a batch without an upload does not wait";
  renderer.cacheTexture(&texture);
  EXPECT_EQ(cRenderer::getUploadWaits() - before, 4u) << "after the batches, an upload waits again";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
