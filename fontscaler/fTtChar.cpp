// The TrueType glyph store: 'loca' and 'hmtx', and the translation of 'glyf' glyphs. A glyph
// is first assembled as points with on-curve flags and contour ends (a composite appends its
// components, each transformed and moved), then turned into outline contours: a move to the
// first on-curve point (or the midpoint of two off-curve ones), lines between on-curve
// points, a quadratic curve per off-curve point with implied on-curve midpoints between
// neighbouring off-curve points, and a closing segment back to the start.
#include "fontscaler/fTtChar.h"

#include "fontscaler/PI.h"
#include "fontscaler/fTrueType_local.h"
#include "fontscaler/ffAccessor.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fsStemHintScaler.h"

namespace {

using fontscaler_tt::Bytes;

// Simple glyph flags.
constexpr uint8_t kOnCurve = 0x01;
constexpr uint8_t kXShort = 0x02;
constexpr uint8_t kYShort = 0x04;
constexpr uint8_t kRepeat = 0x08;
// Two meanings, by the short bit: with kXShort set it gives the sign of the one-byte delta (set is
// positive); without it, set means the coordinate repeats and takes no bytes. kYSameOrPositive
// does the same for y.
constexpr uint8_t kXSameOrPositive = 0x10;
constexpr uint8_t kYSameOrPositive = 0x20;

// Composite glyph flags.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kArgsAreXYValues = 0x0002;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;
constexpr uint16_t kUseMyMetrics = 0x0200;
constexpr uint16_t kScaledComponentOffset = 0x0800;
constexpr uint16_t kUnscaledComponentOffset = 0x1000;

constexpr uint32_t kGlyphHeaderSize = 10;
constexpr int32_t kF2Dot14One = 1 << 14;
// Coordinates beyond this many font units occur in no font; refusing them keeps every 26.6
// value and every transform inside 32-bit arithmetic.
constexpr int64_t kCoordinateLimit = int64_t{1} << 20;

tagCfTtChar* tt(tagCfGlyphData* gd) { return static_cast<tagCfTtChar*>(gd); }

// The pointer holds until the next append, as a growing array may move its data; take it again
// afterwards.
tagSfTtPoint* pointsOf(tagCfTtChar* s) { return static_cast<tagSfTtPoint*>(s->points.data); }
uint32_t* endsOf(tagCfTtChar* s) { return static_cast<uint32_t*>(s->contourEnds.data); }

// The glyphs whose decoding is under way, outermost first: a component among them is a cycle.
struct Chain {
  uint32_t glyphs[kTtMaxComponentDepth + 1];
  uint32_t depth;  // entries in use

  bool contains(uint32_t glyph) const {
    for (uint32_t i = 0; i < depth; ++i) {
      if (glyphs[i] == glyph) return true;
    }
    return false;
  }
};

// Start and length inside 'glyf', from two neighbouring loca entries; entry glyphIndex + 1 exists
// because fTtCharParse stores numGlyphs + 1 of them. Equal entries are an empty glyph and succeed
// with length 0. On false the outputs are left alone.
bool rangeOf(const tagCfTtChar* s, uint32_t glyphIndex, uint32_t* start, uint32_t* length) {
  if (glyphIndex >= s->numGlyphs || s->loca == nullptr) return false;
  const uint32_t a = s->loca[glyphIndex];
  const uint32_t b = s->loca[glyphIndex + 1];
  if (a > b || b > s->glyfLength) return false;
  *start = a;
  *length = b - a;
  return true;
}

int32_t advanceOf(const tagCfTtChar* s, uint32_t glyphIndex) {
  return glyphIndex < s->numGlyphs && s->advances != nullptr ? s->advances[glyphIndex] : 0;
}

int32_t appendPoint(tagCfTtChar* s, const tagSfTtPoint& p) { return f_ar_insert_quick(&s->points, ~0u, &p); }

int32_t decodeGlyph(tagCfTtChar* s, uint32_t glyphIndex, const Bytes& bytes, Chain* chain, int32_t* advance);

// Appends a simple glyph to what the store already holds: points in 26.6, and contour ends as
// absolute indexes one past the last point. The bytes hold the flags, then the x deltas, then the
// y deltas, so a flag has to be kept until both axes are done.
int32_t decodeSimple(tagCfTtChar* s, const Bytes& g, int32_t contours) {
  uint32_t off = kGlyphHeaderSize;
  const auto n = static_cast<uint32_t>(contours);
  if (!g.has(off, 2 * n + 2)) return kFsRefused;
  const uint32_t base = s->points.count;
  uint32_t nPoints = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // Stored ends are last indexes, so ends 3 and 7 become 4 and 8 points.
    const uint32_t end = static_cast<uint32_t>(g.u16(off + 2 * i)) + 1;
    // Contour ends must rise: an end at or before the previous one is out of order.
    if (end <= nPoints) return kFsRefused;
    nPoints = end;
  }
  // base counts the points of components decoded earlier, so the limit holds for the whole
  // composite.
  if (base + nPoints > kTtMaxPoints) return kFsRefused;
  off += 2 * n;
  const uint32_t instructions = g.u16(off);
  off += 2;
  if (!g.has(off, instructions)) return kFsRefused;
  off += instructions;

