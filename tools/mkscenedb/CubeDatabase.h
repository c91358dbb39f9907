// The unit cube of the data tree, "RENDERER/cube.zfo": a cube of edge 1 centred on the origin,
// eight positions and twelve triangles in one shape, its state "cube" (shader "courseError").
// The visibility build draws it scaled and moved onto a geometry's box for the box queries.
#pragma once

#include <string>

namespace _sSerial {
class _sDisplayList;
class _sGeometry;
class _sSceneDatabase;
}

namespace mkscenedb {

// The twelve triangles over the corners i (x from bit 0, y from bit 1, z from bit 2) of a box.
const unsigned short* boxTriangleIndices();
constexpr int kBoxTriangleIndexCount = 36;
// Makes the list draw the geometry's eight box corners as those twelve triangles.
void setBoxTriangles(_sSerial::_sDisplayList* list, _sSerial::_sGeometry* geometry);
// The database, with one reference for the caller.
_sSerial::_sSceneDatabase* makeCube();
// Writes it in the form the path's extension chooses; false when it cannot.
bool writeCube(const std::string& path);

}  // namespace mkscenedb
