// What the tests of the senders, colours, motions, textures, UV, camera and notice modules
// share: the module framework of ModuleSupport.h with the recording module filed under one
// more id (a receiver that logs every value sent to it), a recording message callback, and
// readers of what was sent in a frame.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kit2d/tests/ModuleSupport.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"

namespace module_test {

// The recording module's id in these tests.
constexpr uint32_t kRecorderId = 9000;

struct Message {
  unsigned long code;
  float value;
  long a;
  long b;
};

// Where the recording callback writes (null: nowhere).
inline std::vector<Message>* gMessages = nullptr;
inline void recordMessage(unsigned long code, float value, long a, long b) {
  if (gMessages != nullptr) gMessages->push_back(Message{code, value, a, b});
}

// A recording module with no behaviour: a receiver for senders.
inline Mom recorder() { return moduleOf(kRecorderId, Block{}); }

// One value a receiver was sent: the parameter number and the value.
struct Sent {
  long index;
  float value;
};

class RecordingFramework : public ModuleFramework {
public:
  void SetUp() override {
    ModuleFramework::SetUp();
    kit2dtest::RecordingMomentum::Attach(&server_, {kRecorderId});
    kit2dtest::RecordingMomentum::log = &calls_;
    gMessages = &messages_;
  }
  void TearDown() override {
    ModuleFramework::TearDown();
    kit2dtest::RecordingMomentum::log = nullptr;
    gMessages = nullptr;
  }

  // The trunk with the recording callback set.
  VelkTrunk* startRecorded(const VldaWriter& w, float step = 1.0f) {
    VelkTrunk* t = start(w, step);
    t->SetMessageCallBack(recordMessage);
    return t;
  }
  VelkTrunk* startRecorded(std::vector<Mom> moms, float step = 1.0f) {
    return startRecorded(moduleTrunk({moduleLeaf(std::move(moms))}), step);
  }

  // The trunk of w started with a coordinate object (its branches' 3D object) and, when given,
  // a resource pack attached first; the callback recorded.
  VelkTrunk* startWith(const VldaWriter& w, XolObject3D* coordObject, const Bytes* pack = nullptr,
                       float step = 1.0f) {
    images_.push_back(std::make_unique<Bytes>(w.write().bytes));
    Bytes& image = *images_.back();
    instances_.push_back(
        std::make_unique<VelkDataInst>(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false));
    VelkDataInst* inst = instances_.back().get();
    if (pack != nullptr) {
      packs_.push_back(std::make_unique<Bytes>(*pack));
      EXPECT_NE(inst->AttachResource(QetChunkOf(packs_.back()->data()), static_cast<uint32_t>(pack->size()), 0), 0u);
    }
    trunks_.push_back(std::make_unique<VelkTrunk>(step));
    VelkTrunk* t = trunks_.back().get();
    EXPECT_EQ(t->Start(inst, 0, coordObject, &server_, nullptr), 1);
    t->SetMessageCallBack(recordMessage);
    return t;
  }

  // One frame; what the receivers were sent in it, in order.
  std::vector<Sent> sentIn(VelkTrunk* t, float step = 1.0f) {
    calls_.clear();
    frame(t, step);
    std::vector<Sent> out;
    for (const kit2dtest::MomCall& c : calls_) {
      if (std::string(c.hook) == "Extern") out.push_back(Sent{c.a, c.step});
    }
    return out;
  }
  // The sum sent to parameter 0 in each of n frames.
  std::vector<float> sums(VelkTrunk* t, int n, float step = 1.0f) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      float sum = 0.0f;
      for (const Sent& s : sentIn(t, step)) {
        if (s.index == 0) sum += s.value;
      }
      out.push_back(sum);
    }
    return out;
  }

  std::vector<kit2dtest::MomCall> calls_;
  std::vector<Message> messages_;
  std::vector<std::unique_ptr<Bytes>> packs_;
};

// One leaf control of the kind running the modules, with the resource slots given.
inline LeafControl kindLeaf(uint32_t kind, std::vector<Mom> moms, std::vector<int32_t> resources = {},
                            std::vector<int32_t> textures = {}) {
  LeafControl l = moduleLeaf(std::move(moms));
  l.resourceType = kind;
  for (int32_t slot : resources) l.resources.push_back(ResourceRef{slot, false, 0});
  for (int32_t slot : textures) l.textures.push_back(ResourceRef{slot, false, 0});
  return l;
}

inline void expectValues(const std::vector<float>& got, const std::vector<float>& want, float tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "frame " << i + 1;
}

}  // namespace module_test
