// The recording module.
#include "kit2d/tests/fakes/RecordingMomentum.h"

#include <new>

#include "kit2d/velk_mom_lib.h"

namespace kit2dtest {

// These statics belong to the class, not to a module, so whatever a test sets here stays in force
// for later modules until it is set again.
std::vector<MomCall>* RecordingMomentum::log = nullptr;
int RecordingMomentum::live = 0;
void (*RecordingMomentum::onDraw)(RecordingMomentum*) = nullptr;

namespace {

// Attach hands the server plain function pointers that carry no context, so the id travels through
// this global: written before each AttachMomentum call, read back through GetId.
uint32_t g_nextId = 0;

}  // namespace

RecordingMomentum::RecordingMomentum(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  ++live;
  // The behaviour bits come from _pMomParam, a base member, so they can be read only after the
  // base constructor has run.
  if ((behaviour() & kDraws) != 0) _callState |= kVelkMomDraws;
  if ((behaviour() & kSender) != 0) SetSendParam();
}

RecordingMomentum::~RecordingMomentum() { --live; }

_velkMomBase* RecordingMomentum::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) RecordingMomentum(t, b, l);
}

unsigned long RecordingMomentum::GetId() { return g_nextId; }

int RecordingMomentum::Attach(VelkMomServer* server, const std::vector<uint32_t>& ids) {
  int all = 1;
  for (uint32_t id : ids) {
    g_nextId = id;
    // A refused id turns the result to 0 but the remaining ids are still filed; an empty list
    // answers 1.
    all &= server->AttachMomentum(&RecordingMomentum::SetUp, &RecordingMomentum::GetId, kBlockBytes);
  }
  return all;
}

// The entry keeps the raw hook pointer, so names must be string literals or live as long as the
// log. The module pointer may outlive its module; hooksOf only compares it.
void RecordingMomentum::record(const char* hook, const QetMatrix* m, float step, long a, long b) {
  if (log == nullptr) return;
  log->push_back(MomCall{this, _pMomRecord ? _pMomRecord.momId() : 0, hook, _localTime, step,
                         m != nullptr ? m->m[3] : 0.0f, a, b});
}

void RecordingMomentum::hook(const char* name, const QetMatrix* m, float step, bool draw) {
  inDraw_ = draw;
  record(name, m, step);
}

// The base runs first, so the entry shows the local time it left behind; the time argument goes
// into the step field.
void RecordingMomentum::initializeState(float time) {
  _velkMomBase::initializeState(time);
  record("Init", nullptr, time);
}

void RecordingMomentum::_swapCallback(unsigned long swapped) {
  record(swapped != 0 ? "Swap1" : "Swap0", nullptr, 0.0f, static_cast<long>(swapped));
}

int RecordingMomentum::_isVisible() {
  if ((behaviour() & kHideExec) != 0) return 0;
  // Hiding lasts from the first draw hook until an exec hook or ClearExternControlParam resets
  // inDraw_, so the exec side still sees the leaf as visible.
  return (behaviour() & kHideDraw) != 0 && inDraw_ ? 0 : 1;
}

void RecordingMomentum::ExecCalling1st(QetMatrix* m, float step) {
  hook("ExecCalling1st", m, step, false);
  if ((behaviour() & kDetach) != 0) DetachCoordinate();
  // wordF32 takes a byte offset while the block is described in words: word 8 is at 8 * 4 = 32.
  if ((behaviour() & kTimeRate) != 0) SetLocalTimeRate(_pMomParam.wordF32(32));
}

void RecordingMomentum::ExecCallingNow(QetMatrix* m, float step) { hook("ExecCallingNow", m, step, false); }

void RecordingMomentum::ExecCallingFinished(QetMatrix* m, float step) { hook("ExecCallingFinished", m, step, false); }

void RecordingMomentum::ExecCallingAfter(QetMatrix* m, float step) { hook("ExecCallingAfter", m, step, false); }

void RecordingMomentum::Exec(QetMatrix* m, float step) {
  // Recorded before the move, so the logged x is the translation the module received, without its
  // own contribution.
  hook("Exec", m, step, false);
  const uint32_t bits = behaviour();
  if ((bits & kMove) != 0 && m != nullptr) {
    const KfVector v = {_pMomParam.wordF32(4), _pMomParam.wordF32(8), _pMomParam.wordF32(12), 0.0f};
    CalcTranslateVectorMain(m, TRANS_VEC_ADD, &v, 0);
  }
  if ((bits & kColour) != 0 && _pLeafStatus != nullptr) {
    _pLeafStatus->color = XolColorReal{_pMomParam.wordF32(16), _pMomParam.wordF32(20), _pMomParam.wordF32(24),
                                       _pMomParam.wordF32(28)};
    _pLeafStatus->flags |= kVelkLeafColorSet;
  }
  if ((bits & kUv) != 0 && _pLeafStatus != nullptr) {
    _pLeafStatus->uvLeft = _pMomParam.wordF32(36);
    _pLeafStatus->uvTop = _pMomParam.wordF32(40);
    _pLeafStatus->uvRight = _pMomParam.wordF32(44);
    _pLeafStatus->uvBottom = _pMomParam.wordF32(48);
  }
  if (IsSendParam() != 0) {
    // The receiver is the next module that is not a sender.
    _velkMomBase* receiver = _pNext;
    while (receiver != nullptr && receiver->IsSendParam() != 0) receiver = receiver->_pNext;
    // Senders in a row share one receiver: with two senders before a recording module, its extern_
    // reaches 2. A sender with no such module after it passes nothing.
    if (receiver != nullptr) receiver->SetExternControlParam(0, 1.0f);
  }
}

void RecordingMomentum::DrawCalling1st(QetMatrix* m, float step) { hook("DrawCalling1st", m, step, true); }

void RecordingMomentum::DrawCallingNow(QetMatrix* m, float step) { hook("DrawCallingNow", m, step, true); }

void RecordingMomentum::DrawCallingFinished(QetMatrix* m, float step) { hook("DrawCallingFinished", m, step, true); }

void RecordingMomentum::DrawCallingAfter(QetMatrix* m, float step) { hook("DrawCallingAfter", m, step, true); }

void RecordingMomentum::Draw(QetMatrix* m, float step) {
  // Recorded before the callback, so onDraw already finds this Draw in the log.
  hook("Draw", m, step, true);
  if (onDraw != nullptr) onDraw(this);
}

void RecordingMomentum::ControlCallback(long a, long b) { record("Control", nullptr, 0.0f, a, b); }

void RecordingMomentum::SetExternControlParam(unsigned long index, float value) {
  extern_ += value;
  record("Extern", nullptr, value, static_cast<long>(index));
}

void RecordingMomentum::ClearExternControlParam() {
  extern_ = 0.0f;
  // Without this a kHideDraw module would still answer hidden until its next exec hook.
  inDraw_ = false;
  record("Clear", nullptr, 0.0f);
}

std::vector<std::string> hooksOf(const std::vector<MomCall>& log, const _velkMomBase* module) {
  std::vector<std::string> out;
  for (const MomCall& c : log) {
    if (c.module == module) out.emplace_back(c.hook);
  }
  return out;
}

}  // namespace kit2dtest
