// The trunk: construction, start, the three frame steps, branch chains and repeats, the end,
// restart and jumps to a frame.
#include "kit2d/velk_trunk.h"

#include <new>

#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_light_server.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_std_def.h"

// Runs a set of branches over time from one trunk record. Start or Restart builds the branch and
// chain arrays through _startBranches; each frame then takes ServerExec, ServerDraw and
// ServerPostExec, and _end deletes the branches and the arrays. The _flags bits gate every frame
// step, and _status is shared with the branches by pointer. The data instance keeps a current
// trunk and a current branch, so the code selects them before it works on a branch.
VelkTrunk::VelkTrunk(float step) {
  QetMatrixInit(&_status.matrix);
  _status.pDataInst = nullptr;
  _status.pLightServer = nullptr;
  _status.pMomServer = nullptr;
  _status.pCoordObject = nullptr;
  _status.pCoordSprite = nullptr;
  _status.pMessageCallBack = nullptr;
  _status.baseStep = step;
  _status.frameStep = step;
  _status.bSpriteColor = 0;
  _status.color = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  _status.bParentMatrix = 0;
  _status.bDebug = 0;
  _status.cameraId = 0;
}

VelkTrunk::~VelkTrunk() { _end(); }

// A trunk has one coordinate source at a time, so setting the object drops the sprite, and
// SetCoordinateSprite does the reverse.
void VelkTrunk::SetCoordinateObject(XolObject3D* object) {
  _status.pCoordObject = object;
  _status.pCoordSprite = nullptr;
}

void VelkTrunk::SetCoordinateSprite(_velkSprite* sprite) {
  _status.pCoordSprite = sprite;
  _status.pCoordObject = nullptr;
}

void VelkTrunk::SetMessageCallBack(VelkMessageCallBack callBack) { _status.pMessageCallBack = callBack; }

// ---- Helpers ----

void VelkTrunk::_selectTrunk() const {
  if (_status.pDataInst != nullptr) _status.pDataInst->SetCurrentTrunkData(_trunkNo);
}

// A non-zero scene manager id of the trunk wins; only with 0 does the camera id choose through the
// table. An id of 48 or more leaves manager at 0.
void VelkTrunk::_selectEnvironment() const {
  uint32_t manager = static_cast<uint32_t>(_sceneManagerId);
  // Camera ids come from data as bytes; the table has 48 entries (a larger id: the default).
  if (manager == 0 && _status.cameraId < XolEnv::kCameraIdCount) {
    manager = XolEnv::_cameraID2SceneManIDTable[_status.cameraId];
  }
  XolEnv::setCurrent(manager);
}

bool VelkTrunk::_isLive() const {
  return (_flags & kVelkFlagStarted) != 0 && (_flags & kVelkFlagBegun) != 0 &&
         (_flags & (kVelkFlagEnded | kVelkFlagError)) == 0;
}

// ---- Branch slots ----

void VelkTrunk::_newBranch(unsigned long slot, QetMatrix* matrix) {
  VelkDataInst* inst = _status.pDataInst;
  if (inst == nullptr || _ppBranch == nullptr || slot >= _branchNum) return;
  // The constructor is given no slot number, so the record must be made current before the branch
  // is built.
  inst->SetCurrentBranchData(slot);
  // A failed allocation leaves the slot null, which the loops over the branches treat as an empty
  // slot.
  _ppBranch[slot] = new (std::nothrow) _velkBranch(&_status, _ppBranch, matrix);
  const _velqBranchControl record = _pTrunkControl.branch(static_cast<uint32_t>(slot));
  if (_ppBranch[slot] != nullptr && _status.pMessageCallBack != nullptr && record &&
      (record.branchFlags() & kVelkBranchAnnounce) != 0) {
    // The first argument tells the callback the kind of message: 1 for a created branch, 0 for a
    // timed trunk notice from ServerPostExec.
    _status.pMessageCallBack(1, _trunkTime, record.noticeA(), record.noticeB());
  }
}

void VelkTrunk::_deleteBranch(unsigned long slot) {
  if (_ppBranch == nullptr || slot >= _branchNum || _ppBranch[slot] == nullptr) return;
  if (_status.pDataInst != nullptr) _status.pDataInst->SetCurrentBranchData(slot);
  delete _ppBranch[slot];
  // Clearing the slot keeps a second call from deleting twice and lets chains see the target as
  // free.
  _ppBranch[slot] = nullptr;
}

