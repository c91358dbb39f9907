// The road collision: the course's drivable surface and its borders as a triangle mesh, read
// from one "2LCR" file and used in place, with the two questions every car asks every frame:
// where is the road under this point (height, normal, attribute word), and did the move from
// the previous point to this one leave the road through a wall. Each triangle carries a cubic
// patch of ten control points (the surface table), so the height varies smoothly inside it.
//
// One process-wide road is current at a time: making a loaded file current replaces it for
// every caller, and every query runs against it. A result record (_cResult) keeps the area and
// triangle found last time, so the caller's next query starts where the last one ended.
//
// File (little-endian, offsets from the start of the file): a 64-byte header of magic "2LCR",
// u32 version (0 to 2, read alike) and seven (u32 count, u32 offset) pairs, then the tables:
//   0 attribute records, 36 bytes, handed out by index and not interpreted
//   1 vertices, 32 bytes: position (3 f32), normal (3 f32), two words not read
//   2 triangles, 32 bytes: vertex indices v0 v1 v2 (i32), neighbours beyond the edges v2->v0,
//     v0->v1, v1->v2 (i32, negative none), u16 not read, u16 attribute, u32 not read
//   3 kept, not read
//   4 areas, 56 bytes: plane a b c d, corners P0 P1 P2 (3 f32 each), start triangle (i32)
//   5 surfaces, 128 bytes, one per triangle in triangle order (RoadSurface.h)
//   6 vertex marks, one u32 per vertex (only the debug drawing reads them)
// The mesh is searched in the horizontal plane: a point P lies inside the edge A->B, E = B - A,
// when E.z (P.x - A.x) - E.x (P.z - A.z) >= 0, and inside a triangle when inside all three.
//
// Attribute word of a triangle: bit 15 a wall; bits 4 to 7 a direction code (the code equal to
// _wallChkData blocks like a wall); the low byte is the surface code the cars read.
//
// Before a file is taken every table is checked against the file's length, every vertex,
// neighbour and start-triangle index against its table, and every surface record against the
// patch its triangle's vertices give (the surface table repeats the vertices: a file whose
// vertices or surfaces were changed apart from each other is no road); a file that fails
// leaves an empty current road (every query fails with 0x80000001) and an ERROR line. Fields are read with
// byte copies: the buffer need not be aligned and is never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/course/CrsColliResult.h"

// The in-memory header of the current road: the file's header with each table's offset turned
// into the table's address (null for an empty table).
struct _cRoadCollision {
  static constexpr uint32_t kMagic = 0x52434C32u;  // "2LCR" as a little-endian word
  static constexpr uint32_t kMaxVersion = 2;
  static constexpr uint32_t kHeaderSize = 64;
  static constexpr int32_t kTables = 7;
  enum TABLE : int32_t {
    kTABLE_ATTRIBUTE = 0,
    kTABLE_VERTEX = 1,
    kTABLE_TRIANGLE = 2,
    kTABLE_3 = 3,
    kTABLE_AREA = 4,
    kTABLE_SURFACE = 5,
    kTABLE_VERTEX_MARK = 6,
  };
  // Bytes per record of each table; table 3's records are never read, so only its offset is
  // checked.
  static constexpr uint32_t kRecordSize[kTables] = {36, 32, 32, 0, 56, 128, 4};

  struct sTable {
    uint32_t ulCount;
    const uint8_t* pAddress;
  };

  uint32_t ulMagic;
  uint32_t ulVersion;
  sTable aTable[kTables];

  uint32_t count(TABLE t) const { return aTable[t].ulCount; }
  const uint8_t* record(TABLE t, uint32_t index) const { return aTable[t].pAddress + size_t(index) * kRecordSize[t]; }
};

// One area of the road decoded from its record: a coarse region that gives a query its first
// triangle. A point belongs to it when its plane value a x + b y + c z + d is at least 0 and it
// lies inside the corner triangle in the horizontal plane.
struct _cArea {
  float afPlane[4];
  cVector aCorner[3];
  int32_t slStartTriangle;  // negative: none
};

// The state of one wall walk from the previous point to the query point.
struct _cTestWallC {
  int32_t slActive;
  float fStartX, fStartZ;  // the previous position
  float fEndX, fEndZ;      // the query position
  float fMoveX, fMoveZ;    // end minus start
  int32_t slCurrent;       // the triangle being left
  int32_t slPrevious;      // the triangle just left (the triangle count at the start)
  int32_t slWallHit;
  float fNormalX, fNormalZ;  // the wall's horizontal normal, back into the road
  float fLineConstant;       // n.x x + n.z z + constant = 0 on the wall line
  float fRate;               // the crossing rate along the move, negative
};

