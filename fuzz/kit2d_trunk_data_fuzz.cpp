// Fuzzes the trunk-data reader: the bytes are a VLDA image of their own length, solved (and
// solved again, by the relocated flag's short cut), then every getter and every record of
// every trunk is read through the views. A solved image must keep the promises of its walk:
// every entry below a count is a record, every index the walk checks names one, and every
// parameter block of a kind the module table knows lies whole inside the image. The POF0
// walks run on a copy in both forms as well. Records shared through several tables are
// visited once, as the solver visits them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "kit2d/momentum/velm_module_table.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_mom_lib.h"

namespace {

using fuzzcheck::check;

constexpr size_t kMaxInput = 1 << 20;

// What the reads add up to, so that none of them is left out.
volatile uint64_t g_sink = 0;

// The kit's module table as the engine binding registers it: the block sizes the solver
// bounds each module record's block by.
const VelkMomServer& blocks() {
  static VelkMomServer* server = [] {
    auto* s = new VelkMomServer;
    for (const VelmModuleRow& row : kVelmModuleTable) {
      if (row.setUp == nullptr) break;
      s->AttachMomentum(row.setUp, row.getId, row.blockBytes);
    }
    return s;
  }();
  return *server;
}

struct Visit {
  std::set<std::pair<int, uint32_t>> seen;
  uint64_t sink = 0;

  bool first(int kind, const _velqRecord& r) { return seen.insert({kind, r.offset()}).second; }

  void block(const _velqMomParam& p, int depth) {
    check(static_cast<bool>(p) || p.size() == 0);
    for (uint32_t at = 0; at < p.size(); at += 4) {
      sink += p.word(at) + static_cast<uint64_t>(p.wordF32(at) > 0.0f);
      // Any word may be an offset field of the block's layout.
      if (depth < 2 && at < 64) block(p.block(at, 16), depth + 1);
    }
    check(p.word(p.size()) == 0);
  }

  void refs(uint32_t n, _velqResourceRef (_velqLeafControl::*entry)(uint32_t) const, const _velqLeafControl& l) {
    for (uint32_t i = 0; i < n; ++i) {
      const _velqResourceRef r = (l.*entry)(i);
      check(static_cast<bool>(r));
      sink += static_cast<uint32_t>(r.index()) + static_cast<uint32_t>(r.defaultPattern());
    }
    check(!(l.*entry)(n));
  }

  void momList(const _velqMomList& list) {
    check(static_cast<bool>(list));
    if (!first(3, list)) return;
    sink += static_cast<uint32_t>(list.momListId()) + list.matrixMode() + list.keepRotation() +
            static_cast<uint32_t>(list.nodeIndex());
    for (uint32_t i = 0; i < list.momNum(); ++i) {
      const _velqMom m = list.mom(i);
      check(static_cast<bool>(m));
      sink += m.momFlags() + m.momId() + static_cast<uint32_t>(m.controlId()) + m.paramNum();
      sink += static_cast<uint64_t>(m.startTime() < m.endTime());
      // The solver bounded the block by its kind's size in the module table, whatever
      // paramNum says: a block of a registered kind lies inside the image.
      const uint32_t blockBytes = VelkMomBlockBytes(&blocks(), m.momId());
      const _velqMomParam p = m.param(blockBytes);
      if (m.pParam() != 0 && blockBytes != 0) check(p && p.size() == blockBytes);
      if (first(4, m)) block(p, 0);
    }
    check(!list.mom(list.momNum()));
  }

  void leafControl(const _velqLeafControl& l, uint32_t leafControlNum) {
    check(static_cast<bool>(l));
    if ((l.leafFlags() & 0x200) != 0) check(l.attachIndex() < leafControlNum);
    if (!first(2, l)) return;
    sink += l.leafFlags() + static_cast<uint32_t>(l.leafControlId()) + l.inheritRotation() + l.blendMode() +
            l.childCoordMode() + l.childKeepRotation() + static_cast<uint32_t>(l.childNode()) + l.drawKind() +
            l.resourceType() + l.attributeFlags() + (static_cast<uint32_t>(l.noticeA()) ^ static_cast<uint32_t>(l.noticeB()));
    const float reals[] = {l.lifeMin(),     l.lifeMax(),     l.startTime(),  l.interval(),   l.emitTime(),
                           l.chance(),      l.makeMin(),     l.makeMax(),    l.nearDistance(), l.farDistance(),
                           l.farChance(),   l.farMakeMin(),  l.farMakeMax(), l.sphereRadius(), l.clipNear(),
                           l.clipFar(),     l.quadLeft(),    l.quadBottom(), l.quadRight(),  l.quadTop()};
    for (float f : reals) sink += static_cast<uint64_t>(f == f);
    refs(l.resourceNum(), &_velqLeafControl::resource, l);
    refs(l.motionNum(), &_velqLeafControl::motion, l);
    refs(l.morphMotionNum(), &_velqLeafControl::morphMotion, l);
    refs(l.textureNum(), &_velqLeafControl::texture, l);
    for (uint32_t i = 0; i < l.momListNum(); ++i) momList(l.momList(i));
    check(!l.momList(l.momListNum()));
  }

