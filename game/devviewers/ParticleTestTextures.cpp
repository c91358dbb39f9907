// seqParticleTest's texture tools: the colour-coded copy of a tyre-mark texture's mip levels
// and the composition of two effect databases' textures into one sheet on the card.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "game/devviewers/SeqParticleTest.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/Renderer.h"
#include "game/util/FileUtil.h"

using _sSerial::_sTexture;

namespace {

// The head's fields the tool reads, little-endian words at these offsets; the magic is not
// looked at.
constexpr size_t kHeightAt = 12;
constexpr size_t kWidthAt = 16;
constexpr size_t kLevelsAt = 28;
constexpr size_t kBitCountAt = 88;
// Mip levels past this many halve a 32-bit size to nothing; the conversion stops there.
constexpr uint32_t kMaxLevels = 32;

// Put together byte by byte, so neither the alignment of p nor the byte order of the machine
// matters.
uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
// The inverse of readU32(): lowest byte first.
void appendU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 24));
}

// The flat colour of a level: bit 0 the lowest byte, bit 1 the second, bit 2 the third.
uint32_t levelColour(uint32_t level) {
  // Level 5 is binary 101 and gives 0xFF00FF; level 0 is black, and the colours repeat after eight
  // levels.
  return ((level & 1u) != 0 ? 0xFFu : 0u) | ((level & 2u) != 0 ? 0xFF00u : 0u) | ((level & 4u) != 0 ? 0xFF0000u : 0u);
}

// Null for a missing database or an index past its textures; composeSheet() skips such entries. A
// negative index is not caught, and the callers pass constants from 0 up.
_sTexture* textureAt(const _sSerial::_sSceneDatabase* db, int32_t index) {
  return db != nullptr && index < db->getTextureNumber() ? db->getTexture(index) : nullptr;
}

}  // namespace

// Writes the head unchanged, then each mip level with its colour replaced by the level's flat one
// and its alpha faded. On failure out is left empty.
bool seqParticleTest::convertTireMark(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  if (data == nullptr || size < kDdsHeadSize) return false;
  const uint32_t height = readU32(data + kHeightAt);
  const uint32_t width = readU32(data + kWidthAt);
  const uint32_t levels = readU32(data + kLevelsAt);
  // The loop below takes every pixel as one four-byte word with alpha on top, so other depths are
  // refused.
  if (readU32(data + kBitCountAt) != 32) return false;
  out.assign(data, data + kDdsHeadSize);
  size_t offset = kDdsHeadSize;
  // The cap also keeps the shifts below under 32, the width of the sizes; a larger shift would be
  // undefined.
  for (uint32_t i = 0; i < levels && i < kMaxLevels; ++i) {
    // A side that has shrunk to nothing counts as 1: 256 x 64 at level 7 is 2 x 1. The sizes are
    // widened to 64 bits so that their product cannot overflow.
    const uint64_t h = height >> i != 0 ? height >> i : 1u;
    const uint64_t w = width >> i != 0 ? width >> i : 1u;
    const uint64_t words = h * w;
    // A level the file does not hold whole ends the copy: nothing is read past the end.
    if (words > (size - offset) / 4) break;
    // With four levels the factors are 1, 0.75, 0.5 and 0.25, so an alpha of 200 in level 1
    // becomes 150. The divisor is not zero, since the loop runs only for i below levels.
    const float f = 1.0f - static_cast<float>(i) / static_cast<float>(levels);
    const uint32_t colour = levelColour(i);
    out.reserve(out.size() + static_cast<size_t>(words) * 4);
    for (uint64_t n = 0; n < words; ++n, offset += 4) {
      const uint32_t pixel = readU32(data + offset);
      const float alpha = static_cast<float>(pixel >> 24) * f;
      // The factor is at most 1, so alpha stays within its byte; the fraction is cut off, not
      // rounded.
      appendU32(out, static_cast<uint32_t>(alpha) << 24 | colour);
    }
  }
  // Also reached when the levels ran out early or there were none; out then holds the head and
  // whatever whole levels were found, while the head still states the original count.
  return true;
}

