// _sRender: the shadow members, the enumeration tables, the conversions and the GL table.
#include "engine/scene/opengl/zirn_render_gl.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_opengl_helper.h"

// Holds the program-start values of the renderer's shadow state, the tables that turn engine
// enumerations into GL values, and the functions that carry each call to GL. The getters answer
// from the shadows alone, and the conversions compute from their arguments and the fixed tables,
// so neither needs a context. Actual GL traffic runs through pGL, which points at kSystemGL unless
// setGL installs another table. Extension calls also depend on the pointers in zirn::g_glh_helper
// and are dropped, or replaced by a core call, where a pointer is null.
bool _sRender::bk_isAlphaBlend = false;
bool _sRender::bk_isBlendModeSeparate = false;
uint8_t _sRender::bk_BlendMode = 0;
uint8_t _sRender::bk_BlendSrc = 0;
uint8_t _sRender::bk_BlendDst = 0;
uint8_t _sRender::bk_BlendModeAlpha = 0;
uint8_t _sRender::bk_BlendSrcAlpha = 0;
uint8_t _sRender::bk_BlendDstAlpha = 0;
uint32_t _sRender::bk_BlendColor = 0;
bool _sRender::bk_isPunchThrough = false;
int32_t _sRender::bk_AlphaCompareKind = 0;
uint32_t _sRender::bk_ulThresholdNumber = 0;
uint8_t _sRender::bk_CullMode = 0;
// The start values are not all those of a new GL context: GL begins with the depth test off and
// GL_LESS, while here the test counts as on and compare kind 0 maps to GL_NEVER. Since a request
// equal to the shadow makes no GL call, context and shadow must be brought into line before the
// shadows are relied on.
bool _sRender::bk_isEnableDepthTest = true;
int32_t _sRender::bk_DepthCompareKind = 0;
bool _sRender::bk_isWriteDepth = true;
bool _sRender::bk_isPolygonOffsetFill = false;
int32_t _sRender::bk_slDepthBias = 0;
float _sRender::bk_fDepthBiasSlope = 0.0f;
bool _sRender::bk_isFog = false;
bool _sRender::bk_isWriteR = true;
bool _sRender::bk_isWriteG = true;
bool _sRender::bk_isWriteB = true;
bool _sRender::bk_isWriteA = true;
bool _sRender::bk_isEnableStencil = false;
// These stencil values match a new GL context: compare always, reference 0, all mask bits set, and
// operation 0, which stencil_op_table maps to GL_KEEP.
int32_t _sRender::bk_stencil_func = _sScene::kCMPKIND_ALWAYS;
int32_t _sRender::bk_stencil_ref = 0;
uint32_t _sRender::bk_stencil_mask = 0xFFFFFFFFu;
uint32_t _sRender::bk_stencil_write_mask = 0xFFFFFFFFu;
int32_t _sRender::bk_stencil_op_fail = 0;
int32_t _sRender::bk_stencil_op_zfail = 0;
int32_t _sRender::bk_stencil_op_pass = 0;
bool _sRender::bk_isEnableScissorTest = false;
bool _sRender::bk_isEnableMultiSample = true;
bool _sRender::bk_vertexProgram = false;
bool _sRender::bk_fragmentProgram = false;
// -1 equals no unit number, so even a first request for unit 0 differs from the shadow.
int32_t _sRender::bk_activeTexture = -1;
uint32_t _sRender::bk_texture[_sRender::kTextureUnits] = {};
_sScreenCoord _sRender::bk_viewport = {0, 0, 0, 0, -1, -1};
_sScreenCoord _sRender::bk_scissor = {0, 0, 0, 0, -1, -1};
_sSceneFrameBuffer* _sRender::bk_pFrameBuffer = nullptr;
uint32_t _sRender::bk_fb = 0;
// Cube faces are numbered 0 to 5, so 255 cannot be mistaken for a face already attached.
int32_t _sRender::bk_cubemap_faceno = 255;
_sSerial::_sState* _sRender::pCurrentState = nullptr;
_sModel* _sRender::pCurrentModel = nullptr;
_sSerial::_sDisplayList* _sRender::pCurrentDisplayList = nullptr;

