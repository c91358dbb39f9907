// The branch's exec steps before its leaves run: the coordinate source, the view and distance
// tests, and the emission of leaves from the leaf-control records.
#include <cmath>
#include <new>

#include "engine/math/zirn_random_core.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_branch_local.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_std_def.h"
#include "kit2d/velk_trunk.h"

namespace {

constexpr uint32_t kCoordNone = 0;
constexpr uint32_t kCoordBranch = 2;

// The squared distance from the current camera's eye (the origin without a camera) to the
// translation of m.
float cameraDistance2(const QetMatrix& m) {
  KfVector eye = {0.0f, 0.0f, 0.0f, 0.0f};
  VelkCurrentCameraView(nullptr, &eye);
  const float dx = eye.x - m.m[3];
  const float dy = eye.y - m.m[7];
  const float dz = eye.z - m.m[11];
  return dx * dx + dy * dy + dz * dz;
}

// lo + floor(|span x r3|) when span x r2 > 0, else lo - floor(|span x r3|), truncated.
int32_t spreadCount(float lo, float span) {
  const float r2 = _sRandom::getRandMT_F32();
  const float r3 = _sRandom::getRandMT_F32();
  const float spread = std::floor(std::fabs(span * r3));
  return QetTruncToInt32(span * r2 > 0.0f ? lo + spread : lo - spread);
}

}  // namespace

// ---- Coordinate and clip tests ----

void _velkBranch::_coordinate() {
  const _velqBranchControl& r = status.pBranchControl;
  const uint32_t mode = r.coordMode();
  if (mode == kCoordNone) return;
  const bool keepRotation = r.coordKeepRotation() != 0;
  const int32_t node = r.coordNode();
  if (mode == kCoordBranch) {
    // What the branch follows is what it finds this frame: a leaf that has ended leaves no
    // object or sprite behind (its object is deleted after the frame).
    status.pTopObject = nullptr;
    status.pTopSprite = nullptr;
    // The index is checked against the trunk's branch count: the image was solved, but the
    // table is the trunk's.
    const uint32_t source = r.coordBranch();
    VelkDataInst* inst = status.pDataInst;
    if (status.ppBranchTable == nullptr || inst == nullptr || !inst->_pTrunkData ||
        source >= inst->_pTrunkData.branchNum()) {
      return;
    }
    const _velkBranch* other = status.ppBranchTable[source];
    if (other == nullptr || other->status.ppLeafList == nullptr || other->status.leafControlNum == 0) return;
    const _velkLeaf* first = other->status.ppLeafList[0];
    if (first == nullptr) return;
    status.pTopObject = first->status.pObject;
    status.pTopSprite = first->status.pSprite;
    QetMatrix leafMatrix = first->matrix;
    if (!keepRotation) QetMatrixUnitRotate(&leafMatrix);
    QetMatrix n;
    if (node == -1 || first->status.pObject == nullptr || first->status.pObject->GetNodeMatrix(&n, node) == 0) {
      status.matrix = leafMatrix;
      return;
    }
    if (!keepRotation) QetMatrixUnitRotate(&n);
    QetMatrixMul(&status.matrix, &leafMatrix, &n);
    return;
  }
  const _velkTrunkStatus* trunk = status.pTrunkStatus;
  status.pTopObject = trunk != nullptr ? trunk->pCoordObject : nullptr;
  status.pTopSprite = trunk != nullptr ? trunk->pCoordSprite : nullptr;
  if (node < 0 || status.pTopObject == nullptr) return;
  if (keepRotation) {
    status.pTopObject->GetNodeConverted(&status.matrix, &status.matrix, node);
    return;
  }
  QetMatrix n;
  if (status.pTopObject->GetNodeMatrix(&n, node) == 0) return;
  QetMatrixUnitRotate(&n);
  QetMatrixMul(&status.matrix, &n);
}

