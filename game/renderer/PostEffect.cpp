// cPostEffect: the shader table, the combiner variants, the arithmetic of the final combine and
// the passes. The depth-to-colour copy, which works on GL directly, is
// opengl/PostEffect_gl.cpp.
#include "game/renderer/PostEffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/renderer/Render.h"
#include "game/renderer/ShaderUtility.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sTexture;

// The quad's display list and geometry belong to the class, not to one object: initialize makes
// them, destroy releases them, and the destructor leaves them alone.
_sSerial::_sDisplayList* cPostEffect::s_pdlEntireQuad = nullptr;
_sSerial::_sGeometry* cPostEffect::s_pEntireQuadGeometry = nullptr;

// Clip-space corners, clockwise from the top left, with v growing upwards: the top edge has v = 1.
// Most passes draw this quad, so the viewport alone decides how much of the target they cover.
const cPostEffect::sVertexPT cPostEffect::kEntireQuad[4] = {
    {-1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, -1.0f, 0.0f, 1.0f, 0.0f},
    {-1.0f, -1.0f, 0.0f, 0.0f, 0.0f},
};

namespace {

constexpr uint32_t kQuadFormat = 33;  // position and one uv pair
constexpr CGprofile kDefaultProfile = static_cast<CGprofile>(0);
constexpr const char* kCombinerVertexSource = "./data/V5SHADER/combiner_v.fx";
constexpr const char* kCombinerPixelSource = "./data/V5SHADER/combiner_p.fx";

// One parameter registered on a program's constant table.
struct ParamRow {
  // Chooses which of the program's two constant tables the name is registered on. The id given
  // there is the one bindTexture and setVectors later look up.
  bool vertex;
  const char* name;
  uint32_t id;
};

// One program of the table below: id is its slot in pShaderList, and paramCount must equal the
// number of rows filled in params, which holds four at most.
struct ShaderRow {
  cPostEffect::SHADER_ID id;
  const char* name;
  const char* declaration;
  const char* vertexEntry;
  const char* vertexSource;
  const char* pixelEntry;
  const char* pixelSource;
  CGprofile pixelProfile;
  ParamRow params[4];
  uint32_t paramCount;
};

// The programs made through the compiled-program cache, in the order they are made.
const ShaderRow kShaders[] = {
    {cPostEffect::kSHADER_ID_MORPH_IMAGE, "morphImage", "vd_PT", "morphImage_vs", "./data/V5SHADER/morphImage_v.fx",
     "morphImage_ps", "./data/V5SHADER/morphImage_p.fx", kDefaultProfile,
     {{false, "sFrameBuffer", cPostEffect::kPARAM_MORPH_FRAME_BUFFER},
      {false, "sMorphTable", cPostEffect::kPARAM_MORPH_TABLE}},
     2},
    {cPostEffect::kSHADER_ID_SPECULAR_COMBINER, "specularCombiner", "vd_PT", "vSpecularCombiner", kCombinerVertexSource,
     "pSpecularCombiner", "./data/V5SHADER/specularCombiner_p.fx", kDefaultProfile,
     {{false, "s2Large", cPostEffect::kPARAM_SPECULAR_LARGE}, {false, "s2Small", cPostEffect::kPARAM_SPECULAR_SMALL}},
     2},
    {cPostEffect::kSHADER_ID_GLARE_SAMPLER, "glareSampler", "vd_PT", "vGlareSampler",
     "./data/V5SHADER/glareSampler_v.fx", "pGlareSampler", "./data/V5SHADER/glareSampler_p.fx", kDefaultProfile,
     {{false, "s2Source", cPostEffect::kPARAM_GLARE_SOURCE}},
     1},
    {cPostEffect::kSHADER_ID_GLARE_GENERATOR, "glareGenerator", "vd_PT", "vGlareGenerator",
     "./data/V5SHADER/glareGenerator_v.fx", "pGlareGenerator", "./data/V5SHADER/glareGenerator_p.fx", CG_PROFILE_FP30,
     {{true, "f2UV_Offset", cPostEffect::kPARAM_GLARE_UV_OFFSET},
      {false, "s2Source", cPostEffect::kPARAM_GLARE_SOURCE}},
     2},
    {cPostEffect::kSHADER_ID_GLARE_FINALIZER, "glareFinalizer", "vd_PT", "vGlareFinalizer",
     "./data/V5SHADER/glareFinalizer_v.fx", "pGlareFinalizer", "./data/V5SHADER/glareFinalizer_p.fx", kDefaultProfile,
     {{true, "f2UV_Offset", cPostEffect::kPARAM_GLARE_UV_OFFSET},
      {false, "s2Source", cPostEffect::kPARAM_GLARE_SOURCE}},
     2},
    {cPostEffect::kSHADER_ID_SUN, "sun", "vd_P", "vSun", "./data/V5SHADER/sun_v.fx", "pSun", "./data/V5SHADER/sun_p.fx",
     kDefaultProfile, {}, 0},
    {cPostEffect::kSHADER_ID_DOF, "dof", "vd_PT", "vDOF", "./data/V5SHADER/dof_v.fx", "pDOF",
     "./data/V5SHADER/dof_p.fx",
     kDefaultProfile,
     {{false, "g_h4DepthParam", cPostEffect::kPARAM_DOF_DEPTH_PARAM},
      {false, "g_h4GradationCurve", cPostEffect::kPARAM_DOF_GRADATION},
      {false, "s2Blured", cPostEffect::kPARAM_DOF_BLURED},
      {false, "s2Depth", cPostEffect::kPARAM_DOF_DEPTH}},
     4},
    {cPostEffect::kSHADER_ID_BLUR, "blur", "vd_PT", "vBlur", "./data/V5SHADER/blur_v.fx", "pBlur",
     "./data/V5SHADER/blur_p.fx", kDefaultProfile, {{true, "g_f4UVOffset", cPostEffect::kPARAM_BLUR_UV_OFFSET}}, 1},
    {cPostEffect::kSHADER_ID_FILL, "fill", "vd_P", "vFill", "./data/V5SHADER/sun_v.fx", "pFill",
     "./data/V5SHADER/fill_p.fx", kDefaultProfile, {{false, "g_h4FillColor", cPostEffect::kPARAM_FILL_COLOR}}, 1},
    {cPostEffect::kSHADER_ID_STRETCH_FRAME_BUFFER, "stretchFrameBuffer", "vd_PT", "vStretchFrameBuffer",
     "./data/V5SHADER/stretchFrameBuffer_v.fx", "pStretchFrameBuffer", "./data/V5SHADER/stretchFrameBuffer_p.fx",
     kDefaultProfile, {}, 0},
};

// One build of the combiner sources. The whole flags value is the key in combinerMap, so a
// combination with no row of its own, such as glare with tone, is not composed from others but
// drawn by combine with the plain program.
struct CombinerRow {
  const char* name;
  unsigned long flags;
  cPostEffect::SHADER_ID id;
};

const CombinerRow kCombiners[] = {
    {"combiner", 0, cPostEffect::kSHADER_ID_COMBINER},
    {"combinerG", cPostEffect::kCOMBINER_GLARE, cPostEffect::kSHADER_ID_COMBINER_G},
    {"combinerT", cPostEffect::kCOMBINER_TONE, cPostEffect::kSHADER_ID_COMBINER_T},
    {"combinerTS", cPostEffect::kCOMBINER_TONE | cPostEffect::kCOMBINER_SEPIA, cPostEffect::kSHADER_ID_COMBINER_TS},
    {"combinerGB", cPostEffect::kCOMBINER_GLARE | cPostEffect::kCOMBINER_BLUR, cPostEffect::kSHADER_ID_COMBINER_GB},
    {"combinerTB", cPostEffect::kCOMBINER_TONE | cPostEffect::kCOMBINER_BLUR, cPostEffect::kSHADER_ID_COMBINER_TB},
    {"combinerTSB", cPostEffect::kCOMBINER_TONE | cPostEffect::kCOMBINER_SEPIA | cPostEffect::kCOMBINER_BLUR,
     cPostEffect::kSHADER_ID_COMBINER_TSB},
};

// The flag bits in the order of their define lines.
struct DefineRow {
  const char* name;
  unsigned long bit;
};
// createCombiner walks these rows with the number 4 written into its arrays, its loop and its
// createShader call, so a fifth row needs those changed as well.
const DefineRow kDefines[] = {
    {"CV_ENABLE_COMBINE_GLARE", cPostEffect::kCOMBINER_GLARE},
    {"CV_ENABLE_APPLY_SEPIA_EFFECT", cPostEffect::kCOMBINER_SEPIA},
    {"CV_ENABLE_CONTROL_TONE", cPostEffect::kCOMBINER_TONE},
    {"CV_ENABLE_2DOT5_BLUR", cPostEffect::kCOMBINER_BLUR},
};

// The pixel parameters every combiner variant registers.
const ParamRow kCombinerParams[] = {
    {false, "s2Source", cPostEffect::kPARAM_COMBINER_SOURCE},
    {false, "s2Glare", cPostEffect::kPARAM_COMBINER_GLARE},
    {false, "s2Depth", cPostEffect::kPARAM_COMBINER_DEPTH},
    {false, "g_h4CompositeParam", cPostEffect::kPARAM_COMBINER_COMPOSITE},
    {false, "g_h4ToneParam", cPostEffect::kPARAM_COMBINER_TONE_PARAM},
    {false, "g_h4CameraParam", cPostEffect::kPARAM_COMBINER_CAMERA},
    {false, "g_m44Proj2ProjPrev", cPostEffect::kPARAM_COMBINER_PROJ2PROJPREV},
    {false, "g_m34Tone", cPostEffect::kPARAM_COMBINER_TONE_MATRIX},
};

// Null when the shader, its vertex stage or the stage's table is missing; registerParams then
// skips the row.
const _sShaderConstantTable* vertexTableOf(const _sShader* shader) {
  const _sVertexShader* v = shader != nullptr ? shader->getVertexShader() : nullptr;
  return v != nullptr ? v->getShaderConstTable() : nullptr;
}

const _sShaderConstantTable* pixelTableOf(const _sShader* shader) {
  const _sPixelShader* p = shader != nullptr ? shader->getPixelShader() : nullptr;
  return p != nullptr ? p->getShaderConstTable() : nullptr;
}

// Ties each parameter name to its numeric id on the table of its own stage. It has to run before a
// pass looks the id up, since bindTexture and setVectors drop an id that has no slot. The cast is
// needed because the getters hand out const tables.
void registerParams(const _sShader* shader, const ParamRow* rows, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const _sShaderConstantTable* constTable = rows[i].vertex ? vertexTableOf(shader) : pixelTableOf(shader);
    if (constTable != nullptr)
      const_cast<_sShaderConstantTable*>(constTable)->addShaderParamID(rows[i].name, rows[i].id);
  }
}

