// The game's shipped programs on the tests' Mesa: generated into a scratch data tree, every
// compiled file a driver asks for loads with no error and under the native limits, keeps the
// conventions (the constant array within 256 registers and covering every "#var" register,
// the placements the drivers rely on, the error programs' magenta) and equals what the
// engine's Cg layer makes from its source, include and define list; the six drivers then
// start on the tree without creating a single Cg program.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/cg/cg.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/TestDisplay.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/EffectShader.h"
#include "game/renderer/ShadowMapShader.h"
#include "game/renderer/ZorletaShader.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgameshaders/GameShaders.h"

namespace {

// Binary mode brings \r\n pairs and a trailing NUL back byte for byte. A file that cannot be
// opened yields an empty string, not an error.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class GameShaderProgramOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    // gtest calls TearDown even when SetUp returns early; while this is still false, TearDown
    // leaves alone the graphics that were not prepared.
    started_ = true;
    ASSERT_TRUE(graphics_.prepare(16, 16, "game shader programs"));
    ASSERT_TRUE(graphics_.up());
    ASSERT_TRUE(temp_.made());
    std::string error;
    ASSERT_TRUE(mkgameshaders::writeDriverPrograms(temp_.path(), &error)) << error;
    root_ = std::make_unique<mkgameshaders::cDataRoot>(temp_.path());
    ASSERT_TRUE(root_->ok());
    requests_ = mkgameshaders::collectDriverPrograms();
    // An empty list would let the loops over requests_ pass without checking a single program.
    ASSERT_FALSE(requests_.empty());
  }
  void TearDown() override {
    if (!started_) return;
    // The root goes while the directory it was made on still exists: temp_ is a member and is
    // destroyed after TearDown.
    root_.reset();
    graphics_.down();
  }
  // The compiled file without its terminator.
  static std::string programOf(const iShaderDriver::sProgramRequest& r) {
    std::string text = readAll(r.strCompiledPath);
    // One terminator at most is dropped. The empty check has to come first, because back() on an
    // empty string is undefined.
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }

  mesa_test::SceneGraphics graphics_;
  vantortest::TempDir temp_{"vantor-gameshader-gl-"};
  std::unique_ptr<mkgameshaders::cDataRoot> root_;
  std::vector<iShaderDriver::sProgramRequest> requests_;
  bool started_ = false;
};

TEST_F(GameShaderProgramOnMesa, EveryProgramLoadsUnderTheNativeLimits) {
  const zirn::glh_helper& h = zirn::g_glh_helper;
  ASSERT_NE(h.glProgramString, nullptr);
  GLuint id = 0;
  h.glGenProgramsARB(1, &id);
  for (const iShaderDriver::sProgramRequest& r : requests_) {
    SCOPED_TRACE(r.strCompiledPath);
    const std::string text = programOf(r);
    const GLenum target = r.isVertex ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB;
    h.glBindProgram(target, id);
    h.glProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(text.size()), text.data());
    // Starts at 0 so that a query which writes nothing fails the check: GL reports -1 when the
    // program string loaded without error, otherwise the offset of the error.
    GLint position = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    EXPECT_EQ(position, -1) << reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    GLint native = 0;
    h.glGetProgramiv(target, GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB, &native);
    EXPECT_EQ(native, GL_TRUE);
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  h.glDeletePrograms(1, &id);
}

