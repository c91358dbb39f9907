// The trunk's branch operations: starting, sleeping, waking and finishing branches, stopping
// and resuming their leaf creation, momentum-list switches, control values, model and texture
// choices, and the look-ups of branches, leaves and their objects.
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_std_def.h"
#include "kit2d/velk_trunk.h"

namespace {

// -1 as the 32-bit word the ids are.
bool isAll(long branchId) { return static_cast<int32_t>(branchId) == -1; }

}  // namespace

// A missing record matches nothing, except under -1, which is answered before the record is read.
// With `all` false, -1 is compared like any other id. Both sides are compared as 32-bit values, so
// only the low half of a 64-bit long counts.
bool VelkTrunk::_matches(uint32_t n, long branchId, bool all) const {
  if (all && isAll(branchId)) return true;
  const _velqBranchControl record = _pTrunkControl.branch(n);
  return record && record.branchId() == static_cast<int32_t>(branchId);
}

int VelkTrunk::StartBranch(long branchId, unsigned long restart) {
  // Past this guard the slot array exists and holds at least one slot, which the loop relies on
  // when it indexes `_ppBranch`.
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0) return 0;
  _selectTrunk();
  int created = 0;
  for (uint32_t n = 0; n < _branchNum; ++n) {
    if (!_matches(n, branchId, true)) continue;
    // The branch cursor has to move before the old branch goes and the new one is built, since
    // both steps may read their record through it.
    _status.pDataInst->SetCurrentBranchData(n);
    if (_ppBranch[n] != nullptr) {
      // Without restart an occupied slot is left alone and does not count as created, so starting
      // a branch that already runs gives 0.
      if (restart == 0) continue;
      _deleteBranch(n);
    }
    _newBranch(n, nullptr);
    // `_newBranch` returns nothing, so the slot is read again: the result reports only slots that
    // are really filled afterwards.
    if (_ppBranch[n] != nullptr) created = 1;
  }
  return created;
}

// The shared visit behind the branch operations. Callers must have checked `_ppBranch`, because it
// is indexed here without a test. With `withBranch` false, `fn` is also called for empty slots and
// has to accept a null branch.
template <class Fn>
int VelkTrunk::_eachMatch(long branchId, bool withBranch, Fn fn) {
  _selectTrunk();
  int found = 0;
  for (uint32_t n = 0; n < _branchNum; ++n) {
    if (!_matches(n, branchId, true) || (withBranch && _ppBranch[n] == nullptr)) continue;
    _status.pDataInst->SetCurrentBranchData(n);
    // Set before `fn` runs, so the result says that a slot was visited, whatever `fn` then did
    // with it.
    found = 1;
    fn(n, _ppBranch[n]);
  }
  return found;
}

// The bit is kept in the branch itself, so an empty slot has nowhere to remember the request. Its
// record still counts as matched, and the result can be 1 although no branch was changed.
int VelkTrunk::StopCreation(long branchId) {
  if (_ppBranch == nullptr || _branchNum == 0) return 0;
  return _eachMatch(branchId, false, [](uint32_t, _velkBranch* b) {
    if (b != nullptr) b->status.state &= ~kVelkBranchStateCreate;
  });
}

int VelkTrunk::ResumeCreation(long branchId) {
  if (_ppBranch == nullptr || _branchNum == 0) return 0;
  const int matched = _eachMatch(branchId, false, [](uint32_t, _velkBranch* b) {
    if (b != nullptr) b->status.state |= kVelkBranchStateCreate;
  });
  return isAll(branchId) ? 1 : matched;
}

int VelkTrunk::SleepBranch(long branchId) {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0) return 0;
  // Only the flag changes; slot and leaves stay as they are, which is why waking the branch needs
  // no more than clearing it. Empty slots are not visited and do not make the result 1.
  return _eachMatch(branchId, true, [](uint32_t, _velkBranch* b) { b->_flags |= kVelkFlagSleeping; });
}

int VelkTrunk::ResumeBranch(long branchId) {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0) return 0;
  return _eachMatch(branchId, true, [](uint32_t, _velkBranch* b) { b->_flags &= ~kVelkFlagSleeping; });
}

