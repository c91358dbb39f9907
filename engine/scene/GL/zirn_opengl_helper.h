// zirn::glh_helper: the GL layer's record of what the driver offers, filled once by
// init_extensions when the GL context exists: for each feature group a presence flag, the
// entry points of the group and, for two groups, recorded limits. The rest of the engine reads
// the flags to choose its paths, and calls every entry point that is not core OpenGL 1.x
// through this record (the system's GL library exports only the core functions).
//
// Which names count. The driver's glXGetProcAddressARB returns an address for any name at
// all (Mesa hands out a no-op stub for names it does not know), so "it resolves" proves
// nothing. A name counts only when the driver offers it: an unsuffixed name when it is core
// in the reported GL version or the extension that defines it is in the extension string, an
// ARB or EXT name when the ARB or EXT extension of its group is in the string, a name with a
// vendor suffix of its own (NV, NVX) when that vendor's extension is. So the suffix search
// "ARB, then EXT, then the name" never takes a name that nothing defines
// (glBindFramebufferARB), and takes glBindFramebufferEXT where GL_EXT_framebuffer_object is
// offered. Every extension test is a substring search in the string (strstr).
//
// The entry point lists of the groups are the tables below, one X(type, name, mode, core)
// line per name: E exact, S suffix search; core: the GL version (major x 10 + minor) in which
// the unsuffixed name is core, 0 for never. Entry points that the engine calls have their GL
// type; the others are recorded as glh_proc. The 315 OpenGL 1.0 and 1.1 entry points are not
// recorded: the engine calls them directly.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>

namespace zirn {

// An entry point recorded but not called by the engine.
using glh_proc = void (*)();

// Where the record asks the driver; tests install fake answers. Every member is set.
struct glh_driver {
  void* (*getProcAddress)(const char* name);  // glXGetProcAddressARB
  const char* (*getString)(uint32_t name);    // glGetString
  void (*getIntegerv)(uint32_t name, int32_t* value);
  void (*getFloatv)(uint32_t name, float* value);
  const char* (*getGLXExtensions)();  // the extension string of the current display's screen
  void (*lightModeli)(uint32_t name, int32_t value);
  void (*enable)(uint32_t capability);
};
// null: the system's GL and GLX.
void glh_setDriver(const glh_driver* driver);
const glh_driver& glh_getDriver();

// The extensions that define the names of one group: the unsuffixed names (or those with a
// vendor suffix of their own), the ARB-suffixed and the EXT-suffixed ones. Null: none. Some
// vendor names exist only where a second extension is there as well (the half-float vertex
// attributes of GL_NV_half_float need GL_NV_vertex_program): plainNeeds.
struct glh_source {
  const char* plain;
  const char* arb;
  const char* ext;
  const char* plainNeeds = nullptr;
};

// What the driver offers, for one name of a group (see the file comment).
struct glh_offer {
  const char* extensions;  // the GL extension string, or the GLX one of the screen
  int32_t version;         // GL version, major x 10 + minor; 0 for GLX
  glh_source source;
  uint8_t core;  // the version in which the unsuffixed name is core; 0 never

