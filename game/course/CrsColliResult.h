// The road query's result records: _cResult, the plain record of the road-collision functions
// (surface normal and point, height above the road, attribute word, the query's points and the
// two search caches), and cCrsColliResult, which begins with exactly those fields and adds the
// course collision's side-path hint and hit flags, so that one record serves both layers. Each
// caller owns its records and keeps them from frame to frame, so the caches carry over.
#pragma once

#include <cstdint>

// Three floats, the road-collision module's vector.
struct cVector {
  float x;
  float y;
  float z;
};

struct _cResult {
  cVector v3Normal;        // surface normal; on a wall hit the wall's horizontal normal
  cVector v3Point;         // the surface point below or above the query
  float fHeight;           // query y minus surface y
  uint32_t ulAttribute;    // the triangle's attribute word
  cVector v3Position;      // the query point
  cVector v3PrevPosition;  // the previous point (the wall query's start)
  int32_t slArea;          // the area found last time, -1 not yet
  int32_t slTriangle;      // the triangle found last time, -1 not yet
};

struct cCrsColliResult : _cResult {
  float fSidePathIndex;  // side-path index of the last wall hit, the next search's hint
  bool bHit;             // result of the last query
  bool bSideMark;        // the last wall hit lies at a marked side-path segment

  // Vectors zero, then the road module's initial state: normal (0, 1, 0), both caches -1,
  // height 0; no hint, no hit.
  cCrsColliResult()
      : _cResult{{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, 0u, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, -1, -1},
        fSidePathIndex(0.0f),
        bHit(false),
        bSideMark(false) {}
};
