// cRenderer's frame buffers, its own textures and the shader drivers' wiring, made once by the
// set-up, and the uploads that force textures and display lists into video memory.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/DDSFile.h"
#include "game/renderer/EdgeShader.h"
#include "game/renderer/EffectShader.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/Render.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererConfig.h"
#include "game/renderer/RendererUtility.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderPreset.h"
#include "game/renderer/ShaderUtility.h"
#include "game/renderer/ShadowLight.h"
#include "game/renderer/ShadowMapShader.h"
#include "game/renderer/ZorletaShader.h"
#include "game/renderer/opengl/RendererGL.h"
#include "game/util/FileUtil.h"
#include "platform/Platform.h"

namespace {

using _sSerial::_sTexture;
using _sSerial::_sTextureImage;

constexpr unsigned char kPoint = _sScene::kTEXTUREFILTERMODE_POINT;
constexpr unsigned char kLinear = _sScene::kTEXTUREFILTERMODE_LINEAR;
constexpr unsigned char kMipNone = _sScene::kTEXTUREFILTERMODE_NONE;
constexpr unsigned char kTypeEx7 = _sScene::kTEXTURE_TYPE_EX7;
// The engine's bit 4 of a texture's run-time flags (depth comparison on sampling).
constexpr unsigned char kDepthCompareBit = _sTexture::kFLAG_DEPTH_B;

void sample(_sTexture* texture, unsigned char filter) {
  // Null is accepted because depth textures and loaded textures may not exist.
  if (texture == nullptr) return;
  texture->minFilter = filter;
  texture->magFilter = filter;
  texture->mipFilter = kMipNone;
  texture->textureType = kTypeEx7;
  // The fields are only the engine's copy; this flag makes it send them to GL at the next use.
  texture->parameterChanged = true;
}

// Sets the edge behaviour only and leaves the minification and magnification filters as they are,
// so it can be combined with sample in either order.
void wrap(_sTexture* texture, unsigned char u, unsigned char v) {
  if (texture == nullptr) return;
  texture->wrapU = u;
  texture->wrapV = v;
  texture->mipFilter = kMipNone;
  texture->textureType = kTypeEx7;
  texture->parameterChanged = true;
}

void name(_sTexture* texture, const char* text) {
  if (texture != nullptr) texture->setName(text);
}

cFrameBuffer* makeBuffer(const cRendererConfig::sFrameBufferConfig& record, uint32_t width, uint32_t height,
                         bool depth, _sTexture* colour, _sTexture* depthTexture, bool cube) {
  auto* buffer = new cFrameBuffer();
  // Depth needs the consent of both sides, the caller's flag and the configuration record; either
  // one missing gives 0 bits. A colour or depth texture passed in is drawn into but stays the
  // property of the buffer it came from, while null lets the new buffer make its own.
  buffer->initialize(width, height, static_cast<_sScene::TEXTURE_FORMAT>(record.ulColorFormat),
                     depth && record.hasDepth() ? 24 : 0, static_cast<uint8_t>(record.ulStencilBits), colour,
                     depthTexture, false, cube);
  return buffer;
}

// The common case: the size from the record, depth if the record has it, textures of its own and
// no cube faces.
cFrameBuffer* makeBuffer(const cRendererConfig::sFrameBufferConfig& record) {
  return makeBuffer(record, record.ulWidth, record.ulHeight, true, nullptr, nullptr, false);
}

// One BGRA8 texel as a DDS file, the neutral stand-in of a missing file.
std::vector<uint8_t> standInFile(uint32_t argb) {
  cDDSFile dds;
  cDDSFile::sSurfaceFormatHeader header;
  cDDSFile::createHeaderARGB(&header, 1, 1);
  dds.setHeader(header);
  std::vector<uint8_t> bytes;
  if (!dds.createEmptyImage() || dds.getImageByteCount() < 4) return bytes;
  uint8_t* texel = dds.getImage();
  // The lowest byte goes first, which turns ARGB into B, G, R, A in memory: 0xFF808000 becomes 00,
  // 80, 80, FF.
  texel[0] = static_cast<uint8_t>(argb);
  texel[1] = static_cast<uint8_t>(argb >> 8);
  texel[2] = static_cast<uint8_t>(argb >> 16);
  texel[3] = static_cast<uint8_t>(argb >> 24);
  bytes.resize(static_cast<size_t>(dds.getFileSize()));
  if (!dds.saveToMemory(bytes.data())) bytes.clear();
  return bytes;
}

}  // namespace

