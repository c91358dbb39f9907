// cVostBattleInfo: the tabbed panel that compares the two drivers before a battle (names,
// avatars, classes, cars, teams, battle records, event results, per-course records) while the
// course is chosen. A facade over one of four variants chosen by the battle type; it holds no
// game logic: its owner (the matching screens) starts it, passes both drivers' records and the
// selected tab every frame, ends it and deletes it.
//
// Main thread only.
#pragma once

#include <cstdint>

class cPlayerData;

// The four variants share one skeleton (VostBattleInfoVariant.h); the battle type is its
// parameter.
template <int32_t Type>
class tVostBattleInfoVariant;
using cVostBattleInfo_Z = tVostBattleInfoVariant<0>;
using cVostBattleInfo_R = tVostBattleInfoVariant<1>;
using cVostBattleInfo_V = tVostBattleInfoVariant<2>;
using cVostBattleInfo_V_EXP = tVostBattleInfoVariant<3>;

class cVostBattleInfo {
public:
  enum BATTLE_TYPE : int32_t {
    kBATTLE_TYPE_Z = 0,      // network battle, five tabs
    kBATTLE_TYPE_R = 1,      // rival challenge, five tabs
    kBATTLE_TYPE_V = 2,      // in-store battle with the five-tab panel
    kBATTLE_TYPE_V_EXP = 3,  // in-store battle between two linked cabinets, two tabs
  };

  // The per-frame input.
  struct Args {
    int32_t slTab = 0;
    const cPlayerData* pMyData = nullptr;
    const cPlayerData* pRivalData = nullptr;
    bool bFirst = false;  // asks for the full refresh of the group lists
  };

  // Makes the variant of the type; any other value leaves the panel without one (then start,
  // update and end do nothing).
  explicit cVostBattleInfo(BATTLE_TYPE type);
  virtual ~cVostBattleInfo();
  cVostBattleInfo(const cVostBattleInfo&) = delete;
  cVostBattleInfo& operator=(const cVostBattleInfo&) = delete;

  // Opens the panel: base effect drawn, group 0 list 0 on both effects, the next update first.
  void start();
  void update(const Args& args);
  // Stops drawing the base effect; the texts stay until the panel is deleted.
  void end();

  BATTLE_TYPE eType;
  cVostBattleInfo_Z* pInfoZ = nullptr;
  cVostBattleInfo_R* pInfoR = nullptr;
  cVostBattleInfo_V* pInfoV = nullptr;
  cVostBattleInfo_V_EXP* pInfoVEXP = nullptr;
};

// The debug text hook of the panel's writers: prints nothing.
void screenDummyPut(int32_t x, int32_t y, uint32_t colour, const char* format, ...);