  // Flags first (the onCurve member holds the whole flag byte until the coordinates are read).
  uint32_t i = 0;
  while (i < nPoints) {
    if (!g.has(off, 1)) return kFsRefused;
    const uint8_t flag = g.u8(off++);
    uint32_t repeat = 0;
    if (flag & kRepeat) {
      if (!g.has(off, 1)) return kFsRefused;
      repeat = g.u8(off++);
    }
    // The flag counts once plus its repeats: repeat 3 gives four points. Repeats beyond the last
    // point are dropped.
    for (uint32_t k = 0; k <= repeat && i < nPoints; ++k, ++i) {
      const tagSfTtPoint p = {0, 0, flag};
      const int32_t err = appendPoint(s, p);
      if (err != kFsOk) return err;
    }
  }
  tagSfTtPoint* pts = pointsOf(s) + base;
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t shortBit = axis == 0 ? kXShort : kYShort;
    const uint8_t sameBit = axis == 0 ? kXSameOrPositive : kYSameOrPositive;
    int64_t v = 0;
    for (uint32_t k = 0; k < nPoints; ++k) {
      const uint32_t flag = pts[k].onCurve;
      // With v at 100, byte 5 and the short bit, v becomes 105 when sameBit is set and 95 when
      // not; the point stores v * 64.
      if (flag & shortBit) {
        if (!g.has(off, 1)) return kFsRefused;
        const int32_t d = g.u8(off++);
        v += (flag & sameBit) ? d : -d;
      } else if (!(flag & sameBit)) {
        if (!g.has(off, 2)) return kFsRefused;
        v += g.s16(off);
        off += 2;
      }
      if (v < -kCoordinateLimit || v > kCoordinateLimit) return kFsRefused;
      (axis == 0 ? pts[k].x : pts[k].y) = static_cast<int32_t>(v * 64);
    }
  }
  // Now that both axes have used the flag bytes, onCurve is cut down to its own bit, the form
  // emitContour tests.
  for (uint32_t k = 0; k < nPoints; ++k) pts[k].onCurve &= kOnCurve;
  for (uint32_t c = 0; c < n; ++c) {
    // Read again from the glyph, whose bytes are still in place because a simple glyph loads
    // nothing; base turns the index into one over the whole point array.
    const uint32_t end = base + static_cast<uint32_t>(g.u16(kGlyphHeaderSize + 2 * c)) + 1;
    const int32_t err = f_ar_insert_quick(&s->contourEnds, ~0u, &end);
    if (err != kFsOk) return err;
  }
  return kFsOk;
}

// v * m / 2^14, rounded half away from zero.
int64_t mulF2Dot14(int64_t v, int32_t m) {
  // Half of 3 is p = 24576, which plus 8192 and shifted by 14 gives 2; -3 gives -2. A negative
  // product is negated first so that the shift rounds the same way for both signs.
  const int64_t p = v * m;
  return p >= 0 ? (p + (kF2Dot14One / 2)) >> 14 : -((-p + (kF2Dot14One / 2)) >> 14);
}

struct Component {
  uint16_t flags;
  uint16_t glyph;
  int32_t arg1, arg2;
  // A quarter turn has yx = 16384, xy = -16384 and the others 0, which sends (x, y) to (-y, x).
  int32_t xx, yx, xy, yy;  // F2Dot14: x' = xx * x + xy * y, y' = yx * x + yy * y
};

