// _sRender: the engine's single gate to GL render state (static members only). For every piece
// of fixed-function state that the engine and the game change during a frame it keeps a shadow
// copy (the bk_ members); each setter compares the requested value with the shadow and calls GL
// only when the value changes (setColorMask alone calls every time), then records it. The
// engine's enumerations (_sScene) become GL values through the fixed tables here. Viewports,
// scissor boxes, render targets and the clear of the current target are here too.
//
// Every GL call of the layer goes through one table of functions (_sRenderGL), so that the
// tests can record what reaches GL without a context; the engine never changes it.
//
// The texture units: bk_texture records the texture bound on each of the 16 units and
// bk_activeTexture the unit last selected; every binding of the renderer goes through them,
// so code that binds or unbinds a texture behind their back updates them too.
#pragma once

#include <cstdint>

#include "engine/math/zirn_color.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_screen_coord.h"

class _sModel;
class _sSceneFrameBuffer;
class _sShader;
class _sShaderConstant;
struct _sVertexAttribute;
class _sVertexDeclaration;
namespace _sSerial {
class _sState;
class _sDisplayList;
class _sTexture;
class _sGeometry;
struct _sMatrix34;
struct _sMatrix44;
struct _sVector2d;
struct _sVector4d;
}  // namespace _sSerial

// The GL calls of the state layer, with GL's own argument meanings (GLenum, GLint and GLuint
// as 32-bit words, GLboolean as bool).
struct _sRenderGL {
  void (*enable)(uint32_t capability);
  void (*disable)(uint32_t capability);
  void (*blendEquation)(uint32_t mode);
  void (*blendEquationSeparate)(uint32_t colour, uint32_t alpha);
  void (*blendFunc)(uint32_t src, uint32_t dst);
  void (*blendFuncSeparate)(uint32_t src, uint32_t dst, uint32_t srcAlpha, uint32_t dstAlpha);
  void (*blendColor)(float r, float g, float b, float a);
  void (*alphaFunc)(uint32_t function, float reference);
  void (*cullFace)(uint32_t face);
  void (*frontFace)(uint32_t mode);
  void (*depthFunc)(uint32_t function);
  void (*depthMask)(bool write);
  void (*polygonOffset)(float factor, float units);
  void (*polygonMode)(uint32_t face, uint32_t mode);
  void (*colorMask)(bool r, bool g, bool b, bool a);
  void (*stencilFunc)(uint32_t function, int32_t reference, uint32_t mask);
  void (*stencilMask)(uint32_t mask);
  void (*stencilOp)(uint32_t fail, uint32_t zfail, uint32_t pass);
  void (*clearDepth)(double depth);
  void (*clearStencil)(int32_t value);
  void (*clearColor)(float r, float g, float b, float a);
  void (*clear)(uint32_t mask);
  void (*viewport)(int32_t x, int32_t y, int32_t width, int32_t height);
  void (*scissor)(int32_t x, int32_t y, int32_t width, int32_t height);
  void (*useProgramObject)(uint32_t program);  // null-safe: nothing without shader objects
  void (*bindFramebuffer)(uint32_t target, uint32_t framebuffer);
  void (*framebufferTexture2D)(uint32_t target, uint32_t attachment, uint32_t textureTarget, uint32_t texture,
                               int32_t level);
  void (*framebufferRenderbuffer)(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
                                  uint32_t renderbuffer);
  void (*activeTexture)(uint32_t unit);  // GL_TEXTURE0 + n
  void (*bindTexture)(uint32_t target, uint32_t texture);
  void (*getIntegerv)(uint32_t name, int32_t* values);
  void (*getFloatv)(uint32_t name, float* values);
  void (*getBooleanv)(uint32_t name, bool* values);
  // Fog, texture parameters, buffers, vertex attributes and ranged indexed draws (the state,
  // texture and geometry binding).
  void (*fogi)(uint32_t name, int32_t value);
  void (*fogf)(uint32_t name, float value);
  void (*fogfv)(uint32_t name, const float* values);
  void (*texParameteri)(uint32_t target, uint32_t name, int32_t value);
  void (*texParameterf)(uint32_t target, uint32_t name, float value);
  void (*bindBuffer)(uint32_t target, uint32_t buffer);
  void (*enableVertexAttribArray)(uint32_t index);
  void (*disableVertexAttribArray)(uint32_t index);
  void (*vertexAttribPointer)(uint32_t index, int32_t size, uint32_t type, bool normalized, int32_t stride,
                              const void* pointer);
  void (*drawRangeElements)(uint32_t mode, uint32_t start, uint32_t end, int32_t count, uint32_t type,
                            const void* indices);
  void (*pushClientAttrib)(uint32_t mask);
  void (*popClientAttrib)();
};

