// The shader manager on a real GL (the tests' Xvfb, Mesa): the default programs made from a
// private shader tree and cached, a cached second start, every shipped program within the
// driver's limits, parameter read-back, selection by key, binding, and a drawn triangle.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/system/System.h"
#include "engine/tests/MesaFixture.h"
#include "engine/tests/ShaderTree.h"
#include "engine/tests/TestDisplay.h"
#include "engine/scene/GL/zirn_opengl_util.h"
#include "platform/tests/TempDir.h"
#include "tools/ddswriter/DdsWriter.h"

namespace {

// Runs the shader manager against a real GL context on a private shader tree. The fixture makes
// the tree, points ZUVO_DIR at it and opens the window before a test calls start; the manager then
// compiles sources into cache files or reads those back. Tests change files under base_ and
// initialize again, query programs through GL, or draw into target_ and read pixels. The current
// shaders, the fog kind and the scene's manager pointer are static, so a test that changes them
// has to think of the next one.
class ShaderOnMesa : public ::testing::Test {
protected:
  // ZUVO_DIR is set before a manager exists, because the manager looks for its sources there.
  // After a fatal failure in here gtest skips the test body but still runs TearDown, which
  // therefore has to cope with a manager that was not made.
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    base_ = shader_test::freshShaderTree();
    ASSERT_FALSE(base_.empty());
    setenv("ZUVO_DIR", base_.c_str(), 1);
    ASSERT_TRUE(graphics_.up(work_, 64, 64, "shader test"));
  }
  // The framebuffer and the programs are freed while the context is still up, so down comes last.
  // A test that terminated its manager without deleting it has terminate run a second time here,
  // so terminate must bear a repeated call. A test that deletes the manager itself sets manager_
  // to null.
  void TearDown() override {
    target_.release();
    if (manager_ != nullptr) {
      manager_->terminate();
      delete manager_;
    }
    graphics_.down();
  }
  // Overwrites manager_, so an earlier manager has to be deleted first. A failed initialize is
  // recorded and the pointer is returned all the same; TearDown frees it in either case.
  _sShaderManager* start() {
    manager_ = new _sShaderManager;
    EXPECT_TRUE(manager_->initialize());
    return manager_;
  }
  std::string cache(const char* dir, const char* name) const {
    return base_ + "/shader/Cg/" + dir + "/" + name + ".asm_gl";
  }
  std::string source(const char* dir, const char* name) const {
    return base_ + "/shader/Cg/" + dir + "/" + name + ".cg";
  }
  static std::string readAll(const std::string& path) {
    std::string s;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp == nullptr) return s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
    std::fclose(fp);
    return s;
  }
  // Mode "wb" truncates, so empty bytes leave an empty file, as the emptied cases of the damage
  // test need. A fatal failure here returns from writeAll and not from the test.
  static void writeAll(const std::string& path, const std::string& bytes) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr) << path;
    if (!bytes.empty()) {
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), fp), bytes.size());
    }
    std::fclose(fp);
  }
  // A textured square through "s_C_T" over a 2 x 2 texture whose texel (1, 1) is blue-green and
  // the others red: hi is read over that texel, lo over a red one.
  void drawTexturedSquare(_sShaderManager* m, unsigned char (&hi)[4], unsigned char (&lo)[4]) {
    // Frees its texture and framebuffer at the end, so it can be called once per round of a loop;
    // the shader stays loaded. If an assertion ends it early, hi and lo keep the values the caller
    // gave them.
    const zirn::glh_helper& h = zirn::g_glh_helper;
    ASSERT_TRUE(target_.make(16));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The values read alpha, red, green, blue from the top byte down: 0xFF0080FF has green 0x80
    // and blue 0xFF, and 0xFFFF0000 is plain red.
    const ddswriter::Bytes dds = ddswriter::bgra8File(ddswriter::bgra8(2, 2, 1), [](uint32_t, uint32_t, uint32_t x, uint32_t y) {
      return x == 1 && y == 1 ? 0xFF0080FFu : 0xFFFF0000u;
    });
    unsigned int target = 0, name = 0;
    int levels = 0;
    zirn::sGetGLU()->createTextureFromMem(dds.data(), static_cast<uint32_t>(dds.size()), 0, 0, target, name, levels);
    ASSERT_NE(name, 0u);
    // These calls act on the bound texture, so they rely on createTextureFromMem leaving the new
    // one bound. Nearest filtering returns texels unmixed, which lets the callers compare pixels
    // exactly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _sShader* s = m->getShaderByName("s_C_T");
    ASSERT_NE(s, nullptr);
    // White here and in the vertex colours below multiplies the texel by 1. The constant has to be
    // in place before loadShader passes the constants on.
    m->getShaderConstant()->vConstantColor = {1, 1, 1, 1};
    m->loadShader(s);
    const float pos[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const float uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const unsigned char col[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    // Attribute 0 is the position, 3 the colour and 8 the texture coordinate. With no buffer
    // bound, GL keeps these addresses and reads the memory during glDrawArrays, so the arrays have
    // to live until then.
    h.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, pos);
    h.glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, col);
    h.glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, 0, uv);
    for (GLuint a : {0u, 3u, 8u}) h.glEnableVertexAttribArray(a);
    glDrawArrays(GL_QUADS, 0, 4);
    for (GLuint a : {0u, 3u, 8u}) h.glDisableVertexAttribArray(a);
    // The centre of pixel 12 is 12.5 / 16 = 0.78, in the second half of the two texels; that of
    // pixel 3 is 3.5 / 16 = 0.22, in the first. So hi sees texel (1, 1) and lo texel (0, 0).
    glReadPixels(12, 12, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, hi);
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, lo);
    glDeleteTextures(1, &name);
    target_.release();
  }

  std::string base_;
  vantortest::TempDir work_{"vantor-shader-work-"};
  mesa_test::WindowGraphics graphics_;
  _sShaderManager* manager_ = nullptr;
  // A framebuffer object to draw into (freed by TearDown).
  mesa_test::OffscreenTarget target_;
};

}  // namespace

