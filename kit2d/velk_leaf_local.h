// The leaf's steps that run for every module of every leaf every frame, shared by its units
// and kept inline there.
#pragma once

#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_trunk.h"

inline float _velkLeaf::_leafStep() const {
  const float step = status.pTrunkStatus != nullptr ? status.pTrunkStatus->frameStep : 0.0f;
  return (status.flags & kVelkLeafTimeRate) != 0 ? step * status.localTimeRate : step;
}

inline float _velkLeaf::_moduleStep(const _velqMom& record, float leafStep) const {
  if (record && (record.momFlags() & kVelkMomRecordBaseStep) != 0 && status.pTrunkStatus != nullptr) {
    return status.pTrunkStatus->baseStep;
  }
  return leafStep;
}

inline void _velkLeaf::_selectMom(const _velkMomBase* module) const {
  VelkDataInst* inst = status.pDataInst;
  if (inst == nullptr) return;
  // The module's own record, which it took from this cursor when it was made: the record
  // SetCurrentMomData would find by list and number, without the search. A callback that
  // steered a trunk meanwhile may have moved the leaf-control cursor: it names this leaf's.
  if (!(inst->_pLeafControl == status.pLeafControl)) inst->_pLeafControl = status.pLeafControl;
  inst->_pMomData = module->_pMomRecord;
}