TEST_F(GameShaderProgramOnMesa, ProgramsKeepTheConventions) {
  // Captures the array size and the last env index. A size of 12 goes with program.env[0..11], so
  // the second capture must be 12 - 1 = 11.
  const std::regex array(R"(PARAM c\[(\d+)\] = \{ program\.env\[0\.\.(\d+)\] \};)");
  // Captures the name, the first register and an optional register count. A variable bound to
  // something other than c[...] does not match and takes no part in the range check.
  const std::regex var(R"(#var \S+ (\S+) : [^:]* : c\[(\d+)\](?:, (\d+))?)");
  for (const iShaderDriver::sProgramRequest& r : requests_) {
    SCOPED_TRACE(r.strCompiledPath);
    const std::string text = programOf(r);
    std::smatch m;
    // Zero stands for a program that declares no array. With highest starting at -1, a program
    // without constants passes (-1 < 0), while one that lists a variable at c[0] and declares no
    // array fails (0 < 0).
    int registers = 0;
    if (std::regex_search(text, m, array)) {
      registers = std::stoi(m[1]);
      EXPECT_EQ(std::stoi(m[2]), registers - 1);
      EXPECT_LE(registers, 256);
    }
    int highest = -1;
    bool worldViewProjAtZero = false, effectMatrix = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), var); it != std::sregex_iterator(); ++it) {
      const int at = std::stoi((*it)[2]);
      // A missing count means one register. For "c[4], 4" the variable fills registers 4 to 7, so
      // highest becomes 4 + 4 - 1 = 7 and the array needs at least 8.
      const int count = (*it)[3].matched ? std::stoi((*it)[3]) : 1;
      highest = std::max(highest, at + count - 1);
      if ((*it)[1] == "mtxWorldViewProj" && at == 0) worldViewProjAtZero = true;
      if ((*it)[1] == "g_m4WorldViewProj") effectMatrix = true;
    }
    EXPECT_LT(highest, registers) << "a #var register outside the constant array";
    const std::string& name = r.strName;
    const bool car = r.strSourcePath.find("/car_") != std::string::npos;
    const bool effect = r.strSourcePath.find("/effect_") != std::string::npos;
    // The name alone is not enough here: mtxWorldViewProj must start at c[0]. The effect programs
    // below need their matrix to be listed, at whatever register.
    if (car && r.isVertex && name.find("carError") == std::string::npos) {
      EXPECT_TRUE(worldViewProjAtZero) << name;
    }
    if (effect && r.isVertex) {
      EXPECT_TRUE(effectMatrix) << name;
    }
    for (const char* error : {"pcarError", "pcourseError", "pzorletaError", "peffectError"}) {
      // rfind from position 0 is a prefix test, so a name that has one of these words further on
      // is not held to the colour.
      if (name.rfind(error, 0) == 0) {
        EXPECT_NE(text.find("{ 1.0, 0.0, 1.0, 1.0 }"), std::string::npos) << name;
      }
    }
    if (!r.isVertex && r.strSourcePath.find("/shadowMap_") != std::string::npos) {
      EXPECT_NE(text.find("{ 0.0, 0.0, 0.0, 1.0 }"), std::string::npos) << name;
    }
  }
}

TEST_F(GameShaderProgramOnMesa, CompiledFilesEqualTheCgLayersOutput) {
  size_t wet = 0;
  for (const iShaderDriver::sProgramRequest& r : requests_) {
    SCOPED_TRACE(r.strCompiledPath);
    std::string text, error;
    ASSERT_TRUE(mkgameshaders::compileProgram(r, &text, &error)) << error;
    EXPECT_EQ(programOf(r), text);
    for (const std::string& d : r.defines) {
      // The whole element must match, line ending included. A wet vertex and pixel pair adds 2 to
      // the count.
      if (d == "#define CV_ENABLE_OFFSET_SPECULAR (1)\r\n") ++wet;
    }
  }
  // Every car entry has a wet twin of its own, a vertex and a pixel program.
  std::set<std::string> entries;
  // The set counts an entry once even if several material types share it; 3 distinct entries would
  // call for 6 wet programs.
  for (const auto& t : cCarShader::getMaterialTypes()) entries.insert(t.entry);
  EXPECT_EQ(wet, 2 * entries.size());
}

TEST_F(GameShaderProgramOnMesa, DriversStartOnTheTreeWithoutCompiling) {
  // Read after SetUp has generated the tree: the test looks for a change from here on, not for a
  // total of zero.
  const uint32_t before = cgStandInCreateProgramCalls();
  // The order matters: the driver numbers in rows index this array, from 0 for the car to 5 for
  // the effects.
  std::unique_ptr<iShaderDriver> drivers[] = {
      std::make_unique<cCarShader>(),     std::make_unique<cShadowMapShader>(), std::make_unique<cCourseShader>(),
      std::make_unique<cZorletaShader>(), std::make_unique<cEdgeShader>(),      std::make_unique<cEffectShader>(),
  };
  for (auto& driver : drivers) driver->initialize();
  EXPECT_EQ(cgStandInCreateProgramCalls(), before);
  // And what they registered is there to draw with.
  const struct {
    int driver;
    const char* shader;
  } rows[] = {{0, "carDF"}, {0, "carDFW"},       {0, "carError"}, {1, "shadowMapW2"}, {2, "road_NR"},
              {2, "bgV_R"}, {3, "zorletaError"}, {4, "edgeFW2"},  {5, "efBlinkA"},    {5, "borer"}};
  // Looked up before destroy(). EXPECT lets the remaining rows be checked, and destroy() be
  // reached, when one shader is absent.
  for (const auto& row : rows) EXPECT_NE(drivers[row.driver]->getShader(row.shader), nullptr) << row.shader;
  for (auto& driver : drivers) driver->destroy();
}

}  // namespace
