// The branch's walks over its leaves: exec with the parent matrices of the hierarchy, draw,
// post-exec, the removal of ended leaves, deleting them all, and the pending list switch.
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_branch_local.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_leaf_local.h"
#include "kit2d/velk_std_def.h"

using velk_branch_local::postOrder;
using velk_branch_local::preOrder;

namespace {

constexpr uint32_t kFollowNode = 1;  // the children follow a node of their parent's object

}  // namespace

// The record one level below the parent decides for its whole child list. A parent at depth 2 in a
// branch with 3 leaf controls asks for index 3, gets a null view, and its children use its own
// matrix. With rebuild false the stored matrix is returned as last computed.
QetMatrix* _velkBranch::_childParentMatrix(_velkLeaf* parent, bool rebuild) {
  const _velqLeafControl child = status.pBranchControl.leafControl(parent->status.depth + 1);
  if (!child || child.childCoordMode() != kFollowNode) return &parent->matrix;
  QetMatrix* m = parent->_getCoordMatrixPtr();
  if (m == nullptr) return &parent->matrix;
  if (!rebuild) return m;
  XolObject3D* object = parent->status.pObject;
  const int32_t node = child.childNode();
  // With childKeepRotation 0 the node matrix passes through QetMatrixUnitRotate before the
  // parent's matrix is applied. If the node can't be read, the identity stands in, so the children
  // still get a valid matrix.
  if (parent->status.pLeafControl && parent->status.pLeafControl.resourceType() == kVelkLeafObject &&
      child.childKeepRotation() == 0) {
    QetMatrix n;
    if (object == nullptr || object->GetNodeMatrix(&n, node) == 0) QetMatrixInit(&n);
    QetMatrixUnitRotate(&n);
    QetMatrixMul(m, &parent->matrix, &n);
  } else if (object == nullptr || object->GetNodeConverted(m, &parent->matrix, node) == 0) {
    QetMatrixCopy(m, &parent->matrix);
  }
  return m;
}

// Every leaf of every branch asks this every frame: inline in the walks of this unit.
inline QetMatrix* _velkBranch::_parentMatrixOf(_velkLeaf* leaf) {
  // Passing false relies on the walk having rebuilt the matrix when it entered this child list.
  _velkLeaf* parent = leaf->status.pParent;
  return parent != nullptr ? _childParentMatrix(parent, false) : &status.matrix;
}

// A parent's step runs before its children's matrix is built from it, and that build happens once
// per parent, however many children read it.
void _velkBranch::_execLeafServerExec(uint32_t list) {
  preOrder(
      status.ppLeafList[list],
      [&](_velkLeaf* leaf) {
        _selectLeaf(leaf);
        leaf->_serverExecStep(_parentMatrixOf(leaf));
      },
      [&](_velkLeaf* parent) { _childParentMatrix(parent, true); });
}

void _velkBranch::_execLeafServerDraw(uint32_t list) {
  preOrder(
      status.ppLeafList[list],
      [&](_velkLeaf* leaf) {
        _selectLeaf(leaf);
        leaf->ServerDraw();
      },
      [](_velkLeaf*) {});
}

bool _velkBranch::_execLeafServerPostExec(uint32_t list) {
  bool ended = false;
  preOrder(
      status.ppLeafList[list],
      [&](_velkLeaf* leaf) {
        _selectLeaf(leaf);
        leaf->_serverPostExecStep();
        // Ended leaves are only reported here, since preOrder forbids unlinking during the walk.
        ended = ended || (leaf->_flags & kVelkFlagEnded) != 0;
      },
      [](_velkLeaf*) {});
  return ended;
}

void _velkBranch::_deleteFinishedLeafs(uint32_t list) {
  _selectLeafRecord(list);
  postOrder(status.ppLeafList[list], [&](_velkLeaf* leaf) {
    // An ended leaf stays while it has children. Children are visited first, so an ended parent
    // whose last child goes in this pass goes in it too.
    if (leaf->status.pChild == nullptr && (leaf->_flags & kVelkFlagEnded) != 0) _deleteLeaf(leaf, list);
  });
}

void _velkBranch::_deleteAllLeafs() {
  if (status.ppLeafList == nullptr) return;
  for (uint32_t i = 0; i < status.leafControlNum; ++i) {
    _selectLeafRecord(i);
    postOrder(status.ppLeafList[i], [&](_velkLeaf* leaf) { _deleteLeaf(leaf, i); });
  }
}

void _velkBranch::_rsetCurrentMomlistId(uint32_t list) {
  postOrder(status.ppLeafList[list], [&](_velkLeaf* leaf) {
    _selectLeaf(leaf);
    if (leaf->status.pLeafControl && leaf->status.pLeafControl.leafControlId() == status.momlistTarget) {
      leaf->_setCurrentMomlistId(status.momlistId);
    }
    leaf->_setMomentumListParam(1);
  });
}

// The leaf must have no children left, as they are neither moved nor deleted here. list matters
// only for a root leaf, whose list head may change.
void _velkBranch::_deleteLeaf(_velkLeaf* leaf, uint32_t list) {
  const _velqLeafControl& r = leaf->status.pLeafControl;
  if (r && (r.leafFlags() & kVelkLeafRecordAttach) != 0 && r.resourceType() == kVelkLeafObject &&
      leaf->status.pObject != nullptr) {
    // Detaching comes first, while the leaf is still linked and its object still set.
    if (_velkLeaf* parent = _attachParent(r, leaf)) parent->status.pObject->Detach(leaf->status.pObject);
  }
  _velkLeaf* prev = leaf->status.pPrev;
  _velkLeaf* next = leaf->status.pNext;
  if (prev != nullptr) {
    prev->status.pNext = next;
  } else if (leaf->status.pParent != nullptr) {
    // Without a previous sibling the leaf is the first child, the one its parent points to.
    leaf->status.pParent->status.pChild = next;
  } else {
    status.ppLeafList[list] = next;
  }
  if (next != nullptr) next->status.pPrev = prev;
  leaf->status.pPrev = leaf->status.pNext = leaf->status.pParent = nullptr;
  delete leaf;
  if (_leafCount > 0) --_leafCount;
}
