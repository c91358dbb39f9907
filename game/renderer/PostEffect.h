// cPostEffect: the renderer's full-screen shader passes. The final combiner turns the rendered
// scene into the displayed picture (tone control, sepia, glare, the 2.5 blur, screen offset and
// margin); the glare chain picks out bright pixels, blurs them in ping-pong passes and adds them
// back; depth of field blends the scene toward a blurred copy by depth; the car-reflection map
// is warped into a sphere map; and there are the stretch into the reduced buffer, the colour
// fill and the plain texture copies. Each pass draws one quad given in clip space from client
// memory, into the target the caller chose or the pass itself set.
//
// The programs live under "./data/V5SHADER/". The combiner variants are compiled at every
// start from one source with the four feature defines; the other programs load from their
// compiled files beside the vertex source while those are fresh. Textures go to the unit and
// vectors to the environment register that the current program's constant table gives for a
// parameter ID; a parameter the program does not use is skipped. The programs read their
// constants from program.env, where these uploads land whatever the engine writes into the
// local parameters of the same registers.
#pragma once

#include <cstdint>
#include <map>

#include "engine/math/zirn_math.h"

class _sCamera;
class _sPixelShader;
class _sSceneFrameBuffer;
class _sShader;
class _sShaderConstantTable;
class _sVertexShader;
namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sTexture;
}  // namespace _sSerial

class cPostEffect {
public:
  enum SHADER_ID : uint32_t {
    kSHADER_ID_MORPH_IMAGE = 0,
    kSHADER_ID_SPECULAR_COMBINER = 1,
    kSHADER_ID_GLARE_SAMPLER = 2,
    kSHADER_ID_GLARE_GENERATOR = 3,
    kSHADER_ID_GLARE_FINALIZER = 4,
    kSHADER_ID_SUN = 5,
    kSHADER_ID_DOF = 6,
    kSHADER_ID_BLUR = 7,
    kSHADER_ID_FILL = 8,
    kSHADER_ID_COMBINER = 9,
    kSHADER_ID_COMBINER_G = 10,
    kSHADER_ID_COMBINER_T = 11,
    kSHADER_ID_COMBINER_TS = 12,
    kSHADER_ID_COMBINER_GB = 13,
    kSHADER_ID_COMBINER_TB = 14,
    kSHADER_ID_COMBINER_TSB = 15,
    kSHADER_ID_STRETCH_FRAME_BUFFER = 16,
    kSHADER_ID_NUM = 17,
  };

  // Bits of the combiner flags, each a define of the combiner program.
  enum : unsigned long {
    kCOMBINER_GLARE = 1,  // CV_ENABLE_COMBINE_GLARE
    kCOMBINER_SEPIA = 2,  // CV_ENABLE_APPLY_SEPIA_EFFECT
    kCOMBINER_TONE = 4,   // CV_ENABLE_CONTROL_TONE
    kCOMBINER_BLUR = 8,   // CV_ENABLE_2DOT5_BLUR
  };

  // Parameter IDs of the programs.
  enum : uint32_t {
    // Combiner variants (pixel program).
    kPARAM_COMBINER_SOURCE = 0,
    kPARAM_COMBINER_GLARE = 1,
    kPARAM_COMBINER_DEPTH = 2,
    kPARAM_COMBINER_COMPOSITE = 3,
    kPARAM_COMBINER_TONE_PARAM = 4,
    kPARAM_COMBINER_CAMERA = 5,
    kPARAM_COMBINER_PROJ2PROJPREV = 6,
    kPARAM_COMBINER_TONE_MATRIX = 7,
    // "morphImage" (pixel).
    kPARAM_MORPH_FRAME_BUFFER = 0,
    kPARAM_MORPH_TABLE = 1,
    // "specularCombiner" (pixel).
    kPARAM_SPECULAR_LARGE = 0,
    kPARAM_SPECULAR_SMALL = 1,
    // The glare programs: the source (pixel) and the tap offset (vertex).
    kPARAM_GLARE_SOURCE = 0,
    kPARAM_GLARE_UV_OFFSET = 0,
    // "dof" (pixel).
    kPARAM_DOF_GRADATION = 0,
    kPARAM_DOF_DEPTH_PARAM = 1,
    kPARAM_DOF_BLURED = 2,
    kPARAM_DOF_DEPTH = 3,
    // "blur" (vertex).
    kPARAM_BLUR_UV_OFFSET = 0,
    // "fill" (pixel).
    kPARAM_FILL_COLOR = 0,
  };

