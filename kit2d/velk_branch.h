// _velkBranch: one branch of a running trunk, made from the branch record the data cursor
// selects. Every frame it rebuilds its coordinate matrix, emits leaves from its leaf-control
// records on their schedules (start, interval, emission time, chance, count by distance),
// runs, draws and ages its leaves, batches the textured quads of its kind-8 leaves into one
// primitive run, deletes the leaves that have ended and ends itself at its end time. The trunk
// repeats and chains branches by the ended bit, repeatCount and originMatrix.
//
// Leaves live in doubly linked lists, one head per leaf-control record. Flat layout: record i
// emits into list i. Hierarchy layout (record flag bit 8): record 0 emits into list 0 and
// record i >= 1 is emitted by every leaf of depth i - 1 into that leaf's child list. The walks
// over the tree (emission, exec, draw, post-exec, clean-up, state reset, switches) follow the
// parent and sibling links without recursion: the depth is set by data.
//
// The branch moves the data instance's leaf cursor to every leaf's record before it calls the
// leaf. Its scratch records are function statics: branches run on one thread.
//
// Units: velk_branch.cpp (construction, ending, the frame steps' frame, operations),
// velk_branch_emit.cpp (the coordinate, clip tests and emission), velk_branch_draw.cpp (the
// draw and the quad batch), velk_branch_walk.cpp (the walks over the leaf tree).
#pragma once

#include <cstdint>

#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_data_format.h"

class VelkDataInst;
class XolObject3D;
class _velkBranch;
class _velkLeaf;
class _velkSprite;
struct _velkTrunkStatus;

// A sprite's matrix: twelve floats.
struct XolSpriteMatrixBase {
  float m[12];
};

// Bits of the branch record's flags word.
constexpr uint32_t kVelkBranchOwnMatrix = 0x2;     // the matrix does not start from the trunk's
constexpr uint32_t kVelkBranchKeepAttribute = 0x4;
constexpr uint32_t kVelkBranchXYSkipExec = 0x8;
constexpr uint32_t kVelkBranchXYSkipDraw = 0x10;
constexpr uint32_t kVelkBranchZSkipExec = 0x40;
constexpr uint32_t kVelkBranchZSkipDraw = 0x80;
constexpr uint32_t kVelkBranchHierarchy = 0x100;
constexpr uint32_t kVelkBranchAttribute40 = 0x200;

// Bits of _velkBranchStatus::state.
constexpr uint32_t kVelkBranchStateXYOut = 0x1;
constexpr uint32_t kVelkBranchStateZOut = 0x2;
constexpr uint32_t kVelkBranchStateMatrix = 0x4;    // created with a matrix
constexpr uint32_t kVelkBranchStateCreate = 0x8;    // leaf creation enabled
constexpr uint32_t kVelkBranchStateSwitch = 0x20;   // a momentum-list switch is pending

// One batched quad: the leaf and the squared camera distance at draw time.
struct _velkPrimitiveControl {
  _velkLeaf* pLeaf;
  float key;
};

// What a branch hands to a new leaf.
struct _velkLeafSetup {
  int32_t makeNum;    // leaves made in this emission
  int32_t makeIndex;  // this leaf's index among them
  uint32_t index;     // the leaf-control index (the depth in hierarchy layout)
  int8_t model;       // model choice
  int8_t texture;     // texture choice
};

struct _velkBranchStatus {
  QetMatrix matrix;          // rebuilt every exec; the parent of the top-level leaves
  float counter;             // branch time in frames
  int32_t repeatCount;       // runs left; the trunk reads it when the branch ends
  uint32_t keepAttribute;    // record flag bit 2
  uint32_t attributeFlag40;  // record flag bit 9
  XolObject3D* pTopObject;   // the coordinate source object
  _velkSprite* pTopSprite;   // the coordinate source sprite
  uint32_t quadCount;
  uint32_t quadCapacity;
  _velkPrimitiveControl* quadList;
  _velkTrunkStatus* pTrunkStatus;
  VelkDataInst* pDataInst;
  _velqBranchControl pBranchControl;
  _velkBranch** ppBranchTable;
  _velkLeaf** ppLeafList;    // one head per leaf-control record
  uint32_t reserved;
  uint32_t state;
  float delayCounter;
  float* pIntervalAcc;       // per record: time toward the next emission
  int32_t* pFirstDone;       // per record: 1 once the first emission happened
  uint32_t leafControlNum;
  int32_t momlistTarget;     // leaf-control id whose leaves switch lists (-1: none yet)
  uint32_t momlistId;
  int8_t* pModelSelect;
  int8_t* pTextureSelect;
};

