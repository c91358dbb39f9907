// The unit-backed card interface: life cycle, short operations and requests. The jobs are in
// RealCardIF_jobs.cpp.
#include "game/playerdata/RealCardIF.h"

#include "cabinet/CardUnitMailbox.h"
#include "game/playerdata/BrisaLib.h"
#include "game/playerdata/CardError.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace arcade::cardunit;

// The one client to the card unit, shared by everything that talks to it. Non-null means
// initialised: initialize() creates it and terminate() deletes it, so code that uses it tests for
// null first.
sBrisaLib* _pSbrisa = nullptr;

namespace {

// The counter value that stands for no cards left: 65400 gives 30, and anything below 65370 gives
// 0.
constexpr uint16_t kLeftCountBase = 65370;

}  // namespace

cRealCardIF::~cRealCardIF() {
  if (_pSbrisa != nullptr) terminate();
}

// A second call without terminate() in between does nothing. The client is kept even when the unit
// turns out unusable; just _enable goes off, so the simple queries still reach it and terminate()
// still has to free it.
void cRealCardIF::initialize() {
  if (_pSbrisa != nullptr) return;
  _enable = true;
  _pSbrisa = new sBrisaLib;
  const bool opened = _pSbrisa->open();
  const cConfig* config = cSystem::getConfig();
  // A missing configuration counts as the card unit being switched on.
  const bool settingOn = config == nullptr || config->bUseCardRW;
  if (!opened || !_pSbrisa->isunitalive() || !settingOn) {
    _polling_state = kPOLL_UNUSABLE;
    _enable = false;
  } else {
    _polling_state = kPOLL_NONE;
  }
}

// Blocks until no job uses the client, then frees it. The order matters: raise _closing, get the
// running job to stop, wait for the job count to reach zero, and only then close and delete.
void cRealCardIF::terminate() {
  if (_pSbrisa == nullptr) return;
  using clock = std::chrono::steady_clock;
  const clock::time_point first = clock::now();
  // A job queued before this call but started from now on finds the client closing.
  _closing.store(true, std::memory_order_seq_cst);
  auto elapsedMs = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - first).count(); };
  // The cancel is repeated about every 10 ms while a job is busy. Once kTerminateWaitMs has
  // passed, _stop_jobs is raised as well.
  while (_busy.load(std::memory_order_acquire)) {
    reqCancel();
    ::usleep(10000);
    // The service does not answer the cancel: the job stops polling on its own.
    if (elapsedMs() >= kTerminateWaitMs) _stop_jobs.store(true, std::memory_order_release);
  }
  // The rewrites run without _busy; no job may still use the client when it goes.
  while (_jobs_running.load(std::memory_order_seq_cst) > 0) {
    if (elapsedMs() >= kTerminateWaitMs) _stop_jobs.store(true, std::memory_order_release);
    ::usleep(1000);
  }
  _pSbrisa->close();
  delete _pSbrisa;
  _pSbrisa = nullptr;
  // The flags drop only after the pointer is null, so nobody sees them lowered while the old
  // client is still being taken down. They must be down before the object can be initialised
  // again.
  _stop_jobs.store(false, std::memory_order_release);
  _closing.store(false, std::memory_order_release);
}

bool cRealCardIF::isInserted() { return _pSbrisa != nullptr && _pSbrisa->isinsertedcard(); }
bool cRealCardIF::isCardIFAlive() { return _pSbrisa != nullptr && _pSbrisa->isunitalive() && !isUnitSilent(); }

void cRealCardIF::markUnitSilent(uint32_t servicePolls, uint8_t command) {
  // The count is stored before the flag is released, so a reader that sees the flag set also sees
  // the matching count.
  _silent_at.store(servicePolls, std::memory_order_relaxed);
  _unit_silent.store(true, std::memory_order_release);
  std::fprintf(stderr,
               "ERROR: card unit: its service stopped answering during command %u (it did not poll once in %d "
               "polls of the card job); card error 423, the unit is not alive until a service serves its "
               "mailbox again\n",
               static_cast<unsigned>(command), _silent_poll_limit);
}

