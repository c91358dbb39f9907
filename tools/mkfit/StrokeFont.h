// Glyphs drawn as pen strokes and turned into filled outlines. A glyph is written as a drawing:
// strokes along a skeleton in a design grid (the em is 100 units, the baseline is y = 0, y grows
// upwards). The pen of a style (its kind, weight and the horizontal scale of the face) sweeps
// the skeleton and leaves closed contours of lines and cubic curves, which the FiT and FiT1K
// program writers encode.
//
// Drawing syntax: strokes are separated by '|'; the tokens of a stroke by blanks.
//   x,y                 a corner point: the stroke runs straight to it
//   ~x,y                a smooth point: the stroke passes through it on a curve; a run of
//                       smooth points between two corner points is one spline
//   (cx,cy,rx,ry,a,b)   an elliptical arc around (cx, cy) with radii rx, ry from angle a to
//                       angle b in degrees (b < a turns clockwise); a stroke that stands
//                       elsewhere runs straight to the arc's start first
//   z                   closes the stroke back to its first point
//   f                   fills the closed stroke's inside as well
// A stroke of one point is a dot. Where two pieces of a stroke meet at an angle the pen's join
// is drawn; where they meet in one direction the stroke goes on smoothly.
//
// Contours overlap freely: every one is counter-clockwise (a ring's inner side clockwise), and
// the scan converter fills under the non-zero rule, so their union is what shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkfit {

struct Point {
  double x = 0, y = 0;
};

// One closed contour: its start and its pieces, each a line or a cubic curve to a point. The
// contour closes from its last point back to its start.
struct Segment {
  bool curve = false;
  Point c1, c2;  // control points of a curve
  Point to;
};
struct Contour {
  Point start;
  std::vector<Segment> segments;
};

enum class Pen {
  kRound,   // a round pen: round ends and round joins
  kSquare,  // a flat-ended pen: square ends, mitred joins (bevelled where sharp)
  kNib,     // a broad rectangular nib held square: thick uprights, thin horizontals
};

struct Style {
  Pen pen = Pen::kRound;
  double weight = 10;     // stroke width in design units (kNib: the width of an upright)
  double nibHeight = 10;  // kNib: the thickness of a horizontal stroke
  double widthScale = 1;  // the face's horizontal scale (the pen keeps its size)
};

// Where a drawing goes: x' = x * sx + dx, y' = y * sy + dy, applied to the skeleton before the
// pen sweeps it, so the pen's size is the same for every placement.
struct Placement {
  double sx = 1, sy = 1, dx = 0, dy = 0;
};

// The skeleton of a glyph: its strokes as flattened runs (see StrokeFont.cpp).
struct Drawing {
  struct Stroke {
    // Runs of points the pen passes smoothly, with the unit direction of travel at each; one
    // run ends and the next begins at a corner.
    struct Run {
      std::vector<Point> points;
      std::vector<Point> tangents;
    };
    std::vector<Run> runs;
    bool closed = false;  // the last run meets the first
    bool ring = false;    // closed with no corner: one run whose ends meet smoothly
    bool fill = false;
    bool dot = false;  // a single point
    Point at;          // the dot's place
  };
  std::vector<Stroke> strokes;
};

// Parses a drawing; false with the reason in error for a malformed one.
bool parseDrawing(const std::string& text, Drawing* out, std::string* error);

// The drawing placed and swept by the style's pen: contours in design units.
std::vector<Contour> strokeDrawing(const Drawing& drawing, const Placement& place, const Style& style);

// The signed area of a contour taken as a polygon of its points (positive: counter-clockwise).
double contourArea(const Contour& c);

// Encodes contours, scaled by scale (font units per design unit) and rounded, as a glyph
// program with the advance width given in font units. FiT1K programs draw with relative
// moves; FiT programs with absolute 8-bit values, y stored plus the descent. False when a value
// does not fit the format (a FiT coordinate outside 0..255, a FiT1K advance beyond 1023) or the
// glyph has more contours than the scaler keeps (72).
bool encodeFiT1K(const std::vector<Contour>& contours, double scale, int advance, std::vector<uint8_t>* program);
bool encodeFiT(const std::vector<Contour>& contours, double scale, int advance, int descent,
               std::vector<uint8_t>* program);

}  // namespace mkfit
