// The edge file read field by field and checked before anything is built from it, and written
// back in the same layout.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/character/ByteCursor.h"
#include "game/character/EdgeResource_local.h"
#include "game/character/VertexArrayEdge.h"
#include "game/renderer/AsyncResource.h"
#include "game/util/FileUtil.h"

using Record = cEdgeResource::sEdgeDisplayList;
using Table = cEdgeResource::sVertexIndexTable;

namespace edge_file {

namespace {

// The smallest a part's entry can be: a record with an empty name, an array without vertices,
// a table without indices or groups.
constexpr uint64_t kMinRecordBytes = 4 + 10;
constexpr uint64_t kMinArrayBytes = 4;
constexpr uint64_t kMinTableBytes = 4 + 4 + 4;

bool readName(cByteCursor& in, std::string* name) {
  uint32_t length = 0;
  const uint8_t* text = nullptr;
  // The string is assigned only after both reads succeed, so a short read leaves the name as it
  // was.
  if (!in.u32(length) || !in.bytes(length, 1, text)) return false;
  // All L bytes are kept, so that the file writes back as it was read; a name with a zero
  // byte inside matches no name it is looked up by.
  name->assign(reinterpret_cast<const char*>(text), length);
  return true;
}

bool readVector(cByteCursor& in, _sSerial::_sVectorStruct3d& v) { return in.f32(v.x) && in.f32(v.y) && in.f32(v.z); }

// Takes the fields in file order, vectors before words. A failed read leaves the vertex partly
// filled, which does no harm because decode then drops every array.
bool readVertex(cByteCursor& in, _sSerial::cVertexEdge& v) {
  for (_sSerial::_sVectorStruct3d& vector : v.vector) {
    if (!readVector(in, vector)) return false;
  }
  for (uint32_t& word : v.word) {
    if (!in.u32(word)) return false;
  }
  return true;
}

bool readRecords(cByteCursor& in, std::vector<Record>* records) {
  uint32_t count = 0;
  // The count passes mayHold before the resize, so a count refused there never sizes the vector.
  if (!in.u32(count) || !in.mayHold(count, kMinRecordBytes)) return false;
  records->resize(count);
  for (Record& r : *records) {
    if (!readName(in, &r.name) || !in.u32(r.geometryIndex) || !in.u16(r.firstVertex) || !in.u32(r.vertexNumber)) {
      return false;
    }
  }
  return true;
}

bool readArrays(cByteCursor& in, std::vector<_sSerial::_sVertexArray*>* arrays) {
  uint32_t count = 0;
  if (!in.u32(count) || !in.mayHold(count, kMinArrayBytes)) return false;
  for (uint32_t a = 0; a < count; ++a) {
    uint32_t n = 0;
    // The same check runs on each array's own vertex count, with kSize bytes to a vertex, before
    // an array object is created for it.
    if (!in.u32(n) || !in.mayHold(n, _sSerial::cVertexEdge::kSize)) return false;
    auto* array =
        static_cast<_sSerial::cVertexArrayEdge*>(_sSerial::cVertexArrayEdge::getClassObject()->_create());
    if (array == nullptr) return false;
    // Handed to the list before it is filled: from here a return of false leaves the array to
    // decode, which unlinks it. Returning between creation and this line would leak a created
    // array.
    arrays->push_back(array);
    array->setVertexNumber(n);
    // The count is read back because the loop below writes n vertices straight into the buffer; an
    // array that did not take the size must not be written to.
    if (array->getVertexNumber() != n) return false;
    auto* v = static_cast<_sSerial::cVertexEdge*>(array->getBuffer());
    for (uint32_t i = 0; i < n; ++i) {
      if (!readVertex(in, v[i])) return false;
    }
  }
  return true;
}

bool readTables(cByteCursor& in, std::vector<Table*>* tables) {
  uint32_t count = 0;
  if (!in.u32(count) || !in.mayHold(count, kMinTableBytes)) return false;
  for (uint32_t t = 0; t < count; ++t) {
    auto* table = new Table;
    // As with the arrays, the list owns the table before anything is read into it, so each early
    // return below leaves it for decode to delete.
    tables->push_back(table);
    uint32_t indices = 0;
    if (!readName(in, &table->name) || !in.u32(indices) || !in.mayHold(indices, 2)) return false;
    table->indices.resize(indices);
    for (uint16_t& i : table->indices) {
      if (!in.u16(i)) return false;
    }
    uint32_t groups = 0;
    if (!in.u32(groups) || !in.mayHold(groups, 4)) return false;
    table->groupSizes.resize(groups);
    for (uint32_t& g : table->groupSizes) {
      if (!in.u32(g)) return false;
    }
  }
  return true;
}

// The invariants the resource and the model build on.
bool consistent(const sContents& c) {
  for (const Record& r : c.records) {
    // This test has to stay first, as the lines below use the index to reach into the arrays.
    if (r.geometryIndex >= c.arrays.size()) return false;
    // Summed in 64 bits: first vertex 65535 plus count 4294967295 would wrap to 65534 in 32 bits
    // and could pass both limits.
    const uint64_t end = uint64_t{r.firstVertex} + r.vertexNumber;
    // The end is exclusive, so 65536 itself is accepted: the last vertex is then 65535, which a
    // 16-bit index can still address.
    if (end > c.arrays[r.geometryIndex]->getVertexNumber() || end > cEdgeResource::kMaxVertexEnd) return false;
  }
  for (const Table* t : c.tables) {
    uint64_t used = 0;
    for (const uint32_t g : t->groupSizes) {
      if (g < cEdgeResource::kMinGroupSize || g > cEdgeResource::kMaxGroupSize) return false;
      used += g;
    }
    // Groups of 4, 3 and 2 use nine indices, so a table of nine or more passes. Indices left over
    // behind the last group are accepted.
    if (used > t->indices.size()) return false;
  }
  return true;
}

// Writes the bytes of numbers in little-endian order.
class cFileOut {
public:
  // The file is borrowed: save opens it and closes it.
  explicit cFileOut(FILE* f) : pFile(f) {}
  void u16(uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    put(b, 2);
  }
  // Shifting instead of copying memory makes the output independent of the machine's byte order:
  // 0x12345678 is written as 78 56 34 12.
  void u32(uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    put(b, 4);
  }
  // Copies the bit pattern instead of converting the value, so the four bytes read for a float are
  // the four written back.
  void f32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void name(const std::string& text) {
    u32(static_cast<uint32_t>(text.size()));
    put(text.data(), text.size());
  }
  bool ok() const { return bWhole; }

private:
  // A short write is remembered, not reported: the calls after it carry on, and bWhole never turns
  // true again, so one ok() at the end covers them all.
  void put(const void* data, size_t n) {
    if (n != 0 && std::fwrite(data, 1, n, pFile) != n) bWhole = false;
  }
  FILE* pFile;
  bool bWhole = true;
};

}  // namespace

// The arrays are reference counted and give up their creation reference, while the tables are
// plain objects and are deleted. Whoever takes them over must empty these lists, or they are
// released a second time here.
sContents::~sContents() {
  for (_sSerial::_sVertexArray* a : arrays) a->unlink();
  for (Table* t : tables) delete t;
}

// Expects an empty out: the arrays and tables are appended, so entries already there would shift
// the positions that geometry indices refer to.
bool decode(const void* data, size_t size, sContents* out) {
  cByteCursor in(data, size);
  const bool read = readRecords(in, &out->records) && readArrays(in, &out->arrays) && readTables(in, &out->tables);
  // The cross checks run only on a file read to its very end, since they rely on all three lists
  // being complete.
  if (read && in.atEnd() && consistent(*out)) return true;
  out->records.clear();
  for (_sSerial::_sVertexArray* a : out->arrays) a->unlink();
  out->arrays.clear();
  for (Table* t : out->tables) delete t;
  out->tables.clear();
  return false;
}

bool load(const char* path, sContents* out) {
  cAsyncBinary binary;
  binary.initialize(path);
  bool decoded = false;
  if (binary.load(true) && binary.getState() == cAsyncResource::kSTATE_COMPLETE) {
    // Decoding copies every value out of the buffer, so the binary can be destroyed right after,
    // whether or not it succeeded.
    decoded = decode(binary.getBuffer(), static_cast<size_t>(binary.getBufferBytes()), out);
  }
  binary.destroy();
  return decoded;
}

int32_t save(const char* path, const std::vector<Record>& records, const std::vector<_sSerial::_sVertexArray*>& arrays,
             const std::vector<Table*>& tables) {
  FILE* f = path != nullptr ? cFileUtil::fopen(path, "wb") : nullptr;
  // A null path ends here too, with the same result as a file that cannot be created.
  if (f == nullptr) return -1;
  cFileOut out(f);
  // Counts, fields and parts follow the exact order of the read functions above; a change on one
  // side needs the same change on the other.
  out.u32(static_cast<uint32_t>(records.size()));
  for (const Record& r : records) {
    out.name(r.name);
    out.u32(r.geometryIndex);
    out.u16(r.firstVertex);
    out.u32(r.vertexNumber);
  }
  out.u32(static_cast<uint32_t>(arrays.size()));
  for (_sSerial::_sVertexArray* a : arrays) {
    const uint32_t n = static_cast<uint32_t>(a->getVertexNumber());
    out.u32(n);
    const auto* v = static_cast<const _sSerial::cVertexEdge*>(a->getBuffer());
    for (uint32_t i = 0; i < n; ++i) {
      for (const _sSerial::_sVectorStruct3d& vector : v[i].vector) {
        out.f32(vector.x);
        out.f32(vector.y);
        out.f32(vector.z);
      }
      for (const uint32_t word : v[i].word) out.u32(word);
    }
  }
  out.u32(static_cast<uint32_t>(tables.size()));
  for (const Table* t : tables) {
    out.name(t->name);
    out.u32(t->getIndexNumber());
    for (const uint16_t i : t->indices) out.u16(i);
    out.u32(t->getGroupNumber());
    for (const uint32_t g : t->groupSizes) out.u32(g);
  }
  // Closing flushes what is still buffered, so a full disk may show up only here. That is why its
  // result counts as much as the writes.
  const int closed = std::fclose(f);
  if (closed != 0) return closed;
  return out.ok() ? 0 : -1;
}

}  // namespace edge_file
