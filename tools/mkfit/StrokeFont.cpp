// Stroke drawings: parsing, flattening into runs, the pens' outlines, and the program encoders.
#include "tools/mkfit/StrokeFont.h"

#include "tools/mkfit/FitWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace mkfit {

namespace {

using Run = Drawing::Stroke::Run;

constexpr double kPi = std::numbers::pi;
// How far a flattened curve may stray from the true one, in design units (a thousandth of
// the em: a twentieth of a pixel at the largest sticker size).
constexpr double kTolerance = 0.1;
// Pieces that meet within this angle continue smoothly; beyond it the pen draws a join.
const double kSmoothCos = std::cos(12.0 * kPi / 180.0);
// The cubic handle of a quarter circle.
constexpr double kQuarter = 0.5522847498307936;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double length(Point a) { return std::hypot(a.x, a.y); }
Point unit(Point a) {
  const double n = length(a);
  return n > 1e-12 ? a * (1 / n) : Point{1, 0};
}
Point left(Point t) { return {-t.y, t.x}; }
bool same(Point a, Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

// ---- Parsing -------------------------------------------------------------------------------

struct Element {
  enum Kind { kCorner, kSmooth, kArc } kind = kCorner;
  Point p;
  double cx = 0, cy = 0, rx = 0, ry = 0, a0 = 0, a1 = 0;
};

bool parseNumbers(const std::string& text, std::vector<double>* out) {
  out->clear();
  const char* s = text.c_str();
  while (*s != '\0') {
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return false;
    out->push_back(v);
    s = end;
    if (*s == ',') {
      ++s;
      if (*s == '\0') return false;
    } else if (*s != '\0') {
      return false;
    }
  }
  return true;
}

Point arcPoint(const Element& e, double degrees) {
  const double a = degrees * kPi / 180;
  return {e.cx + e.rx * std::cos(a), e.cy + e.ry * std::sin(a)};
}

// ---- Flattening ----------------------------------------------------------------------------

void appendPoint(Run* run, Point p, Point t) {
  if (!run->points.empty() && same(run->points.back(), p)) {
    run->tangents.back() = unit(run->tangents.back() + t);
    return;
  }
  run->points.push_back(p);
  run->tangents.push_back(t);
}

Run flattenLine(Point a, Point b) {
  Run r;
  const Point t = unit(b - a);
  r.points = {a, b};
  r.tangents = {t, t};
  return r;
}

Run flattenArc(const Element& e) {
  Run r;
  const double sweep = e.a1 - e.a0;
  const double radius = std::max(std::abs(e.rx), std::abs(e.ry));
  const double step = radius > kTolerance ? 2 * std::acos(1 - kTolerance / radius) * 180 / kPi : 90;
  const int n = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / std::min(step, 15.0))));
  const double sign = sweep < 0 ? -1 : 1;
  for (int i = 0; i <= n; ++i) {
    const double deg = e.a0 + sweep * i / n;
    const double a = deg * kPi / 180;
    Point t = Point{-e.rx * std::sin(a), e.ry * std::cos(a)} * sign;
    r.points.push_back(arcPoint(e, deg));
    r.tangents.push_back(unit(t));
  }
  if (std::abs(std::abs(sweep) - 360) < 1e-9) r.points.back() = r.points.front();
  return r;
}

// A spline through q (corner ends, smooth inside): Catmull-Rom tangents inside, natural ends.
Run flattenSpline(const std::vector<Point>& q) {
  const size_t m = q.size() - 1;
  std::vector<Point> t(q.size());
  for (size_t i = 1; i < m; ++i) t[i] = (q[i + 1] - q[i - 1]) * 0.5;
  t[0] = (q[1] - q[0]) * 1.5 - t[1] * 0.5;
  t[m] = (q[m] - q[m - 1]) * 1.5 - t[m - 1] * 0.5;
  Run r;
  for (size_t i = 0; i < m; ++i) {
    const Point b0 = q[i], b1 = q[i] + t[i] * (1.0 / 3), b2 = q[i + 1] - t[i + 1] * (1.0 / 3), b3 = q[i + 1];
    const double span = length(b1 - b0) + length(b2 - b1) + length(b3 - b2);
    const int n = std::clamp(static_cast<int>(std::ceil(span / 3)), 3, 32);
    for (int k = i == 0 ? 0 : 1; k <= n; ++k) {
      const double u = static_cast<double>(k) / n, v = 1 - u;
      const Point p = b0 * (v * v * v) + b1 * (3 * v * v * u) + b2 * (3 * v * u * u) + b3 * (u * u * u);
      Point d = (b1 - b0) * (3 * v * v) + (b2 - b1) * (6 * v * u) + (b3 - b2) * (3 * u * u);
      if (length(d) < 1e-9) d = b3 - b0;
      appendPoint(&r, p, unit(d));
    }
  }
  return r;
}