class _velkBranch : public _velkBase {
public:
  // At most this many leaves live in one branch; an emission beyond it makes no leaf (counts
  // come from data, and hierarchy layouts multiply them per depth).
  static constexpr uint32_t kMaxLeaves = 4096;

  // From the data cursor's branch record; matrix (may be null) is the starting matrix. A failed
  // allocation sets kVelkFlagError.
  _velkBranch(_velkTrunkStatus* status, _velkBranch** table, QetMatrix* matrix);
  // Ends the branch when it has not ended (its leaves go).
  ~_velkBranch() override;

  void ServerExec();
  void ServerDraw();
  void ServerPostExec();
  // For a jump to `time`: counters, state (creation off, no matrix) and matrix reset; every
  // leaf, children before their parent, resets too.
  void initializeState(float time);

  void _setCurrentMomlistId(uint32_t leafControlId, uint32_t momlistId);
  // To every module of every leaf, children before their parent.
  void _setMomentumControlId(int32_t controlId, int32_t a, int32_t b);
  // Index not below the record count: ignored.
  void _changeCurrertModel(int32_t index, int8_t model);
  void _changeCurrertTexture(int32_t index, int8_t texture);
  // 1 while any list head is non-empty.
  int _isLeafsRunning() const;
  // Of the first leaf of list 0; null without one.
  XolObject3D* _getTopObjectPtr() const;
  _velkSprite* _getTopSpritePtr() const;
  QetMatrix* _getTopMatrixPtr() const;
  // Ends the branch now.
  void _endForBranchChain();
  // In place, by descending key.
  static void _quickSort(_velkPrimitiveControl* list, uint32_t count);
  static void _rquickSort(_velkPrimitiveControl* list, int32_t left, int32_t right);
  // Rows (s0, s4, 0, s8), (s1, s5, 0, s9), (s2, s6, 0, s10), (0, 0, 0, 1).
  static void _spriteConvertMatrix(QetMatrix* out, const XolSpriteMatrixBase* in);

  // The exec's steps.
  void _coordinate();
  void _isXYClipOut();
  void _isZClipOut();
  // The timing tests of the emission rule for record `index` (parent: the emitting leaf in
  // hierarchy layout for index >= 1, else null); the interval is consumed when its test passes.
  bool _isMakeLeaf(const _velqLeafControl& record, uint32_t index, _velkLeaf* parent);
  // The count of one emission (0 when the chance draw fails).
  int32_t _getLeafMakeNum(const _velqLeafControl& record);

  QetMatrix originMatrix;
  _velkBranchStatus status;

private:
  void _end();
  bool _hierarchy() const;
  // One emission of record index into the list at `head` (children of parent, or a top list).
  void _makeLeaf(_velkLeaf** head, uint32_t index, _velkLeaf* parent);
  // Emission of every record for this frame (record 0, then the deeper ones).
  void _emit();
  // The leaf to whose object a leaf of `record` attaches (the leaf linked already): the first
  // leaf of list attachIndex (flat), the nearest ancestor of that depth (hierarchy); null when
  // there is none or it shows no 3D object.
  _velkLeaf* _attachParent(const _velqLeafControl& record, const _velkLeaf* leaf) const;
  // The parent matrix of parent's children; with rebuild, parent's coordinate matrix is made
  // anew first when the children's record follows one of its nodes.
  QetMatrix* _childParentMatrix(_velkLeaf* parent, bool rebuild);
  // The parent matrix a leaf runs with.
  QetMatrix* _parentMatrixOf(_velkLeaf* leaf);
  // The walks over list `list` and the subtrees of its leaves, each leaf with the cursor on its
  // own record.
  void _execLeafServerExec(uint32_t list);
  void _execLeafServerDraw(uint32_t list);
  // True when a leaf reached its end in this post-exec.
  bool _execLeafServerPostExec(uint32_t list);
  // Removes the ended leaves that have no children left (children first). A leaf ends only in
  // its post-exec, and a parent that ended goes only once its last child has ended: without a
  // new end in the frame there is nothing to remove.
  void _deleteFinishedLeafs(uint32_t list);
  // Every leaf of every list, children before their parent.
  void _deleteAllLeafs();
  // The pending switch for every leaf of the list, children first.
  void _rsetCurrentMomlistId(uint32_t list);
  // Out of its sibling list (the head moves on when it was first), detached from its attach
  // parent's object, deleted.
  void _deleteLeaf(_velkLeaf* leaf, uint32_t list);
  void _drawQuads();
  // The leaf cursor on record `depth` / on the leaf's own record (the branch cursor put back on
  // this branch's record first when it moved).
  void _selectLeafRecord(uint32_t depth) const;
  void _selectLeaf(const _velkLeaf* leaf) const;

  uint32_t _leafCount = 0;
};