// ---- Textures of the renderer's own -----------------------------------------------------

_sTexture* cRenderer::sRendererTexture::get() const {
  if (pDatabase != nullptr && pDatabase->getTextureNumber() > 0) return pDatabase->getTexture(0);
  return pStandIn;
}

_sTexture* cRenderer::newTexture(const char* textureName) {
  // The object comes from the engine's class factory and has neither an image nor a GL texture
  // yet; callers attach what it is to show.
  auto* texture = static_cast<_sTexture*>(_sTexture::getClassObject()->_create());
  if (texture == nullptr) return nullptr;
  name(texture, textureName);
  texture->mipFilter = kMipNone;
  texture->textureType = kTypeEx7;
  return texture;
}

void cRenderer::releaseTexture(_sTexture*& texture) {
  // Takes the pointer by reference and clears it at the end, so a second release does nothing.
  if (texture == nullptr) return;
  // Two kinds pass through here. A render target without an image owns its GL texture, and
  // terminate may delete it. All others show something owned elsewhere, so the name and the image
  // are detached first, or terminate would take them away from their owner.
  if (texture->getTextureImage() != nullptr || (texture->textureFlags & _sTexture::kFLAG_RENDER_TARGET) == 0) {
    // What it shows is not its own.
    texture->glTexture = 0;
    texture->setTextureImage(nullptr);
  }
  texture->terminate();
  texture->unlink();
  texture = nullptr;
}

_sTexture* cRenderer::loadRendererTexture(const char* path, sRendererTexture& slot, uint32_t standInArgb) {
  slot.pDatabase = cFileUtil::createSceneDatabaseFromFile(path);
  // A file that loads but holds no texture is treated like a missing one, so get never has to deal
  // with an empty database.
  if (slot.pDatabase != nullptr && slot.pDatabase->getTextureNumber() == 0) {
    slot.pDatabase->destroy();
    slot.pDatabase = nullptr;
  }
  if (slot.pDatabase != nullptr) {
    slot.pDatabase->deleteTextureFile();
    return slot.get();
  }
  zuvo::Platform::printf("[cRenderer] err: can not load %s: a neutral 1 x 1 texture stands in\n", path);
  // A failed load does not stop the set-up: the caller's colour becomes a 1 x 1 texture, and its
  // value is chosen per map to have little or no effect.
  std::vector<uint8_t> bytes = standInFile(standInArgb);
  if (!bytes.empty() &&
      _sScene::createTextureFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), &slot.pStandIn,
                                       &slot.pStandInImage)) {
    name(slot.pStandIn, path);
  } else {
    // With the slot cleared the function returns null, which sample and wrap accept.
    slot.pStandIn = nullptr;
    slot.pStandInImage = nullptr;
  }
  return slot.pStandIn;
}

void cRenderer::releaseRendererTexture(sRendererTexture& slot) {
  // Destroying the database takes its textures with it, so pointers obtained from get must not be
  // used after this.
  if (slot.pDatabase != nullptr) slot.pDatabase->destroy();
  slot.pDatabase = nullptr;
  if (slot.pStandInImage != nullptr) {
    slot.pStandInImage->terminate(true);
    slot.pStandInImage->unlink();
    slot.pStandInImage = nullptr;
  }
  releaseTexture(slot.pStandIn);
}

// ---- Frame buffers ----------------------------------------------------------------------