// A branch kept alive by its camera leaf was still visited, so 1 does not mean that a branch was
// ended.
int VelkTrunk::FinishBranch(long branchId) {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0) return 0;
  return _eachMatch(branchId, true, [](uint32_t, _velkBranch* branch) {
    // A camera leaf among the first leaves of list 0 keeps the branch running.
    bool camera = false;
    const _velkLeaf* leaf = branch->status.ppLeafList != nullptr && branch->status.leafControlNum > 0
                                ? branch->status.ppLeafList[0]
                                : nullptr;
    // The walk follows `pNext` for at most `leafControlNum` leaves. With 3 leaf controls the first
    // three leaves are examined, and a camera leaf behind them does not hold the branch.
    for (uint32_t m = 0; leaf != nullptr && m < branch->status.leafControlNum && !camera; ++m) {
      camera = leaf->status.pLeafControl && leaf->status.pLeafControl.resourceType() == kVelkLeafCamera;
      leaf = leaf->status.pNext;
    }
    if (!camera) branch->_endForBranchChain();
  });
}

void VelkTrunk::SetCurrentMomlistId(long branchId, unsigned long leafControlId, unsigned long momlistId) {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr) return;
  _selectTrunk();
  // This happens before the visit and does not depend on it: the colour becomes white even when no
  // branch matches. The attribute is stacked before its colour is overwritten, so that order must
  // be kept.
  if (g_pEnv != nullptr && g_pEnv->_pAttribute != nullptr) {
    g_pEnv->_stackAttribute();
    g_pEnv->_pAttribute->color = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  }
  _eachMatch(branchId, true, [&](uint32_t, _velkBranch* b) {
    b->_setCurrentMomlistId(static_cast<uint32_t>(leafControlId), static_cast<uint32_t>(momlistId));
  });
}

// The control id and both values are narrowed to 32 bits on the way to the modules. Where long has
// 64 bits, 4294967297 arrives as 1, so a pointer cannot be passed this way.
void VelkTrunk::SetMomentumControlId(long branchId, long controlId, long a, long b) {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr) return;
  _eachMatch(branchId, true, [&](uint32_t, _velkBranch* branch) {
    branch->_setMomentumControlId(static_cast<int32_t>(controlId), static_cast<int32_t>(a), static_cast<int32_t>(b));
  });
}

// Serves the model and texture choices. The 1 it returns means only that a data instance exists;
// it is also given when no branch or leaf control matched.
template <class Fn>
int VelkTrunk::_eachLeafControl(long branchId, long leafControlId, Fn fn) {
  if (_status.pDataInst == nullptr) return 0;
  _selectTrunk();
  for (uint32_t n = 0; n < _branchNum && _ppBranch != nullptr; ++n) {
    // Passing false for `all` makes -1 an ordinary id here, unlike in `_eachMatch`.
    if (_ppBranch[n] == nullptr || !_matches(n, branchId, false)) continue;
    _status.pDataInst->SetCurrentBranchData(n);
    const _velqBranchControl record = _pTrunkControl.branch(n);
    if (!record) continue;
    for (uint32_t j = 0; j < record.leafControlNum(); ++j) {
      const _velqLeafControl leafControl = record.leafControl(j);
      // The loop goes on after a match, because several leaf controls may share an id. `fn` gets
      // the position, not the id: for controls with ids 7, 9, 7 and a request for 7 it is called
      // with 0 and 2.
      if (leafControl && leafControl.leafControlId() == static_cast<int32_t>(leafControlId)) {
        fn(_ppBranch[n], static_cast<int32_t>(j));
      }
    }
  }
  return 1;
}

int VelkTrunk::ChangeCurrertModel(long branchId, long leafControlId, signed char modelIndex) {
  return _eachLeafControl(branchId, leafControlId,
                          [&](_velkBranch* b, int32_t j) { b->_changeCurrertModel(j, modelIndex); });
}

int VelkTrunk::ChangeCurrertTexture(long branchId, long leafControlId, long textureIndex) {
  return _eachLeafControl(branchId, leafControlId, [&](_velkBranch* b, int32_t j) {
    // The index travels as a signed 8-bit value, so it has to lie between -128 and 127; 200 would
    // arrive as -56.
    b->_changeCurrertTexture(j, static_cast<int8_t>(textureIndex));
  });
}