// Reads one component record at *off; false when it runs past the glyph.
bool readComponent(const Bytes& g, uint32_t* off, Component* c) {
  uint32_t o = *off;
  if (!g.has(o, 4)) return false;
  c->flags = g.u16(o);
  c->glyph = g.u16(o + 2);
  o += 4;
  if (c->flags & kArgsAreWords) {
    if (!g.has(o, 4)) return false;
    // Offsets are signed and point numbers are not: in the byte form below, 0xFE is -2 as an
    // offset and 254 as a point number.
    c->arg1 = (c->flags & kArgsAreXYValues) ? g.s16(o) : g.u16(o);
    c->arg2 = (c->flags & kArgsAreXYValues) ? g.s16(o + 2) : g.u16(o + 2);
    o += 4;
  } else {
    if (!g.has(o, 2)) return false;
    c->arg1 = (c->flags & kArgsAreXYValues) ? static_cast<int8_t>(g.u8(o)) : g.u8(o);
    c->arg2 = (c->flags & kArgsAreXYValues) ? static_cast<int8_t>(g.u8(o + 1)) : g.u8(o + 1);
    o += 2;
  }
  c->xx = c->yy = kF2Dot14One;
  c->xy = c->yx = 0;
  if (c->flags & kHaveScale) {
    if (!g.has(o, 2)) return false;
    c->xx = c->yy = g.s16(o);
    o += 2;
  } else if (c->flags & kHaveXYScale) {
    if (!g.has(o, 4)) return false;
    c->xx = g.s16(o);
    c->yy = g.s16(o + 2);
    o += 4;
  } else if (c->flags & kHaveTwoByTwo) {
    if (!g.has(o, 8)) return false;
    c->xx = g.s16(o);
    c->yx = g.s16(o + 2);
    c->xy = g.s16(o + 4);
    c->yy = g.s16(o + 6);
    o += 8;
  }
  *off = o;
  return true;
}

// Transforms and moves the points [first, end) that decodeGlyph has just appended, leaving those
// of earlier components alone. The transform comes first: in point matching, the distance is
// measured from the already transformed point.
int32_t placeComponent(tagCfTtChar* s, const Component& c, uint32_t glyphBase, uint32_t first) {
  const uint32_t end = s->points.count;
  tagSfTtPoint* pts = pointsOf(s);
  const bool transformed = c.xx != kF2Dot14One || c.yy != kF2Dot14One || c.xy != 0 || c.yx != 0;
  if (transformed) {
    for (uint32_t k = first; k < end; ++k) {
      const int64_t x = pts[k].x;
      const int64_t y = pts[k].y;
      pts[k].x = static_cast<int32_t>(mulF2Dot14(x, c.xx) + mulF2Dot14(y, c.xy));
      pts[k].y = static_cast<int32_t>(mulF2Dot14(x, c.yx) + mulF2Dot14(y, c.yy));
    }
  }
  int64_t dx = 0;
  int64_t dy = 0;
  if (c.flags & kArgsAreXYValues) {
    dx = static_cast<int64_t>(c.arg1) * 64;
    dy = static_cast<int64_t>(c.arg2) * 64;
    // Otherwise the offset is used as given. When the font asks for a scaled one, an offset of 100
    // units under a scale of 0.5 moves the component by 50; if both flags are set, the unscaled
    // one wins.
    if ((c.flags & kScaledComponentOffset) && !(c.flags & kUnscaledComponentOffset) && transformed) {
      const int64_t ox = dx;
      dx = mulF2Dot14(ox, c.xx) + mulF2Dot14(dy, c.xy);
      dy = mulF2Dot14(ox, c.yx) + mulF2Dot14(dy, c.yy);
    }
  } else {
    // Point matching: the component's point arg2 lands on the glyph's point arg1 so far.
    const uint64_t parent = static_cast<uint64_t>(glyphBase) + static_cast<uint32_t>(c.arg1);
    // Both numbers count from their own base and are checked in 64 bits. With glyphBase 10 and
    // first 14, arg1 = 3 is point 13, while arg1 = 4 would already be a point of the component and
    // is refused.
    const uint64_t own = static_cast<uint64_t>(first) + static_cast<uint32_t>(c.arg2);
    if (parent >= first || own >= end) return kFsRefused;
    dx = static_cast<int64_t>(pts[parent].x) - pts[own].x;
    dy = static_cast<int64_t>(pts[parent].y) - pts[own].y;
  }
  constexpr int64_t kLimit = kCoordinateLimit * 64;
  for (uint32_t k = first; k < end; ++k) {
    const int64_t x = pts[k].x + dx;
    const int64_t y = pts[k].y + dy;
    if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit) return kFsRefused;
    pts[k].x = static_cast<int32_t>(x);
    pts[k].y = static_cast<int32_t>(y);
  }
  return kFsOk;
}

