// seqDialogViewer ("seqDialogViewer"): proof-reading of the game's dialog texts. It pages
// through four catalogues (error messages, card messages, dialog messages, and the card-error
// table's messages) and shows the chosen entry twice at once, in Japanese and in Chinese, in the
// dialog kind the game uses for it: two error dialogs, two card dialogs, or two message dialogs
// moved apart vertically. The language of a dialog's texts is picked when it is filled, from
// the cabinet's Chinese flag, so the viewer sets that flag around each pair and puts the
// player's setting back when it ends.
//
// Keys (the game input): step left / step right change the catalogue; up2 / down2 (held) move
// by one entry, by ten with view change held, wrapping at both ends; in the card messages start
// cycles the card dialog's start flag and kind and view change toggles its value; escape ends.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/playerdata/CardError.h"

class cVostCardDialog;
class cVostErrorDialog;
class cVostMessageDialog;
struct sDialogMsg;
struct sMsgLangSet;

class seqDialogViewer : public cSequence {
public:
  enum CATALOGUE : int32_t {
    kCATALOGUE_ERROR = 0,
    kCATALOGUE_CARD = 1,
    kCATALOGUE_DIALOG = 2,
    kCATALOGUE_CARD_ERROR = 3,
    kCATALOGUES = 4,
  };
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_VIEW = 1,
    kPHASE_CHANGE = 2,
    kPHASE_END = 3,
  };
  enum LANGUAGE : int32_t { kJAPANESE = 0, kCHINESE = 1, kLANGUAGES = 2 };
  static constexpr int32_t kInputDelayMs = 250;
  static constexpr int32_t kLargeStep = 10;
  static constexpr float kMessageOffsetY = 150.0f;
  // The error and card pairs' offset: each box (at most 360 high) wholly in its half.
  static constexpr float kPairOffsetY = 200.0f;

  // The input bits it reads (pressed p, held h).
  static constexpr uint32_t kKEY_CARD_CYCLE = 0x1;      // p: start flag and kind
  static constexpr uint32_t kKEY_CARD_VALUE = 0x2;      // p: value; h: steps of ten
  static constexpr uint32_t kKEY_END = 0x8;             // p
  static constexpr uint32_t kKEY_PREV_CATALOGUE = 0x80;  // p
  static constexpr uint32_t kKEY_NEXT_CATALOGUE = 0x100;  // p
  static constexpr uint32_t kKEY_NEXT_ENTRY = 0x2000;    // h
  static constexpr uint32_t kKEY_PREV_ENTRY = 0x4000;    // h

  // One catalogue: a null-ended list of one of the three record types (the others null).
  struct sCatalogueList {
    const sErrorMsg* const* ppErrors = nullptr;
    const sMsgLangSet* const* ppCards = nullptr;
    const sDialogMsg* const* ppDialogs = nullptr;
  };

  seqDialogViewer() = default;
  ~seqDialogViewer() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  void tickInitialize();
  void tickView();
  void tickChange();
  void drawInitialize() {}
  void drawView() {}
  void drawChange() {}

  // The catalogue's list (the card-error list once onCreate made it) and its entry count.
  sCatalogueList catalogue(int32_t index) const;
  static int32_t entryCount(const sCatalogueList& list);

  int32_t getCatalogue() const { return slCatalogue; }
  int32_t getEntry() const { return slEntry; }
  int32_t getLastEntry() const { return slLastEntry; }
  const void* getShown() const { return pShown; }
  bool getCardFlag() const { return bCardFlag; }
  int32_t getCardKind() const { return slCardKind; }
  int32_t getCardValue() const { return slCardValue; }
  cVostCardDialog* getCardDialog(int32_t language) const { return apCardDialog[language]; }
  cVostErrorDialog* getErrorDialog(int32_t language) const { return apErrorDialog[language]; }
  cVostMessageDialog* getMessageDialog(int32_t language) const { return apMessageDialog[language]; }
  const sErrorMsg* const* getCardErrorList() const { return ppCardErrors; }

private:
  void showEntry();
  void closeShown();
  bool closedLongEnough() const;
  void setLanguage(int32_t language) const;
  void releaseDialogs();

  // ---- Fields, in order ----
  int32_t slCatalogue = 0;
  int32_t slNextCatalogue = 0;
  int32_t slEntry = 0;
  int32_t slNextEntry = 0;
  int32_t slLastEntry = -1;
  sCatalogueList list;
  const void* pShown = nullptr;
  cVostCardDialog* apCardDialog[kLANGUAGES] = {};
  cVostErrorDialog* apErrorDialog[kLANGUAGES] = {};
  cVostMessageDialog* apMessageDialog[kLANGUAGES] = {};
  const sErrorMsg** ppCardErrors = nullptr;  // owned, null-ended
  bool bSavedChinese = false;
  bool bCardFlag = true;
  int32_t slCardKind = 2;
  int32_t slCardValue = 0;
  int32_t slShowTime = 0;
};
