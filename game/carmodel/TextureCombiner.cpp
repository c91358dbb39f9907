/*
 * Copies the parts of many source textures that shapes really use into two shared atlases, and
 * makes the shapes sample those instead. appendShape sorts shapes into pieces by their source
 * images; combine measures each piece's UV box, lays the pieces out, draws both atlases, then
 * swaps the material slots and rewrites the UVs in the vertex buffers. The piece list, the two
 * atlases and the margin are the state shared by these steps. The CPU vertices keep the source
 * UVs, and both combine and split rely on that. Append before combine, and split before destroy,
 * which drops the records split needs.
 */
#include "game/carmodel/TextureCombiner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "game/app/AppModules.h"
#include "game/carmodel/AtlasLayout.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/renderer/PostEffect.h"
#include "game/renderer/Render.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"

namespace {

// Null text counts as not holding the word.
bool holds(const char* text, const char* word) { return text != nullptr && std::strstr(text, word) != nullptr; }

// Different texture objects over one image count as the same. Two null images would also compare
// equal, which is why findPiece compares the base objects themselves when the base has no image.
bool sameImage(const _sSerial::_sTexture* a, const _sSerial::_sTexture* b) {
  return a != nullptr && b != nullptr && a->textureImage == b->textureImage;
}

// The default type counts as base, matching the fallback in appendShape.
bool isBaseType(const _sSerial::_sTexture* t) {
  return t != nullptr && (t->textureType == _sScene::kTEXTURE_TYPE_DEFAULT || t->textureType == _sScene::kTEXTURE_TYPE_BASE);
}
bool isSpecularType(const _sSerial::_sTexture* t) { return t != nullptr && t->textureType == _sScene::kTEXTURE_TYPE_SPECULAR; }

const uint8_t* cpuVertices(const _sSerial::_sGeometry* g, uint32_t& count) { return carcombine::cpuVerticesOf(g, count); }

// Every texture slot of the material of the kind given the texture.
void retarget(_sSerial::_sState* state, _sSerial::_sTexture* base, _sSerial::_sTexture* specular) {
  if (state == nullptr) return;
  for (int32_t i = 0; i < state->texture._size; ++i) {
    _sSerial::_sTexture* t = state->texture._pData[i];
    // The atlases carry the base and specular types themselves, so a material shared by several
    // shapes can pass through here again with the same result.
    if (isBaseType(t)) {
      state->texture._pData[i] = base;
    } else if (isSpecularType(t)) {
      state->texture._pData[i] = specular;
    }
  }
}

// Slots keep their type by the replaced texture: an atlas replaces a base texture only when the
// slot holds one.
void restore(_sSerial::_sState* state, const _sSerial::_sTexture* atlasBase, const _sSerial::_sTexture* atlasSpecular,
             _sSerial::_sTexture* base, _sSerial::_sTexture* specular) {
  if (state == nullptr) return;
  for (int32_t i = 0; i < state->texture._size; ++i) {
    _sSerial::_sTexture*& slot = state->texture._pData[i];
    if (slot == nullptr) continue;
    // A slot is known by the atlas pointer or by its type. A null source leaves the slot as it is,
    // so a piece without a specular texture clears nothing.
    if (slot == atlasBase || isBaseType(slot)) {
      if (base != nullptr) slot = base;
    } else if (slot == atlasSpecular || isSpecularType(slot)) {
      if (specular != nullptr) slot = specular;
    }
  }
}

iTextureCombiner* newTextureCombiner() { return new cTextureCombiner(); }

// Hands the factory to the race modules, so a combiner can be made through iTextureCombiner
// without naming this class.
const cAppModuleInstaller kInstaller([](cAppModules& modules) { modules.race.newTextureCombiner = newTextureCombiner; });

}  // namespace

// Areas are multiplied in 64 bits so that large sides can't overflow. With equal priority, 128 x
// 64 (8192) sorts ahead of 64 x 64 (4096); a lower priority number goes first whatever the area.
bool cTextureCombiner::SortFunctorCompare::operator()(const TextureInfo* a, const TextureInfo* b) const {
  if (a->slPuttingPriority != b->slPuttingPriority) return a->slPuttingPriority < b->slPuttingPriority;
  return static_cast<int64_t>(a->slWidth) * a->slHeight > static_cast<int64_t>(b->slWidth) * b->slHeight;
}

cTextureCombiner::~cTextureCombiner() { destroy(); }