void cRenderer::createFrameBuffers() {
  using ID = cRendererConfig::FRAME_BUFFER_ID;
  // The configuration must be set before this runs. Order matters within the method too: buffers
  // that share textures come after the ones that own them.
  const cRendererConfig& config = *pConfig;
  const auto& mainRecord = config.getFrameBufferConfig(ID::FRAME_BUFFER_MAIN);
  const bool cube = config.isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR);
  const _sSceneFrameBuffer* root = _sScene::_pPrimaryFrameBuffer;
  _sSceneFrameBuffer* attached = pBackBufferSceneManager != nullptr ? pBackBufferSceneManager->getAttachedFrameBuffer() : nullptr;
  // The buffer attached to the back-buffer pass counts before the primary one. With neither, the
  // design size is used, so the sizes below are never undefined.
  if (attached != nullptr) root = attached;
  const uint32_t rootW = root != nullptr ? root->getWidth() : kDesignWidth;
  const uint32_t rootH = root != nullptr ? root->getHeight() : kDesignHeight;
  // A main buffer smaller than the root in either direction is enlarged on screen and needs linear
  // filtering: 1280 x 720 on a 1920 x 1080 root does. At equal size each texel meets one pixel,
  // and point sampling keeps it sharp.
  const unsigned char mainFilter = mainRecord.ulWidth < rootW || mainRecord.ulHeight < rootH ? kLinear : kPoint;

  // Main and blend: sampled as the root's viewport needs, depth POINT without comparison.
  pMainFrameBuffer = makeBuffer(mainRecord);
  name(pMainFrameBuffer->getColorTexture(), "_user_main");
  sample(pMainFrameBuffer->getColorTexture(), mainFilter);
  if (_sTexture* depth = pMainFrameBuffer->getDepthTexture()) {
    sample(depth, kPoint);
    // With comparison on, a lookup would return the result of a depth test. The post effects need
    // the stored depth itself, so the bit is cleared.
    depth->textureFlags &= static_cast<unsigned char>(~kDepthCompareBit);
  }
  pBlendFrameBuffer = makeBuffer(mainRecord);
  name(pBlendFrameBuffer->getColorTexture(), "_user_blend");
  sample(pBlendFrameBuffer->getColorTexture(), mainFilter);
  // The glare target draws into the main buffer's textures, which stay the main buffer's.
  pGlareTargetFrameBuffer = makeBuffer(mainRecord, mainRecord.ulWidth, mainRecord.ulHeight, true,
                                       pMainFrameBuffer->getColorTexture(), pMainFrameBuffer->getDepthTexture(), false);
  // The flat reflection's warp buffers exist only without cube reflections.
  const auto& specularRecord = config.getFrameBufferConfig(ID::FRAME_BUFFER_CAR_SPECULAR);
  if (!cube) {
    pCarSpecularWorkFrameBuffer =
        makeBuffer(specularRecord, specularRecord.ulWidth, specularRecord.ulHeight, false, nullptr, nullptr, false);
    name(pCarSpecularWorkFrameBuffer->getColorTexture(), "_user_CarSpecularWork");
    sample(pCarSpecularWorkFrameBuffer->getColorTexture(), kLinear);
    // An eighth of the size in each direction, so 512 becomes 64. Neither work buffer has depth,
    // since only full-screen quads are drawn into them.
    pCarSpecularWorkSmallFrameBuffer = makeBuffer(specularRecord, specularRecord.ulWidth / 8,
                                                  specularRecord.ulHeight / 8, false, nullptr, nullptr, false);
    name(pCarSpecularWorkSmallFrameBuffer->getColorTexture(), "_user_CarSpecularWorkSmall");
    sample(pCarSpecularWorkSmallFrameBuffer->getColorTexture(), kLinear);
  }
  if (cube) {
    const auto& cubeRecord = config.getFrameBufferConfig(ID::FRAME_BUFFER_CAR_SPECULAR_CUBE);
    // Cube faces have to be square, so the width serves for both sides and the record's height is
    // not used.
    pCarSpecularFrameBuffer = makeBuffer(cubeRecord, cubeRecord.ulWidth, cubeRecord.ulWidth, true, nullptr, nullptr, true);
  } else {
    pCarSpecularFrameBuffer = makeBuffer(specularRecord);
  }
  name(pCarSpecularFrameBuffer->getColorTexture(), "_user_CarSpecular");
  sample(pCarSpecularFrameBuffer->getColorTexture(), kLinear);
  pRoadSpecularFrameBuffer = makeBuffer(config.getFrameBufferConfig(ID::FRAME_BUFFER_ROAD_SPECULAR));
  name(pRoadSpecularFrameBuffer->getColorTexture(), "_user_RoadSpecular");
  sample(pRoadSpecularFrameBuffer->getColorTexture(), kLinear);
  const auto& shadowRecord = config.getFrameBufferConfig(ID::FRAME_BUFFER_SHADOW);
  for (int k = 0; k < 2; ++k) {
    char text[40];
    // Both textures of a shadow buffer are used later: the car shader samples the colour and the
    // course shader the depth, each with the filter set here.
    pShadowFrameBuffer[k] = makeBuffer(shadowRecord);
    std::snprintf(text, sizeof text, "_user_ShadowMapColor%1d", k);
    name(pShadowFrameBuffer[k]->getColorTexture(), text);
    sample(pShadowFrameBuffer[k]->getColorTexture(), kPoint);
    std::snprintf(text, sizeof text, "_user_ShadowMapDepth%1d", k);
    name(pShadowFrameBuffer[k]->getDepthTexture(), text);
    sample(pShadowFrameBuffer[k]->getDepthTexture(), kLinear);
  }
  // The character's shadow draws over shadow buffer 0's colour texture, which stays that buffer's.
  pCharacterShadowFrameBuffer = makeBuffer(shadowRecord, shadowRecord.ulWidth, shadowRecord.ulHeight, true,
                                           pShadowFrameBuffer[0]->getColorTexture(), nullptr, false);
  // Only the depth texture is set up here; renaming or refiltering the shared colour texture would
  // change shadow buffer 0.
  name(pCharacterShadowFrameBuffer->getDepthTexture(), "_user_CharacterShadowMapDepth");
  sample(pCharacterShadowFrameBuffer->getDepthTexture(), kLinear);
  // The multisample storage is made once, whatever the current setting, so endUpdate can switch
  // antialiasing on and off without allocating anything.
  pMainFrameBuffer->createAABuffer(cFrameBuffer::kAA_ID_MS4);
  pBlendFrameBuffer->createAABuffer(cFrameBuffer::kAA_ID_MS4);
  const auto& glareRecord = config.getFrameBufferConfig(ID::FRAME_BUFFER_GLARE);
  for (int k = 0; k < 2; ++k) {
    char text[24];
    // Two buffers because the blur reads from one while it writes to the other; linear filtering
    // smooths the picture when it is enlarged again.
    pGlareFrameBuffer[k] = makeBuffer(glareRecord);
    std::snprintf(text, sizeof text, "_user_Glare%1d", k);
    name(pGlareFrameBuffer[k]->getColorTexture(), text);
    sample(pGlareFrameBuffer[k]->getColorTexture(), kLinear);
  }
  pReducedFrameBuffer = makeBuffer(config.getFrameBufferConfig(ID::FRAME_BUFFER_REDUCED));
  name(pReducedFrameBuffer->getColorTexture(), "_user_ReducedColor");
  if (_sTexture* depth = pReducedFrameBuffer->getDepthTexture()) {
    name(depth, "_user_ReducedDepth");
    // As with the main depth, the effects read plain values and not comparison results.
    depth->textureFlags &= static_cast<unsigned char>(~kDepthCompareBit);
  }
  // The size of the root, without depth or stencil: onEnd2D copies the finished picture into it
  // pixel for pixel.
  cRendererConfig::sFrameBufferConfig snapshotRecord{rootW, rootH, _sScene::kTEXTUREFORMAT_RGBA8, 0, 0};
  pSnapshotFrameBuffer = makeBuffer(snapshotRecord, rootW, rootH, false, nullptr, nullptr, false);
  name(pSnapshotFrameBuffer->getColorTexture(), "_user_SnapshotedTexture");
  sample(pSnapshotFrameBuffer->getColorTexture(), kLinear);
}

