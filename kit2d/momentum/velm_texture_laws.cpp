// The texture modules' shared steps.
#include "kit2d/momentum/velm_texture_laws.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/math/zirn_random_core.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_std_def.h"

// Looks up and shows textures, surfaces and sheet cells for a leaf, and walks a timed entry list
// for the modules that animate them. VelmTextureEntries checks the list once in open; take then
// loads the entry at the index, and advance spends frame time and calls take for each entry it
// enters. Failures are passed on through the module's flags, which the callers test before they go
// on.
bool VelmIsTextureLeaf(const _velkMomBase& m) {
  return m._pLeafStatus != nullptr && m._pLeafStatus->resourceKind == kVelkLeafQuad;
}

uint32_t VelmLeafTextureCount(const _velkMomBase& m) {
  if (m._pLeafStatus == nullptr || !m._pLeafCtrlRecord) return 0;
  switch (m._pLeafStatus->resourceKind) {
    case kVelkLeafObject:
      return m._pLeafCtrlRecord.textureNum();
    case kVelkLeafQuad:
      return m._pLeafCtrlRecord.resourceNum();
    default:
      return 0;
  }
}

XolTexture* VelmLeafTexture(const _velkMomBase& m, int32_t index) {
  const _velqLeafControl& r = m._pLeafCtrlRecord;
  VelkDataInst* inst = m._pDataInst;
  if (!r || inst == nullptr || index < 0) return nullptr;
  const bool quad = VelmIsTextureLeaf(m);
  const auto i = static_cast<uint32_t>(index);
  // The bound comes from the same list that is read below, because the two kinds of leaf keep
  // their textures in different lists.
  if (i >= (quad ? r.resourceNum() : r.textureNum())) return nullptr;
  const _velqResourceRef ref = quad ? r.resource(i) : r.texture(i);
  if (!ref) return nullptr;
  const auto slot = static_cast<unsigned long>(static_cast<long>(ref.index()));
  // The slot's type has to be confirmed before the pointer is cast to a texture.
  if (inst->GetResourceType(slot) != kVelkResourceTexture) return nullptr;
  return static_cast<XolTexture*>(inst->GetResourcePtr(slot));
}

int32_t VelmSurfaceCount(const XolTexture* texture) {
  if (texture == nullptr || texture->_pDatabase == nullptr) return 0;
  return texture->_pDatabase->getTextureNumber();
}

void VelmShowSurface(_velkMomBase& m, XolTexture* texture, int32_t surface) {
  if (!VelmIsTextureLeaf(m)) return;
  m._pLeafStatus->pTexture = texture;
  m._pLeafStatus->textureIndex = surface;
}

void VelmShowRect(_velkMomBase& m, const VelmUvRect& r) {
  _velkLeafStatus* s = m._pLeafStatus;
  if (s == nullptr) return;
  if (s->resourceKind == kVelkLeafQuad) {
    s->uvLeft = r.u0;
    s->uvTop = r.v0;
    s->uvRight = r.u1;
    s->uvBottom = r.v1;
  } else if (s->pObject != nullptr) {
    // Only the cell's corner is passed on; u1 and v1 have no effect on a 3D object.
    s->pObject->SetUvOffset(0, r.u0, r.v0);
  }
}

bool VelmCellRect(int32_t k, int32_t c, int32_t r, VelmUvRect* out) {
  if (c <= 0 || r < 0) return false;
  // For k = 5, c = 4 and r = 0 the sheet becomes 4 x 4, the cell is column 1 of row 1, and the
  // rectangle runs from 0.25 to 0.5 both ways.
  if (r == 0) r = c;
  const int32_t column = k % c;
  const int32_t row = k / c;
  const auto fc = static_cast<float>(c);
  const auto fr = static_cast<float>(r);
  out->u0 = static_cast<float>(column) / fc;
  out->v0 = static_cast<float>(row) / fr;
  out->u1 = static_cast<float>(column + 1) / fc;
  out->v1 = static_cast<float>(row + 1) / fr;
  return true;
}