  // candidate is the looked-up name, made of base and the suffix the search appended.
  bool offers(const char* base, const char* suffix) const;
};

// Looks name up: exact, or with "ARB", then "EXT", then nothing appended; the first address
// found wins (with an offer: the first name the driver offers). *out gets null when nothing
// resolves or the name is longer than 124 characters; a null out or name does nothing.
void sGLH_GET_EXTPROC_notype(void** out, const char* name, bool exact);
void sGLH_GET_EXTPROC_notype(void** out, const char* name);  // the suffix search
void sGLH_GET_EXTPROC_notype(void** out, const char* name, bool exact, const glh_offer* offer);

// clang-format off
#define ZIRN_GLH_TEXTURE_OBJECT(X) \
  X(glh_proc, glAreTexturesResident, E, 11) X(glh_proc, glBindTexture, E, 11) \
  X(glh_proc, glDeleteTextures, E, 11) X(glh_proc, glGenTextures, E, 11) X(glh_proc, glIsTexture, E, 11) \
  X(glh_proc, glPrioritizeTextures, E, 11)
#define ZIRN_GLH_BLEND_COLOR(X) X(PFNGLBLENDCOLORPROC, glBlendColor, S, 14)
#define ZIRN_GLH_POLYGON_OFFSET(X) X(glh_proc, glPolygonOffset, E, 11)
#define ZIRN_GLH_BLEND_EQUATION(X) X(PFNGLBLENDEQUATIONPROC, glBlendEquation, E, 14)
#define ZIRN_GLH_DRAW_RANGE_ELEMENTS(X) X(PFNGLDRAWRANGEELEMENTSPROC, glDrawRangeElements, E, 12)
#define ZIRN_GLH_MULTITEXTURE(X) \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture, E, 13) X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTexture, E, 13) \
  X(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2f, E, 13) X(PFNGLMULTITEXCOORD2FVARBPROC, glMultiTexCoord2fv, E, 13) \
  X(PFNGLMULTITEXCOORD3FARBPROC, glMultiTexCoord3f, E, 13)
#define ZIRN_GLH_TRANSPOSE_MATRIX(X) \
  X(glh_proc, glLoadTransposeMatrixf, E, 13) X(glh_proc, glLoadTransposeMatrixd, E, 13) \
  X(glh_proc, glMultTransposeMatrixf, E, 13) X(glh_proc, glMultTransposeMatrixd, E, 13)
#define ZIRN_GLH_MULTISAMPLE(X) X(glh_proc, glSampleCoverage, E, 13)
#define ZIRN_GLH_TEXTURE_COMPRESSION(X) \
  X(PFNGLCOMPRESSEDTEXIMAGE3DPROC, glCompressedTexImage3D, E, 13) \
  X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D, E, 13) \
  X(PFNGLCOMPRESSEDTEXIMAGE1DPROC, glCompressedTexImage1D, E, 13) \
  X(PFNGLCOMPRESSEDTEXSUBIMAGE3DPROC, glCompressedTexSubImage3D, E, 13) \
  X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, glCompressedTexSubImage2D, E, 13) \
  X(PFNGLCOMPRESSEDTEXSUBIMAGE1DPROC, glCompressedTexSubImage1D, E, 13) \
  X(PFNGLGETCOMPRESSEDTEXIMAGEPROC, glGetCompressedTexImage, E, 13)
#define ZIRN_GLH_POINT_PARAMETERS(X) X(glh_proc, glPointParameterf, E, 14) X(glh_proc, glPointParameterfv, E, 14)
#define ZIRN_GLH_BLEND_FUNC_SEPARATE(X) X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate, E, 14)
#define ZIRN_GLH_WINDOW_POS(X) \
  X(glh_proc, glWindowPos2d, E, 14) X(glh_proc, glWindowPos2dv, E, 14) X(glh_proc, glWindowPos2f, E, 14) \
  X(glh_proc, glWindowPos2fv, E, 14) X(glh_proc, glWindowPos2i, E, 14) X(glh_proc, glWindowPos2iv, E, 14) \
  X(glh_proc, glWindowPos2s, E, 14) X(glh_proc, glWindowPos2sv, E, 14) X(glh_proc, glWindowPos3d, E, 14) \
  X(glh_proc, glWindowPos3dv, E, 14) X(glh_proc, glWindowPos3f, E, 14) X(glh_proc, glWindowPos3fv, E, 14) \
  X(glh_proc, glWindowPos3i, E, 14) X(glh_proc, glWindowPos3iv, E, 14) X(glh_proc, glWindowPos3s, E, 14) \
  X(glh_proc, glWindowPos3sv, E, 14)