// 3 x 4 affine matrices as 4 x 4 ones (row 3 = (0, 0, 0, 1)), so that one product serves.
_sMatrix44 affine44(const float rows[3][4]) {
  _sMatrix44 m = _sMatrix44::unit;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = rows[r][c];
  return m;
}

_sSerial::_sVector2d frameSize(const _sSceneFrameBuffer* buffer) {
  return {static_cast<float>(buffer->getWidth()), static_cast<float>(buffer->getHeight())};
}

// Covers the whole buffer, with the frame size equal to the viewport size. The passes switch
// between buffers of different sizes and their quads are in clip space, so a viewport kept from a
// larger buffer would show just a part of the image.
void setFullViewport(const _sSceneFrameBuffer* buffer) {
  _sScreenCoord rect;
  rect.slWidth = static_cast<int32_t>(buffer->getWidth());
  rect.slHeight = static_cast<int32_t>(buffer->getHeight());
  rect.slFrameWidth = rect.slWidth;
  rect.slFrameHeight = rect.slHeight;
  _sRender::setViewport(&rect);
}

_sTexture* colourOf(const _sSceneFrameBuffer* buffer) {
  return buffer != nullptr ? buffer->getParam().pColorTexture : nullptr;
}

_sTexture* depthOf(const _sSceneFrameBuffer* buffer) {
  return buffer != nullptr ? buffer->getParam().pDepthTexture : nullptr;
}

}  // namespace

