// The 2D resources of the matching and after-race panels: the battle information panels
// ("Z100_battle_info_m_R8" for the network and rival-challenge battles, "V100_battle_info_m_R8",
// "Z100_battle_info_m_R8A" for linked cabinets; trunk 0 the pictures and layers, trunk 1 the
// texts, the local player's column on the left and the opponent's on the right), the matching
// animation ("Z010_matching_l"), the continue dialogs ("CNT_K010_select3_dialog_m_R8": trunks 0
// and 1 the dialogs, 2 the next-rival preview with its own picture slots 1, 10 and 11, 3 the
// advice; "CNT_T010_select3_dialog_m_R8"), the in-store waiting bonus
// ("CNT_V010_rival_wait_bonus_m_R8A") and the event stamp screens ("Gest010_stamp_n_R8A",
// "Gest010_change_n_R8A", "Gest010_dialog_n_R8A", "Gest020_dialog_n_R8A"). Selector leaves show
// one cell of the panel sheet; keyed modules stand on leaves of their own, placed by the
// location module.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/mkvelostra/VostScreens.h"

namespace mkvelostra {

// The key of the draw-parameter module that list `list` of selector `group` on branch
// `branchId` carries: found while that list is the selector's current one.
constexpr int32_t battleListKey(int32_t branchId, int32_t group, int32_t list) {
  return 1000 + 200 * branchId + 20 * group + list;
}

std::vector<ScreenTable> battleScreenTables();
// The story's continue resource has picture slots of its own (the preview's, virtual ids 1, 10
// and 11) and its text table among its pack's own entries: the shared slots' virtual ids move up
// by kBattleSlotShift.
inline constexpr int32_t kBattleSlotShift = 20;
// The preview's pictures under <dataDir>/VELOSTRA/Resource/K020: the rival-name sheets (and
// their "C_" twins) and the blurred backgrounds of every course group.
bool writeBattlePictures(const std::string& dataDir);

}  // namespace mkvelostra
