// The glyph outline: contours over one point array, reached only through the array's table.
#include "fontscaler/fgOutline.h"

#include "fontscaler/PI.h"

namespace {

// Keeps a glyph's contours as consecutive runs in one shared point array, so a contour is found by
// adding up the sizes of those before it. A contour is added empty and then filled by inserts;
// edits, iteration and clearing reach the points through out->store. The sizes in contourSizes
// must add up to the number of stored points, which is why edits change the array and the counts
// together.
constexpr uint32_t kOutPointsInitial = 256;
constexpr uint32_t kOutPointsStep = 16;

// An index at or past contourCount is capped, so it yields the total point count, one past the
// last contour's points.
uint32_t firstPointOf(const tagCgOutline* out, uint32_t contour) {
  uint32_t first = 0;
  const uint32_t end = contour < out->contourCount ? contour : out->contourCount;
  for (uint32_t c = 0; c < end; ++c) first += out->contourSizes[c];
  return first;
}

}  // namespace

void fGlPt_ct(fGlPt* pt) {
  pt->type = kGlPtNone;
  pt->x = pt->y = pt->x1 = pt->y1 = pt->x2 = pt->y2 = 0;
}

int32_t fgOut_ct(tagCgOutline* out, int32_t unitsPerEm, f_ar* pointArray) {
  out->pointSize = sizeof(fGlPt);
  out->contourCount = 0;
  PIBlockSet(out->contourSizes, 0, sizeof out->contourSizes);
  out->unitsPerEm = unitsPerEm;
  out->advance = 0;
  const int32_t err = f_dy_ar_ct(&out->points, sizeof(fGlPt), kOutPointsInitial, kOutPointsStep, 0);
  // By default store points into the outline itself, so a bytewise copy of the struct would still
  // use the source's array; fgOut_cct builds a separate one instead.
  out->store = pointArray != nullptr ? pointArray : &out->points;
  return err;
}

int32_t fgOut_cct(tagCgOutline* out, const tagCgOutline* source) {
  const int32_t err = fgOut_ct(out, source->unitsPerEm, nullptr);
  if (err != kFsOk) return err;
  out->advance = source->advance;
  f_ar* from = source->store;
  // One iterator serves all contours, because their points lie back to back in the source.
  f_ar_it it;
  from->funcs->begin(from, &it);
  for (uint32_t c = 0; c < source->contourCount; ++c) {
    const int32_t contour = fgOutAddContour(out);
    for (uint32_t i = 0; i < source->contourSizes[c]; ++i) {
      const auto* pt = static_cast<const fGlPt*>(from->funcs->at_2(from, &it));
      // UINT32_MAX is clamped to the contour's current size, so the point is appended and the
      // source order is kept.
      const int32_t ierr = fgOutInsertPoint(out, static_cast<uint32_t>(contour), UINT32_MAX, pt, nullptr);
      if (ierr != kFsOk) {
        out->store->funcs->free(out->store);
        out->contourCount = 0;
        return ierr;
      }
      from->funcs->seek(from, &it, 1);
    }
  }
  return kFsOk;
}

// Calls free on the array in use, which is the caller's when one was handed to fgOut_ct.
void fgOut_dt(tagCgOutline* out) {
  out->store->funcs->free(out->store);
  out->contourCount = 0;
}

void fgOutFree(tagCgOutline* out) { fgOut_dt(out); }

void fgOutClear(tagCgOutline* out) {
  out->store->funcs->clear(out->store);
  out->contourCount = 0;
}

int32_t fgOutAddContour(tagCgOutline* out) {
  if (out->contourCount >= kOutMaxContours) return kFsRefused;
  out->contourSizes[out->contourCount] = 0;
  return static_cast<int32_t>(out->contourCount++);
}

int32_t fgOutInsertPoint(tagCgOutline* out, uint32_t contour, uint32_t position, const fGlPt* point,
                         tagCgOutlineIt* itOut) {
  if (contour >= out->contourCount) return kFsRefused;
  const uint32_t size = out->contourSizes[contour];
  const uint32_t p = position < size ? position : size;
  f_ar* store = out->store;
  // With sizes 4, 3 and 5, contour 1 and position 9, p is clamped to 3 and the point goes to index
  // 4 + 3 = 7, where contour 2 began; raising contour 1's size to 4 is what makes the point belong
  // to it.
  const uint32_t at = firstPointOf(out, contour) + p;
  const int32_t err =
      itOut != nullptr ? store->funcs->insert(store, at, point, &itOut->point) : f_ar_insert_quick(store, at, point);
  if (err != kFsOk) return err;
  if (itOut != nullptr) {
    itOut->contour = contour;
    itOut->position = p;
    itOut->outline = out;
  }
  // Counted only after the insert succeeded, so a failed insert leaves the sizes in step with the
  // array.
  out->contourSizes[contour] += 1;
  return kFsOk;
}

int32_t fgOutRemovePoint(tagCgOutline* out, tagCgOutlineIt* it) {
  if (it->contour >= out->contourCount || it->position >= out->contourSizes[it->contour]) return kFsRefused;
  out->store->funcs->erase_2(out->store, &it->point);
  out->contourSizes[it->contour] -= 1;
  return kFsOk;
}

int32_t fgOutRemoveContour(tagCgOutline* out, uint32_t contour) {
  if (contour >= out->contourCount) return kFsRefused;
  f_ar* store = out->store;
  const uint32_t size = out->contourSizes[contour];
  if (size > 0) {
    f_ar_it it;
    store->funcs->begin(store, &it);
    store->funcs->seek(store, &it, static_cast<int32_t>(firstPointOf(out, contour)));
    // The same iterator is reused without a seek, so this relies on erase_2 leaving it on the
    // point that followed the erased one.
    for (uint32_t i = 0; i < size; ++i) store->funcs->erase_2(store, &it);
  }
  // Later contours move down one index, so indices and iterators held for them no longer match.
  for (uint32_t c = contour + 1; c < out->contourCount; ++c) out->contourSizes[c - 1] = out->contourSizes[c];
  out->contourCount -= 1;
  return kFsOk;
}

uint32_t fgOutSize(const tagCgOutline* out, uint32_t contour) {
  return contour < out->contourCount ? out->contourSizes[contour] : 0;
}

void fgOutBegin(tagCgOutline* out, uint32_t contour, tagCgOutlineIt* it) {
  // For a missing or empty contour the iterator is left unset, so callers check fgOutSize first,
  // as fgRenComputeSegments does.
  if (contour >= out->contourCount || out->contourSizes[contour] == 0) return;
  it->contour = contour;
  it->position = 0;
  it->outline = out;
  f_ar* store = out->store;
  store->funcs->begin(store, &it->point);
  for (uint32_t c = 0; c < contour; ++c) {
    store->funcs->seek(store, &it->point, static_cast<int32_t>(out->contourSizes[c]));
  }
}

// Does not stop at the contour's end: the caller counts its steps. A negative n works for position
// too, since the unsigned addition wraps.
void fgOutSeek(tagCgOutline* out, tagCgOutlineIt* it, int32_t n) {
  it->position += static_cast<uint32_t>(n);
  out->store->funcs->seek(out->store, &it->point, n);
}

fGlPt* fgOutAt(tagCgOutline* out, tagCgOutlineIt* it) {
  return static_cast<fGlPt*>(out->store->funcs->at_2(out->store, &it->point));
}

fGlPt* fgOutGetArray(tagCgOutline* out, uint32_t contour) {
  auto* data = static_cast<fGlPt*>(out->store->funcs->get_array(out->store));
  if (data == nullptr) return nullptr;
  return data + firstPointOf(out, contour);
}
