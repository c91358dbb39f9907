// The module base: binding to the records, the time window of both sides, the counters and the
// small services modules share.
#include "kit2d/velk_mom_base.h"

#include "kit2d/render/xol_screen.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_std_def.h"

// The module binds to whatever record the instance's momentum cursor names at this moment, so the
// leaf has to move the cursor before it constructs a module. Later cursor moves do not rebind it.
_velkMomBase::_velkMomBase(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf,
                           uint32_t blockBytes)
    : _pTrunkStatus(trunk), _pBranchStatus(branch), _pLeafStatus(leaf) {
  _pDataInst = trunk != nullptr ? trunk->pDataInst : nullptr;
  if (_pDataInst != nullptr) {
    _pMomRecord = _pDataInst->_pMomData;
    _pLeafCtrlRecord = _pDataInst->_pLeafControl;
  }
  // Has to follow the binding above, as the parameter block is reached through the record.
  _pMomParam = _pMomRecord.param(blockBytes);
  _flags &= ~(kVelkFlagError | kVelkFlagBegun);
}

_velkMomBase::~_velkMomBase() { _flags |= kVelkFlagEnded; }

// A record on the base step starts one step early, because post-exec adds the step after the
// hooks: time 5 with a base step of 1 starts at 4 and reads 5 after the first post-exec. Any other
// record ignores time and starts at 0.
void _velkMomBase::initializeState(float time) {
  _callState &= ~kVelkMomWindowBits;
  const bool baseStep = _pMomRecord && (_pMomRecord.momFlags() & kVelkMomRecordBaseStep) != 0;
  _localTime = baseStep && _pTrunkStatus != nullptr ? time - _pTrunkStatus->baseStep : 0.0f;
  _flags &= ~(kVelkFlagError | kVelkFlagBegun);
}

void _velkMomBase::_swapCallback(unsigned long) {}
int _velkMomBase::_isVisible() {
  // This body runs only when the class has no override, so the bit records that the hook is empty
  // and the _hasHook tests can spare the virtual call. An override must not call the base form of
  // such a hook: it would mark itself as absent.
  _baseHooks |= kVelkMomBaseVisible;
  return 1;
}
void _velkMomBase::ExecCalling1st(QetMatrix*, float) {}
void _velkMomBase::ExecCallingNow(QetMatrix*, float) { _baseHooks |= kVelkMomBaseExecCallingNow; }
void _velkMomBase::ExecCallingFinished(QetMatrix*, float) {}
void _velkMomBase::ExecCallingAfter(QetMatrix*, float) {}
void _velkMomBase::Exec(QetMatrix*, float) { _baseHooks |= kVelkMomBaseExec; }
void _velkMomBase::DrawCalling1st(QetMatrix*, float) {}
void _velkMomBase::DrawCallingNow(QetMatrix*, float) { _baseHooks |= kVelkMomBaseDrawCallingNow; }
void _velkMomBase::DrawCallingFinished(QetMatrix*, float) {}
void _velkMomBase::DrawCallingAfter(QetMatrix*, float) {}
void _velkMomBase::Draw(QetMatrix*, float) { _baseHooks |= kVelkMomBaseDraw; }
void _velkMomBase::ControlCallback(long, long) {}
void _velkMomBase::SetExternControlParam(unsigned long, float) { _baseHooks |= kVelkMomBaseSetExtern; }
void _velkMomBase::ClearExternControlParam() { _baseHooks |= kVelkMomBaseClearExtern; }
float* _velkMomBase::_externParamSlot(unsigned long) { return nullptr; }
// Keeps the order of the two hooks, so Exec sees what ExecCallingNow did to the matrix.
void _velkMomBase::_execCallingNowThenExec(QetMatrix* m, float step) {
  ExecCallingNow(m, step);
  Exec(m, step);
}

// ---- The window ----

void _velkMomBase::_serverDraw(QetMatrix* matrix, float step) {
  const bool keepRunning = _keepsRunning();
  if ((_callState & kVelkMomInside) != 0) {
    if ((_callState & kVelkMomDrawOpened) == 0) {
      DrawCalling1st(matrix, step);
      _callState |= kVelkMomDrawOpened;
    }
    if (_hasHook(kVelkMomBaseDrawCallingNow)) DrawCallingNow(matrix, step);
  } else if ((_callState & kVelkMomDrawOpened) != 0) {
    if ((_callState & kVelkMomDrawFinished) == 0) {
      DrawCallingFinished(matrix, step);
      _callState |= kVelkMomDrawFinished;
    }
    if (keepRunning) DrawCallingAfter(matrix, step);
  }
  // A module that keeps running draws even before its window opens, since this test does not ask
  // for the opened bit.
  if (((_callState & kVelkMomInside) != 0 || keepRunning) && _hasHook(kVelkMomBaseDraw)) Draw(matrix, step);
}

