// What the kit's bitmap-font text modules share: the text table of a text-font leaf and the
// entry a module keeps, the colour records their parameter blocks reach through chains of
// references, and the scale a leaf matrix gives the glyphs.
#pragma once

#include <cstdint>

#include "kit2d/DastelTextTable.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_data_format.h"

struct _velkLeafStatus;

// The text table of a text-font leaf, or null for any other leaf.
dastel_text_table_kormelin::DastelTextTable* velmLeafTextTable(const _velkLeafStatus* leaf);
// Entry n of the leaf's table into out: false (out untouched) without a table or for an entry
// that is negative or not below the table's count.
bool velmLeafText(const _velkLeafStatus* leaf, int32_t n, dastel_text_table_kormelin::DastelText* out);

// The block of `bytes` that the item named by the reference at `at` names in turn (an item is
// a word that is not read and a reference).
_velqMomParam velmFollow(const _velqMomParam& block, uint32_t at, uint32_t bytes);
// R << 16 | G << 8 | B of a colour record (three words, low 8 bits each); 0 for a null record.
uint32_t velmColourRecord(const _velqMomParam& record, uint32_t at = 0);
// The record that the first element of an array of references leads to (through its item).
uint32_t velmFirstColourRecord(const _velqMomParam& refs);

// The lengths of the leaf matrix's first and second columns.
void velmMatrixScale(const QetMatrix* m, float* sx, float* sy);
// The alpha byte of an opacity: the low 8 bits of 255 x value truncated toward zero.
inline uint32_t velmOpacityByte(float value) { return static_cast<uint32_t>(QetTruncToInt32(255.0f * value)) & 0xFFu; }
