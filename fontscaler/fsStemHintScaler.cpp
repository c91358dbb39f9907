// The stem-hint scaler. Per dimension the stems in force make a monotonic map from scaled
// positions to snapped ones: each stem edge maps to its snapped place, positions between two
// edges are interpolated, positions beyond the outermost edges move with them.
#include "fontscaler/fsStemHintScaler.h"

#include "fontscaler/PI.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fsStemHintScaler_local.h"

namespace {

constexpr int32_t kDefaultEdgeSnap = 16;
constexpr int32_t kDefaultWidthSnap = 16;
constexpr int32_t kDefaultMinWidth = 0;
// A stem of this width (-21 font units in 26.6) declares a single edge.
constexpr int32_t kEdgeOnlyWidth = -1344;
// The scan converters address pixels with 16-bit rows and columns.
constexpr int64_t kRasterLimit = 32767 * 64;

tagCfStemHintScaler* shr(tagCfScaler* s) { return static_cast<tagCfStemHintScaler*>(s); }

int64_t absolute(int64_t v) { return v < 0 ? -v : v; }

// v * ppem / upem, rounded half away from zero.
int64_t scaleValue(int64_t v, int32_t ppem, const fsDivider& upem) {
  const int64_t n = v * ppem;
  const uint64_t half = upem.divisor() / 2;
  if (n >= 0) return static_cast<int64_t>(upem.divide(static_cast<uint64_t>(n) + half));
  return -static_cast<int64_t>(upem.divide(static_cast<uint64_t>(-n) + half));
}

// The nearest whole pixel (halves upward).
int64_t roundToPixel(int64_t v) {
  const int64_t q = (v + 32) / 64;
  return ((v + 32) % 64 < 0 ? q - 1 : q) * 64;
}

using Edge = fsStemEdge;

struct EdgeMap {
  Edge edges[2 * kStemHintMaxStems];
  int32_t count;
};

// The map of the stems in force. spans[i] divides by the distance from edge i to edge i + 1;
// it is made when the first point between them needs it, and bit i of made tells.
struct ActiveMap : EdgeMap {
  fsDivider spans[2 * kStemHintMaxStems];
  uint64_t made[2 * kStemHintMaxStems / 64];
};

struct Context {
  const tagCfStemHintScaler* scaler;
  const tagCgStemHint* hint;
  int32_t ppem[2];  // [0] for y (horizontal stems), [1] for x (vertical stems)
  fsDivider upem;
};

int64_t snapEdge(const Context& ctx, int64_t e) {
  const int64_t r = roundToPixel(e);
  return absolute(r - e) <= ctx.scaler->edgeSnap ? r : e;
}

// Stem edges from a damaged font can lie anywhere; far beyond any pixel they are all alike,
// and bounding them keeps the interpolation inside 64-bit arithmetic.
constexpr int64_t kEdgeLimit = int64_t{1} << 28;

int64_t bounded(int64_t v) { return v < -kEdgeLimit ? -kEdgeLimit : (v > kEdgeLimit ? kEdgeLimit : v); }

void addEdge(EdgeMap* map, int64_t from, int64_t to, int32_t stem) {
  if (map->count >= 2 * kStemHintMaxStems) return;
  map->edges[map->count++] = {bounded(from), bounded(to), stem};
}

// Every edge of the stems of dimension dim with its snapped place, in order of scaled
// position (stable, so that repeated positions keep the order of their stems).
void prepareEdges(const Context& ctx, int32_t dim, EdgeMap* all) {
  all->count = 0;
  const tagCgStemHint* sh = ctx.hint;
  const tagCfStemHintScaler* s = ctx.scaler;
  const fsDivider& upem = ctx.upem;
  const int32_t ppem = ctx.ppem[dim];
  const int32_t first = dim == 0 ? 0 : sh->stemCount[0];
  const int32_t end = first + sh->stemCount[dim];
  for (int32_t i = first; i < end && i < kStemHintMaxStems; ++i) {
    const tagSStem& stem = sh->stems[i];
    if (stem.width == kEdgeOnlyWidth) {
      const int64_t e = scaleValue(static_cast<int64_t>(stem.edge) - kEdgeOnlyWidth, ppem, upem);
      addEdge(all, e, snapEdge(ctx, e), i);
      continue;
    }
    const int64_t a = stem.edge;
    const int64_t b = a + stem.width;
    const int64_t lo = scaleValue(a < b ? a : b, ppem, upem);
    const int64_t hi = scaleValue(a < b ? b : a, ppem, upem);
    int64_t width = hi - lo;
    if (sh->stemClass < static_cast<uint32_t>(s->pairCount)) {
      const int64_t standard = scaleValue(s->pairs[sh->stemClass][dim], ppem, upem);
      if (absolute(width - standard) <= s->widthSnap) width = standard;
    }
    int64_t snappedWidth = roundToPixel(width);
    if (snappedWidth < 64 && s->minWidth > 0 && width >= s->minWidth) snappedWidth = 64;
    const int64_t snappedLo = snapEdge(ctx, lo);
    addEdge(all, lo, snappedLo, i);
    addEdge(all, hi, snappedLo + snappedWidth, i);
  }
  for (int32_t i = 1; i < all->count; ++i) {
    const Edge e = all->edges[i];
    int32_t j = i;
    for (; j > 0 && all->edges[j - 1].from > e.from; --j) all->edges[j] = all->edges[j - 1];
    all->edges[j] = e;
  }
}

// The map of the stems selected by mask (all when mask is null): repeated positions are
// dropped and the snapped places kept monotonic, so that overlapping stems cannot fold the
// outline.
void selectEdges(const EdgeMap& all, const uint8_t* mask, ActiveMap* map) {
  int32_t n = 0;
  for (int32_t i = 0; i < all.count; ++i) {
    Edge e = all.edges[i];
    if (mask != nullptr && (mask[e.stem / 8] & (0x80 >> (e.stem % 8))) == 0) continue;
    if (n > 0 && e.from == map->edges[n - 1].from) continue;
    if (n > 0 && e.to < map->edges[n - 1].to) e.to = map->edges[n - 1].to;
    map->edges[n++] = e;
  }
  map->count = n;
  for (uint64_t& bits : map->made) bits = 0;
}

int64_t mapValue(ActiveMap& map, int64_t c) {
  if (map.count == 0) return c;
  const Edge& lo = map.edges[0];
  const Edge& hi = map.edges[map.count - 1];
  if (c <= lo.from) return c + (lo.to - lo.from);
  if (c >= hi.from) return c + (hi.to - hi.from);
  const int32_t a = map.count <= kStemSpanCountedEdges ? fsStemSpanByCount(map.edges, map.count, c)
                                                       : fsStemSpanBySearch(map.edges, map.count, c);
  const Edge& e0 = map.edges[a];
  const Edge& e1 = map.edges[a + 1];
  // c lies at or past e0 and before e1, and the snapped places never decrease: the share of
  // the span is a quotient of non-negative numbers.
  const uint64_t bit = uint64_t{1} << (a % 64);
  if ((map.made[a / 64] & bit) == 0) {
    map.spans[a] = fsDivider(static_cast<uint64_t>(e1.from - e0.from));
    map.made[a / 64] |= bit;
  }
  return e0.to + static_cast<int64_t>(map.spans[a].divide(static_cast<uint64_t>((c - e0.from) * (e1.to - e0.to))));
}

// Follows the mask groups along the outline's points, which are visited in drawing order.
// The group in force is the last one at or before the point, or the first one for points
// before any group; none when the glyph has no mask groups.
struct GroupWalk {
  const tagSStemGroup* groups = nullptr;
  uint32_t count = 0;
  uint32_t next = 0;
  const tagSStemGroup* current = nullptr;

