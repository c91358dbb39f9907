// VelkTrunk: one 2D animation of the kit, trunk record n of a data instance. The trunk owns one
// branch slot per branch record; it decides when branches start (at its start, on request),
// repeat by their repeat counts and hand over to their successors (chain records) when they
// end; it runs the exec, draw and post-exec steps of its branches once per frame each, in that
// order, after its start delay and unless its own view or distance test says skip; it
// delivers the notices of its record to the message callback and answers whether the
// animation has ended. The owner writes _status.matrix (the trunk's coordinate matrix) and
// steers branches through the branch operations (velk_trunk_branch.cpp).
//
// _velkTrunkStatus is the state every branch, leaf and module of the trunk keeps a pointer to;
// the game also uses its address as a key of its own tables.
//
// Every trunk operation that visits branches first selects the trunk's record as the data
// instance's trunk cursor and, before it calls a branch, that branch's record as the branch
// cursor: branches, leaves and modules read their records through the cursors. Main thread
// only; trunks sharing a data instance must not interleave their operations.
//
// Units: velk_trunk.cpp (construction, start, the frame steps, chains and repeats, end,
// restart and jumps), velk_trunk_branch.cpp (the branch operations and look-ups).
#pragma once

#include <cstdint>

#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_sprite.h"

class VelkDataInst;
class VelkLightServer;
class VelkMomServer;
class XolObject3D;
class _velkBranch;
class _velkSprite;

// The message callback: code 0 a notice of the trunk record fell due, 1 a branch was created,
// 2 a leaf control emitted, 3 a notice module; a and b carry words of the record (a notice
// module passes a matrix's address in a, so a is as wide as a pointer).
using VelkMessageCallBack = void (*)(unsigned long code, float value, long a, long b);

// Bits of the trunk record's flags word.
constexpr uint32_t kVelkTrunkXYSkipExec = 0x1;
constexpr uint32_t kVelkTrunkXYSkipDraw = 0x2;
constexpr uint32_t kVelkTrunkZSkipExec = 0x8;
constexpr uint32_t kVelkTrunkZSkipDraw = 0x10;
constexpr uint32_t kVelkTrunkDebug = 0x20;
constexpr uint32_t kVelkTrunkSaveAttribute = 0x40;
constexpr uint32_t kVelkTrunkNoRunCounter = 0x80;
constexpr uint32_t kVelkTrunkPushLight = 0x200;

// Bits of a branch record's flags word that the trunk reads.
constexpr uint32_t kVelkBranchCreateAtStart = 0x1;
constexpr uint32_t kVelkBranchAnnounce = 0x20;

// Bits of a chain record's flags word.
constexpr uint32_t kVelkChainForce = 0x1;       // start the target even when its slot holds a branch
constexpr uint32_t kVelkChainWithMatrix = 0x2;  // hand the ended branch's matrix to the target

struct _velkTrunkStatus {
  QetMatrix matrix;                      // the trunk's coordinate matrix; written by the owner
  VelkDataInst* pDataInst;
  VelkLightServer* pLightServer;
  VelkMomServer* pMomServer;
  XolObject3D* pCoordObject;             // what branches may follow
  _velkSprite* pCoordSprite;             // the alternative to the object
  VelkMessageCallBack pMessageCallBack;  // null: none
  float baseStep;                        // the constructor's step
  float frameStep;                       // this frame's step, stored by the exec
  int32_t bSpriteColor;                  // sprite leaves apply their colour every frame
  XolColorReal color;                    // every leaf's colour at the start of its frame
  uint32_t bParentMatrix;                // leaves multiply their matrix onto the current one; set by nothing
  int32_t bDebug;                        // trunk flag bit 5
  uint8_t cameraId;                      // kit camera id of the trunk's environment
};

// One per branch slot: a successor start is pending, with the matrix handed over.
struct _velkTrunkChain {
  uint32_t bStart;
  int32_t bMatrix;
  QetMatrix matrix;
};

class VelkTrunk : public _velkBase {
public:
  explicit VelkTrunk(float step);
  // Ends the trunk (its branches go).
  ~VelkTrunk() override;

  // ---- Branch operations (velk_trunk_branch.cpp); a branch id of -1 matches every record ----
  // Clears / sets the leaf-creation bit of the matching branches; 1 when a record matched.
  virtual int StopCreation(long branchId);
  virtual int ResumeCreation(long branchId);
  // Creates the branch of each matching record whose slot is empty, or, with restart, replaces
  // the one there; 1 when any was created.
  virtual int StartBranch(long branchId, unsigned long restart);
  // Sets / clears the sleep bit of the matching branches; 1 when any exists.
  virtual int SleepBranch(long branchId);
  virtual int ResumeBranch(long branchId);
  // Ends the matching branches for their chains (a branch whose first leaves hold a camera leaf
  // keeps running); 1 when any was visited.
  virtual int FinishBranch(long branchId);

