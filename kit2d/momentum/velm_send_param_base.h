// _velmSendParamBase: what the parameter senders (modules 700 to 712) share. A sender does
// nothing to its leaf; every frame it hands one float to its receiver, the first module after
// it in the leaf's chain that is not a sender itself, through the receiver's
// SetExternControlParam, once for each parameter number of its receiver list (word 0 of every
// block: a record list of one u32 each), in list order. A run of senders before one ordinary
// module thus drives that module from all of them.
//
// Every sender carries the sender mark from construction; the mark is part of the module's
// kind and survives restarts, so a restarted run of senders still finds the same receiver.
// A sender whose block is shorter than its layout or whose receiver list is empty is inert for
// good; one that finds no receiver is invalid until the next restart searches again.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmSendParamBase : public _velkMomBase {
public:
  _velmSendParamBase(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l, uint32_t blockBytes);

  // The common rule: the active bit goes unless the record keeps the effect.
  void ExecCallingAfter(QetMatrix* m, float step) override;

  // The receiver search of the window's first frame: true with the receiver found; false, the
  // invalid bit set, when the chain ends first or the module is inert. The caller sets the
  // active bit after its own first-frame work.
  bool findReceiver();
  // Hands v to the receiver for every entry of the receiver list, when the module is active
  // and valid. Every sender sends every frame: inline.
  void send(float v) {
    if (_pReceiver == nullptr || !VelmActive(*this) || VelmInert(*this)) return;
    if (_bSlotsHeld) {
      for (uint32_t i = 0; i < _uReceivers; ++i) *_aSlot[i] += v;
      return;
    }
    _sendThroughHooks(v);
  }

  _velkMomBase* _pReceiver = nullptr;
  float _fValue = 0.0f;

private:
  // send() through the receiver's hook, entry by entry.
  void _sendThroughHooks(float v);

  // The receiver list's parameter numbers, read once: the block does not change after
  // construction and every frame sends through the list. A longer list is walked at each send.
  static constexpr uint32_t kHeldReceivers = 4;
  uint32_t _uReceivers = 0;
  uint32_t _aReceiver[kHeldReceivers] = {};
  bool _bReceiversHeld = false;
  // The receiver's floats for the held entries, in list order, found by the receiver search
  // when the receiver's hook is a plain add for every one of them (_externParamSlot).
  bool _bSlotsHeld = false;
  float* _aSlot[kHeldReceivers] = {};
};

// A sender with its own ExecCallingNow and Exec (both final), whose ExecCallingNow leaves the
// window bits alone: the exec side runs the two as one call (see _bNowThenExec).
template <class Sender>
class _velmSendParamFused : public _velmSendParamBase {
public:
  _velmSendParamFused(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l, uint32_t blockBytes)
      : _velmSendParamBase(t, b, l, blockBytes) {
    _bNowThenExec = true;
  }

  // Flattened: the sender's two bodies inline in one call.
  [[gnu::flatten]] void _execCallingNowThenExec(QetMatrix* m, float step) final {
    Sender* sender = static_cast<Sender*>(this);
    sender->Sender::ExecCallingNow(m, step);
    sender->Sender::Exec(m, step);
  }
};

// The clamp of 701, 702, 705 and 706: the block's mode at `at`, its bounds at at + 4 and at + 8.
float VelmSendClamped(const _velqMomParam& block, uint32_t at, float value);