// Silence is judged by the service's poll count and the mark lifts itself: marked at count 500,
// the unit stays silent while the count reads 500, and the first other reading clears the flag.
// Without a client the flag is cleared too.
bool cRealCardIF::isUnitSilent() const {
  if (!_unit_silent.load(std::memory_order_acquire)) return false;
  if (_pSbrisa != nullptr && _pSbrisa->getservicepolls() == _silent_at.load(std::memory_order_relaxed)) return true;
  // The count moved on: a service serves the mailbox again.
  _unit_silent.store(false, std::memory_order_release);
  return false;
}
bool cRealCardIF::isOutOfStock() { return _pSbrisa != nullptr && _pSbrisa->iscardempty(); }
int cRealCardIF::getCardID() { return _pSbrisa != nullptr ? static_cast<int>(_pSbrisa->getuid()) : -1; }
int cRealCardIF::getCounter(int index) { return _pSbrisa != nullptr ? _pSbrisa->getcounter(index) : 0; }

int cRealCardIF::getLeftCount() {
  if (_pSbrisa == nullptr) return 0;
  const uint16_t c = _pSbrisa->getcounter3();
  return c < kLeftCountBase ? 0 : c - kLeftCountBase;
}

// Unlike the queued requests, this one waits in the calling thread until the unit answers. Each
// path returns a counter value, or 0 without a client, so a failure shows only in _error_code.
int cRealCardIF::setCounter(int index) {
  if (_pSbrisa == nullptr) return 0;
  if (!_pSbrisa->execcmd(kCMD_STEP_COUNTER, static_cast<uint32_t>(index) & 3)) return _pSbrisa->getcounter(index);
  _last_command = kCMD_STEP_COUNTER;
  // The wait state goes back to 0 before the first auto_wait(), as it does after the other
  // commands posted here.
  _pSbrisa->m_WaitState = 0;
  int r;
  cUnitWatch watch(_pSbrisa->getservicepolls());
  while ((r = _pSbrisa->auto_wait()) < 0) {
    if (isStopRequested()) return _pSbrisa->getcounter(index);
    if (watch.isSilent(_pSbrisa->getservicepolls(), _silent_poll_limit)) {
      // Takes the unanswered command back before giving up, then marks the unit as silent so that
      // isCardIFAlive() turns false.
      _pSbrisa->withdraw();
      markUnitSilent(watch.last(), kCMD_STEP_COUNTER);
      _error_code = 423;
      return _pSbrisa->getcounter(index);
    }
    ::usleep(1000);
  }
  uint8_t ret, sub;
  _pSbrisa->getretcode(ret, sub);
  // Packs the command into bits 16 to 23, the return code into bits 8 to 15 and the sub code into
  // the low byte: codes 0x81 and 0x02 give 0x8102 below the command.
  _unit_result = (static_cast<uint32_t>(kCMD_STEP_COUNTER) << 16) | (static_cast<uint32_t>(ret) << 8) | sub;
  _error_code = translateCardErrorCode(ret);
  return _pSbrisa->getcounter(index);
}

void cRealCardIF::getErrorCounter(int& a, int& b, int& c, int& d) {
  // Cleared first, so the caller reads zeros when there is no client.
  a = b = c = d = 0;
  if (_pSbrisa != nullptr) _pSbrisa->geterrorcntr(a, b, c, d);
}

void cRealCardIF::dumpCardData(void* buffer, unsigned int length) {
  if (!_enable || _pSbrisa == nullptr || buffer == nullptr || length == 0) return;
  // No more than the unit's card buffer holds.
  const unsigned int n = length > kCardBufferSize ? kCardBufferSize : length;
  _pSbrisa->getcardbuffer(buffer, 0, static_cast<int>(n));
}

bool cRealCardIF::reqCancel() {
  if (!_enable || _pSbrisa == nullptr || !_pSbrisa->isunitalive()) return false;
  return _pSbrisa->cancel();
}

