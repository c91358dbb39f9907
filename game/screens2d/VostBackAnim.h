// cVostBackAnim: the animated layer of the menu background: a red, a blue and a green normal
// animation ("Common_BG_anime_m_R8" trunks 0 to 2) and the reward animation
// ("Common_BG_anime_reward_in_R8" trunk 0), at most one running. The colour survives the
// reward type, so the return to normal shows the colour shown before.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostBackAnim {
public:
  enum { kRED = 0, kBLUE = 1, kGREEN = 2, kREWARD = 3, kEFFECTS = 4 };
  enum { kTYPE_NONE = -1, kTYPE_NORMAL = 0, kTYPE_REWARD = 1 };

  cVostBackAnim();
  virtual ~cVostBackAnim();
  cVostBackAnim(const cVostBackAnim&) = delete;
  cVostBackAnim& operator=(const cVostBackAnim&) = delete;

  void setColorRed() { setColor(kRED); }
  void setColorBlue() { setColor(kBLUE); }
  void setColorGreen() { setColor(kGREEN); }
  void setTypeReward();
  void setTypeNormal();
  void start();
  void end();

  // The effect that runs now (null when none).
  cVostEffect* running() const;
  int32_t getColor() const { return slColor; }
  int32_t getType() const { return slType; }

  cVostEffect* apEffect[kEFFECTS] = {};
  int32_t slColor = -1;
  int32_t slType = kTYPE_NONE;

private:
  void setColor(int32_t colour);
  // The effect started (unless it runs) and the other three ended.
  void runOnly(int32_t index);
};