TEST_F(ShaderOnMesa, FirstStartCompilesAndCachesSecondStartReads) {
  // Earlier tests in the process may have compiled programs too, so the difference is taken: 20
  // vertex and 5 pixel programs make 25.
  const uint32_t before = cgStandInCreateProgramCalls();
  _sShaderManager* m = start();
  EXPECT_EQ(cgStandInCreateProgramCalls() - before, 25u);
  EXPECT_EQ(m->getVertexProfile(), CG_PROFILE_ARBVP1);
  EXPECT_EQ(m->getFragmentProfile(), CG_PROFILE_ARBFP1);
  ASSERT_EQ(m->getVertexShaderNumber(), 20u);
  ASSERT_EQ(m->getPixelShaderNumber(), 5u);
  ASSERT_EQ(m->getShaderNumber(), 20u);
  for (uint32_t i = 0; i < 20; ++i) {
    EXPECT_STREQ(m->getVertexShaderByID(i)->getName(), _sShaderManager::aDefaultVertexShaderName[i]);
    EXPECT_EQ(m->getVertexShaderByID(i)->getID(), static_cast<int32_t>(i));
    EXPECT_STREQ(m->getShaderByID(i)->getName(), _sShaderManager::aDefaultShader[i].name);
    EXPECT_EQ(m->getShaderByID(i)->getID(), i);
    EXPECT_STREQ(m->getShaderByID(i)->getVertexShader()->getName(), _sShaderManager::aDefaultShader[i].vertex);
    EXPECT_STREQ(m->getShaderByID(i)->getPixelShader()->getName(), _sShaderManager::aDefaultShader[i].pixel);
    EXPECT_EQ(access(cache("vs", _sShaderManager::aDefaultVertexShaderName[i]).c_str(), R_OK), 0);
  }
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_STREQ(m->getPixelShaderByID(i)->getName(), _sShaderManager::aDefaultPixelShaderName[i]);
    EXPECT_EQ(access(cache("ps", _sShaderManager::aDefaultPixelShaderName[i]).c_str(), R_OK), 0);
  }
  EXPECT_EQ(m->getShaderByID(20), nullptr);
  EXPECT_EQ(access("err.cg", F_OK), -1);

  // Repeating a stage replaces in place.
  _sVertexShader* vsL = m->getVertexShaderByName("vs_L");
  // A pointer taken before the repeat, like vsL, has to stay valid, and the count must not grow.
  ASSERT_TRUE(m->setDefaultVertexShader());
  EXPECT_EQ(m->getVertexShaderByName("vs_L"), vsL);
  EXPECT_EQ(m->getVertexShaderNumber(), 20u);
  m->terminate();
  delete m;
  manager_ = nullptr;

  const uint32_t second = cgStandInCreateProgramCalls();
  m = start();
  EXPECT_EQ(cgStandInCreateProgramCalls(), second) << "the cache is read, nothing compiled";
  EXPECT_EQ(m->getShaderNumber(), 20u);
}

