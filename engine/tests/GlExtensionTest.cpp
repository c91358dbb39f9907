// The driver records: one table from driver strings and exported names to flags, through a
// fake driver (no display), and the answers of the tests' Mesa under Xvfb.
// gtest before Xlib, whose macros (None, Bool) collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/tests/TestDisplay.h"
#include "engine/window/WinProc.h"

namespace {

// What the fake driver answers.
struct Driver {
  std::set<std::string> exported;  // names glXGetProcAddressARB knows
  // When set, exported is not consulted, so a found address says nothing about support; only the
  // version and the extension strings can then turn a group down.
  bool resolveEverything = false;  // Mesa: an address for any name at all
  std::string version = "1.1";
  std::string extensions;
  std::string glx;  // the screen's GLX string
  bool hasGLX = true;
  // Differs from the 1 that the record holds when it never asks, so a test can tell an answered
  // query from a skipped one.
  int32_t maxUnits = 4;
  int32_t anisotropyLevel = 1;
  float anisotropy = 1.0f;
  // Integer queries, light model calls and enables are logged in order; string, address and float
  // queries leave no trace here.
  std::vector<std::string> calls;  // the GL state calls it received
};

Driver g_driver;
// A std::map keeps its elements in place while others are inserted, so an address handed out stays
// valid and stays the same for its name across several fills. Nothing clears the map between
// tests.
std::map<std::string, char> g_addresses;  // one distinct address per name

// Both lookups build a std::string from name, so a null name must be stopped before it gets here.
// The result points at a char, not at code: tests may compare it but must not call it.
void* fakeProc(const char* name) {
  if (!g_driver.resolveEverything && g_driver.exported.count(name) == 0) return nullptr;
  return &g_addresses[name];
}
const char* fakeString(uint32_t name) {
  switch (name) {
    case GL_VERSION: return g_driver.version.c_str();
    // The pointer reaches into g_driver and goes stale when the string is assigned again, so tests
    // set the strings first and fill the record afterwards.
    case GL_EXTENSIONS: return g_driver.extensions.c_str();
    case GL_VENDOR: return "fake";
    case GL_RENDERER: return "fake";
    default: return nullptr;
  }
}
void fakeIntegerv(uint32_t name, int32_t* value) {
  // Logged before the name is looked at, so a query the fake does not answer is recorded too. For
  // such a query *value keeps what the caller put there.
  g_driver.calls.push_back("getIntegerv " + std::to_string(name));
  if (name == GL_MAX_TEXTURE_UNITS_ARB) *value = g_driver.maxUnits;
  if (name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) *value = g_driver.anisotropyLevel;
}
void fakeFloatv(uint32_t name, float* value) {
  if (name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) *value = g_driver.anisotropy;
}
// Null stands for having no GLX string at all, which is a different case from a screen with an
// empty string.
const char* fakeGLX() { return g_driver.hasGLX ? g_driver.glx.c_str() : nullptr; }
void fakeLightModeli(uint32_t name, int32_t value) {
  // Tests rebuild this exact text, name and value in decimal with single blanks, so a change of
  // format here must be made in their expectations too.
  g_driver.calls.push_back("lightModeli " + std::to_string(name) + " " + std::to_string(value));
}
void fakeEnable(uint32_t capability) { g_driver.calls.push_back("enable " + std::to_string(capability)); }

// The initialisers are positional and follow the member order of glh_driver. The seven functions
// have different signatures, so a swapped pair would not compile. The table has static storage
// because glh_setDriver receives its address.
const zirn::glh_driver kFakeDriver = {fakeProc, fakeString, fakeIntegerv, fakeFloatv, fakeGLX, fakeLightModeli, fakeEnable};

// Shares the map with fakeProc, so equality means the record holds the address for exactly this
// name. A name not looked up before gets a new address, which matches no stored pointer.
void* addressOf(const char* name) { return &g_addresses[name]; }
template <typename F>
void* asVoid(F proc) {
  // Converting a function pointer to void* is only conditionally supported in C++; platforms with
  // GLX and glXGetProcAddressARB permit it. The template spares a cast for each entry point type.
  return reinterpret_cast<void*>(proc);
}

class GlExtensionTable : public ::testing::Test {
protected:
  void SetUp() override {
    // Every test starts from the defaults above, so it sets only what it varies. Changing a
    // default can therefore change tests that do not mention it.
    g_driver = Driver();
    zirn::glh_setDriver(&kFakeDriver);
  }
  void TearDown() override {
    // Detaches the fake so that later tests, among them those on a real display, do not get their
    // answers from it.
    zirn::glh_setDriver(nullptr);
    // Filling a record also selects _sRender::wrap_table, which is static and outlives the record.
    _sRender::resetForTest();
  }
  // A fresh record filled from the fake driver.
  static zirn::glh_helper& fill() {
    // One record is alive at a time. The next fill() deletes it, so a reference from an earlier
    // call must not be used after that.
    static zirn::glh_helper* record = nullptr;
    delete record;
    // A new object for each fill keeps flags and entry points of the previous case from leaking
    // into this one.
    record = new zirn::glh_helper;
    record->init_extensions();
    return *record;
  }
};

// The extension string of the tests' Mesa (llvmpipe, GL 4.5 compatibility), the part the
// record looks at, and the screen string of Xvfb.
const char* const kMesaExtensions =
    "GL_ARB_multisample GL_EXT_abgr GL_EXT_bgra GL_EXT_blend_color GL_EXT_blend_minmax GL_EXT_blend_subtract "
    "GL_EXT_copy_texture GL_EXT_polygon_offset GL_EXT_subtexture GL_EXT_texture_object GL_EXT_vertex_array "
    "GL_EXT_compiled_vertex_array GL_EXT_texture GL_EXT_texture3D GL_IBM_rasterpos_clip GL_ARB_point_parameters "
    "GL_EXT_draw_range_elements GL_EXT_packed_pixels GL_EXT_point_parameters GL_EXT_rescale_normal "
    "GL_EXT_separate_specular_color GL_EXT_texture_edge_clamp GL_SGIS_generate_mipmap "
    "GL_SGIS_texture_border_clamp GL_SGIS_texture_edge_clamp GL_SGIS_texture_lod GL_ARB_framebuffer_sRGB "
    "GL_ARB_multitexture GL_EXT_framebuffer_sRGB GL_IBM_multimode_draw_arrays GL_IBM_texture_mirrored_repeat "
    "GL_ARB_texture_cube_map GL_ARB_texture_env_add GL_ARB_transpose_matrix GL_EXT_blend_func_separate "
    "GL_EXT_fog_coord GL_EXT_multi_draw_arrays GL_EXT_secondary_color GL_EXT_texture_env_add "
    "GL_EXT_texture_filter_anisotropic GL_EXT_texture_lod_bias GL_INGR_blend_func_separate GL_NV_blend_square "
    "GL_NV_light_max_exponent GL_NV_texgen_reflection GL_NV_texture_env_combine4 GL_ARB_texture_compression "
    "GL_ARB_texture_border_clamp GL_ARB_texture_env_combine GL_ARB_window_pos GL_ARB_depth_texture "
    "GL_ARB_shadow GL_ARB_texture_mirrored_repeat GL_ARB_vertex_program GL_ARB_fragment_program "
    "GL_ARB_occlusion_query GL_ARB_vertex_buffer_object GL_ARB_shader_objects GL_ARB_vertex_shader "
    "GL_ARB_fragment_shader GL_ARB_texture_non_power_of_two GL_ARB_point_sprite GL_ARB_draw_buffers "
    "GL_ARB_texture_rectangle GL_ARB_color_buffer_float GL_ARB_half_float_pixel GL_ARB_texture_float "
    "GL_ARB_pixel_buffer_object GL_EXT_blend_equation_separate GL_EXT_framebuffer_object "
    "GL_EXT_packed_depth_stencil GL_EXT_framebuffer_blit GL_EXT_framebuffer_multisample GL_EXT_timer_query "
    "GL_EXT_gpu_program_parameters GL_NV_half_float GL_NV_primitive_restart GL_ARB_framebuffer_object "
    "GL_ARB_half_float_vertex GL_ARB_timer_query GL_NV_conditional_render";
// Names SGIX_fbconfig and SGIX_pbuffer but neither SGI_swap_control nor SGI_video_sync, which
// decides the four GLX flags expected of it below.
const char* const kXvfbScreen =
    "GLX_ARB_create_context GLX_ARB_fbconfig_float GLX_ARB_get_proc_address GLX_ARB_multisample "
    "GLX_EXT_texture_from_pixmap GLX_EXT_visual_info GLX_MESA_copy_sub_buffer GLX_SGIS_multisample "
    "GLX_SGIX_fbconfig GLX_SGIX_pbuffer GLX_SGIX_visual_select_group GLX_SGI_make_current_read";

}  // namespace