class _sRender {
public:
  static constexpr int32_t kTextureUnits = 16;

  // ---- Shadow state (the reset values are those initializeRenderStatus stores) ----
  static bool bk_isAlphaBlend;
  static bool bk_isBlendModeSeparate;  // engine switch only
  static uint8_t bk_BlendMode;         // BLEND_MODE
  static uint8_t bk_BlendSrc;          // BLEND_FACTOR
  static uint8_t bk_BlendDst;
  static uint8_t bk_BlendModeAlpha;
  static uint8_t bk_BlendSrcAlpha;
  static uint8_t bk_BlendDstAlpha;
  static uint32_t bk_BlendColor;  // 0xAARRGGBB; not reset
  static bool bk_isPunchThrough;  // alpha test
  static int32_t bk_AlphaCompareKind;
  static uint32_t bk_ulThresholdNumber;  // alpha reference 0 to 255
  static uint8_t bk_CullMode;            // CULL_MODE
  static bool bk_isEnableDepthTest;
  static int32_t bk_DepthCompareKind;  // CMP_KIND
  static bool bk_isWriteDepth;
  static bool bk_isPolygonOffsetFill;
  static int32_t bk_slDepthBias;
  static float bk_fDepthBiasSlope;
  static bool bk_isFog;
  static bool bk_isWriteR;
  static bool bk_isWriteG;
  static bool bk_isWriteB;
  static bool bk_isWriteA;
  static bool bk_isEnableStencil;
  static int32_t bk_stencil_func;  // CMP_KIND
  static int32_t bk_stencil_ref;
  static uint32_t bk_stencil_mask;
  static uint32_t bk_stencil_write_mask;
  static int32_t bk_stencil_op_fail;  // STENCIL_OP_MODE
  static int32_t bk_stencil_op_zfail;
  static int32_t bk_stencil_op_pass;
  static bool bk_isEnableScissorTest;
  static bool bk_isEnableMultiSample;
  static bool bk_vertexProgram;  // ARB vertex program target enabled
  static bool bk_fragmentProgram;
  static int32_t bk_activeTexture;  // -1: none
  static uint32_t bk_texture[kTextureUnits];  // 0: the unit is disabled
  static _sScreenCoord bk_viewport;
  static _sScreenCoord bk_scissor;
  static _sSceneFrameBuffer* bk_pFrameBuffer;  // null: the primary frame buffer
  static uint32_t bk_fb;                       // framebuffer object bound; not reset
  static int32_t bk_cubemap_faceno;            // cube face last attached; not reset (255 at start)
  static _sSerial::_sState* pCurrentState;
  static _sModel* pCurrentModel;
  static _sSerial::_sDisplayList* pCurrentDisplayList;
  static int32_t currentStateIndex;
  static void (*pSetVertexElementCallbackProc)(void*);
  static void* pSetVertexElementCallbackData;
  static uint32_t bk_index_mask;  // bit n: generic vertex attribute n enabled by the last setup

  // ---- Enumeration tables ----
  static const uint32_t bope_list[5];             // BLEND_MODE
  static const uint32_t bfct_list[13];            // BLEND_FACTOR
  static const uint32_t zcmp_list[12];            // CMP_KIND
  static const uint32_t fog_list[4];              // FOG_KIND (entry 0: no fog)
  static const uint32_t stencil_op_table[8];      // STENCIL_OP_MODE
  static const uint32_t g_PrimitiveTypeList[9];   // PRIMITIVE_TYPE
  static const uint32_t format_table[_sScene::kTEXTUREFORMAT_COUNT];  // TEXTURE_FORMAT
  static const uint32_t filter_table[3];          // magnification filter by TEXTURE_FILTER_MODE
  // Wrap modes 0 repeat, 1 mirror, 2 clamp, 3 border; 0: the mode is not offered.
  static const uint32_t wrap_tableNormal[4];
  static const uint32_t wrap_tableWithMirror[4];
  static const uint32_t wrap_tableWithBorder[4];
  static const uint32_t wrap_tableWithMirrorAndBorder[4];
  static const uint32_t* wrap_table;  // chosen by the driver record