// A compiled file is only a copy of what its source makes: one that is emptied, lost its header
// or had bytes overwritten is named in one WARNING line, compiled again from its source and
// written anew, and the shaders that use it draw.
TEST_F(ShaderOnMesa, DamagedCacheIsNamedAndCompiledAgainFromItsSource) {
  _sShaderManager* m = start();
  // start has filled the cache. The manager is ended here so that each round below can run
  // initialize as a new start.
  m->terminate();
  struct Case {
    const char* what;
    const char* dir;
    const char* name;
    std::string (*damage)(std::string);
    const char* why;
  };
  const Case cases[] = {
      {"emptied", "ps", "ps_C_T", [](std::string) { return std::string(); }, "it is empty"},
      {"emptied", "vs", "vs_C_T", [](std::string) { return std::string(); }, "it is empty"},
      {"headless", "vs", "vs_C", [](std::string) { return std::string("# no header here\n"); },
       "it has no \"!!ARBvp1.0\" header"},
      {"48 bytes overwritten with text", "ps", "ps_C_T",
       [](std::string text) {
         // Three runs of 16 printable bytes of a seeded noise, the header left whole.
         uint32_t seed = 12345;
         // Offset 11 is the first byte after the ten characters of "!!ARBfp1.0" and a line end, so
         // the header check passes and it is the driver that refuses the text. The bound on i
         // keeps the writes inside a short file.
         for (size_t at : {size_t{11}, size_t{60}, size_t{120}}) {
           for (size_t i = at; i < at + 16 && i < text.size(); ++i) {
             // The unsigned product wraps, so each run gives the same noise. The first step gives
             // 3554416254, whose upper 16 bits are 54236; modulo 94 that is 92, and 0x21 + 92 is
             // '}'. The range ends at 0x7E, so no blank, line end or control byte arises.
             seed = seed * 1103515245u + 12345u;
             text[i] = static_cast<char>(0x21 + (seed >> 16) % 94);
           }
         }
         return text;
       },
       "the driver refuses it at position"},
      // The driver skips the "#var" lines as comments: the name of the matrix every vertex is
      // drawn with garbled there would leave it unset.
      {"a #var line garbled", "vs", "vs_C_T",
       [](std::string text) {
         const size_t at = text.find("mtxWorldViewProj");
         // The six characters "WorldV" give way to six bytes, so the file keeps its length. The
         // first of them, 0xFF, is the byte the warning has to name.
         if (at != std::string::npos) text.replace(at + 3, 6, "\xff\x01\x9c\xe2\x80\x7f");
         return text;
       },
       "it holds a byte no compiled program holds (0xFF at byte "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.name);
    const std::string file = cache(c.dir, c.name);
    const std::string whole = readAll(file);
    ASSERT_FALSE(whole.empty());
    writeAll(file, c.damage(whole));
    const uint32_t compiles = cgStandInCreateProgramCalls();
    testing::internal::CaptureStderr();
    const bool started = m->initialize();
    // The capture ends before the assertion, so that a return from the test does not leave stderr
    // captured.
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << said;
    EXPECT_EQ(cgStandInCreateProgramCalls() - compiles, 1u) << "only the damaged program is compiled";
    const std::string expected = "WARNING: compiled shader " + file + " cannot be used: " + c.why;
    // rfind with start 0 looks at position 0 alone, which makes it a test for a prefix. The
    // expected text stops before the driver's error position, so the number itself is not fixed
    // here.
    EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
    EXPECT_NE(said.find("; it is compiled again from " + source(c.dir, c.name) + "\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(readAll(file), whole) << "the compiled file is written anew";
    unsigned char hi[4] = {}, lo[4] = {};
    drawTexturedSquare(m, hi, lo);
    EXPECT_EQ(hi[1], 0x80);
    EXPECT_EQ(hi[2], 0xFF);
    EXPECT_EQ(lo[0], 0xFF);
    m->terminate();
  }
}

// Only a source that fails stops the start: the manager says which file and why, and the
// scene's start ends the program with that in its ERROR line.
TEST_F(ShaderOnMesa, FailingSourceIsNamedWithItsReason) {
  _sShaderManager* m = start();
  m->terminate();
  const std::string program = source("ps", "ps_C_T");
  const std::string whole = readAll(program);
  struct Case {
    const char* what;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"no END", "!!ARBfp1.0\nMOV result.color, fragment.color;\n",
       "it does not compile: no \"END\" line follows its \"!!ARBfp1.0\" line"},
      {"other profile", "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nEND\n",
       "it does not compile: no line begins with \"!!ARBfp1.0\""},
      {"refused by the driver", "!!ARBfp1.0\nMOV result.colour, fragment.color;\nEND\n",
       "the driver refuses it at position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(program, c.text);
    // The cache file made by the first start would otherwise be read, and the changed source would
    // not be looked at.
    std::remove(cache("ps", "ps_C_T").c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m->initialize());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m->getLoadError().rfind("the shader source " + program + " cannot be used: " + c.why, 0), 0u)
        << m->getLoadError();
    EXPECT_EQ(said.find("Program error"), std::string::npos) << said;
    m->terminate();
  }
  // In this style the child process runs the test again from its beginning, with a tree of its
  // own, and reaches the call with the last case's source in place. That is why the expected text
  // speaks of the driver, and why the source is restored after this check and not before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_sScene::initializeShader(), ::testing::ExitedWithCode(1),
              "ERROR: the default shaders could not be made from .*/shader/Cg: the shader source .*/ps_C_T\\.cg "
              "cannot be used: the driver refuses it at position");
  writeAll(program, whole);
}

