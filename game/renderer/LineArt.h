// cLineArt: debug wireframe shapes (lines, triangles, crosses, spheres, capsules, cones,
// circles, ellipses, ellipsoids) drawn into one scene manager with the game's primitive
// builder. A shape drawn while the manager collects its packets goes into that frame's scene
// at once; one drawn at any other time waits in a queue of fixed size until the next flush
// (the renderer flushes once a frame at the end of its drawing). A full queue drops further
// shapes; a flush outside packet collection discards the queue.
//
// Outlines are world-space line strips; rings have 33 vertices at the angles k pi / 16, the
// last repeating the first. Spheres and crosses face the manager's camera: its right, up and
// back axes are rows 0, 1 and 2 of its view matrix.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class _sSceneManager;

class cLineArt {
public:
  enum SHAPE_KIND : uint32_t {
    kSHAPE_SPHERE = 0,       // centre, radius
    kSHAPE_CIRCLE = 1,       // centre, radius, normal
    kSHAPE_ELLIPSE = 2,      // centre, radii, axis 1, axis 2
    kSHAPE_CONE = 3,         // apex, axis (unit), length, half angle
    kSHAPE_CROSS = 4,        // centre, size
    kSHAPE_LINE = 5,         // from, to
    kSHAPE_CAPSULE = 6,      // end 1, end 2, radius
    kSHAPE_OVAL_SPHERE = 7,  // centre, radii, axis X, axis Y
    kSHAPE_TRIANGLE = 8,     // corners, filled
  };
  // One queued shape: up to four vectors and three scalars as its kind lists them, and the
  // colour (red, green, blue, alpha, 0 to 1).
  struct sShape {
    SHAPE_KIND kind;
    _sSerial::_sVector3d vector[4];
    float scalar[3];
    bool filled;
    _sSerial::_sVector4d colour;
  };

  static constexpr uint32_t kRingVertexNumber = 33;
  static const _sSerial::_sVector4d kWhite;

  cLineArt() = default;
  ~cLineArt() { destroy(); }
  cLineArt(const cLineArt&) = delete;
  cLineArt& operator=(const cLineArt&) = delete;

  // A queue of capacity shapes on the manager, empty and enabled.
  void initialize(_sSceneManager* sceneManager, uint32_t capacity);
  void destroy();

  // A null colour: white when queued, the builder's current colour when drawn at once.
  void drawLine(const _sSerial::_sVector3d& from, const _sSerial::_sVector3d& to, const _sSerial::_sVector4d* colour);
  void drawTriangle(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b, const _sSerial::_sVector3d& c,
                    const _sSerial::_sVector4d& colour, bool filled);
  void drawCross(const _sSerial::_sVector3d& centre, float size, const _sSerial::_sVector4d* colour);
  void drawSphere(const _sSerial::_sVector3d& centre, float radius, const _sSerial::_sVector4d* colour);
  void drawCapsule(const _sSerial::_sVector3d& end1, const _sSerial::_sVector3d& end2, float radius,
                   const _sSerial::_sVector4d* colour);
  void drawCone(const _sSerial::_sVector3d& apex, const _sSerial::_sVector3d& axis, float length, float halfAngle,
                const _sSerial::_sVector4d* colour);
  void drawCircle(const _sSerial::_sVector3d& centre, float radius, const _sSerial::_sVector3d& normal,
                  const _sSerial::_sVector4d* colour);
  void drawEllipse(const _sSerial::_sVector3d& centre, const _sSerial::_sVector2d& radii,
                   const _sSerial::_sVector3d& axis1, const _sSerial::_sVector3d& axis2,
                   const _sSerial::_sVector4d& colour);
  void drawOvalSphere(const _sSerial::_sVector3d& centre, const _sSerial::_sVector3d& radii,
                      const _sSerial::_sVector3d& axisX, const _sSerial::_sVector3d& axisY,
                      const _sSerial::_sVector4d& colour);
  // The queue's shapes into the scene when the manager collects packets; empty afterwards in
  // any case.
  void draw();

  void setEnable(bool on) { bEnable = on; }
  bool isEnable() const { return bEnable; }
  _sSceneManager* getSceneManager() const { return pSceneManager; }
  uint32_t getQueueNumber() const { return ulQueueNumber; }
  uint32_t getQueueCapacity() const { return ulQueueCapacity; }
  const sShape* getQueue() const { return pQueue; }

  // ---- The immediate drawers: into the manager's packets now ----
  static void _drawLine(_sSceneManager* manager, const _sSerial::_sVector3d& from, const _sSerial::_sVector3d& to,
                        const _sSerial::_sVector4d* colour);
  static void _drawTriangle(_sSceneManager* manager, const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b,
                            const _sSerial::_sVector3d& c, const _sSerial::_sVector4d& colour, bool filled);
  static void _drawCross(_sSceneManager* manager, const _sSerial::_sVector3d& centre, float size,
                         const _sSerial::_sVector4d* colour);
  // Nothing when the sphere reaches the near plane or lies behind it, or sits on the eye.
  static void _drawSphere(_sSceneManager* manager, const _sSerial::_sVector3d& centre, float radius,
                          const _sSerial::_sVector4d* colour);
  // The end spheres, and the two side lines where the axis and the view of it are defined.
  static void _drawCapsule(_sSceneManager* manager, const _sSerial::_sVector3d& end1, const _sSerial::_sVector3d& end2,
                           float radius, const _sSerial::_sVector4d* colour);
  // The base ring, and the two silhouette lines to where the tangents from the eye's view of
  // the apex touch it; only the ring when the cone is seen along its axis or the view of the
  // apex falls inside the base.
  static void _drawCone(_sSceneManager* manager, const _sSerial::_sVector3d& apex, const _sSerial::_sVector3d& axis,
                        float length, float halfAngle, const _sSerial::_sVector4d* colour);
  static void _drawCircle(_sSceneManager* manager, const _sSerial::_sVector3d& centre, float radius,
                          const _sSerial::_sVector3d& normal, const _sSerial::_sVector4d* colour);
  static void _drawEllipse(_sSceneManager* manager, const _sSerial::_sVector3d& centre,
                           const _sSerial::_sVector2d& radii, const _sSerial::_sVector3d& axis1,
                           const _sSerial::_sVector3d& axis2, const _sSerial::_sVector4d& colour);
  static void _drawOvalSphere(_sSceneManager* manager, const _sSerial::_sVector3d& centre,
                              const _sSerial::_sVector3d& radii, const _sSerial::_sVector3d& axisX,
                              const _sSerial::_sVector3d& axisY, const _sSerial::_sVector4d& colour);

  // The colour word 0xAARRGGBB: each channel x 255, clamped to 0 to 255 and truncated.
  static uint32_t toColorWord(const _sSerial::_sVector4d& colour);
  // The points where the tangents from point, a point of the base plane, touch the circle of
  // radius around centre in the plane of normal; false when there are none (point inside the
  // circle, or on its centre).
  static bool calcTangentPoints(const _sSerial::_sVector3d& centre, float radius, const _sSerial::_sVector3d& normal,
                                const _sSerial::_sVector3d& point, _sSerial::_sVector3d* first,
                                _sSerial::_sVector3d* second);

private:
  // The shape drawn now (the manager collects) or queued; false when it goes nowhere.
  bool takeNow() const;
  void enqueue(const sShape& shape);
  static void drawShape(_sSceneManager* manager, const sShape& shape);

  _sSceneManager* pSceneManager = nullptr;
  sShape* pQueue = nullptr;
  uint32_t ulQueueCapacity = 0;
  uint32_t ulQueueNumber = 0;
  bool bEnable = true;
};
