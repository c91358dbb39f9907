// The layer draw modules' shared part: construction checks, timers, cells and the draw.
#include "game/vostmodules/velm_layer_draw.h"

#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "game/util/Utility.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostColor.h"
#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/VostQuad.h"
#include "game/vostmodules/seam/GlobalSpace.h"
#include "game/vostmodules/velm_layer_motion.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_leaf.h"

namespace {

// Layer record.
constexpr uint32_t kPattern = 0x00;
constexpr uint32_t kMotion = 0x04;
constexpr uint32_t kColourIndex = 0x08;
constexpr uint32_t kBlend = 0x0C;
constexpr uint32_t kPivot = 0x10;
constexpr uint32_t kPlacement = 0x14;
constexpr uint32_t kSortOffset = 0x18;
constexpr uint32_t kOffsetX = 0x1C;
constexpr uint32_t kOffsetY = 0x20;
// Four floats from here, red at +0 to alpha at +12, which is why the next field lies at 0x34.
constexpr uint32_t kOwnColour = 0x24;
constexpr uint32_t kMask = 0x34;
// UV record.
constexpr uint32_t kUVBytes = 0x20;
// Colour record.
constexpr uint32_t kColourBytes = 0x38;

// Whole cells of `cell` texels along `texels`: 0 when not one fits (or the size is not a
// number); at most 2^20, the count of cells of the smallest size that is still a number
// across the widest texture.
int32_t wholeCells(float texels, float cell) {
  // Written as a negated comparison so that a NaN fails it too, along with zero and negative
  // sizes.
  if (!(cell > 0.0f)) return 0;
  const float q = texels / cell;
  if (!(q >= 1.0f)) return 0;
  // The fraction is dropped: 256 texels in cells of 100 give 2 columns. The cap comes before the
  // cast, which would be undefined for a quotient beyond int32_t.
  return q > 1048576.0f ? 1048576 : static_cast<int32_t>(q);
}

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// The clamped colour word of four channels (1.0 full), as vostColorClamped makes it; inline,
// since every layer of every frame makes one.
uint32_t clampedWord(float r, float g, float b, float a) {
  // Scales to 255 and truncates, so 0.5 gives 127; results below 1 become 0 and those above 254
  // become 255.
  const auto byte = [](float v) -> uint32_t {
    const int32_t t = QetTruncToInt32(v * 255.0f);
    return t > 254 ? 255u : (t < 1 ? 0u : static_cast<uint32_t>(t));
  };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

_velmLayerDrawBase::_velmLayerDrawBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                                       uint32_t layoutBytes, const Layout& layout, bool second)
    : _velmVostModule(trunk, branch, leaf, layoutBytes), _layout(layout), _bSecond(second) {
  if (isShortBlock()) return;
  iVostGlobalSpace::current().Insert(trunk, this);
  joinDrawPass();
}

_velmLayerDrawBase::~_velmLayerDrawBase() {
  iVostGlobalSpace::current().Remove(_pTrunkStatus, this);
  // Up to kMaxLayers batches: as one object, or they would overflow the kit's deletion list.
  vostReleaseBatches(vpBatch);
}

void _velmLayerDrawBase::build() {
  const cVostBlock b = block();
  const uint32_t n = b.list(_layout.layerTable).count();
  // Tested before the reserve, so an absurd count in the data costs no memory.
  if (n > static_cast<uint32_t>(kMaxLayers)) {
    _bBroken = true;
    return;
  }
  _layerRecords.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    const cVostBlock r = b.item(_layout.layerTable, i, _layout.layerBytes);
    if (!r) {
      _bBroken = true;
      _layerRecords.clear();
      return;
    }
    _layerRecords.push_back(r);
  }
  const uint32_t motions = b.list(_layout.motionTable).count();
  // The records are only tested here, none is kept. The batches are made after all three tables
  // have passed, so a broken module has no batches, getLayerNum() is 0 and layer() hands out empty
  // blocks.
  for (uint32_t i = 0; i < motions; ++i) {
    if (!b.item(_layout.motionTable, i, _layout.motionBytes)) {
      _bBroken = true;
      return;
    }
  }
  const uint32_t colours = b.list(_layout.colourTable).count();
  for (uint32_t i = 0; i < colours; ++i) {
    if (!b.item(_layout.colourTable, i, kColourBytes)) {
      _bBroken = true;
      return;
    }
  }
  const int32_t shader = vostBranchShaderId(_pBranchStatus);
  // One batch per layer record, in the same order: the draw uses one index for both lists.
  vpBatch.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    auto* batch = new cMomPrimitive();
    batch->initialize(shader);
    vpBatch.push_back(batch);
  }
}