bool buildStroke(const std::vector<Element>& elements, bool closed, bool fill, Drawing::Stroke* out,
                 std::string* error) {
  Drawing::Stroke s;
  s.fill = fill;
  if (elements.size() == 1 && elements[0].kind != Element::kArc) {
    if (closed || fill) {
      *error = "a dot cannot be closed or filled";
      return false;
    }
    s.dot = true;
    s.at = elements[0].p;
    *out = s;
    return true;
  }
  std::vector<Run> pieces;
  std::vector<Point> chain;
  Point first{}, cur{};
  bool started = false;
  auto flush = [&]() {
    if (chain.size() == 2) {
      if (!same(chain[0], chain[1])) pieces.push_back(flattenLine(chain[0], chain[1]));
    } else if (chain.size() > 2) {
      pieces.push_back(flattenSpline(chain));
    }
    chain = {cur};
  };
  for (const Element& e : elements) {
    if (e.kind == Element::kArc) {
      const Point a = arcPoint(e, e.a0);
      if (!started) {
        first = cur = a;
        started = true;
        chain = {cur};
      }
      flush();
      if (!same(cur, a)) pieces.push_back(flattenLine(cur, a));
      pieces.push_back(flattenArc(e));
      cur = pieces.back().points.back();
      chain = {cur};
      continue;
    }
    if (!started) {
      first = cur = e.p;
      started = true;
      chain = {cur};
      continue;
    }
    chain.push_back(e.p);
    cur = e.p;
    if (e.kind == Element::kCorner) flush();
  }
  flush();
  if (closed && !same(cur, first)) pieces.push_back(flattenLine(cur, first));
  if (pieces.empty()) {
    *error = "a stroke draws nothing";
    return false;
  }
  // Pieces meeting in one direction become one run.
  s.runs.push_back(pieces[0]);
  for (size_t i = 1; i < pieces.size(); ++i) {
    Run& r = s.runs.back();
    const Run& p = pieces[i];
    if (dot(r.tangents.back(), p.tangents.front()) > kSmoothCos) {
      r.tangents.back() = unit(r.tangents.back() + p.tangents.front());
      r.points.insert(r.points.end(), p.points.begin() + 1, p.points.end());
      r.tangents.insert(r.tangents.end(), p.tangents.begin() + 1, p.tangents.end());
    } else {
      s.runs.push_back(p);
    }
  }
  s.closed = closed || (s.runs.size() == 1 && pieces.size() == 1 && elements.size() == 1 &&
                        same(s.runs[0].points.front(), s.runs[0].points.back()));
  if (s.closed) {
    Run& last = s.runs.back();
    Run& head = s.runs.front();
    if (dot(last.tangents.back(), head.tangents.front()) > kSmoothCos) {
      const Point t = unit(last.tangents.back() + head.tangents.front());
      if (s.runs.size() == 1) {
        s.ring = true;
        head.tangents.front() = head.tangents.back() = t;
      } else {
        // The closing joint is smooth: the last run leads into the first.
        last.tangents.back() = t;
        last.points.insert(last.points.end(), head.points.begin() + 1, head.points.end());
        last.tangents.insert(last.tangents.end(), head.tangents.begin() + 1, head.tangents.end());
        s.runs.front() = last;
        s.runs.pop_back();
      }
    }
  }
  if (fill && !s.closed) {
    *error = "only a closed stroke can be filled";
    return false;
  }
  *out = s;
  return true;
}

