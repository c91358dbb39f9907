// coursewriter: writes the course's path and corner files, for the tests and the data-tree
// generators. Every header field can be given by hand, so that tests can write the damaged
// files too.
//
// Path file (little-endian): "Path", the record type ('P' point records of four floats x, y,
// z, U; 'V' vertex records of twelve floats), three zero bytes, u32 data length, u32 record
// count, 16 zero bytes, then the records.
// Corner file (little-endian): u32 version 0x10000, u32 count, then 8-byte records: u16 side,
// s16 start, s16 end, s16 apex.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace coursewriter {

using Bytes = std::vector<uint8_t>;

struct PathPoint {
  float x, y, z, u;
};

using PathVertex = std::array<float, 12>;

struct PathHeader {
  char magic[4] = {'P', 'a', 't', 'h'};
  uint8_t recordType = 'P';
  uint32_t dataLength = 0;
  uint32_t count = 0;
};

struct Corner {
  uint16_t side;
  int16_t start;
  int16_t end;
  int16_t apex;
};

// The 32 header bytes.
Bytes pathHeader(const PathHeader& header);
// A whole point path: the header says what the records are.
Bytes pointPath(const std::vector<PathPoint>& points);
// A whole vertex path.
Bytes vertexPath(const std::vector<PathVertex>& vertices);
// A road-edge path of the particles ("_ptcl.pa4"): "Path", 'P', the bytes 0, 1, 1, u32 data
// length, u32 count, "ForParticle" with a 0 byte, u32 0, then x, y, z and a 0 per point.
Bytes particleSidePath(const std::vector<PathPoint>& points);
// A corner file; count defaults to the number of records.
Bytes cornerFile(const std::vector<Corner>& corners, uint32_t version = 0x10000);
Bytes cornerFile(const std::vector<Corner>& corners, uint32_t version, uint32_t count);

// Little-endian words appended to out.
void putU32(Bytes& out, uint32_t v);
void putF32(Bytes& out, float f);

// Writes bytes to a file; false when it could not be written whole.
bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace coursewriter
