// Branches: construction, ending, the exec and post-exec steps, the state reset and the
// operations the trunk calls.
#include "kit2d/velk_branch.h"

#include <new>

#include "kit2d/velk_branch_local.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"

namespace {

// Steps below this freeze the branch clocks (the leaves still run).
constexpr float kMinClockStep = 0.01f;

}  // namespace

// Every pointer in status gets a value before the first error return, so _end can run on a
// half-built branch. A failure only sets kVelkFlagError, which ServerExec and ServerPostExec test
// before doing anything.
_velkBranch::_velkBranch(_velkTrunkStatus* trunk, _velkBranch** table, QetMatrix* matrix) {
  QetMatrixInit(&status.matrix);
  status.counter = 0.0f;
  status.repeatCount = 0;
  status.keepAttribute = 0;
  status.attributeFlag40 = 0;
  status.pTopObject = trunk != nullptr ? trunk->pCoordObject : nullptr;
  status.pTopSprite = trunk != nullptr ? trunk->pCoordSprite : nullptr;
  status.quadCount = 0;
  status.quadCapacity = 0;
  status.quadList = nullptr;
  status.pTrunkStatus = trunk;
  status.pDataInst = trunk != nullptr ? trunk->pDataInst : nullptr;
  status.ppBranchTable = table;
  status.ppLeafList = nullptr;
  status.reserved = 0;
  status.state = kVelkBranchStateCreate;
  status.delayCounter = 0.0f;
  status.pIntervalAcc = nullptr;
  status.pFirstDone = nullptr;
  status.leafControlNum = 0;
  status.momlistTarget = -1;
  status.momlistId = 0;
  status.pModelSelect = nullptr;
  status.pTextureSelect = nullptr;
  if (matrix != nullptr) {
    QetMatrixCopy(&originMatrix, matrix);
    // This bit makes ServerExec start each frame from originMatrix instead of the trunk's matrix.
    status.state |= kVelkBranchStateMatrix;
  } else {
    QetMatrixInit(&originMatrix);
  }
  if (status.pDataInst != nullptr) status.pBranchControl = status.pDataInst->_pBranchData;
  const _velqBranchControl& r = status.pBranchControl;
  if (!r) {
    _flags |= kVelkFlagError;
    return;
  }
  const uint32_t flags = r.branchFlags();
  status.repeatCount = r.repeatNum();
  status.keepAttribute = (flags & kVelkBranchKeepAttribute) != 0 ? 1 : 0;
  status.attributeFlag40 = (flags & kVelkBranchAttribute40) != 0 ? 1 : 0;
  // A solved image holds a table slot for every record it counts, so n stays below the image's
  // size in words. The tables exist for n = 0 as well: such a branch runs and ends on its time.
  const uint32_t n = r.leafControlNum();
  status.leafControlNum = n;
  // The trailing parentheses zero the tables: a null slot means no leaf, and the interval clocks
  // start at 0. If one allocation fails, the others stay in status and _end frees them.
  status.ppLeafList = new (std::nothrow) _velkLeaf*[n]();
  status.pIntervalAcc = new (std::nothrow) float[n]();
  status.pFirstDone = new (std::nothrow) int32_t[n]();
  status.pModelSelect = new (std::nothrow) int8_t[n]();
  status.pTextureSelect = new (std::nothrow) int8_t[n]();
  if (status.ppLeafList == nullptr || status.pIntervalAcc == nullptr || status.pFirstDone == nullptr ||
      status.pModelSelect == nullptr || status.pTextureSelect == nullptr) {
    _flags |= kVelkFlagError;
  }
}

_velkBranch::~_velkBranch() { _end(); }

bool _velkBranch::_hierarchy() const {
  return status.pBranchControl && (status.pBranchControl.branchFlags() & kVelkBranchHierarchy) != 0;
}

