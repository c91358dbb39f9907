// cVostBGMSelect: the race music choice shown while the course is chosen: a note sign and the
// title of the piece under the cursor (the music line of the course screen); one button steps
// through the list. Owners may preset a piece (256: a random one) until the player presses the
// button or the owner locks the choice.
#pragma once

#include <cstdint>

#include "game/util/Selector.h"

class cVostEffect;

// A row of the music table: the music id (-1 no music) and the title (Shift-JIS, FiT markup).
struct sBGMInfo {
  int32_t slId;
  const char* pszTitle;
};

// 15 rows, then {0, null}.
extern const sBGMInfo s_aBGMTable[16];

class BGMSelector : public tSelector<sBGMInfo> {
public:
  ~BGMSelector() override = default;
  // The music list is not listed on the debug overlay.
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
};

class cVostBGMSelect {
public:
  enum OptionMode : int32_t {
    kOPTION_CHOOSE = 0,
    kOPTION_STORY = 1,
    kOPTION_DECIDED = 2,
    kOPTION_APPLY = 3,
    kOPTION_NONE = 4,
  };
  static constexpr int32_t kRandomKey = 256;
  static constexpr uint32_t kButton = 0x2;
  static constexpr float kPulseTicks = 120.0f;

  cVostBGMSelect();
  virtual ~cVostBGMSelect();
  cVostBGMSelect(const cVostBGMSelect&) = delete;
  cVostBGMSelect& operator=(const cVostBGMSelect&) = delete;

  void start(int32_t optionMode);
  void tick();
  void changePreset(int32_t key);
  void setDecided(int32_t optionMode, int32_t key);
  int32_t getBGMIndex() const;
  void stop();

  // The note sign's scale for the pulse counter and row (x, y).
  static void pulseScale(float counter, bool noMusic, float* x, float* y);

  // ---- Fields, in order ----
  BGMSelector* pSelector = nullptr;
  cVostEffect* pEffect = nullptr;
  bool bChosen = false;
  bool bShown = false;
  bool bLocked = false;
  float fPulse = 0.0f;

private:
  void showTitle();
};
