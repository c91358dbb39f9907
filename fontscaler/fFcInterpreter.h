// The FiT glyph program interpreter and its pen port. A FiT program holds the advance width
// in its first byte, then nibble commands on absolute 8-bit coordinates whose y values carry
// the font's descent, packed curves and hint-mask switches. Its length is a budget of
// nibbles that every step draws on.
#pragma once

#include <cstdint>

#include "fontscaler/fF1cInterpreter.h"

// The FiT pen port has the FiT1K port's members and drawing rules.
struct tagCfFcPort : tagCfF1cPort {};

void fFcPort_ct(tagCfFcPort* port, tagCgOutline* outline, tagCgStemHint* hint);
void fFcPort_noOp(tagCfFcPort* port);
void fFcPort_width(tagCfFcPort* port, int32_t width);
void fFcPort_hstem(tagCfFcPort* port, int32_t edge, int32_t width);
void fFcPort_vstem(tagCfFcPort* port, int32_t edge, int32_t width);
void fFcPort_hintmask(tagCfFcPort* port, const uint8_t mask[8]);
void fFcPort_rmoveto(tagCfFcPort* port, int32_t x, int32_t y);
void fFcPort_rlineto(tagCfFcPort* port, int32_t x, int32_t y);
void fFcPort_rrcurveto(tagCfFcPort* port, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
void fFcPort_closepath(tagCfFcPort* port);

// 0 when the end command is reached, -1 when the program runs out of nibbles at any step or
// declares more than 64 stems.
int32_t fFcInterpreterShowChar(const uint8_t* program, int32_t length, tagCfFcPort* port, int32_t descent,
                               const int32_t* stemWidths);