void _velkBranch::_selectLeafRecord(uint32_t depth) const {
  VelkDataInst* inst = status.pDataInst;
  if (inst == nullptr) return;
  // A message callback that steered a trunk meanwhile may have moved the branch cursor: the
  // leaf cursor names a record of this branch's record only.
  if (!(inst->_pBranchData == status.pBranchControl)) inst->_pBranchData = status.pBranchControl;
  inst->SetCurrentLeafData(depth);
}

// ---- Ending ----

void _velkBranch::_end() {
  // The flag guards only the leaf deletion. The releases below run on every call and are harmless
  // the second time, because the pointers are nulled; so the destructor may follow an earlier
  // _end.
  if ((_flags & kVelkFlagEnded) == 0) {
    if (status.pBranchControl && status.pBranchControl.chainNum() > 0 && status.ppLeafList != nullptr &&
        status.leafControlNum > 0 && status.ppLeafList[0] != nullptr) {
      // With a chain, the first leaf's matrix must be saved before the leaves are deleted, since
      // it lives inside the leaf.
      QetMatrixCopy(&originMatrix, &status.ppLeafList[0]->matrix);
    }
    _deleteAllLeafs();
    _flags |= kVelkFlagEnded;
  }
  delete[] status.quadList;
  delete[] status.pIntervalAcc;
  delete[] status.pFirstDone;
  delete[] status.ppLeafList;
  delete[] status.pModelSelect;
  delete[] status.pTextureSelect;
  status.quadList = nullptr;
  status.quadCapacity = 0;
  status.quadCount = 0;
  status.pIntervalAcc = nullptr;
  status.pFirstDone = nullptr;
  // leafControlNum keeps its value after the tables are gone, so code that loops over the records
  // has to test the table pointer first.
  status.ppLeafList = nullptr;
  status.pModelSelect = nullptr;
  status.pTextureSelect = nullptr;
}

void _velkBranch::_endForBranchChain() { _end(); }

// ---- Exec ----

void _velkBranch::ServerExec() {
  if ((_flags & (kVelkFlagEnded | kVelkFlagError)) != 0 || status.ppLeafList == nullptr) return;
  const _velqBranchControl& r = status.pBranchControl;
  const float step = status.pTrunkStatus != nullptr ? status.pTrunkStatus->frameStep : 0.0f;
  if ((_flags & kVelkFlagStarted) == 0) {
    // The counter is compared before the step is added. With a delay of 2 and a step of 1, the
    // first two calls wait and the third starts. The sleeping test comes later, so the delay also
    // runs down while the branch sleeps.
    if (status.delayCounter < r.startDelay()) {
      status.delayCounter += step;
      return;
    }
    _flags |= kVelkFlagStarted;
  }
  if ((_flags & kVelkFlagSleeping) != 0) return;

  const uint32_t flags = r.branchFlags();
  if ((flags & kVelkBranchOwnMatrix) == 0 && status.pTrunkStatus != nullptr) {
    QetMatrixCopy(&status.matrix, &status.pTrunkStatus->matrix);
  }
  // Copied after the trunk's matrix so that it wins. With kVelkBranchOwnMatrix and no matrix bit,
  // neither copy happens and status.matrix carries over from the previous frame.
  if ((status.state & kVelkBranchStateMatrix) != 0) QetMatrixCopy(&status.matrix, &originMatrix);
  _coordinate();
  _isXYClipOut();
  // Leaving here skips emission and the leaves' exec, and a pending list switch stays pending.
  // ServerPostExec does not test the clip bits, so the branch clocks still advance.
  if ((flags & kVelkBranchXYSkipExec) != 0 && (status.state & kVelkBranchStateXYOut) != 0) return;
  _isZClipOut();
  if ((flags & kVelkBranchZSkipExec) != 0 && (status.state & kVelkBranchStateZOut) != 0) return;
  _emit();
  // Only the count is reset; the list's buffer and capacity are kept.
  status.quadCount = 0;
  for (uint32_t i = 0; i < status.leafControlNum; ++i) {
    if ((status.state & kVelkBranchStateSwitch) != 0) _rsetCurrentMomlistId(i);
    _execLeafServerExec(i);
  }
  // Cleared after the loop, so that every record sees the switch, not just the first.
  status.state &= ~kVelkBranchStateSwitch;
}

