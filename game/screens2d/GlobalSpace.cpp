/*
 * Keeps the shared lookup tables of the 2D layer, keyed by the addresses of trunks, branches and
 * leaves. Modules are filed under the control id found at their trunk's cursor, and the same kind
 * of lookup later picks the kept setter calls to replay. The tables store bare pointers and own
 * neither keys nor modules, so entries must be erased before an address is reused. The static
 * operations at the end forward to the current space, if there is one.
 */
#include "game/screens2d/GlobalSpace.h"

#include "game/screens2d/VostSoftCtrlStack.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_trunk.h"

cGlobalSpace* cGlobalSpace::s_pGlobalSpace = nullptr;

namespace {

// The record at the module cursor of the trunk's data instance (null view when none).
_velqMom currentRecord(const _velkTrunkStatus* trunk) {
  if (trunk == nullptr || trunk->pDataInst == nullptr) return _velqMom();
  return trunk->pDataInst->_pMomData;
}

}  // namespace

cGlobalSpace::cGlobalSpace() = default;

cGlobalSpace::~cGlobalSpace() {
  // Uninstalls only itself; a different space installed in the meantime stays.
  if (iVostGlobalSpace::get() == this) iVostGlobalSpace::install(nullptr);
}

cGlobalSpace* cGlobalSpace::create(unsigned long packets) {
  // An existing space is returned as it is, and packets is then ignored.
  if (s_pGlobalSpace != nullptr) return s_pGlobalSpace;
  cGlobalSpace* space = new cGlobalSpace;
  space->slFiledCount = 0;
  // A new space never repeats an earlier one's count: lookups cached in another space's time
  // stay stale.
  static uint32_t spaces = 0;
  // The first space starts at 1,048,576 and the second at 2,097,152, so their counts stay apart
  // while a space sees fewer than 1,048,576 changes.
  space->ulGeneration = ++spaces << 20;
  space->pSoftCtrlStack = new cVostSoftCtrlStack;
  space->pSoftCtrlStack->initialize(packets);
  s_pGlobalSpace = space;
  iVostGlobalSpace::install(space);
  return space;
}

void cGlobalSpace::Finalize() {
  cGlobalSpace* space = s_pGlobalSpace;
  // Cleared before the teardown, so the static operations already find no space while the stack is
  // destroyed.
  s_pGlobalSpace = nullptr;
  if (space == nullptr) return;
  if (space->pSoftCtrlStack != nullptr) {
    space->pSoftCtrlStack->destroy();
    delete space->pSoftCtrlStack;
    space->pSoftCtrlStack = nullptr;
  }
  // The destructor takes the seam down.
  delete space;
}

_velkMomBase* cGlobalSpace::find(const _velkTrunkStatus* trunk, int32_t controlId) const {
  if (trunk == nullptr) return nullptr;
  const auto range = globalMap.equal_range(trunk);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.slControlId == controlId) return it->second.pMomentum;
  }
  return nullptr;
}

// The id comes from the trunk's cursor at this moment, so the cursor must stand on the module's
// record when this is called. Id 0 is filed like any positive one, and filing the same module
// twice makes two entries.
void cGlobalSpace::Insert(_velkTrunkStatus* trunk, _velkMomBase* module) {
  const _velqMom record = currentRecord(trunk);
  if (!record || module == nullptr) return;
  const int32_t id = record.controlId();
  if (id < 0) return;
  globalMap.emplace(trunk, _MomentumStruct{module, id});
  ++slFiledCount;
  ++ulGeneration;
}

// Matches by module pointer and needs no current record, so it works wherever the cursor stands.
// Every entry of the module under this trunk goes, whatever its id.
void cGlobalSpace::Remove(_velkTrunkStatus* trunk, _velkMomBase* module) {
  const auto range = globalMap.equal_range(trunk);
  for (auto it = range.first; it != range.second;) {
    if (it->second.pMomentum == module) {
      // erase returns the next entry; the erased iterator must not be advanced.
      it = globalMap.erase(it);
      --slFiledCount;
      // The generation rises on removal too, while the filed count falls: an insert and its
      // removal leave slFiledCount as it was but ulGeneration 2 higher.
      ++ulGeneration;
    } else {
      ++it;
    }
  }
}