namespace {

// Starts a command without waiting; the caller polls for its end with pollingCard() or
// waitCleaning(). _last_command changes only once the command was accepted, because pollShort
// builds the error result from it.
bool postShort(cRealCardIF* card, uint8_t command) {
  if (_pSbrisa == nullptr || !_pSbrisa->execcmd(command, 0)) return false;
  card->_last_command = command;
  _pSbrisa->m_WaitState = 0;
  return true;
}

}  // namespace

bool cRealCardIF::readHeader() { return postShort(this, kCMD_READ_HEADER); }
bool cRealCardIF::setCleanStocker() { return postShort(this, kCMD_CLEAN_STOCKER); }
bool cRealCardIF::setCleanPrinter() { return postShort(this, kCMD_CLEAN_PRINTER); }

// Sends a whole record of kRecordSize bytes. The checksums are written into the caller's own
// record, and this must precede the copy to the card buffer. Stamp, flag and generation have to be
// set before execcmd starts the command.
bool cRealCardIF::postWhole(void* record, uint8_t command, bool rewrite) {
  if (_pSbrisa == nullptr || record == nullptr) return false;
  CalcAllCRC(record);
  if (!_pSbrisa->setcardbuffer(record, 0, kRecordSize)) return false;
  _pSbrisa->setupdatestamp(_update_stamp);
  if (rewrite) {
    // Bit 1 is added only to the value sent; _flag keeps what was read from the card. A rewrite
    // does not set the generation.
    _pSbrisa->setflag(_flag | 2);
  } else {
    _pSbrisa->setflag(_flag);
    _pSbrisa->setgeneration(static_cast<uint16_t>(_generation));
  }
  if (!_pSbrisa->execcmd(command, 0)) return false;
  _last_command = command;
  _pSbrisa->m_WaitState = 0;
  return true;
}

bool cRealCardIF::inheritCard(void* record) { return postWhole(record, kCMD_INHERIT, false); }
bool cRealCardIF::rewriteCard(void* record) { return postWhole(record, kCMD_REWRITE, true); }

// Returns 0 while the command runs, 1 when it is done, and -1 on failure or without a client.
// Results from 128 up count as errors.
int cRealCardIF::pollShort(bool copyCard) {
  if (_pSbrisa == nullptr) return -1;
  const int r = _pSbrisa->auto_wait();
  if (r < 0) return 0;
  if (r < 128) {
    // pollingCard() keeps the stamp, flag and generation just read, and postWhole() later sends
    // them back. Cleaning must not replace them, so waitCleaning() passes false.
    if (copyCard) {
      _update_stamp = _pSbrisa->getupdatestamp();
      _flag = _pSbrisa->getflag();
      _generation = _pSbrisa->getgeneration();
    }
    return 1;
  }
  uint8_t ret, sub;
  _pSbrisa->getretcode(ret, sub);
  _unit_result = (static_cast<uint32_t>(_last_command) << 16) | (static_cast<uint32_t>(ret) << 8) | sub;
  _error_code = translateCardErrorCode(ret);
  return -1;
}

int cRealCardIF::pollingCard() { return pollShort(true); }
int cRealCardIF::waitCleaning() { return pollShort(false); }

// Looks through the running processes for one whose command line holds the service's name.
bool cRealCardIF::isDaemonEnable() {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  bool found = false;
  while (!found) {
    const dirent* e = ::readdir(proc);
    if (e == nullptr) break;
    char path[300];
    std::snprintf(path, sizeof path, "/proc/%s/cmdline", e->d_name);
    FILE* f = std::fopen(path, "rb");
    // Entries that are not processes have no cmdline file and are passed over here, as are
    // processes that ended meanwhile.
    if (f == nullptr) continue;
    char line[259] = {0};
    // Linux separates the arguments with zero bytes and strstr stops at the first, so just the
    // program name is searched, not its arguments.
    const size_t n = std::fread(line, 1, 258, f);
    std::fclose(f);
    line[n] = '\0';
    found = std::strstr(line, "viderozeruz") != nullptr;
  }
  ::closedir(proc);
  return found;
}

// Posts the stop command and does not wait for it; the result is 0 whether or not it was accepted.
int cRealCardIF::killhim() {
  if (_pSbrisa != nullptr) _pSbrisa->execcmd(kCMD_STOP_SERVICE, kStopServiceParameter);
  return 0;
}

