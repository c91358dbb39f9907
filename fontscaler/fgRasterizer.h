// The scaler's one entry for turning a glyph outline in pixel coordinates (26.6, y up) into
// pixels: it formats the caller's cell array, builds the greyscale or the monochrome cell set
// on the stack, renders the outline into cells and sweeps them into the pixel sink.
#pragma once

#include <cstdint>

struct f_ar;
struct fgBBlue;
struct fgiBlue;
struct SweptPixelMap;
struct tagCgOutline;

// Flags: bit 3 chooses greyscale (bits 0-1 are then ignored); otherwise bits 0-1 give the
// monochrome drop-out mode (1 mode 1, 2 mode 2, 0 and 3 mode 0).
constexpr uint32_t kRasterGray = 8;
constexpr uint32_t kRasterDropOutMask = 3;

// 0, or the scan converter's error: -108 when the cell array cannot grow, -1 for an outline
// beyond the converters' reach (16-bit pixel rows and columns, or more cells than a glyph can
// have). On an error the sink is not touched.
int32_t fgRasterizerDraw(tagCgOutline* outline, f_ar* cellArray, SweptPixelMap* sink, uint32_t flags,
                         const fgiBlue* italic, const fgBBlue* bold);
