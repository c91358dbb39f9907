// seqBookkeeping ("seqBookkeeping"): the developer's bookkeeping view. On entry it brings the
// bookkeeping record's service-credit, credit and coin totals up to date from the cabinet
// platform; then it keeps a page number (two pages, steered left and right) and a short
// history of accelerator-pedal strokes. Its page drawers draw nothing. Escape (port 1) or the
// window's close request ends it.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqBookkeeping : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_LOOP = 1,
    kPHASE_END = 2,
  };
  static constexpr int32_t kPageCount = 2;
  static constexpr int32_t kHistory = 10;

  seqBookkeeping() = default;
  ~seqBookkeeping() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void*) override {}
  void onUpdate(void*) override {}
  void onDraw(void* arg) override;
  void makeName() override;

  void tickInitialize();
  void tickLoop();
  void drawInitialize() {}
  void drawLoop();
  void draw_bk0() {}
  void draw_bk1() {}

  // The stroke history (one copy for the program): a stroke is recorded when the pedal rises
  // by more than 3 in a frame above 100.
  static void draw_accelspeed();
  static int32_t i1_old;
  static uint32_t acc_i[kHistory];
  static uint32_t acc_sp[kHistory];

  int32_t getPage() const { return slPage; }

private:
  int32_t slPage = 0;
};