// Empty slots make loadShader work with null stages until initializeShader has filled the list.
cPostEffect::cPostEffect() {
  for (_sShader*& shader : pShaderList) shader = nullptr;
}

cPostEffect::~cPostEffect() { combinerMap.clear(); }

// ---- Shaders ----------------------------------------------------------------------------

void cPostEffect::initializeShader() {
  // 1.
  combinerMap.clear();
  // 2.
  for (const CombinerRow& row : kCombiners) {
    // The slot and the map entry are written together, so a flags value found in combinerMap leads
    // to a slot that was already assigned.
    pShaderList[row.id] = createCombiner(row.name, row.flags);
    combinerMap[row.flags] = row.id;
  }
  // 3.
  for (const ShaderRow& row : kShaders) {
    // The vertex profile is the default for every row; the row chooses the pixel profile alone, as
    // glareGenerator does with CG_PROFILE_FP30.
    _sShader* shader = cShaderUtility::createShader(row.name, row.declaration, row.vertexEntry, row.vertexSource,
                                                    row.pixelEntry, row.pixelSource, kDefaultProfile,
                                                    row.pixelProfile, true);
    pShaderList[row.id] = shader;
    registerParams(shader, row.params, row.paramCount);
  }
}

// Builds one variant from the shared combiner sources. The entry points are the name with v or p
// in front: "combinerG" gives "vcombinerG" and "pcombinerG".
_sShader* cPostEffect::createCombiner(const char* name, unsigned long flags) {
  char vertexEntry[128];
  char pixelEntry[128];
  std::snprintf(vertexEntry, sizeof vertexEntry, "v%s", name);
  std::snprintf(pixelEntry, sizeof pixelEntry, "p%s", name);
  char lines[4][64];
  const char* defines[4];
  for (int i = 0; i < 4; ++i) {
    // Each switch is written in each variant, as 1 or 0, rather than left out. For "combinerTS"
    // the sepia and tone lines end in 1 and the glare and blur lines in 0.
    std::snprintf(lines[i], sizeof lines[i], "#define %s %d\r\n", kDefines[i].name,
                  (flags & kDefines[i].bit) != 0 ? 1 : 0);
    // The pointers refer to the local line buffers, which therefore have to live until
    // createShader returns.
    defines[i] = lines[i];
  }
  _sShader* shader = cShaderUtility::createShader(name, "vd_PT", vertexEntry, kCombinerVertexSource, pixelEntry,
                                                  kCombinerPixelSource, defines, 4, kDefaultProfile,
                                                  kDefaultProfile, true);
  registerParams(shader, kCombinerParams, sizeof kCombinerParams / sizeof kCombinerParams[0]);
  return shader;
}