  // ---- Getters: shadow values only, no GL ----
  static void getEnableAlphaBlend(bool* on) { *on = bk_isAlphaBlend; }
  static void getBlendMode(_sScene::BLEND_MODE* mode, _sScene::BLEND_FACTOR* src, _sScene::BLEND_FACTOR* dst);
  static void getBlendModeSeparate(_sScene::BLEND_MODE* mode, _sScene::BLEND_FACTOR* src, _sScene::BLEND_FACTOR* dst,
                                   _sScene::BLEND_MODE* modeAlpha, _sScene::BLEND_FACTOR* srcAlpha,
                                   _sScene::BLEND_FACTOR* dstAlpha);
  static void getEnableBlendModeSeparate(bool* on) { *on = bk_isBlendModeSeparate; }
  static void getBlendColor(_sSerial::_sColor8* colour);
  static void getEnablePunchThrough(bool* on, uint32_t* threshold) {
    *on = bk_isPunchThrough;
    *threshold = bk_ulThresholdNumber;
  }
  static void getAlphaTestRef(uint32_t* reference) { *reference = bk_ulThresholdNumber; }
  static void getAlphaTestFunc(_sScene::CMP_KIND* function) {
    *function = static_cast<_sScene::CMP_KIND>(bk_AlphaCompareKind);
  }
  static void getCullMode(_sScene::CULL_MODE* mode) { *mode = static_cast<_sScene::CULL_MODE>(bk_CullMode); }
  static void getEnableWriteDepth(bool* on) { *on = bk_isWriteDepth; }
  static void getEnableDepthTest(bool* on) { *on = bk_isEnableDepthTest; }
  static void getEnableScissorTest(bool* on) { *on = bk_isEnableScissorTest; }
  static void getEnableFog(bool* on) { *on = bk_isFog; }
  static void getEnableMultiSample(bool& on) { on = bk_isEnableMultiSample; }
  static void getColorMask(bool* r, bool* g, bool* b, bool* a) {
    *r = bk_isWriteR;
    *g = bk_isWriteG;
    *b = bk_isWriteB;
    *a = bk_isWriteA;
  }
  static void getDepthBias(int32_t* bias) { *bias = bk_slDepthBias; }
  static void getDepthBias(int32_t* bias, float* slope) {
    *bias = bk_slDepthBias;
    *slope = bk_fDepthBiasSlope;
  }
  static void getDepthMode(_sScene::DEPTHBUFFER_KIND* kind, _sScene::CMP_KIND* function, bool* write) {
    *kind = static_cast<_sScene::DEPTHBUFFER_KIND>(bk_isEnableDepthTest ? 1 : 0);
    *function = static_cast<_sScene::CMP_KIND>(bk_DepthCompareKind);
    *write = bk_isWriteDepth;
  }

