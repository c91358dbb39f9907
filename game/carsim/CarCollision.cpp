// The car-to-car collision: oriented boxes, edges clipped against faces, one averaged contact
// centre per pair and the push that separates the first car from the second.
#include "game/carsim/CarCollision.h"

#include <cmath>

Vector xlist[kXlistSize];
int32_t nbXlist = 0;

// The two corners of an edge differ in a single bit, as 2 and 3 do in bit 0. The numbering must
// stay in step with the sign bits checkOneSide uses to build its corners.
const int Pair[12][2] = {
    {0, 1}, {2, 3}, {4, 5}, {6, 7},  // along Z
    {0, 2}, {1, 3}, {4, 6}, {5, 7},  // along Y
    {0, 4}, {1, 5}, {2, 6}, {3, 7},  // along X
};

namespace {

constexpr float kSingular = 1.1920929e-7f;
constexpr double kTinyLength = 1.1754944e-38;

float& at(Vector& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
float at(const Vector& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Row vector times matrix, with row 3 added as the translation. Use direction for vectors that
// must not pick up the box's position.
Vector point(const Matrix& m, const Vector& p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

Vector direction(const Matrix& m, const Vector& d) {
  return {d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0], d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1],
          d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2]};
}

// The code of coordinate c against the half size h: 2 beyond +h, 1 on it, 0 inside, -1 on -h,
// -2 beyond it (a NaN too).
int code(float c, float h) {
  if (c > h) return 2;
  if (c == h) return 1;
  if (c > -h && c < h) return 0;
  if (c == -h) return -1;
  return -2;
}

bool within(float c, float h) { return c >= -h && c <= h; }

// The two other axes in the order the face tests use them: x faces y then z, y faces x then z,
// z faces x then y.
constexpr int kOther[3][2] = {{1, 2}, {0, 2}, {0, 1}};

}  // namespace

void CC_CalcParam(CC_Param* p) {
  const float cx = std::cos(p->ang.x), sx = std::sin(p->ang.x);
  const float cy = std::cos(p->ang.y), sy = std::sin(p->ang.y);
  const float cz = std::cos(p->ang.z), sz = std::sin(p->ang.z);
  // R = Rz * Rx * Ry, column vectors.
  const float rxy[3][3] = {{cy, 0.0f, sy}, {sx * sy, cx, -sx * cy}, {-cx * sy, sx, cx * cy}};
  float r[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const float rz[3] = {i == 0 ? cz : (i == 1 ? sz : 0.0f), i == 0 ? -sz : (i == 1 ? cz : 0.0f),
                           i == 2 ? 1.0f : 0.0f};
      r[i][j] = rz[0] * rxy[0][j] + rz[1] * rxy[1][j] + rz[2] * rxy[2][j];
    }
  }
  for (int k = 0; k < 3; ++k) {
    // Stored transposed: row k of mat is column k of r, the box's axis k in world space, as point
    // and direction expect.
    for (int i = 0; i < 3; ++i) p->mat.m[k][i] = r[i][k];
    p->mat.m[k][3] = 0.0f;
  }
  p->mat.m[3][0] = p->pos.x;
  p->mat.m[3][1] = p->pos.y;
  p->mat.m[3][2] = p->pos.z;
  p->mat.m[3][3] = 1.0f;

  const float det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                    r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                    r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
  float v[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  // A rotation's determinant is 1 up to rounding, so this is the usual path. If it fails, as it
  // does for NaN angles, v stays the identity.
  if (std::fabs(det) > kSingular) {
    const float s = 1.0f / det;
    v[0][0] = (r[1][1] * r[2][2] - r[1][2] * r[2][1]) * s;
    v[0][1] = (r[0][2] * r[2][1] - r[0][1] * r[2][2]) * s;
    v[0][2] = (r[0][1] * r[1][2] - r[0][2] * r[1][1]) * s;
    v[1][0] = (r[1][2] * r[2][0] - r[1][0] * r[2][2]) * s;
    v[1][1] = (r[0][0] * r[2][2] - r[0][2] * r[2][0]) * s;
    v[1][2] = (r[0][2] * r[1][0] - r[0][0] * r[1][2]) * s;
    v[2][0] = (r[1][0] * r[2][1] - r[1][1] * r[2][0]) * s;
    v[2][1] = (r[0][1] * r[2][0] - r[0][0] * r[2][1]) * s;
    v[2][2] = (r[0][0] * r[1][1] - r[0][1] * r[1][0]) * s;
  }
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 3; ++i) p->inv.m[k][i] = v[i][k];
    p->inv.m[k][3] = 0.0f;
  }
  for (int i = 0; i < 3; ++i) {
    // The position taken through the inverse rotation and negated, so that inv maps pos to the
    // origin. Without rotation, pos (3, 0, 0) gives a translation of (-3, 0, 0).
    p->inv.m[3][i] = -(v[i][0] * p->pos.x + v[i][1] * p->pos.y + v[i][2] * p->pos.z);
  }
  p->inv.m[3][3] = 1.0f;

  // Half the box's diagonal, the reach of its corners from the centre: half sizes 2, 1, 2 give 3.
  p->radius = std::sqrt(p->size.x * p->size.x + p->size.y * p->size.y + p->size.z * p->size.z);
}

