// What the texture animation modules (250 to 255) share: the leaf's textures and their
// surfaces, the sheet cells' UV rectangles, and setting what the leaf shows.
//
// A textured quad leaf (kind 8) shows a texture of its resource list, a surface of it and a
// UV rectangle; a leaf with a 3D object takes its textures from its texture list and shows a
// sheet cell through the UV offset of texture layer 0. Every index that comes from a block is
// checked against the list and the texture's surface count (a signed 16-bit count) before it
// is used.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_base.h"

// A UV rectangle u0, v0, u1, v1.
struct VelmUvRect {
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 1.0f;
  float v1 = 1.0f;
};

// Whether the leaf is a textured quad.
bool VelmIsTextureLeaf(const _velkMomBase& m);
// The leaf's texture count: its resource list for a quad leaf, its texture list for a 3D
// object leaf (kind 0), else 0.
uint32_t VelmLeafTextureCount(const _velkMomBase& m);
// Texture `index` of the resource list (quad leaf) or of the texture list (any other leaf);
// null for an index outside the list or a slot that holds no texture.
XolTexture* VelmLeafTexture(const _velkMomBase& m, int32_t index);
// The texture's number of surfaces; 0 without a texture or a database.
int32_t VelmSurfaceCount(const XolTexture* texture);
// A quad leaf shows the texture's surface; any other leaf is left.
void VelmShowSurface(_velkMomBase& m, XolTexture* texture, int32_t surface);
// A quad leaf's UV rectangle := r; a 3D object's layer 0 offset := (u0, v0).
void VelmShowRect(_velkMomBase& m, const VelmUvRect& r);
// Cell k of a sheet of c columns and r rows (r 0: as many as columns), numbered row by row
// from the top left. False, writing nothing, for c <= 0 or r < 0.
bool VelmCellRect(int32_t k, int32_t c, int32_t r, VelmUvRect* out);

// The timed entry walk of modules 250, 251 and 255: the entry list at word 0 of the block, a
// loop flag at word 1. Entries are 8 bytes (duration, texture) for the list kind, 12 (and a
// surface) for the surface kind, 24 (and columns, rows, cell) for the pattern kind.
enum class VelmEntryKind { kList, kSurface, kPattern };

struct VelmTextureEntries {
  _velqMomParam _pEntry;
  int32_t _index = 0;
  float _remaining = 0.0f;
  float _consume = 0.0f;

  // Construction: an empty list or a short block makes the module inert for good; the index
  // is 0, or a draw of the generator modulo the count when randomStart.
  void open(_velkMomBase& m, uint32_t blockBytes, bool randomStart);
  // Takes the entry at the index: remaining := its duration; shows it (quad leaf), the
  // pattern kind's cell into rect. A missing texture, a surface out of range or a sheet
  // without columns marks the module invalid; a good entry clears that.
  void take(_velkMomBase& m, VelmEntryKind kind, VelmUvRect* rect);
  // One frame (nothing while invalid or finished): whole entries passed, then the remaining
  // time falls. A pass that came back to where the frame began over entries of duration 0
  // only makes the module invalid; the end of a list that does not loop finishes it.
  // False when the frame stopped the walk.
  bool advance(_velkMomBase& m, VelmEntryKind kind, float step, VelmUvRect* rect);
};

// Whether a texture module has stopped: invalid, bad data or finished.
inline bool VelmTextureStopped(_velkMomBase& m) { return VelmInert(m) || (m._flags & kVelkFlagEnded) != 0; }
