// The common steps of the unit-backed card jobs, shared by the card and the print jobs: one
// job's run (status, posting, polling, results) and the bookkeeping of the printer roller.
#pragma once

#include "cabinet/CardUnitMailbox.h"
#include "game/playerdata/BrisaLib.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/RealCardIF.h"
#include "game/util/System.h"

#include <unistd.h>

#include <functional>
#include <mutex>

namespace card_jobs {


inline constexpr uint8_t kRet149 = 149;
inline constexpr uint32_t kPollMicroseconds = 1000;

// The chara id stored with a save-failure copy: the game session's current player's; 0 while
// there is no session or no player in it.
uint32_t currentCharaId();

// One job's run: the common steps of every card job.
class JobRun {
public:
  JobRun(cJobDesc* job, int runningStatus, uint32_t failure, bool touchBusy = true)
      : m_pJob(job), m_pCard(static_cast<cRealCardIF*>(job->pArg)), m_Failure(failure), m_TouchBusy(touchBusy) {
    m_pCard->_jobs_running.fetch_add(1, std::memory_order_seq_cst);
    m_Closed = m_pCard->_closing.load(std::memory_order_seq_cst);
    if (m_TouchBusy) m_pCard->_busy.store(true, std::memory_order_release);
    m_pCard->_status = runningStatus;
    m_pCard->_unit_result = 0;
  }
  ~JobRun() { m_pCard->_jobs_running.fetch_sub(1, std::memory_order_acq_rel); }

  cRealCardIF& card() { return *m_pCard; }
  cJobDesc& job() { return *m_pJob; }

  // False (and the job ended) when the unit is not alive, or its service was found silent and
  // has not polled since.
  bool alive() {
    if (!m_Closed && _pSbrisa != nullptr && _pSbrisa->isunitalive() && !m_pCard->isUnitSilent()) return true;
    m_pCard->_error_code = 423;
    end(cCardIF::kSTATUS_FAILED, kCARD_JOB_UNIT_DEAD);
    return false;
  }

  bool post(uint8_t command, uint32_t parameter) {
    if (m_Closed || _pSbrisa == nullptr || !_pSbrisa->execcmd(command, parameter)) return false;
    m_Command = command;
    m_pCard->_last_command = command;
    _pSbrisa->m_WaitState = 0;
    return true;
  }
  // post, or the job ended with result (2 unless said).
  bool postOrEnd(uint8_t command, uint32_t parameter, uint32_t result = kCARD_JOB_NOT_POSTED) {
    if (post(command, parameter)) return true;
    end(cCardIF::kSTATUS_FAILED, result);
    return false;
  }

  // The answer (0 to 255), or -1 when the job was asked to stop (it then ended with its
  // failure result) or the service stopped polling (it then ended as for a unit that is not
  // alive).
  // Polls every interval microseconds; onPoll runs after each poll that found the command
  // still running (progress for the screens).
  int wait(uint32_t interval = kPollMicroseconds, const std::function<void()>& onPoll = {}) {
    cRealCardIF::cUnitWatch watch(_pSbrisa->getservicepolls());
    for (;;) {
      const int r = _pSbrisa->auto_wait();
      if (r >= 0) {
        _pSbrisa->getretcode(m_Ret, m_RetSub);
        return r;
      }
      if (m_pCard->isStopRequested() || m_pJob->getState() == cJobDesc::kSTATE_TERMINATE_REQUESTED) {
        fail();
        return -1;
      }
      if (watch.isSilent(_pSbrisa->getservicepolls(), m_pCard->_silent_poll_limit)) {
        _pSbrisa->withdraw();
        m_pCard->markUnitSilent(watch.last(), m_Command);
        m_pCard->_error_code = 423;
        end(cCardIF::kSTATUS_FAILED, kCARD_JOB_UNIT_DEAD);
        return -1;
      }
      if (onPoll) onPoll();
      ::usleep(interval);
    }
  }

  void record() {
    m_pCard->_unit_result = (static_cast<uint32_t>(m_Command) << 16) | (static_cast<uint32_t>(m_Ret) << 8) | m_RetSub;
    m_pCard->_error_code = translateCardErrorCode(m_Ret);
  }

  void copyCardValues() {
    m_pCard->_update_stamp = _pSbrisa->getupdatestamp();
    m_pCard->_flag = _pSbrisa->getflag();
    m_pCard->_generation = _pSbrisa->getgeneration();
  }

  void succeed() { end(cCardIF::kSTATUS_DONE, kCARD_JOB_OK); }
  void fail() { end(cCardIF::kSTATUS_FAILED, m_Failure); }
  void fail(uint32_t result) { end(cCardIF::kSTATUS_FAILED, result); }
  // The result and status first, _busy last: a reader that sees _busy clear sees them.
  void end(int status, uint32_t result) { m_pCard->endJob(m_pJob, status, result, m_TouchBusy); }

  uint8_t ret() const { return m_Ret; }

private:
  cJobDesc* m_pJob;
  cRealCardIF* m_pCard;
  uint32_t m_Failure;
  bool m_TouchBusy;
  bool m_Closed = false;
  uint8_t m_Command = 0;
  uint8_t m_Ret = 0;
  uint8_t m_RetSub = 0;
};

inline void countRollerUse() {
  cSystem* system = cSystem::_pInstance;
  if (system == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(system->Backup.getMutex());
    system->Backup.getBookKeeping().incCardUseRoller();
  }
  system->Backup.update();
}

// The failure result of a load, eject, close or print answer.
inline uint32_t unitFailure(uint8_t ret, uint32_t otherwise) {
  if (ret == 129) return kCARD_JOB_RET_129;
  if (ret == 131) return kCARD_JOB_RET_131;
  return otherwise;
}

inline bool isHeaderRegion(uint32_t region) { return region <= 7 && (region & 1) == 0; }


}  // namespace card_jobs