// Looked up by position, so the order must follow the engine enumeration. With GL_MIN and GL_MAX,
// GL ignores the blend factors.
const uint32_t _sRender::bope_list[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};

// The last two entries, 11 and 12, take their factor from the constant blend colour, so they
// depend on what blendColor last set.
const uint32_t _sRender::bfct_list[13] = {
    GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,     GL_DST_COLOR,           GL_ONE_MINUS_DST_COLOR, GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,     GL_SRC_ALPHA_SATURATE,  GL_CONSTANT_COLOR,      GL_ONE_MINUS_CONSTANT_COLOR,
};

// Entries 8 to 11 repeat 4 to 7.
const uint32_t _sRender::zcmp_list[12] = {
    GL_NEVER, GL_ALWAYS, GL_EQUAL, GL_NOTEQUAL, GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL,
    GL_LESS,  GL_LEQUAL, GL_GREATER, GL_GEQUAL,
};

// The 0 in front is not a fog mode GL accepts; kind 0 has to be handled as "fog off" before the
// table is used.
const uint32_t _sRender::fog_list[4] = {0, GL_LINEAR, GL_EXP, GL_EXP2};

// Entries 3 and 4 wrap, 6 and 7 saturate. In an 8-bit stencil buffer holding 255, entry 3 gives 0
// and entry 6 leaves 255; holding 0, entry 4 gives 255 and entry 7 leaves 0.
const uint32_t _sRender::stencil_op_table[8] = {GL_KEEP,      GL_ZERO,      GL_REPLACE, GL_INCR_WRAP,
                                                GL_DECR_WRAP, GL_INVERT,    GL_INCR,    GL_DECR};

// The index is not the GL value: type 2 gives GL_LINE_STRIP, which is 3 in GL, and type 7 gives
// GL_LINE_LOOP, which is 2. Passing an engine type straight to GL would draw another shape.
const uint32_t _sRender::g_PrimitiveTypeList[9] = {
    GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_LINE_LOOP,
    GL_QUAD_STRIP,
};

// One row for each format, in enumeration order. The array length comes from the enumeration's
// count, so surplus rows fail to compile, but missing ones silently become 0. Several formats
// share a GL value, so the mapping cannot be reversed.
const uint32_t _sRender::format_table[_sScene::kTEXTUREFORMAT_COUNT] = {
    GL_RGB5,                           // RGB565
    GL_RGBA8,                          // RGBA8
    GL_RGBA4,                          // RGBA4
    GL_RGB5_A1,                        // RGB5A1
    GL_LUMINANCE8_ALPHA8,              // IA8
    GL_INTENSITY8,                     // I8
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT,   // DXT1
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT,   // DXT2
    GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,  // DXT3
    GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,  // DXT4
    GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,  // DXT5
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT,   // CMPR
    GL_ALPHA8,                         // A8
    GL_COLOR_INDEX8_EXT,               // C8
    GL_DEPTH_COMPONENT16,              // D16
    GL_DEPTH_COMPONENT32,              // D32
    GL_RGB8,                           // RGBX8
    GL_COLOR_INDEX4_EXT,               // C4
    GL_FLOAT_R16_NV,                   // R16F
    GL_FLOAT_RG16_NV,                  // G16R16F
    GL_RGBA16F_ARB,                    // A16B16G16R16F
    GL_FLOAT_R32_NV,                   // R32F
    GL_FLOAT_RG32_NV,                  // G32R32F
    GL_RGBA32F_ARB,                    // A32B32G32R32F
    GL_DEPTH_COMPONENT24,              // D24X8
    GL_DEPTH24_STENCIL8_EXT,           // D24S8
    GL_FLOAT_R32_NV,                   // G16R16: the single-channel 32-bit float format
    GL_RGB8,                           // (no name)
};

// GL accepts only nearest and linear for magnification, so the third mode falls back to GL_LINEAR.
const uint32_t _sRender::filter_table[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};