TEST_F(ShaderOnMesa, EveryShippedProgramLoadsWithinTheLimits) {
  _sShaderManager* m = start();
  const zirn::glh_helper& h = zirn::g_glh_helper;
  std::set<std::string> engine(std::begin(_sShaderConstant::aConstantName), std::end(_sShaderConstant::aConstantName));
  // From "PARAM c[96]" param captures 96, use captures the number in a plain c[n], and var
  // captures the second word after #var, the parameter's name. A relative access such as c[A0.x +
  // 3] does not match use, so its range is not checked here.
  const std::regex param(R"(PARAM c\[(\d+)\])");
  const std::regex use(R"(c\[(\d+)\])");
  const std::regex var(R"(#var \S+ (\S+) )");
  // Loads one cached text into a program name of the test's own, which leaves the manager's
  // programs alone. A fatal assertion returns from the lambda, so the remaining programs are still
  // checked.
  auto check = [&](bool vertex, const char* name, uint32_t id) {
    const std::string text = [&] {
      FILE* fp = std::fopen(cache(vertex ? "vs" : "ps", name).c_str(), "rb");
      std::string s;
      char buf[4096];
      size_t n;
      while (fp != nullptr && (n = std::fread(buf, 1, sizeof buf, fp)) > 0) s.append(buf, n);
      if (fp != nullptr) std::fclose(fp);
      return s;
    }();
    ASSERT_FALSE(text.empty()) << name;
    const GLenum target = vertex ? GL_VERTEX_PROGRAM_ARB : GL_FRAGMENT_PROGRAM_ARB;
    h.glBindProgram(target, id);
    h.glProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(text.size()), text.c_str());
    GLint position = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    EXPECT_EQ(position, -1) << name << ": " << glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    GLint native = 0;
    // GL may accept a program that exceeds the native limits, so a clean error position does not
    // answer this question.
    h.glGetProgramiv(target, GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB, &native);
    EXPECT_EQ(native, 1) << name;
    std::smatch mm;
    // Stays 0 for a program without the array; a c[n] in its text then fails the comparison
    // whatever n is.
    int size = 0;
    if (std::regex_search(text, mm, param)) size = std::stoi(mm[1]);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), use); it != std::sregex_iterator(); ++it) {
      // Skips the declaration, whose number is the size itself: 96 is not below 96, while c[95] is
      // the last good element. The first condition keeps the start of the comparison from falling
      // before the text.
      if (it->position() >= 6 && text.compare(it->position() - 6, 6, "PARAM ") == 0) continue;
      EXPECT_LT(std::stoi((*it)[1]), size) << name;
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), var); it != std::sregex_iterator(); ++it) {
      std::string n = (*it)[1];
      // Cuts off an index, so "name[1]" becomes "name". Without a bracket find gives npos and
      // substr keeps the whole name.
      n = n.substr(0, n.find('['));
      EXPECT_TRUE(engine.count(n) == 1 || n.rfind("_Input.", 0) == 0) << name << ": " << n;
    }
    for (const char* conventional : {"vertex.position", "vertex.normal", "vertex.color", "vertex.texcoord",
                                     "vertex.weight", "vertex.fogcoord"})
      EXPECT_EQ(text.find(conventional), std::string::npos) << name << ": " << conventional;
  };
  GLuint probe = 0;
  h.glGenProgramsARB(1, &probe);
  for (const char* name : _sShaderManager::aDefaultVertexShaderName) check(true, name, probe);
  // A program name belongs to the target it is first bound to, so the fragment programs need a
  // name of their own.
  GLuint probeF = 0;
  h.glGenProgramsARB(1, &probeF);
  for (const char* name : _sShaderManager::aDefaultPixelShaderName) check(false, name, probeF);
  h.glDeletePrograms(1, &probe);
  h.glDeletePrograms(1, &probeF);
  // Skinning programs take all 96 bones.
  const _sShaderConstantTable* t = m->getVertexShaderByName("vs_L_W4")->getShaderConstTable();
  // Three rows for each of the 96 bones: 96 * 3 = 288.
  EXPECT_EQ(t->getSlot(_sShaderConstant::kVertexBlend)->elements, 288u);
  const _sVertexAttribute* a = m->getVertexShaderByName("vs_L_W4")->getVertexAttr();
  EXPECT_EQ(a->entry[_sVertexAttribute::kPosition].index, 0);
  EXPECT_EQ(a->entry[_sVertexAttribute::kWeight0].index, 1);
  EXPECT_EQ(a->entry[_sVertexAttribute::kNormal].index, 2);
  EXPECT_EQ(a->entry[_sVertexAttribute::kWeight1].index, 5);
  EXPECT_EQ(a->entry[_sVertexAttribute::kColor].index, -1);
  EXPECT_EQ(a->entry[_sVertexAttribute::kNormal].size, 3);
}

TEST_F(ShaderOnMesa, MatrixReadsBackAsColumns) {
  _sShaderManager* m = start();
  _sShader* s = m->getShaderByName("s_C");
  ASSERT_NE(s, nullptr);
  m->loadShader(s);
  const _sShaderConstantTable* t = s->getVertexShader()->getShaderConstTable();
  const _sShaderConstantTable::ShaderParam* p = t->getSlot(_sShaderConstant::kWorldViewProj);
  ASSERT_NE(p->index, -1);
  _sSerial::_sMatrix44 mtx;
  // Element [r][c] is 4 * r + c + 1, so the 16 values differ. The first parameter must then hold
  // column 0, which is 1, 5, 9, 13; a transposed upload would give 1, 2, 3, 4.
  for (int i = 0; i < 16; ++i) mtx.m[i / 4][i % 4] = static_cast<float>(i + 1);
  t->setMatrix44(p, false, &mtx);
  auto getLocal = reinterpret_cast<PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC>(zirn::g_glh_helper.glGetProgramLocalParameterfv);
  ASSERT_NE(getLocal, nullptr);
  for (int c = 0; c < 4; ++c) {
    float v[4] = {};
    getLocal(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(p->index + c), v);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(v[r], mtx.m[r][c]) << "column " << c << " row " << r;
  }
}