  // The screen quad's vertex: position and one texture coordinate pair (format 33, 20 bytes).
  struct sVertexPT {
    float x, y, z;
    float u, v;
  };
  static_assert(sizeof(sVertexPT) == 20);

  // The quad of every pass that says nothing else, in drawing order.
  static const sVertexPT kEntireQuad[4];

  // The class-wide display list of the screen quad, from initialize to destroy.
  static _sSerial::_sDisplayList* s_pdlEntireQuad;

  cPostEffect();
  ~cPostEffect();
  cPostEffect(const cPostEffect&) = delete;
  cPostEffect& operator=(const cPostEffect&) = delete;

  // The shaders, then the quad display list; the display list's initialisation result.
  bool initialize();
  // Releases the quad display list; the shaders stay the engine shader manager's.
  void destroy();
  // Empties the combiner map and builds the seventeen shaders.
  void initializeShader();
  // One combiner variant: entries "v" and "p" + name, the four defines set by flags.
  _sShader* createCombiner(const char* name, unsigned long flags);
  // A variant exists for exactly these flags.
  bool isExistCombiner(unsigned long flags) const { return combinerMap.count(flags) != 0; }
  // Makes the shader current and loads it.
  void loadShader(SHADER_ID id);

  // The final combine into the caller's target. offset null: the full quad; else the source
  // shifted by offset and cropped by margin on each side. Flags without a variant draw with
  // the plain combiner.
  void combine(unsigned long flags, _sSerial::_sTexture* source, _sSerial::_sTexture* glare,
               _sSerial::_sTexture* depth, const _sSerial::_sVector2d* offset, const _sSerial::_sVector2d& margin,
               float composite, float luminance, float chroma, const _sCamera* camera, const _sCamera* previousCamera);

  // ---- The glare chain ----
  // The bright pixels of source into the caller's target.
  void pickoutGlaredPixel(_sSerial::_sTexture* source);
  // passes ping-pong passes between the two buffers, starting from first, the tap offset
  // growing by 2 texels a pass; the buffer holding the result (first when passes is 0).
  _sSceneFrameBuffer* blurGlareBuffer(_sSceneFrameBuffer* first, _sSceneFrameBuffer* second, uint32_t passes,
                                      const _sSerial::_sVector2d& scale);
  // The last spread of the chain into the caller's target.
  void finalizeGlareBuffer(_sSerial::_sTexture* texture, uint32_t passes);

  // Depth of field: a blurred copy of the scene made in the work buffers, then blended over
  // the scene by the depth through the gradation (x, y).
  void processDOF(_sSceneFrameBuffer* scene, _sSceneFrameBuffer* workA, _sSceneFrameBuffer* workB, float gradationX,
                  float gradationY, const _sSerial::_sVector2d& blurOffset, float near, float far);
  // The target's image warped through the morph table, reduced, and combined back into target.
  void morphSpherically(_sSceneFrameBuffer* target, _sSceneFrameBuffer* work, _sSceneFrameBuffer* small,
                        _sSerial::_sTexture* morphTable);

  // ---- Plain passes into the current target ----
  // A scaled copy of texture 0 with the depth of depth texture 1 (written where the depth
  // test and writes let it).
  void stretchFrameBuffer(_sSerial::_sTexture* texture0, _sSerial::_sTexture* texture1);
  void fillRenderTarget(const _sSerial::_sVector4d& colour);
  void blurTexture(_sSerial::_sTexture* texture, const _sSerial::_sVector2d& offset);
  // The texture over the current target with the plain combiner; the current shader stays.
  void drawTexture(_sSerial::_sTexture* texture);
  // The same on the quad moved by (x, y) (clip space) through the window uv0 to uv1: the top
  // edge shows uv1.v, the bottom edge uv0.v.
  void drawTexture(_sSerial::_sTexture* texture, float x, float y, const _sSerial::_sVectorStruct2d& uv0,
                   const _sSerial::_sVectorStruct2d& uv1);

