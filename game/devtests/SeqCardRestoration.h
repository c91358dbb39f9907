// seqCardRestoration ("seqCardRestoration"): the developer's tool for card data whose card
// write failed and that the card backup kept. It lists the kept slots by the access code of
// their card; for the selected slot it writes the kept data back onto the inserted card and
// prints its face, or (for a slot whose renewal was unfinished) clears the card's renewal flag,
// or erases the slot. Neither card procedure erases the slot: whatever fails, the kept data
// stays until the developer erases it.
//
// Menu (cursor 0 to 3, up and down; start chooses): 0 select the next slot, 1 restore,
// 2 clear data, 3 exit. The access-code line, a status line and a result line are the tool's
// state; onDraw puts them and the menu on the debug-text overlay.
//
// The card requests run through the card-restoration job descriptor and slot list that the
// operator's restoration page uses too (one copy for the program; the two never run at once).
// Waits run on wall-clock seconds.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

struct sCardResidentsArray;
class cJobDesc;

class seqCardRestoration : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LIST = 0,
    kPHASE_MENU = 1,
    kPHASE_REWRITE = 2,
    kPHASE_CLEAR_DATA = 3,
    kPHASE_CLEAR_FLAG = 4,
    kPHASE_END = 5,
  };
  enum ERROR_KIND : int32_t {
    kERR_NONE = -1,
    kERR_READ = 0,
    kERR_DIFFERENT = 1,
    kERR_NO_RESPONSE = 2,
    kERR_WRITE = 3,
    kERR_CANCELLED = 4,
    kERR_OTHER = 5,
  };
  enum CURSOR : int32_t { kCURSOR_SELECT = 0, kCURSOR_RESTORE = 1, kCURSOR_CLEAR_DATA = 2, kCURSOR_EXIT = 3 };
  static constexpr uint32_t kKEY_START = 0x1;
  static constexpr uint32_t kKEY_UP = 0x2000;
  static constexpr uint32_t kKEY_DOWN = 0x4000;
  static constexpr int32_t kInsertWaitSeconds = 10;
  static constexpr int32_t kRetrySeconds = 4;
  static constexpr int32_t kCloseWaitSeconds = 3;
  static constexpr int32_t kLineSize = 64;
  static constexpr int32_t kNameSize = 32;
  // Where the kept data holds what the card face prints: the character id (bytes 4 to 7) and
  // the user name (31 characters from byte 160). A kept length that does not hold both, or
  // exceeds the slot, is not written.
  static constexpr uint32_t kCharaIdOffset = 4;
  static constexpr uint32_t kNameOffset = 160;
  static constexpr uint32_t kNameLength = 31;
  static constexpr uint32_t kMinDataLength = kNameOffset + kNameLength;
  static constexpr uint32_t kCARD_JOB_EJECT_FAILED = 0x7FFE0002u;
  static constexpr int kCARD_ERR_NO_UNIT_A = 417;
  static constexpr int kCARD_ERR_NO_UNIT_B = 423;

  // The wall clock in seconds (gettimeofday); a test may set its own (null: the real one).
  using SecondClock = int32_t (*)();
  static void setSecondClock(SecondClock clock);

  seqCardRestoration() = default;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void*) override {}
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;
  void makeName() override;

  void store_accesscode(int renewal, unsigned long cardId, int index, int count);
  void setstatus(const char* text);
  void setresult(const char* text);
  void initrestore();
  bool restore_rewrite();
  bool restore_clearflag();
  void restore_cleardata();

  void tickInitialize();
  void tickSelect();
  void tickRestration();
  void tickClearFlag();
  void tickClearData();
  void drawSelect() {}
  void drawRestration() {}
  void drawClearData() {}
  void drawClearFlag() {}

  const char* getAccessCodeLine() const { return szAccessCode; }
  const char* getStatusLine() const { return szStatus; }
  const char* getResultLine() const { return szResult; }
  int32_t getCount() const { return slCount; }
  int32_t getSelected() const { return slSelected; }
  int32_t getStep() const { return slStep; }
  int32_t getErrorKind() const { return slErrorKind; }
  int32_t getCursor() const { return slCursor; }
  bool isUnitAlive() const { return bUnitAlive; }
  int32_t getCharaId() const { return slCharaId; }
  const char* getUserName() const { return szUserName; }

  static sCardResidentsArray& residents();
  static cJobDesc& job();

private:
  static int32_t now();
  bool jobDone() const;
  bool inError() const;
  void fail(int32_t kind);
  bool reportable();
  bool finish();
  bool loadSteps();
  bool takeSlot(uint32_t* length);
  void eject(const char* result, int32_t next);

  // ---- Fields, in order ----
  char szAccessCode[kLineSize];
  int32_t slCount;
  int32_t slSelected;
  int32_t slStep;
  int32_t slErrorKind;
  uint8_t* pData;
  int32_t slCharaId;
  char szUserName[kNameSize];
  int32_t slStartTime;
  bool bUnitAlive;
  int32_t slCursor;
  char szStatus[kLineSize];
  char szResult[kLineSize];
};
