// The shader layer without a display: the Cg layer's pass-through and handles, the "#var"
// parse and the uploads of a constant table (through recording GL entry points), vertex
// declarations, the engine constants' load, and the manager's define lists, compile buffer,
// "err.cg" and ".asm_gl" cache.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/cg/cg.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/opengl/zirn_vertex_declaration_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "engine/tests/ShaderTree.h"
#include "platform/tests/TempDir.h"
#include "tools/mkshaders/ShaderSources.h"

using Param = _sShaderConstantTable::ShaderParam;
using _sSerial::_sMatrix44;
using _sSerial::_sVector4d;

namespace {

// Reads in binary so the byte count matches the file on disk, which the cache size check depends
// on. A path that can't be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder counts as existing too, and a stat failure for whatever reason counts as absent.
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Sets access and modification time alike, in whole seconds, so two files can be given exactly
// equal times. The fatal assertion returns from this helper alone; the calling test goes on.
void setTime(const std::string& path, time_t t) {
  struct utimbuf times {t, t};
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

// ---- Recording GL parameter uploads --------------------------------------------------------

struct Upload {
  // True when the write came through an environment entry point, false for a program-local one.
  bool env;
  uint32_t target;
  // First register of the run; the floats in v fill consecutive registers from here.
  uint32_t index;
  std::vector<float> v;  // 4 per register
};
// The GL entry points are plain function pointers with no user argument, so the recorders and the
// tests meet in this global list.
std::vector<Upload> g_uploads;

// The four floats are copied during the call, since the pointer is only good for as long as the
// caller keeps its buffer.
void APIENTRY recLocal(GLenum t, GLuint i, const GLfloat* v) { g_uploads.push_back({false, t, i, {v, v + 4}}); }
void APIENTRY recEnv(GLenum t, GLuint i, const GLfloat* v) { g_uploads.push_back({true, t, i, {v, v + 4}}); }
// One call makes one record however many registers it covers. The size of g_uploads therefore
// counts calls, while registers() counts registers.
void APIENTRY recLocalMany(GLenum t, GLuint i, GLsizei n, const GLfloat* v) {
  g_uploads.push_back({false, t, i, {v, v + 4 * n}});
}
void APIENTRY recEnvMany(GLenum t, GLuint i, GLsizei n, const GLfloat* v) {
  g_uploads.push_back({true, t, i, {v, v + 4 * n}});
}

// Installs the recorders in the driver record and puts the flags back afterwards.
class RecordingUploads {
public:
  // nv and multi stand in for what a driver would report. The flags are saved before they are
  // overwritten, and the list is cleared so a new recorder starts from nothing.
  RecordingUploads(bool nv, bool multi) {
    zirn::glh_helper& h = zirn::g_glh_helper;
    saved_[0] = h.is_program_parameters_nv;
    saved_[1] = h.is_gpu_program_parameters;
    h.is_program_parameters_nv = nv;
    h.is_gpu_program_parameters = multi;
    h.glProgramLocalParameter4fv = recLocal;
    h.glProgramEnvParameter4fv = recEnv;
    h.glProgramLocalParameters4fv = recLocalMany;
    h.glProgramEnvParameters4fv = recEnvMany;
    g_uploads.clear();
  }
  // Restores the two flags and leaves the four entry points null, so an upload to be recorded has
  // to happen while a recorder lives. In a loop body this runs before the next case is built,
  // which therefore saves the original flags and not those of the previous case.
  ~RecordingUploads() {
    zirn::glh_helper& h = zirn::g_glh_helper;
    h.is_program_parameters_nv = saved_[0];
    h.is_gpu_program_parameters = saved_[1];
    h.glProgramLocalParameter4fv = nullptr;
    h.glProgramEnvParameter4fv = nullptr;
    h.glProgramLocalParameters4fv = nullptr;
    h.glProgramEnvParameters4fv = nullptr;
  }

private:
  bool saved_[2];
};

// Registers written, flattened (register index -> 4 floats), whatever the call form.
std::vector<std::pair<uint32_t, std::vector<float>>> registers() {
  // Splits runs into single registers in call order: a write of 16 floats at index 4 becomes
  // registers 4, 5, 6 and 7. Repeated writes to one register stay as separate entries.
  std::vector<std::pair<uint32_t, std::vector<float>>> out;
  for (const Upload& u : g_uploads)
    for (size_t r = 0; r * 4 < u.v.size(); ++r)
      out.push_back({u.index + static_cast<uint32_t>(r), {u.v.begin() + 4 * r, u.v.begin() + 4 * r + 4}});
  return out;
}

}  // namespace

// ---- The Cg layer ------------------------------------------------------------------------

TEST(CgStandInTest, PassThroughKeepsTheProgramFromItsHeader) {
  CGcontext ctx = cgCreateContext();
  ASSERT_TRUE(cgIsContext(ctx));
  // The define and comment lines ahead of the header are deliberate: the compiled string must
  // begin at "!!ARB" with them gone.
  const char* vertex = "#define\tMODE_GL\t\t\t(1)\n// include\n!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nEND\n";
  struct Case {
    const char* name;
    const char* text;
    CGprofile profile;
    const char* entry;
    CGenum kind;
    bool made;
  };
  // The cases vary one thing at a time around the accepted vertex text: profile, header, END,
  // entry name and source kind. The header must open a line and match the profile, and END must
  // come after it.
  const Case cases[] = {
      {"vertex text, ARBVP1", vertex, CG_PROFILE_ARBVP1, "main", CG_SOURCE, true},
      {"vertex text, ARBFP1", vertex, CG_PROFILE_ARBFP1, "main", CG_SOURCE, false},
      {"fragment text, ARBFP1", "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n", CG_PROFILE_ARBFP1, "main",
       CG_SOURCE, true},
      {"no header", "// nothing\nMOV a, b;\nEND\n", CG_PROFILE_ARBVP1, "main", CG_SOURCE, false},
      {"no END", "!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\n", CG_PROFILE_ARBVP1, "main", CG_SOURCE, false},
      {"END before the header only", "END\n!!ARBvp1.0\nMOV a, b;\n", CG_PROFILE_ARBVP1, "main", CG_SOURCE, false},
      {"header not at a line start", "x !!ARBvp1.0\nEND\n", CG_PROFILE_ARBVP1, "main", CG_SOURCE, false},
      {"other entry", vertex, CG_PROFILE_ARBVP1, "vmain", CG_SOURCE, false},
      {"object kind", vertex, CG_PROFILE_ARBVP1, "main", CG_OBJECT, false},
      {"NV profile", vertex, CG_PROFILE_VP40, "main", CG_SOURCE, false},
  };
  // Static because a lambda without captures, which converts to a plain function pointer, can
  // still reach it.
  static int callbacks = 0;
  cgSetErrorCallback([] { ++callbacks; });
  for (const Case& c : cases) {
    callbacks = 0;
    // The call counter is compared as a difference, so programs created earlier in the process
    // don't matter. It must rise for refused programs as well as for made ones.
    const uint32_t before = cgStandInCreateProgramCalls();
    CGprogram p = cgCreateProgram(ctx, c.kind, c.text, c.profile, c.entry, nullptr);
    EXPECT_EQ(cgStandInCreateProgramCalls(), before + 1) << c.name;
    EXPECT_EQ(p != nullptr, c.made) << c.name;
    if (p == nullptr) {
      EXPECT_EQ(callbacks, 1) << c.name;
      // The first read returns the error and resets it, which the second read proves. A stale
      // error would otherwise leak into the next case.
      EXPECT_NE(cgGetError(), CG_NO_ERROR) << c.name;
      EXPECT_EQ(cgGetError(), CG_NO_ERROR) << "read clears it";
      continue;
    }
    const char* compiled = cgGetProgramString(p, CG_COMPILED_PROGRAM);
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(std::strncmp(compiled, "!!ARB", 5), 0) << c.name;
    EXPECT_EQ(std::strstr(compiled, "#define"), nullptr) << "define lines drop out";
    // Asking for the source string yields null even for a live program; the compiled text is what
    // can be had.
    EXPECT_EQ(cgGetProgramString(p, CG_PROGRAM_SOURCE), nullptr);
    cgDestroyProgram(p);
    EXPECT_FALSE(cgIsProgram(p));
  }
  cgSetErrorCallback(nullptr);
  // The context frees what it still holds; its handle is dead afterwards and is never read.
  CGprogram kept = cgCreateProgram(ctx, CG_SOURCE, vertex, CG_PROFILE_ARBVP1, "main", nullptr);
  // This program is left undestroyed on purpose, so that destroying the context has something to
  // release.
  ASSERT_NE(kept, nullptr);
  cgDestroyContext(ctx);
  EXPECT_FALSE(cgIsContext(ctx));
  EXPECT_FALSE(cgIsProgram(kept));
  // Looking up a dead handle must give null. The handle can be compared but no longer
  // dereferenced, as its memory has gone with the context.
  EXPECT_EQ(cgGetProgramString(kept, CG_COMPILED_PROGRAM), nullptr);
  cgDestroyContext(ctx);  // a second destroy is refused, not a double free
  EXPECT_EQ(cgGetError(), CG_INVALID_CONTEXT_HANDLE_ERROR);
  EXPECT_FALSE(cgIsContext(nullptr));
}

TEST(CgStandInTest, ProfilesFollowTheExtensionString) {
  // Static for the same reason as a callback counter: the lambda below has no captures. The test
  // changes this pointer after installing the source, so a query has to fetch the string afresh.
  static const char* extensions = nullptr;
  cgGLSetExtensionSource([] { return extensions; });
  extensions = "GL_ARB_multitexture GL_ARB_vertex_program GL_ARB_fragment_program";
  EXPECT_TRUE(cgGLIsProfileSupported(CG_PROFILE_ARBVP1));
  EXPECT_TRUE(cgGLIsProfileSupported(CG_PROFILE_ARBFP1));
  for (CGprofile nv : {CG_PROFILE_VP40, CG_PROFILE_VP30, CG_PROFILE_VP20, CG_PROFILE_FP40, CG_PROFILE_FP30,
                       CG_PROFILE_FP20})
    EXPECT_FALSE(cgGLIsProfileSupported(nv)) << nv;
  // So the manager's choice ends on the ARB profiles.
  _sShaderManager manager;
  // With the NV profiles refused above, the choice has to fall through to the ARB pair.
  EXPECT_TRUE(manager.chooseProfile());
  EXPECT_EQ(manager.getVertexProfile(), CG_PROFILE_ARBVP1);
  EXPECT_EQ(manager.getFragmentProfile(), CG_PROFILE_ARBFP1);
  extensions = "GL_ARB_vertex_program";
  // A second manager is used because the first already holds a chosen fragment profile, which
  // would hide the 0 expected here.
  _sShaderManager noFragment;
  EXPECT_FALSE(noFragment.chooseProfile());
  EXPECT_EQ(noFragment.getFragmentProfile(), 0);
  // A null extension string, as before a driver has been asked, must read as no support and not be
  // searched.
  extensions = nullptr;
  EXPECT_FALSE(cgGLIsProfileSupported(CG_PROFILE_ARBVP1));
  // Back to the driver record's string.
  cgGLSetExtensionSource([] { return static_cast<const char*>(zirn::g_glh_helper.extensions); });
}

// ---- Constant tables -----------------------------------------------------------------------

TEST(ShaderConstantTableTest, VarLines) {
  struct Case {
    const char* name;
    const char* line;
    const char* key;  // null: nothing added
    Param want;
  };
  // The register comes from the resource field: c[12] gives 12 and texunit 3 gives 3. For a $vin
  // input it comes from the semantic: ATTR2 gives 2, COLOR0 gives 3, TEXCOORD1 gives 9, and an
  // unknown one such as FOG is still added with -1. The closing 0 or 1 of a line says whether the
  // program refers to the name; with 0 nothing is added. The last expected value is 0 for the
  // sampler, 1 for inputs and 2 for constants.
  const Case cases[] = {
      {"matrix", "#var float4x4 mtxWorldViewProj :  : c[0], 4 : 1 : 1", "mtxWorldViewProj", {0, 1, 4, 4, 2}},
      {"unreferenced", "#var float4x4 mtxWorld :  : c[4], 4 : 2 : 0", nullptr, {}},
      {"sampler", "#var sampler2D s2ColorMap :  : texunit 3 : 3 : 1", "s2ColorMap", {3, 1, 2, 1, 0}},
      {"ATTR2", "#var float3 _Input.Normal : $vin.ATTR2 : ATTR2 : 0 : 1", "_Input.Normal", {2, 1, 3, 1, 1}},
      {"TEXCOORD1", "#var float2 _Input.TexCoord1 : $vin.TEXCOORD1 : TEXCOORD1 : 0 : 1", "_Input.TexCoord1",
       {9, 1, 2, 1, 1}},
      {"COLOR0", "#var float4 _Input.Color : $vin.COLOR0 : COLOR0 : 0 : 1", "_Input.Color", {3, 1, 4, 1, 1}},
      {"unknown input", "#var float4 _Input.Fog : $vin.FOG : FOG : 0 : 1", "_Input.Fog", {-1, 1, 4, 1, 1}},
      {"ATTR1 is not ATTR10", "#var float4 _Input.Weight0 : $vin.ATTR10 : ATTR10 : 0 : 1", "_Input.Weight0",
       {10, 1, 4, 1, 1}},
      {"float", "#var float fShininess :  : c[12] : 4 : 1", "fShininess", {12, 1, 1, 1, 2}},
      {"float3x4", "#var float3x4 m34 :  : c[20], 3 : 4 : 1", "m34", {20, 1, 3, 3, 2}},
      // Cut at every field: nothing, and nothing read past the end.
      {"cut after type", "#var float4", nullptr, {}},
      {"cut after name", "#var float4 vA", nullptr, {}},
      {"cut after first colon", "#var float4 vA :", nullptr, {}},
      {"cut in resource", "#var float4 vA :  : c[3", nullptr, {}},
      {"cut after resource", "#var float4 vA :  : c[3] :", nullptr, {}},
      {"cut after number", "#var float4 vA :  : c[3] : 1 :", nullptr, {}},
      {"short", "#var", nullptr, {}},
      {"referenced not a number", "#var float4 vA :  : c[3] : 1 : x", nullptr, {}},
  };
  for (const Case& c : cases) {
    _sShaderConstantTable t;
    t.parseLine(c.line);
    if (c.key == nullptr) {
      EXPECT_TRUE(t.getParameters().empty()) << c.name;
      continue;
    }
    // Filled with values that no case expects, so a field the lookup fails to write shows up as a
    // mismatch.
    Param got{-7, 7, 7, 7, 7};
    t.getParameter(c.key, &got);
    EXPECT_EQ(got.index, c.want.index) << c.name;
    EXPECT_EQ(got.elements, c.want.elements) << c.name;
    EXPECT_EQ(got.size, c.want.size) << c.name;
    EXPECT_EQ(got.count, c.want.count) << c.name;
    EXPECT_EQ(got.kind, c.want.kind) << c.name;
  }
}

TEST(ShaderConstantTableTest, ArraysSlotsAndLookups) {
  _sShaderConstantTable t;
  // The header and END lines are passed over; the "#var" lines alone build the table.
  ASSERT_TRUE(t.initialize("!!ARBvp1.0\n"
                           "#var float4 aLightDirection[0] :  : c[5] : 2 : 1\n"
                           "#var float4 aLightDirection[1] :  : c[6] : 2 : 1\n"
                           "#var float4x4 mtxWorldViewProj :  : c[0], 4 : 1 : 1\n"
                           "#var float4x4 mtxWorldViewProj :  : c[9], 4 : 1 : 1\n"  // the first stays
                           "#var float4 vMine :  : c[7] : 3 : 1\n"
                           "#var float4 _Input.Position : $vin.ATTR0 : ATTR0 : 0 : 1\n"
                           "END\n",
                           true));
  EXPECT_TRUE(t.isVertex());
  // The text has four distinct names, as the two array elements merge and the repeated matrix is
  // dropped. With the 42 engine ids that makes 46 slots: 0 to 41 for the engine, 42 to 45 for the
  // game.
  EXPECT_EQ(t.getSlotCount(), 4u + 42u);
  Param p{};
  // An array is looked up by its name without the subscript. The index is the register of element
  // 0, here 5, and elements counts both lines.
  t.getParameter("aLightDirection", &p);
  EXPECT_EQ(p.index, 5);
  EXPECT_EQ(p.elements, 2u);
  // Register 0 comes from the first matrix line; had the duplicate won, this would be 9.
  EXPECT_EQ(t.getSlot(_sShaderConstant::kWorldViewProj)->index, 0);
  EXPECT_EQ(t.getSlot(_sShaderConstant::kLightDirection)->elements, 2u);
  // An engine constant the program lacks keeps a slot, marked by index -1 and kNone, so asking for
  // it is valid and doesn't give null.
  EXPECT_EQ(t.getSlot(_sShaderConstant::kWorld)->index, -1);
  EXPECT_EQ(t.getSlot(_sShaderConstant::kWorld)->kind, _sShaderConstantTable::kNone);
  // Game ids from 42 up; an id past the slots is refused and changes nothing.
  EXPECT_TRUE(t.addShaderParamID("vMine", 42));
  EXPECT_EQ(t.getSlot(42)->index, 7);
  // The result tells whether the id fits, not whether the name exists. An unknown name still
  // returns true and leaves the slot at -1.
  EXPECT_TRUE(t.addShaderParamID("vNone", 43));
  EXPECT_EQ(t.getSlot(43)->index, -1);
  // 46 is the first id past the last slot. The largest 32-bit id is tried as well, since
  // arithmetic on it could wrap round into the valid range.
  EXPECT_FALSE(t.addShaderParamID("vMine", 46));
  EXPECT_FALSE(t.addShaderParamID("vMine", 0xFFFFFFFFu));
  // A missing name sets only the index.
  Param q{3, 9, 9, 9, 9};
  t.getParameter("nothing", &q);
  EXPECT_EQ(q.index, -1);
  EXPECT_EQ(q.elements, 9u);
  t.destroy();
  EXPECT_EQ(t.getSlotCount(), 0u);
  EXPECT_TRUE(t.getParameters().empty());
  // Destroying drops slots and parameters but keeps whether the table belongs to a vertex program.
  EXPECT_TRUE(t.isVertex());
}

TEST(ShaderConstantTableTest, UploadsUseOneParameterSpace) {
  _sShaderConstantTable t;
  t.initialize("#var float4x4 m :  : c[4], 4 : 1 : 1\n", true);
  // Starts at register 4 rather than 0, so a write that forgot the base register would be noticed.
  const Param p{4, 1, 4, 4, 2};
  _sMatrix44 m = _sMatrix44::unit;
  // Row 0 becomes 1, 2, 3, 4 over an identity matrix. A pure identity looks the same transposed,
  // so it couldn't show which way round the matrix is sent.
  m.m[0][0] = 1;
  m.m[0][1] = 2;
  m.m[0][2] = 3;
  m.m[0][3] = 4;
  struct Case {
    bool nv, multi;
    bool env;
    size_t matrixCalls;
  };
  // The nv flag selects environment over local parameters, and multi selects one call for four
  // registers over four calls for one. The four cases cover both flags in full.
  for (const Case c : {Case{false, true, false, 1}, Case{false, false, false, 4}, Case{true, true, true, 1},
                       Case{true, false, true, 4}}) {
    RecordingUploads rec(c.nv, c.multi);
    // Matrices and single values must land in the same space, because a program reading one space
    // would not see a value written to the other.
    t.setMatrix44(&p, false, &m);
    ASSERT_EQ(g_uploads.size(), c.matrixCalls);
    for (const Upload& u : g_uploads) {
      EXPECT_EQ(u.env, c.env) << "matrix in the space of single uploads";
      EXPECT_EQ(u.target, static_cast<uint32_t>(GL_VERTEX_PROGRAM_ARB));
    }
    auto regs = registers();
    ASSERT_EQ(regs.size(), 4u);
    for (int r = 0; r < 4; ++r) {
      // A register holds a column of the matrix: register 5, for column 1, must be {2, 1, 0, 0},
      // where 2 comes from row 0 and 1 from the diagonal.
      EXPECT_EQ(regs[r].first, 4u + r);
      EXPECT_EQ(regs[r].second[0], static_cast<float>(r + 1)) << "column " << r << " starts with row 0";
      for (int k = 1; k < 4; ++k) EXPECT_EQ(regs[r].second[k], r == k ? 1.0f : 0.0f);
    }
    g_uploads.clear();
    // A scalar goes into x and the other three components are sent as zero.
    t.setFloat(&p, 2.5f);
    ASSERT_EQ(g_uploads.size(), 1u);
    EXPECT_EQ(g_uploads[0].env, c.env);
    EXPECT_EQ(g_uploads[0].v, (std::vector<float>{2.5f, 0, 0, 0}));
  }
  RecordingUploads rec(false, true);
  // Integers are sent as floats, one to a register, so three values fill registers 4, 5 and 6 and
  // are not packed together.
  const long ints[3] = {1, 2, 3};
  t.setIntArray(&p, 3, ints);
  auto regs = registers();
  ASSERT_EQ(regs.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(regs[i].second, (std::vector<float>{float(i + 1), 0, 0, 0}));
  g_uploads.clear();
  // 300 values exceed the limit for integer arrays; the remaining 44 are dropped.
  std::vector<long> many(300, 7);
  t.setIntArray(&p, 300, many.data());
  EXPECT_EQ(registers().size(), 256u) << "at most 256 values";
  g_uploads.clear();
  // A count of zero must make no GL call and must not touch the pointer, which is null here.
  t.setVectorArray(&p, 0, nullptr);
  EXPECT_TRUE(g_uploads.empty());
  t.setInt(&p, -3);
  EXPECT_EQ(g_uploads[0].v[0], -3.0f);
  g_uploads.clear();
  // Float arrays have no 256 limit: 600 values reach registers 4 to 603. They are counted through
  // registers(), so the number of calls used is left open.
  std::vector<float> floats(600, 0.5f);
  t.setFloatArray(&p, 600, floats.data());
  regs = registers();
  ASSERT_EQ(regs.size(), 600u);
  EXPECT_EQ(regs[599].first, 4u + 599u);
  // Nothing is checked after this call; it has to get through a null texture without crashing.
  t.setTexture(&p, nullptr);
}

// ---- Engine constants ----------------------------------------------------------------------

namespace {

// A program's table built from "#var" lines, inside a program object made without GL.
struct TableShader {
  _sShaderConstantTable vertex, pixel;
};

const Param* slot(const _sShaderConstantTable& t, uint32_t id) { return t.getSlot(id); }

// Returns the first write to the register since the list was last cleared, or an empty vector if
// there was none. Clear g_uploads between steps, or an older value will answer for a newer one.
std::vector<float> sentTo(uint32_t index) {
  for (auto& r : registers())
    if (r.first == index) return r.second;
  return {};
}

}  // namespace

TEST(ShaderConstantLoadTest, GroupsFollowTheTables) {
  _sShaderConstant k;
  _sShaderConstantTable v;
  // Registers are numbered so that one tells which constant was sent. vUVOffset1 is left out on
  // purpose to make a gap between offsets 0 and 2.
  std::string text =
      "#var float4 vUVOffset0 :  : c[0] : 1 : 1\n"
      "#var float4 vUVOffset2 :  : c[1] : 1 : 1\n"
      "#var float4 vUVScale0 :  : c[2] : 1 : 1\n"
      "#var float4 aHalfVector[0] :  : c[3] : 1 : 1\n"
      "#var float4 aSpecularColor[0] :  : c[4] : 1 : 1\n"
      "#var float4 aSpecularColor[1] :  : c[5] : 1 : 1\n"
      "#var float4 aSpecularColor[2] :  : c[6] : 1 : 1\n"
      "#var float4 aSpecularColor[3] :  : c[7] : 1 : 1\n"
      "#var float4 aSpecularColor[4] :  : c[8] : 1 : 1\n"
      "#var float4 aSpecularColor[5] :  : c[9] : 1 : 1\n"
      "#var float4 sMaxInfluence :  : c[10] : 1 : 1\n"
      "#var float4x4 mtxWorldViewProj :  : c[11], 4 : 1 : 1\n";
  // 120 elements at registers 20 to 139, room for 40 matrices of three rows.
  for (int i = 0; i < 120; ++i)
    text += "#var float4 aVertexBlend[" + std::to_string(i) + "] :  : c[" + std::to_string(20 + i) + "] : 9 : 1\n";
  v.initialize(text.c_str(), true);
  RecordingUploads rec(false, true);

  // UV chain stops at the gap (1 missing); scales go out on their own.
  k.aTextureUVOffset[0] = {0.25f, 0.5f, 0, 0};
  // Offsets add up: 0.25 + 0.25 = 0.5 and 0.5 + 0.25 = 0.75. Scales multiply: 2 * 0.5 = 1 and 3 *
  // 2 = 6. The last two components are sent as zero.
  k.aAnimUVOffset[0] = {0.25f, 0.25f, 0, 0};
  k.aTextureUVScale[0] = {2, 3, 1, 1};
  k.aAnimUVScale[0] = {0.5f, 2, 1, 1};
  // The pixel table is null here and in the calls below, so the load functions have to cope with a
  // missing one.
  k.execUVAnim(&v, nullptr);
  EXPECT_EQ(sentTo(0), (std::vector<float>{0.5f, 0.75f, 0, 0}));
  EXPECT_TRUE(sentTo(1).empty()) << "vUVOffset2 is behind the gap";
  EXPECT_EQ(sentTo(2), (std::vector<float>{1, 6, 0, 0}));

  // Light lists: below sLightNumber the products, then zeros, and beyond four lights zeros.
  g_uploads.clear();
  // With one light, element 0 gets the product of material and light, 0.5 * {1, 0.5, 0.25}, and w
  // is 0 although both inputs have w = 1.
  k.sLightNumber = 1;
  k.vMaterialSpecular = {0.5f, 0.5f, 0.5f, 1};
  for (auto& s : k.aLightSpecular) s = {1, 0.5f, 0.25f, 1};
  k.vCameraDirection = {0, 0, 1, 0};
  k.aLightDirection[0] = {0, 0, -1, 1};
  k.execLight(&v, nullptr);
  EXPECT_EQ(sentTo(4), (std::vector<float>{0.5f, 0.25f, 0.125f, 0}));
  // Registers 5 to 7 belong to lights 1 to 3, which are switched off, and 8 and 9 lie past the
  // fourth light. They must be written as zeros; skipping them would leave the values of an
  // earlier draw in place.
  for (uint32_t r = 5; r <= 9; ++r) EXPECT_EQ(sentTo(r), (std::vector<float>{0, 0, 0, 0})) << r;
  // The half vector of a light opposite the camera: (1, 0, 0, 0).
  EXPECT_EQ(sentTo(3), (std::vector<float>{1, 0, 0, 0}));

  // Skinning: 40 matrices against 120 elements: 120 vectors; sMaxInfluence always.
  g_uploads.clear();
  // Three rows for a matrix: 40 * 3 = 120, exactly the size of the array in the table.
  k.sBlendMatrixNumber = 40;
  k.ulMaxInfluence = 4;
  // Tags a matrix with its own number in the w of its first row, so a register can be traced back
  // to its matrix.
  for (int m = 0; m < 40; ++m) k.aBlendMatrix[m].m[0][3] = static_cast<float>(m);
  k.execBlendMatrix(&v, nullptr);
  EXPECT_EQ(sentTo(10), (std::vector<float>{4, 1, 1, 1}));
  EXPECT_EQ(registers().size(), 1u + 120u);
  // Matrix 39 starts at register 20 + 3 * 39 = 137, and its tag arrives there in w.
  EXPECT_EQ(sentTo(20 + 3 * 39)[3], 39.0f);
  g_uploads.clear();
  k.sBlendMatrixNumber = 0;
  k.execBlendMatrix(&v, nullptr);
  EXPECT_EQ(registers().size(), 1u) << "no matrices, only sMaxInfluence";

  // 100 elements: 34 matrices copied, 100 vectors sent.
  _sShaderConstantTable v100;
  std::string t100;
  // 100 is not a multiple of three, so the last matrix fits only in part. This table also lacks
  // sMaxInfluence, which is why exactly 100 registers are expected.
  for (int i = 0; i < 100; ++i)
    t100 += "#var float4 aVertexBlend[" + std::to_string(i) + "] :  : c[" + std::to_string(i) + "] : 1 : 1\n";
  v100.initialize(t100.c_str(), true);
  g_uploads.clear();
  k.sBlendMatrixNumber = 40;
  k.execBlendMatrix(&v100, nullptr);
  EXPECT_EQ(registers().size(), 100u);
  // Vector 99 is the first row of matrix 33, as 33 * 3 = 99. The copy goes on to 102 vectors, but
  // two rows of that matrix are not sent.
  EXPECT_EQ(_sShaderConstant::s_aUpload[99].w, 33.0f) << "matrix 33 copied whole";
  // More matrices than the engine keeps never overrun the upload area.
  g_uploads.clear();
  // The count is far beyond the matrices held, yet the result must be the same 121 registers as
  // with 40.
  k.sBlendMatrixNumber = 1000;
  k.execBlendMatrix(&v, nullptr);
  EXPECT_EQ(registers().size(), 1u + 120u);

  // Screen offset adds 0.5 w to clip x and -0.5 w to clip y.
  g_uploads.clear();
  k.vScreenOffset = {0.5f, -0.5f};
  k.mtxProjection = _sMatrix44::unit;
  // With these two entries clip w becomes -z, so the offset shows up in the z column: 0.5 * -1 =
  // -0.5 in x and -0.5 * -1 = 0.5 in y. With w fixed at 1 it would move to the last column
  // instead.
  k.mtxProjection.m[3][2] = -1;
  k.mtxProjection.m[3][3] = 0;
  k.execWorldViewProjection(&v, nullptr);
  // The matrix starts at register 11, so column 2 is register 13.
  const std::vector<float> col2 = sentTo(13);  // column 2 of the product
  ASSERT_EQ(col2.size(), 4u);
  EXPECT_EQ(col2[0], -0.5f);
  EXPECT_EQ(col2[1], 0.5f);
  EXPECT_EQ(col2[3], -1.0f);

  // A table with no engine constant receives nothing.
  _sShaderConstantTable none;
  none.initialize("#var float4 vMine :  : c[0] : 1 : 1\n", true);
  g_uploads.clear();
  // A nonzero count gives the skinning load something to send, so that silence is due to the table
  // and not to a lack of matrices.
  k.sBlendMatrixNumber = 3;
  for (auto f : {&_sShaderConstant::execCamera, &_sShaderConstant::execWorldViewProjection,
                 &_sShaderConstant::execLight, &_sShaderConstant::execUVAnim, &_sShaderConstant::execBlendMatrix,
                 &_sShaderConstant::execFog})
    (k.*f)(&none, &none);
  EXPECT_TRUE(g_uploads.empty());
  (void)slot;
}

// ---- Vertex declarations -------------------------------------------------------------------

TEST(VertexDeclarationTest, SlotsFromUsageAndType) {
  // The end marker is not counted as an element, so a list holding nothing else has length zero.
  const ZIRNVERTEXDECL empty[] = {ZIRNDECL_END()};
  _sVertexDeclarationBase e("empty", empty, 0);
  EXPECT_EQ(e.getElementNum(), 0u);
  _sVertexDeclaration eg(&e);
  // An offset of -1 marks an attribute slot that the declaration doesn't fill. Zero couldn't
  // serve, being a valid offset.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(eg.getDeclArray()[i].offset, -1);

  // The first number is the byte offset, the second the type and the last the usage. Usage picks
  // the slot: 0 goes to 0, 3 to 1, 7 to 2, 6 to 3, 10 to 8 and 1 to 9. The four elements with
  // usage 5 take slots 4 to 7 in the order they appear.
  const ZIRNVERTEXDECL ten[] = {
      {0, 2, 0, 0},  {12, 2, 0, 3}, {24, 2, 0, 7}, {36, 2, 0, 6}, {48, 2, 0, 5}, {60, 2, 0, 5},
      {72, 5, 0, 5}, {76, 5, 0, 5}, {80, 5, 0, 1}, {84, 4, 0, 10}, ZIRNDECL_END()};
  _sVertexDeclarationBase b("ten", ten, 88);
  EXPECT_EQ(b.getElementNum(), 10u);
  EXPECT_STREQ(b.getName(), "ten");
  _sVertexDeclaration g(&b);
  EXPECT_EQ(g.getStrideSize(), 88u);
  EXPECT_EQ(g.getElementNum(), 10u);
  struct Want {
    int slot, offset, components;
    uint32_t type;
    bool normalized;
  };
  // Type 2 becomes three floats and type 5 four plain bytes. Type 4 uses GL_BGRA in place of a
  // component count, which GL accepts for normalized unsigned bytes, hence the true in that row.
  const Want want[] = {{0, 0, 3, GL_FLOAT, false},          {1, 12, 3, GL_FLOAT, false},
                       {2, 24, 3, GL_FLOAT, false},         {3, 36, 3, GL_FLOAT, false},
                       {4, 48, 3, GL_FLOAT, false},         {5, 60, 3, GL_FLOAT, false},
                       {6, 72, 4, GL_UNSIGNED_BYTE, false}, {7, 76, 4, GL_UNSIGNED_BYTE, false},
                       {9, 80, 4, GL_UNSIGNED_BYTE, false}, {8, 84, GL_BGRA, GL_UNSIGNED_BYTE, true}};
  for (const Want& w : want) {
    const auto& s = g.getDeclArray()[w.slot];
    EXPECT_EQ(s.offset, w.offset) << w.slot;
    EXPECT_EQ(s.components, w.components) << w.slot;
    EXPECT_EQ(s.type, w.type) << w.slot;
    EXPECT_EQ(s.normalized, w.normalized) << w.slot;
  }
  for (int i = 10; i < 16; ++i) EXPECT_EQ(g.getDeclArray()[i].offset, -1) << i;

  // Colour first still fills slot 8; normalized shorts; a blend weight anywhere fills 9.
  const ZIRNVERTEXDECL odd[] = {{0, 4, 0, 10}, {4, 10, 0, 1}, {12, 2, 0, 0}, ZIRNDECL_END()};
  // Slots follow usage and not position in the list: here the element with usage 0 stands last, at
  // offset 12, and still has to fill slot 0.
  _sVertexDeclarationBase ob("odd", odd, 24);
  _sVertexDeclaration og(&ob);
  EXPECT_EQ(og.getDeclArray()[8].offset, 0);
  EXPECT_EQ(og.getDeclArray()[9].offset, 4);
  EXPECT_EQ(og.getDeclArray()[9].type, static_cast<uint32_t>(GL_SHORT));
  EXPECT_TRUE(og.getDeclArray()[9].normalized);
  EXPECT_EQ(og.getDeclArray()[0].offset, 12);

  _sVertexDeclaration none;
  EXPECT_STREQ(none.getName(), "UNNAME");
  EXPECT_EQ(none.getStrideSize(), 0u);
  // Without a list the element array is null, but the name is still a readable string.
  _sVertexDeclarationBase d;
  EXPECT_STREQ(d.getName(), "UNNAME");
  EXPECT_EQ(d.getDeclArray(), nullptr);
  // The end offset is all 32 bits set, compared as such.
  EXPECT_EQ(ZIRNVERTEXDECL(ZIRNDECL_END()).offset, 0xFFFFFFFFu);
}

// ---- Define lists, the compile buffer and the cache ----------------------------------------

namespace {

// The lists end with a null pointer, which is the sole mark of their length.
std::vector<std::string> lines(const char** list) {
  std::vector<std::string> out;
  for (; *list != nullptr; ++list) out.push_back(*list);
  return out;
}

class ShaderCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A new tree for each test, because the tests rewrite includes, sources and times in it.
    base_ = shader_test::freshShaderTree();
    ASSERT_FALSE(base_.empty());
    ASSERT_TRUE(work_.made());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    // "err.cg" goes to the current folder, so the test moves into a folder of its own. That
    // setting belongs to the whole process, which is why the old path is kept for TearDown.
    ASSERT_EQ(chdir(work_.path().c_str()), 0);  // "err.cg" goes here
    manager_.initializeContext();
    // Set directly rather than through chooseProfile, so these tests don't depend on an extension
    // string.
    manager_.setProfiles(CG_PROFILE_ARBVP1, CG_PROFILE_ARBFP1);
    includeDir_ = base_ + "/shader/Cg/inc/";
    source_ = base_ + "/shader/Cg/vs/vs_T.cg";
    cache_ = base_ + "/shader/Cg/vs/vs_T.asm_gl";
  }
  void TearDown() override {
    manager_.terminate();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }
  // Compiles vs_T and writes its cache, as the load through the cache does.
  bool compileAndCache() {
    // The profile and the program are passed by address. On success the compiled text is taken
    // from the program and written next to the source.
    CGprofile profile = CG_PROFILE_ARBVP1;
    CGprogram program = nullptr;
    if (!manager_.compileShader(source_.c_str(), "main", manager_.getVertexShaderMacro(), includeDir_.c_str(),
                                includes(), &profile, &program))
      return false;
    return manager_.writeCompileShaderCode(source_.c_str(), cgGetProgramString(program, CG_COMPILED_PROGRAM));
  }
  bool cached() {
    // The text is handed over to the caller, who frees it with free. It stays null when there is
    // no usable cache, and freeing null does nothing.
    char* text = nullptr;
    uint32_t size = 0;
    const bool found = manager_.searchCompileShader(source_.c_str(), &text, &size, includeDir_.c_str(), includes());
    if (found) {
      // The size includes the terminating zero, so it is one more than the length of the file.
      EXPECT_EQ(size, readAll(cache_).size() + 1);
      EXPECT_EQ(std::string(text), readAll(cache_));
    }
    std::free(text);
    return found;
  }
  static const char** includes() { return const_cast<const char**>(_sShaderManager::aIncludeFileName); }

  std::string base_, includeDir_, source_, cache_, cwd_;
  vantortest::TempDir work_{"vantor-errcg-"};
  _sShaderManager manager_;
};

}  // namespace

