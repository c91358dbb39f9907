// The two layer draw modules: their timers, textures and what each checks at creation.
#include <new>

#include "game/vostmodules/VostDrawHelper.h"
#include "game/vostmodules/VostQuad.h"
#include "game/vostmodules/velm_layer_draw.h"
#include "game/vostmodules/velm_layer_motion.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"

namespace {

// A record of this size is read at two words: 0x00 picks the leaf resource whose database is used,
// and 0x04 the texture number in it.
constexpr uint32_t kUVBytes = 0x20;
constexpr uint32_t kColourBytes = 0x38;

// A timer per record of the table, in table order.
template <class Timer>
void makeTimers(const cVostBlock& b, uint32_t table, uint32_t bytes, std::vector<Timer*>* out) {
  const uint32_t n = b.list(table).count();
  out->reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    auto* t = new Timer();
    // The timer is pushed whatever item() hands back, so timer i keeps matching record i of the
    // table.
    t->initialize(b.item(table, i, bytes));
    out->push_back(t);
  }
}

template <class Timer>
void deleteTimers(std::vector<Timer*>* timers) {
  for (Timer* t : *timers) delete t;
  timers->clear();
}

template <class Timer>
void updateAll(const std::vector<Timer*>& timers, float step) {
  for (Timer* t : timers) t->update(step);
}

}  // namespace

// ---- _velmLayerDraw2 ----

_velmLayerDraw2::_velmLayerDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmLayerDrawBase(trunk, branch, leaf, kLayoutBytes,
                         Layout{0x04, 0x08, 0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30, 0x34, 0x38, 0x38,
                                cLayerMotion2::kMotionBytes},
                         true) {
  // Nothing in the block may be read before this test; a short block leaves the module with no
  // timers and no mask records.
  if (isShortBlock()) return;
  const cVostBlock b = block();
  // The hidden word must lie below the leaf's resource count; failing that the module stays
  // inert for good.
  if (int64_t{b.s32(0)} >= int64_t{vostLeafResourceCount(leaf)}) {
    _bBroken = true;
    _flags |= kVelkFlagError;
    return;
  }
  fU0 = fU1 = fV0 = fV1 = fCellWidth = fCellHeight = 0.0f;
  build();
  if (_bBroken) return;
  // This has to follow build(): there is one mask record per batch, and maskRecord(i) relies on
  // both lists sharing the index.
  vpMask.reserve(vpBatch.size());
  for (size_t i = 0; i < vpBatch.size(); ++i) vpMask.push_back(new PrimitiveDrawCallbackDataTex2{});
  makeTimers(b, 0x34, cLayerMotion2::kMotionBytes, &vpMotion);
  makeTimers(b, 0x30, kColourBytes, &vpColor);
  // The same pointers are copied one by one, since a vector of one pointer type does not convert
  // to a vector of another. vpMotion and vpColor stay the owners: the destructor deletes through
  // them.
  _motionTimers.assign(vpMotion.begin(), vpMotion.end());
  _colourTimers.assign(vpColor.begin(), vpColor.end());
  // Cleared again so that nothing build() left in the coordinates remains; the cell size is not
  // reset here.
  fU0 = fU1 = fV0 = fV1 = 0.0f;
}

// This also holds after an early return of the constructor, because the lists are then still
// empty.
_velmLayerDraw2::~_velmLayerDraw2() {
  for (PrimitiveDrawCallbackDataTex2* r : vpMask) delete r;
  vpMask.clear();
  deleteTimers(&vpMotion);
  deleteTimers(&vpColor);
}

_velkMomBase* _velmLayerDraw2::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  // Null comes back only when the memory for the module itself cannot be had. A module that found
  // its block short or broken is still returned, inert.
  return new (std::nothrow) _velmLayerDraw2(trunk, branch, leaf);
}

// gridTexture() reads this word on each call, so a new number takes effect without rebuilding
// anything.
bool _velmLayerDraw2::setSurface(int32_t texture) { return !isShortBlock() && block().setS32(0x10, texture); }

void _velmLayerDraw2::updateTimers(float step) {
  updateAll(vpMotion, step);
  updateAll(vpColor, step);
}

_sSerial::_sTexture* _velmLayerDraw2::gridTexture() const {
  const cVostBlock b = block();
  return vostDatabaseTexture(vostLeafResourceDatabase(_pLeafStatus, b.u32(0x0C)), b.s32(0x10));
}

_sSerial::_sTexture* _velmLayerDraw2::uvTexture(int32_t p) const {
  // Tested before the cast: -1 would otherwise become index 4294967295. An index past the table is
  // caught by the null record below.
  if (p < 0) return nullptr;
  const cVostBlock r = block().item(0x2C, static_cast<uint32_t>(p), kUVBytes);
  if (!r) return nullptr;
  return vostDatabaseTexture(vostLeafResourceDatabase(_pLeafStatus, r.u32(0x00)), r.s32(0x04));
}

PrimitiveDrawCallbackDataTex2* _velmLayerDraw2::maskRecord(size_t i) { return i < vpMask.size() ? vpMask[i] : nullptr; }

// ---- _velmLayerDraw ----

_velmLayerDraw::_velmLayerDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmLayerDrawBase(trunk, branch, leaf, kLayoutBytes,
                         Layout{0x04, 0x08, 0x14, 0x18, 0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30, 0x34,
                                cLayerMotion::kMotionBytes},
                         false) {
  if (isShortBlock()) return;
  const cVostBlock b = block();
  build();
  if (_bBroken) return;
  const uint32_t uvs = b.list(0x24).count();
  vpTexture.reserve(uvs);
  for (uint32_t i = 0; i < uvs; ++i) {
    const cVostBlock r = b.item(0x24, i, kUVBytes);
    // The textures are looked up once, at creation, unlike in _velmLayerDraw2, which reads the
    // record on each call. An unreadable record still adds a null, so that uvTexture(p) stays in
    // step with record p.
    vpTexture.push_back(
        r ? vostDatabaseTexture(vostLeafResourceDatabase(leaf, r.u32(0x00)), r.s32(0x04)) : nullptr);
  }
  makeTimers(b, 0x2C, cLayerMotion::kMotionBytes, &vpMotion);
  makeTimers(b, 0x28, kColourBytes, &vpColor);
  _motionTimers.assign(vpMotion.begin(), vpMotion.end());
  _colourTimers.assign(vpColor.begin(), vpColor.end());
}

_velmLayerDraw::~_velmLayerDraw() {
  // Only the timers are deleted; the pointers in vpTexture come from the databases and are not
  // owned here.
  deleteTimers(&vpMotion);
  deleteTimers(&vpColor);
}

_velkMomBase* _velmLayerDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmLayerDraw(trunk, branch, leaf);
}

void _velmLayerDraw::updateTimers(float step) {
  updateAll(vpMotion, step);
  updateAll(vpColor, step);
}

// The grid has no texture of its own in this module: it shares the one of the first UV record.
_sSerial::_sTexture* _velmLayerDraw::gridTexture() const { return vpTexture.empty() ? nullptr : vpTexture[0]; }

_sSerial::_sTexture* _velmLayerDraw::uvTexture(int32_t p) const {
  return p >= 0 && static_cast<size_t>(p) < vpTexture.size() ? vpTexture[static_cast<size_t>(p)] : nullptr;
}