void _velkBranch::_isXYClipOut() {
  status.state &= ~kVelkBranchStateXYOut;
  const _velqBranchControl& r = status.pBranchControl;
  if ((r.branchFlags() & (kVelkBranchXYSkipExec | kVelkBranchXYSkipDraw)) == 0) return;
  QetMatrix34 view;
  if (!VelkCurrentCameraView(&view, nullptr)) return;
  KfVector position;
  QetMatrixGetTranslate(&position, &status.matrix);
  if (XolScreen().CheckInnerSphere(&view, &position, r.sphereRadius()) == 0) status.state |= kVelkBranchStateXYOut;
}

void _velkBranch::_isZClipOut() {
  status.state &= ~kVelkBranchStateZOut;
  const _velqBranchControl& r = status.pBranchControl;
  if ((r.branchFlags() & (kVelkBranchZSkipExec | kVelkBranchZSkipDraw)) == 0) return;
  const float far = r.farDistance();
  if (far > 0.0f && far < cameraDistance2(status.matrix)) status.state |= kVelkBranchStateZOut;
}

// ---- Emission ----

bool _velkBranch::_isMakeLeaf(const _velqLeafControl& record, uint32_t index, _velkLeaf* parent) {
  const bool fromParent = _hierarchy() && index >= 1 && parent != nullptr;
  const float clock = fromParent ? parent->status.counter : status.counter;
  const float start = record.startTime();
  if (clock < start) return false;
  bool firstDone = fromParent ? (parent->status.clipFlags & kVelkLeafFirstChildDone) != 0 : status.pFirstDone[index] != 0;
  if (!firstDone) {
    if (fromParent) {
      parent->status.clipFlags |= kVelkLeafFirstChildDone;
    }
    // In hierarchy layout the record's own mark is kept too, so that the trunk can tell that
    // the record has emitted.
    status.pFirstDone[index] = 1;
    return true;
  }
  float& acc = fromParent ? parent->status.childAcc : status.pIntervalAcc[index];
  const float interval = record.interval();
  if (fromParent ? interval < 0.0f : interval == 0.0f) return false;
  if (!(acc >= interval)) return false;
  acc -= interval;
  if ((status.state & kVelkBranchStateCreate) == 0) return false;
  const float emitTime = record.emitTime();
  if (!(emitTime < 0.0f || clock - start < emitTime)) return false;
  return _sRandom::getRandMT_F32() < record.chance();
}

int32_t _velkBranch::_getLeafMakeNum(const _velqLeafControl& record) {
  const float nearD = record.nearDistance();
  const float farD = record.farDistance();
  const float chance = record.chance();
  const float d2 = cameraDistance2(status.matrix);
  const float r1 = _sRandom::getRandMT_F32();
  if (nearD < 0.0f || farD < 0.0f || d2 < nearD) {
    if (!(r1 * 100.0f <= chance)) return 0;
    const float min = record.makeMin();
    const float max = record.makeMax();
    if (max < 0.0f) return QetTruncToInt32(min);
    return spreadCount(min, max - min + 1.0f);
  }
  const float farChance = record.farChance();
  const float farMin = record.farMakeMin();
  const float farMax = record.farMakeMax();
  if (d2 <= farD) {
    const float t = (d2 - nearD) / (farD - nearD);
    if (!(r1 * 100.0f <= chance - (chance - farChance) * t)) return 0;
    const float min = record.makeMin();
    const float lo = min - (min - farMin) * t;
    if (farMax < 0.0f) return QetTruncToInt32(lo);
    const float max = record.makeMax();
    return spreadCount(lo, (max - t * (max - farMax)) - lo + 1.0f);
  }
  if (!(r1 * 100.0f <= farChance)) return 0;
  if (farMax < 0.0f) return QetTruncToInt32(farMin);
  const float span = farMax - farMin + 1.0f;
  const float r2 = _sRandom::getRandMT_F32();
  const float r3 = _sRandom::getRandMT_F32();
  const float v = std::floor(std::fabs(span * r3 + farMin));
  return QetTruncToInt32(span * r2 + farMin > 0.0f ? v : -v);
}

