// cTextureCombiner: packs the used parts of the cars' small textures (tyre sides, nets,
// decals, tail lamps) into one base and one specular atlas of one size for a race, points the
// shapes' materials at the atlases and rewrites their UVs in the vertex buffers; split puts
// the source textures and vertex buffers back. The sizing and placement are the pure
// functions of AtlasLayout.h; the atlases are drawn through frame buffers.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/math/zirn_Vector2d.h"
#include "engine/scene/zirn_scene.h"
#include "game/app/seam/CarModel.h"

namespace _sSerial {
class _sDisplayList;
class _sShape;
class _sState;
class _sTexture;
}  // namespace _sSerial

class cTextureCombiner : public iTextureCombiner {
public:
  // One piece of the atlas: a distinct pair of source images and the shapes that use it.
  struct TextureInfo {
    _sSerial::_sTexture* pBaseTexture = nullptr;      // not owned; may be null
    _sSerial::_sTexture* pSpecularTexture = nullptr;  // not owned; may be null
    std::set<_sSerial::_sShape*> shapes;
    _sSerial::_sVectorStruct2d uvMin{99990.0f, 99990.0f};
    _sSerial::_sVectorStruct2d uvMax{-99990.0f, -99990.0f};
    int32_t slX = 0;  // texels, margins included; y from the atlas's top row
    int32_t slY = 0;
    int32_t slWidth = 0;
    int32_t slHeight = 0;
    bool bPlaced = false;
    int32_t slPuttingPriority = 0;  // 0 tyre sides, 1 ordinary, 2 specular-only, 3 nets
  };
  // Priority ascending, then area descending.
  struct SortFunctorCompare {
    bool operator()(const TextureInfo* a, const TextureInfo* b) const;
  };

  cTextureCombiner() = default;
  ~cTextureCombiner() override;
  cTextureCombiner(const cTextureCombiner&) = delete;
  cTextureCombiner& operator=(const cTextureCombiner&) = delete;

  void initialize() override { destroy(); }
  void appendShape(_sSerial::_sShape* shape) override;
  // width x height atlases with margin texels around each piece.
  void combine(unsigned short width, unsigned short height, unsigned short margin) override;
  void split() override;
  void destroy() override;
  void dump() const {}

  // The base atlas for kTEXTURE_TYPE_BASE, the specular atlas for any other type.
  _sSerial::_sTexture* getTexture(_sScene::TEXTURE_TYPE type) const;
  _sSerial::_sTexture* getTextureByType(const _sSerial::_sState* material, _sScene::TEXTURE_TYPE type) const;
  const TextureInfo* getTextureInfo(const _sSerial::_sTexture* base, const _sSerial::_sTexture* specular) const;
  const TextureInfo* getTextureInfo(const _sSerial::_sShape* shape) const;
  // The list's vertices rewritten in its vertex buffer into the piece's rectangle (the CPU
  // copy keeps the source UVs).
  void convertUV(const TextureInfo* piece, _sSerial::_sDisplayList* list) const;
  // The UV box of the shapes' vertices; (99990, 99990) .. (-99990, -99990) without any.
  void getUVRange(const std::set<_sSerial::_sShape*>& shapes, _sSerial::_sVectorStruct2d& minimum,
                  _sSerial::_sVectorStruct2d& maximum) const;
  float getStoringScale(const TextureInfo* piece) const;
  int32_t getPuttingPriority(const char* name) const;
  const TextureInfo* getOverlapped(int32_t x, int32_t y, int32_t width, int32_t height, size_t first, size_t last,
                                   bool specularNeeded) const;
  // Bytes before the first UV pair in a vertex of the format.
  static uint32_t getOffsetToUV(unsigned long vertexDesc);

  const std::vector<TextureInfo*>& getPieces() const { return pieces; }
  uint16_t getMargin() const { return usMargin; }

private:
  TextureInfo* findPiece(const _sSerial::_sTexture* base, const _sSerial::_sTexture* specular) const;
  void drawAtlas(_sSerial::_sTexture* atlas, bool specular, uint16_t width, uint16_t height);
  void releaseAtlases();

  std::vector<TextureInfo*> pieces;
  _sSerial::_sTexture* pBaseAtlas = nullptr;
  _sSerial::_sTexture* pSpecularAtlas = nullptr;
  uint16_t usMargin = 0;
};
