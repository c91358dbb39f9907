/*
 * Keeps the ten results of an ended event and writes them into five panel effects that are shown
 * in turn. initialize() creates the panels hidden, the data setters only store values, and open()
 * or close() switches a panel's list and then has setVostData() copy the stored records into it.
 * Data stored while a panel is showing therefore reaches the screen only at the next of those
 * calls. Ranking panels turn a ranker's index into element keys through key(), using one of two
 * key tables. destroy() must run before the object goes, as the destructor does not release the
 * panels.
 */
#include "game/screens2d/VostAdvEventResult.h"

#include <cstdio>
#include <cstring>

#include "kit2d/velk_data_instance.h"

namespace rscMessagesUTF8::nscVostAdvEventResult {
const sMsgOne battle = {"全国対戦 ", "未定義 "};
const sMsgOne timeAttack = {"タイムアタック ", "计时赛 "};
}  // namespace rscMessagesUTF8::nscVostAdvEventResult

const char cVostAdvEventResult::kBlank[] = " ";

namespace {

constexpr unsigned long kOpenList = 0;
constexpr unsigned long kCloseList = 9;
constexpr int32_t kSlotStride = 15;
constexpr float kDimmed = 0.3f;

// Panel 1's keys, and the slot-0 keys of panels 2 to 4.
constexpr sEventPanelKeys kFirstKeys = {3, 5, 6, 7, 8, 2, 1, -1, 9, 10, 12, 14, 13, -1, -1};
// The fifteen values are 0 to 14, each used once, so a stride of 15 gives every slot its own block
// of keys without overlap.
constexpr sEventPanelKeys kSlotKeys = {1, 3, 4, 5, 6, 11, 10, 0, 7, 8, 12, 14, 13, 2, 9};

// Compares the characters and not the pointer, so a separate string holding one space is blank
// too. An empty string is not.
bool isBlank(const char* name) { return name == nullptr || std::strcmp(name, cVostAdvEventResult::kBlank) == 0; }

}  // namespace

// ---- Title panel ----

void cVostAdvEventResultT::open() {
  // initialize() left both flags off, so they go on here before the first list starts.
  bVisible = true;
  bUpdating = true;
  swapMomlist(0, 0, kOpenList, 1);
}
void cVostAdvEventResultT::close() { swapMomlist(0, 0, kCloseList, 1); }
void cVostAdvEventResultT::setCategory(const sMsgOne& text) { setFitText2Bilingual(0, text, true); }
void cVostAdvEventResultT::setTitle(const char* title) { setFitText2(1, title, true); }
void cVostAdvEventResultT::setInfo(const char* info) { setFitText2(2, info, true); }

// ---- Ranking panels ----

cVostAdvEventResultPanel::cVostAdvEventResultPanel(int32_t first, int32_t count, bool indexed)
    : slFirst(first), slCount(count), bIndexed(indexed) {}

void cVostAdvEventResultPanel::open() {
  bVisible = true;
  bUpdating = true;
  swapMomlist(0, 0, kOpenList, 1);
}
void cVostAdvEventResultPanel::close() { swapMomlist(0, 0, kCloseList, 1); }
// The enum value is itself the list number, 0 for battle and 1 for time attack, so renumbering the
// enum would pick other lists.
void cVostAdvEventResultPanel::setCategory(cVostAdvEventResult::E_CATEGORY category) {
  swapMomlist(0, 1, static_cast<unsigned long>(category), 1);
}

// In the panel that starts at ranker 3, driver base 3 for ranker 5 gives 3 + 15 x 2 = 33. A
// negative base marks an element the panel lacks and must stay -1: with the stride added, -1 would
// become 14 in slot 1, a real key of slot 0.
int32_t cVostAdvEventResultPanel::key(int32_t base, long index) const {
  if (!holds(index) || base < 0) return -1;
  if (!bIndexed) return base;
  return base + kSlotStride * static_cast<int32_t>(index - slFirst);
}

void cVostAdvEventResultPanel::setAvatorTexture(long index, _sSerial::_sTexture* texture) {
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  if (holds(index)) setPrimitiveDraw2_Texture(key(k.avatar, index), texture, true);
}