TEST_F(ShaderCacheTest, DefineLists) {
  manager_.setProfiles(CG_PROFILE_VP30, CG_PROFILE_FP30);
  const auto v = lines(manager_.getVertexShaderMacro());
  // 18 lines: 2 common ones, then 7 vertex modes at 2 to 8 and 9 pixel modes at 9 to 17. Both
  // lists share this layout.
  ASSERT_EQ(v.size(), 18u);
  EXPECT_EQ(v[0], "#define\tMODE_CREATE_FROM_MEMORY\t(1)\n");
  EXPECT_EQ(v[1], "#define\tMODE_GL\t\t\t(1)\n");
  EXPECT_EQ(v[2], "#define\tMODE_VS_1_1\t(0)\n");
  EXPECT_EQ(v[5], "#define\tMODE_VP40\t(0)\n");
  EXPECT_EQ(v[6], "#define\tMODE_VP30\t(1)\n");
  EXPECT_EQ(v[8], "#define\tMODE_ARBVP1\t(0)\n");
  // A vertex compile still defines the pixel modes, as 0, so a shader can test them without
  // finding them undefined.
  for (size_t i = 9; i < 18; ++i) EXPECT_NE(v[i].find("\t(0)\n"), std::string::npos) << v[i];
  const auto f = lines(manager_.getPixelShaderMacro());
  ASSERT_EQ(f.size(), 18u);
  for (size_t i = 2; i < 9; ++i) EXPECT_NE(f[i].find("\t(0)\n"), std::string::npos);
  // The FP30 profile switches on two lines, its own and MODE_PS_1_2.
  EXPECT_EQ(f[10], "#define\tMODE_PS_1_2\t(1)\n");
  EXPECT_EQ(f[15], "#define\tMODE_FP30\t(1)\n");
  EXPECT_EQ(f[14], "#define\tMODE_FP40\t(0)\n");

  manager_.setProfiles(CG_PROFILE_ARBVP1, CG_PROFILE_ARBFP1);
  EXPECT_EQ(lines(manager_.getVertexShaderMacro())[8], "#define\tMODE_ARBVP1\t(1)\n");
  EXPECT_EQ(lines(manager_.getPixelShaderMacro())[17], "#define\tMODE_ARBFP1\t(1)\n");
  // An unknown profile leaves its own lines out.
  manager_.setProfiles(static_cast<CGprofile>(1), static_cast<CGprofile>(1));
  // Leaving out the 7 vertex modes gives 2 + 9 = 11 lines; leaving out the 9 pixel modes below
  // gives 2 + 7 = 9.
  EXPECT_EQ(lines(manager_.getVertexShaderMacro()).size(), 11u);
  EXPECT_EQ(lines(manager_.getPixelShaderMacro()).size(), 9u);
}

