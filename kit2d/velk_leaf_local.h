// The leaf's steps that run for every leaf, and every module of it, every frame: the module
// step and cursor, and the exec and post-exec steps themselves, kept inline in the leaf's units
// and the branch's walks.
#pragma once

#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_std_def.h"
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
  // steered a trunk meanwhile may have moved the leaf-control cursor: it names this leaf's
  // (stored whether or not it moved: a copy costs less than the comparison).
  inst->_pLeafControl = status.pLeafControl;
  inst->_pMomData = module->_pMomRecord;
}

// ---- The exec and post-exec steps (the branch's walks run them for every leaf every frame) ----

[[gnu::always_inline]] inline void _velkLeaf::_serverExecStep(QetMatrix* parent) {
  if ((_flags & (kVelkFlagEnded | kVelkFlagError)) != 0 || !status.pLeafControl) return;
  const _velqLeafControl& r = status.pLeafControl;
  const uint32_t recordFlags = r.leafFlags();
  // The tests use last frame's position: the first frame has none.
  const uint32_t tests = recordFlags & (kVelkLeafRecordXYSkipExec | kVelkLeafRecordXYSkipDraw |
                                        kVelkLeafRecordZSkipExec | kVelkLeafRecordZSkipDraw);
  if ((status.clipFlags & kVelkLeafClipInvalid) == 0) {
    if (tests != 0) {
      if (_clipSkipsExec(recordFlags)) return;
    } else {
      status.clipFlags &= static_cast<uint16_t>(~(kVelkLeafClipXY | kVelkLeafClipZ));
    }
  }

  // The parent's matrix, the one kept by a detached leaf, or the unit; without its rotation
  // (only its translation on the unit) unless the record inherits it.
  const QetMatrix* from = (status.flags & kVelkLeafDetached) == 0 ? parent : status.pDetachMatrix;
  if (from != nullptr && r.inheritRotation() != 0) {
    if (from != &matrix) matrix = *from;
  } else {
    _unrotatedParentMatrix(from);
  }

  if (_momList && _momList.matrixMode() != 0) _applyListMatrix();

  const uint32_t type = r.resourceType();
  _velkTrunkStatus* const trunk = status.pTrunkStatus;
  status.color = trunk != nullptr ? trunk->color : XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  if (type == kVelkLeafLight || type == kVelkLeafQuad) {
    status.uvLeft = 0.0f;
    status.uvTop = 0.0f;
    status.uvRight = 1.0f;
    status.uvBottom = 1.0f;
  } else if (status.pObject != nullptr) {
    _resetObjectUv();
  }
  status.color2 = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  status.work = 0;
  status.flags &= static_cast<uint16_t>(~(kVelkLeafExtraDraw | kVelkLeafColorSet));

  const float leafStep = _leafStep();
  for (_velkMomBase* m = status.pMomentum; m != nullptr; m = m->_pNext) {
    _selectMom(m);
    // The record's flags, read once for the module's step and its window.
    const uint32_t momFlags = m->_pMomRecord ? m->_pMomRecord.momFlags() : 0;
    const float step = (momFlags & kVelkMomRecordBaseStep) != 0 && trunk != nullptr ? trunk->baseStep : leafStep;
    m->_serverExec(&matrix, step, momFlags);
    if (!m->_visible()) break;
  }

  if ((status.flags & kVelkLeafDetached) != 0 && status.pDetachMatrix == nullptr) _keepDetachMatrix(parent);
  if (type == kVelkLeafQuad && status.pBranchStatus != nullptr) ++status.pBranchStatus->quadCount;
}

[[gnu::always_inline]] inline void _velkLeaf::_serverPostExecStep() {
  if ((_flags & (kVelkFlagEnded | kVelkFlagError)) != 0 || !status.pLeafControl) return;
  const float step = _leafStep();
  // The data instance's cursors name a module's record while its hook runs. A module whose class
  // leaves the hook to the base runs nothing: its record is selected only when it is the last,
  // so that the cursors end as a selection of every module leaves them.
  const _velkMomBase* unselected = nullptr;
  for (_velkMomBase* m = status.pMomentum; m != nullptr; m = m->_pNext) {
    if (m->_hasHook(kVelkMomBaseClearExtern)) {
      _selectMom(m);
      m->ClearExternControlParam();
      unselected = nullptr;
    } else {
      unselected = m;
    }
    m->_localTime += _moduleStep(m->_pMomRecord, step);
  }
  if (unselected != nullptr) _selectMom(unselected);
  if (status.counter >= status.pLeafControl.startTime()) status.childAcc += step;
  status.counter += step;
  status.clipFlags &= static_cast<uint16_t>(~kVelkLeafClipInvalid);
  if (status.lifetime > 0.0f && status.counter >= status.lifetime) _flags |= kVelkFlagEnded;
}