TEST_F(GlExtensionTable, ExtensionsAreSubstringsOfTheString) {
  struct Case {
    const char* extensions;
    bool envAdd;
    bool cubeMap;
    bool textureFloat;
  };
  // Either the ARB or the EXT name is enough for env_add, and the EXT name serves for cube maps.
  // The last row is one letter short of the full name, so the search finds nothing.
  const Case cases[] = {
      {"", false, false, false},
      {"GL_ARB_texture_env_add", true, false, false},
      {"GL_EXT_texture_env_add GL_EXT_texture_cube_map", true, true, false},
      // strstr: a longer name that holds the name counts as well.
      {"GL_ARB_texture_env_addition GL_ATI_texture_float_x", true, false, true},
      {"GL_ARB_texture_env_ad", false, false, false},
  };
  for (const Case& c : cases) {
    g_driver.extensions = c.extensions;
    const zirn::glh_helper& gl = fill();
    EXPECT_EQ(gl.is_texture_env_add, c.envAdd) << c.extensions;
    EXPECT_EQ(gl.is_texture_cube_map, c.cubeMap) << c.extensions;
    EXPECT_EQ(gl.is_texture_float, c.textureFloat) << c.extensions;
  }
  // A null on either side counts as not found and must not reach strstr, which requires two valid
  // strings.
  EXPECT_FALSE(zirn::glh_helper::hasExtension(nullptr, "GL_ARB_shadow"));
  EXPECT_FALSE(zirn::glh_helper::hasExtension("GL_ARB_shadow", nullptr));
}