TEST_F(ShaderCacheTest, CachePathDerivation) {
  char out[256];
  ASSERT_TRUE(_sShaderManager::getCachePath("/a/vs_L_T.cg", out, sizeof out));
  EXPECT_STREQ(out, "/a/vs_L_T.asm_gl");
  // A path without an extension has nothing to replace and is refused.
  EXPECT_FALSE(_sShaderManager::getCachePath("/x/y", out, sizeof out));
  EXPECT_FALSE(_sShaderManager::getCachePath(nullptr, out, sizeof out));
  // Four bytes can't hold the result. The call must fail instead of returning a shortened path,
  // which could name another file.
  char tiny[4];
  EXPECT_FALSE(_sShaderManager::getCachePath("/a/vs.cg", tiny, sizeof tiny));
}

TEST_F(ShaderCacheTest, MissingStaleAndCurrent) {
  EXPECT_FALSE(cached()) << "no cache yet";
  ASSERT_TRUE(compileAndCache());
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  EXPECT_EQ(readAll(cache_).rfind("!!ARBvp1.0", 0), 0u);
  // The cache is written under a ".tmp" name first; after success that name must be gone.
  EXPECT_FALSE(exists(cache_ + ".tmp"));
  // Explicit times make the comparisons exact, with no waiting and no dependence on the clock.
  const time_t t = 1700000000;
  // The includes were just created and carry the current time. Left so, they would be newer than t
  // and make the cache stale before the source is even compared.
  for (const char** inc = includes(); *inc != nullptr; ++inc) setTime(includeDir_ + *inc, t - 100);
  setTime(cache_, t);
  setTime(source_, t);  // equal times keep the cache
  EXPECT_TRUE(cached());
  setTime(source_, t + 10);
  EXPECT_FALSE(cached()) << "stale source";
  setTime(source_, t - 10);
  EXPECT_TRUE(cached());
  // One newer include is enough to reject the cache, though the source is still older: t + 5
  // against t.
  setTime(includeDir_ + "zirn_shd_tex.cg", t + 5);
  EXPECT_FALSE(cached()) << "stale include";
  setTime(cache_, t + 6);
  EXPECT_TRUE(cached()) << "touching the cache makes it current again";
  int32_t order = 7;
  EXPECT_TRUE(manager_.checkFileUpdate(source_.c_str(), cache_.c_str(), &order));
  // -1 means the first file is older than the second: the source stands at t - 10 and the cache at
  // t + 6.
  EXPECT_EQ(order, -1);
  EXPECT_FALSE(manager_.checkFileUpdate("/nonexistent", cache_.c_str(), &order));
  // A failed check must also reset the result to 0, so the -1 from the call before can't be
  // mistaken for an answer.
  EXPECT_EQ(order, 0);
}