TEST_F(ShaderOnMesa, SelectionAndBinding) {
  _sShaderManager* m = start();
  struct Key {
    uint32_t key;
    const char* name;  // null: none
  };
  // Different keys can select one shader, as 0x10106 and 0x210106 do, while 0x210102 finds none. A
  // null name means that the look-up has to give null and not fall back to a replacement.
  for (const Key k : {Key{0x2, "s"}, Key{0x10106, "s_L_T_W2"}, Key{0x210106, "s_L_T_W2"}, Key{0x30002, nullptr},
                      Key{0x10102, "s_L_T"}, Key{0x602, "s_L_C"}, Key{0x110212, "s_L_B_T_W4"}, Key{0x0, nullptr},
                      Key{0x210102, nullptr}}) {
    _sShader* s = m->getShaderByDesc(k.key);
    if (k.name == nullptr) {
      EXPECT_EQ(s, nullptr) << std::hex << k.key;
    } else {
      ASSERT_NE(s, nullptr) << std::hex << k.key;
      EXPECT_STREQ(s->getName(), k.name) << std::hex << k.key;
    }
  }
  // The replacement look-up gives a shader even where the one above finds none: 0x0 gave null
  // there and gives "s" here.
  for (const Key k : {Key{0x10506, "s_L_T"}, Key{0x12, "s"}, Key{0x20402, "s_C"}, Key{0x1011E, "s_L_T_W4"},
                      Key{0x10400, "s_C_T"}, Key{0x0, "s"}})
    EXPECT_STREQ(m->getReplacementShader(k.key)->getName(), k.name) << std::hex << k.key;

  // addShader: one shader, repointed by the second call.
  ASSERT_TRUE(m->addShader("mine", "vs_L", "ps_C"));
  const uint32_t id = m->getShaderByName("mine")->getID();
  ASSERT_TRUE(m->addShader("mine", "vs_L_T", "ps_C_T"));
  EXPECT_EQ(m->getShaderNumber(), 21u);
  EXPECT_EQ(m->getShaderByName("mine")->getID(), id);
  EXPECT_STREQ(m->getShaderByName("mine")->getVertexShader()->getName(), "vs_L_T");
  // An unknown pixel shader refuses the whole add, so the name is not entered and the count stays
  // at 21.
  EXPECT_FALSE(m->addShader("other", "vs_L", "ps_none"));
  EXPECT_EQ(m->getShaderNumber(), 21u);
  // A full table refuses the add; a name already there is still repointed.
  for (uint32_t i = m->getShaderNumber(); i < _sShaderManager::kMaxShaders; ++i)
    ASSERT_TRUE(m->addShader(("fill" + std::to_string(i)).c_str(), "vs", "ps_C"));
  EXPECT_FALSE(m->addShader("one too many", "vs", "ps_C"));
  EXPECT_EQ(m->getShaderNumber(), _sShaderManager::kMaxShaders);
  EXPECT_TRUE(m->addShader("mine", "vs_L", "ps_C"));

  // A state with the key 0x10102 binds "s_L_T"; an unknown key its replacement.
  _sShader* lt = m->getShaderByDesc(0x10102);
  m->loadShader(lt);
  EXPECT_EQ(_sShaderManager::getCurrentVertexShader(), lt->getVertexShader());
  EXPECT_EQ(_sShaderManager::getCurrentPixelShader(), lt->getPixelShader());
  EXPECT_EQ(_sShaderManager::getVertexAttr(), lt->getVertexShader()->getVertexAttr());
  EXPECT_TRUE(_sRender::bk_vertexProgram);
  GLint bound = 0;
  zirn::g_glh_helper.glGetProgramiv(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), lt->getVertexShader()->getProgramID());
  static int callbacks = 0;
  lt->setConstantCallback([](void*) { ++callbacks; }, nullptr);
  // The same shader again binds nothing (a foreign bind in between stays), but still loads.
  zirn::g_glh_helper.glBindProgram(GL_VERTEX_PROGRAM_ARB, 0);
  m->loadShader(lt);
  zirn::g_glh_helper.glGetProgramiv(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
  // The binding stays at 0 because the manager goes by its own record of the current shader and
  // not by GL's state. The callback has run once and not twice, since the first load came before
  // it was set.
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(callbacks, 1);
  // Drops that record, so the next load binds again even for the same shader. Code that binds
  // programs past the manager needs this call.
  _sShaderManager::clearShadowingShader();
  m->loadShader(lt);
  zirn::g_glh_helper.glGetProgramiv(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), lt->getVertexShader()->getProgramID());
  // Fog on with a mode: the fragment program's fog variant is bound.
  _sRender::bk_isFog = true;
  _sShaderManager::setFogKind(_sScene::kFOGKIND_LINEAR);
  m->loadShader(lt);
  zirn::g_glh_helper.glGetProgramiv(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
  EXPECT_EQ(static_cast<uint32_t>(bound), lt->getPixelShader()->getProgramID(_sScene::kFOGKIND_LINEAR));
  EXPECT_NE(lt->getPixelShader()->getProgramID(1), lt->getPixelShader()->getProgramID(0));
  // Both settings are static and would otherwise carry fog into the load below and into later
  // tests of this process.
  _sRender::bk_isFog = false;
  _sShaderManager::setFogKind(0);
  m->loadShader(m->getReplacementShader(0x1));
  EXPECT_STREQ(_sShaderManager::getCurrentVertexShader()->getName(), "vs");
}

