// The edge file's bytes, little-endian, part by part.
#include "tools/mkcharacter/EdgeFileWriter.h"

#include <cstring>

namespace mkcharacter {

namespace {

// Flattens an edge description into one growing byte vector: records, then vertex arrays, then
// index tables, each list led by its 32-bit count. Nothing is padded or aligned, so the order of
// the calls is itself the layout.
struct Out {
  std::vector<uint8_t> bytes;
  void u16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f32(float f) {
    // Takes the float's bit pattern, not its converted value: 1.0f goes out as 00 00 80 3F.
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    u32(v);
  }
  void text(const std::string& s) {
    // The length counts bytes without a terminator; an empty name is four zero bytes.
    u32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
};

}  // namespace

std::vector<uint8_t> edgeFileBytes(const EdgeFileDesc& desc) {
  Out out;
  out.u32(static_cast<uint32_t>(desc.records.size()));
  for (const EdgeRecordDesc& r : desc.records) {
    out.text(r.name);
    out.u32(r.geometryIndex);
    // Only 16 bits wide between two 32-bit fields, so a record named "body" takes 8 + 4 + 2 + 4 =
    // 18 bytes.
    out.u16(r.firstVertex);
    out.u32(r.vertexNumber);
  }
  out.u32(static_cast<uint32_t>(desc.arrays.size()));
  for (const std::vector<EdgeVertex>& array : desc.arrays) {
    out.u32(static_cast<uint32_t>(array.size()));
    for (const EdgeVertex& v : array) {
      // A vertex is 18 floats and 4 words, 88 bytes.
      for (const auto& vector : v.vector) {
        for (const float f : vector) out.f32(f);
      }
      for (const uint32_t w : v.word) out.u32(w);
    }
  }
  out.u32(static_cast<uint32_t>(desc.tables.size()));
  for (const EdgeTableDesc& t : desc.tables) {
    out.text(t.name);
    out.u32(static_cast<uint32_t>(t.indices.size()));
    for (const uint16_t i : t.indices) out.u16(i);
    out.u32(static_cast<uint32_t>(t.groupSizes.size()));
    for (const uint32_t g : t.groupSizes) out.u32(g);
  }
  return out.bytes;
}

}  // namespace mkcharacter
