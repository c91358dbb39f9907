/*
 * Holds setter calls in a fixed array until they can be replayed. The keeping methods find a
 * packet through getStack(), write its head with fillHead() and then settle its data;
 * executeStack() hands matching packets to their effects and frees those that succeed. The table
 * does not grow, so a new call is refused when no packet is free. Packet data is released by
 * erase(), not by a destructor.
 */
#include "game/screens2d/VostSoftCtrlStack.h"

#include <cstring>

#include "game/screens2d/VostEffect.h"

_sSerial::_sTexture* cVostSoftCtrlStack::sSoftCtrlPacket::texture() const {
  if (pData == nullptr || slDataSize < static_cast<int32_t>(sizeof(void*))) return nullptr;
  _sSerial::_sTexture* t = nullptr;
  // Copied bytewise because the holder is a plain byte buffer. The size test cannot tell a long
  // text from a pointer, so the result has meaning only for a texture packet.
  std::memcpy(&t, pData, sizeof t);
  return t;
}

void cVostSoftCtrlStack::initialize(unsigned long n) {
  destroy();
  _pPacket = new sSoftCtrlPacket[n]();
  _ulSize = static_cast<uint32_t>(n);
}

void cVostSoftCtrlStack::destroy() {
  // Packets have no destructor, so their data must be freed before the array goes. On a table
  // never made, the size is 0 and nothing happens.
  for (uint32_t i = 0; i < _ulSize; ++i) erase(&_pPacket[i]);
  delete[] _pPacket;
  _pPacket = nullptr;
  _ulSize = 0;
}

int32_t cVostSoftCtrlStack::getSoftCtrlPacketCount() const {
  int32_t n = 0;
  for (uint32_t i = 0; i < _ulSize; ++i) n += _pPacket[i].isUsed() ? 1 : 0;
  return n;
}

cVostSoftCtrlStack::sSoftCtrlPacket* cVostSoftCtrlStack::getStack(const _velkTrunkStatus* trunk, int32_t index,
                                                                 int32_t controlId) const {
  sSoftCtrlPacket* lastFree = nullptr;
  for (uint32_t i = 0; i < _ulSize; ++i) {
    sSoftCtrlPacket& p = _pPacket[i];
    if (!p.isUsed()) {
      // The scan goes on past a free packet, since a match may lie behind it; taking the free one
      // at once could keep the same call twice.
      lastFree = &p;
      continue;
    }
    if (p.pTrunk == trunk && p.slControlId == controlId && p.slIndex == index) return &p;
  }
  return lastFree;
}

void cVostSoftCtrlStack::erase(sSoftCtrlPacket* packet) {
  if (packet == nullptr) return;
  delete[] packet->pData;
  packet->pData = nullptr;
  packet->slDataSize = 0;
  // The trunk, ids and value stay behind in the packet; they do no harm because searches test
  // isUsed() before comparing them.
  packet->slKind = kKIND_FREE;
}

void cVostSoftCtrlStack::erase(uint32_t n) { erase(getPacket(n)); }

void cVostSoftCtrlStack::erase(const _velkTrunkStatus* trunk) {
  for (uint32_t i = 0; i < _ulSize; ++i) {
    if (_pPacket[i].isUsed() && _pPacket[i].pTrunk == trunk) erase(&_pPacket[i]);
  }
}

void cVostSoftCtrlStack::moveTrunk(const _velkTrunkStatus* from, const _velkTrunkStatus* to) {
  if (from == nullptr || from == to) return;
  for (uint32_t i = 0; i < _ulSize; ++i) {
    if (_pPacket[i].isUsed() && _pPacket[i].pTrunk == from) _pPacket[i].pTrunk = to;
  }
}

namespace {

// Leaves the data buffer and its size alone, so that keepText() and keepTexture() can use the
// buffer again.
void fillHead(cVostSoftCtrlStack::sSoftCtrlPacket* p, int32_t kind, const _velkTrunkStatus* trunk, cVostEffect* effect,
              int32_t controlId, int32_t index, int32_t value) {
  p->slKind = kind;
  p->pTrunk = trunk;
  p->pEffect = effect;
  p->slControlId = controlId;
  p->slIndex = index;
  p->slValue = value;
}

}  // namespace