TEST_F(GlExtensionTable, WrapTableFollowsBorderClampWithItsBlankAndMirroredRepeat) {
  struct Case {
    const char* extensions;
    const uint32_t* table;
  };
  // Two independent findings, border clamp and mirrored repeat, select one of four tables. Rows
  // four and five hold the same two names in swapped order: with border clamp first it lacks the
  // leading blank and only mirroring counts; with it second both count.
  const Case cases[] = {
      {"", _sRender::wrap_tableNormal},
      {"GL_X GL_ARB_texture_border_clamp", _sRender::wrap_tableWithBorder},
      // The very first entry has no blank before it: no border clamping.
      {"GL_ARB_texture_border_clamp GL_X", _sRender::wrap_tableNormal},
      {"GL_ARB_texture_border_clamp GL_ARB_texture_mirrored_repeat", _sRender::wrap_tableWithMirror},
      {"GL_ARB_texture_mirrored_repeat GL_ARB_texture_border_clamp", _sRender::wrap_tableWithMirrorAndBorder},
  };
  for (const Case& c : cases) {
    g_driver.extensions = c.extensions;
    fill();
    // Compares table addresses, not contents, so two tables with equal entries would still be told
    // apart.
    EXPECT_EQ(_sRender::wrap_table, c.table) << c.extensions;
  }
  // Spot checks of the entries that differ between tables: index 1 can become mirrored, index 3
  // the border mode, and index 2 goes from GL_CLAMP to GL_CLAMP_TO_EDGE in the fullest table.
  EXPECT_EQ(_sRender::wrap_tableNormal[2], static_cast<uint32_t>(GL_CLAMP));
  EXPECT_EQ(_sRender::wrap_tableWithMirror[1], static_cast<uint32_t>(GL_MIRRORED_REPEAT));
  EXPECT_EQ(_sRender::wrap_tableWithBorder[3], static_cast<uint32_t>(GL_CLAMP_TO_BORDER));
  EXPECT_EQ(_sRender::wrap_tableWithMirrorAndBorder[2], static_cast<uint32_t>(GL_CLAMP_TO_EDGE));
}