void _velmLayerDrawBase::_swapCallback(unsigned long) {
  iVostGlobalSpace::current().callbackMakeMomentum(_pTrunkStatus, this);
}

void _velmLayerDrawBase::ExecCalling1st(QetMatrix*, float) {
  if (!isInert()) setStarted();
}

void _velmLayerDrawBase::ExecCallingNow(QetMatrix*, float step) {
  if (isInert() || _bBroken) return;
  updateTimers(step);
}

cVostBlock _velmLayerDrawBase::layer(int32_t i) const {
  // The limit is the number of batches, which equals the number of records once build() has
  // succeeded.
  if (i < 0 || i >= getLayerNum()) return cVostBlock();
  return _layerRecords[static_cast<size_t>(i)];
}

// No flag has to be raised after a write, since the draw reads the record's words again each
// frame.
bool _velmLayerDrawBase::setPattern(int32_t i, int32_t pattern) { return layer(i).setS32(kPattern, pattern); }

bool _velmLayerDrawBase::setColorIndex(int32_t i, int32_t index) { return layer(i).setS32(kColourIndex, index); }

// The colour shows only while the layer's colour index is negative; from 0 up the draw takes the
// colour record of that index instead.
bool _velmLayerDrawBase::setLayerColor(int32_t i, float r, float g, float b, float a) {
  const cVostBlock l = layer(i);
  if (!l) return false;
  l.setF32(kOwnColour, r);
  l.setF32(kOwnColour + 4, g);
  l.setF32(kOwnColour + 8, b);
  l.setF32(kOwnColour + 12, a);
  return true;
}

bool _velmLayerDrawBase::setColor(float r, float g, float b, float a) {
  if (isShortBlock()) return false;
  for (int32_t i = 0; i < getLayerNum(); ++i) setLayerColor(i, r, g, b, a);
  return true;
}

bool _velmLayerDrawBase::setEnable(bool enable) { return !isShortBlock() && block().setS32(0, enable ? 0 : 1); }

// Makes the grid anew for a single call. The draw makes it once per frame and calls cellOf
// directly.
bool _velmLayerDrawBase::calcUV(int32_t p) {
  return cellOf(p, gridOf(block().u32(_layout.cellMode) != 0 ? gridTexture() : nullptr));
}

_velmLayerDrawBase::Grid _velmLayerDrawBase::gridOf(const _sSerial::_sTexture* t) const {
  Grid g;
  const cVostBlock b = block();
  // Set ahead of the early returns, so that cellOf can tell an unusable grid, which gives no cell,
  // from table mode.
  g.gridMode = b.u32(_layout.cellMode) != 0;
  if (t == nullptr || t->width == 0 || t->height == 0) return g;
  g.w = static_cast<float>(t->width);
  g.h = static_cast<float>(t->height);
  g.cw = b.f32(_layout.cellWidth);
  g.ch = b.f32(_layout.cellHeight);
  // Has to come before the cells are counted: a size of 0 would count none, while the texture's
  // own size counts exactly one.
  if (_bSecond && FloatValueIsEPSILON(g.cw)) g.cw = g.w;
  if (_bSecond && FloatValueIsEPSILON(g.ch)) g.ch = g.h;
  g.cols = wholeCells(g.w, g.cw);
  g.rows = wholeCells(g.h, g.ch);
  if (g.cols == 0 || g.rows == 0) return g;
  const int32_t order = b.s32(_layout.gridOrder);
  g.rowOrder = order == 0;
  // In the second version an order such as 2 leaves both flags false, and cellOf then takes the
  // whole grid. In the first, every nonzero order runs by columns.
  g.columnOrder = _bSecond ? order == 1 : order != 0;
  // The share of the texture that whole cells cover: width 256 with cells of 100 gives 200 / 256 =
  // 0.78125, leaving the rest at the edge out.
  g.su = g.cw * static_cast<float>(g.cols) / g.w;
  g.sv = g.ch * static_cast<float>(g.rows) / g.h;
  g.flipU = b.u32(_layout.flipU) != 0;
  g.flipV = b.u32(_layout.flipV) != 0;
  g.valid = true;
  return g;
}