// ---- Post-exec ----

void _velkBranch::ServerPostExec() {
  if ((_flags & (kVelkFlagEnded | kVelkFlagError | kVelkFlagSleeping)) != 0 || (_flags & kVelkFlagStarted) == 0 ||
      status.ppLeafList == nullptr) {
    return;
  }
  const uint32_t n = status.leafControlNum;
  bool ended = false;
  // The call stands before the || so that an earlier ended leaf cannot short-circuit it away; each
  // record needs its post-exec.
  for (uint32_t i = 0; i < n; ++i) ended = _execLeafServerPostExec(i) || ended;
  if (n > 0 && status.ppLeafList[0] != nullptr && (status.ppLeafList[0]->_flags & kVelkFlagEnded) != 0) {
    // Saved before the deletion pass below can destroy the first leaf.
    QetMatrixCopy(&originMatrix, &status.ppLeafList[0]->matrix);
  }
  if (ended) {
    for (uint32_t i = 0; i < n; ++i) _deleteFinishedLeafs(i);
  }

  const float step = status.pTrunkStatus != nullptr ? status.pTrunkStatus->frameStep : 0.0f;
  // A frozen clock also skips the end test, so a paused branch does not end on its time.
  if (step < kMinClockStep) return;
  const _velqBranchControl& r = status.pBranchControl;
  for (uint32_t i = 0; i < n; ++i) {
    const _velqLeafControl record = r.leafControl(i);
    // The counter still holds its value from before this frame's step. With a start time of 3 and
    // steps of 1, the record is passed over at 0, 1 and 2 and first accumulates at 3.
    if (!record || record.startTime() > status.counter) continue;
    const _velkLeaf* first = status.ppLeafList[i];
    // An occupied slot advances by its leaf's own rate, an empty one by the frame step.
    status.pIntervalAcc[i] += first != nullptr ? first->_getTimeRate() : step;
  }
  status.counter += step;
  const float end = r.endTime();
  // A negative end time never ends the branch. With an end time of 10 and steps of 1, the tenth
  // step brings the counter to 10 and the branch ends in that same call.
  if (end >= 0.0f && status.counter >= end && (_flags & kVelkFlagEnded) == 0) _end();
}

// ---- Operations ----

void _velkBranch::initializeState(float time) {
  status.reserved = 0;
  // This also drops the matrix bit, so ServerExec no longer loads originMatrix. _flags is left
  // alone: a branch already started does not wait out its delay again.
  status.state = 0;
  status.delayCounter = 0.0f;
  QetMatrixInit(&status.matrix);
  status.counter = 0.0f;
  if (status.ppLeafList == nullptr) return;
  // Children before their parent, each with the cursor on its own record.
  for (uint32_t i = 0; i < status.leafControlNum; ++i) {
    velk_branch_local::postOrder(status.ppLeafList[i], [&](_velkLeaf* leaf) {
      _selectLeaf(leaf);
      leaf->initializeState(time);
    });
  }
}

// Only notes the request; the next ServerExec that reaches its leaf loop applies it. A second call
// before then replaces the first.
void _velkBranch::_setCurrentMomlistId(uint32_t leafControlId, uint32_t momlistId) {
  status.momlistTarget = static_cast<int32_t>(leafControlId);
  status.momlistId = momlistId;
  status.state |= kVelkBranchStateSwitch;
}

void _velkBranch::_setMomentumControlId(int32_t controlId, int32_t a, int32_t b) {
  if (status.ppLeafList == nullptr) return;
  for (uint32_t i = 0; i < status.leafControlNum; ++i) {
    velk_branch_local::postOrder(status.ppLeafList[i], [&](_velkLeaf* leaf) {
      // The record cursor is shared through the data instance, so it has to be moved to each
      // leaf's record before the leaf is called.
      _selectLeaf(leaf);
      leaf->_setMomentumControlId(controlId, a, b);
    });
  }
}

