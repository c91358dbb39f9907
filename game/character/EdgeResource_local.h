// The edge file's one reader and writer (game/character/EdgeResource.h gives the layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/character/EdgeResource.h"

namespace edge_file {

// A decoded and checked file: the vertex arrays are new cVertexArrayEdge objects with their
// creation reference, the tables new objects; the caller takes both over.
struct sContents {
  std::vector<cEdgeResource::sEdgeDisplayList> records;
  std::vector<_sSerial::_sVertexArray*> arrays;
  std::vector<cEdgeResource::sVertexIndexTable*> tables;

  sContents() = default;
  sContents(const sContents&) = delete;
  sContents& operator=(const sContents&) = delete;
  // Releases what was not taken over.
  ~sContents();
};

// Decodes the bytes; false (and out empty) for a file the resource refuses.
bool decode(const void* data, size_t size, sContents* out);
// Reads the whole file through the renderer's file loader and decodes it.
bool load(const char* path, sContents* out);
// Writes the three parts; 0 when written whole and closed.
int32_t save(const char* path, const std::vector<cEdgeResource::sEdgeDisplayList>& records,
             const std::vector<_sSerial::_sVertexArray*>& arrays,
             const std::vector<cEdgeResource::sVertexIndexTable*>& tables);

}  // namespace edge_file
