// The card face's built-in grey bitmaps: class emblems, remaining-plays marks, void stamps,
// the interim mark and the occupied-area emblems. The artwork is the program's own, drawn by
// code at start-up into fixed tables.
#pragma once

#include <cstdint>

struct sGSBitmap {
  int width;
  int height;
  const uint8_t* pixels;
};

// 0 none, 1..16 D3, D2, D1, C3, C2, C1, B3, B2, B1, A3, A2, A1, S3, S2, S1, SS; 88 x 40.
extern const sGSBitmap _class_mat_tbl[17];
// Remaining plays 0..3, 96 x 40.
extern const sGSBitmap _count_mat_ja_tbl[4];
extern const sGSBitmap _count_mat_chn_tbl[4];
extern const sGSBitmap _count_mat_en_tbl[4];
// 160 x 88.
extern const sGSBitmap _void_stamp_ja;
extern const sGSBitmap _void_stamp_chn;
extern const sGSBitmap _void_stamp_en;
// 232 x 40.
extern const sGSBitmap _interim_mat;
// Occupied-area emblems, 24 x 48: plain at 2 x course, struck through at 2 x course + 1.
extern const sGSBitmap _area_mat_ja_tbl[16];
extern const sGSBitmap _area_mat_chn_tbl[16];