  void start(const tagSStemGroup* g, uint32_t n) {
    groups = g;
    count = n;
    for (uint32_t i = 0; i < n; ++i) {
      if (g[i].contour >= 0) {
        current = &g[i];
        break;
      }
    }
  }

  const tagSStemGroup* at(uint32_t contour, uint32_t point) {
    while (next < count) {
      const tagSStemGroup& g = groups[next];
      if (g.contour >= 0) {
        const auto gc = static_cast<uint32_t>(g.contour);
        const auto gp = static_cast<uint32_t>(g.point);
        if (gc > contour || (gc == contour && gp > point)) break;
        current = &g;
      }
      ++next;
    }
    return current;
  }
};

}  // namespace

const tagCfScalerFuncs sfStemHintScaler = {fsSHr_dt, fsSHrInitialize, fsSHrSetup, fsSHrSetPixelSize, fsSHrFit};

int32_t fsSHr_ct(tagCfStemHintScaler* scaler, int32_t unitsPerEm, int32_t ascender, const int32_t* pairs,
                 int32_t count) {
  scaler->funcs = &sfStemHintScaler;
  scaler->unitsPerEm = unitsPerEm;
  scaler->ascender = ascender;
  PIBlockSet(scaler->pairs, 0, sizeof scaler->pairs);
  if (count < 0) count = 0;
  if (count > kStemHintScalerPairs) count = kStemHintScalerPairs;
  if (pairs != nullptr) PIBlockMove(pairs, scaler->pairs, static_cast<uint32_t>(count) * 2 * sizeof(int32_t));
  scaler->pairCount = pairs != nullptr ? count : 0;
  fsSHrInitialize(scaler);
  // Without units per em nothing can be scaled.
  return unitsPerEm > 0 ? kFsOk : kFsRefused;
}

