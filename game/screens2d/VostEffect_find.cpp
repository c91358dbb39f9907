// cVostEffect: finding modules by control id, keeping calls and replaying them.
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "kit2d/velk_mom_base.h"

using Packet = cVostSoftCtrlStack::sSoftCtrlPacket;

// Looks a module up by control id through a small table that holds one result per slot, and
// searches the trunk only on a miss. Null before initialisation or without a trunk.
_velkMomBase* cVostEffect::getMom(int32_t controlId) const {
  if (!bInitialized) return nullptr;
  const _velkTrunkStatus* trunk = getStatus();
  if (trunk == nullptr) return nullptr;
  const uint32_t generation = cVostGlobalSpace::getGeneration();
  // A new generation or another trunk empties the whole table before any slot is read, so no
  // module pointer found earlier under the old pair is returned.
  if (generation != _ulLookupGeneration || trunk != _pLookupTrunk) {
    for (sLookup& l : _lookup) l = sLookup{};
    _ulLookupGeneration = generation;
    _pLookupTrunk = trunk;
  }
  // Ids that differ by a multiple of kLookups share a slot, and the later search replaces the
  // earlier. The cast keeps the index in range for a negative id: -1 becomes 4294967295 before the
  // remainder.
  sLookup& slot = _lookup[static_cast<uint32_t>(controlId) % kLookups];
  // Negative ids are never answered from the slot; they go to the search each time.
  if (slot.slControlId == controlId && controlId >= 0) return slot.pMomentum;
  _velkMomBase* module = cVostGlobalSpace::find(trunk, controlId);
  // A null result is stored too: an id that was not found stays not found until the table is
  // emptied or the slot is reused.
  slot = sLookup{controlId, module};
  return module;
}

const _velqMomParam* cVostEffect::getMomParam(int32_t controlId) const {
  const _velkMomBase* module = getMom(controlId);
  // Points into the module itself, so the result lasts no longer than the module.
  return module != nullptr ? &module->_pMomParam : nullptr;
}

_velkMomBase* cVostEffect::findMom(int32_t controlId, uint32_t momId) const {
  _velkMomBase* module = getMom(controlId);
  // A module of another class has another block layout: writing its fields would land in
  // someone else's data.
  if (module == nullptr || !module->_pMomRecord || module->_pMomRecord.momId() != momId) return nullptr;
  return module;
}

cVostBlock cVostEffect::findBlock(int32_t controlId, uint32_t momId) const {
  const _velkMomBase* module = findMom(controlId, momId);
  // Callers chain reads and writes onto the result without a null check, since failure is an empty
  // block.
  return module != nullptr ? cVostBlock(module->_pMomParam) : cVostBlock();
}

cVostBlock cVostEffect::findEntry(int32_t controlId, uint32_t momId, uint32_t tableAt, int32_t entry,
                                  uint32_t recordBytes) const {
  // Refused before the cast below, which would turn -1 into entry 4294967295.
  if (entry < 0) return cVostBlock();
  const cVostBlock block = findBlock(controlId, momId);
  if (!block) return cVostBlock();
  return block.item(tableAt, static_cast<uint32_t>(entry), recordBytes);
}

void cVostEffect::keepValue(bool keep, int32_t kind, int32_t controlId, int32_t index, int32_t value) {
  if (!keep) return;
  const _velkTrunkStatus* trunk = getStatus();
  cVostSoftCtrlStack* stack = cVostGlobalSpace::getSoftCtrlStack();
  // Without a trunk or a free packet nothing is kept; the call still applies.
  if (trunk == nullptr || stack == nullptr) return;
  // The arguments are passed on with the trunk and this effect; replaySoftCtrlPacket later feeds
  // them back to the setter that the kind names.
  stack->keepValue(kind, trunk, this, controlId, index, value);
}

void cVostEffect::keepTexture(bool keep, int32_t kind, int32_t controlId, _sSerial::_sTexture* texture) {
  if (!keep) return;
  const _velkTrunkStatus* trunk = getStatus();
  cVostSoftCtrlStack* stack = cVostGlobalSpace::getSoftCtrlStack();
  if (trunk == nullptr || stack == nullptr) return;
  stack->keepTexture(kind, trunk, this, controlId, texture);
}

// Sends a kept packet back through its setter and returns that setter's result. The last argument
// is false throughout, since keeping again would record a new packet for each replay.
bool cVostEffect::replaySoftCtrlPacket(const Packet& p) {
  switch (p.slKind) {
    case cVostSoftCtrlStack::kKIND_LAYER_DRAW:
      return setLayerDraw(p.slControlId, p.slIndex, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_PATTERN_LIST:
      return setPatternList(p.slControlId, p.slIndex, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_PRIMITIVE_TEXTURE:
      return setPrimitiveDrawTexture(p.slControlId, p.texture(), false);
    case cVostSoftCtrlStack::kKIND_UV_CONTROL:
      return setUvControl(p.slControlId, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_PATTERN_LIST_DRAW2:
      return setPatternListDraw2(p.slControlId, p.slIndex, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_PRIMITIVE_DRAW2_TEXTURE:
      return setPrimitiveDraw2_Texture(p.slControlId, p.texture(), false);
    case cVostSoftCtrlStack::kKIND_LAYER_DRAW2:
      return setLayerDraw2(p.slControlId, p.slIndex, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_FIT_TEXT:
      // One kind serves both overloads: a packet with text replays the string, one without it
      // replays slValue as the number.
      return p.text() != nullptr ? setFitText(p.slControlId, p.text(), false)
                                 : setFitText(p.slControlId, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_FIT_TEXT_EX:
      return p.text() != nullptr ? setFitTextEx(p.slControlId, p.text(), false)
                                 : setFitTextEx(p.slControlId, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY_EX:
      return p.text() != nullptr ? setFitTextArrayEx(p.slControlId, p.slIndex, p.text(), false)
                                 : setFitTextArrayEx(p.slControlId, p.slIndex, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_FIT_TEXT2:
      return p.text() != nullptr ? setFitText2(p.slControlId, p.text(), false)
                                 : setFitText2(p.slControlId, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY2:
      return p.text() != nullptr ? setFitTextArray2(p.slControlId, p.slIndex, p.text(), false)
                                 : setFitTextArray2(p.slControlId, p.slIndex, p.slValue, false);
    case cVostSoftCtrlStack::kKIND_FIT_TEXT_ARRAY:
      // Kept by setFitTextArray and setFitTextArrayUTF8 alike: the replay sets the text only.
      return p.text() != nullptr ? setFitTextArray(p.slControlId, p.slIndex, p.text(), false)
                                 : setFitTextArray(p.slControlId, p.slIndex, p.slValue, false);
    default:
      // 8, 9 and any other number have no setter: the packet stays as it is.
      return false;
  }
}