void CarCollision(CC_Param** cars, int count) {
  if (count <= 0) return;
  // Every record is prepared before the first pair is tested, because a pair reads the matrices of
  // both cars and adds contacts to both.
  for (int i = 0; i < count; ++i) {
    cars[i]->nbHit = 0;
    CC_CalcParam(cars[i]);
  }
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) CarCollision1(cars[i], cars[j]);
  }
}

// Works in a's space, where a's faces are plain coordinate limits, and stores the points in world
// space so that both calls for a pair can share xlist. corners and codes are overwritten on each
// call.
void checkOneSide(CC_Param* a, CC_Param* b, Vector corners[8], int codes[8][3]) {
  const float h[3] = {a->size.x, a->size.y, a->size.z};
  for (int k = 0; k < 8; ++k) {
    const float sx = (k & 4) != 0 ? -b->size.x : b->size.x;
    const float sy = (k & 2) != 0 ? -b->size.y : b->size.y;
    const float sz = (k & 1) != 0 ? -b->size.z : b->size.z;
    const Vector world = point(b->mat, {sx, sy, sz});
    corners[k] = point(a->inv, world);
    for (int axis = 0; axis < 3; ++axis) codes[k][axis] = code(at(corners[k], axis), h[axis]);
  }
  for (const auto& edge : Pair) {
    const int pi = edge[0], qi = edge[1];
    bool beyond = false;
    // The product is 4 only for 2 x 2 or -2 x -2, that is, when both ends lie beyond the same face
    // and the edge can't touch the box. Ends beyond opposite faces give -4 and the edge is kept.
    for (int axis = 0; axis < 3; ++axis) beyond = beyond || codes[pi][axis] * codes[qi][axis] == 4;
    if (beyond) continue;
    const Vector& p = corners[pi];
    const Vector& q = corners[qi];
    // The space left in xlist before this edge; once it is used up, further points are dropped and
    // the array is not overrun.
    const int32_t room = kXlistSize - nbXlist;
    int32_t accepted = 0;
    for (int plane = 0; plane < 6; ++plane) {
      // Planes run in pairs per axis, the negative face first: plane 3 is axis 1 at +h.
      const int axis = plane / 2;
      const float value = (plane & 1) != 0 ? h[axis] : -h[axis];
      const float span = at(q, axis) - at(p, axis);
      // From -3 to 1 against the face at -1, t is 2 / 4 = 0.5. A span of 0 would divide by zero,
      // so t stays 0 and the corner p is used.
      const float t = span != 0.0f ? (value - at(p, axis)) / span : 0.0f;
      Vector c{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
      const int u = kOther[axis][0], w = kOther[axis][1];
      if (!within(at(c, u), h[u]) || !within(at(c, w), h[w]) || accepted >= room) continue;
      // Sets the coordinate to the face's exact value, free of the rounding in t.
      at(c, axis) = value;
      xlist[nbXlist + accepted] = point(a->mat, c);
      ++accepted;
    }
    nbXlist += accepted;
  }
}

void calcAffectionPoint(CC_Hit* hit, Matrix* mat, Matrix* inv, Vector* centre, Vector* size, float dx, float dy,
                        float dz) {
  const Vector p = point(*inv, *centre);
  const Vector e = direction(*inv, {dx, dy, dz});
  // A second point on the line, one step against the direction, so q - p is -e along each axis.
  const Vector q{p.x - e.x, p.y - e.y, p.z - e.z};
  // The faces are tried in the order x, z, y and the first one hit within its limits wins, so the
  // order decides when several would do.
  static constexpr int kOrder[3] = {0, 2, 1};
  for (const int axis : kOrder) {
    const float ea = at(e, axis);
    if (ea == 0.0f) continue;
    // The face whose outward normal opposes the direction. With e.x = -1, half size 1 and p.x =
    // 0.8, the plane is +1, t is 0.2 and the contact lies at x = 1.
    const float plane = ea < 0.0f ? at(*size, axis) : -at(*size, axis);
    const float t = (plane - at(p, axis)) / (at(q, axis) - at(p, axis));
    const Vector x{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
    const int u = kOther[axis][0], w = kOther[axis][1];
    if (!within(at(x, u), at(*size, u)) || !within(at(x, w), at(*size, w))) continue;
    hit->lpos = x;
    hit->pos = point(*mat, x);
    return;
  }
  hit->pos = *centre;
}

void CarCollision1(CC_Param* a, CC_Param* b) {
  const float r = a->radius + b->radius;
  // A cheap rejection by the horizontal distances alone, each axis by itself; height plays no part
  // here. With radii of 2.5 each, a distance of 5 along x already ends the test.
  if (std::fabs(b->pos.x - a->pos.x) >= r || std::fabs(b->pos.z - a->pos.z) >= r) return;

  // The list is shared between pairs, so points left from the previous pair would otherwise enter
  // this average.
  nbXlist = 0;
  Vector corners[8];
  int codes[8][3];
  checkOneSide(a, b, corners, codes);
  // Both directions are needed, since one box's edges can cross the other's faces without the
  // reverse being true. The points add up in the same list.
  checkOneSide(b, a, corners, codes);
  if (nbXlist == 0) return;

  Vector centre{0.0f, 0.0f, 0.0f};
  for (int32_t i = 0; i < nbXlist; ++i) {
    centre.x += xlist[i].x;
    centre.y += xlist[i].y;
    centre.z += xlist[i].z;
  }
  const float scale = 1.0f / static_cast<float>(nbXlist);
  centre = {centre.x * scale, centre.y * scale, centre.z * scale};

  const Vector d{b->pos.x - a->pos.x, b->pos.y - a->pos.y, b->pos.z - a->pos.z};
  const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                                  static_cast<double>(d.z) * d.z);
  Vector n{0.0f, 0.0f, 0.0f};
  // Centres that coincide leave n at zero and avoid the division. calcAffectionPoint then skips
  // every axis, both contacts fall on centre and the push is zero.
  if (length >= kTinyLength) {
    n = {static_cast<float>(d.x / length), static_cast<float>(d.y / length), static_cast<float>(d.z / length)};
  }

  // A full record gets its result in a scratch hit, so the other car's contact can still be worked
  // out from both positions.
  CC_Hit scratchA{}, scratchB{};
  CC_Hit* hitA = &scratchA;
  CC_Hit* hitB = &scratchB;
  if (a->nbHit <= CC_Param::kHits - 1) hitA = &a->hit[a->nbHit++];
  if (b->nbHit <= CC_Param::kHits - 1) hitB = &b->hit[b->nbHit++];
  hitA->id = b->id;
  hitB->id = a->id;

  // Opposite directions pick the faces that look at each other: a's on the side of b, b's on the
  // side of a.
  calcAffectionPoint(hitA, &a->mat, &a->inv, &centre, &a->size, -n.x, -n.y, -n.z);
  calcAffectionPoint(hitB, &b->mat, &b->inv, &centre, &b->size, n.x, n.y, n.z);

  // Needs both positions, so it follows both calls. Half widths of 1 with centres at x = 0 and 1.5
  // put the contacts at 1 and 0.5; a is pushed by -0.5 and b by 0.5.
  hitA->vec = {hitB->pos.x - hitA->pos.x, hitB->pos.y - hitA->pos.y, hitB->pos.z - hitA->pos.z};
  hitB->vec = {hitA->pos.x - hitB->pos.x, hitA->pos.y - hitB->pos.y, hitA->pos.z - hitB->pos.z};
  hitA->lvec = direction(a->inv, hitA->vec);
  hitB->lvec = direction(b->inv, hitB->vec);
}
