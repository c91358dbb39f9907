// _velkMomBase: the base of every module (momentum) of a 2D animation, the kit's own and the
// game's. A module is made by its class's static SetUp while its leaf builds its chain, bound
// then to its module record, its leaf's record and its parameter block (whatever the data
// instance's cursors hold at that moment), and driven every frame by its leaf: the exec side
// and the draw side each turn the module's local time into the calls of its hooks through the
// record's time window (first frame inside, every frame inside, first frame after, every
// frame after), and the post-exec advances the local time.
//
// Every module class provides
//   static _velkMomBase* SetUp(_velkTrunkStatus*, _velkBranchStatus*, _velkLeafStatus*);
//   static unsigned long GetId();
// and a constant of its parameter block's size, and is registered with
// VelkMomServer::AttachMomentum(SetUp, GetId, that size).
//
// Records are read through the views of kit2d/velk_data_format.h at each use: the game writes
// records while trunks run, so nothing of them is cached. The parameter block is the bytes the
// module's layout names, whatever the record's paramNum holds (its unit is the authoring
// tool's, and the words may be anything); a block that does not lie inside the image (or a
// record without one) gives GetParamSize 0, and the module sets kVelkFlagError and stays inert.
// Everything runs on the thread that drives the trunks.
#pragma once

#include <cstdint>

#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_base.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_record_list.h"
#include "kit2d/velk_sprite.h"
#include "kit2d/velk_trunk.h"

class VelkDataInst;

// Bits of _velkMomBase::_callState.
constexpr uint32_t kVelkMomExecOpened = 0x01;      // ExecCalling1st was called
constexpr uint32_t kVelkMomDrawOpened = 0x02;      // DrawCalling1st was called
constexpr uint32_t kVelkMomExecFinished = 0x04;    // ExecCallingFinished was called
constexpr uint32_t kVelkMomDrawFinished = 0x08;    // DrawCallingFinished was called
constexpr uint32_t kVelkMomInside = 0x10;          // inside the window, as the exec side found
constexpr uint32_t kVelkMomSendParam = 0x20;       // a parameter sender
constexpr uint32_t kVelkMomDraws = 0x40;           // the leaf runs the draw side
// What a state reset clears: the window bits. The sender and draw marks are the module's own
// kind, set once by its constructor.
constexpr uint32_t kVelkMomWindowBits = 0x1F;

// Bits of _velkMomBase::_baseHooks: the per-frame hooks the module's class leaves to the base.
// Each of the base's own hooks sets its bit when it runs, and the leaf and the senders do not
// call a hook again once its bit is set (the base's hooks do nothing, and the final overrider
// of an object never changes). An override therefore never calls the base's hook.
constexpr uint32_t kVelkMomBaseExecCallingNow = 0x01;
constexpr uint32_t kVelkMomBaseExec = 0x02;
constexpr uint32_t kVelkMomBaseVisible = 0x04;  // _isVisible answers 1
constexpr uint32_t kVelkMomBaseDrawCallingNow = 0x08;
constexpr uint32_t kVelkMomBaseDraw = 0x10;
constexpr uint32_t kVelkMomBaseSetExtern = 0x20;
constexpr uint32_t kVelkMomBaseClearExtern = 0x40;

// Bits of the module record's flags word.
constexpr uint32_t kVelkMomRecordKeepRunning = 0x1;  // Exec and Draw every frame, the After hooks
constexpr uint32_t kVelkMomRecordKeepAffection = 0x2;
constexpr uint32_t kVelkMomRecordBaseStep = 0x4;  // runs on the trunk's base step
constexpr uint32_t kVelkMomRecordDebug = 0x8;

class _velkMomBase : public _velkBase {
public:
  // Which counter GetGTCounter reads.
  enum GT_COUNTER : int32_t {
    GT_COUNTER_MY = 0,
    GT_COUNTER_BRANCH = 1,
    GT_COUNTER_LEAF = 2,
    GT_COUNTER_MOM = 3,
  };
  // How SetColor combines: base x operand, base + operand, base - operand.
  enum COLOR_BLEND_MODE : int32_t {
    COLOR_BLEND_MODE_MUL = 0,
    COLOR_BLEND_MODE_ADD = 1,
    COLOR_BLEND_MODE_SUB = 2,
  };
  // How CalcTranslateVectorMain moves a matrix by a vector.
  enum TRANS_VEC_TYPE : int32_t {
    TRANS_VEC_LOCAL = 0,         // in the matrix's own frame
    TRANS_VEC_ADD = 1,           // added to the translation
    TRANS_VEC_SET = 2,           // the translation
    TRANS_VEC_CAMERA_ADD = 3,    // taken in camera space, added
    TRANS_VEC_CAMERA_SET = 4,    // taken in camera space, the translation
    TRANS_VEC_DRAW_LOCAL = 5,    // draw-side types: applied to nothing
    TRANS_VEC_DRAW_CAMERA = 6,
  };