  void branch(const _velqBranchControl& b, uint32_t branchNum) {
    check(static_cast<bool>(b));
    for (uint32_t i = 0; i < b.chainNum(); ++i) {
      const _velqBranchChain c = b.chain(i);
      check(static_cast<bool>(c));
      check(c.chainTarget() < branchNum);
      sink += c.chainFlags() + c.chainKeepRotation();
    }
    if (b.coordMode() == 2) check(b.coordBranch() < branchNum);
    if (!first(1, b)) return;
    sink += b.branchFlags() + static_cast<uint32_t>(b.branchId()) + static_cast<uint32_t>(b.coordNode()) +
            b.coordKeepRotation() + static_cast<uint32_t>(b.noticeA()) + static_cast<uint32_t>(b.noticeB()) +
            static_cast<uint32_t>(b.sortGroup()) + static_cast<uint32_t>(b.repeatNum());
    sink += static_cast<uint64_t>(b.sphereRadius() + b.farDistance() + b.startDelay() + b.endTime() > 0.0f);
    for (uint32_t i = 0; i < b.leafControlNum(); ++i) leafControl(b.leafControl(i), b.leafControlNum());
    check(!b.leafControl(b.leafControlNum()));
    check(!b.chain(b.chainNum()));
  }

  void trunk(const _velqTrunkControl& t) {
    if (!first(0, t)) return;
    sink += t.trunkFlags() + static_cast<uint64_t>(t.sphereRadius() + t.farDistance() + t.startDelay() + t.endTime() > 0);
    for (uint32_t i = 0; i < t.noticeNum(); ++i) {
      const _velqTrunkNotice n = t.notice(i);
      check(static_cast<bool>(n));
      sink += static_cast<uint32_t>(n.valueA()) + static_cast<uint32_t>(n.valueB()) + static_cast<uint64_t>(n.time() > 0.0f);
    }
    check(!t.notice(t.noticeNum()));
    for (uint32_t i = 0; i < t.branchNum(); ++i) branch(t.branch(i), t.branchNum());
    check(!t.branch(t.branchNum()));
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The solver's refusals go to standard output; the fuzzer reports on standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::vector<uint8_t> image(data, data + size);
  const auto bytes = static_cast<uint32_t>(size);
  check(VelkVersionCheckVLDA(size != 0 ? QetChunkOf(image.data()) : nullptr, bytes) <= 1);

  // The relocation walks on a copy, in both forms.
  if (size != 0) {
    std::vector<uint8_t> copy = image;
    QetChunk* table = nullptr;
    if (QetChunkFindPOF0(QetChunkOf(copy.data()), bytes, &table)) {
      const std::vector<uint8_t> before = copy;
      const int swapped = QetPOF0_ManualInitialize(QetChunkOf(copy.data()), table, 1, bytes);
      if (swapped == 0) check(copy == before);
      check(QetPOF0_ManualClrAdrInfo(QetChunkOf(copy.data()), table, 1, bytes) == swapped);
    }
  }

  const std::vector<uint8_t> before = image;
  const _velqHeader h = VelkSolveChunkVLDA(size != 0 ? QetChunkOf(image.data()) : nullptr, bytes, &blocks());
  if (!h) {
    check(image == before);
    return 0;
  }
  check((image[13] & 1) != 0);
  Visit visit;
  const uint32_t n = VelkGetTrunkNum(&h);
  for (uint32_t t = 0; t < n; ++t) {
    visit.sink += VelkGetTrunkParam(&h, t);
    const _velqTrunkControl trunk = VelkGetTrunkData(&h, t);
    if (trunk) visit.trunk(trunk);
  }
  check(!VelkGetTrunkData(&h, n));
  check(VelkGetTrunkParam(&h, n) == 0);
  // Solved once, solved again by the short cut, changing nothing.
  const std::vector<uint8_t> solved = image;
  check(static_cast<bool>(VelkSolveChunkVLDA(QetChunkOf(image.data()), bytes, &blocks())));
  check(image == solved);
  g_sink = visit.sink;
  return 0;
}