// ---- Textures ---------------------------------------------------------------------------

void cRenderer::createTextures() {
  // 1.
  if (!pConfig->isEnable(cRendererConfig::ENABLE_CUBE_SPECULAR)) {
    // Needed only for the flat reflection, under the same condition as its work buffers and its
    // end callback.
    pMorphTable = loadRendererTexture("./data/RENDERER/morphmap.zfo", morphMap, 0xFF808000u);
    sample(pMorphTable, kPoint);
  }
  // 2.
  pDiffuseMapTexture = newTexture("_user_DiffuseMap");
  wrap(pDiffuseMapTexture, 2, 2);
  // The result is not checked, because a failure is reported by loadDiffuseMap itself and leaves
  // the texture without an image but still valid to hand to the shaders.
  loadDiffuseMap("./data/RENDERER/diffuse.zfo", 0);
  // 3.
  pDummyLightMap = loadRendererTexture("./data/RENDERER/dummyLight.zfo", dummyLight, 0xFF000000u);
  // Loaded before the padding, which shares its image, and used by reflectToShader for each
  // projected light that is off.
  wrap(pDummyLightMap, 2, 2);
  // 4.
  pUVOffsetTexture = loadRendererTexture("./data/RENDERER/UVOffset.zfo", uvOffset, 0xFF808080u);
  // 5.
  pLineTexture = loadRendererTexture("./data/RENDERER/drawline.zfo", drawLine, 0xFFFFFFFFu);
  wrap(pLineTexture, 0, 0);
  // 6. The padding shows the dummy light map's image without owning it.
  pPaddingTexture = newTexture("_user_padding");
  if (pPaddingTexture != nullptr && pDummyLightMap != nullptr) {
    pPaddingTexture->setTextureImage(pDummyLightMap->getTextureImage());
    pPaddingTexture->initialize();
  }
  // 7.
  createToneTextures();
  // 8.
  for (int k = 0; k < 2; ++k) {
    char text[24];
    std::snprintf(text, sizeof text, "_user_LightMap%1d", k);
    // These start without an image. The first reflectToShader call finds the difference and gives
    // each one a light map or the dummy.
    pLightMapTexture[k] = newTexture(text);
    wrap(pLightMapTexture[k], 2, 2);
  }
}