  // ---- Setters: GL only on a change ----
  static void setEnableAlphaBlend(bool on);
  static void setEnableScissorTest(bool on);
  static void setEnableStencil(bool on);
  static void setEnableMultiSample(bool on);
  static void setEnableWriteDepth(bool on);
  static void setColorMask(bool r, bool g, bool b, bool a);  // calls GL every time
  static void setEnablePunchThrough(bool on, uint32_t threshold);
  // The compare kind goes through zcmp_list; the reference is the recorded threshold / 255.
  static void setAlphaTestFunc(_sScene::CMP_KIND function);
  static void setAlphaTestRef(uint32_t reference);
  // The two requests a frame makes most: an unchanged one returns here, without a call.
  static void setDepthMode(_sScene::DEPTHBUFFER_KIND kind, _sScene::CMP_KIND function, bool write) {
    if (kind == 0 ? !bk_isEnableDepthTest
                  : bk_isEnableDepthTest && function == bk_DepthCompareKind && write == bk_isWriteDepth) {
      return;
    }
    changeDepthMode(kind, function, write);
  }
  static void setBlendMode(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst) {
    if (mode == bk_BlendMode && mode == bk_BlendModeAlpha && src == bk_BlendSrc && dst == bk_BlendDst &&
        src == bk_BlendSrcAlpha && dst == bk_BlendDstAlpha) {
      return;
    }
    changeBlendMode(mode, src, dst);
  }
  static void setBlendModeSeparate(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst,
                                   _sScene::BLEND_MODE modeAlpha, _sScene::BLEND_FACTOR srcAlpha,
                                   _sScene::BLEND_FACTOR dstAlpha);
  static void setEnableBlendModeSeparate(bool on) { bk_isBlendModeSeparate = on; }
  static void setBlendColor(const _sSerial::_sColor8& colour);
  static void setStencilFunc(_sScene::CMP_KIND function);
  static void setStencilRef(int32_t reference);
  static void setStencilMask(uint32_t mask);
  static void setStencilWriteMask(uint32_t mask);
  static void setStencilFail(_sScene::STENCIL_OP_MODE op);
  static void setStencilZFail(_sScene::STENCIL_OP_MODE op);
  static void setStencilPass(_sScene::STENCIL_OP_MODE op);
  // The one rule for culling and for depth bias, which state loading, render attributes and
  // the game apply (there is no setter of their own).
  static void applyCullMode(_sScene::CULL_MODE mode);
  static void applyDepthBias(int32_t bias, float slope);

  // ---- Texture units ----
  // Makes unit current (only with multitexturing, and only when another unit is).
  static void setActiveTexture(int32_t unit);
  // Binds name on the unit's target, enabling the target when the unit had none; 0 disables
  // the target if the unit had a texture.
  static void bindTexture(int32_t unit, uint32_t target, uint32_t name);

  // ---- Conversions ----
  static uint32_t getNativePrimitiveType(uint32_t type);
  static uint32_t convertFormat(_sScene::TEXTURE_FORMAT format);
  static uint32_t getPrimCount(uint32_t count, uint32_t primitive);
  static uint32_t getDepthTexSize(uint32_t size);
  static const char* getGLEnumToString(int32_t value);

  // ---- Life cycle and diagnostics ----
  static void initializeRenderStatus();
  static void putCurrentRenderState();
  static void drawModel(const _sModel*) {}

  // Fog from the current scene manager's settings (on), or off; the fog kind also chooses the
  // fragment programs' fog variant.
  static void setEnableFog(bool on);

  // ---- Matrices (the engine constant block; no GL matrix calls) ----
  // The block the shader manager uploads; without a manager, one of this layer's own.
  static _sShaderConstant& getShaderConstant();
  static void setMatrix(const _sSerial::_sMatrix34& world, const _sSerial::_sMatrix34& view,
                        const _sSerial::_sMatrix44& projection);
  // The projection kind is not used.
  static void setViewProjMatrix(const _sSerial::_sMatrix44& viewProjection, _sCamera::PROJ_KIND kind);
  static void setViewProjMatrix(const _sSerial::_sMatrix34& view, const _sSerial::_sMatrix44& projection,
                                _sCamera::PROJ_KIND kind);
  static void set2DScreenMatrix();
  static void setUnprojectZWorldMatrix();
  static void setUnprojectZViewMatrix();
  static void setProjectCameraMatrix();
  static void setScreenOffset(const _sSerial::_sVector2d& offset);
  // The inverse of the block's world matrix into its inverse world matrix (the identity
  // rotation for a singular one).
  static void updateWorldInverse();