#define ZIRN_GLH_VERTEX_PROGRAM(X) \
  X(glh_proc, glVertexAttrib1s, E, 20) X(glh_proc, glVertexAttrib1f, E, 20) X(glh_proc, glVertexAttrib1d, E, 20) \
  X(glh_proc, glVertexAttrib2s, E, 20) X(glh_proc, glVertexAttrib2f, E, 20) X(glh_proc, glVertexAttrib2d, E, 20) \
  X(glh_proc, glVertexAttrib3s, E, 20) X(glh_proc, glVertexAttrib3f, E, 20) X(glh_proc, glVertexAttrib3d, E, 20) \
  X(glh_proc, glVertexAttrib4s, E, 20) X(glh_proc, glVertexAttrib4f, E, 20) X(glh_proc, glVertexAttrib4d, E, 20) \
  X(glh_proc, glVertexAttrib4NubARB, E, 0) \
  X(glh_proc, glVertexAttrib1sv, E, 20) X(glh_proc, glVertexAttrib1fv, E, 20) X(glh_proc, glVertexAttrib1dv, E, 20) \
  X(glh_proc, glVertexAttrib2sv, E, 20) X(glh_proc, glVertexAttrib2fv, E, 20) X(glh_proc, glVertexAttrib2dv, E, 20) \
  X(glh_proc, glVertexAttrib3sv, E, 20) X(glh_proc, glVertexAttrib3fv, E, 20) X(glh_proc, glVertexAttrib3dv, E, 20) \
  X(glh_proc, glVertexAttrib4bv, E, 20) X(glh_proc, glVertexAttrib4sv, E, 20) X(glh_proc, glVertexAttrib4iv, E, 20) \
  X(glh_proc, glVertexAttrib4ubv, E, 20) X(glh_proc, glVertexAttrib4usv, E, 20) \
  X(glh_proc, glVertexAttrib4uiv, E, 20) X(glh_proc, glVertexAttrib4fv, E, 20) X(glh_proc, glVertexAttrib4dv, E, 20) \
  X(glh_proc, glVertexAttrib4Nbv, E, 20) X(glh_proc, glVertexAttrib4Nsv, E, 20) \
  X(glh_proc, glVertexAttrib4Niv, E, 20) X(glh_proc, glVertexAttrib4Nubv, E, 20) \
  X(glh_proc, glVertexAttrib4Nusv, E, 20) X(glh_proc, glVertexAttrib4Nuiv, E, 20) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer, E, 20) \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray, E, 20) \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray, E, 20) \
  X(PFNGLPROGRAMSTRINGARBPROC, glProgramString, S, 0) X(PFNGLBINDPROGRAMARBPROC, glBindProgram, S, 0) \
  X(PFNGLDELETEPROGRAMSARBPROC, glDeletePrograms, S, 0) X(PFNGLGENPROGRAMSARBPROC, glGenProgramsARB, S, 0) \
  X(glh_proc, glProgramEnvParameter4d, S, 0) X(glh_proc, glProgramEnvParameter4dv, S, 0) \
  X(glh_proc, glProgramEnvParameter4f, S, 0) X(PFNGLPROGRAMENVPARAMETER4FVARBPROC, glProgramEnvParameter4fv, S, 0) \
  X(glh_proc, glProgramLocalParameter4d, S, 0) X(glh_proc, glProgramLocalParameter4dv, S, 0) \
  X(glh_proc, glProgramLocalParameter4f, S, 0) \
  X(PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, glProgramLocalParameter4fv, S, 0) \
  X(glh_proc, glGetProgramEnvParameterdv, S, 0) X(glh_proc, glGetProgramEnvParameterfv, S, 0) \
  X(glh_proc, glGetProgramLocalParameterdv, S, 0) X(glh_proc, glGetProgramLocalParameterfv, S, 0) \
  X(PFNGLGETPROGRAMIVARBPROC, glGetProgramiv, S, 0) X(PFNGLGETPROGRAMSTRINGARBPROC, glGetProgramString, S, 0) \
  X(glh_proc, glGetVertexAttribdv, E, 20) X(glh_proc, glGetVertexAttribfv, E, 20) \
  X(glh_proc, glGetVertexAttribiv, E, 20) X(glh_proc, glGetVertexAttribPointerv, E, 20) \
  X(glh_proc, glIsProgram, E, 20)
#define ZIRN_GLH_VERTEX_BUFFER_OBJECT(X) \
  X(PFNGLBINDBUFFERPROC, glBindBuffer, E, 15) X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers, E, 15) \
  X(PFNGLGENBUFFERSPROC, glGenBuffers, E, 15) X(PFNGLISBUFFERPROC, glIsBuffer, E, 15) \
  X(PFNGLBUFFERDATAPROC, glBufferData, E, 15) X(PFNGLBUFFERSUBDATAPROC, glBufferSubData, E, 15) \
  X(PFNGLGETBUFFERSUBDATAPROC, glGetBufferSubData, E, 15) X(PFNGLMAPBUFFERPROC, glMapBuffer, E, 15) \
  X(PFNGLUNMAPBUFFERPROC, glUnmapBuffer, E, 15) X(PFNGLGETBUFFERPARAMETERIVPROC, glGetBufferParameteriv, E, 15) \
  X(PFNGLGETBUFFERPOINTERVPROC, glGetBufferPointerv, E, 15)