_sSerial::_sTexture* cTextureCombiner::getTexture(_sScene::TEXTURE_TYPE type) const {
  return type == _sScene::kTEXTURE_TYPE_BASE ? pBaseAtlas : pSpecularAtlas;
}

// The first slot of the type wins, in slot order; empty slots are passed over.
_sSerial::_sTexture* cTextureCombiner::getTextureByType(const _sSerial::_sState* material, _sScene::TEXTURE_TYPE type) const {
  if (material == nullptr) return nullptr;
  for (int32_t i = 0; i < material->texture._size; ++i) {
    _sSerial::_sTexture* t = material->texture._pData[i];
    if (t != nullptr && t->textureType == type) return t;
  }
  return nullptr;
}

// The first piece that fits wins, so the outcome depends on the order of appending. A half the
// piece lacks is no obstacle when both textures are given: a piece with base A alone accepts A
// with specular S, and appendShape then fills in S. A base given alone ignores the piece's
// specular, while a specular given alone needs a piece without a base. Two nulls fit nothing.
cTextureCombiner::TextureInfo* cTextureCombiner::findPiece(const _sSerial::_sTexture* base,
                                                           const _sSerial::_sTexture* specular) const {
  for (TextureInfo* p : pieces) {
    bool fits = false;
    if (base != nullptr && specular != nullptr) {
      const bool baseFits = p->pBaseTexture == nullptr ||
                            (base->textureImage != nullptr ? sameImage(p->pBaseTexture, base) : p->pBaseTexture == base);
      fits = baseFits && (p->pSpecularTexture == nullptr || sameImage(p->pSpecularTexture, specular));
    } else if (specular != nullptr) {
      fits = p->pBaseTexture == nullptr && (p->pSpecularTexture == nullptr || sameImage(p->pSpecularTexture, specular));
    } else if (base != nullptr) {
      fits = base->textureImage != nullptr ? sameImage(p->pBaseTexture, base) : p->pBaseTexture == base;
    }
    if (fits) return p;
  }
  return nullptr;
}

const cTextureCombiner::TextureInfo* cTextureCombiner::getTextureInfo(const _sSerial::_sTexture* base,
                                                                      const _sSerial::_sTexture* specular) const {
  return findPiece(base, specular);
}

const cTextureCombiner::TextureInfo* cTextureCombiner::getTextureInfo(const _sSerial::_sShape* shape) const {
  for (const TextureInfo* p : pieces) {
    // The set holds non-const pointers, so the cast is only for the lookup; the shape isn't
    // changed.
    if (p->shapes.count(const_cast<_sSerial::_sShape*>(shape)) != 0) return p;
  }
  return nullptr;
}

int32_t cTextureCombiner::getPuttingPriority(const char* name) const { return atlaslayout::getPuttingPriority(name); }

// Shapes without a material, or with no base, default or specular texture, are ignored and keep
// their own textures. Appending a shape twice has no further effect, because a piece keeps its
// shapes in a set.
void cTextureCombiner::appendShape(_sSerial::_sShape* shape) {
  if (shape == nullptr || shape->state == nullptr || shape->state->texture._size <= 0) return;
  _sSerial::_sTexture* base = getTextureByType(shape->state, _sScene::kTEXTURE_TYPE_BASE);
  if (base == nullptr) base = getTextureByType(shape->state, _sScene::kTEXTURE_TYPE_DEFAULT);
  _sSerial::_sTexture* specular = getTextureByType(shape->state, _sScene::kTEXTURE_TYPE_SPECULAR);
  if (base == nullptr && specular == nullptr) return;
  TextureInfo* piece = findPiece(base, specular);
  if (piece == nullptr) {
    piece = new TextureInfo();
    piece->slPuttingPriority = 0;
    pieces.push_back(piece);
  }
  // Only a missing half is filled in; a texture already there is never replaced, so the first
  // object seen stands for others with the same image. The priority can only rise, to the higher
  // of the two names' values.
  if (piece->pBaseTexture == nullptr && base != nullptr) {
    piece->pBaseTexture = base;
    piece->slPuttingPriority = std::max(piece->slPuttingPriority, getPuttingPriority(base->getName()));
  }
  if (piece->pSpecularTexture == nullptr && specular != nullptr) {
    piece->pSpecularTexture = specular;
    piece->slPuttingPriority = std::max(piece->slPuttingPriority, getPuttingPriority(specular->getName()));
  }
  piece->shapes.insert(shape);
}

