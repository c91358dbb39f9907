// seqMyFrameTest ("MyFrame"): the card-frame choice on its own, for developers. Three frame
// designs for today are picked from the frame calendars (the first of kind 1 on an even play
// count, of kind 0 on an odd one, then kinds 2 and 3, placed in one of six orders drawn from the
// generator seeded with the play count), shown on the frame screen with a random avatar beside
// the choice "付け替えない"; the cursor moves back and forth over the four items, a decision
// plays its dialog, lamps and cues, and the test ends.
//
// With the developer key (port 1 status bit 24, F1) held when it is made, the test first shows
// its panel (cMyFrameTestController), whose decide button sets the current frame and the three
// offers by hand.
//
// Phases: 1 slot (the panel, when there is one), 2 wait for load, 5 the wait before the choice,
// 3 the choice, 4 the decision, 6 end. The leave key (Escape on port 1)
// or the engine's abort flag ends it in any phase.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <ctime>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cMyFrameTestController;
class cResourceStorage;
class cVostMyFrame;
namespace _sSerial {
class _sTexture;
}

// One item of the choice: the frame id, its name (not owned) and its preview (may be null).
struct cMyFrameTest {
  uint8_t ucID = 255;
  const char* pszName = nullptr;
  _sSerial::_sTexture* pTexture = nullptr;
};

class MyFrameTestSelector : public tSelector<cMyFrameTest> {
public:
  // This build prints no list: only the item count.
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
};

class seqMyFrameTest : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_SLOT = 1,
    kPHASE_WAIT_FOR_LOAD = 2,
    kPHASE_SELECT = 3,
    kPHASE_DECIDE = 4,
    kPHASE_WAIT = 5,
    kPHASE_END = 6,
  };
  static constexpr const char* kResource = "MYF010_myframe_n_R8";
  static constexpr const char* kKeepText = "付け替えない";
  static constexpr int32_t kOffers = 3;
  static constexpr int32_t kItems = 4;
  static constexpr int32_t kNameBytes = 34;  // 33 characters and the terminator
  static constexpr int32_t kOpenWaitMs = 1500;
  static constexpr int32_t kChoiceMs = 9999000;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kCueDelayMs = 500;
  static constexpr int32_t kHeadline = 12;
  static constexpr int32_t kLoadBudgetMs = 10;
  static constexpr int32_t kFallbackYear = 2009;
  static constexpr uint32_t kLampPattern = 0xC080;
  static constexpr uint32_t kBTN_BACK = 0x80;
  static constexpr uint32_t kBTN_FORWARD = 0x100;
  static constexpr uint32_t kBTN_DECIDE = 0x10 | 0x1;
  static constexpr int32_t kAvatarItems = 7;

  // Counted up by every test that ends; seeds the picks.
  static inline uint32_t _uPlayCount = 0;
  // Where the calendars are looked for; null: "./data". Tests put their folder here.
  static inline const char* _pDataDir = nullptr;

  static constexpr uint32_t kDEVELOPER_KEY = 1u << 24;

  seqMyFrameTest();
  ~seqMyFrameTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // One frame of the kind (0 to 3) for the month (1 to 12) from the file of the year (the
  // fallback year's when it cannot be read), drawn with the next random number: -1 when neither
  // file opens, 0 when nothing qualifies.
  static int32_t getNewMyFrameID(int32_t year, int32_t month, int32_t kind);
  // The three offers for the cabinet's local date now; the last pick.
  int32_t getNewMyFrameID();
  // The kind of the first offer for a play count: 1 when even, 0 when odd.
  static int32_t firstOfferKind(uint32_t playCount) { return (playCount & 1u) != 0 ? 0 : 1; }
  // The seven items of a random avatar of body type 1, drawn in their order from the generator.
  static void randomAvatar(int32_t items[kAvatarItems]);
  // The "FrameCardSE" callback: the frame screen's cue.
  static void callFrameInSE(void* self, long arg, const char* name);

  bool requestLoadMyFrame();
  bool isMyFrameAvaiable() const;
  void updateLoadMyFrame();

  // ---- Members ----
  cVostMyFrame* pMyFrame = nullptr;
  cResourceStorage* pStorage = nullptr;
  MyFrameTestSelector* pSelector = nullptr;
  cMyFrameTest* apItems[kItems] = {};
  int32_t slDeadline = 0;
  int32_t slWaitMs = 0;
  uint8_t ucCurrentFrame = 255;
  uint8_t ucChosenFrame = 255;
  uint8_t aucOffer[kOffers] = {255, 255, 255};
  char aszName[kOffers][kNameBytes] = {};
  bool bNetMember = false;
  bool bStockFull = false;
  int32_t slWaitNext = 0;
  int32_t slChoiceMs = 0;
  cMyFrameTestController* pController = nullptr;  // owned; null without the developer key

private:
  void tickSlotMyFrame();
  void tickWaitForLoadMyFrame();
  void tickWait();
  void tickSelectMyFrame();
  void tickDecideSelection();
  bool isLeaveKey() const;
};