#define ZIRN_GLH_OCCLUSION_QUERY(X) \
  X(PFNGLGENQUERIESPROC, glGenQueries, E, 15) X(PFNGLDELETEQUERIESPROC, glDeleteQueries, E, 15) \
  X(PFNGLISQUERYPROC, glIsQuery, E, 15) X(PFNGLBEGINQUERYPROC, glBeginQuery, E, 15) \
  X(PFNGLENDQUERYPROC, glEndQuery, E, 15) X(PFNGLGETQUERYIVPROC, glGetQueryiv, E, 15) \
  X(PFNGLGETQUERYOBJECTIVPROC, glGetQueryObjectiv, E, 15) X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv, E, 15)
#define ZIRN_GLH_SHADER_OBJECTS(X) \
  X(glh_proc, glDeleteObject, S, 0) X(glh_proc, glGetHandle, S, 0) X(glh_proc, glDetachObject, S, 0) \
  X(glh_proc, glCreateShaderObject, S, 0) X(glh_proc, glShaderSource, E, 20) X(glh_proc, glCompileShader, E, 20) \
  X(glh_proc, glCreateProgramObject, S, 0) X(glh_proc, glAttachObject, S, 0) X(glh_proc, glLinkProgram, E, 20) \
  X(PFNGLUSEPROGRAMOBJECTARBPROC, glUseProgramObject, S, 0) X(glh_proc, glValidateProgram, E, 20) \
  X(glh_proc, glUniform1f, E, 20) X(glh_proc, glUniform2f, E, 20) X(glh_proc, glUniform3f, E, 20) \
  X(glh_proc, glUniform4f, E, 20) X(glh_proc, glUniform1i, E, 20) X(glh_proc, glUniform2i, E, 20) \
  X(glh_proc, glUniform3i, E, 20) X(glh_proc, glUniform4i, E, 20) X(glh_proc, glUniform1fv, E, 20) \
  X(glh_proc, glUniform2fv, E, 20) X(glh_proc, glUniform3fv, E, 20) X(glh_proc, glUniform4fv, E, 20) \
  X(glh_proc, glUniform1iv, E, 20) X(glh_proc, glUniform2iv, E, 20) X(glh_proc, glUniform3iv, E, 20) \
  X(glh_proc, glUniform4iv, E, 20) X(glh_proc, glUniformMatrix2fv, E, 20) X(glh_proc, glUniformMatrix3fv, E, 20) \
  X(glh_proc, glUniformMatrix4fv, E, 20) X(glh_proc, glGetObjectParameterfv, S, 0) \
  X(glh_proc, glGetObjectParameteriv, S, 0) X(glh_proc, glGetInfoLog, S, 0) X(glh_proc, glGetAttachedObjects, S, 0) \
  X(glh_proc, glGetUniformLocation, E, 20) X(glh_proc, glGetActiveUniform, E, 20) X(glh_proc, glGetUniformfv, E, 20) \
  X(glh_proc, glGetUniformiv, E, 20) X(glh_proc, glGetShaderSource, E, 20)
#define ZIRN_GLH_VERTEX_SHADER(X) \
  X(glh_proc, glBindAttribLocation, E, 20) X(glh_proc, glGetActiveAttrib, E, 20) \
  X(glh_proc, glGetAttribLocation, E, 20)
#define ZIRN_GLH_DRAW_BUFFERS(X) X(PFNGLDRAWBUFFERSPROC, glDrawBuffers, S, 20)
#define ZIRN_GLH_COLOR_BUFFER_FLOAT(X) X(PFNGLCLAMPCOLORPROC, glClampColor, S, 30)
#define ZIRN_GLH_COPY_TEXTURE(X) \
  X(glh_proc, glCopyTexImage1D, E, 11) X(glh_proc, glCopyTexImage2D, E, 11) X(glh_proc, glCopyTexSubImage1D, E, 11) \
  X(glh_proc, glCopyTexSubImage2D, E, 11) X(glh_proc, glCopyTexSubImage3D, E, 12)