// Only the bits tested here add bytes: 0x29 gives 12 + 4 = 16. Whether the vertex has UVs at all
// is bit 0x20, which callers test themselves.
uint32_t cTextureCombiner::getOffsetToUV(unsigned long vertexDesc) {
  uint32_t offset = 0;
  if ((vertexDesc & 0x1) != 0) offset += 12;
  if ((vertexDesc & 0x2) != 0) offset += 12;
  if ((vertexDesc & 0x8) != 0) offset += 4;
  return offset;
}

void cTextureCombiner::getUVRange(const std::set<_sSerial::_sShape*>& shapes, _sSerial::_sVectorStruct2d& minimum,
                                  _sSerial::_sVectorStruct2d& maximum) const {
  minimum = {99990.0f, 99990.0f};
  maximum = {-99990.0f, -99990.0f};
  // Shapes may share a display list; the set makes each list's vertices be read once.
  std::set<const _sSerial::_sDisplayList*> lists;
  for (const _sSerial::_sShape* shape : shapes) {
    if (shape != nullptr && shape->displayList != nullptr) lists.insert(shape->displayList);
  }
  for (const _sSerial::_sDisplayList* list : lists) {
    const _sSerial::_sGeometry* g = list->geometry;
    if (g == nullptr || (g->vertexDesc & 0x20) == 0) continue;
    uint32_t count = 0;
    const uint8_t* vertices = cpuVertices(g, count);
    const uint32_t offset = getOffsetToUV(g->vertexDesc);
    // A UV pair is two floats, so the stride must reach 8 bytes past the offset: with 0x21 the
    // offset is 12 and the stride at least 20.
    if (vertices == nullptr || g->strideSize < offset + 8) continue;
    for (int32_t i = 0; i < list->primitiveList._size; ++i) {
      const _sSerial::_sPrimitiveList* p = list->primitiveList._pData[i];
      if (p == nullptr || p->startNumber > p->endNumber) continue;
      // Vertices past the data held are not read.
      const unsigned long last = std::min<unsigned long>(p->endNumber, count == 0 ? 0 : count - 1);
      if (count == 0 || p->startNumber >= count) continue;
      // endNumber is inclusive. With 100 vertices held, a range of 90 to 120 reads 90 to 99.
      for (unsigned long x = p->startNumber; x <= last; ++x) {
        float uv[2];
        // Copied bytewise, since the address need not be aligned for a float.
        std::memcpy(uv, vertices + x * g->strideSize + offset, sizeof uv);
        minimum = {std::min(minimum.x, uv[0]), std::min(minimum.y, uv[1])};
        maximum = {std::max(maximum.x, uv[0]), std::max(maximum.y, uv[1])};
      }
    }
  }
}

// Uses the piece's UV box, so getUVRange must have filled it first, as combine does. A missing
// texture is passed as size 0 with its flag false.
float cTextureCombiner::getStoringScale(const TextureInfo* piece) const {
  const double du = std::fabs(static_cast<double>(piece->uvMax.x) - piece->uvMin.x);
  const double dv = std::fabs(static_cast<double>(piece->uvMax.y) - piece->uvMin.y);
  const _sSerial::_sTexture* s = piece->pSpecularTexture;
  const _sSerial::_sTexture* b = piece->pBaseTexture;
  return atlaslayout::getStoringScale(s != nullptr, s != nullptr ? s->width : 0, s != nullptr ? s->height : 0, b != nullptr,
                                      b != nullptr ? b->getName() : nullptr, b != nullptr ? b->width : 0,
                                      b != nullptr ? b->height : 0, du, dv);
}

// Tests placed pieces in the half-open index range first to last and returns the first hit.
// Rectangles that only touch don't overlap: a piece at x 0 of width 64 leaves x 64 free. Sums are
// in 64 bits to avoid overflow. With specularNeeded, pieces without a specular texture don't
// count.
const cTextureCombiner::TextureInfo* cTextureCombiner::getOverlapped(int32_t x, int32_t y, int32_t width, int32_t height,
                                                                     size_t first, size_t last, bool specularNeeded) const {
  for (size_t i = first; i < last && i < pieces.size(); ++i) {
    const TextureInfo* p = pieces[i];
    if (!p->bPlaced || (specularNeeded && p->pSpecularTexture == nullptr)) continue;
    const int64_t px = p->slX, py = p->slY, pw = p->slWidth, ph = p->slHeight;
    if (x < px + pw && px < static_cast<int64_t>(x) + width && y < py + ph && py < static_cast<int64_t>(y) + height) return p;
  }
  return nullptr;
}

