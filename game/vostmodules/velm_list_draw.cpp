// The list draw modules' shared part: layout, cells, quads and what the setters write.
#include "game/vostmodules/velm_list_draw.h"

#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/VostQuad.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"

namespace {

// Block and entry record offsets.
constexpr uint32_t kBlend = 0x08;
constexpr uint32_t kGapX = 0x14;
constexpr uint32_t kGapY = 0x18;
constexpr uint32_t kTextureMode = 0x1C;
constexpr uint32_t kDirection = 0x20;
constexpr uint32_t kShadow = 0x24;
constexpr uint32_t kShadowX = 0x28;
constexpr uint32_t kShadowY = 0x2C;
constexpr uint32_t kShadowColour = 0x30;
constexpr uint32_t kAnchor = 0x40;
constexpr uint32_t kEntries = 0x44;
// From here on the offsets count from the start of an entry record, not of the block.
constexpr uint32_t kOffsetX = 0x00;
constexpr uint32_t kOffsetY = 0x04;
constexpr uint32_t kScaleW = 0x08;
constexpr uint32_t kScaleH = 0x0C;
constexpr uint32_t kColour = 0x10;
constexpr uint32_t kPattern = 0x20;
// Only the 40-byte records hold this word, so it is read only behind _bSecond.
constexpr uint32_t kMask = 0x24;

// Whole cells of `cell` texels along `texels`: 0 for a cell below 1 (or not a number).
int32_t cellsAlong(int32_t texels, float cell) {
  // Written as a negated comparison so that a NaN cell fails too. A partial cell at the edge is
  // dropped: 256 texels in cells of 48 give 5.
  if (!(cell >= 1.0f) || texels <= 0) return 0;
  return static_cast<int32_t>(static_cast<float>(texels) / cell);
}

bool rowDirection(int32_t d) { return d == 0 || d == 1; }
// A direction that is neither row nor column leaves the list's box at 0 and the pen where it
// starts.
bool columnDirection(int32_t d) { return d == 2 || d == 3; }

// The anchor table: each offset as x = a Wt + b W0, y = c Ht + e H0.
struct AnchorTerm {
  float a, b, c, e;
};
// Rows: anchor types 0 to 8; columns: directions 0, 1, 2, 3 and any other.
constexpr AnchorTerm kAnchorTable[9][5] = {
    {{1, -1, 0, 0}, {0, 0, 0, 0}, {0, 0, -1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {{1, -1, 0, 0.5f}, {0, 0, 0, 0.5f}, {0, 0, -0.5f, 1}, {0, 0, 0.5f, 0}, {0, 0, 0, 0.5f}},
    {{1, -1, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {{0.5f, -1, 0, 0}, {-0.5f, 0, 0, 0}, {-0.5f, 0, -1, 1}, {-0.5f, 0, 0, 0}, {0, 0, 0, 0}},
    {{0.5f, -1, 0.5f, 0}, {-0.5f, 0, 0.5f, 0}, {-0.5f, 0, -0.5f, 1}, {-0.5f, 0, 0.5f, 0}, {0, 0, 0, 0}},
    {{0.5f, -1, 1, 0}, {-0.5f, 0, 1, 0}, {-0.5f, 0, 0, 1}, {-0.5f, 0, 1, 0}, {0, 0, 0, 0}},
    {{0, -1, 0, 0}, {-1, 0, 0, 0}, {-1, 0, -1, 1}, {-1, 0, 0, 0}, {0, 0, 0, 0}},
    {{0, -1, 0, 0.5f}, {-1, 0, 0, 0.5f}, {-1, 0, -0.5f, 1}, {-1, 0, 0.5f, 0}, {0, 0, 0, 0.5f}},
    {{0, -1, 1, 0}, {-1, 0, 1, 0}, {-1, 0, 0, 1}, {-1, 0, 1, 0}, {0, 0, 0, 0}},
};

}  // namespace

void vostListAnchor(int32_t anchor, int32_t d, float w0, float h0, float wt, float ht, float* dx, float* dy) {
  *dx = 0.0f;
  *dy = 0.0f;
  // An anchor type outside the table moves nothing.
  if (anchor < 0 || anchor > 8) return;
  // For example, anchor 4 with direction 1 has the row (-0.5, 0, 0.5, 0): a box of 300 by 40 gives
  // dx = -150 and dy = 20. Directions outside 0 to 3 share the last column.
  const AnchorTerm& t = kAnchorTable[anchor][d >= 0 && d <= 3 ? d : 4];
  // Terms of 0 are left out, so that an infinite size they do not name stays out too.
  if (t.a != 0.0f) *dx += t.a * wt;
  if (t.b != 0.0f) *dx += t.b * w0;
  if (t.c != 0.0f) *dy += t.c * ht;
  if (t.e != 0.0f) *dy += t.e * h0;
}

_velmListDrawBase::_velmListDrawBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                     uint32_t entryBytes, bool second)
    : _velmVostModule(trunk, branch, leaf, 72), _entryBytes(entryBytes), _bSecond(second) {
  if (isShortBlock()) return;
  iVostGlobalSpace::current().Insert(trunk, this);
  const cVostBlock b = block();
  const int32_t resource = b.s32(0);
  // With a negative word pResource stays null and resourceDatabase() gives null, so a texture can
  // then come only from one of the two source setters.
  if (resource >= 0) pResource = vostLeafResource(leaf, static_cast<uint32_t>(resource), &uResourceType);
  const uint32_t n = b.list(kEntries).count();
  // Checked before anything is allocated; the limit also keeps getEntryNum()'s cast to a signed
  // int exact.
  if (n > static_cast<uint32_t>(kMaxEntries)) {
    _bBroken = true;
    return;
  }
  // All records are checked in a pass of their own, before the first batch is made. One bad record
  // thus leaves vpCell empty, getEntryNum() at 0 and each index refused by entry().
  for (uint32_t i = 0; i < n; ++i) {
    if (!b.item(kEntries, i, _entryBytes)) {
      _bBroken = true;
      return;
    }
  }
  const int32_t shader = vostBranchShaderId(branch);
  vpCell.reserve(n);
  vpShadow.reserve(n);
  // Cell and shadow i belong to entry i. The shadows are made even when the shadow word is 0,
  // because drawing reads that word afresh and it may be set later.
  for (uint32_t i = 0; i < n; ++i) {
    auto* cell = new cMomPrimitive();
    cell->initialize(shader);
    vpCell.push_back(cell);
    auto* shadow = new cMomPrimitive();
    shadow->initialize(shader);
    vpShadow.push_back(shadow);
  }
  slLastPattern = 0;
  // Reached only with both lists complete, so a broken module does not join the draw pass.
  joinDrawPass();
}

_velmListDrawBase::~_velmListDrawBase() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  // Up to kMaxEntries cells and as many shadows: as one object each, or they would overflow the
  // kit's deletion list.
  vostReleaseBatches(vpCell);
  vostReleaseBatches(vpShadow);
}

void _velmListDrawBase::_swapCallback(unsigned long) {
  iVostGlobalSpace::current().callbackMakeMomentum(_pTrunkStatus, this);
}

void _velmListDrawBase::ExecCalling1st(QetMatrix*, float) {}

void _velmListDrawBase::ExecCallingAfter(QetMatrix*, float) {}

_sSerial::_sSceneDatabase* _velmListDrawBase::resourceDatabase() const {
  if (pResource == nullptr) return nullptr;
  // pResource is untyped, so the cast rests on the kind stored by the same lookup that gave the
  // pointer; any other kind has no database here.
  if (uResourceType == kVelkResourceModel) return static_cast<XolModel*>(pResource)->_pDatabase;
  if (uResourceType == kVelkResourceTexture) return static_cast<XolTexture*>(pResource)->_pDatabase;
  return nullptr;
}

void _velmListDrawBase::setGrid(int32_t texWidth, int32_t texHeight) {
  slCellsPerRow = cellsAlong(texWidth, cellWidth());
  slCellsPerColumn = cellsAlong(texHeight, cellHeight());
}

// The order of sources must match drawTexture(), or the coordinates would be worked out for
// another texture than the one drawn. On false the outputs are left untouched.
bool _velmListDrawBase::sourceSize(int32_t* width, int32_t* height) const {
  const _sSerial::_sTexture* t = pUserTexture;
  if (t == nullptr) {
    t = vostDatabaseTexture(pSceneDatabase != nullptr ? pSceneDatabase : resourceDatabase(), textureNumber());
  }
  if (t == nullptr) return false;
  *width = t->width;
  *height = t->height;
  return true;
}

_sSerial::_sTexture* _velmListDrawBase::drawTexture(int32_t pattern) const {
  if (pUserTexture != nullptr) return pUserTexture;
  // In mode 2 the pattern counts on from the texture number: number 10 and pattern 3 draw texture
  // 13. The sum is formed in 64 bits so that two large words cannot overflow. A user texture has
  // already returned above, whatever the pattern.
  const int64_t number = int64_t{textureNumber()} + (_bSecond && block().s32(kTextureMode) == 2 ? pattern : 0);
  return vostDatabaseTexture(pSceneDatabase != nullptr ? pSceneDatabase : resourceDatabase(), number);
}

void _velmListDrawBase::setUserTexture(_sSerial::_sTexture* texture) {
  if (texture == nullptr) return;
  pUserTexture = texture;
  setGrid(texture->width, texture->height);
}

void _velmListDrawBase::setSceneDatabaseTex(_sSerial::_sSceneDatabase* database) {
  if (database == nullptr) return;
  pSceneDatabase = database;
  // A user texture stays the source of both the cells and the drawn texture.
  if (pUserTexture != nullptr) return;
  const _sSerial::_sTexture* t = vostDatabaseTexture(database, textureNumber());
  if (t != nullptr) {
    setGrid(t->width, t->height);
  } else {
    // Without a texture the grid is emptied, so that cell counts from an earlier source do not
    // live on. It goes through setGrid() so that an override takes part.
    setGrid(0, 0);
  }
}

// Leaves its result in fU0 to fV1, which PrimitiveDraw() reads, so it has to run for an entry just
// before that entry is drawn. On false the coordinates still hold the previous cell.
bool _velmListDrawBase::calcUV(int32_t pattern) {
  const int32_t mode = block().s32(kTextureMode);
  // A whole texture needs no grid, so this returns before the source is looked at; a missing
  // texture is then noticed by PrimitiveDraw(). slLastPattern is not updated on this path.
  if (_bSecond && mode == 2) {
    fU0 = 0.0f;
    fU1 = 1.0f;
    fV0 = 0.0f;
    fV1 = 1.0f;
    return true;
  }
  int32_t texW = 0;
  int32_t texH = 0;
  if (!sourceSize(&texW, &texH) || texW <= 0 || texH <= 0) return false;
  const int32_t cols = slCellsPerRow;
  const int32_t rows = slCellsPerColumn;
  // Also keeps the divisions below from dividing by zero.
  if (cols <= 0 || rows <= 0) return false;
  // The second version counts by column only in mode 1, the first in any nonzero mode.
  const bool byColumn = _bSecond ? mode == 1 : mode != 0;
  // On a 256 x 128 texture with 32 x 32 cells (8 per row, 4 per column) pattern 10 is column 2,
  // row 1 by rows, giving u 0.25 to 0.375 and v 0.25 to 0.5. By columns it is column 2, row 2. The
  // pattern is not limited to the grid: pattern 32 by rows gives row 4, with v from 1.
  const int32_t column = byColumn ? pattern / rows : pattern % cols;
  const int32_t row = byColumn ? pattern % rows : pattern / cols;
  const float w0 = cellWidth();
  const float h0 = cellHeight();
  const auto tw = static_cast<float>(texW);
  const auto th = static_cast<float>(texH);
  fU0 = static_cast<float>(column) * w0 / tw;
  // The increment is done in 64 bits because a grid one cell high can make the column as large as
  // the pattern word itself.
  fU1 = static_cast<float>(int64_t{column} + 1) * w0 / tw;
  fV0 = static_cast<float>(row) * h0 / th;
  fV1 = static_cast<float>(int64_t{row} + 1) * h0 / th;
  slLastPattern = pattern;
  return true;
}

void _velmListDrawBase::_setVertex(float x, float y, float z, float u, float v, _sSerial::_sColor8 colour,
                                   const _sSerial::_sMatrix34* m, _sSerial::_sVertexPCT& out) const {
  const _sSerial::_sVector3d p = m->transformPoint(_sSerial::_sVector3d{x, y, z});
  out.position.x = p.x;
  out.position.y = p.y;
  out.position.z = p.z;
  out.color = colour.ulColor;
  out.uv0.x = u;
  out.uv0.y = v;
}

cVostBlock _velmListDrawBase::entry(int32_t i) const {
  // The bound is the number of batches made at creation, not the table's present count, so an
  // accepted index also has a cell and a shadow.
  if (i < 0 || i >= getEntryNum()) return cVostBlock();
  return block().item(kEntries, static_cast<uint32_t>(i), _entryBytes);
}

bool _velmListDrawBase::setPattern(int32_t index, int32_t pattern) { return entry(index).setS32(kPattern, pattern); }

int32_t _velmListDrawBase::getPattern(int32_t index) const {
  const cVostBlock e = entry(index);
  // A stored pattern of -1 cannot be told from a bad index here.
  return e ? e.s32(kPattern) : -1;
}

bool _velmListDrawBase::setEntryColor(int32_t index, float r, float g, float b, float a) {
  const cVostBlock e = entry(index);
  if (!e) return false;
  // The channels are stored as given; clamping happens in PrimitiveDraw(), after the leaf's colour
  // is multiplied in.
  e.setF32(kColour, r);
  e.setF32(kColour + 4, g);
  e.setF32(kColour + 8, b);
  e.setF32(kColour + 12, a);
  return true;
}

bool _velmListDrawBase::setSurface(int32_t texture) { return !isShortBlock() && block().setS32(4, texture); }

bool _velmListDrawBase::PrimitiveDraw(int32_t index, const cVostBlock& e, const _sSerial::_sMatrix34* m) {
  if (index < 0 || index >= getEntryNum() || m == nullptr || !e) return false;
  const cVostBlock b = block();
  // The entry's scales stretch the quad only; the coordinates still cover exactly one cell.
  const float w = cellWidth() * e.f32(kScaleW);
  const float h = cellHeight() * e.f32(kScaleH);
  const XolColorReal& leaf = _pLeafStatus->color;
  const _sSerial::_sColor8 colour = vostColorClamped(leaf.r * e.f32(kColour), leaf.g * e.f32(kColour + 4),
                                                     leaf.b * e.f32(kColour + 8), leaf.a * e.f32(kColour + 12));
  _sSerial::_sTexture* texture = drawTexture(e.s32(kPattern));
  // Returning here skips the shadow too, since both quads use this texture.
  if (texture == nullptr) return false;
  const uint16_t base = vostLeafSortGroup(_pLeafStatus);
  const bool masked = _bSecond && vostMaskApplies(e.s32(kMask) != 0);

  // Corners (0, h), (0, 0), (w, h), (w, 0); through the mask the strip runs top-left,
  // top-right, bottom-left, bottom-right, the order the mask service reads a quad in (the same
  // rectangle either way).
  const float xs[4] = {0.0f, masked ? w : 0.0f, masked ? 0.0f : w, w};
  const float ys[4] = {h, masked ? h : 0.0f, masked ? 0.0f : h, 0.0f};
  // v runs against y: fV0 goes with y = h, which puts the top of the cell on the quad's upper
  // edge. The four arrays list the same corners, so a change of order must be made in all of them.
  const float us[4] = {fU0, masked ? fU1 : fU0, masked ? fU0 : fU1, fU1};
  const float vs[4] = {fV0, masked ? fV0 : fV1, masked ? fV1 : fV0, fV1};
  const auto write = [&](cMomPrimitive* batch, const _sSerial::_sMatrix34& t, uint32_t word, uint32_t blend,
                         uint16_t group, PrimitiveDrawCallbackDataTex2* record) {
    _sPrimitive* p = batch != nullptr ? batch->pPrimitive : nullptr;
    if (p == nullptr) return false;
    // The batch is used again at each draw, so its former contents are dropped before new vertices
    // are set up. If the setup is refused, nothing is queued for it.
    p->terminate();
    if (!p->setup(cMomPrimitive::kTexturedType, cMomPrimitive::kTexturedFormat, 4)) return false;
    _sAttribute& a = p->attribute;
    a.bEnableAlphaBlend = true;
    a.uBlendMode = static_cast<_sAttribute::BlendModeType>(blend);
    a.pTexture = texture;
    a.usSortGroup = group;
    auto* v = static_cast<_sPolyVertexPCT*>(p->getVertexList());
    for (int k = 0; k < 4; ++k) {
      const _sSerial::_sVector3d q = t.transformPoint(_sSerial::_sVector3d{xs[k], ys[k], 0.0f});
      v[k] = _sPolyVertexPCT{q.x, q.y, q.z, word, us[k], vs[k]};
    }
    return vostQueueQuad(*batch, t, masked, record);
  };

  // The result is the cell's alone: the shadow is tried even if the cell failed, and its own
  // outcome is dropped.
  const bool drawn = write(vpCell[static_cast<size_t>(index)], *m, colour.ulColor, b.u32(kBlend), cellGroup(base),
                           cellMask(index));
  if (b.s32(kShadow) != 0) {
    // A copy, so the caller's matrix stays as it was. The offset is added to the translation
    // directly, so the rotation and scale in m do not affect it.
    _sSerial::_sMatrix34 t = *m;
    t.m[0][3] += b.f32(kShadowX);
    t.m[1][3] += b.f32(kShadowY);
    const uint32_t c = colour.ulColor;
    // Works from the finished cell colour, so the shadow follows the leaf's and the entry's colour
    // and alpha. A byte of 200 with a factor of 0.5 goes into the clamp as 100.
    const auto channel = [&](uint32_t shift, uint32_t at) {
      return static_cast<uint32_t>(vostColorByteClamped(static_cast<float>((c >> shift) & 0xFFu) * b.f32(at), 1.0f));
    };
    // The fourth factor goes with the top byte, the first three with the bytes below it in
    // descending order.
    const uint32_t shadow = channel(24, kShadowColour + 12) << 24 | channel(16, kShadowColour) << 16 |
                            channel(8, kShadowColour + 4) << 8 | channel(0, kShadowColour + 8);
    write(vpShadow[static_cast<size_t>(index)], t, shadow, 0, shadowGroup(base), shadowMask(index));
  }
  return drawn;
}

void _velmListDrawBase::DrawCallingNow(QetMatrix* m, float) {
  if (isInert() || _bBroken || _pLeafStatus == nullptr || g_pEnv == nullptr) return;
  const int32_t n = getEntryNum();
  if (n == 0) return;
  const cVostBlock b = block();
  // The layout takes the cell size from the block, while quads are sized through cellWidth() and
  // cellHeight(), which _velmListDraw answers from its own copies.
  const float w0 = b.f32(12);
  const float h0 = b.f32(16);
  const float gx = b.f32(kGapX);
  const float gy = b.f32(kGapY);
  const int32_t d = b.s32(kDirection);

  // 1. The list's box.
  float wt = 0.0f;
  float ht = 0.0f;
  if (rowDirection(d)) {
    // The gap is counted after the last entry as well: three entries of width 32 at scale 1,
    // without offsets and with a gap of 4, make 108.
    for (int32_t i = 0; i < n; ++i) wt += w0 * entry(i).f32(kScaleW) + entry(i).f32(kOffsetX) + gx;
    // Only the last entry's scale sets the height of a row, as it sets the width of a column
    // below. Index n - 1 exists because an empty list has returned.
    ht = h0 * entry(n - 1).f32(kScaleH);
  } else if (columnDirection(d)) {
    wt = w0 * entry(n - 1).f32(kScaleW);
    for (int32_t i = 0; i < n; ++i) ht += h0 * entry(i).f32(kScaleH) + entry(i).f32(kOffsetY) + gy;
  }
  float ax = 0.0f;
  float ay = 0.0f;
  vostListAnchor(b.s32(kAnchor), d, w0, h0, wt, ht, &ax, &ay);

  // 2 to 8. Each entry at the pen, the pen stepped after it.
  const _sSerial::_sMatrix34 l = matrix34Of(m);
  float px = 0.0f;
  // The pen's y counts downward and is negated when applied. Starting at h0 puts the top edge of
  // an unscaled first entry at the leaf's origin.
  float py = h0;
  for (int32_t i = 0; i < n; ++i) {
    const cVostBlock e = entry(i);
    const bool cell = calcUV(e.s32(kPattern));
    // The offset goes into the pen itself, so it shifts the later entries too. A row ignores y
    // offsets and a column x offsets.
    if (rowDirection(d)) px += e.f32(kOffsetX);
    if (columnDirection(d)) py += e.f32(kOffsetY);
    const _sSerial::_sMatrix34 at = vostMovedLocal(vostMovedLocal(l, px, -py), ax, ay);
    switch (d) {
      // The step uses the unscaled cell size, and the gap is added whatever the direction: with w0
      // = 32 and a gap of 4 the pen moves by -28 here but by +36 in direction 1.
      case 0: px += gx - w0; break;
      case 1: px += gx + w0; break;
      case 2: py += gy - h0; break;
      case 3: py += gy + h0; break;
      default: break;
    }
    // Tested only after the pen has moved, so an entry without a cell leaves its place empty and
    // the others stay put.
    if (cell) PrimitiveDraw(i, e, &at);
  }
}
