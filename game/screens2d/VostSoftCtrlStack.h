// cVostSoftCtrlStack: the fixed table of setter calls the screen objects asked to keep. A kept
// call waits under (trunk status, index, control id) until the module it addresses is made and
// its chain's list parameter set; the global space then replays it through the same setter
// (executeStack), and a replay that reaches its module frees the packet.
//
// Calls of different kinds for one (trunk, control id, index) share one packet: the later call
// decides its kind. A text packet owns a copy of its text; a texture packet holds the texture
// pointer in a buffer as wide as a pointer; nothing else owns data.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;
struct _velkTrunkStatus;
namespace _sSerial {
class _sTexture;
}

class cVostSoftCtrlStack {
public:
  // The setter that kept a packet (0: free). 8 and 9 have no setter and are never replayed.
  enum KIND : int32_t {
    kKIND_FREE = 0,
    kKIND_LAYER_DRAW = 1,
    kKIND_PATTERN_LIST = 2,
    kKIND_FIT_TEXT = 3,
    kKIND_FIT_TEXT_EX = 4,
    kKIND_FIT_TEXT_ARRAY = 5,
    kKIND_FIT_TEXT_ARRAY_EX = 6,
    kKIND_PRIMITIVE_TEXTURE = 7,
    kKIND_UV_CONTROL = 10,
    kKIND_FIT_TEXT2 = 11,
    kKIND_FIT_TEXT_ARRAY2 = 12,
    kKIND_PATTERN_LIST_DRAW2 = 13,
    kKIND_PRIMITIVE_DRAW2_TEXTURE = 14,
    kKIND_LAYER_DRAW2 = 15,
  };

  struct sSoftCtrlPacket {
    int32_t slKind = 0;
    const _velkTrunkStatus* pTrunk = nullptr;
    cVostEffect* pEffect = nullptr;
    int32_t slControlId = 0;
    int32_t slIndex = 0;
    int32_t slValue = 0;
    uint8_t* pData = nullptr;  // owned: the text, or the texture pointer's bytes
    int32_t slDataSize = 0;

    bool isUsed() const { return slKind != kKIND_FREE; }
    // The kept text (data holds one), or null.
    const char* text() const { return slDataSize > 0 ? reinterpret_cast<const char*>(pData) : nullptr; }
    // The kept texture pointer (a texture packet), or null.
    _sSerial::_sTexture* texture() const;
  };

  // No table, size 0; the destructor frees nothing (destroy does).
  cVostSoftCtrlStack() = default;
  ~cVostSoftCtrlStack() = default;
  cVostSoftCtrlStack(const cVostSoftCtrlStack&) = delete;
  cVostSoftCtrlStack& operator=(const cVostSoftCtrlStack&) = delete;

  // n packets, every field zero (a table made before is destroyed first).
  void initialize(unsigned long n);
  // Frees every packet's data and the table.
  void destroy();

  uint32_t getSize() const { return _ulSize; }
  sSoftCtrlPacket* getPacket(uint32_t n) const { return n < _ulSize ? &_pPacket[n] : nullptr; }
  // Packets in use.
  int32_t getSoftCtrlPacketCount() const;
  // The packet in use for (trunk, control id, index); else the free packet nearest the end of
  // the table; null when neither exists. Kinds are not compared.
  sSoftCtrlPacket* getStack(const _velkTrunkStatus* trunk, int32_t index, int32_t controlId) const;

  // The packet freed (its data released, kind 0).
  static void erase(sSoftCtrlPacket* packet);
  void erase(uint32_t n);
  // Every packet of the trunk freed.
  void erase(const _velkTrunkStatus* trunk);
  // Every packet of the trunk `from` moved to the trunk `to` (an object's restarted trunk): a
  // packet left under a deleted trunk would wait for whatever trunk is made at its address
  // next and replay through its object, which may be gone by then. `from` is only compared.
  void moveTrunk(const _velkTrunkStatus* from, const _velkTrunkStatus* to);

  // ---- Keeping (the keeping setters' step before their own lookup); false when nothing was
  // written (no packet to be had, or the packet already holds the same call) ----
  bool keepValue(int32_t kind, const _velkTrunkStatus* trunk, cVostEffect* effect, int32_t controlId, int32_t index,
                 int32_t value);
  // A null text is kept as " ".
  bool keepText(int32_t kind, const _velkTrunkStatus* trunk, cVostEffect* effect, int32_t controlId, int32_t index,
                const char* text);
  bool keepTexture(int32_t kind, const _velkTrunkStatus* trunk, cVostEffect* effect, int32_t controlId,
                   _sSerial::_sTexture* texture);

  // Replays every packet of (trunk, control id) through its screen object's setter (keep flag
  // false) in table order; a replay that reaches its module frees the packet. The number of
  // packets replayed.
  int32_t executeStack(const _velkTrunkStatus* trunk, int32_t controlId);

private:
  sSoftCtrlPacket* _pPacket = nullptr;
  uint32_t _ulSize = 0;
};