// Error codes a failed query leaves in ulAttribute.
constexpr uint32_t kROAD_NO_AREA = 0x80000001u;
constexpr uint32_t kROAD_WALK_FAILED = 0x80000002u;
constexpr uint32_t kROAD_NO_START_TRIANGLE = 0x80000003u;
// Attribute bit of wall triangles (also set in the result of a wall hit), and the direction
// codes the course collision gives _wallChkData.
constexpr uint32_t kROAD_WALL = 0x8000u;
constexpr uint32_t kROAD_DIRECTION_MASK = 0xF0u;
constexpr uint32_t kROAD_DIRECTION_FORWARD = 0x40u;
constexpr uint32_t kROAD_DIRECTION_BACKWARD = 0x50u;
constexpr uint32_t kROAD_DIRECTION_NONE = 0x8000u;  // wider than the code: nothing blocks
// A query walks at most this many triangles; a wall query takes at most this many steps.
constexpr int32_t kROAD_MAX_WALK = 100;

// The direction code that blocks like a wall: 0 after a file is made current, then set by the
// course collision (0x40 forward, 0x50 backward, 0x8000 otherwise).
extern uint32_t _wallChkData;
// The surface table and the vertex marks of the current road (null while it has none).
extern const uint8_t* pSurfaceBuffer;
extern const uint8_t* pVertexAttr;

// Checks size bytes of a road collision file and makes them the current road: 1 on success;
// 0 and an empty current road when the file fails a check, with an ERROR line saying which, or,
// when why is given, the check's words in *why and no line (the caller's message names the
// file and what it was for). The buffer stays the caller's and must outlive its use; it is
// never written.
int cSetCurrentRoad(const void* buffer, size_t size, std::string* why = nullptr);
// The current road; the empty road before any file was made current.
const _cRoadCollision* cGetCurrentRoad();
// Empties the current road (as a refused file does), without a message: the owner of the
// current buffer calls it before the buffer goes.
void cClearCurrentRoad();
// True while the bytes at buffer are the current road.
bool cIsCurrentRoad(const void* buffer);

// Caches unset (-1), normal (0, 1, 0), height 0; the other fields are left.
void cInitResult(_cResult& result);
// The road under v3Position: 1 with the result filled, 0 on failure (the caches reset, the
// normal up, height 0 and the error code in ulAttribute).
int cGetRoadOnly(_cResult& result);
// The road query with the wall walk from v3PrevPosition to v3Position: 1 for the road or a
// wall (ulAttribute with bit 15 set, v3Point on the wall line, fHeight the depth beyond it),
// 0 on failure. A failed wall walk or a move too short to walk keeps ulAttribute.
int cGetRoadCollision(_cResult& result);
// The area of a point: without a usable cache the one whose plane lies nearest below it, else
// the first containing one from the cached area outwards (c, c - 1, c + 1, ...); -1 for none.
int cSearchArea(int cachedArea, const cVector& point);
// The triangle that contains (x, z), walking from start over at most 100 triangles; -1 when
// the walk leaves the mesh or would visit a 101st.
int cSearchTriangle(int startTriangle, float x, float y, float z);
// The area search and triangle walk of the road query, without evaluating the surface.
int cResolvePosition(_cResult& result);
// The plane value when the point belongs to the area; otherwise negative (the plane value when
// that is negative, else -1).
float cTestArea(const _cArea& area, const cVector& point);
// Sets up the wall walk from v3PrevPosition: 1 with the walker active; 0 (inactive) when the
// start is not on the road or the move is too short.
int cTestWall_Init(_cTestWallC& walker, const _cResult& result);
// One wall step: 1 when the walk is done (no edge crossed, a wall found, or inactive), 0 when
// it continues in the neighbour.
int cTestWall_Test(_cTestWallC& walker);
// Fills the result from the walker's wall hit; 1.
int cProcessWall(_cResult& result, const _cTestWallC& walker);
// Evaluates the surface of triangle slTriangle at (x, z) of v3Position; 1.
int cProcessRoad(_cResult& result);
// Attribute record n (36 bytes) and surface record n (128 bytes) of the current road; null
// outside their tables.
const uint8_t* cGetAttribute(int n);
const uint8_t* cGetSurface(int n);
// Area n decoded; false outside the table.
bool cGetArea(int n, _cArea& area);
// Computes the surface table of the current road from its vertices into an array of the
// module's and makes it the surface table (the array replaced before is freed).
void cInitSurfaceBuffer();
// Kept for their callers; they have nothing to do.
void cColliCleanup();
void cFreeSurfaceBuffer();
void cRecalcNormalVertices();