#define ZIRN_GLH_VERTEX_ARRAY(X) \
  X(glh_proc, glArrayElement, E, 11) X(glh_proc, glColorPointer, E, 11) X(glh_proc, glDrawArrays, E, 11) \
  X(glh_proc, glEdgeFlagPointer, E, 11) X(glh_proc, glGetPointerv, E, 11) X(glh_proc, glIndexPointer, E, 11) \
  X(glh_proc, glNormalPointer, E, 11) X(glh_proc, glTexCoordPointer, E, 11) X(glh_proc, glVertexPointer, E, 11)
#define ZIRN_GLH_BLEND_EQUATION_SEPARATE(X) X(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate, S, 20)
#define ZIRN_GLH_FRAMEBUFFER_OBJECT(X) \
  X(PFNGLISRENDERBUFFERPROC, glIsRenderbuffer, S, 30) X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer, S, 30) \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers, S, 30) \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers, S, 30) \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage, S, 30) \
  X(PFNGLGETRENDERBUFFERPARAMETERIVPROC, glGetRenderbufferParameteriv, S, 30) \
  X(PFNGLISFRAMEBUFFERPROC, glIsFramebuffer, S, 30) X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer, S, 30) \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers, S, 30) \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers, S, 30) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus, S, 30) \
  X(PFNGLFRAMEBUFFERTEXTURE1DPROC, glFramebufferTexture1D, S, 30) \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D, S, 30) \
  X(PFNGLFRAMEBUFFERTEXTURE3DPROC, glFramebufferTexture3D, S, 30) \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer, S, 30) \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv, S, 30) \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap, S, 30)
#define ZIRN_GLH_FRAMEBUFFER_BLIT(X) X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer, S, 30)
#define ZIRN_GLH_FRAMEBUFFER_MULTISAMPLE(X) \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample, S, 30)
#define ZIRN_GLH_QUERY_OBJECT_INT64(X) \
  X(PFNGLGETQUERYOBJECTI64VPROC, glGetQueryObjecti64v, S, 33) \
  X(PFNGLGETQUERYOBJECTUI64VPROC, glGetQueryObjectui64v, S, 33)
#define ZIRN_GLH_GPU_PROGRAM_PARAMETERS(X) \
  X(PFNGLPROGRAMENVPARAMETERS4FVEXTPROC, glProgramEnvParameters4fv, S, 0) \
  X(PFNGLPROGRAMLOCALPARAMETERS4FVEXTPROC, glProgramLocalParameters4fv, S, 0)
#define ZIRN_GLH_FENCE(X) \
  X(glh_proc, glDeleteFencesNV, S, 0) X(glh_proc, glGenFencesNV, S, 0) X(glh_proc, glIsFenceNV, S, 0) \
  X(glh_proc, glTestFenceNV, S, 0) X(glh_proc, glGetFenceivNV, S, 0) X(glh_proc, glFinishFenceNV, S, 0) \
  X(glh_proc, glSetFenceNV, S, 0)
#define ZIRN_GLH_PROGRAM_PARAMETERS_NV(X) X(glh_proc, glProgramParameters4fvNV, S, 0)
#define ZIRN_GLH_HALF_FLOAT_VERTEX(X) \
  X(glh_proc, glVertexAttrib1hNV, S, 0) X(glh_proc, glVertexAttrib2hNV, S, 0) \
  X(glh_proc, glVertexAttrib3hNV, S, 0) X(glh_proc, glVertexAttrib4hNV, S, 0) \
  X(glh_proc, glVertexAttrib1hvNV, S, 0) X(glh_proc, glVertexAttrib2hvNV, S, 0) \
  X(glh_proc, glVertexAttrib3hvNV, S, 0) X(glh_proc, glVertexAttrib4hvNV, S, 0) \
  X(glh_proc, glVertexAttribs1hvNV, S, 0) X(glh_proc, glVertexAttribs2hvNV, S, 0) \
  X(glh_proc, glVertexAttribs3hvNV, S, 0) X(glh_proc, glVertexAttribs4hvNV, S, 0)
#define ZIRN_GLH_PRIMITIVE_RESTART(X) \
  X(PFNGLPRIMITIVERESTARTINDEXNVPROC, glPrimitiveRestartIndexNV, S, 0) \
  X(PFNGLPRIMITIVERESTARTNVPROC, glPrimitiveRestartNV, S, 0)
