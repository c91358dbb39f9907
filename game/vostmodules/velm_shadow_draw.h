// _velmShadowDraw (2004): a drop shadow. It draws the leaf's texture over the leaf's authored
// rectangle once more, moved by an offset, tinted by factors of the leaf colour, one sort group
// below the leaf. It enters itself in the global space's shadow map under its leaf, so that an
// align or copy draw module made after it on the same leaf takes the shadows over: such a
// module draws the shadows of its own elements through the element batch and clears the
// draws-itself flag once when it links (for the rest of the shadow module's life).
//
// Parameter block (f32 each): 0 offset x, 4 offset y, 8 red, 12 green, 16 blue, 20 alpha factor.
// Not filed under a key.
#pragma once

#include <cstdint>

#include "game/vostmodules/VostModule.h"

class cMomPrimitive;

class _velmShadowDraw : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2004;
  static constexpr uint32_t kLayoutBytes = 24;

  _velmShadowDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Its leaf's shadow entry erased, both batches destroyed.
  ~_velmShadowDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  // The shadow quad, while the module draws itself.
  void DrawCallingNow(QetMatrix* m, float step) override;

  // What a module that takes the shadows over uses: the offset, the shadow colour of the
  // leaf's colour now (factors applied, clamped), a transform moved by the offset in the space
  // it maps into.
  float getOffsetX() const { return block().f32(0); }
  float getOffsetY() const { return block().f32(4); }
  _sSerial::_sColor8 getShadowColor() const;
  _sSerial::_sMatrix34 getShadowTransform(const _sSerial::_sMatrix34& m) const;

  cMomPrimitive* pBatch = nullptr;
  cMomPrimitive* pElementBatch = nullptr;
  bool bDrawSelf = true;
};