// Walks the component records until one lacks kMoreComponents: a component is loaded, decoded
// behind the points so far and then placed. The first error ends the walk, leaving partial points
// that fTtCharTranslate does not emit.
int32_t decodeComposite(tagCfTtChar* s, const Bytes& bytes, Chain* chain, int32_t* advance) {
  // The components are loaded into the store's glyph buffer, which may hold these very bytes:
  // walk a copy.
  auto* copy = static_cast<uint8_t*>(PIAlloc(bytes.size));
  if (copy == nullptr) return kFsNoMemory;
  PIBlockMove(bytes.data, copy, bytes.size);
  const Bytes g = {copy, bytes.size};
  const uint32_t glyphBase = s->points.count;
  uint32_t off = kGlyphHeaderSize;
  int32_t err = kFsOk;
  for (;;) {
    Component c;
    if (!readComponent(g, &off, &c)) {
      err = kFsRefused;
      break;
    }
    // The depth test guards the write to chain->glyphs below. componentLoads runs over the whole
    // translation, not this composite alone, because nested composites that repeat their
    // components multiply the work.
    if (chain->contains(c.glyph) || chain->depth > kTtMaxComponentDepth || ++s->componentLoads > kTtMaxComponentLoads) {
      err = kFsRefused;
      break;
    }
    // Overwrites the shared buffer, so bytes must not be used from here on; g is the copy.
    const int32_t length = fTtCharLoad(s, c.glyph, s->buffer);
    if (length < 0) {
      err = length;
      break;
    }
    const uint32_t first = s->points.count;
    int32_t componentAdvance = advanceOf(s, c.glyph);
    chain->glyphs[chain->depth++] = c.glyph;
    err = decodeGlyph(s, c.glyph, Bytes{s->buffer, static_cast<uint32_t>(length)}, chain, &componentAdvance);
    // Popped on failure too. A glyph that has finished may appear again as a later component, as a
    // cycle concerns the open ones alone.
    chain->depth -= 1;
    if (err == kFsOk) err = placeComponent(s, c, glyphBase, first);
    if (err != kFsOk) break;
    // componentAdvance may itself have been replaced inside a nested composite. With the flag on
    // several components the last one decides.
    if (c.flags & kUseMyMetrics) *advance = componentAdvance;
    if (!(c.flags & kMoreComponents)) break;
  }
  PIFree(copy);
  return err;
}

int32_t decodeGlyph(tagCfTtChar* s, uint32_t, const Bytes& bytes, Chain* chain, int32_t* advance) {
  if (bytes.size == 0) return kFsOk;  // an empty glyph (a space)
  if (!bytes.has(0, kGlyphHeaderSize)) return kFsRefused;
  const int16_t contours = bytes.s16(0);
  if (contours >= 0) return decodeSimple(s, bytes, contours);
  return decodeComposite(s, bytes, chain, advance);
}

int32_t emitPoint(tagCgOutline* out, uint32_t contour, uint32_t type, int32_t x, int32_t y, int32_t cx = 0,
                  int32_t cy = 0) {
  fGlPt p;
  fGlPt_ct(&p);
  p.type = type;
  p.x = x;
  p.y = y;
  p.x1 = cx;
  p.y1 = cy;
  return fgOutInsertPoint(out, contour, ~0u, &p, nullptr);
}

