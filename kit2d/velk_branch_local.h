// The walks over a branch's leaf tree and the leaf cursor's move, shared by the branch's units. Leaves are linked to
// their siblings, their parent and their first child; the walks follow these links without
// recursion or a stack, since the depth of a hierarchy is set by data.
#pragma once

#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"

namespace velk_branch_local {

// Pre-order from head over its siblings and their subtrees: visit(leaf) runs before the
// leaf's children are reached, so it may append children (they are walked); descend(leaf) runs
// when the walk enters a leaf's child list. Nothing may be unlinked meanwhile.
template <class Visit, class Descend>
void preOrder(_velkLeaf* head, Visit visit, Descend descend) {
  _velkLeaf* top = head != nullptr ? head->status.pParent : nullptr;
  _velkLeaf* leaf = head;
  while (leaf != nullptr) {
    visit(leaf);
    if (leaf->status.pChild != nullptr) {
      descend(leaf);
      leaf = leaf->status.pChild;
      continue;
    }
    while (leaf != nullptr && leaf->status.pNext == nullptr) {
      leaf = leaf->status.pParent;
      if (leaf == top) leaf = nullptr;
    }
    if (leaf != nullptr) leaf = leaf->status.pNext;
  }
}

// Post-order from head: every leaf after its children, siblings in order. visit may unlink
// and delete the leaf it is given (its next sibling and parent are taken first).
template <class Visit>
void postOrder(_velkLeaf* head, Visit visit) {
  _velkLeaf* top = head != nullptr ? head->status.pParent : nullptr;
  _velkLeaf* leaf = head;
  if (leaf == nullptr) return;
  while (leaf->status.pChild != nullptr) leaf = leaf->status.pChild;
  while (leaf != nullptr) {
    _velkLeaf* next = leaf->status.pNext;
    _velkLeaf* parent = leaf->status.pParent;
    visit(leaf);
    if (next != nullptr) {
      leaf = next;
      while (leaf->status.pChild != nullptr) leaf = leaf->status.pChild;
    } else {
      leaf = parent == top ? nullptr : parent;
    }
  }
}

}  // namespace velk_branch_local

inline void _velkBranch::_selectLeaf(const _velkLeaf* leaf) const {
  VelkDataInst* inst = status.pDataInst;
  if (inst == nullptr) return;
  inst->_pBranchData = status.pBranchControl;  // a copy costs less than asking whether it moved
  // The leaf's own record, which it took from this cursor when it was made (record `depth` of
  // this branch's record), as SetCurrentLeafData selects it, without the look-up.
  inst->_pLeafControl = leaf->status.pLeafControl;
  inst->_pMomData = _velqMom();
}