  // The buffer as render target with a viewport of its full size, no culling, no alpha test,
  // no blending and the depth test as asked. useless has no effect.
  void setRenderTarget(_sSceneFrameBuffer* buffer, bool useless = true, bool depthTest = false);

  // ---- Quads without shader or texture ----
  static void drawRectangle();
  static void drawRectangle(float x, float y);
  static void drawRectangle(float x, float y, const _sSerial::_sVectorStruct2d& uv0,
                            const _sSerial::_sVectorStruct2d& uv1);
  static void stretchRectangle(float u, float v, float du, float dv, float x, float y, float w, float h);
  // The depth and stencil of the current target's lower-left width x height pixels into its
  // colour, through the fixed-function pipeline, in bands of at most 512 rows
  // (opengl/PostEffect_gl.cpp).
  static void copyDepth2Color(uint32_t width, uint32_t height);
  // The GL calls of copyDepth2Color, which tests record; null: GL itself.
  struct sDepthCopyGL {
    void (*windowPos)(int32_t x, int32_t y);
    void (*copyPixels)(int32_t x, int32_t y, int32_t width, int32_t height);
  };
  static void setDepthCopyGL(const sDepthCopyGL* gl);
  static constexpr uint32_t kDepthCopyBand = 512;

  void onEndDraw() {}

  // ---- The arithmetic of combine ----
  // The tone matrix: colour becomes composite x (Y^-1 D Y rgb - 0.5) + 0.5 with D = diag(lum,
  // chroma, chroma) in YCbCr; rows act on the column (r, g, b, 1).
  static _sSerial::_sMatrix34 calcToneMatrix(float composite, float luminance, float chroma);
  // From the camera's clip space to the previous camera's: Pprev Vprev (P V)^-1, the upper
  // 3 x 4 of P V inverted as an affine transform (its 3 x 3 part the identity when singular).
  static _sSerial::_sMatrix44 calcReprojectionMatrix(const _sCamera& camera, const _sCamera& previous);

  // ---- Reads ----
  _sShader* getShader(SHADER_ID id) const { return id < kSHADER_ID_NUM ? pShaderList[id] : nullptr; }
  _sShader* getCurrentShader() const { return pCurrentShader; }
  const std::map<unsigned long, uint32_t>& getCombinerMap() const { return combinerMap; }

private:
  // The texture on the unit of the pixel program's sampler for id (skipped without one).
  static void bindTexture(const _sPixelShader* pixel, uint32_t id, const _sSerial::_sTexture* texture);
  // rows four-float vectors into the registers of id of a program's table (skipped when
  // the program does not use it).
  static void setVectors(const _sShaderConstantTable* table, bool vertex, uint32_t id, const float* values,
                         uint32_t rows);
  const _sShaderConstantTable* currentPixelTable() const;
  const _sShaderConstantTable* currentVertexTable() const;
  static void drawQuad(const sVertexPT* quad);
  // The depth texture's comparison off (the depth of field and the stretch read the depth
  // itself, which a comparing texture does not give) or back as the texture's flags ask
  // (opengl/).
  static void setDepthComparison(const _sSerial::_sTexture* texture, bool raw);

  _sShader* pShaderList[kSHADER_ID_NUM];
  _sShader* pCurrentShader = nullptr;
  _sPixelShader* pCurrentPixelShader = nullptr;
  _sVertexShader* pCurrentVertexShader = nullptr;
  std::map<unsigned long, uint32_t> combinerMap;

  // The vertices of the class-wide quad, owned with it.
  static _sSerial::_sGeometry* s_pEntireQuadGeometry;
};
