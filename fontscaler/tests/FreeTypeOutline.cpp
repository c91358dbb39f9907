// FreeType as an oracle for the tests and the benchmark.
#include "fontscaler/tests/FreeTypeOutline.h"

#include <cmath>
#include <cstring>

namespace fonttest {

namespace {

// Carries outlines between FreeType and the scaler's tagCgOutline and renders them with FreeType
// into a Coverage box. For toScalerOutline, FreeType walks its outline and calls moveTo, lineTo,
// conicTo and cubicTo, which share one Builder: a move opens a contour and the pieces after it are
// appended there. toPolylines flattens the curves of a scaler outline, and toFreeTypeOutline takes
// such lines back to FreeType. Coordinates stay in 64ths of a pixel throughout.
struct Builder {
  tagCgOutline* out;
  int32_t contour = -1;
  bool overflow = false;
};

// A negative contour means that no move has come yet or that adding the contour failed; the point
// is dropped, since the cast would turn -1 into a huge index.
void append(Builder* b, const fGlPt& p) {
  if (b->contour < 0) return;
  fgOutInsertPoint(b->out, static_cast<uint32_t>(b->contour), UINT32_MAX, &p, nullptr);
}

fGlPt make(uint32_t type, const FT_Vector* to) {
  fGlPt p;
  fGlPt_ct(&p);
  p.type = type;
  p.x = static_cast<int32_t>(to->x);
  p.y = static_cast<int32_t>(to->y);
  return p;
}

int moveTo(const FT_Vector* to, void* user) {
  auto* b = static_cast<Builder*>(user);
  b->contour = fgOutAddContour(b->out);
  // The walk goes on after this because the callback still returns 0; the flag stays set and makes
  // toScalerOutline return false at the end.
  if (b->contour < 0) b->overflow = true;
  append(b, make(kGlPtMove, to));
  return 0;
}

// FreeType also calls this to close a contour whose last piece is not a curve back to the start,
// so contours arrive closed.
int lineTo(const FT_Vector* to, void* user) {
  append(static_cast<Builder*>(user), make(kGlPtLine, to));
  return 0;
}

// FreeType supplies the implied point between two successive off-curve points, so one control per
// call is enough.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  fGlPt p = make(kGlPtQuadratic, to);
  p.x1 = static_cast<int32_t>(control->x);
  p.y1 = static_cast<int32_t>(control->y);
  append(static_cast<Builder*>(user), p);
  return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  fGlPt p = make(kGlPtCubic, to);
  p.x1 = static_cast<int32_t>(c1->x);
  p.y1 = static_cast<int32_t>(c1->y);
  p.x2 = static_cast<int32_t>(c2->x);
  p.y2 = static_cast<int32_t>(c2->y);
  append(static_cast<Builder*>(user), p);
  return 0;
}

// Pixels that no span covers are not written, so the box must be zeroed beforehand.
void spans(int y, int count, const FT_Span* s, void* user) {
  auto* cov = static_cast<Coverage*>(user);
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < s[i].len; ++k) {
      const int x = s[i].x + k;
      if (cov->inside(x, y)) cov->at(x, y) = s[i].coverage;
    }
  }
}

}  // namespace

FreeTypeFace::FreeTypeFace(const char* path, int pixels) {
  if (FT_Init_FreeType(&library_) != 0) return;
  if (FT_New_Face(library_, path, 0, &face_) != 0) {
    face_ = nullptr;
    return;
  }
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels));
}

