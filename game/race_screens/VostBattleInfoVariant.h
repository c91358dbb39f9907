// The variants of the battle information panel: cVostBattleInfo_Z (network battle), _R (rival
// challenge), _V (in-store, five tabs) and _V_EXP (in-store between linked cabinets, two tabs).
// Each owns two effects of its kit resource, the base effect (branch 0: pictures and layers)
// and the text effect (branch 1: texts), and the last arguments it handled. They share the
// update protocol (VostBattleInfoVariant.cpp); what each writes is its own (VostBattleInfo_Z.cpp,
// _R, _V, _V_EXP) over the shared writers of VostBattleInfoParts.h.
//
// Update: an update whose tab and both record pointers equal the last ones changes nothing
// (changed contents of the same records wait for a tab change or a new start). A tab change
// switches group 0 of both effects to list tab + 1 (R: list n + 1 then n + 5 for n above 0)
// and, like the first update after start, refreshes the group lists; then the common section
// and the tab are written again.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/race_screens/VostBattleInfo.h"

class cVostEffect;

template <int32_t Type>
class tVostBattleInfoVariant {
public:
  using Args = cVostBattleInfo::Args;
  static constexpr bool kFiveTabs = Type != cVostBattleInfo::kBATTLE_TYPE_V_EXP;
  static constexpr int32_t kTabCount = kFiveTabs ? 5 : 2;

  // Both effects of the resource, started on branch 0 and 1 (drawn from then on).
  tVostBattleInfoVariant();
  virtual ~tVostBattleInfoVariant();
  tVostBattleInfoVariant(const tVostBattleInfoVariant&) = delete;
  tVostBattleInfoVariant& operator=(const tVostBattleInfoVariant&) = delete;

  void start();
  void end();
  void update(const Args& args);

  // The writers.
  void setTabCommon(const Args& args);
  void setTab0(const Args& args);
  void setTab1(const Args& args);
  void setTab2(const Args& args)
    requires kFiveTabs
  {
    eventTab(args);
  }
  // Page 1 the second page table, any other value the first.
  void setTabCourseBattle(long page, const Args& args)
    requires kFiveTabs
  {
    coursePage(page, args);
  }
  void setTab3(const Args& args)
    requires kFiveTabs
  {
    coursePage(0, args);
  }
  void setTab4(const Args& args)
    requires kFiveTabs
  {
    coursePage(1, args);
  }

  // The resource name of the variant.
  static const char* resourceName();

  cVostEffect* pBaseEffect = nullptr;
  cVostEffect* pTextEffect = nullptr;
  Args lastArgs;

private:
  void eventTab(const Args& args);
  void coursePage(long page, const Args& args);
  void switchTabLists(int32_t tab);
  void refreshGroups(const Args& args);
  void dispatch(const Args& args);
};

extern template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_Z>;
extern template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_R>;
extern template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_V>;
extern template class tVostBattleInfoVariant<cVostBattleInfo::kBATTLE_TYPE_V_EXP>;