// ---- Outlines ------------------------------------------------------------------------------

Contour polygon(const std::vector<Point>& pts) {
  Contour c;
  c.start = pts[0];
  for (size_t i = 1; i < pts.size(); ++i) c.segments.push_back({false, {}, {}, pts[i]});
  return c;
}

double polygonArea(const std::vector<Point>& pts) {
  double a = 0;
  for (size_t i = 0; i < pts.size(); ++i) a += cross(pts[i], pts[(i + 1) % pts.size()]);
  return a / 2;
}

// A polygon counter-clockwise.
void addPolygon(std::vector<Point> pts, std::vector<Contour>* out) {
  if (pts.size() < 3) return;
  if (polygonArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  out->push_back(polygon(pts));
}

void addDisk(Point c, double r, std::vector<Contour>* out) {
  const double k = kQuarter * r;
  Contour d;
  d.start = {c.x + r, c.y};
  d.segments = {
      {true, {c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r}},
      {true, {c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y}},
      {true, {c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x, c.y - r}},
      {true, {c.x + k, c.y - r}, {c.x + r, c.y - k}, {c.x + r, c.y}},
  };
  out->push_back(d);
}

// The pen sweeps each run of a stroke into one contour: along its right side, over its far end,
// back along its left side and over its near end; the ends of a stroke take the pen's cap, the
// ends at a corner are cut square and the corner takes the pen's join as a contour of its own
// on the outer side of the turn. A ring is its right side and its left side. Every contour
// runs counter-clockwise (a ring's inner side clockwise), so under the non-zero rule the
// overlaps only add ink where there is ink already.
class Sweeper {
public:
  Sweeper(const Style& style, std::vector<Contour>* out)
      : style_(style), out_(out), ex_(style.weight / 2), ey_((style.pen == Pen::kNib ? style.nibHeight : style.weight) / 2) {}

  void stroke(const Drawing::Stroke& s) {
    if (s.dot) return drawDot(s.at);
    if (s.fill) {
      std::vector<Point> inside;
      for (const Run& r : s.runs) inside.insert(inside.end(), r.points.begin(), r.points.end());
      addPolygon(inside, out_);
    }
    const size_t k = s.runs.size();
    std::vector<std::vector<Point>> L(k), R(k);
    for (size_t i = 0; i < k; ++i) sides(s.runs[i], &L[i], &R[i]);
    if (s.ring) {
      addRaw(std::vector<Point>(R[0].begin(), R[0].end() - 1));
      addRaw(std::vector<Point>(L[0].rbegin() + 1, L[0].rend()));
      return;
    }
    for (size_t i = 0; i < k; ++i) {
      const Run& r = s.runs[i];
      std::vector<Point> pts(R[i].begin(), R[i].end());
      if (!s.closed && i + 1 == k) cap(r.points.back(), r.tangents.back(), R[i].back(), L[i].back(), &pts);
      pts.insert(pts.end(), L[i].rbegin(), L[i].rend());
      if (!s.closed && i == 0) cap(r.points.front(), r.tangents.front() * -1, L[i].front(), R[i].front(), &pts);
      addRaw(pts);
    }
    for (size_t i = 0; i + 1 < k; ++i) join(s.runs[i], s.runs[i + 1]);
    if (s.closed) join(s.runs[k - 1], s.runs[0]);
  }

private:
  // How far the pen reaches from its centre along the unit direction n.
  double reach(Point n) const {
    if (style_.pen == Pen::kNib) return ex_ * std::abs(n.x) + ey_ * std::abs(n.y);
    return ex_;
  }

  void addRaw(const std::vector<Point>& pts) {
    if (pts.size() >= 3) out_->push_back(polygon(pts));
  }

  void drawDot(Point p) {
    if (style_.pen == Pen::kRound) return addDisk(p, ex_ * 1.2, out_);
    const double ex = style_.pen == Pen::kNib ? ex_ : ex_ * 1.1;
    const double ey = style_.pen == Pen::kNib ? std::max(ey_, ex_ * 0.8) : ex_ * 1.1;
    addPolygon({{p.x - ex, p.y - ey}, {p.x + ex, p.y - ey}, {p.x + ex, p.y + ey}, {p.x - ex, p.y + ey}}, out_);
  }

  // The two sides of a run. On the inner side of a curve tighter than the pen the side keeps
  // within the curve's radius (where it would otherwise fold back on itself); what the pen
  // would reach beyond the curve's centre there is ink of the curve's own arms.
  void sides(const Run& r, std::vector<Point>* L, std::vector<Point>* R) const {
    const size_t n = r.points.size();
    L->resize(n);
    R->resize(n);
    for (size_t i = 0; i < n; ++i) {
      double radiusLeft = 1e300, radiusRight = 1e300;
      for (size_t a : {i > 0 ? i - 1 : i, i}) {
        const size_t b = a + 1;
        if (b >= n || (a != i && b != i)) continue;
        const double turn = std::atan2(cross(r.tangents[a], r.tangents[b]), dot(r.tangents[a], r.tangents[b]));
        if (std::abs(turn) < 1e-9) continue;
        const double radius = length(r.points[b] - r.points[a]) / std::abs(turn);
        (turn > 0 ? radiusLeft : radiusRight) = std::min(turn > 0 ? radiusLeft : radiusRight, radius);
      }
      const Point nl = left(r.tangents[i]);
      const double reachHere = reach(nl);
      (*L)[i] = r.points[i] + nl * std::min(reachHere, 0.9 * radiusLeft);
      (*R)[i] = r.points[i] - nl * std::min(reachHere, 0.9 * radiusRight);
    }
  }

  // The join where run a turns into run b, on the outer side of the turn.
  void join(const Run& a, const Run& b) {
    const Point tin = a.tangents.back(), tout = b.tangents.front(), v = b.points.front();
    if (dot(tin, tout) > kSmoothCos) return;
    if (style_.pen == Pen::kRound) return addDisk(v, ex_, out_);
    // The right side is outside a left turn (and a turn straight back), the left side outside
    // a right turn.
    const double sign = cross(tin, tout) >= 0 ? -1 : 1;
    const Point na = left(tin) * sign, nb = left(tout) * sign;
    const Point from = v + na * reach(na), to = v + nb * reach(nb);
    const double det = cross(na, nb);
    if (std::abs(det) < 1e-9) {
      // Straight back: the pen's square end where the stroke turns.
      const Point e = tin * reach(tin);
      addPolygon({from, from + e, to + e, to}, out_);
      return;
    }
    // The meeting point of the two outer edges, unless it lies far out (a sharp turn: bevelled).
    const double ca = dot(na, from), cb = dot(nb, to);
    const Point m = {(ca * nb.y - cb * na.y) / det, (na.x * cb - nb.x * ca) / det};
    if (length(m - v) <= 2 * std::max(reach(na), reach(nb)))
      addPolygon({v, from, m, to}, out_);
    else
      addPolygon({v, from, to}, out_);
  }

  // The end of a stroke at p going in direction t, from the right side's last point to the
  // left side's.
  void cap(Point p, Point t, Point from, Point to, std::vector<Point>* pts) {
    if (style_.pen == Pen::kRound) return arc(p, from, to, pts);
    const Point e = t * reach(t);
    pts->push_back(from + e);
    pts->push_back(to + e);
  }

  // Points of the arc round c from a to b, counter-clockwise, both ends left out.
  void arc(Point c, Point a, Point b, std::vector<Point>* pts) {
    const double a0 = std::atan2(a.y - c.y, a.x - c.x);
    double sweep = std::atan2(b.y - c.y, b.x - c.x) - a0;
    while (sweep <= 0) sweep += 2 * kPi;
    while (sweep > 2 * kPi) sweep -= 2 * kPi;
    const double r = ex_;
    const double step = r > kTolerance ? 2 * std::acos(1 - kTolerance / r) : kPi / 2;
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / std::min(step, kPi / 8))));
    for (int i = 1; i < n; ++i) pts->push_back({c.x + r * std::cos(a0 + sweep * i / n), c.y + r * std::sin(a0 + sweep * i / n)});
  }

  const Style& style_;
  std::vector<Contour>* out_;
  double ex_, ey_;  // the pen's half width across an upright and across a horizontal
};