TEST_F(ShaderCacheTest, UnwritableFolderKeepsTheProgram) {
  // A folder standing where the file is written stops the write, whoever runs the test.
  ASSERT_EQ(mkdir((cache_ + ".tmp").c_str(), 0755), 0);
  CGprofile profile = CG_PROFILE_ARBVP1;
  CGprogram program = nullptr;
  EXPECT_TRUE(manager_.compileShader(source_.c_str(), "main", manager_.getVertexShaderMacro(), includeDir_.c_str(),
                                     includes(), &profile, &program));
  ASSERT_NE(program, nullptr);
  EXPECT_FALSE(manager_.writeCompileShaderCode(source_.c_str(), cgGetProgramString(program, CG_COMPILED_PROGRAM)));
  EXPECT_TRUE(cgIsProgram(program)) << "the program stays in use";
  // The failed write happens on the temporary name, so no partial cache appears under the real
  // one.
  EXPECT_FALSE(exists(cache_));
}

TEST_F(ShaderCacheTest, FailedCompileWritesErrCg) {
  const std::string bad = base_ + "/shader/Cg/vs/bad.cg";
  std::ofstream(bad) << "// no program here\nMOV a, b;\n";
  CGprofile profile = CG_PROFILE_ARBVP1;
  // Starts as a non-null dummy, so the null below proves that the failing call cleared it. The
  // dummy is never dereferenced.
  CGprogram program = reinterpret_cast<CGprogram>(1);
  const char** defines = manager_.getVertexShaderMacro();
  EXPECT_FALSE(manager_.compileShader(bad.c_str(), "main", defines, includeDir_.c_str(), includes(), &profile, &program));
  EXPECT_EQ(program, nullptr);
  const std::string err = readAll(work_.file("err.cg"));
  std::istringstream in(err);
  std::string line;
  std::vector<std::string> got;
  while (std::getline(in, line)) got.push_back(line);
  // Fatal on purpose: the lines below index up to 7 and would read past a shorter file.
  ASSERT_GT(got.size(), 8u);
  EXPECT_EQ(got[1], "//                 This file was generated by zirnSDK2.                      ");
  EXPECT_EQ(got[3], "//   orig src: " + bad + " ");
  EXPECT_EQ(got[5], "");
  EXPECT_EQ(got[6], "");
  // getline strips the newline that a define string carries, so it is put back for the comparison.
  // The defines begin right after the two empty lines.
  EXPECT_EQ(got[7] + "\n", std::string(defines[0]));
  EXPECT_NE(err.find("MOV a, b;\n"), std::string::npos);
  EXPECT_NE(err.find("//#version 20050712"), std::string::npos);
  // The vertex text under the fragment profile is refused too.
  std::remove(work_.file("err.cg").c_str());
  // "err.cg" was removed just above, so finding it again shows that this second failure wrote it.
  CGprofile fp = CG_PROFILE_ARBFP1;
  EXPECT_FALSE(manager_.compileShader(source_.c_str(), "main", defines, includeDir_.c_str(), includes(), &fp, &program));
  EXPECT_TRUE(exists(work_.file("err.cg")));
}