// The low two bits of the flags choose the base value and three further bits are added to its low
// end. Flags 0x4D give 0xE20000 | 2 | 1 | 8 = 0xE2000B.
uint32_t cRealCardIF::writeParameter(uint32_t flags) {
  uint32_t p;
  switch (flags & 3) {
    case 1:
      p = 0xE20000;
      break;
    case 3:
      p = 0x160000;
      break;
    case 0:
      p = 0xD80A00;
      break;
    default:
      p = 0x010000;
      break;
  }
  if ((flags & 0x04) != 0) p |= 2;
  if ((flags & 0x08) != 0) p |= 1;
  if ((flags & 0x40) != 0) p |= 8;
  return p;
}

// Requests ------------------------------------------------------------------------------

void cRealCardIF::reqInitialize(cJobDesc* job) {
  // A disabled interface returns without queueing or refusing, so the job descriptor is left
  // untouched. Most requests below do the same.
  if (!_enable) return;
  if (!isCardIFAlive()) return refuse(job, 423, kCARD_JOB_UNIT_DEAD);
  queue(job, initCard, 0);
}

void cRealCardIF::reqLoad(cJobDesc* job) {
  if (_enable) queue(job, loadCard, 0);
}
void cRealCardIF::reqEject(cJobDesc* job) {
  if (_enable) queue(job, ejectCard, 0);
}
void cRealCardIF::reqClose(cJobDesc* job) {
  if (_enable) queue(job, closeShutter, 0);
}
// The one request that does not test _enable: it is queued even when the interface is disabled.
void cRealCardIF::reqCleaning(cJobDesc* job) { queue(job, cleanCard, 0); }

void cRealCardIF::reqRead(cJobDesc* job, DATA_ACCESS_REGION region) {
  if (!_enable) return;
  // Refused at once with error 421, so the job is not queued without a card.
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, readCard, static_cast<uint32_t>(region));
}

void cRealCardIF::reqWrite(cJobDesc* job, unsigned long flags) {
  if (!_enable) return;
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, writeCard, static_cast<uint32_t>(flags));
}

void cRealCardIF::reqWriteCheatCounter(cJobDesc* job) {
  if (!_enable) return;
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, writeCheatCounter, 0);
}

void cRealCardIF::reqRewriteCard(cJobDesc* job) {
  if (!_enable) return;
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, forceRewriteCard, 0);
}

void cRealCardIF::reqRewriteCardForEditor(cJobDesc* job) {
  if (!_enable) return;
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, editorRewriteCard, 0);
}

void cRealCardIF::reqVoidCard(cJobDesc* job) {
  if (!_enable) return;
  // The status is tested before the card, so an unfinished operation is reported with error 0 even
  // when there is no card either.
  if (_status != kSTATUS_DONE) return refuse(job, 0, kCARD_JOB_RET_129);
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_NO_CARD);
  queue(job, voidCard, 0);
}

void cRealCardIF::reqCreateInterim(cJobDesc* job) {
  if (!_enable) return;
  if (_status != kSTATUS_DONE) return refuse(job, 0, kCARD_JOB_RET_129);
  // Needs a card in place like the requests above, but reports its absence as
  // kCARD_JOB_CARD_PRESENCE.
  if (_card_state == kCARD_NONE) return refuse(job, 421, kCARD_JOB_CARD_PRESENCE);
  queue(job, createInterimCard, 0);
}

void cRealCardIF::reqDrawout(cJobDesc* job) {
  if (!_enable) return;
  if (!isCardIFAlive()) return refuse(job, 423, kCARD_JOB_UNIT_DEAD);
  if (_status != kSTATUS_DONE) return refuse(job, 0, kCARD_JOB_RET_129);
  // The opposite of the other card tests: a new card is drawn only when none is in place. A dead
  // unit is reported first, then an unfinished operation, then the card.
  if (_card_state != kCARD_NONE) return refuse(job, 421, kCARD_JOB_CARD_PRESENCE);
  queue(job, drawoutCard, 0);
}
