// cArith: the game's small pieces of geometry. Angle wrapping and interpolation for cameras and
// headings, the projection of a world point to screen pixels, the interpolation between two
// poses, and the shapes (line, segment, plane, quadrangle, sphere, view frustum) that cameras,
// paths, culling and the editors measure with. Everything is a pure computation on its
// arguments: nothing is allocated or shared, so any thread may call it.
//
// Angles are radians; 2pi is the float 6.2831855 and pi 3.1415927. The wrapping loops of the
// angle operations are kept for values within a few turns (their results are what callers
// compare against); farther values are first brought near with fmod, and a value that is not a
// finite number is returned as it came, so no input makes them spin.
#pragma once

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_matrix44.h"
#include "engine/math/zirn_vector3d.h"

class _sCamera;

class cArith {
public:
  static constexpr float k2PI = 6.2831855f;
  static constexpr float kPI = 3.1415927f;
  // Parallel tests of a line against a plane, degenerate segments.
  static constexpr float kPlaneEpsilon = 1e-6f;
  // Parallel lines (2^-23).
  static constexpr float kLineEpsilon = 1.1920929e-7f;

  // Angles ---------------------------------------------------------------------------------
  // x >= 0: reduced by 2pi while above 2pi (0 to 2pi, both included); x < 0: increased by 2pi
  // until above 0 (above 0 up to 2pi).
  static float clampAngle2Pi(float x);
  // Reduced by 2pi while above pi, increased while below -pi: -pi to pi.
  static float clampAnglePi(float x);
  // The angle equal to a (modulo 2pi) nearest to b.
  static float findClosestAngle(float a, float b);
  // a + d t, d the short way from a to b, wrapped as clampAngle2Pi does.
  static float lerpAngle(float a, float b, float t);
  // a + d t, d the short way from a to b, not wrapped.
  static float lerpAngleInSmallDeviation(float a, float b, float t);
  // a + d t with d = b - a, less 2pi when above pi; no correction the other way.
  static float lerpAngleSimple(float a, float b, float t);

  // Screen ---------------------------------------------------------------------------------
  // The pixel (from the top-left corner, y downwards) of a world point seen through view and
  // projection. cw is not tested: a point behind the eye gives mirrored values.
  static void calcScreenCoordinate(const _sSerial::_sVector3d& point, const _sSerial::_sMatrix34& view,
                                   const _sSerial::_sMatrix44& projection, float width, float height, float& x,
                                   float& y);

  // Pose -----------------------------------------------------------------------------------
  // out = the rotation interpolated spherically from a's to b's, translation a + (b - a) t.
  // t is not clamped. out may be a or b.
  static void lerp(const _sSerial::_sMatrix34& a, const _sSerial::_sMatrix34& b, float t, _sSerial::_sMatrix34& out);

  class cLine {
  public:
    cLine();
    // direction must be of unit length: the operations take it as 1.
    cLine(const _sSerial::_sVector3d& origin, const _sSerial::_sVector3d& direction);
    virtual ~cLine();

    // The distance from the point to the infinite line.
    virtual float calcDistance(const _sSerial::_sVector3d& point) const;
    // The shortest distance between this line and another; t (may be null) receives the
    // parameter along this line of the closest point.
    virtual float calcDistance(const cLine& line, float* t) const;

    _sSerial::_sVector3d vOrigin;
    _sSerial::_sVector3d vDirection;
  };

  class cLineSegment : public cLine {
  public:
    cLineSegment();
    ~cLineSegment() override;

    // Origin = start, direction the unit vector towards end. Shorter than 1e-6: length 0,
    // direction (0, 1, 0), end point = start.
    void set(const _sSerial::_sVector3d& start, const _sSerial::_sVector3d& end);

    float calcDistance(const _sSerial::_sVector3d& point) const override;
    // The distance to another line (or segment), the parameter s along this segment limited to
    // 0 to the length; t (may be null) receives s.
    float calcDistance(const cLine& line, float* t) const override;

    _sSerial::_sVector3d vEnd;
    float fLength;
  };

  class cPlane {
  public:
    cPlane();
    cPlane(const _sSerial::_sVector3d& point, const _sSerial::_sVector3d& normal);

    // The whole line counts. Parallel within 1e-6: out = zero, false.
    bool calcIntersection(const cLine& line, _sSerial::_sVector3d& out) const;
    // Only the segment counts. Parallel (the dot product's square below 1e-6) or outside the
    // segment: false, out untouched.
    bool calcIntersection(const cLineSegment& segment, _sSerial::_sVector3d& out) const;

    _sSerial::_sVector3d vPoint;
    _sSerial::_sVector3d vNormal;  // unit length
  };

  class cQuadrangle {
  public:
    cQuadrangle();
    ~cQuadrangle();

    // Corners in order around the edge; the plane through p0 with the unit normal of
    // (p1 - p0) x (p2 - p0). The length is not tested (three corners on a line give no normal).
    void set(const _sSerial::_sVector3d& p0, const _sSerial::_sVector3d& p1, const _sSerial::_sVector3d& p2,
             const _sSerial::_sVector3d& p3);
    // Within the four edges; the point need not lie on the plane.
    bool isInside(const _sSerial::_sVector3d& point) const;
    bool calcIntersection(const cLine& line, _sSerial::_sVector3d& out) const;
    bool calcIntersection(const cLineSegment& segment, _sSerial::_sVector3d& out) const;

    _sSerial::_sVector3d vCorner[4];
    cPlane plane;
  };

  class cSphere {
  public:
    cSphere();
    cSphere(const _sSerial::_sVector3d& centre, float radius);

    // The parameter along the line of its first intersection at or ahead of the line's origin,
    // with that point in out; -1 (out untouched) when the line misses or only touches, or both
    // intersections lie behind the origin.
    float calcIntersection(const cLine& line, _sSerial::_sVector3d& out) const;
    // Grows this sphere so that it also encloses the sphere (centre, radius).
    void add(const _sSerial::_sVector3d& centre, float radius);

    _sSerial::_sVector3d vCentre;
    float fRadius;
  };

  class cFrustum {
  public:
    enum PLANE { kPLANE_NEAR, kPLANE_RIGHT, kPLANE_FAR, kPLANE_LEFT, kPLANE_TOP, kPLANE_BOTTOM, kPLANE_NUM };

    cFrustum();

    // The six planes of a camera's view: view's rows are its right, up and back axes; eye its
    // position; near and far its distances; fovY the vertical field of view (radians); aspect
    // width over height. Every normal points into the frustum.
    void set(const _sSerial::_sMatrix34& view, const _sSerial::_sVector3d& eye, float nearDistance,
             float farDistance, float fovY, float aspect);
    // The same from a camera: its view matrix, position, near and far distances, vertical field
    // of view and aspect, read as they stand whatever projection it holds. A null camera leaves
    // the planes as they are.
    void set(const _sCamera* camera);
    // False when the point lies behind any plane (tested in the stored order).
    bool isInside(const _sSerial::_sVector3d& point) const;
    // False when the sphere lies wholly behind any plane; one touching or crossing overlaps.
    bool isOverlapped(const cSphere& sphere) const;

    cPlane planes[kPLANE_NUM];
  };

  // The shared reduction of an angle difference: above -pi and at most pi.
  static float reduceAngleDifference(float d);
};