// Mode 2 is GL_CLAMP here and GL_CLAMP_TO_EDGE in the other three tables. Under linear filtering
// GL_CLAMP can mix the border colour into the edge texels, so the choice of table shows at texture
// edges.
const uint32_t _sRender::wrap_tableNormal[4] = {GL_REPEAT, 0, GL_CLAMP, 0};
const uint32_t _sRender::wrap_tableWithMirror[4] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, 0};
const uint32_t _sRender::wrap_tableWithBorder[4] = {GL_REPEAT, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
const uint32_t _sRender::wrap_tableWithMirrorAndBorder[4] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE,
                                                             GL_CLAMP_TO_BORDER};
// Starts with the smallest set, in which modes 1 and 3 give 0. A caller has to check for 0 before
// passing the result on as a wrap parameter.
const uint32_t* _sRender::wrap_table = _sRender::wrap_tableNormal;

// Reports the colour half only. All three pointers are written without a check, so none may be
// null.
void _sRender::getBlendMode(_sScene::BLEND_MODE* mode, _sScene::BLEND_FACTOR* src, _sScene::BLEND_FACTOR* dst) {
  *mode = static_cast<_sScene::BLEND_MODE>(bk_BlendMode);
  *src = static_cast<_sScene::BLEND_FACTOR>(bk_BlendSrc);
  *dst = static_cast<_sScene::BLEND_FACTOR>(bk_BlendDst);
}

// The alpha half comes from its own shadows whether or not bk_isBlendModeSeparate is set; ask
// getEnableBlendModeSeparate for the switch itself. All six pointers must be valid.
void _sRender::getBlendModeSeparate(_sScene::BLEND_MODE* mode, _sScene::BLEND_FACTOR* src, _sScene::BLEND_FACTOR* dst,
                                    _sScene::BLEND_MODE* modeAlpha, _sScene::BLEND_FACTOR* srcAlpha,
                                    _sScene::BLEND_FACTOR* dstAlpha) {
  getBlendMode(mode, src, dst);
  *modeAlpha = static_cast<_sScene::BLEND_MODE>(bk_BlendModeAlpha);
  *srcAlpha = static_cast<_sScene::BLEND_FACTOR>(bk_BlendSrcAlpha);
  *dstAlpha = static_cast<_sScene::BLEND_FACTOR>(bk_BlendDstAlpha);
}

// Copies the packed word as it stands, with no rounding through the floats that GL takes.
void _sRender::getBlendColor(_sSerial::_sColor8* colour) { colour->ulColor = bk_BlendColor; }

// The result is an internal format, the way GL stores the texture, not the layout of the pixel
// data handed over at upload.
uint32_t _sRender::convertFormat(_sScene::TEXTURE_FORMAT format) {
  // A stored byte may hold any value: one outside the table gives 0, which GL refuses, instead
  // of a read past it.
  if (format < 0 || format >= _sScene::kTEXTUREFORMAT_COUNT) return 0;
  return format_table[format];
}

// The failure value is 0xFFFFFFFF rather than 0 because 0 is GL_POINTS, a valid answer. Type 3
// gives GL_TRIANGLES, type 9 is past the table and fails; a negative number converted to unsigned
// fails too.
uint32_t _sRender::getNativePrimitiveType(uint32_t type) {
  if (type >= sizeof g_PrimitiveTypeList / sizeof g_PrimitiveTypeList[0]) return 0xFFFFFFFFu;
  return g_PrimitiveTypeList[type];
}

// Expects the GL value that getNativePrimitiveType returns, not the engine's type: engine type 3,
// triangles, would be read here as GL_LINE_STRIP. Incomplete primitives are dropped, so 7 vertices
// make 2 triangles as a list and 5 as a strip.
uint32_t _sRender::getPrimCount(uint32_t count, uint32_t primitive) {
  const uint32_t n = static_cast<uint32_t>(count);
  switch (primitive) {
    case GL_POINTS: return n;
    case GL_LINES: return n / 2;
    // The test keeps an empty strip at 0; unsigned 0 - 1 would wrap to 0xFFFFFFFF.
    case GL_LINE_STRIP: return n > 0 ? n - 1 : 0;
    case GL_TRIANGLES: return n / 3;
    case GL_TRIANGLE_STRIP:
    // Fewer than three vertices make no triangle: 2 gives 0 by subtraction, while 1 and 0 need the
    // guard against wrapping.
    case GL_TRIANGLE_FAN: return n > 1 ? n - 2 : 0;
    // Quads, quad strips, line loops and the 0xFFFFFFFF of a failed conversion all count as 0.
    default: return 0;
  }
}