void cTextureCombiner::combine(unsigned short width, unsigned short height, unsigned short margin) {
  // Kept because drawAtlas and convertUV need the same margin that the sizes below include.
  usMargin = margin;
  std::vector<atlaslayout::sPiece> layout(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    TextureInfo* p = pieces[i];
    getUVRange(p->shapes, p->uvMin, p->uvMax);
    const double du = std::fabs(static_cast<double>(p->uvMax.x) - p->uvMin.x);
    const double dv = std::fabs(static_cast<double>(p->uvMax.y) - p->uvMin.y);
    const double scale = getStoringScale(p);
    // The base texture sets the piece's size when there is one; the specular texture does so only
    // when it stands alone.
    const _sSerial::_sTexture* t = p->pBaseTexture != nullptr ? p->pBaseTexture : p->pSpecularTexture;
    atlaslayout::sPiece& l = layout[i];
    l.source = i;
    l.hasBase = p->pBaseTexture != nullptr;
    l.hasSpecular = p->pSpecularTexture != nullptr;
    // A specular-only piece gets priority 2, unless its name already earned 3.
    if (!l.hasBase && p->slPuttingPriority != 3) p->slPuttingPriority = 2;
    l.priority = p->slPuttingPriority;
    int32_t w = 0, h = 0;
    // A piece without a usable size goes into the layout as 0 x 0 with sized false.
    l.sized = t != nullptr && atlaslayout::getPieceSize(du, dv, t->width, t->height, scale, margin,
                                                        holds(t->getName(), "_parting_"), w, h);
    l.width = l.sized ? w : 0;
    l.height = l.sized ? h : 0;
  }
  // Sorting reorders layout but not pieces; source still holds each entry's index in pieces, which
  // the loop below uses to carry the results back.
  atlaslayout::sortPieces(layout);
  atlaslayout::placePieces(layout, width, height);
  std::vector<TextureInfo*> sorted;
  for (const atlaslayout::sPiece& l : layout) {
    TextureInfo* p = pieces[l.source];
    p->slX = l.x;
    p->slY = l.y;
    p->slWidth = l.width;
    p->slHeight = l.height;
    p->bPlaced = l.placed;
    sorted.push_back(p);
  }
  // The list now follows the layout's order, so indices passed to getOverlapped after this refer
  // to that order.
  pieces = sorted;

  // Without this, a repeated combine would overwrite the only pointers this object has to the
  // earlier pair.
  releaseAtlases();
  char name[64];
  pBaseAtlas = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  pSpecularAtlas = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  _sScene::createRenderTexture(pBaseAtlas, width, height, _sScene::kTEXTUREFORMAT_RGBA8);
  _sScene::createRenderTexture(pSpecularAtlas, width, height, _sScene::kTEXTUREFORMAT_RGBA8);
  // The object's address in the name keeps the atlases of two live combiners apart.
  std::snprintf(name, sizeof name, "_user_combined_base%8p", static_cast<void*>(this));
  pBaseAtlas->setName(name);
  pBaseAtlas->textureType = _sScene::kTEXTURE_TYPE_BASE;
  std::snprintf(name, sizeof name, "_user_combined_gross%8p", static_cast<void*>(this));
  pSpecularAtlas->setName(name);
  pSpecularAtlas->textureType = _sScene::kTEXTURE_TYPE_SPECULAR;
  // Both atlases use the same size and the same rectangles, so one rewritten UV pair serves the
  // base and the specular lookup alike.
  drawAtlas(pBaseAtlas, false, width, height);
  drawAtlas(pSpecularAtlas, true, width, height);

  for (TextureInfo* p : pieces) {
    // A piece that found no room keeps its source textures and its UVs.
    if (!p->bPlaced) continue;
    std::set<_sSerial::_sDisplayList*> lists;
    for (_sSerial::_sShape* shape : p->shapes) {
      retarget(shape->state, pBaseAtlas, pSpecularAtlas);
      if (shape->displayList != nullptr) lists.insert(shape->displayList);
    }
    // Each list is converted once per piece. convertUV starts from the CPU copy, so converting
    // again gives the same UVs and doesn't shrink them twice.
    for (_sSerial::_sDisplayList* list : lists) convertUV(p, list);
  }
}

