// What the kit's trunk benchmarks share: a trunk started over a writer's image with a module
// server and run one frame (every leaf emitted, the modules' windows open), and its leaves.
#pragma once

#include <cstdint>
#include <vector>

#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelkWriter.h"

// The module of branch 0's first leaf of list 0, as M; null when the trunk made none or it is
// another class.
template <class M>
M* firstLeafModule(const VelkTrunk& trunk) {
  const _velkBranch* branch = trunk._ppBranch != nullptr ? trunk._ppBranch[0] : nullptr;
  if (branch == nullptr || branch->status.ppLeafList == nullptr) return nullptr;
  const _velkLeaf* l = branch->status.ppLeafList[0];
  return l != nullptr ? dynamic_cast<M*>(l->status.pMomentum) : nullptr;
}

class KitBenchTrunk {
public:
  KitBenchTrunk(const velkwriter::VldaWriter& w, VelkMomServer* server)
      : image_(w.write().bytes), inst_(QetChunkOf(image_.data()), static_cast<uint32_t>(image_.size()), false) {
    trunk.Start(&inst_, 0, nullptr, server, nullptr);
    trunk.ServerExec(1.0f);
    trunk.ServerPostExec();
  }

  // Every branch's leaves of list 0, branch by branch.
  std::vector<_velkLeaf*> leaves() const {
    std::vector<_velkLeaf*> out;
    for (uint32_t n = 0; n < trunk._branchNum; ++n) {
      for (_velkLeaf* l = trunk._ppBranch[n]->status.ppLeafList[0]; l != nullptr; l = l->status.pNext) out.push_back(l);
    }
    return out;
  }

private:
  velkwriter::Bytes image_;
  VelkDataInst inst_;

public:
  VelkTrunk trunk{1.0f};
};
