// The project's one archive writer (the file tests, benchmarks, fuzz corpora and tools/mkxaf
// use it), written from the stored format: a 256-byte header, the
// record table (96-byte records for major version 1, 176-byte ones from version 2), members
// from block boundaries, and for split archives part files that begin with "xafs" and their
// number. Records are numbered in the order they are added; the first must be top-level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/tests/TempDir.h"

namespace xafwriter {

using Bytes = std::vector<unsigned char>;

class XafWriter {
public:
  struct Options {
    uint16_t major = 2;
    uint16_t minor = 0;
    bool bigEndian = false;
    uint32_t partCount = 0;
    uint32_t blockSize = 2048;
  };

  XafWriter();
  explicit XafWriter(Options options);

  // parent -1 is the top level; each returns the new record's index.
  int directory(int parent, const std::string& name);
  int file(int parent, const std::string& name, const Bytes& content, uint32_t part = 0);
  // A member stored as `stored` and delivered as `size` bytes.
  int packed(int parent, const std::string& name, const Bytes& stored, uint32_t size, uint32_t compressKind,
             uint32_t encryptKind = 0, uint32_t part = 0);
  // An inner file: the first child of `parent`, standing in for it in lookups.
  int innerFile(int parent, const std::string& name, const Bytes& content);
  // A record of any type, without stored bytes.
  int record(int parent, const std::string& name, uint32_t type);
  void setUserAttribute(int index, uint32_t value) { entries_[static_cast<size_t>(index)].userAttribute = value; }

  // [0] the main file, [k] part file k.
  std::vector<Bytes> build() const;
  // Writes the main file as `name` (and its parts beside it) into `dir`; returns its path.
  std::string writeTo(const vantortest::TempDir& dir, const std::string& name) const;
  // Writes the main file to path (and its parts beside it), making its folder; false when a
  // file could not be written whole.
  bool writeFile(const std::string& path) const;

  uint32_t recordSize() const { return options_.major >= 2 ? 176u : 96u; }
  size_t recordOffset(int index) const { return 256 + static_cast<size_t>(index) * recordSize(); }
  // Where a record's member starts in its file, in blocks (valid after build).
  uint32_t startBlockOf(int index) const;

  // Field writers in the archive's byte order, for tests that damage a built archive.
  void put32(Bytes& b, size_t offset, uint32_t v) const;
  void put64(Bytes& b, size_t offset, uint64_t v) const;

  // The path of part k of a main file, by the naming rule of split archives.
  static std::string partPath(const std::string& mainPath, uint32_t k);

private:
  struct Entry {
    std::string name;
    uint32_t type = 0;
    int parent = -1;
    Bytes stored;
    uint32_t size = 0;
    uint32_t compressKind = 0;
    uint32_t encryptKind = 0;
    uint32_t part = 0;
    uint32_t userAttribute = 0;
    bool inner = false;
  };
  int add(Entry e);

  Options options_;
  std::vector<Entry> entries_;
  mutable std::vector<uint32_t> startBlocks_;
};

}  // namespace xafwriter