bool _velmLayerDrawBase::cellOf(int32_t p, const Grid& g) {
  // The cell members are written only at the end, so each false return leaves the previous cell
  // standing.
  if (p < 0) return false;
  float u0, u1, v0, v1, cw, ch;
  bool flipU, flipV;
  if (g.gridMode) {
    if (!g.valid) return false;
    if (g.rowOrder || g.columnOrder) {
      // By rows with 4 columns, pattern 6 is column 2, row 1. By columns with 3 rows, pattern 7 is
      // column 2, row 1.
      const int32_t c = g.rowOrder ? p % g.cols : p / g.rows;
      const int32_t r = g.rowOrder ? p / g.cols : p % g.rows;
      const auto cols = static_cast<float>(g.cols);
      const auto rows = static_cast<float>(g.rows);
      u0 = static_cast<float>(c) / cols;
      // Widened before adding 1, since a huge pattern in a one-row grid can make c the largest
      // int32_t.
      u1 = static_cast<float>(int64_t{c} + 1) / cols;
      v0 = static_cast<float>(r) / rows;
      v1 = static_cast<float>(int64_t{r} + 1) / rows;
    } else {
      u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
    }
    // From fractions of the grid to fractions of the texture: with 2 columns and su 0.78125 the
    // first cell ends at 0.390625, which is 100 / 256.
    u0 *= g.su, u1 *= g.su, v0 *= g.sv, v1 *= g.sv;
    cw = g.cw;
    ch = g.ch;
    flipU = g.flipU;
    flipV = g.flipV;
  } else {
    const cVostBlock b = block();
    const uint32_t count = b.list(_layout.uvTable).count();
    // A pattern past the table keeps the previous cell.
    if (static_cast<uint32_t>(p) >= count) return true;
    const cVostBlock r = b.item(_layout.uvTable, static_cast<uint32_t>(p), kUVBytes);
    const _sSerial::_sTexture* t = uvTexture(p);
    if (!r || t == nullptr || t->width == 0 || t->height == 0) return false;
    const auto w = static_cast<float>(t->width);
    const auto h = static_cast<float>(t->height);
    const float x = r.f32(0x08), y = r.f32(0x0C);
    cw = r.f32(0x10);
    ch = r.f32(0x14);
    // Texels to fractions: x 64 and width 32 in a texture 256 wide give u from 0.25 to 0.375.
    u0 = x / w, u1 = (x + cw) / w, v0 = y / h, v1 = (y + ch) / h;
    flipU = r.u32(0x18) != 0;
    flipV = r.u32(0x1C) != 0;
  }
  // Flipping swaps the texture coordinates only; the cell's size and the corners made from it stay
  // the same.
  fU0 = flipU ? u1 : u0;
  fU1 = flipU ? u0 : u1;
  fV0 = flipV ? v1 : v0;
  fV1 = flipV ? v0 : v1;
  fCellWidth = cw;
  fCellHeight = ch;
  return true;
}

_sSerial::_sTexture* _velmLayerDrawBase::layerTexture(int32_t p, bool* keep) const {
  *keep = false;
  const cVostBlock b = block();
  if (b.u32(_layout.cellMode) == 0) return uvTexture(p);
  if (!_bSecond) return gridTexture();
  const int32_t order = b.s32(0x08);
  // Orders 0 and 1 share the grid texture and 2 takes the pattern as texture number. Any other
  // order returns null with keep set, which tells the draw not to skip the layer but to leave the
  // attribute's texture alone.
  if (order == 0 || order == 1) return gridTexture();
  if (order == 2) return vostDatabaseTexture(vostLeafResourceDatabase(_pLeafStatus, b.u32(0x0C)), p);
  *keep = true;
  return nullptr;
}