TEST_F(ShaderCacheTest, ForeignVersionFailsWithoutErrCg) {
  struct Case {
    const char* head;
    bool compiles;
  };
  // A number other than 20050712 is refused, while 0, a missing number or no version line at all
  // passes. Blanks and a tab before the number are skipped.
  for (const Case c : {Case{"//#version 1\n", false}, Case{"//#version \t20050712\n", true},
                       Case{"//#version 0\n", true}, Case{"// no version line\n", true},
                       Case{"//#version 0x20050713\n", false}, Case{"//#version", true}}) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // compile reads it.
    std::ofstream(includeDir_ + "zirn_shd_base.cg") << c.head;
    std::remove(work_.file("err.cg").c_str());
    CGprofile profile = CG_PROFILE_ARBVP1;
    CGprogram program = nullptr;
    EXPECT_EQ(manager_.compileShader(source_.c_str(), "main", manager_.getVertexShaderMacro(), includeDir_.c_str(),
                                     includes(), &profile, &program),
              c.compiles)
        << c.head;
    // A version mismatch stops the compile without a dump, unlike program text that is refused.
    EXPECT_FALSE(exists(work_.file("err.cg"))) << c.head;
  }
  // A missing include or source fails without "err.cg" as well.
  CGprofile profile = CG_PROFILE_ARBVP1;
  CGprogram program = nullptr;
  // The include list ends with null like the define lists; without it the reader would run on past
  // the array.
  const char* missing[] = {"nope.cg", nullptr};
  EXPECT_FALSE(manager_.compileShader(source_.c_str(), "main", nullptr, includeDir_.c_str(), missing, &profile, &program));
  EXPECT_FALSE(manager_.compileShader((base_ + "/none.cg").c_str(), "main", nullptr, includeDir_.c_str(), includes(),
                                      &profile, &program));
  EXPECT_FALSE(exists(work_.file("err.cg")));
}