#define ZIRN_GLH_INSTANCING(X) \
  X(glh_proc, glInstanceDivisorNVX, S, 0) X(glh_proc, glDrawInstancedArraysNVX, S, 0) \
  X(glh_proc, glMultiDrawInstancedArraysNVX, S, 0) X(glh_proc, glDrawInstancedElementsNVX, S, 0) \
  X(glh_proc, glMultiDrawInstancedElementsNVX, S, 0)
#define ZIRN_GLH_FRAMEBUFFER_MULTISAMPLE_COVERAGE(X) \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLECOVERAGENVPROC, glRenderbufferStorageMultisampleCoverageNV, S, 0)
// clang-format on

#define ZIRN_GLH_MEMBER(type, name, mode, core) type name = nullptr;

class glh_helper {
public:
  // Resolves the core GLX entry points (g_glh_helper_glx.create_glx); the destructor forgets them.
  glh_helper();
  ~glh_helper();
  glh_helper(const glh_helper&) = delete;
  glh_helper& operator=(const glh_helper&) = delete;

  // The string glGetString(GL_EXTENSIONS) returned; null before init_extensions.
  const char* extensions = nullptr;
  // The GL version the driver reports, major x 10 + minor (0 before init_extensions).
  int32_t gl_version = 0;

  // The feature groups, in the order init_extensions settles them.
  bool is_texture_object = false;
  ZIRN_GLH_TEXTURE_OBJECT(ZIRN_GLH_MEMBER)
  bool is_blend_color = false;
  ZIRN_GLH_BLEND_COLOR(ZIRN_GLH_MEMBER)
  bool is_polygon_offset = false;
  ZIRN_GLH_POLYGON_OFFSET(ZIRN_GLH_MEMBER)
  bool is_texture_lod = false;  // "GL_SGIS_texture_lod"
  bool is_blend_equation = false;
  ZIRN_GLH_BLEND_EQUATION(ZIRN_GLH_MEMBER)
  bool is_draw_range_elements = false;
  ZIRN_GLH_DRAW_RANGE_ELEMENTS(ZIRN_GLH_MEMBER)
  bool is_multitexture = false;
  ZIRN_GLH_MULTITEXTURE(ZIRN_GLH_MEMBER)
  int32_t max_texture_units = 1;  // GL_MAX_TEXTURE_UNITS when multitexturing is there
  bool is_transpose_matrix = false;
  ZIRN_GLH_TRANSPOSE_MATRIX(ZIRN_GLH_MEMBER)
  bool is_multisample = false;
  ZIRN_GLH_MULTISAMPLE(ZIRN_GLH_MEMBER)
  bool is_texture_env_add = false;
  bool is_texture_cube_map = false;
  bool is_texture_compression = false;
  ZIRN_GLH_TEXTURE_COMPRESSION(ZIRN_GLH_MEMBER)
  bool is_point_parameters = false;
  ZIRN_GLH_POINT_PARAMETERS(ZIRN_GLH_MEMBER)
  bool is_texture_env_combine = false;
  bool is_texture_env_crossbar = false;
  bool is_depth_texture = false;
  bool is_shadow = false;
  bool is_blend_func_separate = false;
  ZIRN_GLH_BLEND_FUNC_SEPARATE(ZIRN_GLH_MEMBER)
  bool is_window_pos = false;
  ZIRN_GLH_WINDOW_POS(ZIRN_GLH_MEMBER)
  bool is_vertex_program = false;  // "GL_ARB_vertex_program"; the entry points do not decide it
  ZIRN_GLH_VERTEX_PROGRAM(ZIRN_GLH_MEMBER)
  bool is_fragment_program = false;
  bool is_vertex_buffer_object = false;
  ZIRN_GLH_VERTEX_BUFFER_OBJECT(ZIRN_GLH_MEMBER)
  bool is_occlusion_query = false;
  ZIRN_GLH_OCCLUSION_QUERY(ZIRN_GLH_MEMBER)
  bool is_shader_objects = false;
  ZIRN_GLH_SHADER_OBJECTS(ZIRN_GLH_MEMBER)
  bool is_vertex_shader = false;
  ZIRN_GLH_VERTEX_SHADER(ZIRN_GLH_MEMBER)
  bool is_fragment_shader = false;
  bool is_texture_non_power_of_two = false;
  bool is_point_sprite = false;
  bool is_fragment_program_shadow = false;
  bool is_draw_buffers = false;
  ZIRN_GLH_DRAW_BUFFERS(ZIRN_GLH_MEMBER)
  bool is_texture_rectangle = false;
  bool is_color_buffer_float = false;
  ZIRN_GLH_COLOR_BUFFER_FLOAT(ZIRN_GLH_MEMBER)
  bool is_half_float_pixel = false;  // "GL_ARB_half_float_pixel"
  bool is_texture_float = false;     // "GL_ARB_texture_float" or "GL_ATI_texture_float"
  bool is_pixel_buffer_object = false;
  bool is_abgr = false;
  bool is_copy_texture = false;
  ZIRN_GLH_COPY_TEXTURE(ZIRN_GLH_MEMBER)
  bool is_vertex_array = false;
  ZIRN_GLH_VERTEX_ARRAY(ZIRN_GLH_MEMBER)
  bool is_texture_filter_anisotropic = false;
  float max_anisotropy = 1.0f;
  int32_t max_anisotropy_level = 1;
  bool is_blend_equation_separate = false;
  ZIRN_GLH_BLEND_EQUATION_SEPARATE(ZIRN_GLH_MEMBER)
  bool is_framebuffer_object = false;
  ZIRN_GLH_FRAMEBUFFER_OBJECT(ZIRN_GLH_MEMBER)
  bool is_packed_depth_stencil = false;
  bool is_framebuffer_blit = false;
  ZIRN_GLH_FRAMEBUFFER_BLIT(ZIRN_GLH_MEMBER)
  bool is_framebuffer_multisample = false;
  ZIRN_GLH_FRAMEBUFFER_MULTISAMPLE(ZIRN_GLH_MEMBER)
  bool is_query_object_int64 = false;
  ZIRN_GLH_QUERY_OBJECT_INT64(ZIRN_GLH_MEMBER)
  bool is_gpu_program_parameters = false;
  ZIRN_GLH_GPU_PROGRAM_PARAMETERS(ZIRN_GLH_MEMBER)
  bool is_texture_env_combine4 = false;
  bool is_fence = false;
  ZIRN_GLH_FENCE(ZIRN_GLH_MEMBER)
  bool is_program_parameters_nv = false;
  ZIRN_GLH_PROGRAM_PARAMETERS_NV(ZIRN_GLH_MEMBER)
  bool is_multisample_filter_hint = false;
  bool is_half_float_vertex = false;
  ZIRN_GLH_HALF_FLOAT_VERTEX(ZIRN_GLH_MEMBER)
  bool is_primitive_restart = false;
  ZIRN_GLH_PRIMITIVE_RESTART(ZIRN_GLH_MEMBER)
  bool is_instancing = false;
  ZIRN_GLH_INSTANCING(ZIRN_GLH_MEMBER)
  // "GL_NVX_volatile_texture", or a GL_VERSION that names an NVIDIA driver above 96.61.
  bool is_volatile_texture = false;
  bool is_framebuffer_multisample_coverage = false;
  ZIRN_GLH_FRAMEBUFFER_MULTISAMPLE_COVERAGE(ZIRN_GLH_MEMBER)
  bool is_texture_env_combine3 = false;

  // Needs a current GL context (or a fake driver); decides every flag afresh.
  void init_extensions();
  // Forgets the texture-object, multitexture and compressed-texture entry points; flags and
  // values keep what they were.
  void term_extensions();

  // The volatile-texture rule on the two strings: the extension named, or "NVIDIA %d.%d" in the
  // version with minor + 100 x major above 9661. A version naming NVIDIA writes the numbers
  // found to the standard error stream as "NVIDIA %d.%d" (no line end).
  static bool decideVolatileTexture(const char* extensions, const char* version);
  // strstr semantics on a null-safe string.
  static bool hasExtension(const char* extensions, const char* name);
  // "major.minor" at the start of a GL_VERSION string, as major x 10 + minor; 0 when unreadable.
  static int32_t parseVersion(const char* version);
};

#undef ZIRN_GLH_MEMBER

// The one record, filled by init_extensions.
extern glh_helper g_glh_helper;

}  // namespace zirn