// Stores the answer as well as returning it. The draw side reads the stored bit, so it follows
// this test even if _localTime has moved on since.
int _velkMomBase::_isInCallingTime() {
  if (_inside()) {
    _callState |= kVelkMomInside;
    return 1;
  }
  _callState &= ~kVelkMomInside;
  return 0;
}

void _velkMomBase::_setMomentumControlId(long controlId, long a, long b) {
  // Calls for another id, or on a module without a record, are ignored.
  if (_pMomRecord && _pMomRecord.controlId() == static_cast<int32_t>(controlId)) ControlCallback(a, b);
}

// ---- Counters ----

float _velkMomBase::GetMyCounter() const {
  const float start = _pMomRecord ? _pMomRecord.startTime() : 0.0f;
  // A negative start counts as 0. Local time 12 gives 2 for a start of 10 and 12 for a start of
  // -5; local time 4 with a start of 10 gives -6, so callers see negative values before the start.
  return _localTime - (start > 0.0f ? start : 0.0f);
}

float _velkMomBase::GetBranchCounter() const { return _pBranchStatus != nullptr ? _pBranchStatus->counter : 0.0f; }

float _velkMomBase::GetLeafGTCounter() const {
  // Unlike GetMyCounter, the start is not limited at 0. Branch counter 50 and leaf start 20 give
  // 30; a module start of 10 then makes GetMomGTCounter 20.
  return GetBranchCounter() - (_pLeafCtrlRecord ? _pLeafCtrlRecord.startTime() : 0.0f);
}

float _velkMomBase::GetMomGTCounter() const {
  return GetLeafGTCounter() - (_pMomRecord ? _pMomRecord.startTime() : 0.0f);
}

float _velkMomBase::GetGTCounter(GT_COUNTER kind) const {
  using Counter = float (_velkMomBase::*)() const;
  // The order of the entries has to match the values of GT_COUNTER.
  static constexpr Counter kCounters[4] = {&_velkMomBase::GetMyCounter, &_velkMomBase::GetBranchCounter,
                                           &_velkMomBase::GetLeafGTCounter, &_velkMomBase::GetMomGTCounter};
  const auto index = static_cast<uint32_t>(kind);
  // The unsigned index turns a negative kind into a large one, so every kind outside 0 to 3 falls
  // back to GetMyCounter.
  return (this->*kCounters[index < 4 ? index : 0])();
}

// ---- Small services ----

int _velkMomBase::_isKeepAffection() const {
  return _pMomRecord && (_pMomRecord.momFlags() & kVelkMomRecordKeepAffection) != 0 ? 1 : 0;
}

int _velkMomBase::IsDebug() const {
  // Both the trunk's switch and the record's own bit are needed.
  if (_pTrunkStatus == nullptr || _pTrunkStatus->bDebug == 0 || !_pMomRecord) return 0;
  return (_pMomRecord.momFlags() & kVelkMomRecordDebug) != 0 ? 1 : 0;
}

// Slows or speeds the whole leaf, not just this module: a trunk step of 2 at rate 0.5 becomes 1.
// Records on the base step are not affected. Called from an exec hook it takes effect at
// post-exec, because the exec walk has already fixed its step, and it lasts until
// ResetLocalTimeRate.
void _velkMomBase::SetLocalTimeRate(float rate) {
  if (_pLeafStatus == nullptr) return;
  _pLeafStatus->localTimeRate = rate;
  _pLeafStatus->flags |= kVelkLeafTimeRate;
}

void _velkMomBase::ResetLocalTimeRate() {
  if (_pLeafStatus != nullptr) _pLeafStatus->flags &= static_cast<uint16_t>(~kVelkLeafTimeRate);
}

void _velkMomBase::DetachCoordinate() {
  // The exec step keeps the parent's matrix at the end of the first exec that finds this bit set,
  // and later frames start from that copy.
  if (_pLeafStatus != nullptr) _pLeafStatus->flags |= kVelkLeafDetached;
}