void cRenderer::createToneTextures() {
  cDDSFile dds;
  cDDSFile::sSurfaceFormatHeader header;
  // A 4 x 4 DXT1 picture is a single 8-byte block, so the smallest compressed texture is enough
  // for one flat colour.
  cDDSFile::createHeaderDXT(&header, 4, 4, 1);
  dds.setHeader(header);
  if (!dds.createEmptyImage() || dds.getImageByteCount() < 8) return;
  std::vector<uint8_t> file(static_cast<size_t>(dds.getFileSize()));
  for (uint32_t i = 0; i < kToneTextureCount; ++i) {
    // Green rises evenly with the index: 0 gives 0, 31 gives 125 after the cut to an integer, and
    // 63 gives 255. The minimum holds any higher index at 255, which would otherwise wrap in the
    // conversion.
    const uint32_t g = std::min<uint32_t>(255, static_cast<uint32_t>(static_cast<float>(i) / 63.0f * 255.0f));
    const uint16_t first = cRendererUtility::makeRGB565(255, g, 255);
    // One DXT1 block: both colours little-endian, every 2-bit index 0 (the first colour).
    uint8_t* block = dds.getImage();
    // The low byte is stored first, as the format demands on any machine. The second colour is
    // plain white but never appears, because all indices select the first.
    block[0] = static_cast<uint8_t>(first);
    block[1] = static_cast<uint8_t>(first >> 8);
    block[2] = 0xFF;
    block[3] = 0xFF;
    block[4] = block[5] = block[6] = block[7] = 0;
    // The same file buffer is refilled on each pass, since the header and the size do not change.
    if (!dds.saveToMemory(file.data())) return;
    _sTexture* texture = nullptr;
    _sTextureImage* image = nullptr;
    // One texture that fails leaves its slot unset and the loop goes on; cacheTexture accepts a
    // null entry.
    if (!_sScene::createTextureFromMemory(file.data(), static_cast<uint32_t>(file.size()), &texture, &image)) continue;
    char text[16];
    std::snprintf(text, sizeof text, "toneimg%03u", i);
    image->setName(text);
    std::snprintf(text, sizeof text, "tonetex%03u", i);
    texture->setName(text);
    texture->width = 4;
    texture->height = 4;
    sample(texture, kPoint);
    pToneTexture[i] = texture;
    pToneImage[i] = image;
  }
}