void VelkTrunk::_releaseBranchArray() {
  delete[] _ppBranch;
  _ppBranch = nullptr;
}

void VelkTrunk::_releaseBranchChainArray() {
  delete[] _pChain;
  _pChain = nullptr;
}

// ---- Start ----

bool VelkTrunk::_startBranches() {
  VelkDataInst* inst = _status.pDataInst;
  inst->SetCurrentTrunkData(_trunkNo);
  _pTrunkControl = inst->_pTrunkData;
  _branchNum = _pTrunkControl ? _pTrunkControl.branchNum() : 0;
  _status.pCoordSprite = nullptr;
  _status.bDebug = _pTrunkControl && (_pTrunkControl.trunkFlags() & kVelkTrunkDebug) != 0 ? 1 : 0;
  // Servers given to Start are kept; the defaults fill only the empty places. On Restart the
  // servers of the first run are therefore used again.
  if (_status.pMomServer == nullptr) _status.pMomServer = _velkGetDefaultMomentumServer();
  if (_status.pLightServer == nullptr) _status.pLightServer = _velkGetDefaultLightServer();
  _ppBranch = new (std::nothrow) _velkBranch*[_branchNum]();
  _pChain = new (std::nothrow) _velkTrunkChain[_branchNum]();
  if (_ppBranch == nullptr || _pChain == nullptr) {
    // Either array may be the one that failed, so both are released; delete[] accepts null. The
    // error flag then stops the frame steps.
    _releaseBranchArray();
    _releaseBranchChainArray();
    _flags |= kVelkFlagError;
    return false;
  }
  for (uint32_t n = 0; n < _branchNum; ++n) {
    _ppBranch[n] = nullptr;
    _pChain[n].bStart = 0;
    const _velqBranchControl record = _pTrunkControl.branch(n);
    // Branches without this flag stay empty until a chain from an ended branch starts them.
    if (record && (record.branchFlags() & kVelkBranchCreateAtStart) != 0) _newBranch(n, nullptr);
  }
  return true;
}

int VelkTrunk::Start(VelkDataInst* inst, unsigned long trunkNo, XolObject3D* coordObject, VelkMomServer* momServer,
                     VelkLightServer* lightServer) {
  // An ended trunk is refused here too; running it again goes through Restart, which clears the
  // flags.
  if ((_flags & (kVelkFlagStarted | kVelkFlagBegun | kVelkFlagEnded)) != 0 || inst == nullptr) return 0;
  // An entry without a trunk block is no trunk record.
  if (trunkNo >= inst->GetTrunkDataNum() || inst->SetCurrentTrunkData(trunkNo) == 0 || !inst->_pTrunkData) return 0;
  _flags |= kVelkFlagStarted;
  _status.pDataInst = inst;
  _trunkNo = static_cast<uint32_t>(trunkNo);
  _status.pCoordObject = coordObject;
  _status.pMomServer = momServer;
  _status.pLightServer = lightServer;
  return _startBranches() ? 1 : 0;
}

// ---- Exec ----

void VelkTrunk::ServerExec(float step) {
  if ((_flags & kVelkFlagStarted) == 0 || (_flags & (kVelkFlagEnded | kVelkFlagError)) != 0) return;
  // Written as a negated comparison so that a NaN step becomes 0 as well as a negative one.
  if (!(step >= 0.0f)) step = 0.0f;
  if ((_flags & kVelkFlagBegun) == 0) {
    // The count is tested before the step is added. With a delay of 2 and steps of 1, the first
    // two calls only count and the third begins the trunk; a delay of 0 begins on the first call.
    if (_delayCount >= _pTrunkControl.startDelay()) {
      _flags |= kVelkFlagBegun;
    } else {
      _delayCount += step;
    }
  }
  if ((_flags & kVelkFlagBegun) == 0) return;
  _selectEnvironment();
  _selectTrunk();
  // Chains and repeats are handled ahead of the clip tests, so ended branches are replaced even
  // while the trunk is clipped.
  _serverBranchChainPreExec();
  // Stored before the clip returns, so ServerPostExec advances the trunk's time by this step even
  // when the branches were skipped.
  _status.frameStep = step;
  const uint32_t flags = _pTrunkControl.trunkFlags();
  _isXYClipOut();
  if ((flags & kVelkTrunkXYSkipExec) != 0 && _bXYClipOut != 0) return;
  _isZClipOut();
  if ((flags & kVelkTrunkZSkipExec) != 0 && _bZClipOut != 0) return;
  for (uint32_t n = 0; n < _branchNum && _ppBranch != nullptr; ++n) {
    if (_ppBranch[n] == nullptr) continue;
    _status.pDataInst->SetCurrentBranchData(n);
    _ppBranch[n]->ServerExec();
  }
}