XolColorReal* _velkMomBase::SetColor(XolColorReal* out, COLOR_BLEND_MODE mode, const XolColorReal* operand,
                                     const XolColorReal* base) const {
  // Without a base, out is both source and destination. The return value is this source, not out.
  const XolColorReal* b = base != nullptr ? base : out;
  if (out == nullptr || operand == nullptr || b == nullptr) return const_cast<XolColorReal*>(b);
  // Copied first, so out may be the same object as operand or base.
  const XolColorReal src = *b;
  const XolColorReal op = *operand;
  switch (mode) {
    case COLOR_BLEND_MODE_MUL:
      *out = XolColorReal{src.r * op.r, src.g * op.g, src.b * op.b, src.a * op.a};
      break;
    case COLOR_BLEND_MODE_ADD:
      *out = XolColorReal{src.r + op.r, src.g + op.g, src.b + op.b, src.a + op.a};
      break;
    case COLOR_BLEND_MODE_SUB:
      *out = XolColorReal{src.r - op.r, src.g - op.g, src.b - op.b, src.a - op.a};
      break;
    default:
      break;
  }
  return const_cast<XolColorReal*>(b);
}

void _velkMomBase::CalcTranslateVectorMain(QetMatrix* m, TRANS_VEC_TYPE type, const KfVector* v, long) const {
  if (m == nullptr || v == nullptr) return;
  switch (type) {
    case TRANS_VEC_LOCAL:
      QetMatrixTranslate(m, v);
      return;
    case TRANS_VEC_ADD:
      // Elements 3, 7 and 11 hold the translation, so the vector is added along the parent's axes,
      // whatever the matrix's rotation.
      m->m[3] += v->x;
      m->m[7] += v->y;
      m->m[11] += v->z;
      return;
    case TRANS_VEC_SET:
      QetMatrixSetTranslate(m, v);
      return;
    case TRANS_VEC_CAMERA_ADD:
    case TRANS_VEC_CAMERA_SET: {
      QetMatrix34 view;
      // Without a current camera the matrix stays as it was.
      if (!VelkCurrentCameraView(&view, nullptr)) return;
      // The transpose of the view's rotation takes camera axes into world axes.
      const float* r = view.m;
      // v = (1, 0, 0) gives (r[0], r[1], r[2]), the camera's x axis in world space. The view's
      // translation is left out because v is turned as a direction.
      const KfVector w = {r[0] * v->x + r[4] * v->y + r[8] * v->z, r[1] * v->x + r[5] * v->y + r[9] * v->z,
                          r[2] * v->x + r[6] * v->y + r[10] * v->z, 0.0f};
      if (type == TRANS_VEC_CAMERA_ADD) {
        m->m[3] += w.x;
        m->m[7] += w.y;
        m->m[11] += w.z;
      } else {
        // The turned vector becomes the position itself, measured from the origin and not from the
        // camera.
        QetMatrixSetTranslate(m, &w);
      }
      return;
    }
    default:
      return;
  }
}

void _velkMomBase::CalcTranslateVectorDraw(QetMatrix* m, TRANS_VEC_TYPE type, const KfVector*, long) const {
  if (m == nullptr || (type != TRANS_VEC_DRAW_LOCAL && type != TRANS_VEC_DRAW_CAMERA)) return;
  KfVector position;
  QetMatrixGetTranslate(&position, m);
  (void)position;
}

uint32_t _velkMomBase::getDastelTextTableResourceNumber() const {
  // The number has this meaning only for a text table leaf; other kinds answer 0.
  if (_pLeafStatus == nullptr || _pLeafStatus->resourceKind != kVelkTextTableKind || !_pLeafCtrlRecord) return 0;
  return _pLeafCtrlRecord.resourceNum();
}

int _velkMomBase::searchMomentumListID(long* listId) const {
  // Without a data instance the answer is 0 and listId is not written.
  return _pDataInst != nullptr ? _pDataInst->searchMomentumListID(this, listId) : 0;
}

// The data instance's form for a module: the record the module took from the momentum cursor.
int VelkDataInst::searchMomentumListID(const _velkMomBase* module, long* listId) const {
  if (module == nullptr) return 0;
  return searchMomentumListID(module->_pMomRecord, listId);
}
