// The FiT1K charstring interpreter, its pen port and the store's translate operation.
#include "fontscaler/fF1cInterpreter.h"

#include "fontscaler/PI.h"
#include "fontscaler/fF1cChar.h"
#include "fontscaler/fF1cInterpreter_local.h"
#include "fontscaler/fFiTFamily_local.h"
#include "fontscaler/ffStemHint.h"
#include "fontscaler/fgOutline.h"

namespace {

// Decodes a glyph program nibble by nibble into outline points, stems and hint masks. The
// interpreter reads the width and the stems, then loops over drawing commands, whose port
// functions turn relative steps into absolute positions for the fitpen functions to convert to
// 26.6. The port carries the current point, the contour start and the counters that place a mask,
// so fF1cPort_ct must prepare it before a run. A truncated program fails the interpreter's return
// value, while point and coordinate limits are recorded in the port's status.
constexpr int32_t kEdgeOnly = -21;
// The same -21 units in 26.6: -21 x 64 = -1344.
constexpr int32_t kEdgeOnly26 = -1344;
constexpr int32_t kMaskBytes = 8;

// Takes 64 bits so that a sum of 32-bit values is tested before it is narrowed. Out of range, it
// records the failure and returns the nearest limit, so drawing goes on with a value that still
// fits after scaling: 33554431 x 64 = 2147483584.
int64_t clampCoordinate(tagCfF1cPort* port, int64_t v) {
  if (v > kPortCoordinateLimit || v < -kPortCoordinateLimit) {
    port->status = kFsRefused;
    return v > 0 ? kPortCoordinateLimit : -kPortCoordinateLimit;
  }
  return v;
}

void appendPoint(tagCfF1cPort* port, const fGlPt& pt) {
  // Counted before the checks below, so mask positions come out the same when there is no outline
  // or the contour was dropped.
  port->pointIndex += 1;
  if (port->outline == nullptr || port->outlineContour < 0) return;
  if (port->pointsHandedOn >= kPortPointLimit) {
    port->status = kFsRefused;
    return;
  }
  port->pointsHandedOn += 1;
  fgOutInsertPoint(port->outline, static_cast<uint32_t>(port->outlineContour), UINT32_MAX, &pt, nullptr);
}

fGlPt pointOf(uint32_t type, int32_t x, int32_t y) {
  fGlPt pt;
  fGlPt_ct(&pt);
  pt.type = type;
  pt.x = x * 64;
  pt.y = y * 64;
  return pt;
}

}  // namespace

namespace fitpen {

void close(tagCfF1cPort* port) {
  if (!port->contourOpen) return;
  // A contour that already ends on its start point gets no extra line. contourOpen stays set here:
  // moveTo sets it again for the next contour and fF1cPort_closepath clears it.
  if (port->x != port->startX || port->y != port->startY)
    appendPoint(port, pointOf(kGlPtLine, port->startX, port->startY));
  port->contourIndex += 1;
}

void moveTo(tagCfF1cPort* port, int64_t x, int64_t y) {
  // Must come before x and y change, because close compares them with the old contour's start.
  close(port);
  port->x = static_cast<int32_t>(clampCoordinate(port, x));
  port->y = static_cast<int32_t>(clampCoordinate(port, y));
  port->startX = port->x;
  port->startY = port->y;
  port->contourOpen = 1;
  port->pointIndex = 0;
  // Past the outline's 72 contours fgOutAddContour refuses: the contour and its points are
  // dropped, and the rest of the glyph is still drawn.
  if (port->outline != nullptr) port->outlineContour = fgOutAddContour(port->outline);
  appendPoint(port, pointOf(kGlPtMove, port->x, port->y));
}

void lineTo(tagCfF1cPort* port, int64_t x, int64_t y) {
  port->x = static_cast<int32_t>(clampCoordinate(port, x));
  port->y = static_cast<int32_t>(clampCoordinate(port, y));
  appendPoint(port, pointOf(kGlPtLine, port->x, port->y));
}

void curveTo(tagCfF1cPort* port, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3) {
  fGlPt pt = pointOf(kGlPtCubic, static_cast<int32_t>(clampCoordinate(port, x3)),
                     static_cast<int32_t>(clampCoordinate(port, y3)));
  pt.x1 = static_cast<int32_t>(clampCoordinate(port, x1)) * 64;
  pt.y1 = static_cast<int32_t>(clampCoordinate(port, y1)) * 64;
  pt.x2 = static_cast<int32_t>(clampCoordinate(port, x2)) * 64;
  pt.y2 = static_cast<int32_t>(clampCoordinate(port, y2)) * 64;
  // The division is exact, as pt.x is a multiple of 64, and the current point takes the clamped
  // value.
  port->x = pt.x / 64;
  port->y = pt.y / 64;
  appendPoint(port, pt);
}

void stem(tagCfF1cPort* port, int32_t edge, int32_t width, int32_t dimension) {
  if (port->hint == nullptr) return;
  // Widths from a damaged width table wrap rather than overflow.
  tagSStem s;
  s.edge = static_cast<int32_t>(static_cast<uint32_t>(edge) * 64u);
  s.width = static_cast<int32_t>(static_cast<uint32_t>(width) * 64u);
  // A width of -21 also shifts the edge by that amount: edge 100 becomes 6400 - 1344 = 5056, with
  // a width of -1344.
  if (width == kEdgeOnly)
    s.edge = static_cast<int32_t>(static_cast<uint32_t>(s.edge) + static_cast<uint32_t>(kEdgeOnly26));
  ffSHAppendStem(port->hint, &s, dimension);
}

void hintmask(tagCfF1cPort* port, const uint8_t mask[8]) {
  if (port->hint == nullptr) return;
  ffSHRecordMask(port->hint, port->contourIndex, port->pointIndex, mask);
}

}  // namespace fitpen

