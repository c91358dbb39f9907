// The FiT glyph program interpreter, its pen port and the store's translate operation.
#include "fontscaler/fFcInterpreter.h"

#include "fontscaler/PI.h"
#include "fontscaler/fFcChar.h"
#include "fontscaler/fFiTFamily_local.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/fgOutline.h"

namespace {

// Runs glyph programs whose positions are mostly absolute unsigned bytes and draws them with the
// pen shared with the FiT1K interpreter. The width comes first, then the stems, then drawing
// commands up to the end command. The descent is subtracted from each stored y before the port
// sees it: with a descent of 50, byte 30 becomes -20. Budget's reads are unchecked, so a has call
// for the full size comes before each group of them; a short program is refused there, with
// earlier points already handed on.
constexpr int32_t kMaskBytes = 8;

// Nibbles, high nibble of each byte first, drawn from a budget of 2 x length.
struct Budget {
  const uint8_t* bytes;
  int64_t left;
  int64_t pos = 0;

  // Ask this before reading: nibble and value index the program without a check of their own.
  bool has(int64_t n) const { return left >= n; }
  int32_t nibble() {
    const uint8_t b = bytes[pos / 2];
    const int32_t v = (pos & 1) == 0 ? b >> 4 : b & 15;
    ++pos;
    --left;
    return v;
  }
  int32_t value() {
    // A separate statement fixes the order, so the first nibble is the high one: 4 then 11 gives
    // 75.
    const int32_t hi = nibble();
    return hi << 4 | nibble();
  }
};

}  // namespace

void fFcPort_ct(tagCfFcPort* port, tagCgOutline* outline, tagCgStemHint* hint) { fF1cPort_ct(port, outline, hint); }

void fFcPort_noOp(tagCfFcPort*) {}

void fFcPort_width(tagCfFcPort* port, int32_t width) { port->width = width; }

void fFcPort_hstem(tagCfFcPort* port, int32_t edge, int32_t width) { fitpen::stem(port, edge, width, 0); }

void fFcPort_vstem(tagCfFcPort* port, int32_t edge, int32_t width) { fitpen::stem(port, edge, width, 1); }

void fFcPort_hintmask(tagCfFcPort* port, const uint8_t mask[8]) { fitpen::hintmask(port, mask); }

void fFcPort_rmoveto(tagCfFcPort* port, int32_t x, int32_t y) { fitpen::moveTo(port, x, y); }

void fFcPort_rlineto(tagCfFcPort* port, int32_t x, int32_t y) { fitpen::lineTo(port, x, y); }

void fFcPort_rrcurveto(tagCfFcPort* port, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  fitpen::curveTo(port, x1, y1, x2, y2, x3, y3);
}

void fFcPort_closepath(tagCfFcPort* port) { fF1cPort_closepath(port); }