// Reads the record kept in each branch instead of going through the cursors, so asking leaves the
// data instance's trunk and branch selection untouched.
int VelkTrunk::IsBranchRunning(long branchId) {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0) return 0;
  for (uint32_t n = 0; n < _branchNum; ++n) {
    const _velkBranch* branch = _ppBranch[n];
    if (branch == nullptr || (branch->_flags & kVelkFlagEnded) != 0) continue;
    const _velqBranchControl& record = branch->status.pBranchControl;
    if (!record || record.branchId() != static_cast<int32_t>(branchId)) continue;
    // An end time above 0 is enough by itself: such a branch counts as running even with no live
    // leaves, until its ended flag is set.
    if (branch->_isLeafsRunning() != 0 || record.endTime() > 0.0f) return 1;
    // A zero entry marks a leaf control whose first emission is still due. Without the array
    // nothing is counted as due, and the search moves on to later slots with the same id.
    for (uint32_t j = 0; j < branch->status.leafControlNum && branch->status.pFirstDone != nullptr; ++j) {
      if (branch->status.pFirstDone[j] == 0) return 1;
    }
  }
  return 0;
}

int VelkTrunk::IsEnableRunCounter() {
  if (!_pTrunkControl) return 0;
  // The flag is a negative one: flags of 0x80 give 0 and flags of 0x40 give 1. A trunk without a
  // record also answers 0.
  return (_pTrunkControl.trunkFlags() & kVelkTrunkNoRunCounter) == 0 ? 1 : 0;
}

// ---- Look-ups ----

XolObject3D* VelkTrunk::searchXolObject3D(long branchId, long leafControlId) {
  if (_ppBranch == nullptr) return nullptr;
  _selectTrunk();
  for (uint32_t n = 0; n < _branchNum; ++n) {
    const _velkBranch* branch = _ppBranch[n];
    if (branch == nullptr || branch->status.ppLeafList == nullptr || !_matches(n, branchId, false)) continue;
    _status.pDataInst->SetCurrentBranchData(n);
    const uint32_t steps = branch->status.leafControlNum;
    for (uint32_t list = 0; list < steps; ++list) {
      const _velkLeaf* leaf = branch->status.ppLeafList[list];
      // The step limit bounds the walk through each list to `leafControlNum` leaves, whatever the
      // links look like.
      for (uint32_t s = 0; leaf != nullptr && s < steps; ++s) {
        if (leaf->status.pLeafControl && leaf->status.pLeafControl.leafControlId() == static_cast<int32_t>(leafControlId)) {
          // The first leaf with the id settles the search, even if its object pointer is null;
          // later leaves and branches are then not consulted.
          return leaf->status.pObject;
        }
        // Siblings come first, and a child is entered only from a leaf without a next one. From a
        // leaf having both, the walk goes to the sibling.
        leaf = leaf->status.pNext != nullptr ? leaf->status.pNext : leaf->status.pChild;
      }
    }
  }
  return nullptr;
}

_velkBranch* VelkTrunk::_getBranch(long branchId) {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr) return nullptr;
  _selectTrunk();
  for (uint32_t n = 0; n < _branchNum; ++n) {
    // The first record with the id decides. An empty slot gives null at once, without trying later
    // records that carry the same id.
    if (_matches(n, branchId, false)) return _ppBranch[n];
  }
  return nullptr;
}

XolObject3D* VelkTrunk::_getTopObjectPtr() {
  // Slot 0 is taken by position, whatever its data id, and no cursor is moved. An empty slot 0
  // gives null even when other slots hold branches.
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0 || _ppBranch[0] == nullptr) return nullptr;
  return _ppBranch[0]->_getTopObjectPtr();
}

QetMatrix* VelkTrunk::_getTopMatrixPtr() {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0 || _ppBranch[0] == nullptr) return nullptr;
  return _ppBranch[0]->_getTopMatrixPtr();
}

_velkSprite* VelkTrunk::_getTopSpritePtr() {
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0 || _ppBranch[0] == nullptr) return nullptr;
  return _ppBranch[0]->_getTopSpritePtr();
}

XolObject3D* VelkTrunk::_getObjectPtr(long branchId) {
  // The error and missing-array checks are made by `_getBranch`, so null covers those cases as
  // well as an empty slot.
  const _velkBranch* branch = _getBranch(branchId);
  return branch != nullptr ? branch->_getTopObjectPtr() : nullptr;
}

QetMatrix* VelkTrunk::_getMatrixPtr(long branchId) {
  const _velkBranch* branch = _getBranch(branchId);
  return branch != nullptr ? branch->_getTopMatrixPtr() : nullptr;
}

_velkSprite* VelkTrunk::_getSpritePtr(long branchId) {
  const _velkBranch* branch = _getBranch(branchId);
  return branch != nullptr ? branch->_getTopSpritePtr() : nullptr;
}
