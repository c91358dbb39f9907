// _velkLeaf: one element a branch emits. It shows one resource (a 3D object, a batched
// textured quad, a text or sprite element, a camera, or nothing of its own for the screen,
// light and resource kinds its modules drive) and runs the module chain of the current
// momentum list of its leaf-control record. Every frame it rebuilds its matrix from its
// parent's, resets its colours and texture rectangle, lets its modules change them in chain
// order, and hands the result to the render layer when it draws. Modules see the leaf through
// its status record (_velkLeafStatus), by member name.
//
// The leaf moves the data instance's momentum cursor to each module's record before it calls
// the module, and builds a module only while its record is current.
//
// Units: velk_leaf.cpp (construction, destruction, the exec and post-exec entry points and
// their rare cases, state reset, switches, the module chain), velk_leaf_local.h (the exec and
// post-exec steps, inline in the branch's walks), velk_leaf_draw.cpp (the draw).
#pragma once

#include <cstdint>

#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_sprite.h"

class VelkDataInst;
class XolObject3D;
class XolTexture;
class _velkLeaf;
class _velkMomBase;
class _velkSprite;
struct _velkBranchStatus;
struct _velkLeafSetup;
struct _velkTrunkStatus;

// Bits of _velkLeafStatus::flags.
constexpr uint16_t kVelkLeafExtraDraw = 0x1;  // draw attribute flag 0x800000
constexpr uint16_t kVelkLeafColorSet = 0x2;   // hand `color` to the draw
constexpr uint16_t kVelkLeafDetached = 0x4;   // keeps the parent matrix it had
constexpr uint16_t kVelkLeafTimeRate = 0x10;  // localTimeRate in force

// Bits of _velkLeafStatus::clipFlags.
constexpr uint16_t kVelkLeafClipXY = 0x1;
constexpr uint16_t kVelkLeafClipZ = 0x2;
constexpr uint16_t kVelkLeafClipInvalid = 0x4;     // the tests wait for the first post-exec
constexpr uint16_t kVelkLeafFirstChildDone = 0x8;  // the first child emission happened

// Bits of the leaf-control record's flags word.
constexpr uint32_t kVelkLeafRecordNotice = 0x1;
constexpr uint32_t kVelkLeafRecordNoDraw = 0x2;
constexpr uint32_t kVelkLeafRecordXYSkipExec = 0x4;
constexpr uint32_t kVelkLeafRecordXYSkipDraw = 0x8;
constexpr uint32_t kVelkLeafRecordZSkipExec = 0x10;
constexpr uint32_t kVelkLeafRecordZSkipDraw = 0x20;
constexpr uint32_t kVelkLeafRecordBlend = 0x100;
constexpr uint32_t kVelkLeafRecordAttach = 0x200;

struct _velkLeafStatus {
  XolColorReal color;   // reset to the trunk's colour every exec
  XolColorReal color2;  // (1, 1, 1, 1) every exec
  XolColorReal color3;  // not reset per frame
  XolObject3D* pObject;
  uint32_t work;
  _velkSprite* pSprite;  // no sprite is ever made
  uint32_t resourceKind;  // the record's resource type, or kVelkTextTableKind
  // The resource object of the leaf: for a text leaf its slot's XolDastelFont; null otherwise
  // (the record's resource list is read through pLeafControl's views).
  void* pResource;
  XolTexture* pTexture;  // kind 8
  int32_t textureIndex;
  // The slot the quad's texture came from at set-up (all bits set: none) and what the slot
  // held then. A screen may replace a slot's texture while the leaf runs, and the instance
  // then releases the old one: while the leaf still shows what set-up gave it, it follows its
  // slot, so a released texture is never drawn.
  unsigned long textureSlot;
  XolTexture* pSlotTexture;
  float uvLeft;
  float uvTop;
  float uvRight;
  float uvBottom;
  int32_t moduleParam;
  float localTimeRate;
  uint16_t madeCount;
  uint16_t madeIndex;
  uint16_t flags;
  _velqLeafControl pLeafControl;
  _velkLeaf* pPrev;
  _velkLeaf* pNext;
  _velkLeaf* pParent;  // the emitting leaf in hierarchy layout
  _velkLeaf* pChild;   // head of the child list
  float counter;       // leaf time in frames
  float childAcc;      // emission accumulator of the child record
  uint32_t depth;      // the leaf-control index
  _velkTrunkStatus* pTrunkStatus;
  _velkBranchStatus* pBranchStatus;
  VelkDataInst* pDataInst;
  float lifetime;  // -1: no limit
  _velkMomBase* pMomentum;
  QetMatrix* pMlsMatrix;
  QetMatrix* pCoordMatrix;
  QetMatrix* pDetachMatrix;
  int32_t momlistId;  // -1: the record's first list
  uint16_t clipFlags;