void _velmLayerDrawBase::DrawCallingNow(QetMatrix* matrix, float) {
  if (isInert() || _bBroken || _pLeafStatus == nullptr || g_pEnv == nullptr) return;
  const cVostBlock b = block();
  const int32_t n = getLayerNum();
  if (b.s32(0) != 0 || n == 0) return;
  const bool table = b.u32(_layout.cellMode) == 0;
  const uint32_t uvCount = b.list(_layout.uvTable).count();
  // In table mode a pattern past the end becomes the last record: with 5 records, 9 becomes 4. An
  // empty table gives -1, which cellOf refuses like any negative pattern.
  const auto clampPattern = [&](int32_t p) {
    return table && p >= 0 && static_cast<uint32_t>(p) >= uvCount ? static_cast<int32_t>(uvCount) - 1 : p;
  };
  // Groups are summed in 64 bits, so adding a record's 32-bit offset cannot overflow before the
  // clamp.
  const int64_t env = vostEnvSortGroup();
  int64_t g0 = env;
  if (_bSecond) {
    const iVostGlobalSpace& space = iVostGlobalSpace::current();
    const sDrawParam* param = space.findDrawParam(_pLeafStatus);
    if (param == nullptr) param = &space.getDefaultDrawParam();
    if (param->bEnable && param->slSortGroup != 0) g0 = param->slSortGroup;
  }
  // The grid texture of this frame.
  _sSerial::_sTexture* grid = table ? nullptr : gridTexture();
  const Grid cells = gridOf(grid);
  // 3. The pre-step: the last layer's cell sizes the first layer's pivot.
  cellOf(clampPattern(layer(n - 1).s32(kPattern)), cells);

  const _sSerial::_sMatrix34 l = matrix34Of(matrix);
  const XolColorReal& leaf = _pLeafStatus->color;
  // A first layer with relative placement therefore counts from the base group.
  int64_t prev = g0;
  // The running offsets: in the module's axes from 0 (2063), in world axes from the leaf's
  // position (2044).
  double ox = _bSecond ? 0.0 : l.m[0][3];
  double oy = _bSecond ? 0.0 : l.m[1][3];
  const int32_t gridOrder = b.s32(_layout.gridOrder);
  for (int32_t i = 0; i < n; ++i) {
    // The layer record's words, read at once.
    uint32_t w[14];
    if (_bSecond) {
      vostReadWords(_layerRecords[static_cast<size_t>(i)], 0, 14, w);
    } else {
      vostReadWords(_layerRecords[static_cast<size_t>(i)], 0, 13, w);
      w[13] = 0;  // the first version's records end before the mask word
    }
    const auto ws = [&w](uint32_t at) { return static_cast<int32_t>(w[at / 4]); };
    const auto wf = [&w](uint32_t at) { return vostWordFloat(w[at / 4]); };
    cMomPrimitive* batch = vpBatch[static_cast<size_t>(i)];
    _sPrimitive* p = batch->pPrimitive;
    // The pivot from the cell before this layer's.
    batch->slPivotType = ws(kPivot);
    // Must stay ahead of the cellOf call below, which replaces the current cell. Layer 0 sees the
    // last layer's cell from the pre-step, layer 1 sees layer 0's.
    batch->slCellWidth = QetTruncToInt32(fCellWidth);
    batch->slCellHeight = QetTruncToInt32(fCellHeight);
    int64_t g;
    const double baseX = _bSecond ? 0.0 : l.m[0][3];
    const double baseY = _bSecond ? 0.0 : l.m[1][3];
    // Relative placement adds to the running group and offsets, any other starts again from the
    // base. From base group 100, two relative layers with sort offset 1 get 101 and 102. This
    // comes before every skip, so a layer that is not drawn still moves those after it.
    if (ws(kPlacement) == 1) {
      g = prev + ws(kSortOffset);
      ox += ws(kOffsetX);
      oy += ws(kOffsetY);
    } else {
      g = g0 + ws(kSortOffset);
      ox = baseX + ws(kOffsetX);
      oy = baseY + ws(kOffsetY);
    }
    g = g < 0 ? 0 : (g > INT32_MAX ? INT32_MAX : g);
    // The clamped group is what carries on: 2 with offset -5 gives 0, and a relative +1 after it
    // gives 1.
    prev = g;
    const int32_t pattern = clampPattern(ws(kPattern));
    // cellOf is called first, so the cell moves on for the next layer's pivot even when this layer
    // has no primitive or is skipped further down.
    if (!cellOf(pattern, cells) || p == nullptr) continue;

    // The colour.
    const int32_t k = ws(kColourIndex);
    _sSerial::_sColor8 colour;
    if (k < 0) {
      colour.ulColor = clampedWord(leaf.r * wf(kOwnColour), leaf.g * wf(kOwnColour + 4),
                                leaf.b * wf(kOwnColour + 8), leaf.a * wf(kOwnColour + 12));
    } else if (static_cast<size_t>(k) < _colourTimers.size()) {
      // Red, green, blue, alpha and brightness, start and end each.
      const cLayerTimer& timer = *_colourTimers[static_cast<size_t>(k)];
      uint32_t cw[10];
      vostReadWords(timer.pRecord, 0x10, 10, cw);
      const auto c = [&cw](int j) { return vostWordFloat(cw[j]); };
      const float f = timer.getFactor();
      const float bright = lerp(c(8), c(9), f);
      // Brightness scales red, green and blue but not alpha. Red from 0 to 1 at factor 0.25 with
      // brightness 2 gives 0.5 times the leaf's red.
      colour.ulColor = clampedWord(lerp(c(0), c(1), f) * leaf.r * bright, leaf.g * lerp(c(2), c(3), f) * bright,
                                lerp(c(4), c(5), f) * leaf.b * bright, leaf.a * lerp(c(6), c(7), f));
    } else {
      continue;
    }
    const int32_t motion = ws(kMotion);
    if (motion < 0 || static_cast<size_t>(motion) >= _motionTimers.size()) continue;
    bool keep = false;
    _sSerial::_sTexture* texture = !table && (!_bSecond || gridOrder == 0 || gridOrder == 1)
                                       ? grid
                                       : layerTexture(pattern, &keep);
    if (texture == nullptr && !keep) continue;

    // The quad is rebuilt at each draw. The skips above come first, so a layer skipped there keeps
    // its primitive untouched.
    p->terminate();
    if (!p->setup(cMomPrimitive::kTexturedType, cMomPrimitive::kTexturedFormat, 4)) continue;
    _sAttribute& a = p->attribute;
    a.bEnableAlphaBlend = true;
    _sSerial::_sVectorStruct3d c;
    batch->calcPivot(batch->slPivotType, &c);
    const float hw = fCellWidth * 0.5f;
    const float hh = fCellHeight * 0.5f;
    // 2063: top-left, top-right, bottom-left, bottom-right; 2044: down the columns.
    const float sx[4] = {-hw, _bSecond ? hw : -hw, _bSecond ? -hw : hw, hw};
    const float sy[4] = {hh, _bSecond ? hh : -hh, _bSecond ? -hh : hh, -hh};
    const float su[4] = {fU0, _bSecond ? fU1 : fU0, _bSecond ? fU0 : fU1, fU1};
    const float sv[4] = {fV0, _bSecond ? fV0 : fV1, _bSecond ? fV1 : fV0, fV1};
    auto* v = static_cast<_sPolyVertexPCT*>(p->getVertexList());
    for (int q = 0; q < 4; ++q) v[q] = _sPolyVertexPCT{c.x + sx[q], c.y + sy[q], c.z, colour.ulColor, su[q], sv[q]};
    a.usSortGroup = static_cast<uint16_t>(g);
    if (!keep) a.pTexture = texture;
    a.uBlendMode = ws(kBlend) == 1 ? _sAttribute::kBLENDMODE_ADDITIVE : _sAttribute::kBLENDMODE_ALPHA;

    _sSerial::_sMatrix34 m = l;
    if (_bSecond) {
      const auto fx = static_cast<float>(ox);
      const auto fy = static_cast<float>(oy);
      // Moves along the leaf's own axes: under a quarter turn whose first column is (0, 1, 0), an
      // x offset of 10 moves the quad by 10 in world y.
      for (int row = 0; row < 3; ++row) m.m[row][3] += fx * l.m[row][0] + fy * l.m[row][1];
    } else {
      // Assigned, not added: ox and oy already start from the leaf's position, which would
      // otherwise count twice.
      m.m[0][3] = static_cast<float>(ox);
      m.m[1][3] = static_cast<float>(oy);
    }
    _sSerial::_sMatrix34 move;
    const cLayerTimer& timer = *_motionTimers[static_cast<size_t>(motion)];
    vostLayerMotionMatrix(timer.pRecord, timer.getFactor(), _bSecond, &move);
    // Multiplied in only after the offset has gone into m, so the motion works from the layer's
    // placed position.
    m.setMul(m, move);
    p->mulMatrix(&m);
    // The mask record is looked up only when all three conditions hold; otherwise the quad is
    // queued with null.
    const bool masked = _bSecond && w[kMask / 4] != 0 && vostMaskApplies(true);
    vostQueueQuad(*batch, m, masked, masked ? maskRecord(static_cast<size_t>(i)) : nullptr);
  }
}
