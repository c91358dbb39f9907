// cCourseCollision: the road collision of one course as the game uses it. It reads the course's
// road collision file (game/course/RoadCollision.h) whole and makes it the current road, sets
// the road direction code from the course direction, loads the left and right side paths
// (cPathUtil), and answers the two queries of the car programs, cameras and effects: check
// (the road under a point) and checkWall (a move against the walls, with the nearest side-path
// point of a wall hit and whether it lies at a marked, guard-rail, segment). Each caller owns
// its cCrsColliResult and keeps it from frame to frame, so the search caches carry over.
//
// While its buffer is the current road, destroying the object or loading another file into it
// empties the current road first: nothing is left pointing at freed memory. A second object
// loaded later replaces the current road for everybody until attach is called on the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/zirn_vector3d.h"
#include "game/course/CrsColliResult.h"

class _sSceneManager;
class cPathUtil;
struct cSurfacePatch;

class cCourseCollision {
public:
  static constexpr int32_t kSidePaths = 2;  // 0 left, 1 right
  // The debug drawing shows what lies this near the point, and this near in height.
  static constexpr float kDrawRadius = 30.0f;
  static constexpr float kDrawHeight = 5.0f;

  cCourseCollision();
  virtual ~cCourseCollision();
  cCourseCollision(const cCourseCollision&) = delete;
  cCourseCollision& operator=(const cCourseCollision&) = delete;

  // Reads the collision file and makes it the current road (a bad file gives an empty road);
  // then, when both side-path names are given, loads both side paths. A road file that cannot
  // be read or is refused gives an empty road and an ERROR naming it, or, when why is given,
  // the reason in *why and no line (the caller's message names the file and its use); a side
  // path that cannot be read, a WARNING naming it (the walls then have no guard-rail marks).
  // True when the road was taken.
  bool load(const char* file, const char* sidePathL, const char* sidePathR, std::string* why = nullptr);
  // The road direction code: 0 gives 0x40, 1 gives 0x50, anything else 0x8000 (nothing
  // blocks). It must follow load, which resets the code to 0.
  void setRoadDirection(long direction);
  // Makes this object's buffer the current road again; false without one or when refused.
  bool attach();
  // Side path n (0 left, 1 right), null when not loaded or outside.
  cPathUtil* getPath(unsigned long n) const;
  bool hasSidePaths() const { return bSidePath; }

  bool check(cCrsColliResult& result, const _sSerial::_sVector3d& position) const;
  bool checkWall(cCrsColliResult& result, const _sSerial::_sVector3d& position,
                 const _sSerial::_sVector3d& previous) const;

  // Debug drawing into the manager: the outlines of the triangles near the point (red walls,
  // white road), the vertex normals (red where marked, yellow otherwise) and the side-path
  // segments.
  void drawColliPoly(_sSceneManager* manager, const _sSerial::_sVector3d& point) const;

  const uint8_t* getRoadBuffer() const { return pRoadBuffer.get(); }
  size_t getRoadBufferSize() const { return ulRoadBufferSize; }

private:
  // A closed outline through corners i, j, k of the patch's record, in the colour's channels
  // (0 to 1, clamped to bytes) at alpha 0x7F.
  static void line(_sSceneManager* manager, const cSurfacePatch& patch, float red, float green, float blue, int i, int j,
                   int k);
  void releaseBuffer();
  void releaseSidePaths();

  std::unique_ptr<uint8_t[]> pRoadBuffer;
  size_t ulRoadBufferSize;
  cPathUtil* pSidePath[kSidePaths];
  bool bSidePath;
};