bool cRenderer::loadDiffuseMap(const char* file, uint32_t index) {
  if (file == nullptr || pDiffuseMapTexture == nullptr) return false;
  // Loaded first: a file that fails, or an index past its textures, keeps the current map.
  _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(file);
  if (db == nullptr) {
    zuvo::Platform::printf("[cRenderer] err: can not load the diffuse map %s\n", file);
    return false;
  }
  // The count is tested for zero or less before the cast, as a negative number would turn into a
  // huge unsigned one and let any index through. With two textures, index 1 passes and index 2 is
  // refused.
  if (db->getTextureNumber() <= 0 || index >= static_cast<uint32_t>(db->getTextureNumber())) {
    zuvo::Platform::printf("[cRenderer] err: %s has no texture %u\n", file, index);
    db->destroy();
    return false;
  }
  db->deleteTextureFile();
  // The old map goes only after the new file has passed every check.
  if (pDiffuseMapDatabase != nullptr) pDiffuseMapDatabase->destroy();
  pDiffuseMapDatabase = db;
  const _sTexture* source = db->getTexture(index);
  // The contents are exchanged and the object stays, because createShaders gave this very pointer
  // to the car shader. The GL name and the image remain the property of the database, which
  // therefore has to live as long as they are shown.
  pDiffuseMapTexture->refresh();
  pDiffuseMapTexture->glTexture = source->glTexture;
  pDiffuseMapTexture->glTarget = source->glTarget;
  pDiffuseMapTexture->setTextureImage(source->getTextureImage());
  pDiffuseMapTexture->width = source->width;
  pDiffuseMapTexture->height = source->height;
  pDiffuseMapTexture->format = source->format;
  // The new GL texture has not seen the wrap and filter settings of this object yet; the flag has
  // them sent.
  pDiffuseMapTexture->parameterChanged = true;
  return true;
}

// ---- Shader drivers ---------------------------------------------------------------------

void cRenderer::createShaders() {
  // 1.
  pShaderDriverManager = new cShaderDriverManager();
  // The manager has to be ready before the first driver is added. The method also needs the frame
  // buffers, the textures and the shadow lights, because it reads pointers from all of them
  // without a test.
  pShaderDriverManager->initialize();
  // 2.
  pCarShader = new cCarShader();
  pCarShader->initialize();
  pShaderDriverManager->addShaderDriver(pCarShader);
  for (unsigned long k = 0; k < 2; ++k) {
    pCarShader->setDiffuseMap(k, pDiffuseMapTexture);
    // The car takes the shadow from the colour texture with the matrix for false, while the course
    // below takes it from the depth texture with the matrix for true. Texture and matrix have to
    // be changed together.
    pCarShader->setShadowMap(k, pShadowFrameBuffer[k]->getColorTexture());
    pCarShader->setWorld2ShadowMapMatrix(k, pShadowLight[k]->getWorld2ShadowMapMatrix(false));
    // Both specular slots show the same reflection buffer.
    pCarShader->setSpecularMap(k, pCarSpecularFrameBuffer->getColorTexture());
  }
  // Slot 2 of the shadow maps does not hold a shadow here but the UV offset texture, next to the
  // two real maps in slots 0 and 1.
  pCarShader->setShadowMap(2, pUVOffsetTexture);
  // 3.
  auto* shadowMap = new cShadowMapShader();
  shadowMap->initialize();
  pShaderDriverManager->addShaderDriver(shadowMap);
  // 4. The course samples the shadow buffers' depth (the character pass writes no colour).
  pCourseShader = new cCourseShader();
  pCourseShader->initialize();
  pShaderDriverManager->addShaderDriver(pCourseShader);
  for (unsigned long k = 0; k < 2; ++k) {
    pCourseShader->setShadowMap(k, pShadowFrameBuffer[k]->getDepthTexture());
    pCourseShader->setWorld2ShadowMapMatrix(k, pShadowLight[k]->getWorld2ShadowMapMatrix(true));
    pCourseShader->setLightMap(k, pLightMapTexture[k]);
    // The address is passed on and not a copy. endUpdate rewrites these matrices in place each
    // frame, and the shader sees the new values without another call.
    pCourseShader->setWorld2LightMapMatrix(k, &am4World2LightMap[k]);
  }
  pCourseShader->setRoadSpecularMap(pRoadSpecularFrameBuffer->getColorTexture());
  pCourseShader->setUVOffsetMap(pUVOffsetTexture);
  // 5.
  pZorletaShader = new cZorletaShader();
  pZorletaShader->initialize();
  pShaderDriverManager->addShaderDriver(pZorletaShader);
  // Depth again, because the character pass writes nothing else.
  pZorletaShader->setShadowMap(pCharacterShadowFrameBuffer->getDepthTexture());
  pZorletaShader->setWorld2ShadowMapMatrix(pCharacterShadowLight->getWorld2ShadowMapMatrix(true));
  // 6.
  pEdgeShader = new cEdgeShader();
  pEdgeShader->initialize();
  pShaderDriverManager->addShaderDriver(pEdgeShader);
  pEdgeShader->setStrokeMap(pLineTexture);
  // 7.
  pEffectShader = new cEffectShader();
  pEffectShader->initialize();
  pShaderDriverManager->addShaderDriver(pEffectShader);
  // 8.
  pShaderPreset = new cShaderPreset();
  // Comes after the last addShaderDriver, so that the presets find all the drivers registered.
  pShaderPreset->initialize(pShaderDriverManager);
  // 9.
  _sShaderManager* manager = cShaderUtility::getShaderManager();
  // Without the engine's shader manager only the alpha mask shader is left out; the drivers above
  // are complete.
  if (manager == nullptr) return;
  const std::string base = std::string("./data/V5SHADER/") + "alpha_mask_ps_C_T2";
  const std::string source = base + ".cg";
  const std::string compiled = base + "." + cShaderUtility::getCompiledExtension();
  const char* path = _sShaderManager::getShaderFilePath();
  // A missing shader path counts as empty, since building a std::string from null is undefined.
  const std::string include = std::string(path != nullptr ? path : "") + "/shader/Cg/inc/";
  const char** defines = manager->getPixelShaderMacro();
  if (cShaderUtility::addPixelShader("am_ps_C_T2", source.c_str(), defines, include.c_str(), nullptr,
                                     compiled.c_str(), manager->getFragmentProfile(), false, false)) {
    // The combined shader is registered only when its pixel part could be added, so no entry
    // refers to a program that does not exist.
    manager->addShader("alpha_mask_C_T2", "vs_C_T2", "am_ps_C_T2");
  }
}

