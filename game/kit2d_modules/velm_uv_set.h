// _velmUVSet (2027, filed): chooses which part of its texture a sprite leaf shows. Its block
// holds a table of texel rectangles and a list of keys, played every frame as a key-frame
// track (cMomKeyFrame), the current rectangle written into the leaf as normalised texture
// coordinates and, by one of nine anchors, as the sprite's extents about the leaf origin in
// the leaf's record. A single key shows its rectangle without timing, read every frame (the
// game chooses it through the key's rectangle index); more keys are built into the track at
// start. The game switches the leaf to another texture entry with changeTextureNo.
//
// Block: 0 texture entry (index into the leaf's resource list), 4 texture number in that
// entry's database, 8 interpolate between keys, 12 and 16 horizontal and vertical texture
// coordinate scales (f32), 20 anchor 0 to 8 (3 x column + row; other: zero extents), 24
// rectangle table and 28 key list (record lists). Rectangle record: u, v, width, height (f32
// texels), flip horizontally, flip vertically. Key record: rectangle index, interpolation (0
// none, 1 linear, 2 power; others step), duration, power, ease direction (non-zero in),
// advance (non-zero: on to the next key, wrapping). Without any key the leaf's rectangle is
// left as it is.
#pragma once

#include <cstdint>

#include "game/kit2d_modules/MomKeyFrame.h"
#include "game/kit2d_modules/VelmModule.h"

class _velmUVSet : public _velmMotionModule {
public:
  static constexpr uint32_t kId = 2027;
  static constexpr uint32_t kLayoutBytes = 32;
  static constexpr uint32_t kRectBytes = 24;
  static constexpr uint32_t kKeyBytes = 24;

  _velmUVSet(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  // Unfiled, its track deleted.
  ~_velmUVSet() override;
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return velmSetUp<_velmUVSet>(t, b, l);
  }
  static unsigned long GetId() { return kId; }

  // Replays the setter calls the screen objects kept for this module's key.
  void _swapCallback(unsigned long swapped) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  // Resource entry n of the leaf (a texture) becomes the leaf's texture and the block's entry:
  // 1; 0, changing nothing, for an entry the leaf does not have or one that holds no texture.
  long changeTextureNo(long n);
  // Rectangle i of the table; (0, 0, 1, 1) without flips for an index the table does not hold.
  void getUV(long i, StructUV& out) const;

  float fU0 = 0.0f;
  float fU1 = 0.0f;
  float fV0 = 0.0f;
  float fV1 = 0.0f;
  float fTextureWidth = 0.0f;
  float fTextureHeight = 0.0f;
  cMomKeyFrame* pKeyFrame = nullptr;

private:
  // The leaf's record's sprite extents := (x min, y min, x max, y max).
  void _writeExtents(float x0, float y0, float x1, float y1) const;
};
