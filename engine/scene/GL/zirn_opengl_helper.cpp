// The GL layer's driver record: the lookup, the rule of what the driver offers, and the
// feature groups settled in their order.
#include "engine/scene/GL/zirn_opengl_helper.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/window/GlxSync.h"

namespace zirn {

// Turns what the driver reports into a table of entry points and a set of is_ flags.
// init_extensions reads the version and extension strings, then settles one group after another:
// each name is looked up through g_pDriver, an address counts only if glh_offer says the driver
// offers that name, and the group's flag is usually true when all its entries were found. The
// lookups go through a replaceable driver table, so the same rules can run on other answers than
// the system's. A current GL context is needed before init_extensions runs on the system driver.
static_assert(sizeof(glh_proc) == sizeof(void*), "entry points are stored through void*");

// Constructed after g_glh_helper_glx, which is constant-initialised anyway.
glh_helper g_glh_helper;

namespace {

// The lookup buffer holds the name, a three-letter suffix and the terminator.
constexpr size_t kNameBuffer = 128;
// 124 characters: with ARB or EXT and the terminator the longest name just fills the 128 bytes.
constexpr size_t kLongestName = kNameBuffer - 4;

void* systemGetProcAddress(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
const char* systemGetString(uint32_t name) { return reinterpret_cast<const char*>(glGetString(name)); }
void systemGetIntegerv(uint32_t name, int32_t* value) { glGetIntegerv(name, value); }
void systemGetFloatv(uint32_t name, float* value) { glGetFloatv(name, value); }
// The display is that of the current context, so one must be current when this is called.
const char* systemGLXExtensions() { return sGlx_screenExtensions(glXGetCurrentDisplay()); }
void systemLightModeli(uint32_t name, int32_t value) { glLightModeli(name, value); }
void systemEnable(uint32_t capability) { glEnable(capability); }

// Filled by position, so the order here must follow the members of glh_driver.
constexpr glh_driver kSystemDriver = {systemGetProcAddress, systemGetString,     systemGetIntegerv, systemGetFloatv,
                                      systemGLXExtensions,  systemLightModeli,   systemEnable};
// Shared by every lookup and query below and never null, so the callers do not test it.
const glh_driver* g_pDriver = &kSystemDriver;

bool endsWith(const char* text, size_t length, const char* suffix) {
  const size_t n = std::strlen(suffix);
  // The length is compared first; otherwise a name shorter than the suffix would be read from
  // before its start.
  return length >= n && std::memcmp(text + length - n, suffix, n) == 0;
}

// A vendor suffix that the name carries itself (glDeleteFencesNV, glVertexAttrib4NubARB).
const char* ownSuffix(const char* name) {
  const size_t length = std::strlen(name);
  // The order does not matter, since no suffix in the list is the ending of another. The result
  // points to a literal and stays valid.
  for (const char* suffix : {"ARB", "EXT", "NVX", "NV", "SGIX", "SGI", "ATI"}) {
    if (endsWith(name, length, suffix)) return suffix;
  }
  return nullptr;
}

// One entry point of a group, for the settling loop.
struct Entry {
  // Untyped because the members have different function pointer types; settle writes the address
  // in as raw bytes.
  void* slot;  // the member that receives the address
  const char* name;
  // True looks the name up as it is written; false also tries it with ARB and EXT added.
  bool exact;
  // The GL version from which the plain name is part of the core, as major x 10 + minor, or 0 for
  // none.
  uint8_t core;
};

constexpr bool E = true;
constexpr bool S = false;

// Makes one Entry from one line of a group's list. It takes the member's address through self, so
// it works only where a variable of that name refers to the helper.
#define ZIRN_GLH_ENTRY(type, name, mode, core) {static_cast<void*>(&self.name), #name, mode, core},

}  // namespace

const glh_driver& glh_getDriver() { return *g_pDriver; }

// The table is not copied: it must live for as long as it is installed. Null brings the system
// driver back.
void glh_setDriver(const glh_driver* driver) { g_pDriver = driver != nullptr ? driver : &kSystemDriver; }

// Decides whether an address found for base + suffix may be used. The suffix picks the extension
// that must be listed, and a null name in source closes that route, because hasExtension is false
// for null.
bool glh_offer::offers(const char* base, const char* suffix) const {
  const char* own = ownSuffix(base);
  // A suffix appended to a name that has one already makes a name nothing defines.
  if (own != nullptr && suffix[0] != '\0') return false;
  // A suffix inside the name counts like an added one: glDeleteFencesNV looked up as it stands has
  // the tag NV and so depends on source.plain, here GL_NV_fence.
  const char* tag = suffix[0] != '\0' ? suffix : own;
  if (tag == nullptr) {
    // A plain name needs no extension once the version is high enough: core 15 is met by version
    // 21. A core of 0 leaves only the extension route.
    if (core != 0 && version >= core) return true;
    if (!glh_helper::hasExtension(extensions, source.plain)) return false;
    return source.plainNeeds == nullptr || glh_helper::hasExtension(extensions, source.plainNeeds);
  }
  if (std::strcmp(tag, "ARB") == 0) return glh_helper::hasExtension(extensions, source.arb);
  if (std::strcmp(tag, "EXT") == 0) return glh_helper::hasExtension(extensions, source.ext);
  // The vendor's own extension.
  if (!glh_helper::hasExtension(extensions, source.plain)) return false;
  // plainNeeds is a second extension that must be listed too; null asks for nothing more.
  return source.plainNeeds == nullptr || glh_helper::hasExtension(extensions, source.plainNeeds);
}

void sGLH_GET_EXTPROC_notype(void** out, const char* name, bool exact, const glh_offer* offer) {
  if (out == nullptr || name == nullptr) return;
  *out = nullptr;
  const size_t length = std::strlen(name);
  // A name that is too long is treated as not found: out has already been set to null.
  if (length > kLongestName) return;
  char buffer[kNameBuffer];
  const char* const exactOnly[] = {""};
  // The ARB form is preferred, then EXT, and the plain name comes last.
  const char* const search[] = {"ARB", "EXT", ""};
  const char* const* suffixes = exact ? exactOnly : search;
  const size_t count = exact ? 1 : 3;
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(buffer, name, length);
    std::strcpy(buffer + length, suffixes[i]);
    void* proc = g_pDriver->getProcAddress(buffer);
    if (proc == nullptr) continue;
    // An address alone proves little, as glXGetProcAddressARB may return one for a function the
    // driver does not support. A refused candidate does not end the search; the next suffix is
    // tried. Without an offer the first address found is taken.
    if (offer != nullptr && !offer->offers(name, suffixes[i])) continue;
    *out = proc;
    return;
  }
}

void sGLH_GET_EXTPROC_notype(void** out, const char* name, bool exact) {
  sGLH_GET_EXTPROC_notype(out, name, exact, nullptr);
}

void sGLH_GET_EXTPROC_notype(void** out, const char* name) { sGLH_GET_EXTPROC_notype(out, name, false, nullptr); }

// Runs when the global helper is constructed, before main, so it can rely on no GL context.
glh_helper::glh_helper() { g_glh_helper_glx.create_glx(); }

glh_helper::~glh_helper() { g_glh_helper_glx.destroy_glx(); }

// Looks for the name as text anywhere in the list, which is what lets the border clamp test below
// include a leading blank. Null on either side is false, so an unused route can be passed as null.
bool glh_helper::hasExtension(const char* extensions, const char* name) {
  return extensions != nullptr && name != nullptr && std::strstr(extensions, name) != nullptr;
}

// "2.1.2" gives 21. 0 stands for unknown and meets no core requirement.
int32_t glh_helper::parseVersion(const char* version) {
  int major = 0;
  int minor = 0;
  if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return 0;
  if (major < 0 || major > 99 || minor < 0) return 0;
  // The minor part is held at 9 so that it cannot spill into the next major: 1.10 becomes 19,
  // still below 2.0 at 20.
  return static_cast<int32_t>(major * 10 + (minor > 9 ? 9 : minor));
}

bool glh_helper::decideVolatileTexture(const char* extensions, const char* version) {
  // The extension settles it; the driver's version is read only when it is missing.
  if (hasExtension(extensions, "GL_NVX_volatile_texture")) return true;
  const char* nvidia = version != nullptr ? std::strstr(version, "NVIDIA ") : nullptr;
  if (nvidia == nullptr) return false;
  int major = 0;
  int minor = 0;
  // The scan can fill major and then fail on minor, so both are set back to 0, which gives false
  // below.
  if (std::sscanf(nvidia, "NVIDIA %d.%d", &major, &minor) != 2) {
    major = 0;
    minor = 0;
  }
  std::fprintf(stderr, "NVIDIA %d.%d", major, minor);
  // Compared as 100 x major + minor: 96.61 gives 9661 and fails, 96.62 gives 9662 and passes.
  return static_cast<long long>(minor) + 100LL * major > 9661;
}

namespace {

// Resolves every entry of a group under its offer; true when all of them count.
bool settle(const char* extensions, int32_t version, const glh_source& source, const Entry* entries, size_t count) {
  // A missing entry does not stop the loop: each slot is written, with null if need be, so no
  // address from an earlier run survives in the group. Some slots may be set while the result is
  // false, so the result speaks for the group as a whole.
  bool all = true;
  for (size_t i = 0; i < count; ++i) {
    const glh_offer offer = {extensions, version, source, entries[i].core};
    void* proc = nullptr;
    sGLH_GET_EXTPROC_notype(&proc, entries[i].name, entries[i].exact, &offer);
    // Copies the bits of the address into a function pointer member; the static_assert on the
    // pointer sizes makes this fit.
    std::memcpy(entries[i].slot, &proc, sizeof proc);
    if (proc == nullptr) all = false;
  }
  return all;
}

// Takes the length from the array itself, so a group's list can grow without a count to update.
template <size_t N>
bool settle(const char* extensions, int32_t version, const glh_source& source, const Entry (&entries)[N]) {
  return settle(extensions, version, source, entries, N);
}

bool either(const char* extensions, const char* a, const char* b) {
  return glh_helper::hasExtension(extensions, a) || glh_helper::hasExtension(extensions, b);
}

}  // namespace

void glh_helper::init_extensions() {
  // The name that ZIRN_GLH_ENTRY expects.
  glh_helper& self = *this;
  g_glh_helper_glx.init_glx_extensions();

  g_pDriver->getString(GL_VENDOR);
  g_pDriver->getString(GL_RENDERER);
  const char* version = g_pDriver->getString(GL_VERSION);
  // The driver's own string is kept, not a copy; the rest of this method reads it through ext.
  extensions = g_pDriver->getString(GL_EXTENSIONS);
  gl_version = parseVersion(version);
  const char* ext = extensions;
  const int32_t v = gl_version;

  {
    const Entry entries[] = {ZIRN_GLH_TEXTURE_OBJECT(ZIRN_GLH_ENTRY)};
    // With no extension for the plain names, these count only through their core version; the EXT
    // names count through the extension.
    is_texture_object = settle(ext, v, {nullptr, nullptr, "GL_EXT_texture_object"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_BLEND_COLOR(ZIRN_GLH_ENTRY)};
    // Two routes: GL_ARB_imaging vouches for the plain name, GL_EXT_blend_color for the EXT one.
    // Either is enough for an entry.
    is_blend_color = settle(ext, v, {"GL_ARB_imaging", nullptr, "GL_EXT_blend_color"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_POLYGON_OFFSET(ZIRN_GLH_ENTRY)};
    is_polygon_offset = settle(ext, v, {nullptr, nullptr, "GL_EXT_polygon_offset"}, entries);
  }
  // No entry points belong to this feature, so the extension string alone decides; the other flags
  // set straight from hasExtension or either work the same way.
  is_texture_lod = hasExtension(ext, "GL_SGIS_texture_lod");
  {
    const Entry entries[] = {ZIRN_GLH_BLEND_EQUATION(ZIRN_GLH_ENTRY)};
    is_blend_equation = settle(ext, v, {"GL_ARB_imaging", nullptr, "GL_EXT_blend_minmax"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_DRAW_RANGE_ELEMENTS(ZIRN_GLH_ENTRY)};
    is_draw_range_elements = settle(ext, v, {nullptr, nullptr, "GL_EXT_draw_range_elements"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_MULTITEXTURE(ZIRN_GLH_ENTRY)};
    is_multitexture = settle(ext, v, {nullptr, "GL_ARB_multitexture", nullptr}, entries);
    max_texture_units = 1;
    if (is_multitexture) {
      // Starts at 1 so that a query that writes nothing still leaves one unit.
      int32_t units = 1;
      g_pDriver->getIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
      max_texture_units = units;
    }
  }
  {
    const Entry entries[] = {ZIRN_GLH_TRANSPOSE_MATRIX(ZIRN_GLH_ENTRY)};
    is_transpose_matrix = settle(ext, v, {nullptr, "GL_ARB_transpose_matrix", nullptr}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_MULTISAMPLE(ZIRN_GLH_ENTRY)};
    is_multisample = settle(ext, v, {nullptr, "GL_ARB_multisample", nullptr}, entries);
  }
  is_texture_env_add = either(ext, "GL_ARB_texture_env_add", "GL_EXT_texture_env_add");
  is_texture_cube_map = either(ext, "GL_ARB_texture_cube_map", "GL_EXT_texture_cube_map");
  {
    const Entry entries[] = {ZIRN_GLH_TEXTURE_COMPRESSION(ZIRN_GLH_ENTRY)};
    is_texture_compression = settle(ext, v, {nullptr, "GL_ARB_texture_compression", nullptr}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_POINT_PARAMETERS(ZIRN_GLH_ENTRY)};
    // Each entry is resolved by itself and takes the ARB form if that is offered, otherwise the
    // EXT form.
    is_point_parameters = settle(ext, v, {nullptr, "GL_ARB_point_parameters", "GL_EXT_point_parameters"}, entries);
  }
  is_texture_env_combine = either(ext, "GL_ARB_texture_env_combine", "GL_EXT_texture_env_combine");
  is_texture_env_crossbar = either(ext, "GL_ARB_texture_env_crossbar", "GL_EXT_texture_env_crossbar");
  is_depth_texture = hasExtension(ext, "GL_ARB_depth_texture");
  is_shadow = either(ext, "GL_ARB_shadow", "GL_EXT_shadow");
  {
    const Entry entries[] = {ZIRN_GLH_BLEND_FUNC_SEPARATE(ZIRN_GLH_ENTRY)};
    is_blend_func_separate = settle(ext, v, {nullptr, nullptr, "GL_EXT_blend_func_separate"}, entries);
  }
  // The wrap modes: the border name with its leading blank, so that it does not count as the
  // string's very first entry.
  const bool border = hasExtension(ext, " GL_ARB_texture_border_clamp");
  const bool mirror = hasExtension(ext, "GL_ARB_texture_mirrored_repeat");
  // The combined table needs both extensions; with one of them the table for that one is used, and
  // with neither the normal table. The choice is stored in _sRender and so holds for every user of
  // wrap_table.
  _sRender::wrap_table = border && mirror ? _sRender::wrap_tableWithMirrorAndBorder
                         : border         ? _sRender::wrap_tableWithBorder
                         : mirror         ? _sRender::wrap_tableWithMirror
                                          : _sRender::wrap_tableNormal;
  {
    const Entry entries[] = {ZIRN_GLH_WINDOW_POS(ZIRN_GLH_ENTRY)};
    is_window_pos = settle(ext, v, {nullptr, "GL_ARB_window_pos", nullptr}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_VERTEX_PROGRAM(ZIRN_GLH_ENTRY)};
    // The result is left aside: this call fills the slots, and the flag follows the extension
    // string.
    settle(ext, v, {nullptr, "GL_ARB_vertex_program", nullptr}, entries);
    is_vertex_program = hasExtension(ext, "GL_ARB_vertex_program");
  }
  is_fragment_program = hasExtension(ext, "GL_ARB_fragment_program");
  {
    const Entry entries[] = {ZIRN_GLH_VERTEX_BUFFER_OBJECT(ZIRN_GLH_ENTRY)};
    is_vertex_buffer_object = settle(ext, v, {nullptr, "GL_ARB_vertex_buffer_object", nullptr}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_OCCLUSION_QUERY(ZIRN_GLH_ENTRY)};
    is_occlusion_query = settle(ext, v, {nullptr, "GL_ARB_occlusion_query", nullptr}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_SHADER_OBJECTS(ZIRN_GLH_ENTRY)};
    is_shader_objects = settle(ext, v, {nullptr, "GL_ARB_shader_objects", nullptr}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_VERTEX_SHADER(ZIRN_GLH_ENTRY)};
    is_vertex_shader = settle(ext, v, {nullptr, "GL_ARB_vertex_shader", nullptr}, entries);
  }
  is_fragment_shader = hasExtension(ext, "GL_ARB_fragment_shader");
  is_texture_non_power_of_two = hasExtension(ext, "GL_ARB_texture_non_power_of_two");
  is_point_sprite = hasExtension(ext, "GL_ARB_point_sprite");
  is_fragment_program_shadow = hasExtension(ext, "GL_ARB_fragment_program_shadow");
  {
    const Entry entries[] = {ZIRN_GLH_DRAW_BUFFERS(ZIRN_GLH_ENTRY)};
    is_draw_buffers = settle(ext, v, {nullptr, "GL_ARB_draw_buffers", nullptr}, entries);
  }
  is_texture_rectangle = hasExtension(ext, "GL_ARB_texture_rectangle");
  {
    const Entry entries[] = {ZIRN_GLH_COLOR_BUFFER_FLOAT(ZIRN_GLH_ENTRY)};
    is_color_buffer_float = settle(ext, v, {nullptr, "GL_ARB_color_buffer_float", nullptr}, entries);
  }
  is_half_float_pixel = hasExtension(ext, "GL_ARB_half_float_pixel");
  is_texture_float = either(ext, "GL_ARB_texture_float", "GL_ATI_texture_float");
  is_pixel_buffer_object = either(ext, "GL_ARB_pixel_buffer_object", "GL_EXT_pixel_buffer_object");
  is_abgr = hasExtension(ext, "GL_EXT_abgr");
  {
    const Entry entries[] = {ZIRN_GLH_COPY_TEXTURE(ZIRN_GLH_ENTRY)};
    is_copy_texture = settle(ext, v, {nullptr, nullptr, "GL_EXT_copy_texture"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_VERTEX_ARRAY(ZIRN_GLH_ENTRY)};
    is_vertex_array = settle(ext, v, {nullptr, nullptr, "GL_EXT_vertex_array"}, entries);
  }
  // Set back to the values for no anisotropy first, so a second run on another driver does not
  // keep the old limits.
  is_texture_filter_anisotropic = false;
  max_anisotropy = 1.0f;
  max_anisotropy_level = 1;
  if (hasExtension(ext, "GL_EXT_texture_filter_anisotropic")) {
    g_pDriver->getFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy);
    g_pDriver->getIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy_level);
    // A limit of 1 means no anisotropic filtering, so the extension alone is not enough: 16 gives
    // true, 1 gives false.
    is_texture_filter_anisotropic = max_anisotropy_level > 1;
  }
  {
    const Entry entries[] = {ZIRN_GLH_BLEND_EQUATION_SEPARATE(ZIRN_GLH_ENTRY)};
    is_blend_equation_separate = settle(ext, v, {nullptr, nullptr, "GL_EXT_blend_equation_separate"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_FRAMEBUFFER_OBJECT(ZIRN_GLH_ENTRY)};
    is_framebuffer_object = settle(ext, v, {"GL_ARB_framebuffer_object", nullptr, "GL_EXT_framebuffer_object"}, entries);
  }
  is_packed_depth_stencil = hasExtension(ext, "GL_EXT_packed_depth_stencil");
  {
    const Entry entries[] = {ZIRN_GLH_FRAMEBUFFER_BLIT(ZIRN_GLH_ENTRY)};
    // GL_ARB_framebuffer_object also covers blitting and multisampled storage, so it vouches for
    // the plain names of this group and the next, while the EXT names have an extension each.
    is_framebuffer_blit = settle(ext, v, {"GL_ARB_framebuffer_object", nullptr, "GL_EXT_framebuffer_blit"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_FRAMEBUFFER_MULTISAMPLE(ZIRN_GLH_ENTRY)};
    is_framebuffer_multisample =
        settle(ext, v, {"GL_ARB_framebuffer_object", nullptr, "GL_EXT_framebuffer_multisample"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_QUERY_OBJECT_INT64(ZIRN_GLH_ENTRY)};
    is_query_object_int64 = settle(ext, v, {"GL_ARB_timer_query", nullptr, "GL_EXT_timer_query"}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_GPU_PROGRAM_PARAMETERS(ZIRN_GLH_ENTRY)};
    is_gpu_program_parameters = hasExtension(ext, "GL_EXT_gpu_program_parameters");
    // Can only raise the flag: the extension string has already set it, and a complete set of
    // entries is a second way to true. The call must run in both cases, since it also fills the
    // slots.
    if (settle(ext, v, {nullptr, nullptr, "GL_EXT_gpu_program_parameters"}, entries)) is_gpu_program_parameters = true;
  }
  is_texture_env_combine4 = hasExtension(ext, "GL_NV_texture_env_combine4");
  {
    const Entry entries[] = {ZIRN_GLH_FENCE(ZIRN_GLH_ENTRY)};
    // These names carry NV themselves, so GL_NV_fence stands in the place for plain names; the
    // other NV groups do the same.
    is_fence = settle(ext, v, {"GL_NV_fence", nullptr, nullptr}, entries);
  }
  {
    const Entry entries[] = {ZIRN_GLH_PROGRAM_PARAMETERS_NV(ZIRN_GLH_ENTRY)};
    is_program_parameters_nv = settle(ext, v, {"GL_NV_vertex_program", nullptr, nullptr}, entries);
  }
  is_multisample_filter_hint = hasExtension(ext, "GL_NV_multisample_filter_hint");
  {
    const Entry entries[] = {ZIRN_GLH_HALF_FLOAT_VERTEX(ZIRN_GLH_ENTRY)};
    // The fourth name is an added condition: GL_NV_half_float counts only when
    // GL_NV_vertex_program is listed as well.
    is_half_float_vertex = settle(ext, v, {"GL_NV_half_float", nullptr, nullptr, "GL_NV_vertex_program"}, entries);
  }
  is_primitive_restart = false;
  // Cleared by hand because settle, which would write the slots, runs only when the extension is
  // listed.
  glPrimitiveRestartIndexNV = nullptr;
  glPrimitiveRestartNV = nullptr;
  if (hasExtension(ext, "GL_NV_primitive_restart")) {
    const Entry entries[] = {ZIRN_GLH_PRIMITIVE_RESTART(ZIRN_GLH_ENTRY)};
    settle(ext, v, {"GL_NV_primitive_restart", nullptr, nullptr}, entries);
    is_primitive_restart = true;
  }
  {
    const Entry entries[] = {ZIRN_GLH_INSTANCING(ZIRN_GLH_ENTRY)};
    is_instancing = settle(ext, v, {"GL_NVX_instanced_arrays", nullptr, nullptr}, entries);
  }
  // Gets the full version string, since the NVIDIA driver number is not part of gl_version.
  is_volatile_texture = decideVolatileTexture(ext, version);
  {
    const Entry entries[] = {ZIRN_GLH_FRAMEBUFFER_MULTISAMPLE_COVERAGE(ZIRN_GLH_ENTRY)};
    is_framebuffer_multisample_coverage =
        settle(ext, v, {"GL_NV_framebuffer_multisample_coverage", nullptr, nullptr}, entries);
  }
  is_texture_env_combine3 = hasExtension(ext, "GL_ATI_texture_env_combine3");

  if (hasExtension(ext, "GL_EXT_separate_specular_color")) {
    // From here on the method changes GL state: lighting keeps the specular part apart from the
    // primary colour, so that it is added after texturing and not darkened by the texture.
    g_pDriver->lightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  }
  // Adds the secondary colour after texturing when lighting is off.
  if (hasExtension(ext, "GL_EXT_secondary_color")) g_pDriver->enable(GL_COLOR_SUM);
}

#undef ZIRN_GLH_ENTRY

void glh_helper::term_extensions() {
#define ZIRN_GLH_FORGET(type, name, mode, core) name = nullptr;
  // Uses the same list that init_extensions settles, so an entry added to it is cleared here
  // without another edit.
  ZIRN_GLH_TEXTURE_OBJECT(ZIRN_GLH_FORGET)
  glActiveTexture = nullptr;
  glClientActiveTexture = nullptr;
  glMultiTexCoord2f = nullptr;
  glMultiTexCoord2fv = nullptr;
  ZIRN_GLH_TEXTURE_COMPRESSION(ZIRN_GLH_FORGET)
#undef ZIRN_GLH_FORGET
  g_glh_helper_glx.term_glx_extensions();
}

}  // namespace zirn
