// iCarObjectCombiner: what both car combiners share (the combined object's and the shadow's):
// the list of sources the caller fills, one per shape header of a part object, and the box
// corners of a header in car space.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/database/zirn_shapde_header.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/carmodel/CombinedStrip.h"
#include "game/renderer/ShaderOptions.h"

namespace _sSerial {
class _sShapeHeader;
}

class iCarObjectCombiner {
public:
  // Shapes ulFirst .. ulFirst + ulCount - 1 of a header, placed by the owner's world matrix
  // (read when combining); transparent shapes are ordered per sort group.
  struct sSource {
    _sSerial::_sShapeHeader* pShapeHeader = nullptr;
    uint32_t ulFirst = 0;
    uint32_t ulCount = 0;
    _sSerial::_sMatrix34* pOwnerMatrix = nullptr;
    uint16_t usSortGroup = 0;
  };

  virtual ~iCarObjectCombiner() = default;
  // Both empty the source list; the caller then appends its sources.
  virtual void initialize() { sources.clear(); }
  virtual void destroy() { sources.clear(); }

  // Corner 0..7 of the header's box (centre + half the size times the corner's signs) through
  // the matrix; a corner past 7 or a null header gives the matrix's translation.
  _sSerial::_sVector3d getBBoxPosition(const _sSerial::_sShapeHeader* header, uint32_t corner,
                                       const _sSerial::_sMatrix34& matrix) const;
  // The box (centre and size) of every source header's eight corners through its owner matrix
  // (the identity without one); a zero box without sources.
  void getSourcesBox(_sSerial::_sVector3d& center, _sSerial::_sVector3d& size) const;

  // Every shape with a material and a display list in every source's range (clipped to its
  // header), sources in order: f(source, shape).
  template <class F>
  void forEachSourceShape(F&& f) const;

  std::vector<sSource> sources;
};

template <class F>
void iCarObjectCombiner::forEachSourceShape(F&& f) const {
  for (const sSource& source : sources) {
    if (source.pShapeHeader == nullptr) continue;
    const uint64_t n = static_cast<uint64_t>(std::max(source.pShapeHeader->getShapeNumber(), 0));
    const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(source.ulFirst) + source.ulCount, n);
    for (uint64_t i = source.ulFirst; i < end; ++i) {
      _sSerial::_sShape* shape = source.pShapeHeader->getShape(static_cast<unsigned long>(i));
      if (shape != nullptr && shape->state != nullptr && shape->displayList != nullptr) f(source, shape);
    }
  }
}

// cCarObjectCombiner: bakes a finished car (or the hinge's or the wheels' objects) into one
// scene database and one car object: every opaque shape moved into car space, the shapes of
// one material merged into one primitive (a strip, or a list when the material's first shape
// draws a list), all in one 16-bit index buffer and as few vertex
// buffers as the 0xFFFF vertex limit allows, materials ordered by shader name; transparent
// shapes stay single in the order that keeps each part's own back-to-front rules.

namespace carcombine {
struct SortShapeInfo;
}

class cCarObject;
class cTextureCombiner;
namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sSceneDatabase;
class _sShape;
class _sState;
class _sVertexArray;
}  // namespace _sSerial

class cCarObjectCombiner : public iCarObjectCombiner {
public:
  using SortShapeInfo = carcombine::SortShapeInfo;

  cCarObjectCombiner() = default;
  ~cCarObjectCombiner() override;
  cCarObjectCombiner(const cCarObjectCombiner&) = delete;
  cCarObjectCombiner& operator=(const cCarObjectCombiner&) = delete;

  void initialize() override { sources.clear(); }
  // Empties the source list and frees everything built.
  void destroy() override;

  // Builds the combined database and object from the current sources (the previous result is
  // freed first). False when nothing could be combined: no shapes, or every opaque group and
  // every transparent shape refused; nothing is built then.
  bool combine(const tShaderOptions* options, cTextureCombiner* textureCombiner);
  // Repeats combine's grouping on copies; it has no effect and reports nothing.
  void dump() const;
  void destroyCombinedResource();

  // One merged shape of the group, of the primitive type of its first shape's first primitive,
  // its vertices appended to a geometry of the group's description with room left (or a new
  // one) and its indices to the shared list; null when
  // the shapes do not share one description, when none passes the checks or when the group
  // alone holds more than 0xFFFF vertices. Shapes that fail a check are left out.
  _sSerial::_sShape* combineShape(const std::vector<_sSerial::_sShape*>& shapes,
                                  std::vector<_sSerial::_sGeometry*>& geometries, _sSerial::_sDisplayList* sharedIndexList);
  // A new, empty vertex array of the description's format; null for a description that names
  // no format.
  static _sSerial::_sVertexArray* createVertexArray(uint32_t vertexDesc);
  // The owner matrix of the first source whose range holds the shape; null when none does.
  _sSerial::_sMatrix34* getOwnerMatrix(const _sSerial::_sShape* shape) const;
  static _sSerial::_sState* getMaterialByName(const std::vector<_sSerial::_sState*>& states, const char* name);
  // The transparent order within one sort group and its pieces (see TransparentShapeOrder.h).
  uint32_t getShaderSwitchNumber(const std::vector<_sSerial::_sShape*>& shapes) const;
  void realignTransparentShape(const std::vector<sSource>& group, std::vector<SortShapeInfo>& entries) const;
  size_t insertWithShaderName(std::vector<_sSerial::_sShape*>& shapes, size_t start, _sSerial::_sShape* shape) const;
  size_t insertWithShaderNameReversed(std::vector<_sSerial::_sShape*>& shapes, int64_t start,
                                      _sSerial::_sShape* shape) const;

  const std::vector<_sSerial::_sGeometry*>& getGeometries() const { return geometries; }
  const std::vector<_sSerial::_sShape*>& getOpaqueShapes() const { return opaqueShapes; }
  const std::vector<_sSerial::_sShape*>& getTransparentShapes() const { return transparentShapes; }
  _sSerial::_sDisplayList* getSharedIndexList() const { return pSharedIndexList; }
  _sSerial::_sSceneDatabase* getCombinedDatabase() const { return pCombinedDatabase; }

  // Read directly by the car and tyre models to draw, update materials and set shadow maps.
  cCarObject* pCombinedObject = nullptr;

private:
  _sSerial::_sSceneDatabase* pCombinedDatabase = nullptr;
  std::vector<_sSerial::_sGeometry*> geometries;
  std::vector<_sSerial::_sShape*> opaqueShapes;
  std::vector<_sSerial::_sShape*> transparentShapes;
  _sSerial::_sDisplayList* pSharedIndexList = nullptr;
};

// The CPU view of a source shape the strip assembly reads: its geometry's vertices (the count
// clipped to the bytes the vertex array holds), the index array its display list reads and its
// primitives. False when the shape has no display list, geometry or vertex data.
namespace carcombine {
// The CPU vertices of the geometry and how many of them its vertex array really holds (the
// array's own format decides its bytes); null (count 0) without any.
const uint8_t* cpuVerticesOf(const _sSerial::_sGeometry* geometry, uint32_t& count);
bool shapeDataOf(const _sSerial::_sShape* shape, const _sSerial::_sMatrix34* matrix, sShapeData& out);
// The display lists' index buffers finished as a database does: lists drawing from an owner
// that keeps its unconverted indices rolled back, then every owner's converted buffer put in.
void finishIndexBuffers(const std::vector<_sSerial::_sDisplayList*>& lists);
}  // namespace carcombine