// Rounds up to a power of two between 2 and 8192: 0 gives 2, 640 gives 1024, 1024 stays 1024 and
// 5000 gives 8192. Above 8192 the result is smaller than the size asked for.
uint32_t _sRender::getDepthTexSize(uint32_t size) {
  // This exit also bounds the loop below. For a size above 0x80000000, side would be shifted out
  // to 0 and the loop would never end.
  if (size > 4096) return 8192;
  uint32_t side = 2;
  while (side < size) side <<= 1;
  return side;
}

// Searches by number alone, and GL reuses small numbers: 0 is always reported as GL_ZERO, even if
// it came in as GL_POINTS, and 1 as GL_ONE even for GL_LINES. The text is static and must not be
// freed.
const char* _sRender::getGLEnumToString(int32_t value) {
  struct Name {
    int32_t value;
    const char* name;
  };
  static const Name kNames[] = {
      {GL_ZERO, "GL_ZERO"},
      {GL_ONE, "GL_ONE"},
      {GL_NEVER, "GL_NEVER"},
      {GL_LESS, "GL_LESS"},
      {GL_EQUAL, "GL_EQUAL"},
      {GL_LEQUAL, "GL_LEQUAL"},
      {GL_GREATER, "GL_GREATER"},
      {GL_NOTEQUAL, "GL_NOTEQUAL"},
      {GL_GEQUAL, "GL_GEQUAL"},
      {GL_ALWAYS, "GL_ALWAYS"},
      {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
      {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
      {GL_DST_ALPHA, "GL_DST_ALPHA"},
      {GL_ONE_MINUS_DST_ALPHA, "GL_ONE_MINUS_DST_ALPHA"},
      {GL_DST_COLOR, "GL_DST_COLOR"},
      {GL_ONE_MINUS_DST_COLOR, "GL_ONE_MINUS_DST_COLOR"},
      {GL_SRC_ALPHA_SATURATE, "GL_SRC_ALPHA_SATURATE"},
      {GL_CLEAR, "GL_CLEAR"},
      {GL_AND, "GL_AND"},
      {GL_AND_REVERSE, "GL_AND_REVERSE"},
      {GL_COPY, "GL_COPY"},
      {GL_AND_INVERTED, "GL_AND_INVERTED"},
      {GL_NOOP, "GL_NOOP"},
      {GL_XOR, "GL_XOR"},
      {GL_OR, "GL_OR"},
      {GL_NOR, "GL_NOR"},
      {GL_EQUIV, "GL_EQUIV"},
      {GL_INVERT, "GL_INVERT"},
      {GL_OR_REVERSE, "GL_OR_REVERSE"},
      {GL_COPY_INVERTED, "GL_COPY_INVERTED"},
      {GL_OR_INVERTED, "GL_OR_INVERTED"},
      {GL_NAND, "GL_NAND"},
      {GL_SET, "GL_SET"},
      {GL_KEEP, "GL_KEEP"},
      {GL_REPLACE, "GL_REPLACE"},
      {GL_INCR, "GL_INCR"},
      {GL_DECR, "GL_DECR"},
  };
  for (const Name& n : kNames) {
    if (n.value == value) return n.name;
  }
  // Not null, so the result can be printed directly; GL_INCR_WRAP, for one, is not listed and ends
  // here.
  return "UNKNOWN";
}

// ---- The GL table ----

namespace {

GLboolean glBool(bool b) { return b ? GL_TRUE : GL_FALSE; }

// The wrappers give GL's functions the plain signatures of the table's slots, so that recording
// functions can take their place.
void sysEnable(uint32_t cap) { glEnable(cap); }
void sysDisable(uint32_t cap) { glDisable(cap); }
// Without the entry point the call is dropped silently: GL keeps its previous equation and the
// caller is not told. The other extension wrappers that lack an else branch behave alike.
void sysBlendEquation(uint32_t mode) {
  if (zirn::g_glh_helper.glBlendEquation != nullptr) zirn::g_glh_helper.glBlendEquation(mode);
}
void sysBlendEquationSeparate(uint32_t colour, uint32_t alpha) {
  if (zirn::g_glh_helper.glBlendEquationSeparate != nullptr) zirn::g_glh_helper.glBlendEquationSeparate(colour, alpha);
}
void sysBlendFunc(uint32_t src, uint32_t dst) { glBlendFunc(src, dst); }
// There is no fallback to glBlendFunc, so without the entry point the colour factors are not set
// either.
void sysBlendFuncSeparate(uint32_t src, uint32_t dst, uint32_t srcAlpha, uint32_t dstAlpha) {
  if (zirn::g_glh_helper.glBlendFuncSeparate != nullptr) {
    zirn::g_glh_helper.glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
  }
}
void sysBlendColor(float r, float g, float b, float a) {
  if (zirn::g_glh_helper.glBlendColor != nullptr) zirn::g_glh_helper.glBlendColor(r, g, b, a);
}
void sysAlphaFunc(uint32_t function, float reference) { glAlphaFunc(function, reference); }
void sysCullFace(uint32_t face) { glCullFace(face); }
void sysFrontFace(uint32_t mode) { glFrontFace(mode); }
void sysDepthFunc(uint32_t function) { glDepthFunc(function); }
// The depth mask governs clearing as well as drawing: while it is off, a depth clear leaves the
// buffer unchanged.
void sysDepthMask(bool write) { glDepthMask(glBool(write)); }
void sysPolygonOffset(float factor, float units) { glPolygonOffset(factor, units); }
void sysPolygonMode(uint32_t face, uint32_t mode) { glPolygonMode(face, mode); }
void sysColorMask(bool r, bool g, bool b, bool a) { glColorMask(glBool(r), glBool(g), glBool(b), glBool(a)); }
// GL ANDs the mask with both the reference and the stored value before comparing. It does not
// limit writes; sysStencilMask does that.
void sysStencilFunc(uint32_t function, int32_t reference, uint32_t mask) { glStencilFunc(function, reference, mask); }
void sysStencilMask(uint32_t mask) { glStencilMask(mask); }
void sysStencilOp(uint32_t fail, uint32_t zfail, uint32_t pass) { glStencilOp(fail, zfail, pass); }
void sysClearDepth(double depth) { glClearDepth(depth); }
void sysClearStencil(int32_t value) { glClearStencil(value); }
void sysClearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }
// Uses the clear values set beforehand, and GL applies the write masks and an enabled scissor box
// to it, so all of these must be in place first.
void sysClear(uint32_t mask) { glClear(mask); }
// Coordinates reach GL unchanged, and GL counts y from the lower edge; any flip from a top-left
// origin must happen before this call.
void sysViewport(int32_t x, int32_t y, int32_t w, int32_t h) { glViewport(x, y, w, h); }
void sysScissor(int32_t x, int32_t y, int32_t w, int32_t h) { glScissor(x, y, w, h); }
void sysUseProgramObject(uint32_t program) {
  if (zirn::g_glh_helper.glUseProgramObject != nullptr) zirn::g_glh_helper.glUseProgramObject(program);
}
void sysBindFramebuffer(uint32_t target, uint32_t framebuffer) {
  if (zirn::g_glh_helper.glBindFramebuffer != nullptr) zirn::g_glh_helper.glBindFramebuffer(target, framebuffer);
}
// Attaches to the framebuffer currently bound to target, so sysBindFramebuffer has to come first.
void sysFramebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t textureTarget, uint32_t texture,
                             int32_t level) {
  if (zirn::g_glh_helper.glFramebufferTexture2D != nullptr) {
    zirn::g_glh_helper.glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
  }
}
void sysFramebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
                                uint32_t renderbuffer) {
  if (zirn::g_glh_helper.glFramebufferRenderbuffer != nullptr) {
    zirn::g_glh_helper.glFramebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
  }
}
void sysActiveTexture(uint32_t unit) {
  if (zirn::g_glh_helper.glActiveTexture != nullptr) zirn::g_glh_helper.glActiveTexture(unit);
}
// Binds on whichever unit is active, so sysActiveTexture must select the unit beforehand.
void sysBindTexture(uint32_t target, uint32_t texture) { glBindTexture(target, texture); }
// GL writes as many values as the name has, four for GL_VIEWPORT for example, and the caller's
// array must have room for them.
void sysGetIntegerv(uint32_t name, int32_t* values) { glGetIntegerv(name, values); }
void sysGetFloatv(uint32_t name, float* values) { glGetFloatv(name, values); }
void sysGetBooleanv(uint32_t name, bool* values) {
  // GL writes its own boolean type, so the values land here first and are converted one by one.
  // Four elements are the limit: a name with more values, such as a matrix, would overrun the
  // array.
  GLboolean b[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  glGetBooleanv(name, b);
  // Only the single-valued names and the colour mask (four values) are asked for.
  const int n = name == GL_COLOR_WRITEMASK ? 4 : 1;
  for (int i = 0; i < n; ++i) values[i] = b[i] != GL_FALSE;
}

void sysFogi(uint32_t name, int32_t value) { glFogi(name, value); }
void sysFogf(uint32_t name, float value) { glFogf(name, value); }
void sysFogfv(uint32_t name, const float* values) { glFogfv(name, values); }
void sysTexParameteri(uint32_t target, uint32_t name, int32_t value) { glTexParameteri(target, name, value); }
void sysTexParameterf(uint32_t target, uint32_t name, float value) { glTexParameterf(target, name, value); }
void sysBindBuffer(uint32_t target, uint32_t buffer) {
  if (zirn::g_glh_helper.glBindBuffer != nullptr) zirn::g_glh_helper.glBindBuffer(target, buffer);
}
void sysEnableVertexAttribArray(uint32_t index) {
  if (zirn::g_glh_helper.glEnableVertexAttribArray != nullptr) zirn::g_glh_helper.glEnableVertexAttribArray(index);
}
void sysDisableVertexAttribArray(uint32_t index) {
  if (zirn::g_glh_helper.glDisableVertexAttribArray != nullptr) zirn::g_glh_helper.glDisableVertexAttribArray(index);
}
// With a buffer bound to GL_ARRAY_BUFFER, GL takes pointer as a byte offset into it, otherwise as
// a memory address, so the buffer must be bound first. With normalized set, an unsigned byte 255
// reaches the shader as 1.0.
void sysVertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized, int32_t stride,
                            const void* pointer) {
  if (zirn::g_glh_helper.glVertexAttribPointer != nullptr) {
    zirn::g_glh_helper.glVertexAttribPointer(index, size, type, glBool(normalized), stride, pointer);
  }
}
// start and end must enclose the indices used; GL leaves the result undefined otherwise.
void sysDrawRangeElements(uint32_t mode, uint32_t start, uint32_t end, int32_t count, uint32_t type,
                          const void* indices) {
  if (zirn::g_glh_helper.glDrawRangeElements != nullptr) {
    zirn::g_glh_helper.glDrawRangeElements(mode, start, end, count, type, indices);
  } else {
    // The range is only a hint that helps the driver, so leaving it out draws the same primitives.
    glDrawElements(mode, count, type, indices);
  }
}
// Each push needs its pop; popping an empty stack is a GL error.
void sysPushClientAttrib(uint32_t mask) { glPushClientAttrib(mask); }
void sysPopClientAttrib() { glPopClientAttrib(); }

