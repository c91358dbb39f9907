// cVostLoadingScreen: what the screen shows while races, shops and replays load: the loading
// items, a loading picture (one of fifteen, never the same twice in a row, or the tune shop's)
// with tips, and in event periods an event panel instead: the current event's rules and days
// left, the next event's announcement, or the player's standing with its distribution graph.
// Pictures are scene databases read synchronously and swapped into the effects' resources; a
// picture that cannot be read leaves the authored one in place. The 2D layer manager owns it.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMsg.h"

class cEventInfo;
class cVostEventResult_Graph;
class cVostTips;

namespace rscMessagesUTF8::nscVostLoadingScreen {
extern const sMsgOne tuneShop;
extern const sMsgOne event_period;
}  // namespace rscMessagesUTF8::nscVostLoadingScreen
namespace rscMessagesUTF8::nscVostEventLoading {
extern const sMsgOne sticker;
extern const sMsgOne subTitle0;
extern const sMsgOne subTitle1;
}  // namespace rscMessagesUTF8::nscVostEventLoading

// The picture tables.
extern const char* const loading_zfo_list_jp[15];
extern const char* const loading_zfo_list_ch[15];
extern const char* const loading_zfo_list_current[20];
extern const char* const loading_zfo_list_next_JP[20];
extern const char* const loading_zfo_list_next_CH[20];

class cVostEventLoadingCurrent : public cVostEffect {
public:
  cVostEventLoadingCurrent();
  void setEventFormNormal() { setForm(0, 0); }
  void setEventFormElection() { setForm(1, 0); }
  void setEventFormFinal() { setForm(0, 1); }
  void setDaysLeft(int32_t days);
  void setEventTitle(const char* text);
  void setEventScale(int32_t scale) { setUvControl(1, scale, true); }
  void setEventCategory(int32_t category) { setUvControl(2, category, true); }
  void setNextEvent(const char* text) { setFitText2(4, text, true); }

private:
  void setForm(unsigned long list, int32_t uv);
};

class cVostEventLoadingNext : public cVostEffect {
public:
  cVostEventLoadingNext();
  void setStickerOne() { swapMomlist(0UL, 0UL, 0UL, 1L); }
  void setStickerThree() { swapMomlist(0UL, 0UL, 1UL, 1L); }
  void setDaysLeft(int32_t days);
  void setEventScale(int32_t scale) { setUvControl(0, scale, true); }
  void setEventCategory(int32_t category) { setUvControl(1, category, true); }
  void setEventTitle(const char* text);
  void setEventCaption(const char* text, bool given);
  void setEventPeriod(const char* sjis) { setFitText2SJIS(4, sjis); }
  void setEventCourse(const char* text) { setFitText2(5, text, true); }
  void setStickerIdOne(uint32_t id);
  void setStickerIdThree(uint32_t a, uint32_t b, uint32_t c);
};

class cVostEventLoadingScore : public cVostEffect {
public:
  cVostEventLoadingScore();
  void setEventFormNormal() { swapMomlist(0UL, 1UL, 0UL, 1L); }
  void setEventFormElection() { swapMomlist(0UL, 1UL, 1UL, 1L); }
  void setDaysLeft(int32_t days);
  void setNextEvent(const char* text) { setFitText2(0, text, true); }
};

class cVostLoadingScreen {
public:
  using LoadingScreenType = cVostManager::LoadingScreenType;
  enum { kPANEL_CURRENT = 0, kPANEL_NEXT = 1, kPANEL_SCORE = 2 };
  static constexpr int32_t kPictures = 15;
  static constexpr int32_t kTipsLimit = 50;
  static constexpr long kPictureResource = 1;
  static constexpr long kEventPictureResource = 1;
  static int32_t s_slLastIndex;

  cVostLoadingScreen() = default;
  virtual ~cVostLoadingScreen();
  cVostLoadingScreen(const cVostLoadingScreen&) = delete;
  cVostLoadingScreen& operator=(const cVostLoadingScreen&) = delete;

  void startLoadingScreen(LoadingScreenType type, bool noTips);
  void stopLoadingScreen();
  bool isLoadingScreen() const { return bShown; }
  LoadingScreenType getType() const { return slType; }

  // The steps.
  void changeBackGround();
  void changeBackGround_Event();
  bool makeEventInfo();
  bool setEventInfoCurrent();
  bool setEventInfoNext();
  bool setEventInfoScore();

  // The picture of the event panel for an event (1 to 20).
  static int32_t eventPicture(const cEventInfo& info);
  // Scale (1 to 3) and category (1 to 3, 0: not written) of the event flags.
  static int32_t eventScale(uint16_t flags);
  static int32_t eventCategory(uint16_t flags);
  // A packed date's day, month and year.
  static void unpackDate(uint16_t packed, int32_t& year, int32_t& month, int32_t& day);

  cVostEffect* getItems() const { return pItems; }
  cVostEffect* getPicture() const { return pPicture; }
  cVostEffect* getDialog() const { return pDialog; }
  cVostTips* getTips() const { return pTips; }
  cVostEffect* getEventPanel() const;
  cVostEventResult_Graph* getGraph() const { return pGraph; }
  int32_t getPanelKind() const { return slPanelKind; }
  // The picture file loaded last (empty for none).
  const char* getPicturePath() const { return szPicturePath; }

  LoadingScreenType slType = cVostManager::kLOADING_SCREEN_NORMAL;
  bool bShown = false;
  cVostEffect* pItems = nullptr;
  cVostEffect* pPicture = nullptr;
  cVostEffect* pDialog = nullptr;
  cVostEventLoadingCurrent* pCurrent = nullptr;
  cVostEventLoadingNext* pNext = nullptr;
  cVostEventLoadingScore* pScore = nullptr;
  cVostEventResult_Graph* pGraph = nullptr;
  cVostTips* pTips = nullptr;
  int32_t slPanelKind = -1;
  char szPicturePath[256] = {};

private:
  void closeAll();
  void closePanels();
  // Reads the picture and swaps it into the effect's resource; false when it cannot be read.
  bool loadPicture(cVostEffect* effect, long resource, const char* path);
};