  // ---- State, texture and geometry binding ----
  static void loadState(const _sSerial::_sState* state, const _sModel* model);
  static void executeTexture(const _sSerial::_sState* state);
  static void loadTexture(unsigned long unit, const _sSerial::_sTexture* texture);
  static void loadShader(const _sShader* shader, unsigned long unused);
  static void loadShader(unsigned long description, unsigned long unused);
  static void loadDisplayList(const _sSerial::_sDisplayList* list, const _sVertexAttribute* attributes);
  static void setVertexAttr(const _sVertexAttribute* attributes, unsigned long description, unsigned long stride,
                            void* base);
  static void setVertexAttr(const _sVertexDeclaration* declaration, const _sVertexAttribute* attributes, void* base);
  static void unsetVertexAttr();
  static void setVertexBuffer(_sSerial::_sGeometry*) {}
  static void setSetVertexElementCallBack(void (*proc)(void*), void* data) {
    pSetVertexElementCallbackProc = proc;
    pSetVertexElementCallbackData = data;
  }
  static void setCurrentModel(_sModel* model) { pCurrentModel = model; }
  static void setCurrentState(_sSerial::_sState* state) { pCurrentState = state; }
  static void setCurrentDisplayList(_sSerial::_sDisplayList* list) { pCurrentDisplayList = list; }
  static void setCurrentStateIndex(int32_t index) { currentStateIndex = index; }
  static _sModel* getCurrentModel() { return pCurrentModel; }
  static _sSerial::_sState* getCurrentState() { return pCurrentState; }
  static _sSerial::_sDisplayList* getCurrentDisplayList() { return pCurrentDisplayList; }
  static int32_t getCurrentStateIndex() { return currentStateIndex; }
  // The four components into the block's constant colour, the fourth also into its opacity.
  static void setMaterialColor(const _sSerial::_sVector4d& colour);

  // ---- Viewport, scissor, targets, clear ----
  static void setViewport(const _sScreenCoord* rect);
  static void setScissor(const _sScreenCoord* rect);
  static void getViewport(_sScreenCoord* rect) { *rect = bk_viewport; }
  static void getScissor(_sScreenCoord* rect) { *rect = bk_scissor; }
  static void setViewportNative(uint32_t x, uint32_t y, uint32_t w, uint32_t h);
  static void setScissorNative(uint32_t x, uint32_t y, uint32_t w, uint32_t h);
  static void getViewportNative(uint32_t*, uint32_t*, uint32_t*, uint32_t*) {}
  static void getScissorNative(uint32_t*, uint32_t*, uint32_t*, uint32_t*) {}
  static void setRenderTarget(_sSceneFrameBuffer* target, bool unused, bool resetState);
  static _sSceneFrameBuffer* getCurrentFrameBuffer();
  static void clear(bool colour, bool depth, bool stencil, _sSerial::_sColor8 colourValue, float depthValue,
                    uint32_t stencilValue);

  // ---- Immediate drawing (zirn_render_gl_immediate.cpp) ----
  // Each overload binds its textures, then the default shader of its layout (whose constants
  // carry the textures' UV sets, scales and offsets), then sends the vertices; a null texture
  // unbinds unit 0. The two-texture forms need both textures.
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexP* vertices);
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPC* vertices);
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPT* vertices,
                            const _sSerial::_sTexture* texture);
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPCT* vertices,
                            const _sSerial::_sTexture* texture);
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPT2* vertices,
                            _sSerial::_sTexture** textures);
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPCT2* vertices,
                            _sSerial::_sTexture** textures);
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPT2* vertices,
                            _sSerial::_sTexture* first, _sSerial::_sTexture* second);
  static void drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPCT2* vertices,
                            _sSerial::_sTexture* first, _sSerial::_sTexture* second);
  // count vertices of the layout the format word names (0x1, 0x9, 0x21, 0x29, 0x61, 0x69);
  // nothing for any other word or primitive type. No shader, texture or state changes.
  static void drawVerticesUP(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices, uint32_t format);
  static const _sRenderImmediateGL& getImmediateGL() { return *pImmediateGL; }
  static void setImmediateGL(const _sRenderImmediateGL* gl);  // null: GL itself

  // ---- The GL table ----
  static const _sRenderGL& getGL() { return *pGL; }
  static void setGL(const _sRenderGL* gl);  // null: GL itself
  static const _sRenderGL& getSystemGL();

  // The members as they are at program start, before any reset (tests between cases).
  static void resetForTest();

private:
  static void changeDepthMode(_sScene::DEPTHBUFFER_KIND kind, _sScene::CMP_KIND function, bool write);
  static void changeBlendMode(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst);

  static const _sRenderGL* pGL;
  static const _sRenderImmediateGL* pImmediateGL;
};