  // Binds the module to the data instance's current module record, the current leaf-control
  // record and the record's parameter block; call state, local time and next link 0; clears
  // kVelkFlagError and kVelkFlagBegun.
  // blockBytes: the size of the module's parameter block, as its class registers it.
  _velkMomBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf, uint32_t blockBytes);
  // Sets kVelkFlagEnded (deleted).
  ~_velkMomBase() override;

  // ---- Hooks (the base does nothing; _isVisible answers 1; see _baseHooks) ----

  // The window bits 0x1 to 0x10 := 0 (the sender and draw marks stay); local time := time
  // minus the trunk's base step for a module on the base step, else 0; clears kVelkFlagError
  // and kVelkFlagBegun.
  virtual void initializeState(float time);
  virtual void _swapCallback(unsigned long swapped);
  virtual int _isVisible();
  virtual void ExecCalling1st(QetMatrix* m, float step);
  virtual void ExecCallingNow(QetMatrix* m, float step);
  virtual void ExecCallingFinished(QetMatrix* m, float step);
  virtual void ExecCallingAfter(QetMatrix* m, float step);
  virtual void Exec(QetMatrix* m, float step);
  virtual void DrawCalling1st(QetMatrix* m, float step);
  virtual void DrawCallingNow(QetMatrix* m, float step);
  virtual void DrawCallingFinished(QetMatrix* m, float step);
  virtual void DrawCallingAfter(QetMatrix* m, float step);
  virtual void Draw(QetMatrix* m, float step);
  virtual void ControlCallback(long a, long b);
  virtual void SetExternControlParam(unsigned long index, float value);
  virtual void ClearExternControlParam();
  // Where SetExternControlParam(index, v) does nothing but `*slot += v`, that float; null where
  // the hook does anything else (the base answers null for every index). A sender resolves its
  // receiver's parameters through it once, when its window opens, and then adds directly. A
  // class answers a slot only for an index its own SetExternControlParam adds into.
  virtual float* _externParamSlot(unsigned long index);
  // ExecCallingNow, then Exec, in one call: the exec side calls it inside the window in place
  // of the two when _bNowThenExec is set. A class sets that in its constructor only when it has
  // its own ExecCallingNow and Exec (both final), its ExecCallingNow leaves the window bits
  // alone (so Exec always follows it inside the window), and it overrides this to run its own
  // two, so that one call does what the two did (the senders take both from _velmSendParamFused).
  virtual void _execCallingNowThenExec(QetMatrix* m, float step);

  // ---- Driven by the leaf ----

  // The exec side of the window: inside (start <= local time and (end < 0 or local time <=
  // end); an end that is not a number is outside) sets 0x10 and calls ExecCalling1st once,
  // then ExecCallingNow; outside clears 0x10 and, once the window has opened,
  // ExecCallingFinished once, then ExecCallingAfter every frame for a record that keeps
  // running; then Exec while 0x10 is set or the record keeps running. The bits are tested
  // again after each hook.
  void _serverExec(QetMatrix* matrix, float step);
  // The same with the record's flags word as the caller read it just before (0 without a
  // record): the leaf reads it once for the step and the window.
  void _serverExec(QetMatrix* matrix, float step, uint32_t recordFlags);
  // The draw side, by the 0x10 the latest exec left: DrawCalling1st once and DrawCallingNow
  // inside; DrawCallingFinished once after a DrawCalling1st, then DrawCallingAfter for a
  // record that keeps running; then Draw while 0x10 is set or the record keeps running.
  void _serverDraw(QetMatrix* matrix, float step);
  // Sets or clears 0x10 by the window and answers it; no hook is called.
  int _isInCallingTime();
  // ControlCallback(a, b) when the record's control id is controlId (as 32-bit words).
  void _setMomentumControlId(long controlId, long a, long b);

  // ---- Services ----

  // Frames: local time - max(0, record start); the branch counter; the branch counter - the
  // leaf control's emission start; that minus the record start.
  float GetMyCounter() const;
  float GetBranchCounter() const;
  float GetLeafGTCounter() const;
  float GetMomGTCounter() const;
  // One of the four through a table by kind; a kind outside 0 to 3 (it comes from parameter
  // blocks) reads kind 0.
  float GetGTCounter(GT_COUNTER kind) const;

  // Record flag bit 1.
  int _isKeepAffection() const;
  // The trunk's debug display on and record flag bit 3.
  int IsDebug() const;
  void SetSendParam() { _callState |= kVelkMomSendParam; }
  int IsSendParam() const { return (_callState & kVelkMomSendParam) != 0 ? 1 : 0; }
  // The leaf's own time rate (and its flag) for every module of the leaf and the leaf's time.
  void SetLocalTimeRate(float rate);
  void ResetLocalTimeRate();
  // From now on the leaf keeps the parent matrix of this frame.
  void DetachCoordinate();

  // Per channel r, g, b, a: out := base x operand (mode 0), base + operand (1), base -
  // operand (2); base null means out; any other mode leaves out. Returns base (or out).
  XolColorReal* SetColor(XolColorReal* out, COLOR_BLEND_MODE mode, const XolColorReal* operand,
                         const XolColorReal* base) const;
  // Moves m by v by type: 0 in m's frame (QetMatrixTranslate), 1 added to the translation,
  // 2 the translation, 3 and 4 the same as 1 and 2 with v taken from the current camera's
  // axes into world axes (nothing without a camera); any other type leaves m. The last
  // argument is not used.
  void CalcTranslateVectorMain(QetMatrix* m, TRANS_VEC_TYPE type, const KfVector* v, long unused) const;
  // The draw-side types 5 and 6 read the translation and apply nothing; the others nothing.
  void CalcTranslateVectorDraw(QetMatrix* m, TRANS_VEC_TYPE type, const KfVector* v, long unused) const;

  // For a text leaf ("XDFT"): the entries of its record's first resource list; else 0.
  uint32_t getDastelTextTableResourceNumber() const;
  // 1 and the id of the list of the current leaf control that holds this module's record.
  int searchMomentumListID(long* listId) const;
  // The bytes of the parameter block: the size the constructor was given, or 0 without a
  // block inside the image. A module whose layout needs more is invalid.
  uint32_t GetParamSize() const { return _pMomParam.size(); }

  // Whether the leaf calls the hook of that _baseHooks bit: false once the base's own ran.
  bool _hasHook(uint32_t bit) const { return (_baseHooks & bit) == 0; }
  // _isVisible() != 0, without the call when the class leaves it to the base.
  bool _visible() { return !_hasHook(kVelkMomBaseVisible) || _isVisible() != 0; }
  // The two parameter hooks, without the call when the class leaves them to the base.
  void _sendExtern(unsigned long index, float value) {
    if (_hasHook(kVelkMomBaseSetExtern)) SetExternControlParam(index, value);
  }
  void _clearExtern() {
    if (_hasHook(kVelkMomBaseClearExtern)) ClearExternControlParam();
  }

  // ---- Fields ----
  // The kVelkMomBase... bits of the hooks found to be the base's.
  uint32_t _baseHooks = 0;
  VelkDataInst* _pDataInst = nullptr;
  _velqMom _pMomRecord;
  _velqLeafControl _pLeafCtrlRecord;
  uint32_t _callState = 0;
  float _localTime = 0.0f;
  // The exec side calls _execCallingNowThenExec inside the window (see there).
  bool _bNowThenExec = false;
  _velkMomBase* _pNext = nullptr;
  _velkTrunkStatus* _pTrunkStatus = nullptr;
  _velkBranchStatus* _pBranchStatus = nullptr;
  _velkLeafStatus* _pLeafStatus = nullptr;
  _velqMomParam _pMomParam;