int roundUnit(double v) { return static_cast<int>(std::lround(v)); }

struct IPoint {
  int x, y;
  bool operator==(const IPoint& o) const { return x == o.x && y == o.y; }
};
struct ISegment {
  bool curve;
  IPoint c1, c2, to;
};
struct IContour {
  IPoint start;
  std::vector<ISegment> segments;
};

IPoint toUnits(Point p, double scale) { return {roundUnit(p.x * scale), roundUnit(p.y * scale)}; }

// Contours rounded to font units; repeated points and the closing line (the formats close each
// contour themselves) dropped, and contours left without area dropped.
std::vector<IContour> toUnits(const std::vector<Contour>& contours, double scale) {
  std::vector<IContour> out;
  for (const Contour& c : contours) {
    IContour ic;
    ic.start = toUnits(c.start, scale);
    IPoint cur = ic.start;
    bool curved = false;
    for (const Segment& s : c.segments) {
      ISegment is{s.curve, toUnits(s.c1, scale), toUnits(s.c2, scale), toUnits(s.to, scale)};
      if (!is.curve && is.to == cur) continue;
      if (is.curve && is.c1 == cur && is.c2 == cur && is.to == cur) continue;
      curved |= is.curve;
      ic.segments.push_back(is);
      cur = is.to;
    }
    while (!ic.segments.empty() && !ic.segments.back().curve && ic.segments.back().to == ic.start) ic.segments.pop_back();
    if (ic.segments.empty()) continue;
    if (!curved) {
      double area = 0;
      IPoint p = ic.start;
      for (const ISegment& s : ic.segments) {
        area += static_cast<double>(p.x) * s.to.y - static_cast<double>(p.y) * s.to.x;
        p = s.to;
      }
      area += static_cast<double>(p.x) * ic.start.y - static_cast<double>(p.y) * ic.start.x;
      if (ic.segments.size() < 2 || std::abs(area) < 1) continue;
    }
    out.push_back(ic);
  }
  return out;
}

