// Archive volumes: turning the stored table into the tree of records, with the checks that
// keep a damaged or hostile table from reaching outside it.
#include <cstring>
#include <vector>

#include "files/FileAccessorADX.h"
#include "files/VolumeXAF.h"
#include "files/XafFormat.h"

namespace gorlan {

namespace {

// A packed member cannot expand to more than this many bytes per stored byte: a code of at
// least 9 bits stands for a string shorter than the dictionary.
constexpr uint64_t kMaxExpansion = 4096;

bool isMemberType(uint32_t kind) {
  const uint32_t type = xaf::recordType(kind);
  return type == xaf::kTypeFile || type == xaf::kTypeInnerFile;
}

// Whether a member's delivered size fits what is stored of it.
bool sizesFit(uint32_t kind, uint32_t size, uint32_t storedSize) {
  if (xaf::compressKind(kind) != 0) return size <= static_cast<uint64_t>(storedSize) * kMaxExpansion;
  // An enciphered member is stored padded to its cipher's block; its first `size` bytes are
  // delivered (the plain copy of the decoder takes the size from a pool that holds the stored
  // size). Fewer stored bytes than delivered would be read from past the member.
  if (xaf::encryptKind(kind) != 0) return storedSize >= size;
  // A member stored plainly is delivered as stored, straight into buffers sized for it: any
  // other size would make the readers write past them.
  return size == storedSize;
}

}  // namespace

bool VolumeXAF::solveRecord_v1() { return solveRecord(xaf::kNameSizeV1); }

bool VolumeXAF::solveRecord_v2() { return solveRecord(xaf::kNameSizeV2); }

bool VolumeXAF::solveRecord(uint32_t nameSize) {
  if (_pHeader == nullptr) return false;
  const xaf::Header h = xaf::readHeader(_pHeader);
  const uint32_t recordSize = nameSize == xaf::kNameSizeV1 ? xaf::kRecordSizeV1 : xaf::kRecordSizeV2;
  if (recordSize != xaf::recordSizeOf(h.version)) return false;
  const uint64_t bytes = xaf::kHeaderSize + static_cast<uint64_t>(h.recordCount) * sizeof(XAF_RECORD);
  if (bytes > UINT32_MAX) return false;
  auto* block = static_cast<unsigned char*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(bytes)));
  if (block == nullptr) return false;
  std::memcpy(block, _pHeader, xaf::kHeaderSize);
  auto* records = reinterpret_cast<XAF_RECORD*>(block + xaf::kHeaderSize);
  if (!buildRecords(_pHeader + xaf::kHeaderSize, recordSize, records)) {
    zuvo::Platform::raw_free(block);
    resetTree();
    return false;
  }
  zuvo::Platform::raw_free(_pHeader);
  _pHeader = block;
  _nHeaderBytes = static_cast<uint32_t>(bytes);
  _pRecords = records;
  return true;
}

bool VolumeXAF::buildRecords(const unsigned char* table, uint32_t recordSize, XAF_RECORD* out) {
  const xaf::Header h = xaf::readHeader(_pHeader);
  const uint32_t n = h.recordCount;
  const uint32_t parts = h.partCount > 1 ? h.partCount : 1;
  auto indexed = [out, n](int32_t i, XAF_RECORD** p) {
    if (i == -1) {
      *p = nullptr;
      return true;
    }
    if (i < 0 || static_cast<uint32_t>(i) >= n) return false;
    *p = out + i;
    return true;
  };
  for (uint32_t i = 0; i < n; ++i) {
    const xaf::TableRecord r = xaf::readRecord(table + static_cast<size_t>(i) * recordSize, recordSize);
    XAF_RECORD& rec = out[i];
    rec = XAF_RECORD{};
    const void* end = std::memchr(r.name, '\0', r.nameSize);
    if (end == nullptr) return false;  // a name must end inside its field
    std::memcpy(rec.szName, r.name, static_cast<const unsigned char*>(end) - r.name);
    if (!indexed(r.parent, &rec.pParent) || !indexed(r.next, &rec.pNext) || !indexed(r.child, &rec.pChild)) {
      return false;
    }
    rec.nKind = r.kind;
    rec.nUserAttribute = r.userAttribute;
    rec.nSize = r.size;
    rec.nStoredSize = r.storedSize;
    rec.nStartBlock = xaf::startBlockOf(r.location);
    rec.pVolume = this;
    if (!isMemberType(r.kind)) continue;
    const uint32_t part = xaf::partOf(r.location);
    if (part >= parts) return false;
    if (part != 0) rec.pVolume = _ppSubVolumes[part - 1];
    if (!sizesFit(r.kind, r.size, r.storedSize)) return false;
  }

  // Link the top level to the root, then walk the tree once: every record is reached at most
  // once (no cycles, no shared chains), nesting stays within kMaxDepth, each reached record's
  // parent is the one whose children it is, and the header's file count covers the members.
  resetTree();
  _pRoot->pChild = out;
  std::vector<unsigned char> seen(n, 0);
  struct Pending {
    XAF_RECORD* first;
    XAF_RECORD* parent;
    uint32_t depth;
  };
  std::vector<Pending> stack;
  stack.push_back({out, _pRoot, 1});
  uint64_t members = 0;
  while (!stack.empty()) {
    const Pending p = stack.back();
    stack.pop_back();
    if (p.depth > kMaxDepth) return false;
    for (XAF_RECORD* r = p.first; r != nullptr; r = r->pNext) {
      const size_t index = static_cast<size_t>(r - out);
      if (seen[index]) return false;
      seen[index] = 1;
      r->pParent = p.parent;
      if (isMemberType(r->nKind)) ++members;
      if (r->pChild != nullptr) stack.push_back({r->pChild, r, p.depth + 1});
    }
  }
  return members <= h.fileCount;
}

bool VolumeXAF::checkMemberRanges() {
  if (_pRecords == nullptr) return false;
  const uint32_t n = headerRecordCount();
  for (uint32_t i = 0; i < n; ++i) {
    const XAF_RECORD& r = _pRecords[i];
    if (!isMemberType(r.nKind)) continue;
    const int32_t fileSectors = r.pVolume->_pAccessor->getSize();
    const uint64_t sectors = (static_cast<uint64_t>(r.nStoredSize) + _nSectorSize - 1) / _nSectorSize;
    if (fileSectors < 0 || r.nStartBlock + sectors > static_cast<uint64_t>(fileSectors)) return false;
  }
  return true;
}

}  // namespace gorlan