TEST_F(ShaderCacheTest, BufferHoldsSourcesAboveOneMebibyte) {
  // Sources together larger than the nominal buffer still compile whole.
  const std::string big = base_ + "/shader/Cg/vs/big.cg";
  {
    // The inner block closes the stream, so the whole file is written out before it is compiled.
    std::ofstream out(big);
    // A comment line of 1,200,000 characters passes the 1,048,576 of a mebibyte on its own. The
    // program comes after it, so a buffer cut at that size would lose the header and the compile
    // would fail.
    out << std::string(1200000, '/') << "\n!!ARBvp1.0\nMOV result.position, vertex.attrib[0];\nEND\n";
  }
  CGprofile profile = CG_PROFILE_ARBVP1;
  CGprogram program = nullptr;
  EXPECT_TRUE(manager_.compileShader(big.c_str(), "main", manager_.getVertexShaderMacro(), includeDir_.c_str(),
                                     includes(), &profile, &program));
}

TEST(ShaderPathTest, BaseDirectoryFromTheEnvironment) {
  const char* saved = std::getenv("ZUVO_DIR");
  // Copied at once, because changing the environment may invalidate the pointer that getenv
  // returned.
  const std::string keep = saved != nullptr ? saved : "";
  setenv("ZUVO_DIR", "/some/where", 1);
  EXPECT_STREQ(_sShaderManager::getShaderFilePath(), "/some/where");
  unsetenv("ZUVO_DIR");
  EXPECT_STREQ(_sShaderManager::getShaderFilePath(), "") << "unset: the root of the file system";
  // A variable that was not set to begin with stays unset; setting it to an empty string would be
  // a different state.
  if (saved != nullptr) setenv("ZUVO_DIR", keep.c_str(), 1);
}