// Filled by position, so the order must match the members of _sRenderGL. Neighbours with the same
// signature, such as cullFace, frontFace and depthFunc, could be swapped without a compile error,
// and a slot left off the end would be null.
constexpr _sRenderGL kSystemGL = {
    sysEnable,        sysDisable,        sysBlendEquation,    sysBlendEquationSeparate, sysBlendFunc,
    sysBlendFuncSeparate, sysBlendColor, sysAlphaFunc,        sysCullFace,              sysFrontFace,
    sysDepthFunc,     sysDepthMask,      sysPolygonOffset,    sysPolygonMode,           sysColorMask,
    sysStencilFunc,   sysStencilMask,    sysStencilOp,        sysClearDepth,            sysClearStencil,
    sysClearColor,    sysClear,          sysViewport,         sysScissor,               sysUseProgramObject,
    sysBindFramebuffer, sysFramebufferTexture2D, sysFramebufferRenderbuffer, sysActiveTexture, sysBindTexture,
    sysGetIntegerv,   sysGetFloatv,      sysGetBooleanv,
    sysFogi,          sysFogf,           sysFogfv,            sysTexParameteri,         sysTexParameterf,
    sysBindBuffer,    sysEnableVertexAttribArray, sysDisableVertexAttribArray, sysVertexAttribPointer,
    sysDrawRangeElements, sysPushClientAttrib, sysPopClientAttrib,
};

}  // namespace