void cVostAdvEventResultPanel::setDriverName(long index, const char* name) {
  if (!holds(index)) return;
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  setFitText2SJIS(key(k.driver, index), name != nullptr ? name : cVostAdvEventResult::kBlank);
  if (!bIndexed) return;
  // Panel 2's first slot undoes the dimming of an earlier ranking before it writes.
  if (index == slFirst && slFirst == 1) {
    setMaterialValueNormal(key(k.brightA, index), 1.0f);
    setMaterialValueNormal(key(k.brightB, index), 1.0f);
  }
  // A null name dims as well, in line with the blank text written for it above.
  if (isBlank(name)) {
    setMaterialValueNormal(key(k.brightA, index), kDimmed);
    setMaterialValueNormal(key(k.brightB, index), kDimmed);
  }
}

void cVostAdvEventResultPanel::setTeamName(long index, const char* name) {
  if (!holds(index)) return;
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  const int32_t teamKey = key(k.team, index);
  const char* text = name != nullptr ? name : cVostAdvEventResult::kBlank;
  // The drawability check of a name the font cannot draw shows the blank instead.
  const int32_t checkKey = bIndexed ? kSlotKeys.team : kFirstKeys.team;
  if (!checkFitText2(checkKey, text)) text = cVostAdvEventResult::kBlank;
  setFitText2SJIS(teamKey, text);
}

void cVostAdvEventResultPanel::setCarName(long index, const char* name) {
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  if (holds(index)) setFitText2SJIS(key(k.car, index), name != nullptr ? name : cVostAdvEventResult::kBlank);
}

void cVostAdvEventResultPanel::setHomeName(long index, const char* name) {
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  if (holds(index)) setFitText2SJIS(key(k.home, index), name != nullptr ? name : cVostAdvEventResult::kBlank);
}

void cVostAdvEventResultPanel::setPrefName(long index, const char* name) {
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  if (holds(index)) setFitTextArray2SJIS(key(k.pref, index), 0, name != nullptr ? name : cVostAdvEventResult::kBlank);
}

void cVostAdvEventResultPanel::setBlock(long index, int32_t block) {
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  if (holds(index)) setUvControl(key(k.block, index), block, true);
}

void cVostAdvEventResultPanel::setRank(long index, int32_t rank) {
  // The first-place panel has no rank element (its table holds -1), so only the indexed panels are
  // written.
  if (bIndexed && holds(index)) setUvControl(key(kSlotKeys.rank, index), rank, true);
}

void cVostAdvEventResultPanel::setClass(long index, int32_t level) {
  if (!holds(index)) return;
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  setPatternListDraw2(key(k.classList, index), 0, level, true);
  // Class 16 sets both sub-layers to 1. Other classes write 0 explicitly, so a slot reused for a
  // new ranker does not keep the top-class look.
  const int32_t top = level == cVostAdvEventResult::kTopClass ? 1 : 0;
  setLayerDraw2(key(k.classLayer, index), 0, top, true);
  setLayerDraw2(key(k.classLayer, index), 1, top, true);
}

void cVostAdvEventResultPanel::setPoint(long index, int32_t points) {
  if (!holds(index)) return;
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  setCounterDraw2(key(k.counter, index), points);
  // 999 points hide this element; 1000 leave its visibility as it was.
  if (points < 1000) setDrawParam_Visible(key(k.hide, index), false);
}

void cVostAdvEventResultPanel::setTime(long index, int32_t time) {
  if (!holds(index)) return;
  const sEventPanelKeys& k = bIndexed ? kSlotKeys : kFirstKeys;
  // Zero means no time was set: the counter goes to its special state and no number is written.
  if (time == 0) {
    setCounterDraw2_SpacialState(key(k.timeCounter, index), true);
    setDrawParam_Visible(key(k.hide, index), false);
    return;
  }
  setCounterDraw2(key(k.timeCounter, index), time);
}

// ---- The screen ----

cVostAdvEventResult::cVostAdvEventResult() {
  // The record's own defaults are null; the blank text makes a slot that setRankerData() never
  // fills show as empty.
  for (sRankerData& r : aRanker) {
    r.pDriverName = kBlank;
    r.pTeamName = kBlank;
    r.pCarName = kBlank;
  }
}

cVostAdvEventResult::~cVostAdvEventResult() = default;