void seqParticleTest::convertTireMarkTexture() const {
  std::FILE* in = cFileUtil::fopen(kTireMarkInput, "rb");
  if (in == nullptr) {
    // Without a file the texture of the tyre-mark database is all there is to look at.
    if (_sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(kTireMarkDatabase)) {
      (void)textureAt(db, 0);
      db->destroy();
    }
    return;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(in);
  std::vector<uint8_t> converted;
  // An empty input fails here too. The output is opened only after a successful conversion, so a
  // refused input leaves an earlier output file as it was.
  if (!convertTireMark(bytes.data(), bytes.size(), converted)) return;
  std::FILE* out = cFileUtil::fopen(kTireMarkOutput, "wb");
  if (out == nullptr) return;
  std::fwrite(converted.data(), 1, converted.size(), out);
  std::fclose(out);
}

std::vector<seqParticleTest::TextureInfo> seqParticleTest::buildTextureList(const _sSerial::_sSceneDatabase* a,
                                                                             const _sSerial::_sSceneDatabase* b) {
  // The order counts: entries are drawn in turn with blending off, so a later one overwrites an
  // earlier one in the channels it writes. The fifth, for example, covers a quarter of the fourth.
  return {
      {textureAt(a, 1), 0.0f, 0.0f, 1.0f, 1.0f, 0, 128, 128, 128, true, true},
      {textureAt(a, 2), 0.0f, 0.0f, 1.0f, 1.0f, 128, 128, 128, 128, true, true},
      {textureAt(a, 0), 0.0f, 0.0f, 1.0f, 1.0f, 128, 0, 128, 128, true, true},
      {textureAt(a, 3), 0.0f, 0.0f, 1.0f, 1.0f, 256, 0, 256, 256, true, true},
      {textureAt(a, 4), 0.0f, 0.0f, 1.0f, 1.0f, 256, 0, 128, 128, true, true},
      {textureAt(a, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 128, 128, true, true},
      {textureAt(b, 0), 0.0f, 0.0f, 0.3f, 1.0f, 0, 0, 24, 16, false, true},
      {textureAt(b, 0), 0.3f, 0.0f, 0.0f, 1.0f, 8, 0, 24, 16, false, true},
  };
}

// Draws the sheet with nobody to look at it; composeSheet() frees it before returning.
void seqParticleTest::combineTexture() const { composeSheet(nullptr, nullptr); }

// Composes the sheet in a frame buffer of its own and lets the caller's function look at it before
// everything is freed. The sheet does not outlive the call, so a result has to be taken inside
// inspect, which may be null.
void seqParticleTest::composeSheet(void (*inspect)(void* user), void* user) {
  // 1.
  _sSerial::_sSceneDatabase* a = cFileUtil::createSceneDatabaseFromFile(kSheetSourceA);
  _sSerial::_sSceneDatabase* b = cFileUtil::createSceneDatabaseFromFile(kSheetSourceB);
  std::vector<TextureInfo> list = buildTextureList(a, b);
  cRenderer* renderer = cRenderer::getInstance();
  cPostEffect* post = renderer != nullptr ? renderer->getPostEffect() : nullptr;
  // 2.
  auto* sheet = static_cast<_sTexture*>(_sTexture::getClassObject()->_create());
  _sSceneFrameBuffer* buffer = nullptr;
  // Without a sheet or a post effect nothing is drawn, but the clean-up at the end still runs.
  if (sheet != nullptr && post != nullptr) {
    _sScene::createRenderTexture(sheet, kSheetWidth, kSheetHeight, _sScene::kTEXTUREFORMAT_RGBA8);
    buffer = new _sSceneFrameBuffer;
    _sSceneFrameBuffer::Param param;
    param.ulWidth = kSheetWidth;
    param.ulHeight = kSheetHeight;
    param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
    param.bUseFBO = true;
    param.pColorTexture = sheet;
    if (buffer->initialize(&param)) {
      _sRender::setRenderTarget(buffer, false, false);
      // 3.
      _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
      _sRender::setEnablePunchThrough(false, 0);
      _sRender::setEnableAlphaBlend(false);
      // All four channels are opened first, so the white fill reaches alpha as well.
      _sRender::setColorMask(true, true, true, true);
      // Rectangles from the sheet's top, flipped against the sheet's own height.
      const _sScreenCoord whole{0, 0, kSheetWidth, kSheetHeight, kSheetWidth, kSheetHeight};
      _sRender::setViewport(&whole);
      post->fillRenderTarget({1.0f, 1.0f, 1.0f, 1.0f});
      // 4.
      for (const TextureInfo& info : list) {
        _sTexture* t = info.pTexture;
        if (t == nullptr) continue;
        // The filters belong to the database's texture, and one texture can serve several entries,
        // so they are saved here and put back after the draw.
        const unsigned char minF = t->minFilter, magF = t->magFilter, mipF = t->mipFilter;
        t->minFilter = 0;
        t->magFilter = 0;
        t->mipFilter = 3;
        // Marks the changed filters so that they are applied at the draw; the same mark follows
        // the restoring below.
        t->parameterChanged = true;
        _sRender::setColorMask(info.bColor, info.bColor, info.bColor, info.bAlpha);
        const _sScreenCoord rect{info.slX, info.slY, info.slWidth, info.slHeight, kSheetWidth, kSheetHeight};
        _sRender::setViewport(&rect);
        // The two V values are passed in exchanged places, which turns the picture upside down: an
        // entry from 0 to 1 is drawn from 1 to 0.
        post->drawTexture(t, 0.0f, 0.0f, {info.fU0, info.fV1}, {info.fU1, info.fV0});
        t->minFilter = minF;
        t->magFilter = magF;
        t->mipFilter = mipF;
        t->parameterChanged = true;
      }
      // Called while the sheet is still the render target, so the function can read the pixels
      // back from it.
      if (inspect != nullptr) inspect(user);
      // 5. The colour mask and culling are left as the last entry set them.
      _sRender::setRenderTarget(_sScene::_pPrimaryFrameBuffer, false, false);
    }
  }
  // The buffer refers to the sheet as its colour texture and therefore goes first. It is null if
  // nothing was set up, which delete accepts.
  delete buffer;
  if (sheet != nullptr) {
    sheet->terminate();
    sheet->unlink();
  }
  // The listed textures come from these databases, so they are destroyed only after the last draw.
  if (a != nullptr) a->destroy();
  if (b != nullptr) b->destroy();
}