void fF1cPort_ct(tagCfF1cPort* port, tagCgOutline* outline, tagCgStemHint* hint) {
  port->x = port->y = 0;
  port->startX = port->startY = 0;
  port->contourOpen = 0;
  port->contourIndex = 0;
  port->pointIndex = 0;
  port->outline = outline;
  port->hint = hint;
  port->width = 1000;
  port->status = kFsOk;
  port->outlineContour = -1;
  port->pointsHandedOn = 0;
}

void fF1cPort_noOp(tagCfF1cPort*) {}

void fF1cPort_width(tagCfF1cPort* port, int32_t width) { port->width = width; }

void fF1cPort_hstem(tagCfF1cPort* port, int32_t edge, int32_t width) { fitpen::stem(port, edge, width, 0); }

void fF1cPort_vstem(tagCfF1cPort* port, int32_t edge, int32_t width) { fitpen::stem(port, edge, width, 1); }

void fF1cPort_hintmask(tagCfF1cPort* port, const uint8_t mask[8]) { fitpen::hintmask(port, mask); }

void fF1cPort_rmoveto(tagCfF1cPort* port, int32_t dx, int32_t dy) {
  fitpen::moveTo(port, static_cast<int64_t>(port->x) + dx, static_cast<int64_t>(port->y) + dy);
}

void fF1cPort_rlineto(tagCfF1cPort* port, int32_t dx, int32_t dy) {
  fitpen::lineTo(port, static_cast<int64_t>(port->x) + dx, static_cast<int64_t>(port->y) + dy);
}

void fF1cPort_rrcurveto(tagCfF1cPort* port, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t dx3,
                        int32_t dy3) {
  // Each point is relative to the one before it. From (10, 0), the deltas 5, 0, 5, 5, 0, 5 give
  // (15, 0), (20, 5) and (20, 10).
  const int64_t x1 = static_cast<int64_t>(port->x) + dx1;
  const int64_t y1 = static_cast<int64_t>(port->y) + dy1;
  const int64_t x2 = x1 + dx2;
  const int64_t y2 = y1 + dy2;
  fitpen::curveTo(port, x1, y1, x2, y2, x2 + dx3, y2 + dy3);
}

void fF1cPort_closepath(tagCfF1cPort* port) {
  fitpen::close(port);
  port->startX = port->startY = 0;
  port->contourOpen = 0;
  port->pointIndex = 0;
}

