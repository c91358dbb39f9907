// The senders' receiver search and sending.
#include "kit2d/momentum/velm_send_param_base.h"

#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_record_list.h"

namespace {

// Prepares a sender for its frames: the constructor caches a short receiver list, findReceiver
// picks the target module and, where it can, direct pointers to its floats, and send() then adds
// through those pointers or falls back to _sendThroughHooks. findReceiver has to succeed before
// send() has any effect.
constexpr uint32_t kReceiverListAt = 0;
constexpr uint32_t kReceiverBytes = 4;

}  // namespace

_velmSendParamBase::_velmSendParamBase(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l,
                                       uint32_t blockBytes)
    : _velkMomBase(t, b, l, blockBytes) {
  // Set before the block check, so an inert sender is still skipped when an earlier sender
  // searches the chain.
  SetSendParam();
  if (VelmCheckBlock(*this, blockBytes)) return;
  const VelkRecordList list(_pMomParam, kReceiverListAt);
  const uint32_t n = list.count();
  if (n == 0) {
    VelmMarkBadData(*this);
    return;
  }
  // Five or more entries leave _bReceiversHeld false, so the list is read from the block at each
  // send.
  if (n > kHeldReceivers) return;
  for (uint32_t i = 0; i < n; ++i) _aReceiver[i] = list.record(i, kReceiverBytes).word(0);
  _uReceivers = n;
  _bReceiversHeld = true;
}

void _velmSendParamBase::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

bool _velmSendParamBase::findReceiver() {
  _pReceiver = nullptr;
  _bSlotsHeld = false;
  if (VelmBadData(*this)) return false;
  for (_velkMomBase* m = _pNext; m != nullptr; m = m->_pNext) {
    if (m->IsSendParam() == 0) {
      _pReceiver = m;
      bool all = _bReceiversHeld;
      for (uint32_t i = 0; all && i < _uReceivers; ++i) {
        _aSlot[i] = m->_externParamSlot(_aReceiver[i]);
        all = _aSlot[i] != nullptr;
      }
      // Direct adds need a slot for every entry; one null slot sends the whole list through the
      // hooks, keeping list order.
      _bSlotsHeld = all;
      return true;
    }
  }
  _flags |= kVelmFlagInvalid;
  return false;
}

void _velmSendParamBase::_sendThroughHooks(float v) {
  if (_bReceiversHeld) {
    for (uint32_t i = 0; i < _uReceivers; ++i) _pReceiver->_sendExtern(_aReceiver[i], v);
    return;
  }
  const VelkRecordList list(_pMomParam, kReceiverListAt);
  const uint32_t n = list.count();
  for (uint32_t i = 0; i < n; ++i) {
    _pReceiver->_sendExtern(list.record(i, kReceiverBytes).word(0), v);
  }
}

float VelmSendClamped(const _velqMomParam& block, uint32_t at, float value) {
  return _velkClampF32(value, block.wordF32(at + 4), block.wordF32(at + 8),
                       static_cast<VELK_CLAMP>(block.wordS32(at)));
}
