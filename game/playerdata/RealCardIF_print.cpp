// The print jobs of the unit-backed card interface and its card-face setters: the face by areas
// under a mask, the whole face, the interim mark, the void stamp and the endless test cycle of
// the unit check. Each exports the face as one bit per dot, hands it to the unit rotated, sets
// the print area and posts the area print command.
#include "game/playerdata/RealCardIF_local.h"
#include "game/util/Utility.h"

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace arcade::cardunit;
using namespace card_jobs;

namespace {

constexpr uint32_t kPrintPollMicroseconds = 2000;
constexpr uint32_t kStampPollMicroseconds = 1000;
constexpr uint32_t kTestPollMicroseconds = 10000;

// The unit's progress of the running print, 0 to 1000.
int unitProgress() {
  const int p = _pSbrisa->getprogress();
  return p > 256 ? 1000 : p * 1000 / 256;
}

void raiseProgress(int value) {
  // Only forward: the screens show a bar that never shrinks during a print.
  int seen = cCardIF::_printer_progress.load(std::memory_order_relaxed);
  while (value > seen && !cCardIF::_printer_progress.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
  }
}

struct ImageDeleter {
  void operator()(uint8_t* p) const { delete[] p; }
};
using ExportedImage = std::unique_ptr<uint8_t, ImageDeleter>;

// The face exported and handed over rotated; null when either failed.
ExportedImage handOver(cRealCardIF& card) {
  ExportedImage image(card._image.exportImage());
  if (image == nullptr || !_pSbrisa->setimagebuffer(image.get(), true)) return nullptr;
  return image;
}

// The result of a failed print answer.
uint32_t printFailure(uint8_t ret) { return unitFailure(ret, kCARD_JOB_PRINT_FAILED); }

// Prints area i of the n + 1 areas of a pass (its image area already set) with parameter p.
// False once the job has ended; an area the unit failed is recorded in failed and failure
// (and the job's result), and the pass goes on.
bool printArea(JobRun& run, cJobDesc* job, int i, int n, uint32_t p, bool& failed, uint32_t& failure) {
  _pSbrisa->clearprogress();
  if (!run.postOrEnd(kCMD_PRINT_AREA, p)) return false;
  const int r = run.wait(kPrintPollMicroseconds,
                         [&] { raiseProgress(std::max(10, (1000 * i + unitProgress()) / (n + 1))); });
  if (r < 0) return false;
  if (r >= 128) {
    run.card()._print_error = true;
    if (run.ret() == kRet149) {
      run.fail(kCARD_JOB_UNIT_149);
      return false;
    }
    run.record();
    failed = true;
    failure = printFailure(run.ret());
    job->slResult = static_cast<int32_t>(failure);
    return true;
  }
  raiseProgress((1000 * (i + 1)) / (n + 1));
  return true;
}

}  // namespace

int32_t printImageCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_PRINTING, kCARD_JOB_PRINT_FAILED);
  cRealCardIF& card = run.card();
  const uint32_t flags = job->ulParam;
  card._print_error = false;
  cCardIF::_printer_progress = 0;
  if (!run.alive()) return 0;
  const ExportedImage image = handOver(card);
  if (image == nullptr) {
    card._print_error = true;
    run.fail(kCARD_JOB_PRINT_IMAGE);
    return 0;
  }
  const uint32_t mask = (flags & 1) != 0 ? flags : (flags & 0x400) != 0 ? 0xFFFFu : 0xFFFFFBFFu;
  const bool with9 = (flags & 0x400) != 0;
  const int n = cPrintImage::getImageAreaNum(with9);
  bool failed = false;
  uint32_t failure = 0;
  for (int i = 0; i <= n; ++i) {
    const bool last = i == n;
    uint32_t p = i == 0 ? (mask >> 11) & 1 : 0;
    if (last) {
      p |= 2;
      card._status = cCardIF::kSTATUS_PRINTING_LAST;
    }
    const int kind = cPrintImage::getImageAreaKind(i);
    if (((mask >> kind) & 1) != 0) {
      int x, y, w, h;
      cPrintImage::getImageArea(i, x, y, w, h, with9);
      if (!_pSbrisa->setimagearea(x, y, w, h, true)) {
        run.fail(kCARD_JOB_PRINT_IMAGE);
        return 0;
      }
    } else if (!last) {
      continue;  // the last area prints anyway, with the area left from before
    }
    // A failed area is recorded; the pass goes on and ends failed.
    if (!printArea(run, job, i, n, p, failed, failure)) return 0;
  }
  if (failed) {
    run.fail(failure);
    return 0;
  }
  countRollerUse();
  run.succeed();
  return 0;
}

