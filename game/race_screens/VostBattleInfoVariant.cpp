/*
 * Runs one panel variant: it owns a base and a text effect made from the same resource, switches
 * their lists when the tab changes and has the battleinfo writers fill the current tab. An update
 * passes through a test for changes, the list switch, the group refresh, the items common to all
 * tabs and then the tab's own writer. lastArgs carries the previous input between updates and
 * decides how much of that is done. The battle type is a compile-time parameter that selects keys,
 * lists and the opponent's form. The list steps accept null records and effects, while each
 * writing step checks for them and returns.
 */
#include "game/race_screens/VostBattleInfoVariant.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "game/playerdata/PlayerData.h"
#include "game/race_screens/VostBattleInfoParts.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"

using namespace battleinfo;

namespace {

constexpr int32_t kZ = cVostBattleInfo::kBATTLE_TYPE_Z;
constexpr int32_t kR = cVostBattleInfo::kBATTLE_TYPE_R;
constexpr int32_t kV = cVostBattleInfo::kBATTLE_TYPE_V;
constexpr int32_t kVEXP = cVostBattleInfo::kBATTLE_TYPE_V_EXP;

constexpr long kRunNow = 1;

void toList(cVostEffect* e, unsigned long group, unsigned long list) {
  if (e != nullptr) e->swapMomlist(0, group, list, kRunNow);
}

// Takes the pointer by reference and clears it, so a second call does nothing; destroy has to come
// before delete.
void release(cVostEffect*& e) {
  if (e == nullptr) return;
  e->destroy();
  delete e;
  e = nullptr;
}

// The null tests matter because refreshGroups passes the records on unchecked.
bool memberBit(const cPlayerData* p) { return p != nullptr && (p->drvFlags & kMemberBit) != 0; }
bool teamBit(const cPlayerData* p, uint16_t bit) { return p != nullptr && (p->teamFlag & bit) != 0; }

// The values are matched by position with the fields of sProfileKeys and sEventKeys, so a
// reordered field changes the keys without any compile error.
constexpr sProfileKeys kProfileZR = {4, 5, 7, 8, 11, 12, 15, 14, 16};
constexpr sProfileKeys kProfileV = {4, 5, 6, 7, 8, 9, 12, 11, 13};
constexpr sEventKeys kEventsZR = {11, 12, 13, 14, 19, 20, 21};
constexpr sEventKeys kEventsV = {11, 12, 13, 14, 16, 17, 18};
constexpr sEventKeys kEventsVEXP = {6, 7, 8, 9, 10, 11, 12};

}  // namespace

template <int32_t Type>
const char* tVostBattleInfoVariant<Type>::resourceName() {
  if constexpr (Type == kV) return "V100_battle_info_m_R8";
  if constexpr (Type == kVEXP) return "Z100_battle_info_m_R8A";
  // Z and R share one resource, which is why they also share their key tables.
  return "Z100_battle_info_m_R8";
}

template <int32_t Type>
tVostBattleInfoVariant<Type>::tVostBattleInfoVariant() {
  // Tab 0 with null records is the starting state, so updates with exactly that input do nothing
  // until a record arrives.
  lastArgs = Args{};
  const char* path = VOST_GAMEPATH(resourceName());
  pBaseEffect = new cVostEffect(path);
  pBaseEffect->initialize(0L);
  pTextEffect = new cVostEffect(path);
  pTextEffect->initialize(1L);
}

