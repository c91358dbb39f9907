/*
 * Serialises path and corner records into byte vectors, which writeFile can then put on disk. The
 * path writers and cornerFile build every field from putU16, putU32 and putF32, so the byte order
 * is little-endian whatever the host's is. Nothing here compares a header with the records that
 * follow it.
 */
#include "tools/coursewriter/CourseWriter.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace coursewriter {

namespace {

void putU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

// Lowest byte first: 0x10000 is appended as 00 00 01 00.
void putU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putF32(Bytes& out, float f) { putU32(out, std::bit_cast<uint32_t>(f)); }

Bytes pathHeader(const PathHeader& header) {
  Bytes out(header.magic, header.magic + 4);
  out.push_back(header.recordType);
  out.insert(out.end(), 3, 0);
  putU32(out, header.dataLength);
  putU32(out, header.count);
  out.insert(out.end(), 16, 0);
  return out;
}

Bytes pointPath(const std::vector<PathPoint>& points) {
  PathHeader header;
  header.recordType = 'P';
  header.count = static_cast<uint32_t>(points.size());
  // Sixteen bytes a point, the header not counted: 3 points give 48.
  header.dataLength = header.count * 16;
  Bytes out = pathHeader(header);
  for (const PathPoint& p : points) {
    putF32(out, p.x);
    putF32(out, p.y);
    putF32(out, p.z);
    putF32(out, p.u);
  }
  return out;
}

// pathHeader writes zeros after the record type, so this header is built by hand; it is 32 bytes
// long too. The points' u is dropped.
Bytes particleSidePath(const std::vector<PathPoint>& points) {
  Bytes out = {'P', 'a', 't', 'h', 'P', 0, 1, 1};
  const auto count = static_cast<uint32_t>(points.size());
  putU32(out, 16u * count);
  putU32(out, count);
  const char tag[12] = {'F', 'o', 'r', 'P', 'a', 'r', 't', 'i', 'c', 'l', 'e', 0};
  out.insert(out.end(), tag, tag + 12);
  putU32(out, 0);
  for (const PathPoint& p : points) {
    putF32(out, p.x);
    putF32(out, p.y);
    putF32(out, p.z);
    putF32(out, 0.0f);
  }
  return out;
}

Bytes vertexPath(const std::vector<PathVertex>& vertices) {
  PathHeader header;
  header.recordType = 'V';
  header.count = static_cast<uint32_t>(vertices.size());
  header.dataLength = header.count * 48;
  Bytes out = pathHeader(header);
  for (const PathVertex& v : vertices) {
    for (float f : v) putF32(out, f);
  }
  return out;
}

Bytes cornerFile(const std::vector<Corner>& corners, uint32_t version) {
  return cornerFile(corners, version, static_cast<uint32_t>(corners.size()));
}

Bytes cornerFile(const std::vector<Corner>& corners, uint32_t version, uint32_t count) {
  Bytes out;
  putU32(out, version);
  putU32(out, count);
  for (const Corner& c : corners) {
    putU16(out, c.side);
    // The cast keeps the two's complement bits: -1 is stored as FF FF.
    putU16(out, static_cast<uint16_t>(c.start));
    putU16(out, static_cast<uint16_t>(c.end));
    putU16(out, static_cast<uint16_t>(c.apex));
  }
  return out;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write; its result
  // counts because buffered bytes may fail only then.
  return std::fclose(f) == 0 && whole;
}

}  // namespace coursewriter