// One contour of points [first, end) into the outline.
int32_t emitContour(tagCgOutline* out, const tagSfTtPoint* pts, uint32_t first, uint32_t end) {
  const uint32_t n = end - first;
  if (n < 2) return kFsOk;  // a lone point encloses nothing
  const int32_t contour = fgOutAddContour(out);
  if (contour < 0) return kFsOk;  // beyond the outline's contours: dropped like any 73rd
  const auto c = static_cast<uint32_t>(contour);
  const tagSfTtPoint* p = pts + first;
  // The start: the first on-curve point, else the last one, else the midpoint of the two.
  int32_t sx, sy;
  uint32_t from, count;
  // count leaves out a start point taken from the contour itself, so it is not drawn twice. With a
  // midpoint start all n points remain to be walked.
  if (p[0].onCurve) {
    sx = p[0].x;
    sy = p[0].y;
    from = 1;
    count = n - 1;
  } else if (p[n - 1].onCurve) {
    sx = p[n - 1].x;
    sy = p[n - 1].y;
    from = 0;
    count = n - 1;
  } else {
    sx = static_cast<int32_t>((static_cast<int64_t>(p[0].x) + p[n - 1].x) / 2);
    sy = static_cast<int32_t>((static_cast<int64_t>(p[0].y) + p[n - 1].y) / 2);
    from = 0;
    count = n;
  }
  int32_t err = emitPoint(out, c, kGlPtMove, sx, sy);
  bool pending = false;
  int32_t cx = 0, cy = 0;  // the pending off-curve control point
  int32_t x = sx, y = sy;  // the current point
  // Trace for A on, B off, C off, D on: move to A; B waits; C gives a curve to the midpoint of B
  // and C with control B, then waits; D gives a curve to D with control C. The closing step below
  // draws the line from D to A.
  for (uint32_t k = 0; k < count && err == kFsOk; ++k) {
    const tagSfTtPoint& q = p[(from + k) % n];
    if (q.onCurve) {
      err = pending ? emitPoint(out, c, kGlPtQuadratic, q.x, q.y, cx, cy) : emitPoint(out, c, kGlPtLine, q.x, q.y);
      pending = false;
      x = q.x;
      y = q.y;
      continue;
    }
    if (pending) {
      const auto mx = static_cast<int32_t>((static_cast<int64_t>(cx) + q.x) / 2);
      const auto my = static_cast<int32_t>((static_cast<int64_t>(cy) + q.y) / 2);
      err = emitPoint(out, c, kGlPtQuadratic, mx, my, cx, cy);
      x = mx;
      y = my;
    }
    pending = true;
    cx = q.x;
    cy = q.y;
  }
  if (err != kFsOk) return err;
  // A control point still waiting ends in a curve back to the start. With none waiting, a line
  // closes the contour unless the current point is already the start.
  if (pending) return emitPoint(out, c, kGlPtQuadratic, sx, sy, cx, cy);
  if (x != sx || y != sy) return emitPoint(out, c, kGlPtLine, sx, sy);
  return kFsOk;
}

int32_t emitOutline(tagCfTtChar* s, tagCgOutline* out) {
  const uint32_t* ends = endsOf(s);
  const tagSfTtPoint* pts = pointsOf(s);
  uint32_t first = 0;
  // Ends are one past the last point, so one contour's end is the next one's first: ends 4 and 8
  // give [0, 4) and [4, 8).
  for (uint32_t c = 0; c < s->contourEnds.count; ++c) {
    const int32_t err = emitContour(out, pts, first, ends[c]);
    if (err != kFsOk) return err;
    first = ends[c];
  }
  return kFsOk;
}

}  // namespace

namespace fontscaler_tt {

int32_t readBlock(tagCfAccessor* ac, uint32_t offset, uint32_t length, uint8_t** block) {
  *block = nullptr;
  if (length == 0) return kFsOk;
  if (offset > static_cast<uint32_t>(INT32_MAX) || length > static_cast<uint32_t>(INT32_MAX)) return kFsEndOfFile;
  auto* b = static_cast<uint8_t*>(PIAlloc(length));
  if (b == nullptr) return kFsNoMemory;
  int32_t err = ffAcSeek(ac, static_cast<int32_t>(offset));
  auto n = static_cast<int32_t>(length);
  if (err == kFsOk) err = ffAcRead(ac, &n, b);
  if (err != kFsOk) {
    PIFree(b);
    return err;
  }
  *block = b;
  return kFsOk;
}

}  // namespace fontscaler_tt

const tagCfGlyphDataFuncs sTtCharGlyphData = {fTtChar_dt, ffGlDatStartRecord, ffGlDatRecord, ffOutGlDatEndRecord,
                                              fTtCharLoad};

const tagCfOutlineGlyphDataFuncs sTtCharOutlineGlyphData = {
    fTtCharTranslate,   ffOutGlDat_new_Outline,   fTtChar_new_Hint,
    fTtChar_new_Scaler, fTtCharGetHintDescriptor, fTtCharGet,
};