// ---- Uploads ----------------------------------------------------------------------------

namespace {
// The open upload batches (main thread only, as all GL work) and whether one of their
// textures still waits for the card.
int32_t g_uploadBatchDepth = 0;
// Set by cacheTexture inside a batch and cleared when the outermost batch ends.
bool g_uploadWaitOwed = false;
// Counts the waits actually made, so the effect of batching can be measured through
// getUploadWaits.
uint64_t g_uploadWaits = 0;

void uploadWait() {
  // Both the single upload and the end of a batch come through here, which keeps the count
  // complete.
  ++g_uploadWaits;
  renderer_gl::flushEmptyDraw();
}
}  // namespace

void cRenderer::cacheTexture(_sTexture* texture) {
  // A driver may put off the transfer of a texture until something is drawn with it. This draws it
  // once now, so the delay does not fall into a running frame.
  const _sSceneFrameBuffer* primary = _sScene::_pPrimaryFrameBuffer;
  // 1.
  cRender::setRenderTarget(nullptr, true);
  // 2.
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setEnablePunchThrough(false, 0);
  _sRender::setEnableAlphaBlend(false);
  // 3.
  const auto w = static_cast<int32_t>(primary != nullptr ? primary->getWidth() / 4 : 1);
  // A quarter of the window in each direction keeps the number of filled pixels low; at 1920 x
  // 1080 that is 480 x 270. Without a primary buffer 1 is used, so the viewport is never empty.
  const auto h = static_cast<int32_t>(primary != nullptr ? primary->getHeight() / 4 : 1);
  const _sScreenCoord viewport{0, 0, w, h, w * 4, h * 4};
  _sRender::setViewport(&viewport);
  // 4.
  _sRender::setColorMask(false, false, false, true);
  // Only alpha is writable while this draws, so no colour changes on the screen, yet the GPU still
  // has to read the texture.
  if (pPostEffect != nullptr && texture != nullptr) pPostEffect->drawTexture(texture);
  // The mask would otherwise stay in force and leave the next pass without colour.
  _sRender::setColorMask(true, true, true, true);
  // 5.
  if (g_uploadBatchDepth > 0) {
    // Inside a batch the wait is only noted. Ten textures then cost one wait at the end instead of
    // ten.
    g_uploadWaitOwed = true;
    return;
  }
  uploadWait();
}