bool cVostSoftCtrlStack::keepValue(int32_t kind, const _velkTrunkStatus* trunk, cVostEffect* effect,
                                   int32_t controlId, int32_t index, int32_t value) {
  sSoftCtrlPacket* p = getStack(trunk, index, controlId);
  if (p == nullptr) return false;
  // A packet that already holds this value stays as it is (a kept text with value 0 is not
  // replaced by a number call passing 0).
  if (p->isUsed() && p->slIndex == index && p->slValue == value) return false;
  fillHead(p, kind, trunk, effect, controlId, index, value);
  // A value packet owns no data, so a text or texture kept earlier under the same key is released
  // here.
  delete[] p->pData;
  p->pData = nullptr;
  p->slDataSize = 0;
  return true;
}

bool cVostSoftCtrlStack::keepText(int32_t kind, const _velkTrunkStatus* trunk, cVostEffect* effect, int32_t controlId,
                                  int32_t index, const char* text) {
  if (text == nullptr) text = " ";
  sSoftCtrlPacket* p = getStack(trunk, index, controlId);
  if (p == nullptr) return false;
  // The buffer size bounds the comparison, because a texture holder need not contain a terminator.
  // For a kept text the size covers the terminator too, so "AB" and "ABC" differ.
  if (p->isUsed() && p->pData != nullptr &&
      std::strncmp(reinterpret_cast<const char*>(p->pData), text, static_cast<size_t>(p->slDataSize)) == 0) {
    return false;
  }
  fillHead(p, kind, trunk, effect, controlId, index, 0);
  const size_t length = std::strlen(text);
  const size_t need = length + 2;
  // slDataSize is the buffer's capacity, not the text's length: "HELLO" takes 7 bytes, and a
  // following "GO", needing 4, stays in that buffer.
  if (p->pData == nullptr || static_cast<size_t>(p->slDataSize) < need) {
    delete[] p->pData;
    p->pData = new uint8_t[need];
    p->slDataSize = static_cast<int32_t>(need);
  }
  // The terminator is copied too, which cuts off what remains of a longer earlier text.
  std::memcpy(p->pData, text, length + 1);
  return true;
}

bool cVostSoftCtrlStack::keepTexture(int32_t kind, const _velkTrunkStatus* trunk, cVostEffect* effect,
                                     int32_t controlId, _sSerial::_sTexture* texture) {
  // The index is fixed at 0, so a control keeps one texture per trunk and shares the packet with
  // any other call kept for index 0.
  sSoftCtrlPacket* p = getStack(trunk, 0, controlId);
  if (p == nullptr) return false;
  if (p->isUsed() && p->pData != nullptr && p->texture() == texture) return false;
  fillHead(p, kind, trunk, effect, controlId, 0, 0);
  // The holder is as wide as a pointer: a 4-byte holder would cut a 64-bit pointer.
  constexpr int32_t kHolder = static_cast<int32_t>(sizeof(void*));
  if (p->pData == nullptr || p->slDataSize < kHolder) {
    delete[] p->pData;
    p->pData = new uint8_t[kHolder];
    p->slDataSize = kHolder;
  }
  std::memcpy(p->pData, &texture, sizeof texture);
  return true;
}

int32_t cVostSoftCtrlStack::executeStack(const _velkTrunkStatus* trunk, int32_t controlId) {
  int32_t replayed = 0;
  for (uint32_t i = 0; i < _ulSize; ++i) {
    sSoftCtrlPacket& p = _pPacket[i];
    // A packet without an effect cannot be replayed; it is passed over and stays in use.
    if (!p.isUsed() || p.pTrunk != trunk || p.slControlId != controlId || p.pEffect == nullptr) continue;
    // The packet is freed only after the effect has read its data. A replay that fails leaves it
    // in place for a later call.
    if (p.pEffect->replaySoftCtrlPacket(p)) {
      erase(&p);
      ++replayed;
    }
  }
  return replayed;
}
