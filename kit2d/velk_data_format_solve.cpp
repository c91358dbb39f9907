// Solving a VLDA image: the header's checks, the POF0 walk, and the walk over the whole record
// graph that lets every later reader trust it.
//
// The graph walk visits every table and record once: a trunk record, branch, leaf control or
// momentum list reached again through a shared table is marked and not walked again (only
// the indices that depend on the table it is reached through are checked again), so the walk
// stays linear in the image however its tables are shared.
#include <cstdint>
#include <vector>

#include "kit2d/velk_data_format.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_report.h"

namespace {

constexpr uint16_t kEndianLE = 0x454C;  // "LE"
constexpr uint16_t kEndianBE = 0x4542;  // "BE"

// The records whose subtrees are walked once.
enum Kind { kTrunkRecord, kBranch, kLeafControl, kMomList, kKinds };

class GraphWalk {
public:
  GraphWalk(const uint8_t* image, uint32_t bytes, const VelkMomServer* blocks, const char* source)
      : _p(image), _bytes(bytes), _blocks(blocks), _source(source) {
    for (auto& marks : _seen) marks.assign(bytes / 4 / 64 + 1, 0);
  }

  bool walk() {
    const uint32_t trunks = word(20);
    if (!inside(_velqHeader::kSize, uint64_t{trunks} * _velqHeader::kTrunkEntrySize)) return outside("trunk table");
    for (uint32_t t = 0; t < trunks; ++t) {
      const uint32_t block = word(_velqHeader::kSize + _velqHeader::kTrunkEntrySize * t);
      if (block == 0) continue;  // a trunk entry without data
      if (!record(block, 12, "trunk block")) return false;
      const uint64_t at = uint64_t{block} + word(block + 8);
      if (at > UINT32_MAX) return outside("trunk record");
      if (!record(static_cast<uint32_t>(at), _velqTrunkControl::kSize, "trunk record")) return false;
      if (!trunk(static_cast<uint32_t>(at))) return false;
    }
    return true;
  }

private:
  uint32_t word(uint64_t at) const { return QetLoadU32(_p + at); }
  bool inside(uint64_t at, uint64_t n) const { return at <= _bytes && n <= _bytes - at; }

  bool fail(const char* what, const char* how) const {
    VelkReport(_source, "[Velk][Err]VLDA %s %s.", what, how);
    return false;
  }
  bool outside(const char* what) const { return fail(what, "lies outside the data"); }

  // The `size` bytes of a record at `at`: named, on a word boundary, inside the image.
  bool record(uint32_t at, uint64_t size, const char* what) const {
    if (at == 0) return fail(what, "is missing");
    if (at % 4 != 0) return fail(what, "is not on a 4-byte boundary");
    return inside(at, size) ? true : outside(what);
  }

  // A table of `count` offsets named by the field at `field`; nothing to check when empty.
  bool table(uint32_t field, uint32_t count, const char* what, uint32_t* at) const {
    *at = word(field);
    return count == 0 || record(*at, uint64_t{count} * 4, what);
  }

  // True the first time a record of that kind is met at `at`.
  bool first(Kind kind, uint32_t at) {
    uint64_t& marks = _seen[kind][at / 4 / 64];
    const uint64_t bit = uint64_t{1} << (at / 4 % 64);
    const bool fresh = (marks & bit) == 0;
    marks |= bit;
    return fresh;
  }

  bool names(uint32_t index, uint32_t count, const char* what, const char* record) const {
    if (index < count) return true;
    VelkReport(_source, "[Velk][Err]VLDA %s %u names no %s.", what, index, record);
    return false;
  }

  bool trunk(uint32_t at) {
    if (!first(kTrunkRecord, at)) return true;
    uint32_t notices = 0;
    const uint32_t noticeNum = word(at + 28);
    if (!table(at + 32, noticeNum, "notice table", &notices)) return false;
    for (uint32_t i = 0; i < noticeNum; ++i) {
      if (!record(word(notices + uint64_t{4} * i), _velqTrunkNotice::kSize, "notice")) return false;
    }
    uint32_t branches = 0;
    const uint32_t branchNum = word(at + 36);
    if (!table(at + 40, branchNum, "branch table", &branches)) return false;
    for (uint32_t i = 0; i < branchNum; ++i) {
      if (!branch(word(branches + uint64_t{4} * i), branchNum)) return false;
    }
    return true;
  }

  // A branch of a trunk with branchNum branches: its chain targets and (following a branch)
  // its coordinate branch must name one of them.
  bool branch(uint32_t at, uint32_t branchNum) {
    if (!record(at, _velqBranchControl::kSize, "branch")) return false;
    const bool fresh = first(kBranch, at);
    uint32_t chains = 0;
    const uint32_t chainNum = word(at + 48);
    if (fresh && !table(at + 52, chainNum, "chain table", &chains)) return false;
    chains = word(at + 52);
    for (uint32_t i = 0; i < chainNum; ++i) {
      const uint32_t chain = word(chains + uint64_t{4} * i);
      if (fresh && !record(chain, _velqBranchChain::kSize, "chain")) return false;
      if (!names(word(chain + 8), branchNum, "chain target", "branch")) return false;
    }
    if (word(at + 24) == 2 && !names(word(at + 28), branchNum, "coordinate branch", "branch")) return false;
    if (!fresh) return true;
    uint32_t leaves = 0;
    const uint32_t leafControlNum = word(at + 64);
    if (!table(at + 68, leafControlNum, "leaf-control table", &leaves)) return false;
    for (uint32_t i = 0; i < leafControlNum; ++i) {
      if (!leafControl(word(leaves + uint64_t{4} * i), leafControlNum)) return false;
    }
    return true;
  }