TEST_F(ShaderOnMesa, TriangleThroughSCFromGenericArrays) {
  _sShaderManager* m = start();
  const zirn::glh_helper& h = zirn::g_glh_helper;
  ASSERT_TRUE(target_.make(16));
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);

  _sShader* s = m->getShaderByName("s_C");
  // Multiplied with the vertex colour: 200 * 0.5 = 100, 100 * 1 = 100 and 255 * 0.25 = 63.75,
  // which rounds to 64. The checks allow 1 either way for rounding.
  m->getShaderConstant()->vConstantColor = {0.5f, 1.0f, 0.25f, 1.0f};
  m->loadShader(s);
  const float pos[] = {-3, -1, 0, 3, -1, 0, 0, 3, 0};  // covers the view
  const unsigned char col[] = {200, 100, 255, 255, 200, 100, 255, 255, 200, 100, 255, 255};
  h.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, pos);
  h.glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, col);
  h.glEnableVertexAttribArray(0);
  h.glEnableVertexAttribArray(3);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  h.glDisableVertexAttribArray(0);
  h.glDisableVertexAttribArray(3);
  unsigned char px[4] = {};
  glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_NEAR(px[0], 100, 1);
  EXPECT_NEAR(px[1], 100, 1);
  EXPECT_NEAR(px[2], 64, 1);
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderOnMesa, SceneStartsTheManagerAndExitsWithoutSources) {
  _sScene::initializeShader();
  ASSERT_NE(_sScene::pShaderManager, nullptr);
  EXPECT_NE(_sScene::pShaderManager->getShaderByDesc(0x2), nullptr);
  _sScene::terminateShader();
  EXPECT_EQ(_sScene::pShaderManager, nullptr);
  const std::string empty = work_.path();
  // The work folder holds no shader tree, so initializeShader must end the child process with code
  // 1. The variable belongs to the whole process and is set back afterwards.
  setenv("ZUVO_DIR", empty.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_sScene::initializeShader(), ::testing::ExitedWithCode(1), "default shaders");
  setenv("ZUVO_DIR", base_.c_str(), 1);
}

TEST_F(ShaderOnMesa, TexturedTriangleThroughSCTShowsTheTexel) {
  _sShaderManager* m = start();
  unsigned char hi[4] = {}, lo[4] = {};
  drawTexturedSquare(m, hi, lo);
  EXPECT_EQ(hi[0], 0);
  EXPECT_EQ(hi[1], 0x80);
  EXPECT_EQ(hi[2], 0xFF);
  EXPECT_EQ(lo[0], 0xFF);
  EXPECT_EQ(lo[2], 0);
}

TEST_F(ShaderOnMesa, UtilityMakesProgramsAndShaderObjects) {
  const zirn::glh_util* u = zirn::sGetGLU();
  const char good[] = "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nEND\n";
  const char bad[] = "!!ARBvp1.0\nMOV result.nothing, vertex.attrib[0];\nEND\n";
  unsigned int program = 0;
  // sizeof counts the closing zero, which is not part of the program text. The last argument works
  // both ways: 0 asks for a new program, and a name already in it is loaded again, as the second
  // call shows.
  EXPECT_TRUE(u->createVertexShader_LowLevel(static_cast<int>(sizeof good - 1), good, &program));
  EXPECT_NE(program, 0u);
  const unsigned int kept = program;
  EXPECT_TRUE(u->createVertexShader_LowLevel(static_cast<int>(sizeof good - 1), good, &program));
  EXPECT_EQ(program, kept) << "an existing program is reused";
  unsigned int none = 0;
  EXPECT_FALSE(u->createVertexShader_LowLevel(static_cast<int>(sizeof bad - 1), bad, &none));
  EXPECT_EQ(none, 0u);
  EXPECT_FALSE(u->generateShader_LowLevel(GL_TEXTURE_2D, 4, good, &none));
  EXPECT_FALSE(u->createPixelShaderFromFile_LowLevel("/nonexistent/p.fp", &none));
  const std::string path = work_.file("p.fp");
  FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  std::fputs("!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n", fp);
  std::fclose(fp);
  // The refusals above have left none at 0, so this call makes a new program instead of reloading
  // one.
  EXPECT_TRUE(u->createPixelShaderFromFile_LowLevel(path.c_str(), &none));
  EXPECT_NE(none, 0u);

  // Ends the test here on a GL without shader objects; the checks of the assembly programs have
  // run by then.
  if (!zirn::g_glh_helper.is_shader_objects) GTEST_SKIP() << "no GLSL shader objects";
  const char vs[] = "void main() { gl_Position = gl_Vertex; }\n";
  unsigned int shader = 0;
  ASSERT_TRUE(u->createVertexShader_HighLevel(static_cast<int>(sizeof vs - 1), vs, &shader));
  const unsigned int object = shader;
  EXPECT_FALSE(u->createVertexShader_HighLevel(5, "oops(", &shader));
  EXPECT_EQ(shader, object) << "a failed recompilation keeps the caller's object";
  unsigned int fresh = 0;
  EXPECT_FALSE(u->createPixelShader_HighLevel(5, "oops(", &fresh));
  EXPECT_EQ(fresh, 0u);
  EXPECT_FALSE(u->linkShader_HighLevel(shader)) << "a shader is not a program object";
}

