// cVostTips: one randomly chosen hint in a small panel: card hints (mode 0,
// "G_005_tips_msg_m_R8") while the card is updated at the end of a play, driving hints (mode 1,
// "RAC_K_005_tips_msg_m_R8") on the loading screen; in time attack the two hints that do not
// apply to it are never chosen. The hint is a text pair in line 0 of the panel's text array 1.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/screens2d/VostMsg.h"

class cVostEffect;

struct sTipsRow {
  const char* label;
  sMsgOne pair;
};
struct sTipsRowJ {
  const char* label;
  const char* japaneseSJIS;
};

extern const sTipsRow g_tips_cardUTF8_a[8];
extern const sTipsRow* const g_tips_cardUTF8;
extern const sTipsRow g_tips_loadUTF8[20];
extern const sTipsRowJ g_tips_load_j[20];

class cVostTips {
public:
  using TipsMode = int32_t;
  static constexpr int32_t kCardTips = 8;
  static constexpr int32_t kLoadTips = 20;
  static constexpr int32_t kLoadTipsTimeAttack = 18;
  static constexpr int32_t kTextKey = 1;
  // The width of a line of the panel in half-width units (a full-width glyph takes two): a hint
  // longer than that is folded into lines of at most this width.
  static constexpr int32_t kLineUnits = 72;

  // The UTF-8 text folded into lines of at most `units` half-width units, a line break ("\n")
  // between them: after the last comma, full stop or space of the line when that leaves it at
  // least half full, else before the glyph that would not fit; a closing mark (a comma, a full
  // stop, a closing bracket, a prolonged sound or a small kana) never starts a line.
  static std::string wrapLines(const char* utf8, int32_t units = kLineUnits);

  cVostTips() = default;
  virtual ~cVostTips();
  cVostTips(const cVostTips&) = delete;
  cVostTips& operator=(const cVostTips&) = delete;

  void initialize(TipsMode mode);
  void setRandomMessage();
  void stop();
  void restart();

  cVostEffect* getEffect() const { return pEffect; }

  cVostEffect* pEffect = nullptr;
  TipsMode slMode = -1;
  int32_t slTip = 0;
  const char* pLabel = nullptr;
  const char* pJapanese = nullptr;

private:
  // The shown hint, folded (both languages).
  std::string strWrapped[2];
};