FreeTypeFace::~FreeTypeFace() {
  // The face goes first: FT_Done_FreeType also destroys the faces still open in the library, and
  // the face would then be released twice.
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

// The result points into the face's glyph slot, so it holds until the next load or the end of the
// face. Index 0 is the font's missing glyph and counts as a failure.
FT_Outline* FreeTypeFace::load(uint32_t ch) {
  const FT_UInt index = FT_Get_Char_Index(face_, ch);
  if (index == 0) return nullptr;
  if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
  if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  return &face_->glyph->outline;
}

bool toScalerOutline(const FT_Outline* source, tagCgOutline* out) {
  FT_Outline_Funcs funcs;
  // Zero shift and delta make FreeType pass the coordinates through unscaled.
  std::memset(&funcs, 0, sizeof funcs);
  funcs.move_to = moveTo;
  funcs.line_to = lineTo;
  funcs.conic_to = conicTo;
  funcs.cubic_to = cubicTo;
  Builder b{out};
  FT_Outline copy = *source;
  if (FT_Outline_Decompose(&copy, &funcs, &b) != 0) return false;
  return !b.overflow;
}

// The control box includes off-curve points, so it can be larger than the shape but not smaller.
// For x from 70 to 130, left is 1 - 1 = 0 and width is 3 - 0 + 2 = 5, which leaves empty pixels on
// both sides.
void boxOf(const FT_Outline* outline, int* left, int* bottom, int* width, int* height) {
  FT_BBox box;
  FT_Outline_Get_CBox(outline, &box);
  *left = static_cast<int>(box.xMin >> 6) - 1;
  *bottom = static_cast<int>(box.yMin >> 6) - 1;
  *width = static_cast<int>((box.xMax + 63) >> 6) - *left + 2;
  *height = static_cast<int>((box.yMax + 63) >> 6) - *bottom + 2;
}

// The two outlines must be different objects: contours are added to lines while the loop runs up
// to the count in curves.
void toPolylines(tagCgOutline* curves, tagCgOutline* lines, int pieces) {
  for (uint32_t c = 0; c < curves->contourCount; ++c) {
    const uint32_t n = fgOutSize(curves, c);
    const fGlPt* p = fgOutGetArray(curves, c);
    const int32_t dst = fgOutAddContour(lines);
    double x0 = 0, y0 = 0;
    for (uint32_t i = 0; i < n; ++i) {
      fGlPt q;
      fGlPt_ct(&q);
      if (p[i].type == kGlPtQuadratic || p[i].type == kGlPtCubic) {
        for (int k = 1; k <= pieces; ++k) {
          // Points are computed from the original curve, so rounding does not build up, and at k =
          // pieces u is 0 and the exact end point comes out.
          const double t = static_cast<double>(k) / pieces;
          const double u = 1 - t;
          double x, y;
          if (p[i].type == kGlPtQuadratic) {
            x = u * u * x0 + 2 * t * u * p[i].x1 + t * t * p[i].x;
            y = u * u * y0 + 2 * t * u * p[i].y1 + t * t * p[i].y;
          } else {
            x = u * u * u * x0 + 3 * t * u * u * p[i].x1 + 3 * t * t * u * p[i].x2 + t * t * t * p[i].x;
            y = u * u * u * y0 + 3 * t * u * u * p[i].y1 + 3 * t * t * u * p[i].y2 + t * t * t * p[i].y;
          }
          q.type = kGlPtLine;
          q.x = static_cast<int32_t>(std::lround(x));
          q.y = static_cast<int32_t>(std::lround(y));
          fgOutInsertPoint(lines, static_cast<uint32_t>(dst), UINT32_MAX, &q, nullptr);
        }
      } else {
        q.type = p[i].type;
        q.x = p[i].x;
        q.y = p[i].y;
        fgOutInsertPoint(lines, static_cast<uint32_t>(dst), UINT32_MAX, &q, nullptr);
      }
      // The end of this piece is the start of the next curve, which does not store its own start.
      x0 = p[i].x;
      y0 = p[i].y;
    }
  }
}

// Takes end points alone and marks them as on the curve, so a curve would shrink to its chord;
// flatten with toPolylines first. On success the caller must free the result with FT_Outline_Done.
bool toFreeTypeOutline(FT_Library library, tagCgOutline* lines, FT_Outline* out) {
  int points = 0;
  for (uint32_t c = 0; c < lines->contourCount; ++c) points += static_cast<int>(fgOutSize(lines, c));
  if (FT_Outline_New(library, static_cast<FT_UInt>(points), static_cast<FT_Int>(lines->contourCount), out) != 0) {
    return false;
  }
  int k = 0;
  for (uint32_t c = 0; c < lines->contourCount; ++c) {
    const fGlPt* p = fgOutGetArray(lines, c);
    for (uint32_t i = 0; i < fgOutSize(lines, c); ++i, ++k) {
      out->points[k].x = p[i].x;
      out->points[k].y = p[i].y;
      out->tags[k] = FT_CURVE_TAG_ON;
    }
    // FreeType wants the index of a contour's last point: two contours of 5 points give 4 and 9.
    out->contours[c] = static_cast<short>(k - 1);
  }
  return true;
}

bool renderWithFreeType(FT_Library library, FT_Outline* outline, Coverage* into) {
  FT_Raster_Params params;
  std::memset(&params, 0, sizeof params);
  params.source = outline;
  // With the direct flag FreeType hands its spans to the callback and needs no target bitmap; the
  // clip flag makes it honour clip_box, which is in whole pixels with the maximum excluded.
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = spans;
  params.user = into;
  params.clip_box.xMin = into->x0;
  params.clip_box.yMin = into->y0;
  params.clip_box.xMax = into->x0 + into->width;
  params.clip_box.yMax = into->y0 + into->height;
  return FT_Outline_Render(library, outline, &params) == 0;
}

}  // namespace fonttest