// Makes the programs first, then replaces the shared quad. It may be called again, as destroy lets
// go of the quad from the earlier call. False means that the quad failed; the shaders are already
// in their slots by then.
bool cPostEffect::initialize() {
  initializeShader();
  destroy();
  // The quad as geometry and display list: vertices (-1, -1), (1, -1), (-1, 1), (1, 1) with
  // their uv, one quad over the indices 0, 1, 3, 2.
  static const sVertexPT kVertices[4] = {
      {-1.0f, -1.0f, 0.0f, 0.0f, 0.0f},
      {1.0f, -1.0f, 0.0f, 1.0f, 0.0f},
      {-1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
      {1.0f, 1.0f, 0.0f, 1.0f, 1.0f},
  };
  auto* geometry = static_cast<_sSerial::_sGeometry*>(_sSerial::_sGeometry::getClassObject()->_create());
  auto* list = static_cast<_sSerial::_sDisplayList*>(_sSerial::_sDisplayList::getClassObject()->_create());
  if (geometry == nullptr || list == nullptr) {
    // Either object may have been created alone, so the one that exists is let go before giving
    // up. The static pointers are still null from destroy at this point.
    if (geometry != nullptr) geometry->unlink();
    if (list != nullptr) list->unlink();
    return false;
  }
  // The vertex array is static, so the pointer handed over stays valid after this function
  // returns.
  geometry->initialize(const_cast<sVertexPT*>(kVertices), 4, sizeof(sVertexPT), kQuadFormat);
  list->geometry = geometry;
  // The vertices are stored row by row, but a quad needs its corners in order around the edge. 0,
  // 1, 3, 2 goes (-1, -1), (1, -1), (1, 1), (-1, 1); plain 0, 1, 2, 3 would cross over itself.
  static const unsigned short kIndices[4] = {0, 1, 3, 2};
  list->index.setArraySize(4);
  for (int i = 0; i < 4; ++i) list->index._pData[i] = kIndices[i];
  list->createPrimitiveList(1);
  _sSerial::_sPrimitiveList* quad = list->primitiveList[0];
  quad->primitiveType = _sSerial::_sPrimitiveList::kPRIMITIVETYPE_QUADS;
  quad->primitiveNumber = 1;
  quad->indexStart = 0;
  quad->indexNumber = 4;
  quad->startNumber = 0;
  quad->endNumber = 3;
  quad->vertexNumber = 4;
  // The statics are set before the list is initialized, so destroy can still release both objects
  // when that last step fails.
  s_pEntireQuadGeometry = geometry;
  s_pdlEntireQuad = list;
  return list->initialize();
}

// The list goes before the geometry it refers to. terminate comes before unlink because unlink may
// give up the last reference, and the cleared pointers let the function be called repeatedly.
void cPostEffect::destroy() {
  if (s_pdlEntireQuad != nullptr) {
    s_pdlEntireQuad->terminate();
    s_pdlEntireQuad->unlink();
    s_pdlEntireQuad = nullptr;
  }
  if (s_pEntireQuadGeometry != nullptr) {
    s_pEntireQuadGeometry->terminate();
    s_pEntireQuadGeometry->unlink();
    s_pEntireQuadGeometry = nullptr;
  }
}

// Makes a program current both for drawing and for this object. The stages remembered here are
// what the passes hand to bindTexture and setVectors, so it has to be called before a pass sets
// its parameters; otherwise they are looked up on the previous program's tables.
void cPostEffect::loadShader(SHADER_ID id) {
  _sShader* shader = getShader(id);
  pCurrentShader = shader;
  pCurrentVertexShader = shader != nullptr ? shader->getVertexShader() : nullptr;
  pCurrentPixelShader = shader != nullptr ? shader->getPixelShader() : nullptr;
  _sRender::loadShader(shader, 0);
}

// ---- Binding ----------------------------------------------------------------------------

const _sShaderConstantTable* cPostEffect::currentPixelTable() const {
  return pCurrentPixelShader != nullptr ? pCurrentPixelShader->getShaderConstTable() : nullptr;
}

const _sShaderConstantTable* cPostEffect::currentVertexTable() const {
  return pCurrentVertexShader != nullptr ? pCurrentVertexShader->getShaderConstTable() : nullptr;
}

void cPostEffect::bindTexture(const _sPixelShader* pixel, uint32_t id, const _sTexture* texture) {
  const _sShaderConstantTable* constTable = pixel != nullptr ? pixel->getShaderConstTable() : nullptr;
  const _sShaderConstantTable::ShaderParam* slot = constTable != nullptr ? constTable->getSlot(id) : nullptr;
  // An id without a slot, or with a negative index, is passed over silently. That lets combine
  // offer the glare and depth textures to whichever variant is loaded, and keeps a negative index
  // from becoming a huge texture unit in the cast.
  if (slot == nullptr || slot->index < 0) return;
  _sRender::loadTexture(static_cast<unsigned long>(slot->index), texture);
}

// Loads rows vectors of four floats each, starting at the slot's index: 1 for a single parameter,
// 3 for the tone matrix, 4 for the reprojection. The vertex flag must agree with the table passed
// in, because the table itself is not asked for its stage.
void cPostEffect::setVectors(const _sShaderConstantTable* table, bool vertex, uint32_t id, const float* values,
                             uint32_t rows) {
  const _sShaderConstantTable::ShaderParam* slot = table != nullptr ? table->getSlot(id) : nullptr;
  if (slot == nullptr || slot->index < 0) return;
  cShaderUtility::loadProgramEnvParameters(vertex, static_cast<uint32_t>(slot->index), rows, values);
}

// The four vertices are joined in the order given, so they must run around the edge. kQuadFormat
// describes sVertexPT, and the two have to change together.
void cPostEffect::drawQuad(const sVertexPT* quad) {
  _sRender::drawVerticesUP(_sScene::kPRIMITIVETYPE_QUADS, 4, quad, kQuadFormat);
}

// ---- The final combine ------------------------------------------------------------------

_sMatrix34 cPostEffect::calcToneMatrix(float composite, float luminance, float chroma) {
  // The rows give brightness and two colour differences, with the BT.601 weights. The first row
  // sums to 1 and the others to 0, so a grey has no colour difference and the chroma gain cannot
  // tint it.
  const float toYCbCr[3][4] = {
      {0.299f, 0.587f, 0.114f, 0.0f}, {-0.169f, -0.331f, 0.5f, 0.0f}, {0.5f, -0.419f, -0.081f, 0.0f}};
  const float toRGB[3][4] = {{1.0f, 0.0f, 1.402f, 0.0f}, {1.0f, -0.344f, -0.714f, 0.0f}, {1.0f, 1.772f, 0.0f, 0.0f}};
  // luminance scales the brightness and chroma both colour differences; a chroma of 0 leaves a
  // grey picture.
  const float gains[3][4] = {{luminance, 0.0f, 0.0f, 0.0f}, {0.0f, chroma, 0.0f, 0.0f}, {0.0f, 0.0f, chroma, 0.0f}};
  const float toCentre[3][4] = {{1.0f, 0.0f, 0.0f, -0.5f}, {0.0f, 1.0f, 0.0f, -0.5f}, {0.0f, 0.0f, 1.0f, -0.5f}};
  // With toCentre this scales around middle grey: 0.5 stays put whatever composite is. With
  // composite 2 and both gains 1, a grey of 0.6 becomes (0.6 - 0.5) * 2 + 0.5 = 0.7.
  const float contrast[3][4] = {
      {composite, 0.0f, 0.0f, 0.5f}, {0.0f, composite, 0.0f, 0.5f}, {0.0f, 0.0f, composite, 0.5f}};
  // S T Y^-1 D Y: the last factor applies first.
  _sMatrix44 m = affine44(toYCbCr);
  // pre puts the new factor on the left, so the calls stand in the order in which the steps act on
  // a colour. Swapping two of them changes the result.
  m.pre(affine44(gains));
  m.pre(affine44(toRGB));
  m.pre(affine44(toCentre));
  m.pre(affine44(contrast));
  _sMatrix34 out;
  // Row 3 is still (0, 0, 0, 1) after affine factors, so it can be dropped; combine loads the
  // remaining three rows.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r][c];
  return out;
}

_sMatrix44 cPostEffect::calcReprojectionMatrix(const _sCamera& camera, const _sCamera& previous) {
  // Gives the matrix that takes a position from this camera's projected space to the previous
  // camera's, by undoing the current transform and applying the earlier one.
  _sMatrix44 x;
  x.setMul(camera.mtxProjection, camera.mtxView);
  // The upper 3 x 4 of P V inverted as an affine transform.
  const float(&a)[4][4] = x.m;
  // The cofactors of the first row serve twice: they give the determinant here and the first
  // column of the inverse below.
  const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  float inv[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  // A determinant near zero would blow up the division, so in that case the 3 x 3 part stays the
  // identity.
  if (std::fabs(det) > _sMath::EPSILON) {
    const float s = 1.0f / det;
    inv[0][0] = c00 * s;
    inv[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * s;
    inv[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * s;
    inv[1][0] = c01 * s;
    inv[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * s;
    inv[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * s;
    inv[2][0] = c02 * s;
    inv[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * s;
    inv[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * s;
  }
  _sMatrix44 inverse = _sMatrix44::unit;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) inverse.m[r][c] = inv[r][c];
    // The translation is undone after the 3 x 3 part: for x' = 2x + 3 the inverse is 0.5x' - 1.5,
    // and -(0.5 * 3) gives that -1.5.
    inverse.m[r][3] = -(inv[r][0] * a[0][3] + inv[r][1] * a[1][3] + inv[r][2] * a[2][3]);
  }
  _sMatrix44 prev;
  prev.setMul(previous.mtxProjection, previous.mtxView);
  _sMatrix44 out;
  // The inverse is the right factor and acts first. When both cameras are equal and the
  // determinant is usable, the first three rows come out as identity rows, up to rounding.
  out.setMul(prev, inverse);
  return out;
}

// Draws into whatever target is current, so the caller sets the target, viewport and blending
// first. The variant is loaded before anything else because all the bindings below go through its
// pixel stage.
void cPostEffect::combine(unsigned long flags, _sTexture* source, _sTexture* glare, _sTexture* depth,
                          const _sSerial::_sVector2d* offset, const _sSerial::_sVector2d& margin, float composite,
                          float luminance, float chroma, const _sCamera* camera, const _sCamera* previousCamera) {
  // 1. Looked up without inserting: flags without a variant (a setting may ask for any) draw
  // with the plain combiner rather than with slot 0, the warp.
  const auto found = combinerMap.find(flags);
  loadShader(found != combinerMap.end() ? static_cast<SHADER_ID>(found->second) : kSHADER_ID_COMBINER);
  // 2.
  bindTexture(pCurrentPixelShader, kPARAM_COMBINER_SOURCE, source);
  bindTexture(pCurrentPixelShader, kPARAM_COMBINER_GLARE, glare);
  bindTexture(pCurrentPixelShader, kPARAM_COMBINER_DEPTH, depth);
  const _sShaderConstantTable* pixel = currentPixelTable();
  // 3.
  const _sMatrix34 tone = calcToneMatrix(composite, luminance, chroma);
  setVectors(pixel, false, kPARAM_COMBINER_TONE_MATRIX, &tone.m[0][0], 3);
  // 4.
  const float compositeParam[4] = {composite, 0.0f, 0.0f, 0.0f};
  const float toneParam[4] = {luminance, chroma, 0.0f, 0.0f};
  // Without a camera the near and far distances are sent as zeros.
  const float cameraParam[4] = {camera != nullptr ? camera->fNear : 0.0f, camera != nullptr ? camera->fFar : 0.0f, 0.0f,
                                0.0f};
  setVectors(pixel, false, kPARAM_COMBINER_COMPOSITE, compositeParam, 1);
  setVectors(pixel, false, kPARAM_COMBINER_TONE_PARAM, toneParam, 1);
  setVectors(pixel, false, kPARAM_COMBINER_CAMERA, cameraParam, 1);
  // 5.
  if (camera != nullptr && previousCamera != nullptr) {
    // Needs both cameras; with either one missing the parameter is not written at all.
    const _sMatrix44 reprojection = calcReprojectionMatrix(*camera, *previousCamera);
    setVectors(pixel, false, kPARAM_COMBINER_PROJ2PROJPREV, &reprojection.m[0][0], 4);
  }
  // 6.
  if (offset == nullptr) {
    // Without an offset the texture is shown whole and margin has no effect.
    drawQuad(kEntireQuad);
    return;
  }
  const float ox = offset->x;
  const float oy = offset->y;
  const float mx = margin.x;
  const float my = margin.y;
  // The margin trims the uv range on both sides and the offset then shifts it: an offset of 0.1
  // with a margin of 0.05 runs u from 0.15 to 1.05. These corners go anticlockwise while
  // kEntireQuad goes clockwise, so culling must be off for both branches to draw.
  const sVertexPT quad[4] = {
      {-1.0f, -1.0f, 0.0f, ox + mx, oy + my},
      {1.0f, -1.0f, 0.0f, ox + 1.0f - mx, oy + my},
      {1.0f, 1.0f, 0.0f, ox + 1.0f - mx, oy + 1.0f - my},
      {-1.0f, 1.0f, 0.0f, ox + mx, oy + 1.0f - my},
  };
  drawQuad(quad);
}

// ---- The glare chain --------------------------------------------------------------------

void cPostEffect::pickoutGlaredPixel(_sTexture* source) {
  // Renders into the target the caller has set, which must not be the buffer that source belongs
  // to.
  loadShader(kSHADER_ID_GLARE_SAMPLER);
  bindTexture(pCurrentPixelShader, kPARAM_GLARE_SOURCE, source);
  drawQuad(kEntireQuad);
}

_sSceneFrameBuffer* cPostEffect::blurGlareBuffer(_sSceneFrameBuffer* first, _sSceneFrameBuffer* second,
                                                 uint32_t passes, const _sSerial::_sVector2d& scale) {
  loadShader(kSHADER_ID_GLARE_GENERATOR);
  // k marks the buffer holding the newest image and 1 - k the one to write. Pass 0 reads first and
  // writes second, pass 1 goes back, so from the second pass on the original contents of first are
  // lost.
  _sSceneFrameBuffer* pair[2] = {first, second};
  uint32_t k = 0;
  for (uint32_t i = 0; i < passes; ++i) {
    _sSceneFrameBuffer* target = pair[1 - k];
    // A missing buffer ends the chain early, with k still on the last image written.
    if (target == nullptr || pair[k] == nullptr) break;
    cRender::setRenderTarget(target, false);
    setFullViewport(target);
    const _sSerial::_sVector2d size = frameSize(target);
    // The sampling step widens with each pass: 2, 4, 6 texels and so on. On a target 256 wide the
    // second pass moves 4 / 256 in u, times scale.x.
    const float step = 2.0f * static_cast<float>(i + 1);
    const float uvOffset[4] = {step / size.x * scale.x, step / size.y * scale.y, 0.0f, 0.0f};
    setVectors(currentVertexTable(), true, kPARAM_GLARE_UV_OFFSET, uvOffset, 1);
    bindTexture(pCurrentPixelShader, kPARAM_GLARE_SOURCE, colourOf(pair[k]));
    drawQuad(kEntireQuad);
    k = 1 - k;
  }
  // The caller must go on with the returned buffer, not with a fixed one: 3 passes end in second,
  // 2 end in first, and 0 return first untouched. The last target written is still bound.
  return pair[k];
}

void cPostEffect::finalizeGlareBuffer(_sTexture* texture, uint32_t passes) {
  loadShader(kSHADER_ID_GLARE_FINALIZER);
  bindTexture(pCurrentPixelShader, kPARAM_GLARE_SOURCE, texture);
  // Continues the widening of blurGlareBuffer when given the same pass count: after steps of 2, 4
  // and 6 texels, passes = 3 gives 8.
  const float step = 2.0f * static_cast<float>(passes + 1);
  // A missing texture or a zero size counts as 1, which keeps the divisions below finite.
  const float w = texture != nullptr && texture->width != 0 ? static_cast<float>(texture->width) : 1.0f;
  const float h = texture != nullptr && texture->height != 0 ? static_cast<float>(texture->height) : 1.0f;
  const float uvOffset[4] = {step / w, step / h, 0.0f, 0.0f};
  setVectors(currentVertexTable(), true, kPARAM_GLARE_UV_OFFSET, uvOffset, 1);
  drawQuad(kEntireQuad);
}

// ---- Depth of field and the reflection warp ----------------------------------------------

void cPostEffect::processDOF(_sSceneFrameBuffer* scene, _sSceneFrameBuffer* workA, _sSceneFrameBuffer* workB,
                             float gradationX, float gradationY, const _sSerial::_sVector2d& blurOffset, float near,
                             float far) {
  // Nothing is changed unless all three buffers exist. They also have to be three different ones,
  // as the passes read one while writing another.
  if (scene == nullptr || workA == nullptr || workB == nullptr) return;
  // 1. The scene at B's size.
  setRenderTarget(workB, true, false);
  drawTexture(colourOf(scene));
  // 2, 3. Blurred there and back.
  const float uvOffset[4] = {blurOffset.x, blurOffset.y, 0.0f, 0.0f};
  setRenderTarget(workA);
  // Loaded once for both blur passes, with the offset kept between them. It is needed after
  // drawTexture, which does not update the current stages that currentVertexTable reads.
  loadShader(kSHADER_ID_BLUR);
  setVectors(currentVertexTable(), true, kPARAM_BLUR_UV_OFFSET, uvOffset, 1);
  // The blur program has no texture id in the shader table, so its source goes straight to unit 0.
  _sRender::loadTexture(0, colourOf(workB));
  drawQuad(kEntireQuad);
  setRenderTarget(workB);
  _sRender::loadTexture(0, colourOf(workA));
  drawQuad(kEntireQuad);
  // 4. Back on the scene, blending over its colour and leaving its alpha.
  cRender::setRenderTarget(scene, false);
  setFullViewport(scene);
  // The states are set one by one here because this class's own setRenderTarget turns blending
  // off. Depth writes are off so that the quad leaves the scene's depth as it is. These settings
  // are still in force when the function returns.
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(0), _sScene::kCMPKIND_LESSEQUAL, false);
  _sRender::setEnablePunchThrough(false, _sRender::bk_ulThresholdNumber);
  _sRender::setEnableAlphaBlend(true);
  // The result is source * a + scene * (1 - a): an alpha of 0 keeps the scene's pixel and an alpha
  // of 1 replaces it.
  _sRender::setBlendMode(_sScene::kBLENDMODE_ADD, _sScene::kBLENDFACTOR_SRCALPHA, _sScene::kBLENDFACTOR_INVSRCALPHA);
  _sRender::setColorMask(true, true, true, false);
  // 5.
  loadShader(kSHADER_ID_DOF);
  bindTexture(pCurrentPixelShader, kPARAM_DOF_DEPTH, depthOf(scene));
  bindTexture(pCurrentPixelShader, kPARAM_DOF_BLURED, colourOf(workB));
  const float gradation[4] = {gradationX, gradationY, 0.0f, 0.0f};
  // The terms of the usual formula that turns a stored depth d into a distance, far * near / (far
  // - d * (far - near)). Near 1 and far 100 give 100, 99, 100: d = 0 yields 1 and d = 1 yields
  // 100.
  const float depthParam[4] = {far * near, far - near, far, 0.0f};
  const _sShaderConstantTable* pixel = currentPixelTable();
  setVectors(pixel, false, kPARAM_DOF_GRADATION, gradation, 1);
  setVectors(pixel, false, kPARAM_DOF_DEPTH_PARAM, depthParam, 1);
  // The depth is wanted as a plain value during this draw; the second call puts the texture back
  // to compared reads.
  setDepthComparison(depthOf(scene), true);
  drawQuad(kEntireQuad);
  setDepthComparison(depthOf(scene), false);
}

void cPostEffect::morphSpherically(_sSceneFrameBuffer* target, _sSceneFrameBuffer* work, _sSceneFrameBuffer* small,
                                   _sTexture* morphTable) {
  // The three buffers have to differ: target is read by the first pass and written by the last,
  // and work is the source of both later passes.
  if (target == nullptr || work == nullptr || small == nullptr) return;
  // 1.
  setRenderTarget(work);
  loadShader(kSHADER_ID_MORPH_IMAGE);
  bindTexture(pCurrentPixelShader, kPARAM_MORPH_FRAME_BUFFER, colourOf(target));
  bindTexture(pCurrentPixelShader, kPARAM_MORPH_TABLE, morphTable);
  drawQuad(kEntireQuad);
  // 2.
  setRenderTarget(small);
  // The reduction comes from the viewport: the same full quad is drawn, but over the size of
  // small.
  drawTexture(colourOf(work));
  // 3.
  setRenderTarget(target);
  // Has to be loaded anew, since drawTexture leaves another program bound and the morph stages
  // still remembered as current.
  loadShader(kSHADER_ID_SPECULAR_COMBINER);
  bindTexture(pCurrentPixelShader, kPARAM_SPECULAR_LARGE, colourOf(work));
  bindTexture(pCurrentPixelShader, kPARAM_SPECULAR_SMALL, colourOf(small));
  drawQuad(kEntireQuad);
}

// ---- The other passes -------------------------------------------------------------------

void cPostEffect::stretchFrameBuffer(_sTexture* texture0, _sTexture* texture1) {
  loadShader(kSHADER_ID_STRETCH_FRAME_BUFFER);
  // The table registers no parameters for this program, so the two units are fixed: 0 for the
  // first texture and 1 for the depth.
  _sRender::loadTexture(0, texture0);
  _sRender::loadTexture(1, texture1);
  // The program writes the depth it reads from texture 1: read raw, not compared.
  setDepthComparison(texture1, true);
  drawQuad(kEntireQuad);
  setDepthComparison(texture1, false);
}

// Fills by drawing a quad, not by a clear, so the current viewport, blending and colour mask all
// apply to it.
void cPostEffect::fillRenderTarget(const _sSerial::_sVector4d& colour) {
  loadShader(kSHADER_ID_FILL);
  const float value[4] = {colour.x, colour.y, colour.z, colour.w};
  setVectors(currentPixelTable(), false, kPARAM_FILL_COLOR, value, 1);
  drawQuad(kEntireQuad);
}

// One blur pass into the current target, which must not be the buffer that owns the texture. For a
// blur there and back the caller alternates two buffers, as processDOF does.
void cPostEffect::blurTexture(_sTexture* texture, const _sSerial::_sVector2d& offset) {
  loadShader(kSHADER_ID_BLUR);
  const float uvOffset[4] = {offset.x, offset.y, 0.0f, 0.0f};
  setVectors(currentVertexTable(), true, kPARAM_BLUR_UV_OFFSET, uvOffset, 1);
  _sRender::loadTexture(0, texture);
  drawQuad(kEntireQuad);
}

// Copies a texture with the plain combiner, setting nothing but its source. It binds the program
// directly, so pCurrentShader and its stages keep their old values and a caller must use
// loadShader before setting further parameters.
void cPostEffect::drawTexture(_sTexture* texture) {
  const _sShader* shader = getShader(kSHADER_ID_COMBINER);
  _sRender::loadShader(shader, 0);
  bindTexture(shader != nullptr ? shader->getPixelShader() : nullptr, kPARAM_COMBINER_SOURCE, texture);
  drawQuad(kEntireQuad);
}

void cPostEffect::drawTexture(_sTexture* texture, float x, float y, const _sSerial::_sVectorStruct2d& uv0,
                              const _sSerial::_sVectorStruct2d& uv1) {
  const _sShader* shader = getShader(kSHADER_ID_COMBINER);
  _sRender::loadShader(shader, 0);
  bindTexture(shader != nullptr ? shader->getPixelShader() : nullptr, kPARAM_COMBINER_SOURCE, texture);
  // The program and texture are as in the plain copy; x and y shift the quad and the two uv pairs
  // choose the part of the texture shown.
  drawRectangle(x, y, uv0, uv1);
}

// Prepares a pass that overwrites its target: full viewport, no culling, no blending. The unnamed
// second argument is ignored; the third one switches the depth test.
void cPostEffect::setRenderTarget(_sSceneFrameBuffer* buffer, bool, bool depthTest) {
  cRender::setRenderTarget(buffer, true);
  // A null buffer still needs a viewport, so its size is taken from the frame buffer that is
  // current after the switch.
  const _sSceneFrameBuffer* target = buffer != nullptr ? buffer : _sRender::getCurrentFrameBuffer();
  if (target != nullptr) setFullViewport(target);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setEnablePunchThrough(false, _sRender::bk_ulThresholdNumber);
  _sRender::setEnableAlphaBlend(false);
  // The test alone is chosen here; the comparison and the write flag are passed on from the values
  // _sRender holds.
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(depthTest ? 1 : 0),
                         static_cast<_sScene::CMP_KIND>(_sRender::bk_DepthCompareKind), _sRender::bk_isWriteDepth);
}

// ---- Quads ------------------------------------------------------------------------------

void cPostEffect::drawRectangle() { drawQuad(kEntireQuad); }

// Shifts the full quad in clip units, where the screen is 2 wide: x = 0.5 moves it right by a
// quarter of the width, and positive y moves it up.
void cPostEffect::drawRectangle(float x, float y) {
  const sVertexPT quad[4] = {
      {x - 1.0f, y + 1.0f, 0.0f, 0.0f, 1.0f},
      {x + 1.0f, y + 1.0f, 0.0f, 1.0f, 1.0f},
      {x + 1.0f, y - 1.0f, 0.0f, 1.0f, 0.0f},
      {x - 1.0f, y - 1.0f, 0.0f, 0.0f, 0.0f},
  };
  drawQuad(quad);
}

// uv0 belongs to the bottom left corner and uv1 to the top right, so exchanging their y values
// turns the picture upside down.
void cPostEffect::drawRectangle(float x, float y, const _sSerial::_sVectorStruct2d& uv0,
                                const _sSerial::_sVectorStruct2d& uv1) {
  const sVertexPT quad[4] = {
      {x - 1.0f, y + 1.0f, 0.0f, uv0.x, uv1.y},
      {x + 1.0f, y + 1.0f, 0.0f, uv1.x, uv1.y},
      {x + 1.0f, y - 1.0f, 0.0f, uv1.x, uv0.y},
      {x - 1.0f, y - 1.0f, 0.0f, uv0.x, uv0.y},
  };
  drawQuad(quad);
}

// Here y counts downwards from the centre of the screen and (x, y) is the top left corner, while
// (u, v) belongs to the bottom left. x = -1, y = -1, w = 2, h = 2 covers the whole screen: the
// bottom is at 1 - 2 = -1 and the top at 1.
void cPostEffect::stretchRectangle(float u, float v, float du, float dv, float x, float y, float w, float h) {
  const sVertexPT quad[4] = {
      {x, -y - h, 0.0f, u, v},
      {x + w, -y - h, 0.0f, u + du, v},
      {x + w, -y, 0.0f, u + du, v + dv},
      {x, -y, 0.0f, u, v + dv},
  };
  drawQuad(quad);
}
