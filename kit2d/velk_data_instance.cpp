// The data instance as a whole: construction over the trunk data, the cursors and queries over
// it, and destruction.
#include "kit2d/velk_data_instance.h"

#include <cstdlib>

#include "kit2d/velk_mom_lib.h"

// Static, so one setting serves every instance; _deserializeAnonymous reads it each time it builds
// a new camera.
bool VelkDataInst::_bAutoAttachCamera = true;

namespace {

// A list id whose low 32 bits are all set, as -1 gives, selects the first list instead of being
// looked up as an id.
constexpr uint32_t kFirstList = 0xFFFFFFFFu;

}  // namespace

// The trunk control is read out of the solved header, so the header has to come first. The slot
// tables stay null until the first AttachResource sizes them.
VelkDataInst::VelkDataInst(QetChunk* trunkData, uint32_t bytes, bool asyncLoad, const char* source) {
  _pHeader = VelkSolveChunkVLDA(trunkData, bytes, _velkGetDefaultMomentumServer(), source);
  _pTrunkData = VelkGetTrunkData(&_pHeader, 0);
  _state = kStateAttaching;
  _flags = 0;
  _bAsyncLoad = asyncLoad;
}

VelkDataInst::~VelkDataInst() {
  // Objects built before an error are released too: in error a detach only empties a slot,
  // which would leave them behind for good.
  _flags &= ~kVelkFlagError;
  // Each detach searches the tables for another slot with the same object, so the tables may be
  // freed only after the whole loop.
  for (uint32_t i = 0; i < _resourceNum; ++i) _detachResource(i);
  _freeTables();
}

void VelkDataInst::_freeTables() {
  std::free(_ppResource);
  std::free(_pResourceType);
  std::free(_pAttachNo);
  std::free(_pVirtualId);
  std::free(_pResourceFlag);
  _ppResource = nullptr;
  _pResourceType = nullptr;
  _pAttachNo = nullptr;
  _pVirtualId = nullptr;
  _pResourceFlag = nullptr;
  // With no slots left, _slotOf treats every number as an empty slot, and a null _ppResource lets
  // AttachResource size the tables again.
  _resourceNum = 0;
}

// ---- Cursors ----

int VelkDataInst::SetCurrentTrunkData(unsigned long n) {
  const uint32_t index = static_cast<uint32_t>(n);
  if (index >= VelkGetTrunkNum(&_pHeader)) return 0;
  // The lower cursors belong to the old trunk record. They are dropped together, so that a leaf or
  // record of one trunk is never read under another.
  _pBranchData = _velqBranchControl();
  _pLeafControl = _velqLeafControl();
  _pMomData = _velqMom();
  _pTrunkData = VelkGetTrunkData(&_pHeader, index);
  return 1;
}

int VelkDataInst::SetCurrentBranchData(unsigned long n) {
  if (!_pTrunkData) return 0;
  const uint32_t index = static_cast<uint32_t>(n);
  if (index >= _pTrunkData.branchNum()) return 0;
  // The new view is tested before a cursor changes, so a refused call leaves the earlier position
  // usable.
  _velqBranchControl branch = _pTrunkData.branch(index);
  if (!branch) return 0;
  _pLeafControl = _velqLeafControl();
  _pMomData = _velqMom();
  _pBranchData = branch;
  return 1;
}

int VelkDataInst::SetCurrentLeafData(unsigned long n) {
  if (!_pBranchData) return 0;
  const uint32_t index = static_cast<uint32_t>(n);
  if (index >= _pBranchData.leafControlNum()) return 0;
  _velqLeafControl leaf = _pBranchData.leafControl(index);
  if (!leaf) return 0;
  _pMomData = _velqMom();
  _pLeafControl = leaf;
  return 1;
}

_velqMomList VelkDataInst::_findMomList(unsigned long listId) const {
  if (!_pLeafControl) return _velqMomList();
  const uint32_t lists = _pLeafControl.momListNum();
  if (lists == 0) return _velqMomList();
  uint32_t wanted = static_cast<uint32_t>(listId);
  // The request for the first list becomes a search by that list's id. With ids 7, 9, 7 the wanted
  // id is 7 and list 0 is returned.
  if (wanted == kFirstList) {
    _velqMomList first = _pLeafControl.momList(0);
    if (!first) return _velqMomList();
    wanted = static_cast<uint32_t>(first.momListId());
  }
  for (uint32_t i = 0; i < lists; ++i) {
    _velqMomList list = _pLeafControl.momList(i);
    if (list && static_cast<uint32_t>(list.momListId()) == wanted) return list;
  }
  return _velqMomList();
}

int VelkDataInst::SetCurrentMomData(unsigned long listId, unsigned long n) {
  _velqMomList list = _findMomList(listId);
  if (!list) return 0;
  const uint32_t index = static_cast<uint32_t>(n);
  if (index >= list.momNum()) return 0;
  _velqMom mom = list.mom(index);
  if (!mom) return 0;
  _pMomData = mom;
  return 1;
}

// ---- Queries ----

uint32_t VelkDataInst::GetTrunkDataNum() const { return VelkGetTrunkNum(&_pHeader); }

int VelkDataInst::CheckExistTrunkData(unsigned long n) const {
  return static_cast<uint32_t>(n) < GetTrunkDataNum() ? 1 : 0;
}

uint32_t VelkDataInst::GetOptionParam(unsigned long n) const {
  return VelkGetTrunkParam(&_pHeader, static_cast<uint32_t>(n));
}

uint32_t VelkDataInst::GetMomNum(unsigned long listId) const {
  _velqMomList list = _findMomList(listId);
  return list ? list.momNum() : 0;
}

_velqMomList VelkDataInst::GetMomlist(long listId) const { return _findMomList(static_cast<unsigned long>(listId)); }

int VelkDataInst::searchMomentumListID(const _velqMom& record, long* listId) const {
  if (!record || !_pLeafControl) return 0;
  const uint32_t lists = _pLeafControl.momListNum();
  for (uint32_t i = 0; i < lists; ++i) {
    _velqMomList list = _pLeafControl.momList(i);
    if (!list) continue;
    const uint32_t moms = list.momNum();
    for (uint32_t m = 0; m < moms; ++m) {
      // The first match ends both loops, so a record found in two lists reports the id of the
      // earlier one.
      if (list.mom(m) == record) {
        if (listId != nullptr) *listId = list.momListId();
        return 1;
      }
    }
  }
  return 0;
}