  // ---- Set-up ----
  // 1 when started: the trunk record trunkNo of inst, with the coordinate object and the
  // servers (null: the default ones); the branches flagged so are created. 0 when refused (a
  // trunk started, begun or ended already, no instance, no such trunk record) or when the
  // tables cannot be had (the trunk is then in error).
  int Start(VelkDataInst* inst, unsigned long trunkNo, XolObject3D* coordObject, VelkMomServer* momServer,
            VelkLightServer* lightServer);
  void SetCoordinateObject(XolObject3D* object);
  void SetCoordinateSprite(_velkSprite* sprite);
  void SetMessageCallBack(VelkMessageCallBack callBack);

  // ---- Per frame, in this order ----
  void ServerExec(float step);
  void ServerDraw();
  void ServerPostExec();

  // ---- Control ----
  // 0 when the trunk was never started; else it ends and starts again on its record (the
  // delay counter, delivered notices, colour and steps stay): 1.
  int Restart();
  // Brings the started trunk to `frame` by a state reset, one exec of step frame, one
  // post-exec and one exec of step 0; nothing before the start delay.
  void setFrame(float frame);
  // 1 once the animation has ended: after some call saw running leaves, no branch runs or
  // waits for a successor or a first emission.
  int IsEnd();

  // ---- Momentum lists, control values, choices (velk_trunk_branch.cpp) ----
  // The matching branches switch the leaves of leafControlId to list momlistId at their next
  // exec; the current attribute's colour becomes (1, 1, 1, 1).
  void SetCurrentMomlistId(long branchId, unsigned long leafControlId, unsigned long momlistId);
  // ControlCallback(a, b) of every module whose record carries controlId, in the matching
  // branches.
  void SetMomentumControlId(long branchId, long controlId, long a, long b);
  // The model (texture) choice of the leaf controls with that id, for leaves made later, in
  // the branches of that data id (exact). 1; 0 without a data instance.
  int ChangeCurrertModel(long branchId, long leafControlId, signed char modelIndex);
  int ChangeCurrertTexture(long branchId, long leafControlId, long textureIndex);
  // 1 when a branch of that data id (exact) runs: live leaves, an end time above 0 or a leaf
  // control still to emit.
  int IsBranchRunning(long branchId);
  // Trunk flag bit 7 clear.
  int IsEnableRunCounter();

  // ---- Look-ups (exact ids) ----
  XolObject3D* searchXolObject3D(long branchId, long leafControlId);
  _velkBranch* _getBranch(long branchId);
  // The top leaf of branch slot 0 / of the first branch of that data id.
  XolObject3D* _getTopObjectPtr();
  QetMatrix* _getTopMatrixPtr();
  _velkSprite* _getTopSpritePtr();
  XolObject3D* _getObjectPtr(long branchId);
  QetMatrix* _getMatrixPtr(long branchId);
  _velkSprite* _getSpritePtr(long branchId);

  // ---- Internal steps ----
  void _newBranch(unsigned long slot, QetMatrix* matrix);
  void _deleteBranch(unsigned long slot);
  void _serverBranchChainPreExec();
  void _isXYClipOut();
  void _isZClipOut();
  void initializeStatus(float frame);
  void _end();
  void _releaseBranchArray();
  void _releaseBranchChainArray();

  // ---- Fields ----
  uint32_t _trunkNo = 0;
  _velqTrunkControl _pTrunkControl;
  _velkTrunkStatus _status;
  _velkBranch** _ppBranch = nullptr;
  uint32_t _branchNum = 0;
  _velkTrunkChain* _pChain = nullptr;
  int32_t _bXYClipOut = 0;
  int32_t _bZClipOut = 0;
  float _delayCount = 0.0f;
  float _trunkTime = 0.0f;
  uint32_t _messageIndex = 0;
  int32_t _bRunning = 0;
  int32_t _sceneManagerId = 0;

private:
  // Steps 2 to 6 of Start on the kept instance, number and servers: false when the tables
  // cannot be had.
  bool _startBranches();
  // The exec, draw and post-exec bodies (setFrame runs them as the per-frame calls do).
  bool _isLive() const;
  void _selectTrunk() const;
  void _selectEnvironment() const;
  // Whether record n matches branchId (-1 matches every record when `all` is allowed).
  bool _matches(uint32_t n, long branchId, bool all) const;
  // fn(n, branch) for every record matching branchId (-1 all) with its record as the branch
  // cursor; withBranch: only slots that hold a branch. 1 when any was visited.
  template <class Fn>
  int _eachMatch(long branchId, bool withBranch, Fn fn);
  // fn(branch, j) for every leaf control j of that id in the branches of that data id (exact).
  // 0 without a data instance, else 1.
  template <class Fn>
  int _eachLeafControl(long branchId, long leafControlId, Fn fn);
};
