/*
 * Collects archive records in memory and lays them out as the bytes of one main file and any part
 * files. Adding a record only appends an entry; build() then links siblings, places the members on
 * block boundaries and, last, writes the header and record table, which need the block numbers
 * found in the step before. writeTo() and writeFile() both build afresh and differ in where the
 * files go. An entry's parent must be -1 or the index of a record present at build time, and its
 * part must be below the number of files, since both are used as indices unchecked.
 */
#include "tools/xafwriter/XafWriter.h"

#include <cstdio>
#include <filesystem>

#include <cstring>

namespace xafwriter {

XafWriter::XafWriter() : XafWriter(Options{}) {}

XafWriter::XafWriter(Options options) : options_(options) {}

// Entries are never removed or reordered, so the index returned stays valid as a parent and is
// also the record's number in the table.
int XafWriter::add(Entry e) {
  entries_.push_back(std::move(e));
  return static_cast<int>(entries_.size()) - 1;
}

int XafWriter::directory(int parent, const std::string& name) {
  Entry e;
  e.name = name;
  e.type = 0;
  e.parent = parent;
  return add(e);
}

int XafWriter::file(int parent, const std::string& name, const Bytes& content, uint32_t part) {
  Entry e;
  e.name = name;
  e.type = 1;
  e.parent = parent;
  e.stored = content;
  e.size = static_cast<uint32_t>(content.size());
  e.part = part;
  return add(e);
}

// Nothing is compressed or encrypted here: the caller passes bytes already in their stored form,
// and the kinds are only noted in the record.
int XafWriter::packed(int parent, const std::string& name, const Bytes& stored, uint32_t size, uint32_t compressKind,
                       uint32_t encryptKind, uint32_t part) {
  Entry e;
  e.name = name;
  e.type = 1;
  e.parent = parent;
  e.stored = stored;
  e.size = size;
  e.compressKind = compressKind;
  e.encryptKind = encryptKind;
  e.part = part;
  return add(e);
}

int XafWriter::innerFile(int parent, const std::string& name, const Bytes& content) {
  const int i = file(parent, name, content);
  entries_[static_cast<size_t>(i)].type = 2;
  entries_[static_cast<size_t>(i)].inner = true;
  return i;
}

int XafWriter::record(int parent, const std::string& name, uint32_t type) {
  Entry e;
  e.name = name;
  e.type = type;
  e.parent = parent;
  return add(e);
}

// For 0x01020304 the big-endian order stores 01 02 03 04 and the little-endian one 04 03 02 01.
void XafWriter::put32(Bytes& b, size_t offset, uint32_t v) const {
  for (int i = 0; i < 4; ++i) {
    const int shift = options_.bigEndian ? 8 * (3 - i) : 8 * i;
    b[offset + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> shift);
  }
}

void XafWriter::put64(Bytes& b, size_t offset, uint64_t v) const {
  for (int i = 0; i < 8; ++i) {
    const int shift = options_.bigEndian ? 8 * (7 - i) : 8 * i;
    b[offset + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> shift);
  }
}

// Throws std::out_of_range before the first build, and for records added since the last one.
uint32_t XafWriter::startBlockOf(int index) const { return startBlocks_.at(static_cast<size_t>(index)); }

std::vector<Bytes> XafWriter::build() const {
  const uint32_t n = static_cast<uint32_t>(entries_.size());
  const uint32_t bs = options_.blockSize;
  const uint32_t rs = recordSize();
  const uint32_t parts = options_.partCount > 1 ? options_.partCount : 1;

  // Sibling chains in the order added, an inner file first among its siblings.
  std::vector<int> next(n, -1), firstChild(n, -1);
  int firstTop = -1;
  std::vector<int> lastOf(n + 1, -1);  // last child per parent, [n] for the top level
  auto chainOf = [&](int parent) -> int& { return parent < 0 ? firstTop : firstChild[static_cast<size_t>(parent)]; };
  for (uint32_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    const size_t slot = e.parent < 0 ? n : static_cast<size_t>(e.parent);
    if (e.inner) {
      int& head = chainOf(e.parent);
      next[i] = head;
      head = static_cast<int>(i);
      if (lastOf[slot] < 0) lastOf[slot] = static_cast<int>(i);
      continue;
    }
    if (lastOf[slot] < 0) {
      chainOf(e.parent) = static_cast<int>(i);
    } else {
      next[static_cast<size_t>(lastOf[slot])] = static_cast<int>(i);
    }
    lastOf[slot] = static_cast<int>(i);
  }

  std::vector<Bytes> files(parts);
  const uint64_t tableEnd = 256 + static_cast<uint64_t>(n) * rs;
  // Rounds up to whole blocks. With 176-byte records and 2048-byte blocks, 3 records end at 784
  // and need one block, 11 end at 2192 and need two.
  const uint64_t headerBlocks = (tableEnd + bs - 1) / bs;
  files[0].assign(static_cast<size_t>(headerBlocks * bs), 0);
  for (uint32_t k = 1; k < parts; ++k) {
    files[k].assign(bs, 0);
    std::memcpy(files[k].data(), "xafs", 4);
    // The part number is stored low byte first whatever the bigEndian option says.
    for (int i = 0; i < 4; ++i) files[k][4 + static_cast<size_t>(i)] = static_cast<unsigned char>(k >> (8 * i));
  }
  startBlocks_.assign(n, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (e.type != 1 && e.type != 2) continue;
    Bytes& f = files[e.part];
    // Each file's size is a multiple of the block size at this point, so the division is exact. An
    // empty member adds no block and shares its start with the member that follows in that file.
    startBlocks_[i] = static_cast<uint32_t>(f.size() / bs);
    f.insert(f.end(), e.stored.begin(), e.stored.end());
    f.resize((f.size() + bs - 1) / bs * bs, 0);
  }

  Bytes& h = files[0];
  h[0] = 'x';
  h[1] = 'a';
  h[2] = 'f';
  h[3] = options_.bigEndian ? '1' : '0';
  auto put16 = [&](size_t o, uint16_t v) {
    h[o + (options_.bigEndian ? 0 : 1)] = static_cast<unsigned char>(v >> 8);
    h[o + (options_.bigEndian ? 1 : 0)] = static_cast<unsigned char>(v);
  };
  put16(4, options_.major);
  put16(6, options_.minor);
  uint32_t dirs = 0;
  // Any type other than 1 and 2 counts as a directory, including unusual ones given to record().
  for (const Entry& e : entries_) dirs += e.type == 1 || e.type == 2 ? 0 : 1;
  put32(h, 8, bs);
  put32(h, 12, n);
  put32(h, 16, dirs);
  put32(h, 20, n - dirs);
  put64(h, 24, 0x5A5A);
  put64(h, 32, headerBlocks);
  put64(h, 40, tableEnd);
  put32(h, 176, options_.partCount);
  put32(h, 180, 0);

  for (uint32_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    const size_t r = recordOffset(static_cast<int>(i));
    const size_t nameSize = rs == 96 ? 64 : 128;
    // The rest of the field stays zero. A name that fills it has no terminator, and a longer one
    // is cut.
    std::memcpy(&h[r], e.name.data(), std::min(e.name.size(), nameSize));
    const size_t w = r + nameSize;
    // Type 1 with compression kind 2 and encryption kind 1 gives 0x00010201, so each must fit in 8
    // bits. In the links below, -1 is stored as 0xFFFFFFFF.
    put32(h, w, e.type | (e.compressKind << 8) | (e.encryptKind << 16));
    put32(h, w + 4, static_cast<uint32_t>(e.parent));
    put32(h, w + 8, static_cast<uint32_t>(next[i]));
    put32(h, w + 12, static_cast<uint32_t>(firstChild[i]));
    size_t v = w + 16;
    if (rs == 176) {
      put32(h, v, e.userAttribute);
      v += 4;
    }
    put32(h, v, e.size);
    put32(h, v + 4, static_cast<uint32_t>(e.stored.size()));
    // The part goes in the top byte: block 5 of part 2 is 0x0200000000000005.
    const uint64_t location = startBlocks_[i] | (static_cast<uint64_t>(e.part) << 56);
    put64(h, rs == 96 ? r + 88 : r + 160, location);
  }
  return files;
}

std::string XafWriter::partPath(const std::string& mainPath, uint32_t k) {
  const size_t slash = mainPath.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = mainPath.rfind('.');
  const char letter = static_cast<char>('a' + k);
  // A dot in a folder name doesn't count: "dir.v1/game" becomes "dir.v1/gameb" for part 1, while
  // "data/game.xaf" becomes "data/gameb.xaf".
  if (dot == std::string::npos || dot < nameStart) return mainPath + letter;
  return mainPath.substr(0, dot) + letter + mainPath.substr(dot);
}

std::string XafWriter::writeTo(const vantortest::TempDir& dir, const std::string& name) const {
  const std::vector<Bytes> files = build();
  const std::string main = dir.write(name, files[0]);
  for (uint32_t k = 1; k < files.size(); ++k) {
    const std::string part = partPath(name, k);
    dir.write(part, files[k]);
  }
  return main;
}

bool XafWriter::writeFile(const std::string& path) const {
  const std::vector<Bytes> files = build();
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // An error here is ignored because a missing folder makes fopen fail below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  for (uint32_t k = 0; k < files.size(); ++k) {
    const std::string name = k == 0 ? path : partPath(path, k);
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return false;
    const bool whole = files[k].empty() || std::fwrite(files[k].data(), 1, files[k].size(), f) == files[k].size();
    // fclose comes first in the test so that the file is closed even after a short write; it can
    // also report data that failed to flush. Files finished before a failure stay on disk.
    if (std::fclose(f) != 0 || !whole) return false;
  }
  return true;
}

}  // namespace xafwriter
