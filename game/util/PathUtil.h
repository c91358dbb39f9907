// cPathUtil: one course path, an ordered list of points along a road (the centre line of a
// course, its side lines, the lines along which spectators, trees, effects and cameras stand),
// loaded from a path file. It answers what cars, the course, cameras, effects and the editors
// ask of such a line: the point at an index, at a fractional index or a distance along it; the
// index nearest to a position, a ray or a position measured along an arc; the driving
// direction, a local frame, and the signed distance along the line between two positions.
//
// Positions along a path are fractional indices: i is point i, i + f lies between points i and
// i + 1. A point index k is taken modulo the count (negative values too), so every index
// addresses an existing point; on an empty path every lookup gives the zero vector and no
// operation divides by the count.
//
// Path file (little-endian): "Path", the record type 'P' (16-byte point records: x, y, z, U)
// or 'V' (48-byte PATH_VERTEX records), three bytes not read, u32 data length, u32 record
// count, 16 bytes not read, then the records. The reader refuses a count above INT32_MAX, a
// data length other than count x record size, and data past the end of the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/util/Arith.h"

// One record of a vertex path ('V'): twelve floats. The path utility reads the position, U and
// V; the rest is carried for the scenery placed along side paths.
struct PATH_VERTEX {
  float x, y, z;     // position
  float u;           // U (the model id of placed scenery)
  float dx, dy, dz;  // direction
  float v;           // V (a per-instance parameter)
  float rx, ry, rz;  // rotation angles, degrees
  float scale;
};

class cPathUtil {
public:
  static constexpr uint32_t kHeaderSize = 32;
  static constexpr uint32_t kPointRecordSize = 16;
  static constexpr uint32_t kVertexRecordSize = 48;
  static constexpr uint8_t kRecordPoint = 'P';
  static constexpr uint8_t kRecordVertex = 'V';

  cPathUtil();
  virtual ~cPathUtil();
  cPathUtil(const cPathUtil&) = delete;
  cPathUtil& operator=(const cPathUtil&) = delete;

  // Reads the file (opened with cFileUtil::fopen, "rb") and decodes it with loadFromMemory.
  // False, and the path left empty, when it does not open or is malformed or short; then *why
  // (when given) says which, for the caller's message naming the file and its use.
  bool load(const char* path, std::string* why = nullptr);
  // The one decoder of the format, over size bytes of a whole file. An already loaded path is
  // unloaded first.
  bool loadFromMemory(const uint8_t* data, size_t size, std::string* why = nullptr);
  // Frees the records; count, total length, closed flag and header zero.
  void unload();

  int32_t getCount() const { return slCount; }
  float getTotalLength() const { return fTotalLength; }
  bool isClosed() const { return bClosed; }
  const uint8_t* getHeader() const { return aHeader; }
  bool isVertexPath() const { return aHeader[4] == kRecordVertex; }

  _sSerial::_sVector3d getPoint(int32_t index) const;
  float getU(int32_t index) const;
  // The vertex's V; 0 for a point path.
  float getV(int32_t index) const;
  // The whole vertex; on a point path its position and U, everything else 0.
  PATH_VERTEX getVertex(int32_t index) const;

  // The point at fractional index x, linearly between its two points; wrap makes x wrap
  // around, otherwise it is clamped to the ends.
  void getPointByLerp(float x, bool wrap, _sSerial::_sVector3d& out) const;
  // The point reached by walking |distance| units along the straight segments from index x,
  // forward for a positive distance, backward otherwise.
  void getPointByLerp(float x, float distance, bool wrap, _sSerial::_sVector3d& out) const;
  // The point at fractional index x on a smooth curve through the points.
  _sSerial::_sVector3d getPointEx(float x) const;

  // The index of the point nearest to q within 1000 units, stepped back by step when q lies
  // behind it; -1 when none is that near (and on an empty path). unused is not read.
  int32_t searchPoint(const _sSerial::_sVector3d& q, int32_t unused, int32_t step) const;
  // The fractional index of q's foot on the segment that searchPoint finds; -1 when that is -1.
  float searchPointEx(const _sSerial::_sVector3d& q, int32_t unused) const;
  // The fractional index of q measured along a circular arc fitted around the nearest point;
  // -1 on an empty path.
  float searchPointByArc(const _sSerial::_sVector3d& q, bool wrap) const;
  // The ray pick: the fractional index of the point nearest to a ray (unit direction) among
  // the candidates; -1 when none qualifies or the path is empty. Without a frustum every point
  // is a candidate; with one, the points it contains whose distance along the ray is at least
  // nearDistance (a camera's view and near clip distance).
  float searchPointByRay(const _sSerial::_sVector3d& origin, const _sSerial::_sVector3d& direction,
                         const cArith::cFrustum* frustum, float nearDistance) const;
  // The ray pick through a camera (null for none): its view frustum and near distance pick
  // the candidates. unused is not read.
  float searchPointEx(const _sSerial::_sVector3d& origin, const _sSerial::_sVector3d& direction,
                      const _sCamera* camera, int32_t unused) const;

  // +1 when the segment from point index to the next has a positive dot product with v, else
  // -1; without wrap index 0 gives +1 and the last index -1.
  int32_t getPathDirection(uint32_t index, const _sSerial::_sVector3d& v, bool wrap) const;
  // A frame at point index: z along the horizontal chord from point index - step to point
  // index + step, y straight up, the translation at the point.
  void getPointLocalMatrix(_sSerial::_sMatrix34& out, int32_t index, int32_t step) const;
  // The distance from point index to the foot of q on the line to point index + 1.
  float getFragment(_sSerial::_sVector3d q, int32_t index) const;
  // The signed distance along the path from q2 (on segment i2) to q1 (on segment i1):
  // positive when q1 lies ahead.
  float calcDistance(_sSerial::_sVector3d q1, _sSerial::_sVector3d q2, int32_t i1, int32_t i2) const;

  // Read directly by the course as the path's length in points.
  int32_t slCount;

private:
  // The record of point k, k taken modulo the count; null on an empty path.
  const float* record(int64_t k) const;
  int32_t wrapIndex(int64_t k) const;
  // x brought into 0 to count (exclusive); 0 for a value that is not a number.
  float wrapFraction(float x) const;
  uint32_t recordFloats() const { return isVertexPath() ? 12u : 4u; }
  // The first point whose squared distance to q is below bound, or -1; its squared distance
  // in bestSq. The searches of every car in every frame run through it.
  int32_t nearestPoint(const _sSerial::_sVector3d& q, float bound, float& bestSq) const;

  std::vector<float> aRecords;
  // The length of the loop for walks that wrap: every segment including the closing one, those
  // whose length is not a finite number left out.
  float fLoopLength = 0.0f;
  // The positions again, one array a coordinate, and the box around each block of 16 points,
  // for the nearest-point scans.
  static constexpr int32_t kBlockPoints = 16;
  struct sBlockBox {
    float minX, minY, minZ, maxX, maxY, maxZ;
  };
  static constexpr int32_t kGroupBlocks = 16;  // blocks under one box of the second level
  void buildBlockBoxes();
  std::vector<float> aPositionX;
  std::vector<float> aPositionY;
  std::vector<float> aPositionZ;
  std::vector<sBlockBox> aBlockBoxes;
  std::vector<sBlockBox> aGroupBoxes;
  float fTotalLength;
  bool bClosed;
  uint8_t aHeader[kHeaderSize];
};