  // Kind 4: the texture of the sprite (null without one); kind 8: quadTexture(); otherwise
  // null.
  XolTexture* GetTexturePtr() const;
  // The quad's texture to draw: what its slot holds now while pTexture is still what set-up
  // gave it (see textureSlot), else pTexture.
  XolTexture* quadTexture() const;
  // pTexture (and pSlotTexture) := quadTexture(); returns it.
  XolTexture* followSlotTexture();
};

class _velkLeaf : public _velkBase {
public:
  // From the data cursor's leaf-control record. A module chain that cannot be built sets
  // kVelkFlagError: the leaf stays linked and inert.
  _velkLeaf(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafSetup* setup);
  ~_velkLeaf() override;

  void ServerExec(QetMatrix* parent);
  void ServerDraw();
  void ServerPostExec();
  // (velk_leaf_local.h) The same two steps inline, for the branch's walks.
  void _serverExecStep(QetMatrix* parent);
  void _serverPostExecStep();
  void initializeState(float time);

  // Rebuilds the chain from the list with that id: 0 when in error or the record has no such
  // list, else 1 (also when a setup failed: the leaf is then in error).
  int _setCurrentMomlistId(uint32_t id);
  // _swapCallback(value) on every module, in order.
  void _setMomentumListParam(uint32_t value);
  void _setMomentumControlId(int32_t controlId, int32_t a, int32_t b);
  // The trunk's step, times localTimeRate while its flag is on.
  float _getTimeRate() const;
  // The same, or the trunk's base step for a module record on the base step.
  float _getTimeRateForMomCall(const _velqMom& record) const;
  // Builds the chain of `count` records of list listId; false (chain deleted, error set) when
  // a setup cannot be had.
  bool _makeMomentumList(uint32_t listId, uint32_t count);
  void _eraseMomentumList();
  // The owned matrices, made as the identity on first use (null when that fails).
  QetMatrix* _getMlsMatrixPtr();
  QetMatrix* _getCoordMatrixPtr();
  // The low 16 bits of the record's flags / the record's flags := value (every leaf of the
  // record sees it).
  uint16_t getControlFlag() const;
  void setControlFlag(uint16_t value);

  void _setupObjectiveResource(int8_t model, int8_t texture);
  void _releaseObjectiveResource();
  void _setupSpriteResource(int8_t texture);
  void _releaseSpriteResource();
  void _serverObjectiveDraw();
  void _serverSpriteDraw();

  QetMatrix matrix;
  _velkLeafStatus status;

private:
  void _setupResource(const _velkLeafSetup& setup);
  // The object of the slot the reference names, when the slot holds an object of that tag;
  // else null.
  void* _resource(const _velqResourceRef& ref, uint32_t tag) const;
  // (velk_leaf_local.h) The leaf's step; the step of a module of that record when the leaf's
  // step is leafStep.
  float _leafStep() const;
  float _moduleStep(const _velqMom& record, float leafStep) const;
  // The momentum cursor on the module's record.
  void _selectMom(const _velkMomBase* module) const;
  // The exec step's rare cases, out of line: the clip tests (true: the leaf skips its exec),
  // the parent matrix without its rotation (or the unit for none), the momentum list's own
  // matrix, a 3D object's layer offset reset, and the matrix a leaf keeps once detached.
  bool _clipSkipsExec(uint32_t recordFlags);
  void _unrotatedParentMatrix(const QetMatrix* from);
  void _applyListMatrix();
  void _resetObjectUv();
  void _keepDetachMatrix(const QetMatrix* parent);

  // The current momentum list (its fields are read at each use).
  _velqMomList _momList;
};
