// Shapes built at run time from vertex lists. cUserResource turns a vertex list into the three
// engine objects a model draws (a geometry on a vertex buffer, a display list with one
// triangle strip, a one-shape shape header); sPolyStrip3D adds a render state, a model and its
// world matrix; cPathWall raises a ribbon along the course's side paths, the occluder that
// wall tables add to their build.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_vertex.h"

namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sShapeHeader;
class _sState;
}  // namespace _sSerial

class cUserResource {
public:
  // Indices are 16-bit: a resource from positions takes at most this many.
  static constexpr size_t kMAX_POSITIONS = 65535;

  _sSerial::_sGeometry* pGeometry = nullptr;
  _sSerial::_sDisplayList* pDisplayList = nullptr;
  _sSerial::_sShapeHeader* pShapeHeader = nullptr;

  cUserResource() = default;
  cUserResource(const cUserResource&) = delete;
  cUserResource& operator=(const cUserResource&) = delete;
  virtual ~cUserResource();

  // The positions drawn as one triangle strip in list order. More than 65535 positions are
  // refused with an ERROR and build nothing. A built resource is left as it is.
  void initialize(const std::vector<_sSerial::_sVertexP>& positions, _sSerial::_sState* state);
  // Vertices of any layout whose first three floats are the position, drawn as one triangle
  // strip through the index list. A built resource is left as it is.
  void initialize(_sSerial::_sState* state, const void* vertices, uint32_t count, uint32_t stride, uint32_t vertexDesc,
                  const std::vector<uint16_t>& indices);
};

struct sPolyStrip3D : public cUserResource {
  _sSerial::_sState* pState = nullptr;
  _sStandardModel model;
  _sSerial::_sMatrix34 mtxWorld = _sSerial::_sMatrix34::unit;

  ~sPolyStrip3D() override;
};

class cPathWall : public sPolyStrip3D {
public:
  // A side-path point under the index of its nearest centre-path point, ordered by the index.
  template <class T>
  struct indexedPointer {
    uint32_t ulIndex;
    const T* pPoint;
    bool operator<(const indexedPointer& other) const { return ulIndex < other.ulIndex; }
  };

  // Heights of the ribbon below and above the side path, and the run rules.
  static constexpr float kBELOW = 30.0f;
  static constexpr float kABOVE = 80.0f;
  static constexpr float kJOIN_SQ = 400.0f;      // closer points always join
  static constexpr float kBREAK_SQ = 40000.0f;   // farther points never do
  static constexpr float kPROBE_STEP = 3.0f;
  static constexpr float kCENTRE_NEAR_SQ = 10.0f;

  using tSide = std::multiset<indexedPointer<_sSerial::_sVector3d>>;

  std::vector<_sSerial::_sVertexP> vVertex;

  ~cPathWall() override;
  // Builds the strip's vertices from the side points and, the first time, its resource and
  // model. centre must not be empty (nothing is built when it is).
  void create(const std::vector<_sSerial::_sVector3d>& side, const std::vector<_sSerial::_sVector3d>& centre);
  // The side points under their nearest centre points, side 1 to the left of the centre path
  // (positive cross product), each side closed by an entry carrying its first point.
  static void sortToSides(const std::vector<_sSerial::_sVector3d>& side,
                          const std::vector<_sSerial::_sVector3d>& centre, tSide sides[2]);
  // The runs of side 0, then side 1: points joined while near enough and clear of the centre.
  static std::vector<std::vector<const _sSerial::_sVector3d*>> makeRuns(const tSide sides[2],
                                                                       const std::vector<_sSerial::_sVector3d>& centre);
  // The strip's vertices alone, as create makes them (no GL).
  static std::vector<_sSerial::_sVertexP> buildVertices(const std::vector<_sSerial::_sVector3d>& side,
                                                        const std::vector<_sSerial::_sVector3d>& centre);
};
