// What the game's draw modules share when they draw a leaf: the sort group its quads go into,
// the shader preset its branch chose, the texture it shows and the rectangle it was authored
// with.
#pragma once

#include <cstdint>

class XolTexture;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}
struct _velkBranchStatus;
struct _velkLeafStatus;

// The sort group of the current drawing environment (g_pEnv); 0 without one.
uint16_t vostEnvSortGroup();
// The sort group a leaf's quads are drawn in: the leaf's draw parameters (its entry in the
// global space, else the default entry) when they are enabled with a group other than 0 (as
// 16 bits), else the environment's.
uint16_t vostLeafSortGroup(const _velkLeafStatus* leaf);
// The shader preset id the branch's primitive shader module filed, or -1.
int32_t vostBranchShaderId(const _velkBranchStatus* branch);

// Texture `index` of the texture object's scene database; null without an object or a
// database, or for an index outside the database's textures.
_sSerial::_sTexture* vostTextureOf(const XolTexture* texture, int32_t index);
// The texture the leaf shows: its texture number in the scene database of its texture object.
_sSerial::_sTexture* vostLeafTexture(const _velkLeafStatus* leaf);

// The number of entries of the leaf's first resource list (0 without a record).
uint32_t vostLeafResourceCount(const _velkLeafStatus* leaf);
// The object in the data instance's slot that entry i of the leaf's first resource list names
// (null for no such entry or an empty slot), with the slot's type tag in *type when given.
void* vostLeafResource(const _velkLeafStatus* leaf, uint32_t i, uint32_t* type = nullptr);
// The scene database of that object: a model's or a texture's; null for any other kind.
_sSerial::_sSceneDatabase* vostLeafResourceDatabase(const _velkLeafStatus* leaf, uint32_t i);

// The leaf's authored rectangle (left x0, bottom y0, right x1, top y1); all 0 without a
// leaf-control record.
struct sVostRect {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
};
sVostRect vostLeafRect(const _velkLeafStatus* leaf);