template <int32_t Type>
tVostBattleInfoVariant<Type>::~tVostBattleInfoVariant() {
  release(pBaseEffect);
  release(pTextEffect);
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::start() {
  if (pBaseEffect != nullptr) pBaseEffect->bVisible = true;
  toList(pBaseEffect, 0, 0);
  toList(pTextEffect, 0, 0);
  // Makes the next update that finds a change refresh the groups even when the tab is still 0.
  lastArgs.bFirst = true;
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::end() {
  if (pBaseEffect != nullptr) pBaseEffect->bVisible = false;
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::switchTabLists(int32_t tab) {
  // For the rival challenge a tab other than the profile asks for two lists in turn: tab 2
  // requests list 3 and then list 7. The profile, and each tab of the other types, uses just list
  // tab + 1, list 0 being the opening.
  if (Type == kR && tab != 0) {
    const auto n = static_cast<unsigned long>(tab);
    toList(pBaseEffect, 0, n + 1);
    toList(pBaseEffect, 0, n + 5);
    toList(pTextEffect, 0, n + 1);
    toList(pTextEffect, 0, n + 5);
    return;
  }
  const auto list = static_cast<unsigned long>(tab + 1);
  toList(pBaseEffect, 0, list);
  toList(pTextEffect, 0, list);
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::refreshGroups(const Args& a) {
  const cPlayerData* me = a.pMyData;
  const cPlayerData* you = a.pRivalData;
  const bool profile = a.slTab == 0;
  toList(pBaseEffect, 1, static_cast<unsigned long>(pairValue(memberBit(me), memberBit(you))));
  // The rival challenge stays on list 0 even when the session's event flag is set.
  const unsigned long eventList = Type != kR && isEventBattle() ? 1 : 0;
  toList(pBaseEffect, 2, eventList);
  toList(pTextEffect, 2, eventList);
  if constexpr (Type != kV) toList(pBaseEffect, 5, Type == kR ? 1 : 0);
  for (const auto& [group, bit] : {std::pair<unsigned long, uint16_t>{3, kTeamFlagGroup3}, {4, kTeamFlagGroup4}}) {
    int32_t value = 0;
    // The team groups show something on the profile tab alone and go to 0 elsewhere. A challenge
    // rival's bit counts as clear, so R reaches just 0 or 1.
    if (profile) value = Type == kR ? pairValue(teamBit(me, bit), false) : pairValue(teamBit(me, bit), teamBit(you, bit));
    toList(pTextEffect, group, static_cast<unsigned long>(value));
  }
  // A change back to the profile after the opening: its texts jump to their rest.
  if (profile && !lastArgs.bFirst && pTextEffect != nullptr) {
    // Placed after the list changes, so the sixty steps of 1.0 advance the lists just chosen.
    for (int32_t i = 0; i < 60; ++i) pTextEffect->onUpdate(1.0f);
  }
  if constexpr (Type == kR) {
    // None of the other base writes of the R panel uses key 6, so this is where it gets blanked.
    if (pBaseEffect != nullptr) pBaseEffect->setFitText2SJIS(6, "");
  }
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::dispatch(const Args& a) {
  if constexpr (kFiveTabs) {
    switch (a.slTab) {
      case 0: setTab0(a); break;
      case 1: setTab1(a); break;
      case 2: eventTab(a); break;
      // Tabs 3 and 4 are the two course pages; a tab number outside the range writes nothing
      // beyond the common items.
      case 3: coursePage(0, a); break;
      case 4: coursePage(1, a); break;
      default: break;
    }
  } else {
    if (a.slTab == 0) setTab0(a);
    if (a.slTab == 1) setTab1(a);
  }
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::update(const Args& a) {
  // The same tab over the same records: nothing (changed contents wait for a tab change).
  if (a.slTab == lastArgs.slTab && a.pMyData == lastArgs.pMyData && a.pRivalData == lastArgs.pRivalData) return;
  // Worked out before lastArgs is overwritten at the end, since the list switch and the refresh
  // both depend on it.
  const bool tabChanged = a.slTab != lastArgs.slTab;
  if (tabChanged) switchTabLists(a.slTab);
  if (lastArgs.bFirst || tabChanged) {
    if constexpr (kFiveTabs) refreshGroups(a);
    // Cleared after refreshGroups, which reads the flag to tell an opening from a return to the
    // profile.
    lastArgs.bFirst = false;
  }
  setTabCommon(a);
  dispatch(a);
  // Stored even when a record was null and nothing was written; when the record arrives its
  // pointer differs and the tab is filled. The copy includes a.bFirst, which the next update to
  // find a change will read as its flag.
  lastArgs = a;
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::setTabCommon(const Args& a) {
  if (a.pMyData == nullptr || a.pRivalData == nullptr || pBaseEffect == nullptr || pTextEffect == nullptr) return;
  const cPlayerData& me = *a.pMyData;
  const cPlayerData& you = *a.pRivalData;
  cVostEffect& base = *pBaseEffect;
  cVostEffect& text = *pTextEffect;
  text.setFitText2SJIS(0, me.driverName);
  if constexpr (Type == kR) {
    // The story team's name exactly (terminator included) is shown larger; a longer name is not.
    char wrapped[kLineSize];
    // Compares 14 bytes: the 13 of the name and the terminator. Without the terminator any longer
    // name with this beginning would match too.
    const bool team = std::memcmp(you.driverName, kStoryTeamName, sizeof kStoryTeamName) == 0;
    if (team) std::snprintf(wrapped, sizeof wrapped, "$x[35]%s$x", you.driverName);
    text.setFitText2SJIS(1, team ? wrapped : you.driverName);
  } else {
    text.setFitText2SJIS(1, you.driverName);
  }
  setAvatar(base, 1, me);
  if constexpr (Type == kZ) {
    char points[kLabelSize];
    // Outside an event battle both points texts are blanked. The single points buffer is passed on
    // for the local driver before the opponent's call refills it.
    const bool event = isEventBattle();
    text.setFitText2SJIS(2, event ? cVostObject::createPointString(static_cast<int32_t>(me.eventProgress.ulResult[0]),
                                                                   points, sizeof points)
                                  : "");
    text.setFitText2SJIS(3, event ? cVostObject::createPointString(static_cast<int32_t>(you.eventProgress.ulResult[0]),
                                                                   points, sizeof points)
                                  : "");
  } else if constexpr (Type == kR) {
    text.setFitText2SJIS(2, "");
    text.setFitText2SJIS(3, "");
  } else if constexpr (Type == kV) {
    char points[kLabelSize];
    // The count as the record's signed 32 bits, shown from 0 to 99,999.
    auto clamped = [](uint32_t wins) { return std::clamp(static_cast<int32_t>(wins), 0, 99999); };
    // Reading as signed before the clamp sends 4294967295 to -1 and so to 0, while 123456 becomes
    // 99999.
    text.setFitText2SJIS(2, cVostObject::createPointString(clamped(me.storeBattle.wins), points, sizeof points));
    text.setFitText2SJIS(3, cVostObject::createPointString(clamped(you.storeBattle.wins), points, sizeof points));
  }
  if constexpr (Type == kR) {
    // The rival is shown by a face pattern on layer 3, so the picture at key 2 is switched off.
    base.setPrimitiveDraw2_Enable(2, false);
    base.setLayerDraw2(3, 0, rivalFacePattern(), true);
    text.setLayerDraw2(4, 0, 0, true);
    text.setLayerDraw2(4, 1, 0, true);
  } else {
    setAvatar(base, 2, you);
  }
  if constexpr (Type == kZ) {
    text.setLayerDraw2(4, 0, classStatePattern(me), true);
    text.setLayerDraw2(4, 1, classStatePattern(you), true);
  } else if constexpr (Type == kVEXP) {
    // The linked-cabinet panel has no profile tab to show the classes, so they are written with
    // the common items. Its class states go to text key 2, which the other types use for a string.
    base.setPatternListDraw2(3, 0, me.driverClass.classIndex, true);
    base.setLayerDraw2_Enable(4, isTopClass(me));
    base.setPatternListDraw2(6, 0, you.driverClass.classIndex, true);
    base.setLayerDraw2_Enable(7, isTopClass(you));
    text.setLayerDraw2(2, 0, classStatePattern(me), true);
    text.setLayerDraw2(2, 1, classStatePattern(you), true);
  }
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::setTab0(const Args& a) {
  if (a.pMyData == nullptr || a.pRivalData == nullptr || pBaseEffect == nullptr || pTextEffect == nullptr) return;
  // Tab 0 is the store record on the linked-cabinet panel and the profile on the others.
  if constexpr (Type == kVEXP) {
    writeStoreRecord(*pBaseEffect, *pTextEffect, a);
  } else {
    writeProfile(*pBaseEffect, *pTextEffect, a, Type == kV ? kProfileV : kProfileZR,
                 Type == kZ ? kPROFILE_Z : Type == kR ? kPROFILE_R : kPROFILE_V);
  }
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::setTab1(const Args& a) {
  if (a.pMyData == nullptr || a.pRivalData == nullptr || pBaseEffect == nullptr || pTextEffect == nullptr) return;
  if constexpr (Type == kVEXP) {
    writeEvents(*pBaseEffect, *pTextEffect, a, kEventsVEXP, true);
  } else {
    // The V resource numbers the mark and its heading 14 and 15, Z and R 17 and 18. Just the rival
    // challenge leaves out the opponent's lines.
    writeNetRecord(*pBaseEffect, *pTextEffect, a, Type == kV ? 14 : 17, Type == kV ? 15 : 18, Type != kR);
  }
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::eventTab(const Args& a) {
  if (a.pMyData == nullptr || a.pRivalData == nullptr || pBaseEffect == nullptr || pTextEffect == nullptr) return;
  writeEvents(*pBaseEffect, *pTextEffect, a, Type == kV ? kEventsV : kEventsZR, false);
}

template <int32_t Type>
void tVostBattleInfoVariant<Type>::coursePage(long page, const Args& a) {
  if (a.pMyData == nullptr || a.pRivalData == nullptr || pBaseEffect == nullptr || pTextEffect == nullptr) return;
  // The page number passes through unchanged; V differs from Z and R in its layer keys alone, the
  // text keys being the same.
  writeCoursePage(*pBaseEffect, *pTextEffect, a, page, Type == kV);
}

// The member definitions are in this source file, so other files can link against a variant only
// if it is instantiated here; a new battle type needs its own line.
template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_Z>;
template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_R>;
template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_V>;
template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_V_EXP>;