int32_t sendImageCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_PRINTING, kCARD_JOB_PRINT_FAILED);
  cRealCardIF& card = run.card();
  card._print_error = false;
  cCardIF::_printer_progress = 0;
  if (!run.alive()) return 0;
  const ExportedImage image = handOver(card);
  if (image == nullptr) {
    card._print_error = true;
    run.fail(kCARD_JOB_PRINT_IMAGE);
    return 0;
  }
  // The top strip first.
  if (!_pSbrisa->setimagearea(0, 0, cPrintImage::kWidth, 8, true)) {
    run.fail(kCARD_JOB_PRINT_IMAGE);
    return 0;
  }
  _pSbrisa->clearprogress();
  if (!run.postOrEnd(kCMD_PRINT_AREA, 1)) return 0;
  const int r = run.wait(kPrintPollMicroseconds, [] { raiseProgress(std::max(10, unitProgress())); });
  if (r < 0) return 0;
  const bool stripFailed = r >= 128;
  if (stripFailed) {
    card._print_error = true;
    run.record();
  }
  const int n = cPrintImage::getImageAreaNum(false);
  bool failed = false;
  uint32_t failure = 0;
  for (int i = 0; i <= n; ++i) {
    int x, y, w, h;
    cPrintImage::getImageArea(i, x, y, w, h, false);
    if (!_pSbrisa->setimagearea(x, y, w, h, true)) {
      run.fail(kCARD_JOB_PRINT_IMAGE);
      return 0;
    }
    const uint32_t p = i == 0 ? (card._print_error ? 1u : 0u) : 0u;
    if (!printArea(run, job, i, n, p, failed, failure)) return 0;
  }
  if (failed) {
    run.fail(failure);
  } else if (stripFailed) {
    // Every area printed, but the face may lack its top strip.
    run.fail(kCARD_JOB_PRINT_FAILED);
  } else {
    run.succeed();
  }
  return 0;
}

namespace {

// Image, area and command 22 (3) of a single print; false when the job ended.
bool printSingle(JobRun& run, const sPrintArea& area, bool progress, uint32_t interval) {
  cRealCardIF& card = run.card();
  const ExportedImage image = handOver(card);
  if (image == nullptr || !_pSbrisa->setimagearea(area.x, area.y, area.width, area.height, true)) {
    run.fail(kCARD_JOB_PRINT_IMAGE);
    return false;
  }
  _pSbrisa->clearprogress();
  if (!run.postOrEnd(kCMD_PRINT_AREA, 3)) return false;
  const int r = run.wait(interval, [&] {
    if (!progress) return;
    const int p = _pSbrisa->getprogress();
    raiseProgress(p > 256 ? 1000 : p > 2 ? p * 1000 / 256 : 10);
  });
  if (r < 0) return false;
  run.record();
  if (r >= 128) {
    run.fail(printFailure(run.ret()));
    return false;
  }
  return true;
}

}  // namespace

int32_t printInterimCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_PRINTING_LAST, kCARD_JOB_PRINT_FAILED);
  if (!run.alive()) return 0;
  if (!printSingle(run, cPrintImage::_interim_area, true, kPrintPollMicroseconds)) return 0;
  countRollerUse();
  run.succeed();
  return 0;
}

int32_t printVoidStamp(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_PRINTING_LAST, kCARD_JOB_PRINT_FAILED);
  if (!run.alive()) return 0;
  // The stamp prints in its own mode, which is switched back whatever the print gave.
  bool modeNotPosted = false;
  if (run.post(kCMD_PRINT_MODE, 1)) {
    const int r = run.wait(kStampPollMicroseconds);
    if (r < 0) return 0;
    if (r >= 128) {
      run.record();
      run.fail(kCARD_JOB_PRINT_FAILED);
      return 0;
    }
  } else {
    modeNotPosted = true;
    run.card()._status = cCardIF::kSTATUS_FAILED;
    job->slResult = static_cast<int32_t>(kCARD_JOB_NOT_POSTED);
    run.card()._status = cCardIF::kSTATUS_PRINTING_LAST;
  }
  const bool printed = printSingle(run, cPrintImage::_void_area, false, kStampPollMicroseconds);
  if (printed) countRollerUse();
  if (run.post(kCMD_PRINT_MODE, 0)) {
    const int r = run.wait(kStampPollMicroseconds);
    if (r < 0) return 0;
    if (r >= 128) {
      run.record();
      run.fail(kCARD_JOB_PRINT_FAILED);
      return 0;
    }
  }
  if (!printed) return 0;  // printSingle ended the job with its failure
  if (modeNotPosted)
    run.fail(kCARD_JOB_NOT_POSTED);
  else
    run.succeed();
  return 0;
}

