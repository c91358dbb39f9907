// The renderer on the tests' Mesa: a driver compiling its programs through the cache rules
// (the include's defines choosing the program text, the car samplers moved onto their units,
// a fresh compiled file loaded without a compile and a forced compile ignoring it), the
// material's depth bias read back from GL, a vertex buffer written through the utility and
// read back, and our DXT5 blocks decoded by Mesa beside libsquish.
#include <gtest/gtest.h>
#include <squish.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/stat.h>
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
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/DXTBlock.h"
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

// A driver of one shader: base name given, vertex source "<base>_v.fx", pixel source
// "car_p.fx" (so the car samplers apply), both in the directory.
class TestDriver : public iShaderDriver {
public:
  TestDriver(const char* name, std::string dir) : iShaderDriver(name), dir_(std::move(dir)) {}
  void initialize() override {}
  void destroy() override {}
  void compile(bool force) override {
    const std::vector<sSource> sources = {sSource(getName(), getName(), "vd_PT", sWriteState{})};
    addShaders((dir_ + getName() + "_v.fx").c_str(), (dir_ + "car_p.fx").c_str(), dir_.c_str(), sources, nullptr,
               static_cast<CGprofile>(0), static_cast<CGprofile>(0), false, force);
  }
  void updateMaterial(_sSerial::_sState*, const tShaderOptions*) override {}
  const char* getSamplerName(_sScene::TEXTURE_TYPE) const override { return nullptr; }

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

TEST_F(RendererOnMesa, DriverCompilesByTheCacheRules) {
  vantortest::TempDir dir("driver-");
  ASSERT_TRUE(dir.made());
  const std::string d = dir.path() + "/";
  const time_t now = std::time(nullptr);
  for (const char* base : {"add", "ef"}) {
    ASSERT_FALSE(dir.write(std::string(base) + "_v.fx", bytesOf(kVertex)).empty());
    ASSERT_FALSE(dir.write(std::string(base) + "_inc.fx", bytesOf(std::string("#define CV_RED ") +
                                                                    (base[0] == 'a' ? "1" : "0") + "\n")).empty());
    setTime(d + base + "_v.fx", now - 100);
    setTime(d + base + "_inc.fx", now - 100);
  }
  ASSERT_FALSE(dir.write("car_p.fx", bytesOf(kPixel)).empty());
  setTime(d + "car_p.fx", now - 100);

  // "add": no compiled files, so both programs are compiled; the define picks redGain and
  // the sampler is moved from unit 5 to the car table's unit 0.
  TestDriver add("add", d);
  const uint32_t before = cgStandInCreateProgramCalls();
  add.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 2u);
  _sShader* shader = add.getShader("add");
  ASSERT_NE(shader, nullptr);
  ASSERT_NE(shader->getPixelShader(), nullptr);
  const _sShaderConstantTable* pixel = shader->getPixelShader()->getShaderConstTable();
  EXPECT_EQ(indexOf(pixel, "redGain"), 3);
  EXPECT_EQ(indexOf(pixel, "greenGain"), -1);
  EXPECT_EQ(indexOf(pixel, "s2ColorMap"), 0);

  // "ef": fresh compiled files beside the sources are loaded without compiling; their text,
  // not the source's, makes the programs (and the samplers are still aligned).
  TestDriver ef("ef", d);
  // The file names carry the include list as extra names, as the driver gives them.
  const char* includes[] = {"ef_inc.fx", nullptr};
  const std::string vFile = d + ef.getCompiledFileName("vef", (d + "ef_inc.fx").c_str(), includes, static_cast<CGprofile>(0));
  const std::string pFile = d + ef.getCompiledFileName("pef", (d + "ef_inc.fx").c_str(), includes, static_cast<CGprofile>(0));
  ASSERT_FALSE(dir.write(vFile.substr(d.size()), bytesOf(std::string(kVertex) + '\0')).empty());
  const std::string compiledPixel =
      "!!ARBfp1.0\n#var float4 fileGain :  : c[7] : -1 : 1\n#var sampler2D s2ColorMap :  : texunit 6 : -1 : 1\n"
      "TEX R0, fragment.texcoord[0], texture[6], 2D;\nMOV result.color, R0;\nEND\n";
  ASSERT_FALSE(dir.write(pFile.substr(d.size()), bytesOf(compiledPixel + '\0')).empty());
  const uint32_t beforeEf = cgStandInCreateProgramCalls();
  ef.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - beforeEf, 0u);
  _sShader* efShader = ef.getShader("ef");
  ASSERT_NE(efShader, nullptr);
  ASSERT_NE(efShader->getPixelShader(), nullptr);
  const _sShaderConstantTable* efPixel = efShader->getPixelShader()->getShaderConstTable();
  EXPECT_EQ(indexOf(efPixel, "fileGain"), 7);
  EXPECT_EQ(indexOf(efPixel, "s2ColorMap"), 0);

  // A source at or after the compiled file makes it stale: compiled again from the source,
  // whose define (CV_RED 0) picks greenGain.
  setTime(d + "car_p.fx", now + 10);
  TestDriver again("ef", d);
  const uint32_t beforeAgain = cgStandInCreateProgramCalls();
  again.compile(false);
  EXPECT_EQ(cgStandInCreateProgramCalls() - beforeAgain, 1u);  // the vertex file is still fresh
  _sShader* againShader = again.getShader("ef");
  ASSERT_NE(againShader, nullptr);
  const _sShaderConstantTable* againPixel = againShader->getPixelShader()->getShaderConstTable();
  EXPECT_EQ(indexOf(againPixel, "greenGain"), 5);
  EXPECT_EQ(indexOf(againPixel, "s2ColorMap"), 0);
}

TEST_F(RendererOnMesa, DepthBiasReachesGL) {
  renderer_test::PlainDriver driver;
  auto* state = static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create());
  struct Case {
    signed char bias;
    float rate, slope;
    float units, factor;
    bool on;
  };
  const Case cases[] = {{3, 0.5f, 0.0f, -2.0f, -0.0f, true}, {-4, 1.0f, 1.5f, 8.0f, -1.5f, true}, {0, 1.0f, 0.0f, 0, 0, false}};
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

TEST_F(RendererOnMesa, VertexBufferWrittenAtAnOffset) {
  const zirn::glh_helper& h = zirn::g_glh_helper;
  if (!h.is_vertex_buffer_object) GTEST_SKIP() << "no vertex buffer objects";
  GLuint vbo = 0;
  h.glGenBuffers(1, &vbo);
  h.glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const std::vector<uint8_t> zeros(32, 0);
  h.glBufferData(GL_ARRAY_BUFFER, 32, zeros.data(), GL_DYNAMIC_DRAW);
  auto* geometry = static_cast<_sSerial::_sGeometry*>(_sSerial::_sGeometry::getClassObject()->_create());
  geometry->vertexBufferObjectID = vbo;
  const uint8_t data[5] = {1, 2, 3, 4, 5};
  cRendererUtility::writeToVBO(geometry, data, 10, 5);
  std::vector<uint8_t> back(32, 0xEE);
  h.glBindBuffer(GL_ARRAY_BUFFER, vbo);
  h.glGetBufferSubData(GL_ARRAY_BUFFER, 0, 32, back.data());
  std::vector<uint8_t> want(32, 0);
  std::memcpy(&want[10], data, 5);
  EXPECT_EQ(back, want);
  geometry->vertexBufferObjectID = 0;
  geometry->unlink();
  h.glDeleteBuffers(1, &vbo);
}

TEST_F(RendererOnMesa, OurBlocksDecodeAsLibsquishDecodesThem) {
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

}  // namespace