TEST(ShaderObjectTest, NamesAreCutToTheirFields) {
  const std::string longName(400, 'n');
  _sShader s(3, longName.c_str(), nullptr, nullptr);
  // 400 characters are cut to 255, which with the terminating zero makes 256 bytes.
  EXPECT_EQ(std::strlen(s.getName()), 255u);
  EXPECT_EQ(s.getID(), 3u);
  EXPECT_EQ(s.getConstantCallbackProc(), nullptr);
  static int called = 0;
  // The callback and its data pointer are stored together and read back here; the callback itself
  // isn't run.
  s.setConstantCallback([](void* d) { called += *static_cast<int*>(d); }, &called);
  EXPECT_NE(s.getConstantCallbackProc(), nullptr);
  EXPECT_EQ(s.getConstantCallbackData(), &called);
  _sVertexShader v(1, longName.c_str(), nullptr);
  EXPECT_EQ(std::strlen(v.getName()), 255u);
  EXPECT_EQ(v.getProgramID(), 0u);
  EXPECT_EQ(v.getShaderConstTable(), nullptr);
  // The attribute entries of a shader with no program must start out as zero.
  for (const auto& e : v.getVertexAttr()->entry) EXPECT_EQ(e.size + e.unused + e.index, 0);
  EXPECT_EQ(sizeof(ZIRNVERTEXDECL), 16u);
  // Five fields of four bytes with no padding; the braced records in the table tests fill them in
  // order.
  EXPECT_EQ(sizeof(Param), 20u);
}