TEST_F(GlExtensionTable, AnisotropyIsRecordedWithTheStringAndOnlyAboveOne) {
  struct Case {
    const char* extensions;
    float maximum;
    int32_t level;
    bool flag;
    float recorded;
    int32_t recordedLevel;
  };
  // A maximum of 1 means no anisotropic filtering beyond the ordinary, so the flag stays off even
  // with the string present. In the last row the driver would answer 16, and the recorded 1 shows
  // that the answer was not taken.
  const Case cases[] = {
      {"GL_EXT_texture_filter_anisotropic", 1.0f, 1, false, 1.0f, 1},
      {"GL_EXT_texture_filter_anisotropic", 16.0f, 16, true, 16.0f, 16},
      {"", 16.0f, 16, false, 1.0f, 1},  // not asked without the string
  };
  for (const Case& c : cases) {
    g_driver.extensions = c.extensions;
    // The fake answers the same limit separately as a float and as an integer, so both are set to
    // agree.
    g_driver.anisotropy = c.maximum;
    g_driver.anisotropyLevel = c.level;
    const zirn::glh_helper& gl = fill();
    EXPECT_EQ(gl.is_texture_filter_anisotropic, c.flag) << c.maximum;
    EXPECT_EQ(gl.max_anisotropy, c.recorded) << c.maximum;
    EXPECT_EQ(gl.max_anisotropy_level, c.recordedLevel) << c.maximum;
  }
}

TEST_F(GlExtensionTable, SuffixSearchTakesTheOfferedNameAndExactLookupRefusesSuffixes) {
  // Both exported and GL_EXT_blend_color named: the EXT entry point.
  g_driver.exported = {"glBlendColorEXT", "glBlendColor"};
  g_driver.extensions = "GL_EXT_blend_color";
  // At 1.4 the plain name would qualify as well, so the result shows which of two acceptable names
  // is preferred.
  g_driver.version = "1.4";
  {
    const zirn::glh_helper& gl = fill();
    EXPECT_TRUE(gl.is_blend_color);
    EXPECT_EQ(asVoid(gl.glBlendColor), addressOf("glBlendColorEXT"));
  }
  // Only the plain name, core in 1.4.
  g_driver.exported = {"glBlendColor"};
  // With no extension named, only the version can justify the entry point.
  g_driver.extensions = "";
  {
    const zirn::glh_helper& gl = fill();
    EXPECT_TRUE(gl.is_blend_color);
    EXPECT_EQ(asVoid(gl.glBlendColor), addressOf("glBlendColor"));
  }
  // An EXT name whose extension is not named does not count, nor a plain name not yet core.
  g_driver.exported = {"glBlendColorEXT", "glBlendColor"};
  // Both names still resolve, but 1.2 is below 1.4 and the extension string is empty, so neither
  // has a ground to be taken. The pointer must stay null along with the flag.
  g_driver.version = "1.2";
  {
    const zirn::glh_helper& gl = fill();
    EXPECT_FALSE(gl.is_blend_color);
    EXPECT_EQ(gl.glBlendColor, nullptr);
  }

  // glActiveTextureARB alone: the exact lookup of the five multitexture names refuses it, and
  // the unit count is never asked.
  g_driver.exported = {"glActiveTextureARB", "glClientActiveTexture", "glMultiTexCoord2f", "glMultiTexCoord2fv",
                       "glMultiTexCoord3f"};
  // String and version both speak for multitexture here, which leaves the missing plain
  // glActiveTexture as the one reason for refusal.
  g_driver.extensions = "GL_ARB_multitexture";
  g_driver.version = "1.3";
  // Drops the log of the earlier fills, so the loop below judges only the next one.
  g_driver.calls.clear();
  {
    const zirn::glh_helper& gl = fill();
    EXPECT_FALSE(gl.is_multitexture);
    // The fake would have answered 4; 1 is the value kept when the question is not put.
    EXPECT_EQ(gl.max_texture_units, 1);
    EXPECT_EQ(gl.glActiveTexture, nullptr);
    for (const std::string& call : g_driver.calls) EXPECT_NE(call, "getIntegerv " + std::to_string(GL_MAX_TEXTURE_UNITS_ARB));
  }
  // Completes the five plain names. The ARB name stays exported and does no harm.
  g_driver.exported.insert("glActiveTexture");
  {
    const zirn::glh_helper& gl = fill();
    EXPECT_TRUE(gl.is_multitexture);
    EXPECT_EQ(gl.max_texture_units, 4);
    // term_extensions forgets the entry points and keeps the flags.
    zirn::glh_helper& record = fill();
    // The fill() just above deleted the record gl refers to, so from here on only record may be
    // read.
    record.term_extensions();
    // A set flag thus does not prove that the pointers are usable: after term_extensions they are
    // null while the flag still reads true.
    EXPECT_TRUE(record.is_multitexture);
    EXPECT_EQ(record.glActiveTexture, nullptr);
    EXPECT_EQ(record.glGenTextures, nullptr);
    EXPECT_EQ(record.glCompressedTexImage2D, nullptr);
  }
}