// The store's own members are set and both arrays constructed before an error is returned, because
// fTtChar_dt touches the blocks and both arrays. The first error is the one reported.
int32_t fTtChar_ct(tagCfTtChar* store, tagCfAccessor* ac) {
  int32_t err = ffOutGlDat_ct(store, ac);
  store->funcs = &sTtCharGlyphData;
  store->outFuncs = &sTtCharOutlineGlyphData;
  store->glyfOffset = 0;
  store->glyfLength = 0;
  store->numGlyphs = 0;
  store->loca = nullptr;
  store->advances = nullptr;
  store->ascender = 0;
  store->descender = 0;
  store->lineGap = 0;
  store->componentLoads = 0;
  const int32_t perr = f_dy_ar_ct(&store->points, sizeof(tagSfTtPoint), 256, 256, 0);
  const int32_t cerr = f_dy_ar_ct(&store->contourEnds, sizeof(uint32_t), 16, 16, 0);
  if (err == kFsOk) err = perr;
  if (err == kFsOk) err = cerr;
  return err;
}

void fTtChar_dt(tagCfGlyphData* gd) {
  tagCfTtChar* s = tt(gd);
  PIFree(s->loca);
  s->loca = nullptr;
  PIFree(s->advances);
  s->advances = nullptr;
  s->numGlyphs = 0;
  s->points.funcs->dt(&s->points);
  s->contourEnds.funcs->dt(&s->contourEnds);
  ffGlDat_dt(s);
}

// Checks the claimed sizes first, then reads 'loca' and 'hmtx' into host-order arrays. ac must be
// open, because readBlock seeks and reads without opening it. On failure, blocks already stored
// stay with the store for its destructor.
int32_t fTtCharParse(tagCfTtChar* s, tagCfAccessor* ac, const tagSfTtTables& t) {
  const uint32_t n = t.numGlyphs;
  if (n == 0 || t.unitsPerEm == 0 || t.numberOfHMetrics == 0) return kFsRefused;
  if (t.indexToLocFormat != 0 && t.indexToLocFormat != 1) return kFsRefused;
  const uint32_t entry = t.indexToLocFormat == 0 ? 2 : 4;
  // One entry more than glyphs, since the last gives the end of the last glyph: 3 glyphs need 8
  // bytes in the short form and 16 in the long.
  if (static_cast<uint64_t>(n + 1) * entry > t.locaLength) return kFsRefused;
  // A font may claim more metrics than glyphs; only the glyphs' own are read.
  const uint32_t metrics = t.numberOfHMetrics < n ? t.numberOfHMetrics : n;
  if (static_cast<uint64_t>(metrics) * 4 > t.hmtxLength) return kFsRefused;

  s->glyfOffset = t.glyfOffset;
  s->glyfLength = t.glyfLength;
  s->unitsPerEm = t.unitsPerEm;
  s->ascender = t.ascender;
  s->descender = t.descender;
  s->lineGap = t.lineGap;

  uint8_t* raw = nullptr;
  int32_t err = fontscaler_tt::readBlock(ac, t.locaOffset, (n + 1) * entry, &raw);
  if (err != kFsOk) return err;
  s->loca = static_cast<uint32_t*>(PIAlloc((n + 1) * sizeof(uint32_t)));
  if (s->loca == nullptr) {
    PIFree(raw);
    return kFsNoMemory;
  }
  const Bytes loca = {raw, (n + 1) * entry};
  for (uint32_t i = 0; i <= n; ++i) {
    // The short form stores half the offset: 50 means byte 100.
    s->loca[i] = entry == 2 ? static_cast<uint32_t>(loca.u16(2 * i)) * 2 : loca.u32(4 * i);
  }
  PIFree(raw);

  err = fontscaler_tt::readBlock(ac, t.hmtxOffset, metrics * 4, &raw);
  if (err != kFsOk) return err;
  s->advances = static_cast<uint16_t*>(PIAlloc(n * sizeof(uint16_t)));
  if (s->advances == nullptr) {
    PIFree(raw);
    return kFsNoMemory;
  }
  const Bytes hmtx = {raw, metrics * 4};
  // Glyphs past the last metric share its advance: with 5 glyphs and 3 metrics, glyphs 3 and 4
  // take entry 2. The two bytes after each advance are not used.
  for (uint32_t i = 0; i < n; ++i) s->advances[i] = hmtx.u16(4 * (i < metrics ? i : metrics - 1));
  PIFree(raw);
  // Set after both arrays are filled and before the loop below, because rangeOf refuses every
  // index while it is 0.
  s->numGlyphs = n;
  s->glyphCount = static_cast<int32_t>(n);

  // The glyph buffer holds the largest glyph whose range is sound; the others never load.
  int32_t largest = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t start = 0, length = 0;
    if (rangeOf(s, i, &start, &length) && length > static_cast<uint32_t>(largest)) {
      largest = static_cast<int32_t>(length);
    }
  }
  s->largest = largest;
  return kFsOk;
}

