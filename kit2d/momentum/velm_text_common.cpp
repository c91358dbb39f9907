// The text modules' shared reading.
#include "kit2d/momentum/velm_text_common.h"

#include <cmath>

#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_std_def.h"

// Finds the text table behind a leaf, copies entries out of it, and reads colours and matrix
// scales for the text modules. The resource kind is tested before the cast, since pResource is
// only treated as a font for that kind.
dastel_text_table_kormelin::DastelTextTable* velmLeafTextTable(const _velkLeafStatus* leaf) {
  if (leaf == nullptr || leaf->resourceKind != kVelkTextTableKind || leaf->pResource == nullptr) return nullptr;
  return static_cast<XolDastelFont*>(leaf->pResource)->_pTextTable;
}

bool velmLeafText(const _velkLeafStatus* leaf, int32_t n, dastel_text_table_kormelin::DastelText* out) {
  const dastel_text_table_kormelin::DastelTextTable* table = velmLeafTextTable(leaf);
  if (table == nullptr || n < 0 || n >= table->_vecText.getSize()) return false;
  table->getDastelText(static_cast<unsigned int>(n), *out);
  return true;
}

_velqMomParam velmFollow(const _velqMomParam& block, uint32_t at, uint32_t bytes) {
  // The inner call takes the 8-byte item, the outer one follows the reference in its second word.
  return block.block(at, 8).block(4, bytes);
}

uint32_t velmColourRecord(const _velqMomParam& record, uint32_t at) {
  // The words 0x12, 0x34 and 0x56 give 0x123456; the alpha byte stays 0 for the caller to fill.
  return (record.word(at) & 0xFFu) << 16 | (record.word(at + 4) & 0xFFu) << 8 | (record.word(at + 8) & 0xFFu);
}

uint32_t velmFirstColourRecord(const _velqMomParam& refs) { return velmColourRecord(velmFollow(refs, 0, 12)); }

void velmMatrixScale(const QetMatrix* m, float* sx, float* sy) {
  *sx = std::sqrt(m->m[0] * m->m[0] + m->m[4] * m->m[4] + m->m[8] * m->m[8]);
  *sy = std::sqrt(m->m[1] * m->m[1] + m->m[5] * m->m[5] + m->m[9] * m->m[9]);
}