bool fitsF1k(int v) { return v >= -1024 && v <= 1023; }

// The scaler keeps at most this many contours of a glyph.
constexpr size_t kMaxContours = 72;

}  // namespace

bool parseDrawing(const std::string& text, Drawing* out, std::string* error) {
  Drawing d;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t bar = text.find('|', pos);
    if (bar == std::string::npos) bar = text.size();
    const std::string part = text.substr(pos, bar - pos);
    pos = bar + 1;
    std::vector<Element> elements;
    bool closed = false, fill = false;
    size_t i = 0;
    while (i < part.size()) {
      if (part[i] == ' ') {
        ++i;
        continue;
      }
      size_t j = part.find(' ', i);
      if (j == std::string::npos) j = part.size();
      std::string token = part.substr(i, j - i);
      i = j;
      if (token == "z") {
        closed = true;
        continue;
      }
      if (token == "f") {
        fill = closed = true;
        continue;
      }
      if (closed) {
        *error = "points after the close in '" + part + "'";
        return false;
      }
      Element e;
      std::vector<double> v;
      if (token.front() == '(') {
        if (token.back() != ')' || !parseNumbers(token.substr(1, token.size() - 2), &v) || v.size() != 6 ||
            v[4] == v[5] || std::abs(v[5] - v[4]) > 360) {
          *error = "bad arc '" + token + "'";
          return false;
        }
        e.kind = Element::kArc;
        e.cx = v[0], e.cy = v[1], e.rx = v[2], e.ry = v[3], e.a0 = v[4], e.a1 = v[5];
      } else {
        if (token.front() == '~') {
          e.kind = Element::kSmooth;
          token.erase(0, 1);
        }
        if (!parseNumbers(token, &v) || v.size() != 2) {
          *error = "bad point '" + token + "'";
          return false;
        }
        e.p = {v[0], v[1]};
      }
      elements.push_back(e);
    }
    if (elements.empty()) {
      if (part.find_first_not_of(' ') != std::string::npos || text.find_first_not_of(' ') != std::string::npos) {
        *error = "an empty stroke";
        return false;
      }
      continue;
    }
    Drawing::Stroke s;
    if (!buildStroke(elements, closed, fill, &s, error)) return false;
    d.strokes.push_back(s);
  }
  *out = d;
  return true;
}