// Returns the byte count, 0 for an empty glyph, or a negative error. The buffer has to hold
// s->largest bytes.
int32_t fTtCharLoad(tagCfGlyphData* gd, uint32_t glyphIndex, uint8_t* buffer) {
  tagCfTtChar* s = tt(gd);
  uint32_t start = 0, length = 0;
  if (!rangeOf(s, glyphIndex, &start, &length)) return kFsRefused;
  if (length == 0) return 0;
  if (length > static_cast<uint32_t>(s->largest) || buffer == nullptr) return kFsRefused;
  const uint64_t at = static_cast<uint64_t>(s->glyfOffset) + start;
  if (at > static_cast<uint64_t>(INT32_MAX)) return kFsEndOfFile;
  // Unlike readBlock, this opens the accessor itself, and it closes it after a failed seek or read
  // as well.
  int32_t err = ffAcOpen(s->ac, 0);
  if (err != kFsOk) return err;
  err = ffAcSeek(s->ac, static_cast<int32_t>(at));
  auto count = static_cast<int32_t>(length);
  if (err == kFsOk) err = ffAcRead(s->ac, &count, buffer);
  ffAcClose(s->ac);
  return err != kFsOk ? err : static_cast<int32_t>(length);
}

int32_t fTtCharTranslate(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, const uint8_t* program, int32_t length,
                         tagSfOutGlDatGlyphInfo*, tagCgOutline* outline) {
  tagCfTtChar* s = tt(gd);
  if (length < 0 || (length > 0 && program == nullptr)) return kFsRefused;
  // The arrays and the counter belong to the store, so what the last translation left is dropped,
  // and one store can do one translation at a time.
  s->points.funcs->clear(&s->points);
  s->contourEnds.funcs->clear(&s->contourEnds);
  s->componentLoads = 0;
  Chain chain;
  // The glyph itself opens the chain, so a component that names it is refused as a cycle.
  chain.glyphs[0] = glyphIndex;
  chain.depth = 1;
  int32_t advance = advanceOf(s, glyphIndex);
  int32_t err = decodeGlyph(s, glyphIndex, Bytes{program, static_cast<uint32_t>(length)}, &chain, &advance);
  if (outline == nullptr) return err;
  if (err == kFsOk) err = emitOutline(s, outline);
  if (err != kFsOk) {
    // A failure may come after some contours were added; the caller gets none of them.
    fgOutClear(outline);
    return err;
  }
  outline->advance = advance * 64;
  return kFsOk;
}

tagCfHint* fTtChar_new_Hint(tagCfOutlineGlyphData*) { return nullptr; }

tagCfScaler* fTtChar_new_Scaler(tagCfOutlineGlyphData* gd) {
  const tagCfTtChar* s = tt(gd);
  auto* scaler = static_cast<tagCfStemHintScaler*>(PIAlloc(sizeof(tagCfStemHintScaler)));
  if (scaler == nullptr) return nullptr;
  if (fsSHr_ct(scaler, s->unitsPerEm, s->ascender, nullptr, 0) != kFsOk) {
    PIFree(scaler);
    return nullptr;
  }
  return scaler;
}

uint32_t fTtCharGetHintDescriptor(tagCfOutlineGlyphData*) { return 0; }

int32_t fTtCharGet(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                   tagCgOutline* outline) {
  tagCfTtChar* s = tt(gd);
  if (outline != nullptr) fgOutClear(outline);
  // A font with outline bytes but no buffer yet ends its record first. If largest is 0 the buffer
  // may stay null, since fTtCharLoad returns 0 for an empty glyph before looking at it.
  if (s->buffer == nullptr && s->largest > 0) {
    const int32_t err = s->funcs->endRecord(s);
    if (err != kFsOk) return err;
  }
  const int32_t length = fTtCharLoad(s, glyphIndex, s->buffer);
  if (length < 0) return length;
  return s->outFuncs->translate(s, glyphIndex, s->buffer, length, info, outline);
}
