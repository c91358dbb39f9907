// The draw parameter module.
#include "game/vostmodules/velm_draw_param.h"

#include <new>

#include "game/vostmodules/seam/GlobalSpace.h"

// Publishes the block's sort group as its leaf's entry in the global space, on the first run and
// again whenever setSortGroup changes it. Visibility is not published but read from the block on
// each query. The destructor erases the leaf's entry along with the module's own.
_velmDrawParam::_velmDrawParam(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velmVostModule(trunk, branch, leaf, kLayoutBytes) {
  if (isShortBlock()) return;
  iVostGlobalSpace::current().Insert(trunk, this);
  joinDrawPass();
}

_velmDrawParam::~_velmDrawParam() {
  iVostGlobalSpace& space = iVostGlobalSpace::current();
  space.eraseDrawParam(_pLeafStatus);
  space.Remove(_pTrunkStatus, this);
}

_velkMomBase* _velmDrawParam::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmDrawParam(trunk, branch, leaf);
}

void _velmDrawParam::ExecCalling1st(QetMatrix*, float) {
  if (isInert()) return;
  iVostGlobalSpace::current().setDrawParam(_pLeafStatus, sDrawParam{true, block().s32(4)});
}

void _velmDrawParam::ExecCallingNow(QetMatrix*, float) {}

void _velmDrawParam::DrawCallingNow(QetMatrix*, float) {}

int _velmDrawParam::_isVisible() {
  // A short block is reported as visible without reading its word.
  if (isShortBlock()) return 1;
  return block().s32(0) != 0 ? 1 : 0;
}

void _velmDrawParam::setVisible(bool visible) { block().setS32(0, visible ? 1 : 0); }

void _velmDrawParam::setSortGroup(int32_t group) {
  // If the block refuses the write, the entry stays as it was, so the two do not drift apart.
  if (!block().setS32(4, group)) return;
  iVostGlobalSpace::current().setDrawParam(_pLeafStatus, sDrawParam{true, group});
}
