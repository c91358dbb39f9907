// cMomPrimitive: the quad batch through which the game's 2D draw modules put rectangles on the
// screen. It owns one engine immediate primitive and refills it every frame: its owner sets
// the public fields, opens the batch for slQuadNum quads (textured, or plain when there is no
// texture object), writes each quad from the cell size, the pivot type, a colour word, a cell
// of the texture's grid and a 3 x 4 transform, and queues it on a scene manager. Queuing hands
// the vertices to the packet, so the batch is empty again for the next frame. Several quads
// of one batch form one triangle strip (one packet, one draw call), joined by the strip's
// connecting triangles.
//
// The batch is a render container of the 2D kit: its owner never deletes it but calls
// destroy(), and the kit deletes it after the next frame's drawing, so that the packets it
// queued in the frame its owner went away still find its primitive. Each live batch counts in
// the global space's draw-object counter.
//
// Cells: the texture's whole cells of slCellWidth x slCellHeight texels from texel (0, 0),
// numbered along the rows (or, with bColumnOrder, down the columns); a negative cell takes the
// default UV rectangle; all four UVs within 2^-23 of 0 mean the whole texture. Pivot types 0 to
// 8 place the quad's origin at its top-left corner, left middle, bottom-left, top middle,
// centre, bottom middle, top-right, right middle, bottom-right (y grows upwards); any other
// type acts as 0. The offset is truncated to whole units while the half extent is not, so a
// quad of odd width with pivot 0 spans x from -0.5 to W - 0.5.
//
// A quad that cannot be written is skipped, never written astray: without a reservation (no
// texture for the _sSerial::_sTexture form, or a refused one), past the reserved vertices,
// with a texture number outside the texture object's database, or with a cell of 0 or more
// where the texture holds no whole cell (cell size 0 or larger than the texture).
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "kit2d/render/xol_env.h"

class _sPrimitive;
class _sSceneManager;
class XolTexture;
namespace _sSerial {
class _sTexture;
}

class cMomPrimitive : public XolContainer {
public:
  // Engine vertex layouts.
  static constexpr uint32_t kTexturedType = 4;       // triangle strip
  static constexpr uint32_t kTexturedFormat = 0x29;  // position, colour, one UV: 24 bytes
  static constexpr uint32_t kPlainType = 2;          // line strip
  static constexpr uint32_t kPlainFormat = 0x09;     // position, colour: 16 bytes
  // A packet counts its vertices in 16 bits: larger reservations are refused.
  static constexpr int32_t kMaxVertices = 0xFFFF;

  // The defaults of the fields below, no engine primitive yet; +1 on the draw-object counter.
  cMomPrimitive();
  // -1 on the counter; the engine primitive deleted.
  ~cMomPrimitive() override;

  // Makes the engine primitive. A shader id of 0 or more sets bShader and gives the
  // primitive's render attribute the renderer's preset state of that id (none without a
  // renderer, or for an id the preset table does not hold).
  void initialize(int32_t shaderId);

  // Opens the batch for this frame. With a texture object: slQuadNum x 4 textured vertices
  // reserved, texture slTextureNo of its database made the attribute's texture, its size kept
  // and a cell size of 0 filled with it. Without one: plain vertices, the attribute's texture
  // left. Then alpha blending, sort group and blend mode go into the attribute.
  void beginPrimitive(XolTexture* texture);
  // The form for a texture the game supplied: textured vertices reserved and the texture made
  // the attribute's (sizes untouched, so callers use cell -1); a null texture reserves
  // nothing. Then the render settings as above.
  void beginPrimitive(_sSerial::_sTexture* texture);
  // One quad at vertex firstVertex (a vertex index: 0, 4, 8, ...) of the reservation, in the
  // layout the primitive's type says (4: textured; any other: plain). False when the quad is
  // skipped; a skipped quad inside the reservation is collapsed onto one point, so the strip
  // draws nothing of it.
  bool addPrimitive(int32_t firstVertex, _sSerial::_sColor8 colour, int32_t cell, const _sSerial::_sMatrix34& m) const;
  // The UV rectangle of a cell; false, leaving the outputs, when a cell of 0 or more finds no
  // whole cell in the texture.
  bool calcUV(float* u0, float* u1, float* v0, float* v1, int32_t cell) const;
  // The offset of the quad's centre from its origin for a pivot type (z 0).
  void calcPivot(int32_t pivotType, _sSerial::_sVectorStruct3d* out) const;
  // Queues the primitive on the manager (nothing when no quad was written since the batch was
  // opened), then forgets the vertices.
  void endPrimitive(_sSceneManager* manager);
  // Deletion delay 1 and filed for the kit's deferred deletion.
  void destroy();

  // The number of vertices reserved now (0 when the batch is not open).
  int32_t getReservedVertices() const;

  _sPrimitive* pPrimitive = nullptr;
  bool bShader = false;
  uint32_t usSortGroup = 0;  // 16 bits
  int32_t slTextureNo = 0;
  uint32_t uBlendMode = 0;
  int32_t slQuadNum = 1;
  int32_t slTextureWidth = 0;
  int32_t slTextureHeight = 0;
  int32_t slCellWidth = 0;
  int32_t slCellHeight = 0;
  int32_t bColumnOrder = 0;
  bool bEnableAlphaBlend = true;
  int32_t slPivotType = 4;
  float fDefaultU0 = 0.0f;
  float fDefaultU1 = 1.0f;
  float fDefaultV0 = 0.0f;
  float fDefaultV1 = 1.0f;

private:
  // Reserves slQuadNum x 4 vertices of the layout; false when the count or the reservation
  // is refused.
  bool _reserve(uint32_t type, uint32_t format);
  void _applySettings();

  // The texture object's texture number named no texture at the last beginPrimitive.
  bool _bNoTexture = false;
  // Quads written since the batch was opened.
  mutable int32_t _written = 0;
};
