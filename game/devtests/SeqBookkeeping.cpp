// seqBookkeeping: the totals refreshed, the page and the pedal strokes.
#include "game/devtests/SeqBookkeeping.h"

#include <cstdio>
#include <cstring>

#include "game/devviewers/DevExit.h"
#include "game/input/Ui.h"
#include "game/util/BookKeeping.h"
#include "game/util/System.h"

// Static, so the last pedal value and the history outlive a sequence and carry over into the next
// one.
int32_t seqBookkeeping::i1_old = 0;
uint32_t seqBookkeeping::acc_i[kHistory] = {};
uint32_t seqBookkeeping::acc_sp[kHistory] = {};

seqBookkeeping::~seqBookkeeping() = default;

void seqBookkeeping::makeName() {
  constexpr size_t kNameSize = 16;
  // Frees the earlier name, so repeated calls do not leak. The 14 characters and the terminator
  // fit the 16 bytes.
  delete[] strName;
  strName = new char[kNameSize];
  std::snprintf(strName, kNameSize, "seqBookkeeping");
}

void seqBookkeeping::onCreate(void*) { setPhase(kPHASE_INITIALIZE); }

void seqBookkeeping::tickInitialize() {
  slPage = 0;
  if (cSystem* system = cSystem::_pInstance) {
    cBookKeeping& record = system->Backup.getBookKeeping();
    record.setServiceCreditFromArcade();
    record.setTotalCreditFromArcade();
    record.setTotalCoinsFromArcade();
  }
  // Reached without a system too; the totals are then left as they were.
  setPhase(kPHASE_LOOP);
}

void seqBookkeeping::tickLoop() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  // The page stays within 0 and 1 and does not wrap.
  if ((pressed & cUi::kBTN_STEP_LEFT) != 0 && slPage > 0) --slPage;
  if ((pressed & cUi::kBTN_STEP_RIGHT) != 0 && slPage < kPageCount - 1) ++slPage;
}

void seqBookkeeping::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE:
      tickInitialize();
      break;
    case kPHASE_LOOP:
      tickLoop();
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
  // Tested after the phase step, so it ends the sequence in whichever phase it is.
  if (devexit::requested()) kill();
}

void seqBookkeeping::onDraw(void*) {
  if (slPhase == kPHASE_LOOP) drawLoop();
}

void seqBookkeeping::drawLoop() { draw_accelspeed(); }

void seqBookkeeping::draw_accelspeed() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const int32_t v = ui != nullptr ? ui->ucAccel : 0;
  // A pedal going from 90 to 120 is recorded as value 120 and rise 30; 105 to 108 is not, as the
  // rise must exceed 3. The oldest entry drops out at index 0 and the newest goes in last.
  if (v - i1_old > 3 && v > 100) {
    std::memmove(acc_i, acc_i + 1, sizeof acc_i - sizeof acc_i[0]);
    std::memmove(acc_sp, acc_sp + 1, sizeof acc_sp - sizeof acc_sp[0]);
    acc_i[kHistory - 1] = static_cast<uint32_t>(v);
    acc_sp[kHistory - 1] = static_cast<uint32_t>(v - i1_old);
  }
  // Updated even without a stroke, so the rise is measured from one draw to the next.
  i1_old = v;
}