// ---- The entry walk ----

namespace {

uint32_t entryBytes(VelmEntryKind kind) {
  switch (kind) {
    case VelmEntryKind::kList:
      return 8;
    case VelmEntryKind::kSurface:
      return 12;
    default:
      return 24;
  }
}

}  // namespace

void VelmTextureEntries::open(_velkMomBase& m, uint32_t blockBytes, bool randomStart) {
  if (VelmCheckBlock(m, blockBytes)) return;
  const uint32_t n = VelkRecordList(m._pMomParam, 0).count();
  // Besides marking the module, this return keeps the modulo below from dividing by zero.
  if (n == 0) {
    VelmMarkBadData(m);
    return;
  }
  _index = randomStart ? static_cast<int32_t>(_sRandom::getRandMT_U32() % n) : 0;
}

void VelmTextureEntries::take(_velkMomBase& m, VelmEntryKind kind, VelmUvRect* rect) {
  _pEntry = VelkRecordList(m._pMomParam, 0).record(static_cast<uint32_t>(_index), entryBytes(kind));
  _remaining = _pEntry.wordF32(0);
  bool good = static_cast<bool>(_pEntry);
  XolTexture* texture = good ? VelmLeafTexture(m, _pEntry.wordS32(4)) : nullptr;
  good = texture != nullptr;
  const int32_t surface = kind == VelmEntryKind::kList ? 0 : _pEntry.wordS32(8);
  // The list kind skips the range test and shows surface 0.
  if (good && kind != VelmEntryKind::kList) good = surface >= 0 && surface < VelmSurfaceCount(texture);
  VelmUvRect cell;
  if (good && kind == VelmEntryKind::kPattern) {
    good = VelmCellRect(_pEntry.wordS32(20), _pEntry.wordS32(12), _pEntry.wordS32(16), &cell);
  }
  if (!good) {
    // A bad entry returns before anything is shown, so the leaf and the caller's rect keep what
    // the previous good entry set.
    m._flags |= kVelmFlagInvalid;
    return;
  }
  m._flags &= ~kVelmFlagInvalid;
  VelmShowSurface(m, texture, surface);
  if (kind == VelmEntryKind::kPattern && rect != nullptr) *rect = cell;
}

bool VelmTextureEntries::advance(_velkMomBase& m, VelmEntryKind kind, float step, VelmUvRect* rect) {
  if (VelmTextureStopped(m)) return false;
  const int32_t n = static_cast<int32_t>(VelkRecordList(m._pMomParam, 0).count());
  const bool loop = m._pMomParam.word(4) != 0;
  const int32_t first = _index;
  bool anyTime = false;
  // _consume is the time still to be spent and _remaining what the current entry has left. With
  // looping entries of 2 and 3 frames and _consume at 5, the walk spends 2, then 3, and is back at
  // entry 0 with its full 2 frames to go.
  for (uint32_t moves = 0; _consume >= _remaining; ++moves) {
    if (moves >= kVelmWalkMovesMax) return true;  // data gone wrong: try again next frame
    if (_index >= n - 1) {
      if (!loop) {
        // The last entry's texture stays on the leaf, because nothing is taken after the end.
        m._flags |= kVelkFlagEnded;
        return false;
      }
      _index = 0;
    } else {
      ++_index;
    }
    _consume -= _remaining;
    take(m, kind, rect);
    if (VelmInert(m)) return false;
    if (_remaining != 0.0f) anyTime = true;
    // A full round without any duration would never use up _consume, so it is stopped here. A
    // single looping entry of duration 0 meets this on its first move.
    if (_index == first && !anyTime) {
      m._flags |= kVelmFlagInvalid;
      return false;
    }
  }
  _remaining -= _consume;
  // This frame's step is spent by the next call, so the first call after a start spends only what
  // the start put into _consume.
  _consume = step;
  return true;
}
