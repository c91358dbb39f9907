// The glyph-store side of what the FiT and FiT1K readers share, for their store and
// interpreter units: clearing a store, viewing its directory, parsing its glyph-data block and
// translating a loaded program through the format's interpreter. Each format fixes
// its own store layout (member order, stem-class count); the members below carry the same
// names in both, so one template body serves both layouts.
#pragma once

#include <cstdint>
#include <iterator>

#include "fontscaler/PI.h"
#include "fontscaler/fFiTFamily.h"
#include "fontscaler/ffGlyphData.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/fgOutline.h"

// The directory view over a store's members.
template <class Store>
FiTDirectory fFiTStoreDirectory(Store* store) {
  return {store->ac, store->groups, &store->cachedGroup, &store->codeTable, store->starts, &store->base};
}

// Builds the outline-glyph-data part on ac, installs the format's tables and clears the
// store's own members: no code table, no cached group.
template <class Store>
int32_t fFiTStoreConstruct(Store* store, tagCfAccessor* ac, const tagCfGlyphDataFuncs* funcs,
                           const tagCfOutlineGlyphDataFuncs* outFuncs) {
  const int32_t err = ffOutGlDat_ct(store, ac);
  store->funcs = funcs;
  store->outFuncs = outFuncs;
  PIBlockSet(store->stemWidths, 0, sizeof store->stemWidths);
  PIBlockSet(store->groups, 0, sizeof store->groups);
  store->cachedGroup = 0xFFFF;
  store->codeTable = nullptr;
  PIBlockSet(store->starts, 0, sizeof store->starts);
  store->ascender = 0;
  store->base = 0;
  PIBlockSet(store->stemClasses, 0, sizeof store->stemClasses);
  return err;
}

// Reads the glyph-data block at ac's position into the store: the block header's fields, as
// many stem-class pairs as the store's table holds, and the code directory.
template <class Store>
int32_t fFiTStoreParse(Store* store, tagCfAccessor* ac) {
  FiTDirectory dir = fFiTStoreDirectory(store);
  dir.ac = ac;
  // Cleared, so that a block whose header cannot be read leaves zeros, not stale stack bytes.
  FiTBlock block{};
  const auto classCount = static_cast<int32_t>(std::size(store->stemClasses));
  const int32_t err = fFiTParseBlock(dir, &block, store->stemClasses, classCount);
  store->unitsPerEm = block.unitsPerEm;
  store->ascender = block.ascender;
  PIBlockMove(block.stemWidths, store->stemWidths, sizeof store->stemWidths);
  store->glyphCount = block.glyphCount;
  store->largest = block.largest;
  return err;
}

// Slot 0 of both stores' outline tables: runs the format's interpreter over a loaded program on
// a port (made by portCt) that draws into outline and the hint record, with the store's
// descent and stem widths. The advance comes back in 26.6; the result is the interpreter's
// error, else the first error the outline, the hint record or the port kept.
template <class Port, class Store>
int32_t fFiTStoreTranslate(Store* store, const uint8_t* program, int32_t length, tagSfOutGlDatGlyphInfo* info,
                           tagCgOutline* outline, void (*portCt)(Port*, tagCgOutline*, tagCgStemHint*),
                           int32_t (*showChar)(const uint8_t*, int32_t, Port*, int32_t, const int32_t*)) {
  if (info == nullptr) return kFsRefused;
  tagCgStemHint* hint = info->hint;
  if (outline != nullptr) outline->store->error = kFsOk;
  if (hint != nullptr) hint->status = kFsOk;
  Port port;
  portCt(&port, outline, hint);
  int32_t result = showChar(program, length, &port, store->unitsPerEm - store->ascender, store->stemWidths);
  if (outline != nullptr) outline->advance = port.width * 64;
  if (result == kFsOk && outline != nullptr) result = outline->store->error;
  if (result == kFsOk && hint != nullptr) result = hint->status;
  if (result == kFsOk) result = port.status;
  return result;
}