private:
  // Whether the local time lies inside the record's window.
  bool _inside() const;
  bool _keepsRunning() const { return _pMomRecord && (_pMomRecord.momFlags() & kVelkMomRecordKeepRunning) != 0; }
};

// The exec side runs for every module of every leaf every frame: inline.

inline bool _velkMomBase::_inside() const {
  if (!_pMomRecord) return false;
  const float start = _pMomRecord.startTime();
  const float end = _pMomRecord.endTime();
  // An end that is not a number fails both tests: outside.
  return start <= _localTime && (end < 0.0f || _localTime <= end);
}

[[gnu::always_inline]] inline void _velkMomBase::_serverExec(QetMatrix* matrix, float step) {
  _serverExec(matrix, step, _pMomRecord ? _pMomRecord.momFlags() : 0);
}

[[gnu::always_inline]] inline void _velkMomBase::_serverExec(QetMatrix* matrix, float step, uint32_t recordFlags) {
  const bool keepRunning = (recordFlags & kVelkMomRecordKeepRunning) != 0;
  if (_inside()) {
    _callState |= kVelkMomInside;
    if ((_callState & kVelkMomExecOpened) == 0) {
      ExecCalling1st(matrix, step);
      _callState |= kVelkMomExecOpened;
    }
    if (_bNowThenExec) {
      // Exec follows inside the window: one call for the two.
      _execCallingNowThenExec(matrix, step);
      return;
    }
    if (_hasHook(kVelkMomBaseExecCallingNow)) ExecCallingNow(matrix, step);
  } else {
    _callState &= ~kVelkMomInside;
    if ((_callState & kVelkMomExecOpened) != 0) {
      if ((_callState & kVelkMomExecFinished) == 0) {
        ExecCallingFinished(matrix, step);
        _callState |= kVelkMomExecFinished;
      }
      if (keepRunning) ExecCallingAfter(matrix, step);
    }
  }
  if (((_callState & kVelkMomInside) != 0 || keepRunning) && _hasHook(kVelkMomBaseExec)) Exec(matrix, step);
}
