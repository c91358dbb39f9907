// The generic glyph-data records: a page table of recorded glyph positions, the glyph buffer
// and the generic outline-glyph-data operations.
#include "fontscaler/ffGlyphData.h"

#include "fontscaler/PI.h"
#include "fontscaler/ffAccessor.h"
#include "fontscaler/fgOutline.h"

namespace {

// Keeps the place of each recorded glyph in a font source and later turns a glyph index into an
// outline. Places go into a two-level table whose pages are made on first use, and the largest
// length seen sizes the one buffer that gets share. A get makes that buffer if it is missing,
// loads the glyph into it and hands the bytes to the outline table's translate entry, which a
// reader has to supply because the generic one refuses. Record glyphs before the first get: the
// buffer keeps its first size.
constexpr uint16_t kDefaultUnitsPerEm = 1000;

// Index 4660 is entry 52 of page 18 (4660 = 18 * 256 + 52). A result that is not null does not
// prove the glyph was recorded, only that its page exists.
const tagSfGlyphEntry* entryOf(const tagCfGlyphData* gd, uint32_t glyphIndex) {
  if (glyphIndex >= static_cast<uint32_t>(kGlDatPages * kGlDatPageEntries)) return nullptr;
  const tagSfGlyphEntry* page = gd->pages[glyphIndex / kGlDatPageEntries];
  return page != nullptr ? &page[glyphIndex % kGlDatPageEntries] : nullptr;
}

}  // namespace

const tagCfGlyphDataFuncs sfGlyphData = {ffGlDat_dt, ffGlDatStartRecord, ffGlDatRecord, ffOutGlDatEndRecord,
                                         ffGlDatLoad};

const tagCfOutlineGlyphDataFuncs sfOutlineGlyphData = {
    ffOutGlDatTranslate,          ffOutGlDat_new_Outline, ffOutGlDat_new_Hint, ffOutGlDat_new_Scaler,
    ffOutGlDatGetHintDescriptor,  ffOutGlDatGet,
};

int32_t ffOutGlDat_ct(tagCfOutlineGlyphData* gd, tagCfAccessor* ac) {
  gd->funcs = &sfGlyphData;
  for (auto& page : gd->pages) page = nullptr;
  gd->ac = ac;
  gd->buffer = nullptr;
  gd->largest = 0;
  gd->glyphCount = 0;
  PIBlockSet(gd->sourceName, 0, sizeof gd->sourceName);
  gd->outFuncs = &sfOutlineGlyphData;
  gd->unitsPerEm = kDefaultUnitsPerEm;
  return kFsOk;
}

// The accessor is let go, not destroyed, and the record's own storage stays with the caller.
void ffGlDat_dt(tagCfGlyphData* gd) {
  gd->ac = nullptr;
  PIFree(gd->buffer);
  gd->buffer = nullptr;
  for (auto& page : gd->pages) {
    PIFree(page);
    page = nullptr;
  }
}

int32_t ffGlDatStartRecord(tagCfGlyphData* gd, tagCfAccessor* ac) {
  return ac->funcs->getName(ac, gd->sourceName, kGlDatNameSize);
}

int32_t ffGlDatRecord(tagCfGlyphData* gd, uint32_t glyphIndex, int32_t offset, int32_t length) {
  if (glyphIndex >= static_cast<uint32_t>(kGlDatPages * kGlDatPageEntries) || offset < 0 || length < 0) {
    return kFsRefused;
  }
  tagSfGlyphEntry*& page = gd->pages[glyphIndex / kGlDatPageEntries];
  if (page == nullptr) {
    // Cleared memory matters: entries not yet recorded keep length 0, which ffGlDatLoad reports as
    // no glyph.
    page = static_cast<tagSfGlyphEntry*>(PIAllocClear(kGlDatPageEntries * sizeof(tagSfGlyphEntry)));
    if (page == nullptr) return kFsNoMemory;
  }
  page[glyphIndex % kGlDatPageEntries] = {offset, length};
  if (length > gd->largest) gd->largest = length;
  // Counts successful calls, so recording an index twice replaces its place but adds 2.
  gd->glyphCount += 1;
  return kFsOk;
}

int32_t ffOutGlDatEndRecord(tagCfGlyphData* gd) {
  if (gd->buffer != nullptr) return kFsOk;
  gd->buffer = static_cast<uint8_t*>(PIAlloc(static_cast<uint32_t>(gd->largest)));
  return gd->buffer != nullptr ? kFsOk : kFsNoMemory;
}

int32_t ffGlDatLoad(tagCfGlyphData* gd, uint32_t glyphIndex, uint8_t* buffer) {
  const tagSfGlyphEntry* e = entryOf(gd, glyphIndex);
  if (e == nullptr || e->length == 0) return 0;
  if (e->length > gd->largest) return kFsRefused;
  int32_t err = ffAcOpen(gd->ac, 0);
  if (err != kFsOk) return err;
  err = ffAcSeek(gd->ac, e->offset);
  int32_t n = e->length;
  if (err == kFsOk) err = ffAcRead(gd->ac, &n, buffer);
  // Runs after a failed seek or read too, so that each successful open is paired with a close; the
  // earlier error is what gets returned.
  ffAcClose(gd->ac);
  return err != kFsOk ? err : e->length;
}

tagCgOutline* ffOutGlDat_new_Outline(tagCfOutlineGlyphData* gd, f_ar* pointArray) {
  auto* out = static_cast<tagCgOutline*>(PIAlloc(sizeof(tagCgOutline)));
  if (out == nullptr) return nullptr;
  if (fgOut_ct(out, gd->unitsPerEm, pointArray) != kFsOk) {
    PIFree(out);
    return nullptr;
  }
  return out;
}

int32_t ffOutGlDatTranslate(tagCfOutlineGlyphData*, uint32_t, const uint8_t*, int32_t, tagSfOutGlDatGlyphInfo*,
                            tagCgOutline*) {
  return kFsRefused;
}

tagCfHint* ffOutGlDat_new_Hint(tagCfOutlineGlyphData*) { return nullptr; }

tagCfScaler* ffOutGlDat_new_Scaler(tagCfOutlineGlyphData*) { return nullptr; }

uint32_t ffOutGlDatGetHintDescriptor(tagCfOutlineGlyphData*) { return 0; }

int32_t ffOutGlDatGet(tagCfOutlineGlyphData* gd, uint32_t glyphIndex, tagSfOutGlDatGlyphInfo* info,
                      tagCgOutline* outline) {
  if (gd->buffer == nullptr) {
    const int32_t err = gd->funcs->endRecord(gd);
    if (err != kFsOk) return err;
  }
  const int32_t length = gd->funcs->load(gd, glyphIndex, gd->buffer);
  // Load's 0 becomes a refusal here, so a glyph recorded with length 0 yields no outline either.
  if (length <= 0) return length < 0 ? length : kFsRefused;
  return gd->outFuncs->translate(gd, glyphIndex, gd->buffer, length, info, outline);
}
