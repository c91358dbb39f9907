// The FiT1K charstring interpreter and its pen port. A program is a stream of nibbles: the
// stem class byte, the advance width, stem declarations, then relative moves, lines, cubic
// curves and hint-mask switches. The pen port keeps the current point in font units and hands
// points (26.6) to the glyph outline and stems and masks to the stem hint record; either may
// be absent, and the program is then still decoded and checked.
#pragma once

#include <cstdint>

struct tagCgOutline;
struct tagCgStemHint;

struct tagCfF1cPort {
  int32_t x, y;            // current point, font units
  int32_t startX, startY;  // contour start
  uint8_t contourOpen;
  int32_t contourIndex;  // contours closed so far: the index of the contour being drawn
  int32_t pointIndex;    // points emitted into the current contour
  tagCgOutline* outline;
  tagCgStemHint* hint;
  int32_t width;  // advance width, font units; 1000 until the program sets it
  // The port's own failures: a glyph with more points than kPortPointLimit, or a point
  // beyond the reach of 26.6 coordinates. 0 or -1. Contours past the outline's 72 are dropped
  // without failing the glyph.
  int32_t status;
  int32_t outlineContour;  // the outline's index of the contour being drawn, -1 for none
  int32_t pointsHandedOn;  // points given to the outline, all contours
};

// The largest coordinate, in font units, whose 26.6 form fits 32 bits.
constexpr int32_t kPortCoordinateLimit = 33554431;
// The most points a glyph may hand to its outline: far beyond any glyph, it bounds the memory
// and time a damaged program can demand.
constexpr int32_t kPortPointLimit = 16384;

void fF1cPort_ct(tagCfF1cPort* port, tagCgOutline* outline, tagCgStemHint* hint);
void fF1cPort_noOp(tagCfF1cPort* port);
void fF1cPort_width(tagCfF1cPort* port, int32_t width);
void fF1cPort_hstem(tagCfF1cPort* port, int32_t edge, int32_t width);
void fF1cPort_vstem(tagCfF1cPort* port, int32_t edge, int32_t width);
void fF1cPort_hintmask(tagCfF1cPort* port, const uint8_t mask[8]);
void fF1cPort_rmoveto(tagCfF1cPort* port, int32_t dx, int32_t dy);
void fF1cPort_rlineto(tagCfF1cPort* port, int32_t dx, int32_t dy);
void fF1cPort_rrcurveto(tagCfF1cPort* port, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t dx3,
                        int32_t dy3);
void fF1cPort_closepath(tagCfF1cPort* port);

// 0 when the end command is reached, -1 for a malformed or truncated program (also one that
// declares more than 64 stems, which no hint mask can address). The descent is not used.
int32_t fF1cInterpreterShowChar(const uint8_t* program, int32_t length, tagCfF1cPort* port, int32_t descent,
                                const int32_t* stemWidths);

// Pen operations shared with the FiT port, on absolute positions in font units.
namespace fitpen {
void moveTo(tagCfF1cPort* port, int64_t x, int64_t y);
void lineTo(tagCfF1cPort* port, int64_t x, int64_t y);
void curveTo(tagCfF1cPort* port, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3);
void close(tagCfF1cPort* port);
void stem(tagCfF1cPort* port, int32_t edge, int32_t width, int32_t dimension);
void hintmask(tagCfF1cPort* port, const uint8_t mask[8]);
}  // namespace fitpen
