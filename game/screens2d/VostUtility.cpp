#include "game/screens2d/VostUtility.h"

#include "kit2d/velk_data_instance.h"

namespace {

// fn(record) for every module record of the instance. Counts come from the data: a walk stops
// at the first entry that does not lie inside the image, so a stored count past the image
// costs nothing.
template <class Fn>
int32_t walk(VelkDataInst* inst, Fn fn) {
  if (inst == nullptr) return 0;
  const uint32_t trunks = inst->GetTrunkDataNum();
  for (uint32_t t = 0; t < trunks; ++t) {
    if (inst->SetCurrentTrunkData(t) == 0) break;
    const _velqTrunkControl trunk = inst->_pTrunkData;
    for (uint32_t b = 0; b < trunk.branchNum(); ++b) {
      if (inst->SetCurrentBranchData(b) == 0) break;
      const _velqBranchControl branch = inst->_pBranchData;
      for (uint32_t l = 0; l < branch.leafControlNum(); ++l) {
        if (inst->SetCurrentLeafData(l) == 0) break;
        const _velqLeafControl leaf = inst->_pLeafControl;
        for (uint32_t i = 0; i < leaf.momListNum(); ++i) {
          const _velqMomList list = leaf.momList(i);
          if (!list) break;
          for (uint32_t m = 0; m < list.momNum(); ++m) {
            const _velqMom record = list.mom(m);
            if (!record) break;
            fn(record);
          }
        }
      }
    }
  }
  return static_cast<int32_t>(trunks);
}

}  // namespace

int32_t cVostUtility::enumVelqMom(VelkDataInst* inst, int32_t key, VelqMomSet& out) {
  return walk(inst, [&](const _velqMom& r) {
    if (r.controlId() == key) out.insert(r);
  });
}

int32_t cVostUtility::enumVelqMomByMomID(VelkDataInst* inst, int32_t id, VelqMomSet& out) {
  return walk(inst, [&](const _velqMom& r) {
    if (r.momId() == static_cast<uint32_t>(id)) out.insert(r);
  });
}
