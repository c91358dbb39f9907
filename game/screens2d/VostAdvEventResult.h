// cVostAdvEventResult: the attract loop's top ten of an ended store or online event: a title
// panel and four ranking panels taking turns (first place; second and third; fourth to sixth;
// seventh to tenth), five raw effects on the trunks 0 to 4 of one loaded resource. It keeps
// the ten rankers' records and writes them into the panels through the setter facade. Element
// keys of the ranking panels 2 to 4 are their base keys + 15 x the ranker's slot in the panel.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostMsg.h"
#include "game/screens2d/VostEffect.h"

class VelkDataInst;

namespace rscMessagesUTF8::nscVostAdvEventResult {
extern const sMsgOne battle;
extern const sMsgOne timeAttack;
}  // namespace rscMessagesUTF8::nscVostAdvEventResult

class cVostAdvEventResult {
public:
  enum E_CATEGORY : int32_t { kCATEGORY_BATTLE = 0, kCATEGORY_TIME_ATTACK = 1 };
  enum E_RESULT : int32_t { kRESULT_TITLE = 0, kRESULT_1ST = 1, kRESULT_2ND = 2, kRESULT_4TH = 3, kRESULT_7TH = 4 };
  static constexpr int32_t kRankers = 10;
  static constexpr int32_t kPanels = 5;
  static constexpr uint32_t kInfoSize = 128;
  static constexpr uint32_t kHomeSize = 64;
  static constexpr int32_t kTopClass = 16;
  static constexpr int32_t kStoreBlock = 10;

  // One ranker (in memory; the field order of the event's ranking record).
  struct sRankerData {
    _sSerial::_sTexture* pAvatar = nullptr;
    const char* pDriverName = nullptr;  // Shift-JIS
    const char* pTeamName = nullptr;
    const char* pCarName = nullptr;
    char strHome[kHomeSize] = {};       // Shift-JIS, may hold FiT markup
    int32_t slRank = 0;                 // 1-based, shared by equal results
    int32_t slClass = 0;                // 16 the highest
    int32_t slBlock = 0;                // the UV pattern of the ranker's region
    int32_t slPoint = 0;
    int32_t slTime = 0;                 // M SS mmm as a decimal number; 0 = no time
  };

  // The blank text that marks an empty ranker slot.
  static const char kBlank[];

  cVostAdvEventResult();
  ~cVostAdvEventResult();
  cVostAdvEventResult(const cVostAdvEventResult&) = delete;
  cVostAdvEventResult& operator=(const cVostAdvEventResult&) = delete;

  void initialize(VelkDataInst* data);
  void setCategory(E_CATEGORY category) { eCategory = category; }
  void setLocalEvent(bool local) { bLocal = local; }
  // The pointer is kept (it must stay valid while the title panel may be written).
  void setTitle(const char* title) { pTitle = title; }
  void setInfo(const char* info);
  // Slot index 0 to 9 (others are ignored).
  void setRankerData(long index, sRankerData data);
  void open(E_RESULT panel);
  void close(E_RESULT panel);
  void setVostData(E_RESULT panel);
  void destroy();

  cRawVostEffect* apPanel[kPanels] = {};
  E_CATEGORY eCategory = kCATEGORY_BATTLE;
  bool bLocal = false;
  const char* pTitle = nullptr;
  char strInfo[kInfoSize] = {};
  sRankerData aRanker[kRankers];
};

// The title panel: the category text (key 0), the title (key 1) and the information (key 2).
class cVostAdvEventResultT : public cRawVostEffect {
public:
  void open();
  void close();
  void setCategory(const sMsgOne& text);
  void setTitle(const char* title);
  void setInfo(const char* info);
};

// The ranking panels' element keys (panel 1's own; panels 2 to 4 the base of slot 0).
struct sEventPanelKeys {
  int32_t avatar, driver, team, car, home, pref, block, rank, classList, classLayer, counter, hide, timeCounter;
  int32_t brightA, brightB;  // the name's dimmed elements (panels 2 to 4)
};

// What the four ranking panels share: their keys and the rankers they hold.
class cVostAdvEventResultPanel : public cRawVostEffect {
public:
  cVostAdvEventResultPanel(int32_t first, int32_t count, bool indexed);
  void open();
  void close();
  void setCategory(cVostAdvEventResult::E_CATEGORY category);
  // The element key of base key `base` for ranker `index` (-1 outside the panel's rankers).
  int32_t key(int32_t base, long index) const;
  bool holds(long index) const { return index >= slFirst && index < slFirst + slCount; }

  void setAvatorTexture(long index, _sSerial::_sTexture* texture);
  void setDriverName(long index, const char* name);
  void setTeamName(long index, const char* name);
  void setCarName(long index, const char* name);
  void setHomeName(long index, const char* name);
  void setPrefName(long index, const char* name);
  void setBlock(long index, int32_t block);
  void setRank(long index, int32_t rank);
  void setClass(long index, int32_t level);
  void setPoint(long index, int32_t points);
  void setTime(long index, int32_t time);

  int32_t slFirst;
  int32_t slCount;
  bool bIndexed;  // panels 2 to 4: keys by slot, blank names dimmed
};

class cVostAdvEventResultA : public cVostAdvEventResultPanel {
public:
  cVostAdvEventResultA() : cVostAdvEventResultPanel(0, 1, false) {}
};
class cVostAdvEventResultB : public cVostAdvEventResultPanel {
public:
  cVostAdvEventResultB() : cVostAdvEventResultPanel(1, 2, true) {}
};
class cVostAdvEventResultC : public cVostAdvEventResultPanel {
public:
  cVostAdvEventResultC() : cVostAdvEventResultPanel(3, 3, true) {}
};
class cVostAdvEventResultD : public cVostAdvEventResultPanel {
public:
  cVostAdvEventResultD() : cVostAdvEventResultPanel(6, 4, true) {}
};