int32_t cGlobalSpace::callbackMakeMomentum(_velkTrunkStatus* trunk, _velkMomBase* /*module*/) {
  // The id is the record at the cursor, not the module's: after a chain has been built that is
  // the chain's last record.
  const _velqMom record = currentRecord(trunk);
  if (!record) return 0;
  const int32_t id = record.controlId();
  if (id < 0) return id;
  if (pSoftCtrlStack == nullptr) return 0;
  return pSoftCtrlStack->executeStack(trunk, id);
}

// Without an entry shaderId is left untouched; it may be null when only the presence matters.
bool cGlobalSpace::findBranchShader(const _velkBranchStatus* branch, int32_t* shaderId) const {
  const auto it = branchMap.find(branch);
  if (it == branchMap.end()) return false;
  if (shaderId != nullptr) *shaderId = it->second;
  return true;
}

void cGlobalSpace::setBranchShader(_velkBranchStatus* branch, int32_t shaderId) { branchMap[branch] = shaderId; }

void cGlobalSpace::eraseBranchShader(const _velkBranchStatus* branch) { branchMap.erase(branch); }

// The pointer leads into the map. It stays valid while other leaves come and go, and ends with
// this leaf's erase or the space itself.
const sDrawParam* cGlobalSpace::findDrawParam(const _velkLeafStatus* leaf) const {
  const auto it = drawParamMap.find(leaf);
  return it == drawParamMap.end() ? nullptr : &it->second;
}

// Overwrites an existing entry in place, so a pointer from findDrawParam then sees the new values.
void cGlobalSpace::setDrawParam(_velkLeafStatus* leaf, const sDrawParam& param) { drawParamMap[leaf] = param; }

void cGlobalSpace::eraseDrawParam(const _velkLeafStatus* leaf) { drawParamMap.erase(leaf); }

// Null means either no entry or an entry set to null.
_velkMomBase* cGlobalSpace::findShadow(const _velkLeafStatus* leaf) const {
  const auto it = leafMomMap.find(leaf);
  return it == leafMomMap.end() ? nullptr : it->second;
}

void cGlobalSpace::setShadow(_velkLeafStatus* leaf, _velkMomBase* module) { leafMomMap[leaf] = module; }

void cGlobalSpace::eraseShadow(const _velkLeafStatus* leaf) { leafMomMap.erase(leaf); }

// ---- cVostGlobalSpace ----

void cVostGlobalSpace::Insert(_velkTrunkStatus* trunk, _velkMomBase* module) {
  if (cGlobalSpace::s_pGlobalSpace != nullptr) cGlobalSpace::s_pGlobalSpace->Insert(trunk, module);
}

int32_t cVostGlobalSpace::callbackMakeMomentum(_velkTrunkStatus* trunk, _velkMomBase* module) {
  return cGlobalSpace::s_pGlobalSpace != nullptr ? cGlobalSpace::s_pGlobalSpace->callbackMakeMomentum(trunk, module)
                                                 : 0;
}

_velkMomBase* cVostGlobalSpace::find(const _velkTrunkStatus* trunk, int32_t controlId) {
  return cGlobalSpace::s_pGlobalSpace != nullptr ? cGlobalSpace::s_pGlobalSpace->find(trunk, controlId) : nullptr;
}

cVostSoftCtrlStack* cVostGlobalSpace::getSoftCtrlStack() {
  return cGlobalSpace::s_pGlobalSpace != nullptr ? cGlobalSpace::s_pGlobalSpace->pSoftCtrlStack : nullptr;
}
