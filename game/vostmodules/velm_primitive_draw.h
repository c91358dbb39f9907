// The primitive draw modules: a leaf of a 2D animation drawn as one textured quad through a
// quad batch, the game's basic sprite. Size, pivot, sort group and blend mode come from the
// parameter block; texture, texture number, UV rectangle and colour from the leaf status (so
// the kit's animation modules change them); the game can replace the texture and force a
// colour (and, in the second version, switch the quad off).
//
//   _velmPrimitiveDraw (2045): queues the quad; the engine draws it with the render attribute.
//   _velmPrimitiveDraw2 (2061): an enable switch, wrap modes for the draw, drawn through a
//     packet callback, masked when a mask was published before it in the update and its mask
//     flag is set (velm_primitive_draw_mask.h).
//
// Parameter block (little-endian words): 0 width, 4 height (f32; within 2^-23 of 0: the size
// of the leaf's authored rectangle), 8 blend mode type, 12 not read, 16 sort group, 20 pivot
// type (9 keeps the batch's centre), and for 2061 only: 24 wrap U, 28 wrap V (low bytes), 32
// mask flag. 2045 reads the first 24 bytes.
//
// Both are filed in the global space under their authored key, replay the kept setter calls
// when a list is made or swapped, and erase their branch's shader entry when they go.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"

class cMomPrimitive;
namespace _sSerial {
class _sTexture;
}

// The steps the primitive draw and mask modules share: the batch opened for one quad of the
// module's size (or the leaf's authored size) and pivot type (9 keeps the batch's), over the
// replacement texture when one is set, else the leaf's texture object, with the leaf's UV
// rectangle as the default one. False, opening nothing, when neither texture exists and
// needsTexture is set.
bool velmOpenLeafQuad(cMomPrimitive* batch, const _velkLeafStatus* leaf, float width, float height, int32_t pivotType,
                      _sSerial::_sTexture* userTexture, bool needsTexture);

class _velmPrimitiveDraw : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2045;
  static constexpr uint32_t kLayoutBytes = 24;

  _velmPrimitiveDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmPrimitiveDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void _swapCallback(unsigned long swapped) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  void setEnableAlphaBlend(bool on);
  // The replacement texture (not owned: the game keeps it alive while it is set; null: the
  // leaf's texture again).
  void setUserTexture(_sSerial::_sTexture* texture) { pUserTexture = texture; }
  // Switches the colour override on with the colour (0.0 to 1.0); nothing switches it off.
  void setOverrideColor(float r, float g, float b, float a);

  cMomPrimitive* pBatch = nullptr;
  float fWidth = 0.0f;
  float fHeight = 0.0f;
  int32_t slPivotType = 4;
  _sSerial::_sTexture* pUserTexture = nullptr;
  bool bOverrideColor = false;
  float fRed = 0.0f;
  float fGreen = 0.0f;
  float fBlue = 0.0f;
  float fAlpha = 0.0f;

protected:
  _velmPrimitiveDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t layoutBytes);
  // Steps 2 to 9 of the draw: the batch set up, opened and its quad written; false when the
  // quad is skipped (the batch then holds no vertices).
  bool _buildQuad(const QetMatrix* m, bool needsTexture, _sSerial::_sMatrix34* transform,
                  _sSerial::_sColor8* colour);
};

class _velmPrimitiveDraw2 : public _velmPrimitiveDraw {
public:
  static constexpr uint32_t kId = 2061;
  static constexpr uint32_t kLayoutBytes = 36;

  _velmPrimitiveDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmPrimitiveDraw2() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // Nothing when disabled or without a texture to draw; else the quad through the mask or
  // the normal packet callback.
  void DrawCallingNow(QetMatrix* m, float step) override;

  void setEnable(bool on) { bEnable = on; }
  bool getEnable() const { return bEnable; }
  // The texture the module draws when not replaced (the leaf's texture number in its texture
  // object's database); null when the leaf has none.
  _sSerial::_sTexture* getTexture() const;

  PrimitiveDrawCallbackDataTex2 maskRecord;
  PrimitiveDrawCallbackDataTex1 normalRecord;
  bool bEnable = true;
};