void cTextureCombiner::drawAtlas(_sSerial::_sTexture* atlas, bool specular, uint16_t width, uint16_t height) {
  cRenderer* renderer = cRenderer::getInstance();
  cPostEffect* post = renderer != nullptr ? renderer->getPostEffect() : nullptr;
  _sSceneFrameBuffer target;
  _sSceneFrameBuffer::Param param;
  param.ulWidth = width;
  param.ulHeight = height;
  param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
  param.bUseFBO = true;
  param.pColorTexture = atlas;
  // Leaves before the render target or any render state has been changed.
  if (!target.initialize(&param)) return;
  cRender::setRenderTarget(&target, true);
  _sRender::applyCullMode(_sScene::kCULLMODE_NONE);
  _sRender::setEnablePunchThrough(false, 0);
  // With blending and punch-through off and all four channels writable, the source's alpha is
  // copied as it is and not used to mix colours.
  _sRender::setEnableAlphaBlend(false);
  _sRender::setColorMask(true, true, true, true);
  _sRender::setViewportNative(0, 0, width, height);
  // Texels that no piece covers stay at 1, 1, 1, 0.
  if (post != nullptr) post->fillRenderTarget({1.0f, 1.0f, 1.0f, 0.0f});
  for (const TextureInfo* p : pieces) {
    _sSerial::_sTexture* t = specular ? p->pSpecularTexture : p->pBaseTexture;
    if (!p->bPlaced || t == nullptr || post == nullptr || t->width == 0 || t->height == 0) continue;
    // The texture belongs to others, so its filters are saved, changed for this draw and put back
    // below. parameterChanged is raised both times so that neither change goes unnoticed.
    const unsigned char minFilter = t->minFilter, magFilter = t->magFilter, mipFilter = t->mipFilter;
    t->minFilter = 0;
    t->magFilter = 0;
    t->mipFilter = 3;
    t->parameterChanged = true;
    // The GL origin is the bottom-left corner: the piece's rows counted from the bottom.
    _sRender::setViewportNative(static_cast<uint32_t>(p->slX), static_cast<uint32_t>(height - p->slY - p->slHeight),
                                static_cast<uint32_t>(p->slWidth), static_cast<uint32_t>(p->slHeight));
    // The margin as a UV distance: 2 texels of a 128 wide texture are 0.015625, so a box from 0.25
    // to 0.75 is drawn from 0.234375 to 0.765625. The border thus holds the source's own
    // neighbouring texels, and filtering at the edge doesn't pick up another piece.
    const float mu = static_cast<float>(usMargin) / t->width;
    const float mv = static_cast<float>(usMargin) / t->height;
    post->drawTexture(t, 0.0f, 0.0f, {p->uvMin.x - mu, p->uvMin.y - mv}, {p->uvMax.x + mu, p->uvMax.y + mv});
    t->minFilter = minFilter;
    t->magFilter = magFilter;
    t->mipFilter = mipFilter;
    t->parameterChanged = true;
  }
  // Later drawing would otherwise still go to target, which ends with this function.
  cRender::setRenderTarget(_sScene::_pPrimaryFrameBuffer, false);
}