TEST_F(GlExtensionTable, LookupHandlesNullsAndLongNames) {
  // Any name resolves, so a null result below can come only from the length check and not from a
  // failed lookup.
  g_driver.resolveEverything = true;
  // A recognisable address that no lookup returns, so an untouched out can be told from one that
  // was written.
  void* out = &g_driver;
  zirn::sGLH_GET_EXTPROC_notype(&out, nullptr, true);
  EXPECT_EQ(out, static_cast<void*>(&g_driver));  // nothing happens
  // Passes by returning at all: with no place to store the result, the call must not write.
  zirn::sGLH_GET_EXTPROC_notype(nullptr, "glBindTexture", true);
  // The longest name accepted: 124 characters, three for a suffix and the terminator make 128. One
  // character more would need 129.
  const std::string longest(124, 'g');
  zirn::sGLH_GET_EXTPROC_notype(&out, longest.c_str());
  EXPECT_EQ(out, addressOf((longest + "ARB").c_str()));  // the suffix search tries ARB first
  const std::string tooLong(125, 'g');
  // The exact lookup appends no suffix, yet refuses the name too, so the limit applies to the bare
  // name. Unlike the null name above, this case overwrites out with null.
  zirn::sGLH_GET_EXTPROC_notype(&out, tooLong.c_str(), true);
  EXPECT_EQ(out, nullptr);
}

TEST_F(GlExtensionTable, NvidiaVersionDecidesVolatileTexturesAndIsPrinted) {
  struct Case {
    const char* version;
    const char* extensions;
    bool flag;
    const char* printed;
  };
  // The first two rows sit on either side of the limit, 96.62. 100.14 passes although 14 is below
  // 62, so the minor number counts only when the major ones are equal, and a comparison as text
  // would fail. A driver number that cannot be read becomes 0.0 and is still printed. The last row
  // sets the flag by extension alone and prints nothing.
  const Case cases[] = {
      {"2.1.2 NVIDIA 96.61", "", false, "NVIDIA 96.61"},
      {"2.1.2 NVIDIA 96.62", "", true, "NVIDIA 96.62"},
      {"2.1.2 NVIDIA 100.14", "", true, "NVIDIA 100.14"},
      {"2.1.2 NVIDIA x", "", false, "NVIDIA 0.0"},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", "", false, ""},
      {"4.5 Mesa", "GL_NVX_volatile_texture", true, ""},
  };
  for (const Case& c : cases) {
    g_driver.version = c.version;
    g_driver.extensions = c.extensions;
    // The line is printed while the record is filled, so capturing must begin before fill(). Each
    // capture is ended by GetCapturedStderr before the next pass starts another.
    testing::internal::CaptureStderr();
    const zirn::glh_helper& gl = fill();
    // Compares the whole of stderr, so a trailing newline or any other message during the fill
    // would fail the case.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.version;
    EXPECT_EQ(gl.is_volatile_texture, c.flag) << c.version;
  }
  // Major times ten plus minor: 2 * 10 + 1 = 21. The third part and the driver number play no
  // role.
  EXPECT_EQ(zirn::glh_helper::parseVersion("2.1.2 NVIDIA 96.61"), 21);
  EXPECT_EQ(zirn::glh_helper::parseVersion("4.5 (Compatibility Profile)"), 45);
  // Text without a leading number and a null pointer both give 0, which is lower than any real
  // version.
  EXPECT_EQ(zirn::glh_helper::parseVersion("OpenGL"), 0);
  EXPECT_EQ(zirn::glh_helper::parseVersion(nullptr), 0);
}