  // A leaf control of a branch with leafControlNum of them: one that attaches its object
  // names another of them.
  bool leafControl(uint32_t at, uint32_t leafControlNum) {
    if (!record(at, _velqLeafControl::kSize, "leaf control")) return false;
    if ((word(at) & 0x200) != 0 && !names(word(at + 104), leafControlNum, "attach index", "leaf control")) {
      return false;
    }
    if (!first(kLeafControl, at)) return true;
    // The resource, motion, morph-motion and texture lists.
    for (uint32_t list = 132; list <= 156; list += 8) {
      uint32_t refs = 0;
      const uint32_t n = word(at + list);
      if (!table(at + list + 4, n, "resource list", &refs)) return false;
      for (uint32_t i = 0; i < n; ++i) {
        if (!record(word(refs + uint64_t{4} * i), _velqResourceRef::kSize, "resource reference")) return false;
      }
    }
    uint32_t lists = 0;
    const uint32_t momListNum = word(at + 180);
    if (!table(at + 184, momListNum, "momentum-list table", &lists)) return false;
    for (uint32_t i = 0; i < momListNum; ++i) {
      if (!momList(word(lists + uint64_t{4} * i))) return false;
    }
    return true;
  }

  bool momList(uint32_t at) {
    if (!record(at, _velqMomList::kSize, "momentum list")) return false;
    if (!first(kMomList, at)) return true;
    uint32_t moms = 0;
    const uint32_t momNum = word(at + 20);
    if (!table(at + 24, momNum, "module table", &moms)) return false;
    for (uint32_t i = 0; i < momNum; ++i) {
      const uint32_t mom = word(moms + uint64_t{4} * i);
      if (!record(mom, _velqMom::kSize, "module record")) return false;
      // The block is what the module kind's layout reads; a record without one (offset 0)
      // makes an inert module, and an id the server does not know makes no module at all.
      const uint32_t param = word(mom + 24);
      const uint32_t blockBytes = VelkMomBlockBytes(_blocks, word(mom + 4));
      if (param != 0 && blockBytes != 0 && !record(param, blockBytes, "parameter block")) return false;
    }
    return true;
  }

  const uint8_t* _p;
  uint32_t _bytes;
  const VelkMomServer* _blocks;
  const char* _source;
  std::vector<uint64_t> _seen[kKinds];
};

// The checks of a chunk that does not carry the relocated flag: data type and endian tag,
// version, the POF0 table.
bool checkHeader(QetChunk* chunk, uint32_t bytes, const uint8_t* p, const char* source) {
  const uint8_t dataType = p[28];
  const uint16_t endian = static_cast<uint16_t>(p[29] | p[30] << 8);
  if (dataType == '2' && endian != kEndianLE && endian != kEndianBE) {
    VelkReport(source, "[Velk][Err]VLDA(Velostra Native Data) Unknown Endian.");
    return false;
  }
  if (dataType == 'd') {
    VelkReport(source, "[Velk][Err]VLDA(Velostra Native Data) Data Type is incorrect (must be 32-bit data).");
    return false;
  }
  const uint32_t version = QetLoadU32(p + kQetChunkVersionAt);
  if (version != _velqHeader::kVersion) {
    VelkReportVersion(source, "VLDA", "Velostra Native Data", version);
    return false;
  }
  QetChunk* table = nullptr;
  if (!QetChunkFindPOF0(chunk, bytes, &table)) {
    VelkReport(source, "[Velk][Err]Not found POF0.");
    return false;
  }
  // The stored words are read in the machine's order whatever the endian tag says.
  if (QetPOF0_ManualInitialize(chunk, table, 0, bytes) == 0) {
    VelkReport(source, "[Velk][Err]VLDA POF0 table is broken.");
    return false;
  }
  return true;
}

}  // namespace

_velqHeader VelkSolveChunkVLDA(QetChunk* chunk, uint32_t bytes) {
  return VelkSolveChunkVLDA(chunk, bytes, _velkGetDefaultMomentumServer());
}

_velqHeader VelkSolveChunkVLDA(QetChunk* chunk, uint32_t bytes, const VelkMomServer* blocks, const char* source) {
  if (chunk == nullptr) {
    VelkReport(source, "[Velk][Err]VLDA chunk is NULL.");
    return _velqHeader();
  }
  uint8_t* p = QetChunkBytes(chunk);
  if (bytes < 4 || QetLoadU32(p) != _velqHeader::kTag) {
    VelkReport(source, "[Velk][Err]VLDA is wrong.");
    return _velqHeader();
  }
  if (bytes < _velqHeader::kSize) {
    VelkReport(source, "[Velk][Err]VLDA header lies outside the data.");
    return _velqHeader();
  }
  // A chunk solved before passes without its header's checks; its graph is walked again,
  // which changes nothing.
  const bool solved = (p[13] & 1) != 0;
  if (!solved && !checkHeader(chunk, bytes, p, source)) return _velqHeader();
  // The flag is set before the walk, so that the walk sees the bytes the readers will see
  // (a table may lie over the flags word), and taken back when the walk refuses.
  const uint8_t flags[2] = {p[12], p[13]};
  if (!solved) {
    p[12] = 0x00;
    p[13] = 0x01;
  }
  if (!GraphWalk(p, bytes, blocks, source).walk()) {
    p[12] = flags[0];
    p[13] = flags[1];
    return _velqHeader();
  }
  return _velqHeader(p, bytes);
}