void _velkBranch::_changeCurrertModel(int32_t index, int8_t model) {
  // The null test matters after _end, when the count alone would still let the index through.
  if (index < 0 || static_cast<uint32_t>(index) >= status.leafControlNum || status.pModelSelect == nullptr) return;
  status.pModelSelect[index] = model;
}

void _velkBranch::_changeCurrertTexture(int32_t index, int8_t texture) {
  if (index < 0 || static_cast<uint32_t>(index) >= status.leafControlNum || status.pTextureSelect == nullptr) return;
  status.pTextureSelect[index] = texture;
}

int _velkBranch::_isLeafsRunning() const {
  if (status.ppLeafList == nullptr) return 0;
  for (uint32_t i = 0; i < status.leafControlNum; ++i) {
    // A leaf that has ended still counts until its slot is emptied.
    if (status.ppLeafList[i] != nullptr) return 1;
  }
  return 0;
}

XolObject3D* _velkBranch::_getTopObjectPtr() const {
  if (status.ppLeafList == nullptr || status.leafControlNum == 0 || status.ppLeafList[0] == nullptr) return nullptr;
  return status.ppLeafList[0]->status.pObject;
}

_velkSprite* _velkBranch::_getTopSpritePtr() const {
  if (status.ppLeafList == nullptr || status.leafControlNum == 0 || status.ppLeafList[0] == nullptr) return nullptr;
  return status.ppLeafList[0]->status.pSprite;
}

QetMatrix* _velkBranch::_getTopMatrixPtr() const {
  if (status.ppLeafList == nullptr || status.leafControlNum == 0 || status.ppLeafList[0] == nullptr) return nullptr;
  // The address lies inside the leaf, so it must not be kept beyond the leaf's life;
  // ServerPostExec or _end may delete it.
  return &status.ppLeafList[0]->matrix;
}

void _velkBranch::_spriteConvertMatrix(QetMatrix* out, const XolSpriteMatrixBase* in) {
  if (out == nullptr || in == nullptr) return;
  const float* s = in->m;
  // The input holds its vectors one after another, four floats apart, and they become columns
  // here: s[8], s[9] and s[10] land at indices 3, 7 and 11, the translation. The third column is
  // zero, so an input z has no effect.
  const float rows[16] = {s[0], s[4], 0.0f, s[8], s[1], s[5], 0.0f, s[9],
                          s[2], s[6], 0.0f, s[10], 0.0f, 0.0f, 0.0f, 1.0f};
  QetMatrixSet(out, rows);
}

void _velkBranch::_quickSort(_velkPrimitiveControl* list, uint32_t count) {
  // The count test also keeps count - 1 from wrapping round at 0.
  if (list == nullptr || count < 2) return;
  _rquickSort(list, 0, static_cast<int32_t>(count - 1));
}

void _velkBranch::_rquickSort(_velkPrimitiveControl* list, int32_t left, int32_t right) {
  // The larger part is sorted by the loop, the smaller by the call, so the depth stays below
  // log2 of the count.
  while (left < right) {
    // Sorts by descending key. The pivot is a value between the two end keys, so both scans stop
    // inside the range. Keys 1, 3, 2 give pivot 1.5; swapping the ends yields 2, 3, 1, and the
    // next round on the first two yields 3, 2, 1.
    const float pivot = (list[left].key + list[right].key) * 0.5f;
    int32_t i = left;
    int32_t j = right;
    while (i <= j) {
      while (list[i].key > pivot) ++i;
      while (list[j].key < pivot) --j;
      // Equal keys stop both scans and are swapped too, so entries with the same key may change
      // their relative order.
      if (i <= j) {
        const _velkPrimitiveControl t = list[i];
        list[i] = list[j];
        list[j] = t;
        ++i;
        --j;
      }
    }
    if (j - left < right - i) {
      _rquickSort(list, left, j);
      left = i;
    } else {
      _rquickSort(list, i, right);
      right = j;
    }
  }
}
