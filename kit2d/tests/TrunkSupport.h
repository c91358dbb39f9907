// What the trunk, branch, leaf and module-base tests share: the render layer's fixture (a
// default scene manager whose packets are read back, its environment and camera), a module
// server with the recording module under the ids the writer images use, a data instance over
// a writer image, the messages the trunk sends, and writer shorthands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelkWriter.h"

namespace trunk_test {

using namespace velkwriter;
using kit2dtest::MomCall;
using kit2dtest::RecordingMomentum;

struct Message {
  unsigned long code;
  float value;
  long a;
  long b;
};

// The ids the recording module is filed under.
inline const std::vector<uint32_t>& recordingIds() {
  static const std::vector<uint32_t> ids = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  return ids;
}

// A recording module record: its window, flags and block words (behaviour first). The module
// reads RecordingMomentum::kBlockBytes; a block cut short by the image's end leaves it inert.
inline Mom rec(uint32_t id, float start = 0.0f, float end = -1.0f, uint32_t flags = 0,
               std::vector<uint32_t> words = {}) {
  Mom m;
  m.momId = id;
  m.momFlags = flags;
  m.controlId = static_cast<int32_t>(id) * 10;
  m.startTime = start;
  m.endTime = end;
  m.param.words = std::move(words);
  return m;
}

// A leaf control of the given kind emitting one leaf at start, with one list (id 0) of the
// modules given.
inline LeafControl leaf(uint32_t type, std::vector<Mom> moms = {}, int32_t id = 0) {
  LeafControl l;
  l.resourceType = type;
  l.leafControlId = id;
  l.inheritRotation = 1;
  MomList list;
  list.momListId = 0;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}

inline Branch branch(std::vector<LeafControl> leaves, uint32_t flags = 0x1, int32_t id = 0) {
  Branch b;
  b.branchFlags = flags;
  b.branchId = id;
  b.leafControls = std::move(leaves);
  return b;
}

inline VldaWriter oneTrunk(std::vector<Branch> branches, Trunk t = Trunk{}) {
  t.branches = std::move(branches);
  VldaWriter w;
  w.trunks = {t};
  return w;
}

class TrunkFramework : public kitrender_test::KitRenderFramework {
public:
  void SetUp() override {
    KitRenderFramework::SetUp();
    RecordingMomentum::log = &log_;
    RecordingMomentum::live = 0;
    RecordingMomentum::Attach(&server_, recordingIds());
    messages().clear();
  }
  void TearDown() override {
    trunks_.clear();
    instance_.reset();
    EXPECT_EQ(RecordingMomentum::live, 0) << "modules outlived their leaves";
    RecordingMomentum::log = nullptr;
    KitRenderFramework::TearDown();
  }

  XolEnv* env() const { return env_; }
  _sCamera& camera() { return defaultCamera_; }

  // Back to no trunk, no instance, empty logs (between the cases of a table).
  void reset() {
    trunks_.clear();
    instance_.reset();
    EXPECT_EQ(RecordingMomentum::live, 0) << "modules outlived their leaves";
    log_.clear();
    messages().clear();
  }
  // A data instance over the writer's image (kept by the fixture).
  VelkDataInst* load(const VldaWriter& writer) {
    image_ = writer.write().bytes;
    instance_ = std::make_unique<VelkDataInst>(QetChunkOf(image_.data()), static_cast<uint32_t>(image_.size()), false);
    return instance_.get();
  }
  // A trunk of step 1 started on trunk 0 of the image with the recording server; the fixture
  // destroys it before the instance.
  VelkTrunk* start(const VldaWriter& writer, bool callback = true, float step = 1.0f) {
    VelkDataInst* inst = load(writer);
    trunks_.push_back(std::make_unique<VelkTrunk>(step));
    VelkTrunk* t = trunks_.back().get();
    if (callback) t->SetMessageCallBack(&TrunkFramework::record);
    EXPECT_EQ(t->Start(inst, 0, nullptr, &server_, nullptr), 1);
    return t;
  }
  static void frame(VelkTrunk* t, float step = 1.0f) {
    t->ServerExec(step);
    t->ServerDraw();
    t->ServerPostExec();
  }

  static std::vector<Message>& messages() {
    static std::vector<Message> m;
    return m;
  }
  static void record(unsigned long code, float value, long a, long b) { messages().push_back({code, value, a, b}); }
  static std::vector<unsigned long> codes() {
    std::vector<unsigned long> c;
    for (const Message& m : messages()) c.push_back(m.code);
    return c;
  }

  // The number of leaves of every list of the branch in slot n (children counted).
  static int leafCount(VelkTrunk* t, uint32_t n) {
    if (t->_ppBranch == nullptr || n >= t->_branchNum || t->_ppBranch[n] == nullptr) return -1;
    const _velkBranch* b = t->_ppBranch[n];
    if (b->status.ppLeafList == nullptr) return 0;
    int count = 0;
    for (uint32_t i = 0; i < b->status.leafControlNum; ++i) {
      for (const _velkLeaf* l = b->status.ppLeafList[i]; l != nullptr; l = l->status.pNext) count += 1 + subtree(l);
    }
    return count;
  }
  static int subtree(const _velkLeaf* l) {
    int count = 0;
    for (const _velkLeaf* c = l->status.pChild; c != nullptr; c = c->status.pNext) count += 1 + subtree(c);
    return count;
  }
  // The calls of one hook name in the log.
  int calls(const char* hook) const {
    int n = 0;
    for (const MomCall& c : log_) n += std::string(c.hook) == hook ? 1 : 0;
    return n;
  }

  VelkMomServer server_;
  std::vector<MomCall> log_;
  Bytes image_;
  std::unique_ptr<VelkDataInst> instance_;
  std::vector<std::unique_ptr<VelkTrunk>> trunks_;
};

}  // namespace trunk_test