void VelkTrunk::_isXYClipOut() {
  // Starting from 0 means that a trunk without the clip flags, or without a current camera, counts
  // as visible.
  _bXYClipOut = 0;
  if ((_pTrunkControl.trunkFlags() & (kVelkTrunkXYSkipExec | kVelkTrunkXYSkipDraw)) == 0) return;
  QetMatrix34 view;
  if (!VelkCurrentCameraView(&view, nullptr)) return;
  KfVector position;
  QetMatrixGetTranslate(&position, &_status.matrix);
  if (XolScreen().CheckInnerSphere(&view, &position, _pTrunkControl.sphereRadius()) == 0) _bXYClipOut = 1;
}

void VelkTrunk::_isZClipOut() {
  _bZClipOut = 0;
  if ((_pTrunkControl.trunkFlags() & (kVelkTrunkZSkipExec | kVelkTrunkZSkipDraw)) == 0) return;
  const float far = _pTrunkControl.farDistance();
  KfVector eye;
  // A far value that is zero, negative or NaN switches the test off.
  if (!(far > 0.0f) || !VelkCurrentCameraView(nullptr, &eye)) return;
  const float dx = eye.x - _status.matrix.m[3];
  const float dy = eye.y - _status.matrix.m[7];
  const float dz = eye.z - _status.matrix.m[11];
  // The squared distance is compared with the far value as it stands: an offset of (3, 4, 0) gives
  // 25, which is clipped at a far value of 24 but not at 25.
  if (dx * dx + dy * dy + dz * dz > far) _bZClipOut = 1;
}

// Works in two passes. The first visits ended branches, marks their chain targets in _pChain and
// then deletes or repeats the ended branch; the second starts what was marked. Marking first keeps
// a target from being replaced before the first pass has handled its own end.
void VelkTrunk::_serverBranchChainPreExec() {
  if (_ppBranch == nullptr || _pChain == nullptr) return;
  VelkDataInst* inst = _status.pDataInst;
  for (uint32_t n = 0; n < _branchNum; ++n) {
    _velkBranch* ended = _ppBranch[n];
    if (ended == nullptr || (ended->_flags & kVelkFlagEnded) == 0) continue;
    inst->SetCurrentBranchData(n);
    const _velqBranchControl record = _pTrunkControl.branch(n);
    const uint32_t chains = record ? record.chainNum() : 0;
    for (uint32_t c = 0; c < chains; ++c) {
      const _velqBranchChain chain = record.chain(c);
      if (!chain) continue;
      const uint32_t t = chain.chainTarget();
      // Targets are checked when the image is solved; the table is the trunk's.
      if (t >= _branchNum) continue;
      const uint32_t chainFlags = chain.chainFlags();
      // Without the force flag a target starts only if its slot is empty at this moment. The ended
      // branch still fills its own slot here, so an unforced chain to itself does not start it.
      if (_ppBranch[t] == nullptr || (chainFlags & kVelkChainForce) != 0) _pChain[t].bStart = 1;
      // When several chains name one target, the last one visited decides whether a matrix is
      // passed.
      _pChain[t].bMatrix = 0;
      if (_pChain[t].bStart != 0 && (chainFlags & kVelkChainWithMatrix) != 0) {
        // The matrix is copied because the ended branch is deleted before the second pass uses it.
        QetMatrixCopy(&_pChain[t].matrix, &ended->originMatrix);
        _pChain[t].bMatrix = 1;
        if (chain.chainKeepRotation() == 0) QetMatrixUnitRotate(&_pChain[t].matrix);
      }
    }
    // Read before _deleteBranch, after which ended points to freed memory.
    const int32_t repeat = ended->status.repeatCount;
    _deleteBranch(n);
    if (repeat < 0) {
      _newBranch(n, nullptr);
    } else if (repeat >= 2) {
      _newBranch(n, nullptr);
      // The count includes the run that just ended: 3 starts a branch with 2, that one is followed
      // by one with 1, and then no more, three runs in all. A negative count repeats without being
      // lowered here.
      if (_ppBranch[n] != nullptr) _ppBranch[n]->status.repeatCount = repeat - 1;
    }
  }
  for (uint32_t n = 0; n < _branchNum; ++n) {
    if (_pChain[n].bStart == 0) continue;
    // A forced target may still be running, or may have just been recreated as a repeat; it is
    // removed so that the new branch does not leak the old one.
    _deleteBranch(n);
    _newBranch(n, _pChain[n].bMatrix != 0 ? &_pChain[n].matrix : nullptr);
    _pChain[n].bStart = 0;
  }
}