void fsSHr_dt(tagCfScaler*) {}

int32_t fsSHrInitialize(tagCfScaler* scaler) {
  tagCfStemHintScaler* s = shr(scaler);
  s->ppemX = 0;
  s->ppemY = 0;
  s->edgeSnap = kDefaultEdgeSnap;
  s->widthSnap = kDefaultWidthSnap;
  s->minWidth = kDefaultMinWidth;
  return kFsOk;
}

int32_t fsSHrSetup(tagCfScaler* scaler, int32_t edgeSnap, int32_t widthSnap, int32_t minWidth) {
  tagCfStemHintScaler* s = shr(scaler);
  s->edgeSnap = edgeSnap;
  s->widthSnap = widthSnap;
  s->minWidth = minWidth;
  return kFsOk;
}

int32_t fsSHrSetPixelSize(tagCfScaler* scaler, int32_t ppemX, int32_t ppemY) {
  tagCfStemHintScaler* s = shr(scaler);
  if (ppemX <= 0 || ppemY <= 0 || ppemX > 32767 || ppemY > 32767) return kFsRefused;
  s->ppemX = ppemX;
  s->ppemY = ppemY;
  return kFsOk;
}

int32_t fsSHrFit(tagCfScaler* scaler, tagCgOutline* outline, const tagCfHint* hint) {
  const tagCfStemHintScaler* s = shr(scaler);
  if (s->ppemX <= 0 || s->ppemY <= 0 || s->unitsPerEm <= 0) return kFsRefused;
  Context ctx{s, nullptr, {s->ppemY, s->ppemX}, fsDivider(static_cast<uint64_t>(s->unitsPerEm))};
  if (hint != nullptr && hint->descriptor == kStemHintDescriptor) {
    const auto* sh = static_cast<const tagCgStemHint*>(hint);
    if (sh->stemCount[0] + sh->stemCount[1] > 0) ctx.hint = sh;
  }
  const int32_t ppemMax = s->ppemX > s->ppemY ? s->ppemX : s->ppemY;
  int64_t window = static_cast<int64_t>(kStemHintScalerWindowEms) * ppemMax * 64 + 64 * 64;
  if (window > kRasterLimit) window = kRasterLimit;

  EdgeMap all[2];
  ActiveMap maps[2];
  all[0].count = all[1].count = 0;
  maps[0].count = maps[1].count = 0;
  GroupWalk walk;
  if (ctx.hint != nullptr) {
    prepareEdges(ctx, 0, &all[0]);
    prepareEdges(ctx, 1, &all[1]);
    const auto* groups = static_cast<const tagSStemGroup*>(ctx.hint->groups.data);
    walk.start(groups, groups != nullptr ? ctx.hint->groups.count : 0);
  }
  const tagSStemGroup* built = nullptr;
  bool builtOnce = false;

  bool inside = true;
  auto place = [&](int32_t* v, int32_t dim) {
    int64_t p = scaleValue(*v, ctx.ppem[dim], ctx.upem);
    p = mapValue(maps[dim], p);
    if (p < -window || p > window) inside = false;
    *v = static_cast<int32_t>(p < -window ? -window : (p > window ? window : p));
  };

  // The points straight from a block of glyph points, else through the outline's iterator.
  const bool block = outline->store->elemSize == sizeof(fGlPt);
  for (uint32_t c = 0; c < outline->contourCount; ++c) {
    const uint32_t n = fgOutSize(outline, c);
    if (n == 0) continue;
    fGlPt* pts = block ? fgOutGetArray(outline, c) : nullptr;
    tagCgOutlineIt it{};
    if (pts == nullptr) fgOutBegin(outline, c, &it);
    for (uint32_t i = 0; i < n; ++i) {
      if (ctx.hint != nullptr) {
        const tagSStemGroup* g = walk.at(c, i);
        if (!builtOnce || g != built) {
          selectEdges(all[0], g != nullptr ? g->mask : nullptr, &maps[0]);
          selectEdges(all[1], g != nullptr ? g->mask : nullptr, &maps[1]);
          built = g;
          builtOnce = true;
        }
      }
      fGlPt* pt = pts != nullptr ? &pts[i] : fgOutAt(outline, &it);
      if (pts == nullptr) fgOutSeek(outline, &it, 1);
      place(&pt->x, 1);
      place(&pt->y, 0);
      if (pt->type == kGlPtCubic || pt->type == kGlPtQuadratic) {
        place(&pt->x1, 1);
        place(&pt->y1, 0);
      }
      if (pt->type == kGlPtCubic) {
        place(&pt->x2, 1);
        place(&pt->y2, 0);
      }
    }
  }
  // An outline that leaves the window is clamped to it and reported; callers discard it.
  return inside ? kFsOk : kFsRefused;
}