int32_t __testCard(cJobDesc* job) {
  // The cycle runs until the interface stops its jobs; only then is _busy cleared (by the
  // stopped poll's end).
  JobRun run(job, cCardIF::kSTATUS_PRINTING, kCARD_JOB_PRINT_FAILED);
  cRealCardIF& card = run.card();
  auto step = [&](uint8_t command, uint32_t parameter) {
    if (run.post(command, parameter)) return run.wait(kTestPollMicroseconds) >= 0;
    if (card.isStopRequested() || job->getState() == cJobDesc::kSTATE_TERMINATE_REQUESTED) {
      run.fail();
      return false;
    }
    ::usleep(kTestPollMicroseconds);
    return true;
  };
  if (!step(kCMD_LOAD, 0)) return 0;
  card._image.setTestPattern();
  for (;;) {
    handOver(card);
    if (!step(kCMD_PRINT_WHOLE, 0) || !step(kCMD_READ_HEADER, 0) || !step(kCMD_READ_DATA, 0x3FFF) ||
        !step(kCMD_WRITE, 0xE2000F))
      return 0;
  }
}

// Card-face setters ----------------------------------------------------------------------------

void cRealCardIF::setIssuerName(char* name) { _image.setIssuer(name); }
void cRealCardIF::setUserName(char* name) { _image.setUserName(name); }
void cRealCardIF::setHomeArea(char* area) { _image.setHomeArea(area); }
void cRealCardIF::setClass(int driverClass) { _image.setClass(driverClass); }
void cRealCardIF::setOccupiedFlag(unsigned long flag, int index) { _image.setOccupiedArea(flag, index); }

void cRealCardIF::setAroundCounts(int count) {
  if (count <= 0) return;
  _image.setAroundNum(std::min(count, 99));
}

void cRealCardIF::setExpireCount(int count) {
  if (count >= 0 && count <= 3) _image.setExpireCount(count);
}

void cRealCardIF::setAvatar(unsigned char* avatar) { _image.setAvatarImage(avatar); }

void cRealCardIF::setCharaID(int id) {
  char text[24];
  if (id == -1)
    std::snprintf(text, sizeof text, "-----------");
  else
    std::snprintf(text, sizeof text, "5%010d", shuffle7(id));
  _image.setLicenseID(text);
}

void cRealCardIF::setVoidStamp() {
  _image.clear();
  _image.setVoidStamp();
}

void cRealCardIF::setInterimCard() {
  _image.clear();
  _image.setInterimCard();
}

void cRealCardIF::clearBmp() { _image.clear(); }

// Print requests -------------------------------------------------------------------------------

void cRealCardIF::reqPrint(cJobDesc* job, int flags) {
  if (!_enable) return;
  _printer_progress = 0;
  if (!isCardIFAlive()) return refuse(job, 423, kCARD_JOB_UNIT_DEAD);
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, printImageCard, static_cast<uint32_t>(flags));
}

void cRealCardIF::reqSendBuffer(cJobDesc* job) {
  if (!_enable) return;
  _printer_progress = 0;
  if (!isCardIFAlive()) return refuse(job, 423, kCARD_JOB_UNIT_DEAD);
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, sendImageCard, 0);
}

void cRealCardIF::reqVoidStamp(cJobDesc* job) {
  if (!_enable) return;
  if (_status != kSTATUS_DONE) return refuse(job, 0, kCARD_JOB_RET_129);
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, printVoidStamp, 0);
}

void cRealCardIF::reqPrintInterim(cJobDesc* job) {
  if (!_enable) return;
  if (_status != kSTATUS_DONE) return refuse(job, 0, kCARD_JOB_RET_129);
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, printInterimCard, 0);
}

void cRealCardIF::reqTestCard(cJobDesc* job) {
  if (!_enable || !isCardIFAlive()) return;
  queue(job, __testCard, 0);
}
