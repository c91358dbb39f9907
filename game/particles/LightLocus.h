// cLightLocus: the screen-space trail of one moving light (a head or tail lamp at night) as a
// ribbon of ribs: short segments across the trail, each centred where the light was seen in
// some frame and as long as its projected width. The head of the trail lives in a ring of
// recent ribs (the dynamic points) whose two newest are turned as the light moves; where the
// trail bends sharply or the light fades out, the ribs so far are frozen into a list of
// finished runs (the static points), runs joined by a joint point whose two ends make the
// degenerate bridge between them inside one triangle strip. Every frame all ribs fade and
// faded ribs are dropped.
//
// All coordinates are viewport pixels (y down) with a depth; distances on screen are measured
// with x scaled by the aspect ratio, and the distance threshold is in squared pixels.
//
// Threads: cut and addPoint run on the main thread while the particle tasks are idle; update
// and the strip building on the task thread. No lock.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/zirn_math.h"

struct _sScreenCoord;

class cLightLocus {
public:
  // The ring of the newest ribs: point i (0 the oldest) is element (head + i) modulo the
  // capacity.
  class cDynamicPoints {
  public:
    struct sPoint {
      uint32_t ulColor;  // ARGB
      _sSerial::_sVector3d vA;
      _sSerial::_sVector3d vB;
      float fU;
      float fHalfWidth;  // pixels
    };

    void initialize(uint32_t capacity);
    void destroy();
    uint32_t getPointNumber() const { return ulNumber; }
    uint32_t getMaxPointNumber() const { return ulCapacity; }
    // Point i of the ring, i below the count.
    sPoint& getPoint(uint32_t i) { return pPoints[index(i)]; }
    const sPoint& getPoint(uint32_t i) const { return pPoints[index(i)]; }
    // False when full; else behind the newest.
    bool addPoint(const sPoint& point);
    // The n oldest dropped; false (nothing changed) when n exceeds the count.
    bool remove(uint32_t n);
    // The centre of rib i; false when i is not below the count.
    bool getCenterPosition(uint32_t i, _sSerial::_sVector2d* out) const;
    void dump() const {}

  private:
    uint32_t index(uint32_t i) const {
      return static_cast<uint32_t>((static_cast<uint64_t>(ulHead) + i) % ulCapacity);
    }

    std::unique_ptr<sPoint[]> pPoints;
    uint32_t ulCapacity = 0;
    uint32_t ulNumber = 0;
    uint32_t ulHead = 0;
  };

  // The frozen runs, one after another; a joint (run position -1) closes a run and bridges to
  // the next.
  class cStaticPoints {
  public:
    struct sPoint {
      _sSerial::_sVector3d vA;
      _sSerial::_sVector3d vB;
      uint32_t ulColor;  // ARGB; 0 for a joint
      float fU;
      int32_t slRunPosition;  // the index within its run, or kJoint
    };
    static constexpr int32_t kJoint = -1;

    void initialize(uint32_t capacity);
    void destroy();
    uint32_t getPointNumber() const { return ulNumber; }
    uint32_t getMaxPointNumber() const { return ulCapacity; }
    // Point i, i below the count.
    sPoint& getPoint(uint32_t i) { return pPoints[i % ulCapacity]; }
    const sPoint& getPoint(uint32_t i) const { return pPoints[i % ulCapacity]; }
    // False when full; else appended.
    bool addPoint(const sPoint& point);
    // The oldest run with its joint removed (all points when there is no joint); false when
    // empty.
    bool removeStrip();
    // The n points from first on removed, the rest moved down; false (nothing changed) when
    // they are not all in the list.
    bool removePoints(uint32_t first, uint32_t n);
    // The points from i up to and including the next joint (or up to the end); 0 when i is not
    // below the count.
    uint32_t getPointNumberInStrip(uint32_t i) const;
    void dump() const {}

  private:
    friend class cLightLocus;
    std::unique_ptr<sPoint[]> pPoints;
    uint32_t ulCapacity = 0;
    uint32_t ulNumber = 0;
  };

  cLightLocus() = default;
  ~cLightLocus();
  cLightLocus(const cLightLocus&) = delete;
  cLightLocus& operator=(const cLightLocus&) = delete;

  // Both lists made; u runs from uStart at the oldest rib to uEnd at the newest.
  void initialize(uint32_t dynamicCapacity, uint32_t staticCapacity, float uStart, float uEnd);
  void destroy();
  cDynamicPoints* getDynamicPoints() { return &dynamic; }
  cStaticPoints* getStaticPoints() { return &fixed; }
  const cDynamicPoints* getDynamicPoints() const { return &dynamic; }
  const cStaticPoints* getStaticPoints() const { return &fixed; }
  float getUStart() const { return fUStart; }
  float getUEnd() const { return fUEnd; }

  // Both lists emptied (the ring's head moves on by its count).
  void clearPoints();
  // The light's position of this frame: appended as a new rib or in place of the newest,
  // the two newest turned across the trail, and the trail frozen where it bends sharply or
  // the light is invisible. threshold is the squared pixel distance past which a rib is
  // always appended.
  void addPoint(const _sSerial::_sVector3d& position, uint32_t color, float halfWidth, float depthBlend,
                float threshold, const _sSerial::_sMatrix44& viewProj, const _sSerial::_sMatrix44& projection,
                float aspect, const _sScreenCoord& viewport);
  // Ends the trail: more than 2 dynamic ribs are frozen; the ring is emptied in any case.
  void cut(float aspect);
  // Once a frame: every rib loses 6 of alpha, the oldest faded dynamic rib is dropped and
  // faded static ribs are taken out of their runs.
  void update();
  // The n oldest dynamic ribs appended to the static list as a new run (older runs dropped to
  // make room, a joint bridging from the last run); false when the numbers do not allow it.
  // The ring is left as it was.
  static bool fix(cDynamicPoints* dynamic, cStaticPoints* fixed, uint32_t n);
  // Debugging aid: every dynamic rib as a line of the renderer's debug vectors, its ends taken
  // back into the world through the main scene manager's camera and viewport, cycling through
  // five colours.
  void drawRib() const;

private:
  // The static ribs faded out of their runs (update's second half).
  void fadeStatic();

  float fUStart = 0.0f;
  float fUEnd = 1.0f;
  cDynamicPoints dynamic;
  cStaticPoints fixed;
};
