// The glyph-store side of what the FiT and FiT1K readers share, for their two store units:
// clearing a store, viewing its directory and parsing its glyph-data block. Each format fixes
// its own store layout (member order, stem-class count); the members below carry the same
// names in both, so one template body serves both layouts.
#pragma once

#include <cstdint>
#include <iterator>

#include "fontscaler/PI.h"
#include "fontscaler/fFiTFamily.h"
#include "fontscaler/ffGlyphData.h"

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
