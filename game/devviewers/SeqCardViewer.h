// seqCardViewer ("seqCardViewer"): the developer's card editor. It takes the card in the card
// unit, reads its whole record into _CardImageTest, lets the developer step through the rows
// of the field table (cardview::dv) and change values, then saves the record back to the same
// card, copies it onto a new card, or prints the card face as a reissued card; the card is
// ejected at the end. It also writes the record to "<issuedStore>_<userID>.bin" (hexadecimal)
// in the working directory and reads it back, and pastes test car records. All card work goes
// through Card() as jobs of the viewer's own descriptor; a request is complete when its state
// reads done (a request the interface refused counts as complete at once).
//
// Keys (game input): up and down move the cursor or, while editing, change the value (times 16
// with the view button held, times 256 with the keyboard's Ctrl as well); left and right move
// the column; decide toggles editing, steps a counter down, or starts the row's request. On the
// "* CANCEL *" row Shift (keyboard) with right writes the file, with left reads it. Shift+X
// pastes three test cars, Shift+V one heavy car over the car record under the cursor.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"

class seqCardViewer : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_EDIT = 1,
    kPHASE_SAVE = 2,
    kPHASE_COPY0 = 3,
    kPHASE_COPY1 = 4,
    kPHASE_PRINT = 5,
    kPHASE_EJECT = 6,
    kPHASE_END = 7,
  };
  enum REQUEST : int32_t { kREQ_NONE = 0, kREQ_SAVE = 1, kREQ_CANCEL = 2, kREQ_COPY = 3, kREQ_PRINT = 4 };
  static constexpr uint32_t kImageSize = 1334;
  static constexpr int32_t kVisibleLines = 15;
  static constexpr uint32_t kCarsOffset = 176;
  static constexpr uint32_t kCarSize = 96;
  static constexpr int32_t kPrintOption = 1022;
  static constexpr uint32_t kWriteMask = 0x11;
  // The game input's bits.
  static constexpr uint32_t kKEY_UP = 0x2000u;
  static constexpr uint32_t kKEY_DOWN = 0x4000u;
  static constexpr uint32_t kKEY_DECIDE = 0x1u;
  static constexpr uint32_t kKEY_LEFT = 0x80u;
  static constexpr uint32_t kKEY_RIGHT = 0x100u;
  static constexpr uint32_t kKEY_SHIFT = 0x2u;  // held
  // The keyboard's (port 1).
  static constexpr uint32_t kKB_CTRL = 0x80u;
  static constexpr uint32_t kKB_SHIFT = 0x100u;
  static constexpr uint32_t kKB_X = 0x80000u;
  static constexpr uint32_t kKB_V = 0x200000u;

  seqCardViewer() = default;
  ~seqCardViewer() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void*) override {}
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;
  void makeName() override;

  void tickInitialize();
  void tickEdit();
  void tickSave();
  void tickCopy0();
  void tickCopy1();
  void tickPrint();
  void tickEject();
  void drawInitialize() {}
  void drawEdit();
  void drawSave() {}
  void drawCopy() {}
  void drawPrint() {}
  void drawEject() {}

  // The file of the record: "%04x_%08x.bin" of the record's issuing store and user id.
  static void fileName(char* out, size_t size);
  // Writes the record to its file; reads it back (a shorter file overwrites only its bytes).
  // False when the file cannot be opened.
  static bool writeFile();
  static bool readFile();

  // The record and the copy's second image, the editor's copies of the card's header words,
  // the previous card's id, the printed name, the discarded text buffer, the line count and
  // the test templates (one copy for the program).
  static uint8_t _CardImageTest[kImageSize];
  static uint8_t _CardImageTmp[kImageSize];
  static uint32_t _updatestamp;
  static uint32_t _miscflags;
  static uint32_t _generation;
  static uint32_t _previd;
  static char _driverName[32];
  static char _str[256];
  static int32_t ndv;
  static const uint8_t* boughtcars();  // three car records, 288 bytes
  static const uint8_t* heavycar();    // one, 96 bytes

  const cJobDesc& getJob() const { return job; }
  int32_t getErrorCode() const { return slErrorCode; }
  int32_t getCursorLine() const { return slLine; }
  int32_t getCursorColumn() const { return slColumn; }
  int32_t getTopLine() const { return slTop; }
  int32_t getRepeat() const { return slRepeat; }
  int32_t getRequest() const { return slRequest; }
  bool isEditing() const { return bEdit; }

private:
  bool done() const { return job.getState() == cJobDesc::kSTATE_DONE; }
  // The descriptor made idle, the request made, and a request the interface refused (nothing
  // queued) marked complete so that the viewer never waits for a job that does not run.
  template <class F>
  void request(F&& call);
  // Steps 1 and 2 of taking a card in, each once the previous request is done: the load with
  // the load flag set, then the read of the header region into header with the flag cleared.
  void takeInStep(uint8_t* header);

  cJobDesc job;
  int32_t slErrorCode = 0;
  int32_t slLine = 0;
  int32_t slColumn = 0;
  int32_t slTop = 0;
  int32_t slRepeat = 0;
  int32_t slRequest = kREQ_NONE;
  bool bEdit = false;
};