TEST(ShaderManagerTest, BaseSettersAcceptEveryName) {
  _sShaderManager m;
  // Called through the base class, so the setters are exercised the way code that knows only the
  // base would use them.
  _sShaderManagerBase& b = m;
  const long i = 3;
  const float f = 1;
  EXPECT_TRUE(b.setInt("anything", &i));
  EXPECT_TRUE(b.setFloat("x", &f));
  // Null values are accepted as well, so these setters must return true without reading through
  // the pointer.
  EXPECT_TRUE(b.setVector("x", nullptr));
  EXPECT_TRUE(b.setMatrix34("x", nullptr));
  EXPECT_TRUE(b.setMatrix44("x", nullptr));
  EXPECT_EQ(b.getShaderByDesc(0x2), nullptr) << "no shaders yet";
  b.loadShader(nullptr);  // does nothing
  EXPECT_EQ(m.getVertexDeclarationNumber(), 0u);
  EXPECT_EQ(m.getVertexDeclarationByID(0), nullptr);
  // The refused shader must leave no half-made entry behind: the count stays at 0 and id 0 still
  // finds nothing.
  EXPECT_FALSE(m.addShader("s", "vs", "ps_C"));
  EXPECT_EQ(m.getShaderNumber(), 0u);
  EXPECT_EQ(m.getShaderByID(0), nullptr);
}
