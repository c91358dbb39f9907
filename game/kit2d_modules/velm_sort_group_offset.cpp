// The sort-group offset module.
#include "game/kit2d_modules/velm_sort_group_offset.h"

#include "kit2d/render/xol_env.h"

// Shifts the environment's current sort group from the draw pass, which the constructor joins
// unless the module is inert.
_velmSortGroupOffset::_velmSortGroupOffset(_velkTrunkStatus* trunk, _velkBranchStatus* branch,
                                           _velkLeafStatus* leaf)
    : _velmMotionModule(trunk, branch, leaf, kLayoutBytes, Filing::kUnfiled) {
  if (!isInert()) joinDrawPass();
}

void _velmSortGroupOffset::DrawCallingNow(QetMatrix*, float) {
  if (isInert() || g_pEnv == nullptr) return;
  const uint32_t group = g_pEnv->_sortGroup;
  // A negative offset works through unsigned wraparound: group 5 with offset -2 gives 3.
  g_pEnv->SetSortGroup(group + static_cast<uint32_t>(block().s32(0)));
}