// ---- Draw ----

void VelkTrunk::ServerDraw() {
  if (!_isLive()) return;
  _selectTrunk();
  _selectEnvironment();
  XolEnv* env = g_pEnv;
  // Done before the clip return, so it happens for a clipped trunk as well.
  if (env != nullptr) env->AddCallback();
  const uint32_t flags = _pTrunkControl.trunkFlags();
  if (((flags & kVelkTrunkXYSkipDraw) != 0 && _bXYClipOut != 0) || ((flags & kVelkTrunkZSkipDraw) != 0 && _bZClipOut != 0)) {
    return;
  }
  // The saved attribute goes back into the same entry of the stack, whatever the branches did.
  const bool saveAttribute = (flags & kVelkTrunkSaveAttribute) != 0 && env != nullptr && env->_pAttribute != nullptr;
  XolAttribute saved;
  XolAttribute* entry = nullptr;
  if (saveAttribute) {
    // The entry's address is kept along with the copy because _pAttribute may point elsewhere by
    // the time the branches have drawn.
    entry = env->_pAttribute;
    saved = *entry;
  }
  const bool light = (flags & kVelkTrunkPushLight) != 0 && _status.pLightServer != nullptr;
  // Pushed only after the last early return, so each Push reaches its Pop below.
  if (light) _status.pLightServer->Push();
  for (uint32_t n = 0; n < _branchNum && _ppBranch != nullptr; ++n) {
    if (_ppBranch[n] == nullptr) continue;
    _status.pDataInst->SetCurrentBranchData(n);
    _ppBranch[n]->ServerDraw();
  }
  if (light) _status.pLightServer->Pop();
  if (entry != nullptr) *entry = saved;
}

// ---- Post-exec ----

void VelkTrunk::ServerPostExec() {
  if (!_isLive()) return;
  _selectTrunk();
  for (uint32_t n = 0; n < _branchNum && _ppBranch != nullptr; ++n) {
    if (_ppBranch[n] == nullptr) continue;
    _status.pDataInst->SetCurrentBranchData(n);
    _ppBranch[n]->ServerPostExec();
  }
  // A step of 0 leaves the time alone and skips the end test, so a paused trunk does not end here.
  if (_status.frameStep != 0.0f) {
    _trunkTime += _status.frameStep;
    const float end = _pTrunkControl.endTime();
    // A negative end time means no end by time. When the end is reached, the return skips the
    // notices that fall due in the same step.
    if (end >= 0.0f && _trunkTime >= end) {
      _end();
      return;
    }
  }
  if (_status.pMessageCallBack == nullptr) return;
  while (_messageIndex < _pTrunkControl.noticeNum()) {
    const _velqTrunkNotice notice = _pTrunkControl.notice(_messageIndex);
    // Notices go out in table order, and the first one not yet due holds back those behind it.
    // With times 10, 20 and 30, a jump from 0 to 20 sends two and leaves the index at 2. A null
    // notice is passed over.
    if (notice && !(_trunkTime >= notice.time())) break;
    ++_messageIndex;
    if (notice) _status.pMessageCallBack(0, _trunkTime, notice.valueA(), notice.valueB());
  }
}