int32_t fFcInterpreterShowChar(const uint8_t* program, int32_t length, tagCfFcPort* port, int32_t descent,
                               const int32_t* stemWidths) {
  Budget in{program, static_cast<int64_t>(length) * 2};
  if (!in.has(2)) return kFsRefused;
  fFcPort_width(port, in.value());
  if (!in.has(1)) return kFsRefused;
  int32_t command = in.nibble();
  const int32_t d = descent;

  int32_t stems = 0;
  while (command == 0 || command == 1) {
    if (!in.has(2)) return kFsRefused;
    const int32_t n = in.value();
    stems += n;
    if (stems > kStemHintMaxStems) return kFsRefused;
    for (int32_t i = 0; i < n; ++i) {
      // Three nibbles cover the edge and the selector; an explicit width asks for two more.
      if (!in.has(3)) return kFsRefused;
      const int32_t value = in.value();
      const int32_t selector = in.nibble();
      int32_t width = 0;
      if (selector == 15) {
        if (!in.has(2)) return kFsRefused;
        width = in.value();
      } else {
        width = stemWidths[selector];
      }
      if (command == 0) {
        // A horizontal stem's edge is a y position and takes the descent; a vertical stem's edge
        // is an x and does not.
        fFcPort_hstem(port, value - d, width);
      } else {
        fFcPort_vstem(port, value, width);
      }
    }
    if (!in.has(1)) return kFsRefused;
    command = in.nibble();
  }
  // The 64-stem cap keeps this at 16 nibbles or fewer, the size of the mask buffer.
  const int32_t maskNibbles = stems == 0 ? 1 : (stems + 3) / 4;
  uint8_t mask[kMaskBytes] = {};

  for (;;) {
    // The current point already has the descent taken off, so commands that keep one coordinate
    // pass y0 on as it is.
    const int32_t x0 = port->x;
    const int32_t y0 = port->y;
    switch (command) {
      case 0:
      case 1: fFcPort_noOp(port); break;
      case 2:
        fFcPort_closepath(port);
        return kFsOk;
      case 3:
        if (!in.has(2)) return kFsRefused;
        fFcPort_rmoveto(port, in.value(), y0);
        break;
      case 4:
        if (!in.has(2)) return kFsRefused;
        fFcPort_rmoveto(port, x0, in.value() - d);
        break;
      case 5:
        if (!in.has(2)) return kFsRefused;
        fFcPort_rlineto(port, in.value(), y0);
        break;
      case 6:
        if (!in.has(2)) return kFsRefused;
        fFcPort_rlineto(port, x0, in.value() - d);
        break;
      case 7: {
        if (!in.has(4)) return kFsRefused;
        const int32_t x = in.value();
        fFcPort_rmoveto(port, x, in.value() - d);
        break;
      }
      case 8: {
        if (!in.has(4)) return kFsRefused;
        const int32_t x = in.value();
        fFcPort_rlineto(port, x, in.value() - d);
        break;
      }
      case 9: {
        if (!in.has(8)) return kFsRefused;
        const int32_t a = in.value();
        const int32_t b = in.value();
        const int32_t c = in.value();
        const int32_t e = in.value();
        // The first control point keeps x0 and the last two points share a y, so four bytes
        // describe a curve that leaves vertically and arrives horizontally. Command 10 is the
        // opposite case.
        fFcPort_rrcurveto(port, x0, a - d, b, c - d, e, c - d);
        break;
      }
      case 10: {
        if (!in.has(8)) return kFsRefused;
        const int32_t a = in.value();
        const int32_t b = in.value();
        const int32_t c = in.value();
        const int32_t e = in.value();
        fFcPort_rrcurveto(port, a, y0, b, c - d, b, e - d);
        break;
      }
      case 11: {
        if (!in.has(12)) return kFsRefused;
        int32_t v[6];
        for (int32_t& x : v) x = in.value();
        fFcPort_rrcurveto(port, v[0], v[1] - d, v[2], v[3] - d, v[4], v[5] - d);
        break;
      }
      case 12:
      case 13:
      case 14: {
        // A packed curve: the first control point, then four w-bit deltas over exactly w
        // nibbles, most significant bit first.
        const int32_t w = 19 - command;
        // Commands 12, 13 and 14 give 7, 6 and 5 bits per delta. Four fields of w bits fill w
        // nibbles, at most 28 bits, which fit the 32-bit accumulator.
        if (!in.has(4 + w)) return kFsRefused;
        const int32_t x1 = in.value();
        const int32_t y1 = in.value() - d;
        uint32_t bits = 0;
        for (int32_t i = 0; i < w; ++i) bits = bits << 4 | static_cast<uint32_t>(in.nibble());
        int32_t delta[4];
        const uint32_t fieldMask = (1u << w) - 1;
        for (int32_t i = 0; i < 4; ++i) {
          // Fields are stored with half their range added. With w = 5, 0 to 31 stands for -16 to
          // 15, so 20 reads as 4; the first delta is in the highest bits.
          delta[i] = static_cast<int32_t>((bits >> (w * (3 - i))) & fieldMask) - (1 << (w - 1));
        }
        const int32_t x2 = x1 + delta[0];
        const int32_t y2 = y1 + delta[1];
        // The first two deltas lead from the first control point to the second, the last two from
        // there to the end point.
        fFcPort_rrcurveto(port, x1, y1, x2, y2, x2 + delta[2], y2 + delta[3]);
        break;
      }
      default: {
        // Command 15 is the one left for this branch. The mask nibbles are overwritten in place,
        // high half of each byte first.
        if (!in.has(maskNibbles)) return kFsRefused;
        for (int32_t i = 0; i < maskNibbles; ++i) {
          const int32_t nib = in.nibble();
          mask[i / 2] = static_cast<uint8_t>((i & 1) == 0 ? (mask[i / 2] & 0x0F) | nib << 4 : (mask[i / 2] & 0xF0) | nib);
        }
        fFcPort_hintmask(port, mask);
        break;
      }
    }
    // Anything but the end command needs a successor, so a program that stops without an end
    // command is refused.
    if (!in.has(1)) return kFsRefused;
    command = in.nibble();
  }
}

int32_t fFcCharTranslate(tagCfOutlineGlyphData* gd, uint32_t, const uint8_t* program, int32_t length,
                         tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline) {
  return fFiTStoreTranslate(static_cast<tagCfFcChar*>(gd), program, length, info, outline, fFcPort_ct,
                            fFcInterpreterShowChar);
}
