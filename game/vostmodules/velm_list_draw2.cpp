// The two list draw modules: what each keeps of its own.
#include <cstdint>
#include <new>

#include "game/vostmodules/velm_list_draw.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"

// Sets up two list draw modules over one shared base, whose last constructor argument differs
// between them. Both set their grid at construction when the source size can be had.
// _velmListDraw2 then allocates two records for each cell, hands them out by cell index and
// deletes them in its destructor. _velmListDraw instead keeps a cell count, and reads its texture
// number from the block again on each ExecCallingNow.
_velmListDraw2::_velmListDraw2(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmListDrawBase(trunk, branch, leaf, kEntryBytes, true) {
  // Both record lists stay empty on this path, so cellMask and shadowMask answer null for every
  // index.
  if (isShortBlock() || _bBroken) return;
  int32_t w = 0;
  int32_t h = 0;
  if (sourceSize(&w, &h)) setGrid(w, h);
  // The lists run parallel to vpCell, so they are sized after the grid is set.
  vpCellMask.reserve(vpCell.size());
  vpShadowMask.reserve(vpCell.size());
  for (size_t i = 0; i < vpCell.size(); ++i) {
    vpCellMask.push_back(new PrimitiveDrawCallbackDataTex2{});
    vpShadowMask.push_back(new PrimitiveDrawCallbackDataTex2{});
  }
}

_velmListDraw2::~_velmListDraw2() {
  for (PrimitiveDrawCallbackDataTex2* r : vpCellMask) delete r;
  for (PrimitiveDrawCallbackDataTex2* r : vpShadowMask) delete r;
  vpCellMask.clear();
  vpShadowMask.clear();
}

_velkMomBase* _velmListDraw2::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmListDraw2(trunk, branch, leaf);
}

void _velmListDraw2::ExecCallingNow(QetMatrix*, float) {}

PrimitiveDrawCallbackDataTex2* _velmListDraw2::cellMask(int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < vpCellMask.size() ? vpCellMask[static_cast<size_t>(i)] : nullptr;
}

PrimitiveDrawCallbackDataTex2* _velmListDraw2::shadowMask(int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < vpShadowMask.size() ? vpShadowMask[static_cast<size_t>(i)] : nullptr;
}

_velmListDraw::_velmListDraw(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmListDrawBase(trunk, branch, leaf, kEntryBytes, false) {
  if (isShortBlock()) return;
  const cVostBlock b = block();
  fCellWidth = b.f32(12);
  fCellHeight = b.f32(16);
  slTextureNo = b.s32(4);
  int32_t w = 0;
  int32_t h = 0;
  if (sourceSize(&w, &h)) setGrid(w, h);
}

_velmListDraw::~_velmListDraw() = default;

_velkMomBase* _velmListDraw::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmListDraw(trunk, branch, leaf);
}

void _velmListDraw::ExecCallingNow(QetMatrix*, float) {
  if (!isShortBlock()) slTextureNo = block().s32(4);
}

void _velmListDraw::setGrid(int32_t texWidth, int32_t texHeight) {
  _velmListDrawBase::setGrid(texWidth, texHeight);
  // Multiplied in 64 bits: 65536 by 65536 is 4294967296, past INT32_MAX, and is stored as
  // 2147483647.
  const int64_t cells = int64_t{slCellsPerRow} * slCellsPerColumn;
  slCellNum = cells > INT32_MAX ? INT32_MAX : static_cast<int32_t>(cells);
}