TEST_F(GlExtensionTable, ADriverThatResolvesEverythingGetsOnlyWhatItOffers) {
  g_driver.resolveEverything = true;
  g_driver.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
  g_driver.extensions = kMesaExtensions;
  g_driver.glx = kXvfbScreen;
  const zirn::glh_helper& gl = fill();
  // Unlike gl this is the global record, which fill() refills in place rather than replacing.
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;

  // Nothing defines glBindFramebufferARB; the EXT name is taken.
  EXPECT_TRUE(gl.is_framebuffer_object);
  EXPECT_EQ(asVoid(gl.glBindFramebuffer), addressOf("glBindFramebufferEXT"));
  EXPECT_EQ(asVoid(gl.glProgramString), addressOf("glProgramStringARB"));
  EXPECT_EQ(asVoid(gl.glUseProgramObject), addressOf("glUseProgramObjectARB"));
  EXPECT_EQ(asVoid(gl.glGenProgramsARB), addressOf("glGenProgramsARB"));  // never glGenProgramsARBARB
  EXPECT_EQ(asVoid(gl.glProgramEnvParameters4fv), addressOf("glProgramEnvParameters4fvEXT"));
  EXPECT_EQ(asVoid(gl.glBlendEquationSeparate), addressOf("glBlendEquationSeparateEXT"));
  EXPECT_EQ(asVoid(gl.glDrawBuffers), addressOf("glDrawBuffersARB"));

  struct Flag {
    const char* name;
    bool value;
    bool expected;
  };
  // The expectations cannot be read off the string alone: half_float_vertex is off although
  // GL_ARB_half_float_vertex is named and all its entry points would resolve. The name column
  // serves only the failure message.
  const Flag flags[] = {
      {"is_framebuffer_object", gl.is_framebuffer_object, true},
      {"is_packed_depth_stencil", gl.is_packed_depth_stencil, true},
      {"is_gpu_program_parameters", gl.is_gpu_program_parameters, true},
      {"is_shader_objects", gl.is_shader_objects, true},
      {"is_vertex_shader", gl.is_vertex_shader, true},
      {"is_fragment_shader", gl.is_fragment_shader, true},
      {"is_multitexture", gl.is_multitexture, true},
      {"is_blend_equation_separate", gl.is_blend_equation_separate, true},
      {"is_blend_func_separate", gl.is_blend_func_separate, true},
      {"is_occlusion_query", gl.is_occlusion_query, true},
      {"is_copy_texture", gl.is_copy_texture, true},
      {"is_framebuffer_blit", gl.is_framebuffer_blit, true},
      {"is_framebuffer_multisample", gl.is_framebuffer_multisample, true},
      {"is_query_object_int64", gl.is_query_object_int64, true},
      {"is_primitive_restart", gl.is_primitive_restart, true},
      {"is_texture_filter_anisotropic", gl.is_texture_filter_anisotropic, false},  // the fake's maximum is 1
      {"is_program_parameters_nv", gl.is_program_parameters_nv, false},
      {"is_fence", gl.is_fence, false},
      {"is_instancing", gl.is_instancing, false},
      {"is_half_float_vertex", gl.is_half_float_vertex, false},
      {"is_framebuffer_multisample_coverage", gl.is_framebuffer_multisample_coverage, false},
      {"is_multisample_filter_hint", gl.is_multisample_filter_hint, false},
      {"is_volatile_texture", gl.is_volatile_texture, false},
      {"is_swap_control", glx.is_swap_control, false},
      {"is_video_sync", glx.is_video_sync, false},
      {"is_fbconfig", glx.is_fbconfig, true},
      {"is_pbuffer", glx.is_pbuffer, true},
  };
  for (const Flag& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
  // The driver would give an address for this name, so null shows that a group switched off does
  // not keep what could be resolved.
  EXPECT_EQ(gl.glRenderbufferStorageMultisampleCoverageNV, nullptr);
  EXPECT_EQ(glx.glXSwapIntervalSGI, nullptr);
  EXPECT_EQ(asVoid(glx.glXChooseFBConfigSGIX), addressOf("glXChooseFBConfigSGIX"));
  // In this string border clamp follows another name and so has its blank, and mirrored repeat is
  // present, which gives the fullest table.
  EXPECT_EQ(_sRender::wrap_table, _sRender::wrap_tableWithMirrorAndBorder);
  // The two strings that switch fixed-function state at the end.
  const std::vector<std::string> tail(g_driver.calls.end() - 2, g_driver.calls.end());
  // Compared as a sequence, so the light model must be set before the colour sum is enabled, with
  // no logged call between or after them. Taking the last two entries requires that the log holds
  // at least two.
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "lightModeli " + std::to_string(GL_LIGHT_MODEL_COLOR_CONTROL) + " " +
                          std::to_string(GL_SEPARATE_SPECULAR_COLOR),
                      "enable " + std::to_string(GL_COLOR_SUM)}));
}