void cTextureCombiner::convertUV(const TextureInfo* piece, _sSerial::_sDisplayList* list) const {
  if (piece == nullptr || list == nullptr || list->geometry == nullptr || pBaseAtlas == nullptr) return;
  const _sSerial::_sGeometry* g = list->geometry;
  // Without UVs or a vertex buffer there is nothing to rewrite.
  if ((g->vertexDesc & 0x20) == 0 || g->getVertexBufferObjectID() == 0) return;
  uint32_t count = 0;
  const uint8_t* vertices = cpuVertices(g, count);
  const uint32_t offset = getOffsetToUV(g->vertexDesc);
  const uint32_t stride = static_cast<uint32_t>(g->strideSize);
  if (vertices == nullptr || stride < offset + 8 || pBaseAtlas->width == 0 || pBaseAtlas->height == 0) return;
  const double W = pBaseAtlas->width, H = pBaseAtlas->height, m = usMargin;
  const double du = static_cast<double>(piece->uvMax.x) - piece->uvMin.x;
  const double dv = static_cast<double>(piece->uvMax.y) - piece->uvMin.y;
  // A box with no extent would divide by zero. With scale 1 its vertices, all at the minimum, land
  // on the inner edge of the margin.
  const double su = du > 0 ? 1.0 / du : 1.0;
  const double sv = dv > 0 ? 1.0 / dv : 1.0;
  for (int32_t i = 0; i < list->primitiveList._size; ++i) {
    const _sSerial::_sPrimitiveList* p = list->primitiveList._pData[i];
    if (p == nullptr || count == 0 || p->startNumber > p->endNumber || p->startNumber >= count) continue;
    const uint32_t first = static_cast<uint32_t>(p->startNumber);
    const uint32_t last = static_cast<uint32_t>(std::min<unsigned long>(p->endNumber, count - 1));
    if (static_cast<uint64_t>(last + 1) * stride > g->vertexSize) continue;  // never past the buffer
    // Works on a copy, as the CPU vertices must keep the source UVs for split and for another
    // combine.
    std::vector<uint8_t> run(vertices + static_cast<size_t>(first) * stride, vertices + static_cast<size_t>(last + 1) * stride);
    for (uint32_t x = 0; x + first <= last; ++x) {
      float uv[2];
      std::memcpy(uv, run.data() + static_cast<size_t>(x) * stride + offset, sizeof uv);
      // Maps the UV box onto the rectangle inside the margins. With W 1024, margin 2, slX 100 and
      // slWidth 68, the lowest u goes to (100 + 2) / 1024 and the highest to (64 + 102) / 1024, so
      // texels 102 to 166.
      const float u = static_cast<float>((piece->slWidth - 2 * m) / W * (su * uv[0] - su * piece->uvMin.x) + (piece->slX + m) / W);
      // GL counts the atlas's rows from the bottom: the piece drawn at H - y - height holds
      // its lowest v there.
      const float v = static_cast<float>((piece->slHeight - 2 * m) / H * (sv * uv[1] - sv * piece->uvMin.y) +
                                         (H - piece->slY - piece->slHeight + m) / H);
      // For v with H 1024, slY 40, slHeight 68 and margin 2, the lowest goes to (1024 - 40 - 68 +
      // 2) / 1024 = 918 / 1024 and the highest to 982 / 1024.
      const float out[2] = {u, v};
      std::memcpy(run.data() + static_cast<size_t>(x) * stride + offset, out, sizeof out);
    }
    // Writes just this range, at its byte offset. Ranges that share vertices write the same values
    // there, since each starts from the CPU copy.
    cRendererUtility::writeToVBO(g, run.data(), first * stride, static_cast<uint32_t>(run.size()));
  }
}

// Goes through every piece, placed or not; for one that wasn't placed this writes back what is
// already there. The shapes must still exist. Pieces and atlases are kept until destroy.
void cTextureCombiner::split() {
  // Collected as a set so that a geometry shared by several shapes is uploaded once.
  std::set<_sSerial::_sGeometry*> geometries;
  for (TextureInfo* p : pieces) {
    for (_sSerial::_sShape* shape : p->shapes) {
      restore(shape->state, pBaseAtlas, pSpecularAtlas, p->pBaseTexture, p->pSpecularTexture);
      if (shape->displayList != nullptr && shape->displayList->geometry != nullptr) geometries.insert(shape->displayList->geometry);
    }
  }
  for (_sSerial::_sGeometry* g : geometries) {
    uint32_t count = 0;
    const uint8_t* vertices = cpuVertices(g, count);
    if (vertices == nullptr || g->getVertexBufferObjectID() == 0) continue;
    // Writes no more than both the CPU copy and the buffer hold: 100 vertices of stride 24 are
    // 2400 bytes, cut to vertexSize if that is smaller.
    const uint64_t bytes = std::min<uint64_t>(static_cast<uint64_t>(count) * g->strideSize, g->vertexSize);
    cRendererUtility::writeToVBO(g, vertices, 0, static_cast<uint32_t>(bytes));
  }
}

void cTextureCombiner::releaseAtlases() {
  // Loops over the addresses of the two members, so clearing the pointer clears the member and a
  // second call does nothing.
  for (_sSerial::_sTexture** atlas : {&pBaseAtlas, &pSpecularAtlas}) {
    if (*atlas == nullptr) continue;
    // The render texture is torn down while the object is still referenced; unlink comes after.
    _sScene::destroyRenderTexture(*atlas);
    (*atlas)->unlink();
    *atlas = nullptr;
  }
}

void cTextureCombiner::destroy() {
  releaseAtlases();
  // Only the piece records are owned and deleted; the source textures and shapes they point to are
  // left alone.
  for (TextureInfo* p : pieces) delete p;
  pieces.clear();
}
