// The copy draw modules: the leaf's textured rectangle drawn several times in one go, each copy
// one step (translation, scale and rotation in an authored order) further on than the one
// before. In batch mode all copies are one triangle list in one sort group, and a shadow draw
// module made before on the same leaf gets one shadow quad per copy (it no longer draws its
// own, for good). In division mode every copy is a primitive of its own, the sort group
// stepping from copy to copy, and the second version can draw each through the published mask.
// The mode is fixed at the first exec: division for a nonzero sort-group step (or, in the
// second version, mask word); a rebuild (initCopyDraw) switches to division at any time.
//
//   _velmCopyDraw (2036): a division copy is the six-vertex copy drawn as a strip.
//   _velmCopyDraw2 (2068): a division copy is a four-vertex strip; the mask word.
//
// Parameter block (32-bit little-endian words): 0 copy count (the game writes it), 4 step mode
// (0 or less: no step; 1: every later copy one step from the leaf; 2 or more: cumulative), 8
// step order (0 M T S R, 1 M S T R, 2 M R T S, 3 M S R T; other: no step), 12 translation,
// 24 scale, 36 rotation about X, Y, Z in degrees (f32 x 3 each; R = Ry Rx Rz), 48 sort-group
// step, and for 2068: 52 mask.
//
// The leaf gives the rectangle (its authored one), the UV rectangle and colour (its status),
// the texture (texture 0 of its texture object's database) and the blend (additive when its
// record's blend mode is odd and switched on). Without a texture, with a negative or zero
// count, or in batch mode with more copies than one packet holds, nothing is drawn; in division
// mode only the copies that have batches are drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "game/vostmodules/VostModule.h"

class _sPrimitive;
class _velmShadowDraw;
class cMomPrimitive;
struct PrimitiveDrawCallbackDataTex2;
namespace _sSerial {
class _sTexture;
}

// m := m x one step of the block's step order, translation, scale and rotation.
void vostCopyStep(_sSerial::_sMatrix34* m, const cVostBlock& block);

class _velmCopyDraw : public _velmVostModule {
public:
  static constexpr uint32_t kId = 2036;
  static constexpr uint32_t kLayoutBytes = 52;
  // Division mode makes at most as many copy batches as the engine has packets.
  static constexpr int32_t kMaxCopies = 4096;

  _velmCopyDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmCopyDraw() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // Joins the draw pass; division mode (with its batches) for a nonzero sort-group step.
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // Every copy batch released, n made (none for n below 1, at most kMaxCopies), division mode.
  void initCopyDraw(int32_t n);
  void drawBatchPrimitive(const QetMatrix* matrix);
  void drawDivisionPrimitive(const QetMatrix* matrix);
  // One copy as six vertices from vertex `first` on (false when they do not fit).
  bool addPrimitive(_sPrimitive* primitive, int32_t first, const _sSerial::_sMatrix34& m) const;
  // What the game's count setter writes.
  bool setCount(int32_t count) const { return !isShortBlock() && block().setS32(0, count); }

  cMomPrimitive* pBatch = nullptr;
  std::vector<cMomPrimitive*> vpCopy;
  _velmShadowDraw* pShadow = nullptr;
  bool bBatchMode = true;

protected:
  _velmCopyDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t layoutBytes);
  // The first exec's division switch.
  virtual bool divisionAtStart() const;
  // One copy batch made and appended (with its mask record in the second version).
  virtual void appendCopy();
  // Every copy batch released (with its mask record).
  virtual void releaseCopies();
  // Division copy i at m into its batch's primitive: set up and written; false when refused.
  virtual bool writeDivisionCopy(size_t i, const _sSerial::_sMatrix34& m);
  // Queues division copy i (the second version through the mask when its word is set).
  virtual void queueDivisionCopy(size_t i, const _sSerial::_sMatrix34& m);

  // What every copy shares this frame.
  struct Source {
    float x0, y0, x1, y1, u0, v0, u1, v1;
    uint32_t colour;
    uint32_t blend;
    _sSerial::_sTexture* texture;
  };
  bool source(Source* out) const;
  Source _source = {};
};

class _velmCopyDraw2 : public _velmCopyDraw {
public:
  static constexpr uint32_t kId = 2068;
  static constexpr uint32_t kLayoutBytes = 56;

  _velmCopyDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmCopyDraw2() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId() { return kId; }

  // One copy as a four-vertex strip from vertex 0 (false when it does not fit).
  bool addPrimitiveStrip(_sPrimitive* primitive, const _sSerial::_sMatrix34& m) const;

  // One per copy batch, always as many.
  std::vector<PrimitiveDrawCallbackDataTex2*> vpMask;

protected:
  bool divisionAtStart() const override;
  void appendCopy() override;
  void releaseCopies() override;
  bool writeDivisionCopy(size_t i, const _sSerial::_sMatrix34& m) override;
  void queueDivisionCopy(size_t i, const _sSerial::_sMatrix34& m) override;
};
