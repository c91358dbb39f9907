// The result screens' 2D resources: the result branches of "RSL_010_result_m_R8" (trunks 0
// story, 1 time attack, 2 network, 6 rank-in banner, 7 versus), the win counter, the
// screenshot notice and choice, and the driver-class screens. Each selector leaf (leaf-control
// id 0, or 1 for the lamps) carries the lists the screens switch; the keyed modules stand on
// leaves of their own that are never switched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkvelostra/VostScreens.h"

namespace mkvelostra {

// The key of the visibility module that list `list` of the lamp on branch `branchId` of the
// class-change screen carries (lit lists show it).
constexpr int32_t lampListKey(int32_t branchId, int32_t list) { return 1000 + 20 * branchId + list; }

// The demotion screen's title slots: virtual ids 0 to 3 of its own slots.
inline constexpr int32_t kTitleSlots = 4;

// The time attack's result panel (x0, y0)-(x1, y1), y up from the window's middle: in the
// window's right part, above the band of the rival's speech balloons (from 174 pixels below the
// window's middle down) and right of the rival, who speaks from the left. The rank-in banner
// opens in the balloons' place once the rival has gone. Both stand in the frame of the result's
// background (x -600 to 600, y -300 to 300), whose right margin holds the network icon.
struct ResultRect {
  float x0, y0, x1, y1;
};
inline constexpr ResultRect kResultPanel{-200.0f, -168.0f, 590.0f, 292.0f};
inline constexpr ResultRect kRankInBanner{-590.0f, -296.0f, 50.0f, -180.0f};
inline constexpr int32_t kResultPanelCell = 6;
// The slot of a result screen's own text table (the resource's first entry after the shared
// pack's), and the table of the result resource (RSL_010_result_m_R8): for the story, network
// and versus result the outcomes 3 "YOU WIN", 4 "YOU LOSE", 5 "DRAW" (the versus outcome 3) and
// 6 "NO CONTEST" (an aborted race), the column labels 10 "LAP" and 11 "SECTION"; from 20 on the
// labels of the time attack's result and of its rank-in banner.
inline constexpr int32_t kResultTextSlot = kScreenSlotText + 1;
velkwriter::VlrsEntry resultTextEntry();

ScreenTrunk resultStoryTrunk();
ScreenTrunk resultTimeAttackTrunk();
ScreenTrunk resultNetworkTrunk();
ScreenTrunk resultRankInTrunk();
ScreenTrunk resultVersusTrunk();
// The other result resources.
std::vector<ScreenTable> resultScreenTables();
// The slots a resource has of its own after the shared pack's (slot kScreenSlotText + 1 on);
// none for most.
std::vector<velkwriter::VlrsEntry> resultOwnSlots(const std::string& name);
// The shared pack with those slots: the shared slots' virtual ids move up by kOwnSlotIdShift,
// so that the resource's own ids may be the low ones a screen replaces.
inline constexpr int32_t kOwnSlotIdShift = 10;
velkwriter::Bytes resultPack(const std::vector<velkwriter::VlrsEntry>& own);
// The result screens' pictures under <dataDir>/VELOSTRA/Resource: the time-attack speech
// balloon (T050/Mode_TA_result_ballon_m.zfo, 859 x 99) and the class titles
// (Z410/Zcla120_class_title_{D,C,B,A,s}_n_R8.zfo).
bool writeResultPictures(const std::string& dataDir);

}  // namespace mkvelostra