// ---- End, restart, jumps ----

void VelkTrunk::_end() {
  // The flag makes a second call do nothing, which the destructor relies on after a trunk has
  // ended by time or by Restart.
  if ((_flags & kVelkFlagEnded) != 0) return;
  _flags |= kVelkFlagEnded;
  if (_status.pDataInst == nullptr) return;
  _selectTrunk();
  for (uint32_t n = 0; n < _branchNum && _ppBranch != nullptr; ++n) _deleteBranch(n);
  _releaseBranchArray();
  _releaseBranchChainArray();
}

int VelkTrunk::IsEnd() {
  VelkDataInst* inst = _status.pDataInst;
  if (inst == nullptr) return 0;
  _selectTrunk();
  // After _end the branch array is gone, so the answer rests on _bRunning alone.
  if ((_flags & kVelkFlagError) != 0 || _ppBranch == nullptr || _branchNum == 0) return _bRunning != 0 ? 1 : 0;
  for (uint32_t n = 0; n < _branchNum; ++n) {
    const _velkBranch* branch = _ppBranch[n];
    if (branch == nullptr) continue;
    const _velqBranchControl record = _pTrunkControl.branch(n);
    if ((branch->_flags & kVelkFlagEnded) != 0) {
      // An ended branch with chains still has successors to start in the next ServerExec, so the
      // trunk is not over.
      if (record && record.chainNum() > 0) return 0;
      continue;
    }
    if (branch->_isLeafsRunning() != 0) {
      // Remembers that leaves were seen running. A trunk that has not been polled during that time
      // answers 0 at the end of this function.
      _bRunning = 1;
      return 0;
    }
    if (record && record.endTime() > 0.0f) return 0;
    for (uint32_t j = 0; j < branch->status.leafControlNum && branch->status.pFirstDone != nullptr; ++j) {
      if (branch->status.pFirstDone[j] == 0) return 0;
    }
  }
  return _bRunning != 0 ? 1 : 0;
}

void VelkTrunk::initializeStatus(float frame) {
  _status.bSpriteColor = 0;
  _status.color = XolColorReal{1.0f, 1.0f, 1.0f, 1.0f};
  _bXYClipOut = 0;
  _bZClipOut = 0;
  _delayCount = 0.0f;
  _trunkTime = 0.0f;
  _messageIndex = 0;
  _bRunning = 0;
  for (uint32_t n = 0; n < _branchNum && _ppBranch != nullptr; ++n) {
    _velkBranch* branch = _ppBranch[n];
    if (branch == nullptr) continue;
    _status.pDataInst->SetCurrentBranchData(n);
    branch->initializeState(frame);
    const _velqBranchControl record = _pTrunkControl.branch(n);
    if ((branch->_flags & kVelkFlagStarted) == 0 || !record) continue;
    const float end = record.endTime();
    // An end of -1 means no end. With a start delay of 10 and an end of 50, frames 5 and 60 clear
    // the started flag, while 10 and 50 keep it.
    if (frame < record.startDelay() || (end != -1.0f && frame > end)) branch->_flags &= ~kVelkFlagStarted;
  }
}

void VelkTrunk::setFrame(float frame) {
  if (!_pTrunkControl || _status.pDataInst == nullptr || frame < _pTrunkControl.startDelay()) return;
  _selectTrunk();
  initializeStatus(frame);
  // On a trunk that has begun, setFrame(30) runs the branches with one step of 30, lets
  // ServerPostExec move the reset time to 30, and then executes again with step 0 to settle the
  // state without advancing. If that time ends the trunk, the last call returns at once.
  ServerExec(frame);
  ServerPostExec();
  ServerExec(0.0f);
}

int VelkTrunk::Restart() {
  if ((_flags & (kVelkFlagStarted | kVelkFlagBegun)) == 0) return 0;
  _end();
  _flags = 0;
  _trunkTime = 0.0f;
  _status.pCoordSprite = nullptr;
  if (_status.pDataInst == nullptr) return 1;
  // Set before _startBranches, which may add the error flag; an assignment after it would lose
  // that. The result is 1 either way, so a failed allocation shows only in the flag.
  _flags = kVelkFlagStarted;
  _startBranches();
  return 1;
}