namespace {

// FNV-1a over the pixels.
uint32_t hashPixels(const std::vector<unsigned char>& px) {
  // The xor comes before the multiplication, and the unsigned arithmetic wraps at 32 bits. An
  // empty vector gives the start value 2166136261. The order of the bytes counts, so the same
  // colours in other places give another hash.
  uint32_t h = 2166136261u;
  for (unsigned char b : px) h = (h ^ b) * 16777619u;
  return h;
}

}  // namespace

// Each default shader draws the same fan of four triangles, with every vertex input and two
// lights, into a 64 x 64 target. The hashes hold for the Mesa release named below (software
// rasteriser under Xvfb); on any other GL the case is skipped.
TEST_F(ShaderOnMesa, GoldenImagePerDefaultShader) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr || std::strstr(version, "Mesa 22.3.6") == nullptr)
    GTEST_SKIP() << "golden images are pinned to Mesa 22.3.6; this GL is " << (version ? version : "?");
  _sShaderManager* m = start();
  const zirn::glh_helper& h = zirn::g_glh_helper;
  ASSERT_TRUE(target_.make(64));

  // Three textures: a 4 x 4 colour pattern, a second one, a tilted normal map.
  GLuint tex[3];
  glGenTextures(3, tex);
  // Texel (3, 3) is (180, 180, 15) in the first texture and (200, 180, 15) in the second, so the
  // values stay within a byte and the two can be told apart. The third holds one colour
  // throughout.
  for (int t = 0; t < 3; ++t) {
    unsigned char texels[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
      const int x = i % 4, y = i / 4;
      texels[4 * i + 0] = static_cast<unsigned char>(t == 2 ? 160 : 60 * x + 20 * t);
      texels[4 * i + 1] = static_cast<unsigned char>(t == 2 ? 140 : 60 * y);
      texels[4 * i + 2] = static_cast<unsigned char>(t == 2 ? 230 : 255 - 40 * (x + y));
      texels[4 * i + 3] = 255;
    }
    // Texture t stays bound to unit t through the whole loop of shaders. Unit 0 is made active
    // again afterwards, as GL has it at the start.
    h.glActiveTexture(GL_TEXTURE0 + t);
    glBindTexture(GL_TEXTURE_2D, tex[t]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  }
  h.glActiveTexture(GL_TEXTURE0);

  _sShaderConstant& k = *m->getShaderConstant();
  k.vConstantColor = {0.9f, 0.8f, 0.7f, 1.0f};
  k.sLightNumber = 2;
  k.aLightDirection[0] = {0.0f, 0.6f, 0.8f, 1.0f};
  k.aLightDirection[1] = {0.8f, 0.0f, 0.6f, 1.0f};
  k.aLightDiffuse[0] = {0.6f, 0.5f, 0.4f, 1.0f};
  k.aLightDiffuse[1] = {0.2f, 0.3f, 0.5f, 1.0f};
  k.aLightSpecular[0] = {0.5f, 0.5f, 0.5f, 1.0f};
  k.aLightSpecular[1] = {0.3f, 0.3f, 0.3f, 1.0f};
  k.vAmbientLight = {0.2f, 0.2f, 0.25f, 1.0f};
  k.vCameraDirection = {0.0f, 0.0f, 1.0f, 0.0f};
  k.fShininess = 8.0f;
  k.aUVSetIndex[1] = 1;
  k.aAnimUVScale[0] = {1.5f, 1.5f, 1.0f, 1.0f};
  // Three matrices, because the bone numbers in w0 and w1 run from 0 to 2. Bone 0 leaves a vertex
  // in place and bone 2 shifts it by 0.2 and -0.1, so a wrong index or weight moves the picture
  // and changes the hash.
  k.sBlendMatrixNumber = 3;
  for (int b = 0; b < 3; ++b) {
    k.aBlendMatrix[b] = _sSerial::_sMatrix34::unit;
    k.aBlendMatrix[b].m[0][3] = 0.1f * b;
    k.aBlendMatrix[b].m[1][3] = -0.05f * b;
  }

  // The centre, four corners and the first corner once more, which closes the fan: six vertices
  // give 6 - 2 = 4 triangles.
  const float pos[] = {0, 0, 0, -0.9f, -0.9f, 0, 0.9f, -0.8f, 0, 0.85f, 0.9f, 0, -0.8f, 0.85f, 0, -0.9f, -0.9f, 0};
  const float nrm[] = {0, 0, 1, -0.5f, -0.5f, 0.7f, 0.5f, -0.5f, 0.7f, 0.5f, 0.5f, 0.7f, -0.5f, 0.5f, 0.7f, -0.5f, -0.5f, 0.7f};
  const unsigned char col[] = {255, 255, 255, 255, 255, 0, 0, 255,  0,   255, 0, 255,
                               0,   0,   255, 255, 255, 255, 0, 200, 255, 0,   0, 255};
  const float uv0[] = {0.5f, 0.5f, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  const float uv1[] = {0.25f, 0.75f, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1};
  const float tan[] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
  const float bin[] = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
  // W2 word: weights 0.5 / 0.5, bones 0 and 1; W4: weights in one word, bones 0 to 2 in the other.
  const unsigned char w0[] = {128, 127, 0, 1, 200, 55, 1, 2, 100, 155, 2, 0, 255, 0, 1, 1, 128, 127, 0, 2, 200, 55, 1, 2};
  // Four bytes for each of the six vertices, as in w0. Both arrays are passed as normalized, so a
  // bone number 2 arrives as 2 / 255, and a pair of weights such as 128 and 127 adds up to 255 /
  // 255 = 1.
  const unsigned char w1[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
  struct Array {
    GLuint index;
    GLint size;
    GLenum type;
    GLboolean normalized;
    const void* data;
  };
  // The arrays are enabled once for the whole loop; a program takes the attributes it reads and
  // ignores the rest.
  const Array arrays[] = {{0, 3, GL_FLOAT, GL_FALSE, pos},        {1, 4, GL_UNSIGNED_BYTE, GL_TRUE, w0},
                          {2, 3, GL_FLOAT, GL_FALSE, nrm},        {3, 4, GL_UNSIGNED_BYTE, GL_TRUE, col},
                          {5, 4, GL_UNSIGNED_BYTE, GL_TRUE, w1},  {6, 3, GL_FLOAT, GL_FALSE, tan},
                          {7, 3, GL_FLOAT, GL_FALSE, bin},        {8, 2, GL_FLOAT, GL_FALSE, uv0},
                          {9, 2, GL_FLOAT, GL_FALSE, uv1}};
  for (const Array& a : arrays) {
    h.glVertexAttribPointer(a.index, a.size, a.type, a.normalized, 0, a.data);
    h.glEnableVertexAttribArray(a.index);
  }
  struct Golden {
    const char* shader;
    uint32_t hash;
  };
  // The hashes depend on the arrays, textures and constants set above as much as on the shaders,
  // so a change to one of those changes them. The failure message prints the hash found in hex.
  const Golden golden[] = {
      {"s", 0xb5d49908u},          {"s_C", 0x922b02d0u},        {"s_L", 0x3c8bb5eeu},         {"s_T", 0x7e9244a9u},        {"s_T2", 0xe0340cb8u},
      {"s_L_C", 0xd6897963u},      {"s_C_T", 0x5422d7c1u},      {"s_C_T2", 0x563c9393u},      {"s_L_T", 0x1b032e89u},      {"s_L_T2", 0x3973185eu},
      {"s_L_C_T", 0x0c02a23bu},    {"s_L_C_T2", 0x13cac542u},   {"s_L_W2", 0x81c0d51fu},      {"s_L_W4", 0xd780b4e7u},     {"s_L_T_W2", 0x76736eefu},
      {"s_L_T_W4", 0xddc4e7a6u},   {"s_L_B_T", 0x8716d0cau},    {"s_L_B_T2", 0xc210258au},    {"s_L_B_T_W2", 0x30bc94e6u}, {"s_L_B_T_W4", 0x1eeb88ffu},
  };
  std::set<uint32_t> distinct;
  for (const Golden& g : golden) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    _sShader* s = m->getShaderByName(g.shader);
    ASSERT_NE(s, nullptr) << g.shader;
    m->loadShader(s);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 6);
    // 64 * 64 pixels of 4 bytes make 16384. A row of 256 bytes fits GL's default pack alignment of
    // 4, so no padding gets into the hash.
    std::vector<unsigned char> px(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const uint32_t got = hashPixels(px);
    distinct.insert(got);
    EXPECT_EQ(got, g.hash) << g.shader << ": 0x" << std::hex << got;
    // Something was drawn in the middle.
    EXPECT_NE(px[(32 * 64 + 32) * 4 + 3], 0) << g.shader;
  }
  // Some of the 20 pictures may coincide, but with fewer than 16 different ones the scene would
  // tell too few shaders apart.
  EXPECT_GE(distinct.size(), 16u) << "the shaders draw differently";
  for (const Array& a : arrays) h.glDisableVertexAttribArray(a.index);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(3, tex);
}