int32_t fF1cInterpreterShowChar(const uint8_t* program, int32_t length, tagCfF1cPort* port, int32_t,
                                const int32_t* stemWidths) {
  // Three bytes are the least a program needs, since the first command is the low nibble of byte
  // 2.
  if (length <= 2) {
    fF1cPort_width(port, 0);
    return kFsRefused;
  }
  // Width: byte 1 (signed) times 16 plus the high nibble of byte 2, sign taken from bit 10.
  uint32_t w = static_cast<uint16_t>(static_cast<int8_t>(program[1]) * 16 + (program[2] >> 4));
  // Bit 10 is copied into bits 11 to 15 before the cast to 16 bits. Bytes 0x1F and 0x40 give 31 x
  // 16 + 4 = 500; 0xFF and 0xC0 give -16 + 12 = -4.
  if ((w & 0x400) != 0) w |= 0xF800;
  fF1cPort_width(port, static_cast<int16_t>(w));

  F1cNibbleStream in{program, static_cast<int64_t>(length) * 2};
  // Nibbles 0 to 5 are the three bytes used above and below this line; the stream goes on after
  // the first command.
  in.pos = 6;
  int32_t command = program[2] & 15;
  int32_t stems = 0;
  while (command == 0 || command == 1) {
    const int32_t n = in.count();
    if (in.overrun) return kFsRefused;
    stems += n;
    // Tested before the declarations are read. The cap also keeps a mask within 16 nibbles, which
    // is what the 8-byte buffer holds.
    if (stems > kStemHintMaxStems) return kFsRefused;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t edge = in.number();
      const int32_t selector = in.nibble();
      // Selectors 0 to 14 pick from the font's width table; 15 means the width itself follows in
      // the program.
      const int32_t width = selector == 15 ? in.number() : stemWidths[selector];
      if (command == 0) {
        fF1cPort_hstem(port, edge, width);
      } else {
        fF1cPort_vstem(port, edge, width);
      }
      if (in.overrun) return kFsRefused;
    }
    command = in.nibble();
    if (in.overrun) return kFsRefused;
  }
  // One bit per stem, rounded up to whole nibbles, so 5 stems take 2. A mask takes one nibble even
  // when no stem was declared.
  const int32_t maskNibbles = stems == 0 ? 1 : (stems + 3) / 4;
  uint8_t mask[kMaskBytes] = {};

  for (;;) {
    switch (command) {
      case 2:
        fF1cPort_closepath(port);
        return kFsOk;
      case 3:
        fF1cPort_rmoveto(port, in.number(), 0);
        break;
      case 4:
        fF1cPort_rmoveto(port, 0, in.number());
        break;
      case 5:
        fF1cPort_rlineto(port, in.number(), 0);
        break;
      case 6:
        fF1cPort_rlineto(port, 0, in.number());
        break;
      case 7: {
        // Read into a local first, because C++ leaves the order in which arguments are evaluated
        // open and dx comes before dy in the stream.
        const int32_t dx = in.number();
        fF1cPort_rmoveto(port, dx, in.number());
        break;
      }
      case 8: {
        const int32_t dx = in.number();
        fF1cPort_rlineto(port, dx, in.number());
        break;
      }
      case 9: {
        const int32_t a = in.number();
        const int32_t b = in.number();
        const int32_t c = in.number();
        const int32_t d = in.number();
        // The curve leaves vertically and arrives horizontally, so two of its six deltas are 0 and
        // are not stored. Command 10 is the opposite case.
        fF1cPort_rrcurveto(port, 0, a, b, c, d, 0);
        break;
      }
      case 10: {
        const int32_t a = in.number();
        const int32_t b = in.number();
        const int32_t c = in.number();
        const int32_t d = in.number();
        fF1cPort_rrcurveto(port, a, 0, b, c, 0, d);
        break;
      }
      case 11: {
        int32_t v[6];
        for (int32_t& x : v) x = in.number();
        fF1cPort_rrcurveto(port, v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
      }
      case 12: {
        for (int32_t i = 0; i < maskNibbles; ++i) {
          const int32_t nib = in.nibble();
          mask[i / 2] =
              static_cast<uint8_t>((i & 1) == 0 ? (mask[i / 2] & 0x0F) | nib << 4 : (mask[i / 2] & 0xF0) | nib);
        }
        if (in.overrun) return kFsRefused;
        fF1cPort_hintmask(port, mask);
        break;
      }
      default:
        // After the stem section, commands 0, 1, 13, 14 and 15 land here and consume no operands.
        fF1cPort_noOp(port);
        break;
    }
    command = in.nibble();
    // Operands read past the end are caught here, after their point has gone to the port. Every
    // pass that goes on reads at least one nibble, so the loop cannot outlast the program.
    if (in.overrun) return kFsRefused;
  }
}

int32_t fF1cCharTranslate(tagCfOutlineGlyphData* gd, uint32_t, const uint8_t* program, int32_t length,
                          tagSfOutGlDatGlyphInfo* info, tagCgOutline* outline) {
  return fFiTStoreTranslate(static_cast<tagCfF1cChar*>(gd), program, length, info, outline, fF1cPort_ct,
                            fF1cInterpreterShowChar);
}