// Initialised with a constant address, so calls through the table work even from other static
// initialisers.
const _sRenderGL* _sRender::pGL = &kSystemGL;

// Keeps the pointer, not a copy: the table must outlive its use, and the slots that get called
// must be filled, since getGL hands it out without checks.
void _sRender::setGL(const _sRenderGL* gl) { pGL = gl != nullptr ? gl : &kSystemGL; }

// Gives the system table even while setGL has another in force.
const _sRenderGL& _sRender::getSystemGL() { return kSystemGL; }

// Assigns variables only and sends nothing to GL, so a live context keeps its state and may then
// differ from the shadows. The values repeat the definitions above; a changed start value has to
// be changed in both places.
void _sRender::resetForTest() {
  bk_isAlphaBlend = false;
  bk_isBlendModeSeparate = false;
  bk_BlendMode = bk_BlendSrc = bk_BlendDst = 0;
  bk_BlendModeAlpha = bk_BlendSrcAlpha = bk_BlendDstAlpha = 0;
  bk_BlendColor = 0;
  bk_isPunchThrough = false;
  bk_AlphaCompareKind = 0;
  bk_ulThresholdNumber = 0;
  bk_CullMode = 0;
  bk_isEnableDepthTest = true;
  bk_DepthCompareKind = 0;
  bk_isWriteDepth = true;
  bk_isPolygonOffsetFill = false;
  bk_slDepthBias = 0;
  bk_fDepthBiasSlope = 0.0f;
  bk_isFog = false;
  bk_isWriteR = bk_isWriteG = bk_isWriteB = bk_isWriteA = true;
  bk_isEnableStencil = false;
  bk_stencil_func = _sScene::kCMPKIND_ALWAYS;
  bk_stencil_ref = 0;
  bk_stencil_mask = 0xFFFFFFFFu;
  bk_stencil_write_mask = 0xFFFFFFFFu;
  bk_stencil_op_fail = bk_stencil_op_zfail = bk_stencil_op_pass = 0;
  bk_isEnableScissorTest = false;
  bk_isEnableMultiSample = true;
  bk_vertexProgram = bk_fragmentProgram = false;
  bk_activeTexture = -1;
  for (uint32_t& unit : bk_texture) unit = 0;
  bk_viewport = {0, 0, 0, 0, -1, -1};
  bk_scissor = {0, 0, 0, 0, -1, -1};
  bk_pFrameBuffer = nullptr;
  bk_fb = 0;
  bk_cubemap_faceno = 255;
  // The pointers are only dropped; the objects behind them are not deleted.
  pCurrentState = nullptr;
  pCurrentModel = nullptr;
  pCurrentDisplayList = nullptr;
  currentStateIndex = 0;
  // Callback and data are cleared together, so no later setup can call into a finished test.
  pSetVertexElementCallbackProc = nullptr;
  pSetVertexElementCallbackData = nullptr;
  bk_index_mask = 0;
  wrap_table = wrap_tableNormal;
  // This also removes a recording table, so a test must call setGL after the reset, not before it.
  pGL = &kSystemGL;
}