void cVostAdvEventResult::initialize(VelkDataInst* data) {
  // The array position is both the E_RESULT value and the trunk number passed to initialize(), so
  // the order must stay in step with the enum. Position 0 must hold the title type and the others
  // ranking panels, because open() and setVostData() cast on that rule alone.
  apPanel[kRESULT_TITLE] = new cVostAdvEventResultT();
  apPanel[kRESULT_1ST] = new cVostAdvEventResultA();
  apPanel[kRESULT_2ND] = new cVostAdvEventResultB();
  apPanel[kRESULT_4TH] = new cVostAdvEventResultC();
  apPanel[kRESULT_7TH] = new cVostAdvEventResultD();
  for (int32_t n = 0; n < kPanels; ++n) {
    apPanel[n]->initialize(data, static_cast<unsigned long>(n), 1.0f);
    apPanel[n]->bVisible = false;
    apPanel[n]->bUpdating = false;
  }
}

void cVostAdvEventResult::setInfo(const char* info) {
  // The text is copied, so the caller may reuse its buffer. At most 127 bytes are kept, and null
  // gives an empty text.
  std::snprintf(strInfo, sizeof strInfo, "%s", info != nullptr ? info : "");
}

void cVostAdvEventResult::setRankerData(long index, sRankerData data) {
  if (index < 0 || index >= kRankers) return;
  // The home text is copied with the record, but the avatar and the three names remain the
  // caller's pointers and must stay valid while a panel may be written.
  aRanker[index] = data;
}

void cVostAdvEventResult::open(E_RESULT panel) {
  if (panel < kRESULT_TITLE || panel > kRESULT_7TH || apPanel[panel] == nullptr) return;
  if (panel == kRESULT_TITLE) {
    static_cast<cVostAdvEventResultT*>(apPanel[panel])->open();
  } else {
    auto* p = static_cast<cVostAdvEventResultPanel*>(apPanel[panel]);
    p->setCategory(eCategory);
    p->open();
  }
  setVostData(panel);
}

void cVostAdvEventResult::close(E_RESULT panel) {
  if (panel < kRESULT_TITLE || panel > kRESULT_7TH || apPanel[panel] == nullptr) return;
  // Title and ranking panels share the closing list number, so no cast is needed. The panel stays
  // visible and updating, which lets the list play.
  apPanel[panel]->swapMomlist(0, 0, kCloseList, 1);
  setVostData(panel);
}

void cVostAdvEventResult::setVostData(E_RESULT panel) {
  if (panel < kRESULT_TITLE || panel > kRESULT_7TH || apPanel[panel] == nullptr) return;
  if (panel == kRESULT_TITLE) {
    auto* t = static_cast<cVostAdvEventResultT*>(apPanel[panel]);
    t->setCategory(eCategory == kCATEGORY_BATTLE ? rscMessagesUTF8::nscVostAdvEventResult::battle
                                                 : rscMessagesUTF8::nscVostAdvEventResult::timeAttack);
    t->setTitle(pTitle);
    t->setInfo(strInfo);
    return;
  }
  auto* p = static_cast<cVostAdvEventResultPanel*>(apPanel[panel]);
  // The panels cover rankers 0, 1 to 2, 3 to 5 and 6 to 9. Their ranges must stay within the ten
  // records, since aRanker is read here without a check.
  for (int32_t i = p->slFirst; i < p->slFirst + p->slCount; ++i) {
    const sRankerData& r = aRanker[i];
    p->setAvatorTexture(i, r.pAvatar);
    p->setDriverName(i, r.pDriverName);
    p->setTeamName(i, r.pTeamName);
    p->setCarName(i, r.pCarName);
    p->setHomeName(i, r.strHome);
    // A store event shows the fixed block pattern 10 with the home text in the prefecture field.
    // An online event shows the ranker's own block and blanks that field, clearing what a store
    // event may have left.
    if (bLocal) {
      p->setBlock(i, kStoreBlock);
      p->setPrefName(i, r.strHome);
    } else {
      p->setBlock(i, r.slBlock);
      p->setPrefName(i, kBlank);
    }
    p->setRank(i, r.slRank);
    p->setClass(i, r.slClass);
    // Points and time use different counters (keys 12 and 13 of a slot), and only the one for the
    // current category is written.
    if (eCategory == kCATEGORY_TIME_ATTACK) {
      p->setTime(i, r.slTime);
    } else {
      p->setPoint(i, r.slPoint);
    }
  }
}

void cVostAdvEventResult::destroy() {
  // Taken by reference so the array entry itself becomes null; later open() and close() calls then
  // return early, and a second destroy() does nothing.
  for (cRawVostEffect*& panel : apPanel) {
    if (panel == nullptr) continue;
    panel->destroy();
    delete panel;
    panel = nullptr;
  }
}
