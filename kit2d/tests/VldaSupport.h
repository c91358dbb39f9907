// What the trunk-data tests share: a writer description that uses every record and list of the
// format, and solving an image with its standard output captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit2d/velk_data_format.h"
#include "kit2d/velk_mom_lib.h"
#include "tools/velkwriter/VelkWriter.h"

namespace vlda_test {

using Bytes = std::vector<uint8_t>;
using namespace velkwriter;

// A module record with a block of n words w, w+1, ... and, when nested, a block at word 1.
inline Mom mom(uint32_t id, uint32_t n, bool nested = false) {
  Mom m;
  m.momFlags = 0x5;
  m.momId = id;
  m.controlId = static_cast<int32_t>(id) * 3;
  m.startTime = 1.5f;
  m.endTime = 30.0f;
  for (uint32_t i = 0; i < n; ++i) m.param.words.push_back(id * 100 + i);
  if (nested) {
    Block inner;
    inner.words = {7, floatWord(2.5f), 9};
    m.param.link(1, inner);
  }
  return m;
}

// Trunk 0: two notices and two branches (branch 0 chains to branch 1 and holds two leaf
// controls, the second attached to the first; branch 1 follows branch 0). Trunk 1 has no
// block. Trunk 2 has one empty branch.
inline VldaWriter sampleWriter() {
  VldaWriter w;
  Trunk t0;
  t0.optionParam = 0xA0;
  t0.trunkFlags = 0x261;
  t0.sphereRadius = 12.0f;
  t0.farDistance = 900.0f;
  t0.startDelay = 4.0f;
  t0.endTime = 120.0f;
  t0.notices = {{10.0f, 1, 2}, {20.0f, -3, 4}};
  Branch b0;
  b0.branchFlags = 0x301;
  b0.branchId = 7;
  b0.chains = {{3, 1, 1}};
  b0.repeatNum = 2;
  b0.sortGroup = -4;
  LeafControl lc0;
  lc0.leafFlags = 0x101;
  lc0.leafControlId = 11;
  lc0.resourceType = 8;
  lc0.resources = {{5, true, 3}, {-1, false, 0}};
  lc0.motions = {{2, false, 0}};
  lc0.textures = {{9, false, 0}};
  MomList l0;
  l0.momListId = 0;
  l0.moms = {mom(1, 4), mom(2, 3, true)};
  MomList l1;
  l1.momListId = 5;
  l1.matrixMode = 2;
  l1.nodeIndex = 3;
  l1.moms = {mom(3, 0)};
  lc0.momLists = {l0, l1};
  LeafControl lc1;
  lc1.leafFlags = 0x200;
  lc1.attachIndex = 0;
  lc1.resourceType = 0;
  b0.leafControls = {lc0, lc1};
  Branch b1;
  b1.branchId = 8;
  b1.coordMode = 2;
  b1.coordBranch = 0;
  t0.branches = {b0, b1};
  Trunk t1;
  t1.noBlock = true;
  t1.optionParam = 0xA1;
  Trunk t2;
  t2.optionParam = 0xA2;
  t2.branches = {Branch{}};
  w.trunks = {t0, t1, t2};
  return w;
}

struct Solved {
  _velqHeader header;
  std::string out;
};

// The sample's module kinds as a module table registers them: id 1 reads a block of four
// words, id 2 one of three, id 3 none (no module is ever made of them here).
constexpr uint32_t kSampleBlockBytes[] = {0, 16, 12, 0};
template <uint32_t Id>
unsigned long sampleId() { return Id; }
inline _velkMomBase* noModule(_velkTrunkStatus*, _velkBranchStatus*, _velkLeafStatus*) { return nullptr; }
inline const VelkMomServer* sampleBlocks() {
  static VelkMomServer* server = [] {
    auto* s = new VelkMomServer;
    s->AttachMomentum(noModule, sampleId<1>, kSampleBlockBytes[1]);
    s->AttachMomentum(noModule, sampleId<2>, kSampleBlockBytes[2]);
    s->AttachMomentum(noModule, sampleId<3>, kSampleBlockBytes[3]);
    return s;
  }();
  return server;
}

// Solves bytes in place (the header points into them) with the sample's block sizes, with what
// it printed.
inline Solved solve(Bytes& bytes, const VelkMomServer* blocks = sampleBlocks()) {
  testing::internal::CaptureStdout();
  const _velqHeader h = VelkSolveChunkVLDA(bytes.empty() ? nullptr : QetChunkOf(bytes.data()),
                                           static_cast<uint32_t>(bytes.size()), blocks);
  return Solved{h, testing::internal::GetCapturedStdout()};
}

inline uint32_t word(const Bytes& b, uint32_t at) { return QetLoadU32(b.data() + at); }
inline void setWord(Bytes& b, uint32_t at, uint32_t v) { QetStoreU32(b.data() + at, v); }

}  // namespace vlda_test
