// cEdgeResource: a character's ink outline, read from its edge file into scene-database
// objects: one geometry per vertex array of outline vertices (_sSerial::cVertexEdge), one
// display list per edge display list with a generated quad index list, and the one render
// state "edgeW2" the edge driver draws them with; beside them the vertex index tables by which
// the character model rewrites the outline of a mesh that changes shape (game/character/
// RivalObject.h). The character resource makes one per character.
//
// The edge file, little-endian, no header, no alignment, names not terminated:
//
//   u32 E, then E edge display lists: u32 name length L, L bytes of name, u32 geometry index,
//          u16 first vertex, u32 vertex count (four per quad)
//   u32 A, then A vertex arrays: u32 vertex count n, n records of 88 bytes
//   u32 T, then T vertex index tables: u32 name length L, L bytes of name, u32 index count I,
//          I x u16 indices, u32 group count G, G x u32 group sizes
//
// and nothing after the last table. The file is outside input: deserialize refuses (false,
// the resource empty) a file whose counts or lengths overrun it, that goes on after its last
// table, or whose contents disagree: a geometry index beyond the vertex arrays, a first vertex
// and count beyond their array or beyond 65536, a group outside two to four indices or groups
// claiming more indices than the table holds. serialize writes what was read back byte for
// byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class _sVertexDeclaration;
class cShaderDriverManager;
namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sState;
class _sVertexArray;
}  // namespace _sSerial

class cEdgeResource {
public:
  // The shader name of the outline state.
  static constexpr const char* kStateShaderName = "edgeW2";
  // What the file's numbers may reach: a record's vertices are addressed by 16-bit indices.
  static constexpr uint32_t kMaxVertexEnd = 65536;
  static constexpr uint32_t kMinGroupSize = 2;
  static constexpr uint32_t kMaxGroupSize = 4;

  struct sEdgeDisplayList {
    std::string name;
    uint32_t geometryIndex = 0;  // position in the geometry list
    uint16_t firstVertex = 0;    // the vertex of the geometry where the list's quads start
    uint32_t vertexNumber = 0;   // four per quad
  };

  // The mesh vertices of each quad of the edge display list of the same name: group g owns
  // the next groupSizes[g] entries of indices (two to four) and stands for quad g.
  struct sVertexIndexTable {
    std::string name;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> groupSizes;

    uint32_t getIndexNumber() const { return static_cast<uint32_t>(indices.size()); }
    uint32_t getGroupNumber() const { return static_cast<uint32_t>(groupSizes.size()); }
  };

  cEdgeResource() = default;
  ~cEdgeResource();
  cEdgeResource(const cEdgeResource&) = delete;
  cEdgeResource& operator=(const cEdgeResource&) = delete;

  // The same as destroy.
  void initialize() { destroy(); }
  // Rebuilds the resource from the edge file at path, read whole through the game renderer's
  // file loader: the geometries get the declaration (the edge driver's "vd_edge"), and with a
  // manager the outline state gets its shader driver. False, with the resource empty, when the
  // file cannot be read or is refused.
  bool deserialize(const char* path, _sVertexDeclaration* declaration, cShaderDriverManager* manager);
  // Writes the records, vertex arrays and tables in the edge file's layout into a new file;
  // 0 when all of it was written and the file closed, non-zero otherwise (also when it cannot
  // be created).
  int32_t serialize(const char* path) const;
  // Releases everything; every list is empty afterwards.
  void destroy();

  _sSerial::_sGeometry* getGeometry(uint32_t i) const { return i < apGeometry.size() ? apGeometry[i] : nullptr; }
  uint32_t getGeometryNumber() const { return static_cast<uint32_t>(apGeometry.size()); }
  const sEdgeDisplayList* getEdgeDisplayList(uint32_t i) const { return i < aRecord.size() ? &aRecord[i] : nullptr; }
  uint32_t getEdgeDisplayListNumber() const { return static_cast<uint32_t>(aRecord.size()); }
  _sSerial::_sDisplayList* getDisplayList(uint32_t i) const {
    return i < apDisplayList.size() ? apDisplayList[i] : nullptr;
  }
  uint32_t getDisplayListNumber() const { return static_cast<uint32_t>(apDisplayList.size()); }
  _sSerial::_sState* getState(uint32_t i) const { return i < apState.size() ? apState[i] : nullptr; }
  uint32_t getStateNumber() const { return static_cast<uint32_t>(apState.size()); }
  _sSerial::_sVertexArray* getVertexArray(uint32_t i) const {
    return i < apVertexArray.size() ? apVertexArray[i] : nullptr;
  }
  uint32_t getVertexArrayNumber() const { return static_cast<uint32_t>(apVertexArray.size()); }
  const sVertexIndexTable* getVertexIndexTable(uint32_t i) const {
    return i < apTable.size() ? apTable[i] : nullptr;
  }
  uint32_t getVertexIndexTableNumber() const { return static_cast<uint32_t>(apTable.size()); }
  // The first table of exactly that name, or null.
  const sVertexIndexTable* getVertexIndexTableByName(const char* name) const;
  // The first display list of that name (a list without a name compares as ""), or null.
  _sSerial::_sDisplayList* getDisplayListByName(const char* name) const;
  cShaderDriverManager* getShaderDriverManager() const { return pManager; }

  void dump() const {}

private:
  std::vector<sEdgeDisplayList> aRecord;
  std::vector<_sSerial::_sVertexArray*> apVertexArray;  // cVertexArrayEdge, one reference each
  std::vector<sVertexIndexTable*> apTable;
  std::vector<_sSerial::_sGeometry*> apGeometry;
  std::vector<_sSerial::_sDisplayList*> apDisplayList;
  std::vector<_sSerial::_sState*> apState;
  cShaderDriverManager* pManager = nullptr;  // not owned
};