std::vector<Contour> strokeDrawing(const Drawing& drawing, const Placement& place, const Style& style) {
  const double sx = place.sx * style.widthScale, sy = place.sy;
  auto map = [&](Point p) { return Point{(p.x * place.sx + place.dx) * style.widthScale, p.y * sy + place.dy}; };
  std::vector<Contour> out;
  Sweeper sweep(style, &out);
  for (Drawing::Stroke s : drawing.strokes) {
    s.at = map(s.at);
    for (Run& r : s.runs) {
      for (Point& p : r.points) p = map(p);
      for (Point& t : r.tangents) t = unit({t.x * sx, t.y * sy});
    }
    sweep.stroke(s);
  }
  return out;
}

double contourArea(const Contour& c) {
  std::vector<Point> pts = {c.start};
  for (const Segment& s : c.segments) pts.push_back(s.to);
  return polygonArea(pts);
}

bool encodeFiT1K(const std::vector<Contour>& contours, double scale, int advance, std::vector<uint8_t>* program) {
  if (advance < 0 || advance > 1023) return false;
  fitwriter::F1kProgram p(0, advance);
  IPoint cur{0, 0};
  const std::vector<IContour> units = toUnits(contours, scale);
  if (units.size() > kMaxContours) return false;
  for (const IContour& c : units) {
    if (!fitsF1k(c.start.x - cur.x) || !fitsF1k(c.start.y - cur.y)) return false;
    p.move(c.start.x - cur.x, c.start.y - cur.y);
    cur = c.start;
    for (const ISegment& s : c.segments) {
      if (s.curve) {
        const int d[6] = {s.c1.x - cur.x, s.c1.y - cur.y, s.c2.x - s.c1.x, s.c2.y - s.c1.y, s.to.x - s.c2.x, s.to.y - s.c2.y};
        for (int v : d)
          if (!fitsF1k(v)) return false;
        p.curve(d[0], d[1], d[2], d[3], d[4], d[5]);
      } else {
        // A line longer than a number reaches goes in equal steps.
        const int dx = s.to.x - cur.x, dy = s.to.y - cur.y;
        const int steps = std::max(std::abs(dx), std::abs(dy)) / 1024 + 1;
        IPoint at = cur;
        for (int k = 1; k <= steps; ++k) {
          const IPoint next{cur.x + dx * k / steps, cur.y + dy * k / steps};
          p.line(next.x - at.x, next.y - at.y);
          at = next;
        }
      }
      cur = s.to;
    }
  }
  *program = p.end().bytes();
  return true;
}

bool encodeFiT(const std::vector<Contour>& contours, double scale, int advance, int descent,
               std::vector<uint8_t>* program) {
  if (advance < 0 || advance > 255) return false;
  auto fits = [&](IPoint q) { return q.x >= 0 && q.x <= 255 && q.y + descent >= 0 && q.y + descent <= 255; };
  fitwriter::FitProgram p(advance);
  const std::vector<IContour> units = toUnits(contours, scale);
  if (units.size() > kMaxContours) return false;
  for (const IContour& c : units) {
    if (!fits(c.start)) return false;
    p.moveTo(c.start.x, c.start.y + descent);
    for (const ISegment& s : c.segments) {
      if (!fits(s.to) || (s.curve && (!fits(s.c1) || !fits(s.c2)))) return false;
      if (s.curve)
        p.command(11).values({s.c1.x, s.c1.y + descent, s.c2.x, s.c2.y + descent, s.to.x, s.to.y + descent});
      else
        p.lineTo(s.to.x, s.to.y + descent);
    }
  }
  *program = p.end().bytes();
  return true;
}

}  // namespace mkfit