// Batches may be nested: each object adds one level, and only the outermost one performs the wait.
cRenderer::cUploadBatch::cUploadBatch() { ++g_uploadBatchDepth; }

cRenderer::cUploadBatch::~cUploadBatch() {
  // The depth is lowered first, in every case, thanks to the order of the two tests. From 2 it
  // falls to 1 and nothing more happens; from 1 it falls to 0, and the wait follows if a texture
  // was drawn meanwhile.
  if (--g_uploadBatchDepth > 0 || !g_uploadWaitOwed) return;
  g_uploadWaitOwed = false;
  uploadWait();
}

uint64_t cRenderer::getUploadWaits() { return g_uploadWaits; }

bool cRenderer::writeToFile(_sSceneFrameBuffer* frameBuffer, const char* baseName) const {
  if (frameBuffer == nullptr || baseName == nullptr) {
    std::fprintf(stderr, "renderer: no frame buffer or name to write\n");
    return false;
  }
  const _sSceneFrameBuffer::Param& param = frameBuffer->getParam();
  if (_sSerial::_sTexture* colour = param.pColorTexture) {
    // The colour texture is refreshed even if the stencil file below cannot be written; it is not
    // saved to disk here.
    frameBuffer->copyFrameToTexture(colour, 0, 0, 0, 0, colour->width, colour->height, false);
  }
  // The suffix takes 12 characters and the final zero one more, so any name that fits
  // kSnapshotNameSize fits here. snprintf cuts a longer one instead of writing past the end.
  char path[kSnapshotNameSize + 16];
  std::snprintf(path, sizeof path, "%s_stencil.bmp", baseName);
  // The stencil values are stored in the depth texture, so without one there is nothing to write.
  if (param.pDepthTexture == nullptr) {
    std::fprintf(stderr, "renderer: %s not written: the frame buffer has no depth texture\n", path);
    return false;
  }
  if (!cRendererUtility::writeStencilToFile(param.pDepthTexture, path)) {
    std::fprintf(stderr, "renderer: %s cannot be written\n", path);
    return false;
  }
  return true;
}

void cRenderer::cacheTextures() {
  // A caller with many textures can hold a cUploadBatch around this call, and the whole set then
  // shares one wait.
  for (_sTexture* texture : pToneTexture) cacheTexture(texture);
}

void cRenderer::cacheDisplayList(_sSerial::_sDisplayList* displayList) {
  // The display list counterpart of cacheTexture: drawing the list once moves its data to video
  // memory. It does not wait afterwards and plays no part in upload batches.
  const _sSceneFrameBuffer* primary = _sScene::_pPrimaryFrameBuffer;
  cRender::setRenderTarget(nullptr, true);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setEnablePunchThrough(false, 0);
  _sRender::setEnableAlphaBlend(false);
  const auto w = static_cast<int32_t>(primary != nullptr ? primary->getWidth() : 1);
  const auto h = static_cast<int32_t>(primary != nullptr ? primary->getHeight() : 1);
  const _sScreenCoord viewport{0, 0, w, h, w, h};
  _sRender::setViewport(&viewport);
  _sShaderManager* manager = cShaderUtility::getShaderManager();
  if (manager != nullptr) {
    // The list has to be drawn with some shader; a simple constant one does, since the colours are
    // never seen. If it is not found, the shader that is current stays in use.
    if (const _sShader* shader = manager->getShaderByName("constant2")) _sRender::loadShader(shader, 0);
  }
  // Everything lands outside the clip volume: the upload happens, nothing is drawn.
  renderer_gl::loadOffscreenTransform();
  // A second safeguard next to the transform: even a pixel that did reach the target could not
  // change its colour.
  _sRender::setColorMask(false, false, false, true);
  if (displayList != nullptr) _sRender::loadDisplayList(displayList, nullptr);
  // Restored even when the list was null, so the caller gets the full mask back in every case.
  _sRender::setColorMask(true, true, true, true);
}
