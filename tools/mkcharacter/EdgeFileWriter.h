// A small writer of the characters' edge files (the layout is the reader's, in
// game/character/EdgeResource.h): the tools' characters and the tests' files, written from
// a plain description and kept apart from the game's own reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkcharacter {

// One outline vertex: six vectors of three floats, four words.
struct EdgeVertex {
  float vector[6][3] = {};
  uint32_t word[4] = {};
};

struct EdgeRecordDesc {
  std::string name;
  uint32_t geometryIndex = 0;
  uint16_t firstVertex = 0;
  uint32_t vertexNumber = 0;
};

struct EdgeTableDesc {
  std::string name;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> groupSizes;
};

struct EdgeFileDesc {
  std::vector<EdgeRecordDesc> records;
  std::vector<std::vector<EdgeVertex>> arrays;
  std::vector<EdgeTableDesc> tables;
};

std::vector<uint8_t> edgeFileBytes(const EdgeFileDesc& desc);

}  // namespace mkcharacter