TEST_F(GlExtensionTable, GlxGroupsNeedTheScreenString) {
  // With all names resolving, the screen string is what decides each GLX group.
  g_driver.resolveEverything = true;
  g_driver.glx = "GLX_SGI_swap_control GLX_SGI_video_sync";
  fill();
  const zirn::glh_helper_glx& glx = zirn::g_glh_helper_glx;
  EXPECT_TRUE(glx.is_swap_control);
  EXPECT_TRUE(glx.is_video_sync);
  EXPECT_EQ(asVoid(glx.glXWaitVideoSyncSGI), addressOf("glXWaitVideoSyncSGI"));
  EXPECT_FALSE(glx.is_fbconfig);
  // No display, no string: every group off, and no string is searched.
  g_driver.hasGLX = false;
  // The reference glx stays valid because the global record is reused. Flags going from on to off
  // show that a fill also clears what an earlier one had set; g_driver.glx still names both
  // groups, but fakeGLX now returns null.
  fill();
  EXPECT_FALSE(glx.is_swap_control);
  EXPECT_FALSE(glx.is_video_sync);
  EXPECT_FALSE(glx.is_pbuffer);
}

// ---- The tests' Mesa under Xvfb ----

namespace {

class GlExtensionOnMesa : public ::testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    _sSystem::resetForTest();
    _sScene::resetForTest();
    // Set after the reset, so that the reset cannot undo the small window the test wants.
    _sSystem::ulWindowSizeX = 64;
    _sSystem::ulWindowSizeY = 64;
  }
  void TearDown() override {
    // gtest runs TearDown after a failed ASSERT too, so graphics may still be up here. After a
    // complete run the test has already stopped them, and the flag prevents a second stop.
    if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) _sScene::terminateGraph();
    sWinProc_DestroyWindow();
    // Comes last because the flag read above lives in _sSystem.
    _sSystem::resetForTest();
  }
};

}  // namespace

TEST_F(GlExtensionOnMesa, StartAndStopFillTheRecordsWithMesasAnswers) {
  EXPECT_EQ(g_hGLContext, nullptr);
  _sScene::initializeGraph(nullptr);
  // An ASSERT, because the rest calls through entry points that only a successful start fills in.
  ASSERT_NE(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_ABORT, 0u);
  EXPECT_NE(g_hGLContext, nullptr);
  // The global record, filled during initializeGraph by the real driver; the fixture with the fake
  // works on a record of its own.
  const zirn::glh_helper& gl = zirn::g_glh_helper;
  EXPECT_TRUE(gl.is_framebuffer_object);
  EXPECT_TRUE(gl.is_packed_depth_stencil);
  EXPECT_TRUE(gl.is_gpu_program_parameters);
  EXPECT_TRUE(gl.is_shader_objects);
  EXPECT_TRUE(gl.is_vertex_shader);
  EXPECT_TRUE(gl.is_fragment_shader);
  EXPECT_TRUE(gl.is_occlusion_query);
  EXPECT_FALSE(gl.is_program_parameters_nv);
  EXPECT_FALSE(gl.is_fence);
  EXPECT_FALSE(gl.is_instancing);
  EXPECT_FALSE(gl.is_half_float_vertex);
  EXPECT_FALSE(zirn::g_glh_helper_glx.is_swap_control);
  EXPECT_FALSE(zirn::g_glh_helper_glx.is_video_sync);
  // 21 stands for 2.1 in the form parseVersion returns.
  EXPECT_GE(gl.gl_version, 21);
  // The entry points called through the record work: a framebuffer name is made and deleted.
  GLuint fb = 0;
  // Needs the context that initializeGraph made current. A zero name afterwards would mean that
  // nothing was generated, since GL never hands out 0 as a framebuffer name.
  gl.glGenFramebuffers(1, &fb);
  EXPECT_NE(fb, 0u);
  gl.glDeleteFramebuffers(1, &fb);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Called here rather than left to TearDown, so that the state after the stop can be checked.
  _sScene::terminateGraph();
  EXPECT_EQ(g_hGLContext, nullptr);
  EXPECT_EQ(_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP, 0u);
  EXPECT_TRUE(gl.is_framebuffer_object);  // the flags stay
}