_velkLeaf* _velkBranch::_attachParent(const _velqLeafControl& record, const _velkLeaf* leaf) const {
  const uint32_t index = record.attachIndex();
  if (index >= status.leafControlNum || status.ppLeafList == nullptr) return nullptr;
  _velkLeaf* parent = nullptr;
  if (!_hierarchy()) {
    parent = status.ppLeafList[index];
  } else if (index < leaf->status.depth) {
    for (parent = leaf->status.pParent; parent != nullptr && parent->status.depth != index;) {
      parent = parent->status.pParent;
    }
  }
  if (parent == nullptr || parent == leaf || parent->status.pObject == nullptr || !parent->status.pLeafControl ||
      parent->status.pLeafControl.resourceType() != kVelkLeafObject) {
    return nullptr;
  }
  return parent;
}

void _velkBranch::_makeLeaf(_velkLeaf** head, uint32_t index, _velkLeaf* parent) {
  const _velqLeafControl record = status.pBranchControl.leafControl(index);
  if (!record) return;
  _selectLeafRecord(index);
  if (!_isMakeLeaf(record, index, parent)) return;
  _velkTrunkStatus* trunk = status.pTrunkStatus;
  if ((record.leafFlags() & kVelkLeafRecordNotice) != 0 && trunk != nullptr && trunk->pMessageCallBack != nullptr) {
    trunk->pMessageCallBack(2, status.counter, record.noticeA(), record.noticeB());
  }
  const int32_t count = _getLeafMakeNum(record);
  if (count < 1 || status.pDataInst == nullptr) return;
  // The resources are the same for every leaf of the emission: without them the count is used
  // up silently.
  if (status.pDataInst->CheckVirtualResourceAttached(record) == 0) return;

  static _velkLeafSetup set;
  _velkLeaf* tail = *head;
  while (tail != nullptr && tail->status.pNext != nullptr) tail = tail->status.pNext;
  for (int32_t k = 0; k < count && _leafCount < kMaxLeaves; ++k) {
    set = _velkLeafSetup{count, k, index, status.pModelSelect[index], status.pTextureSelect[index]};
    // The leaf takes its record from the cursor (a callback may have moved it meanwhile).
    _selectLeafRecord(index);
    _velkLeaf* leaf = new (std::nothrow) _velkLeaf(trunk, &status, &set);
    if (leaf == nullptr) return;
    ++_leafCount;
    if (record.leafControlId() == status.momlistTarget) leaf->_setCurrentMomlistId(status.momlistId);
    if ((status.state & kVelkBranchStateSwitch) == 0) leaf->_setMomentumListParam(0);
    leaf->status.pParent = parent;
    leaf->status.pPrev = tail;
    if (tail != nullptr) {
      tail->status.pNext = leaf;
    } else {
      *head = leaf;
    }
    tail = leaf;
    if ((record.leafFlags() & kVelkLeafRecordAttach) != 0 && record.resourceType() == kVelkLeafObject &&
        leaf->status.pObject != nullptr) {
      if (_velkLeaf* to = _attachParent(record, leaf)) to->status.pObject->Attach(leaf->status.pObject);
    }
  }
}

void _velkBranch::_emit() {
  const uint32_t n = status.leafControlNum;
  if (n == 0) return;
  _makeLeaf(&status.ppLeafList[0], 0, nullptr);
  if (!_hierarchy()) {
    for (uint32_t i = 1; i < n; ++i) _makeLeaf(&status.ppLeafList[i], i, nullptr);
    return;
  }
  // Every leaf emits its children of the next record before the walk enters them, so the
  // children made now are walked too.
  velk_branch_local::preOrder(
      status.ppLeafList[0],
      [&](_velkLeaf* leaf) {
        const uint32_t next = leaf->status.depth + 1;
        if (next < n) _makeLeaf(&leaf->status.pChild, next, leaf);
      },
      [](_velkLeaf*) {});
}
