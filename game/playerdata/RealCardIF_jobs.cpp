// The card jobs of the unit-backed interface: each runs on a job pool worker, posts its
// commands through the client, polls for their end every millisecond and leaves its outcome
// in the descriptor's result and the interface's state.
#include "game/playerdata/RealCardIF_local.h"

#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager_local.h"

using namespace arcade::cardunit;
using namespace card_jobs;

uint32_t card_jobs::currentCharaId() {
  const cPlayer* player = manager_local::sessionPlayer();
  return player != nullptr ? static_cast<uint32_t>(player->getCharaID()) : 0;
}

// Runs two commands in turn, and any answer but 0 ends it as failed, even one below 128 that other
// jobs accept. No alive() step comes first, so a command that can't be posted ends the job with
// result 2.
int32_t initCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_INITIALIZING, kCARD_JOB_NOT_POSTED);
  run.card()._error_code = 0;
  if (!run.postOrEnd(kCMD_INITIALIZE, 1)) return 0;
  int r = run.wait();
  // A negative answer means wait() has already ended the job with its status and result, so the
  // job must return without ending it again. The same holds after each wait below.
  if (r < 0) return 0;
  run.record();
  if (r != 0) {
    run.fail();
    return 0;
  }
  // Puts the printer in mode 0, the mode printVoidStamp returns to after its stamp.
  if (!run.postOrEnd(kCMD_PRINT_MODE, 0)) return 0;
  r = run.wait();
  if (r < 0) return 0;
  run.record();
  if (r != 0) {
    run.fail();
    return 0;
  }
  run.succeed();
  return 0;
}

// Sorts the answer three ways: 0 is a card taken in, 1 to 127 ends as done but with result 1, and
// 128 or more is a failure.
int32_t loadCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_LOADING, kCARD_JOB_LOAD_FAILED);
  cRealCardIF& card = run.card();
  card._error_code = 0;
  card._update_stamp = 0;
  card._generation = 0;
  // A new card starts with a blank face: nothing drawn for the last player is printed on it.
  card._image.clear();
  if (!run.alive()) return 0;
  // Counted before the command is posted, so a load that takes no card in adds to the roller count
  // too.
  countRollerUse();
  if (!run.postOrEnd(kCMD_LOAD, 0)) return 0;
  const int r = run.wait();
  if (r < 0) return 0;
  // Copied before the answer is judged: a failed load also replaces the zeros set above with the
  // unit's values.
  run.copyCardValues();
  run.record();
  if (r == 0) {
    card._card_state = cCardIF::kCARD_TAKEN_IN;
    // _status stays "loading": the caller reads the header next.
    run.end(cCardIF::kSTATUS_LOADING, kCARD_JOB_OK);
  } else if (r < 128) {
    run.end(cCardIF::kSTATUS_DONE, kCARD_JOB_UNIT_149);
  } else {
    // Answer 129 gives 0x7FFF0002 and 131 gives 0x7FFF0001; other failures give 0x7FFE0000.
    run.fail(unitFailure(run.ret(), kCARD_JOB_LOAD_FAILED));
  }
  return 0;
}

// Odd regions take one data read. Even ones are header regions and take two commands: the header
// read, which sets the card state, then a data read for the bytes.
int32_t readCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_READING, kCARD_JOB_READ_FAILED);
  cRealCardIF& card = run.card();
  const uint32_t region = job->ulParam;
  if (!run.alive()) return 0;
  // Must precede the cast and the size and offset lookups, which expect a region from 0 to 7.
  if (region > 7) {
    run.fail();
    return 0;
  }
  const auto r = static_cast<DATA_ACCESS_REGION>(region);
  const int size = static_cast<int>(cCardIF::getDataSize(r));
  const int offset = static_cast<int>(cCardIF::getDataOffset(r));
  auto copyRegion = [&] {
    if (job->pArg2 != nullptr) _pSbrisa->getcardbuffer(job->pArg2, offset, size);
  };

  if (!isHeaderRegion(region)) {
    if (!run.postOrEnd(kCMD_READ_DATA, 0x3FFE)) return 0;
    const int a = run.wait();
    if (a < 0) return 0;
    // Tested before record(), so _unit_result stays 0 as the run's start left it, and the job's
    // result is 1.
    if (a == kRet149) {
      run.fail(kCARD_JOB_UNIT_149);
      return 0;
    }
    run.record();
    // The bytes are handed over before the answer is judged, so the caller's buffer can be filled
    // even though the job fails.
    copyRegion();
    if (a >= 128)
      run.fail();
    else
      run.succeed();
    return 0;
  }

  if (!run.postOrEnd(kCMD_READ_HEADER, 0)) return 0;
  const int h = run.wait();
  if (h < 0) return 0;
  run.copyCardValues();
  run.record();
  // Holds the header's verdict until the data read is over; kCARD_JOB_OK means the header was
  // good.
  uint32_t headerFailure = kCARD_JOB_OK;
  if (h >= 128) {
    if (h == 146) {
      card._card_state = cCardIF::kCARD_UNFINISHED;
      headerFailure = kCARD_JOB_NOT_POSTED;
    } else if (h == 145) {
      card._card_state = cCardIF::kCARD_USED_UP;
      headerFailure = kCARD_JOB_READ_FAILED;
    } else if (h == 133 && (region == kDAR_HEADER_SIDE_CHECK || region == kDAR_PLEVO_HEADER_SIDE_CHECK)) {
      // Replaces the code record() has just stored. This is the one header failure that returns
      // without fetching the bytes; for the other header regions 133 counts as a plain read
      // failure.
      card._error_code = 409;
      card._card_state = cCardIF::kCARD_WRONG_SIDE;
      run.fail(kCARD_JOB_READ_FAILED);
      return 0;
    } else {
      card._card_state = cCardIF::kCARD_DATA;
      headerFailure = kCARD_JOB_READ_FAILED;
    }
  } else if (h == 4) {
    card._card_state = cCardIF::kCARD_NEW;
  } else if (h == 5) {
    card._card_state = cCardIF::kCARD_REISSUED;
  } else {
    card._card_state = cCardIF::kCARD_DATA;
  }

  // The header's bytes are fetched after a failed header read as well, for the checks of the
  // player data.
  if (!run.post(kCMD_READ_DATA, 1)) {
    // A header failure outranks the failed post: after answer 145 the result is 0x7FFE0003, not 2.
    run.fail(headerFailure != kCARD_JOB_OK ? headerFailure : kCARD_JOB_NOT_POSTED);
    return 0;
  }
  const int d = run.wait();
  if (d < 0) return 0;
  copyRegion();
  if (headerFailure != kCARD_JOB_OK) {
    // The data read is not recorded here, so _unit_result and _error_code still describe the
    // header read.
    run.fail(headerFailure);
    return 0;
  }
  if (d >= 128) {
    if (d == kRet149) {
      run.fail(kCARD_JOB_UNIT_149);
    } else {
      run.record();
      run.fail();
    }
    return 0;
  }
  run.succeed();
  return 0;
}

// Order matters: checksums, record and values must be in place before the write is posted, and the
// backup copy is made only once the post succeeded.
int32_t writeCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_WRITING, kCARD_JOB_WRITE_FAILED);
  cRealCardIF& card = run.card();
  const uint32_t flags = job->ulParam;
  auto* record = static_cast<uint8_t*>(job->pArg2);
  if (record == nullptr) {
    run.fail();
    return 0;
  }
  // Updates the checksums in the caller's own buffer, and does so even if the unit then proves not
  // alive.
  cCardIF::CalcAllCRC(record);
  if (!run.alive()) return 0;
  if (!_pSbrisa->setcardbuffer(record, 0, cCardIF::kRecordSize)) {
    run.fail(kCARD_JOB_NOT_POSTED);
    return 0;
  }
  // Bit 0x10 leaves the unit's stamp and flag alone and also skips the backup copy. It outranks
  // 0x20: flags 0x30 behave like 0x10 here, while 0x20 alone sends zeros but backs up the
  // interface's own values.
  const bool keepValues = (flags & 0x10) != 0;
  if (!keepValues) {
    _pSbrisa->setupdatestamp(card._update_stamp);
    _pSbrisa->setflag(card._flag);
    if ((flags & 0x20) != 0) {
      _pSbrisa->setupdatestamp(0);
      _pSbrisa->setflag(0);
    }
  }
  if (!run.postOrEnd(kCMD_WRITE, cRealCardIF::writeParameter(flags))) return 0;
  // The record is kept in the backup memory until the unit confirms it, so that a write cut
  // short can be restored on the next visit.
  int32_t slot = -1;
  cSystem* system = cSystem::_pInstance;
  if (!keepValues && system != nullptr) {
    {
      std::lock_guard<std::mutex> lock(system->Backup.getMutex());
      slot = system->Backup.getCardBackup().checkInAsSaveFailure(
          static_cast<uint32_t>(card.getCardID()), currentCharaId(), false, card._flag, card._update_stamp,
          card._generation, record, cCardIF::kRecordSize);
    }
    system->Backup.update();
  }
  const int a = run.wait();
  // This return and the failure returns below leave the backup copy in place, which is what makes
  // a later restore possible.
  if (a < 0) return 0;
  if (a == kRet149) {
    run.fail(kCARD_JOB_UNIT_149);
    return 0;
  }
  run.record();
  if (a >= 128) {
    run.fail();
    return 0;
  }
  // A slot of -1 means no copy was made, so there is nothing to erase.
  if (slot >= 0 && system != nullptr) {
    {
      std::lock_guard<std::mutex> lock(system->Backup.getMutex());
      system->Backup.getCardBackup().eraseAsSaveFailure(slot);
    }
    system->Backup.update();
  }
  run.succeed();
  return 0;
}

namespace {

// Shared by both forced rewrites. Unlike writeCard it makes no backup copy, and the false passed
// to JobRun keeps it from setting _busy.
int32_t rewrite(cJobDesc* job, uint32_t parameter, bool withGeneration) {
  JobRun run(job, cCardIF::kSTATUS_WRITING, kCARD_JOB_WRITE_FAILED, false);
  cRealCardIF& card = run.card();
  auto* record = static_cast<uint8_t*>(job->pArg2);
  if (record == nullptr) {
    run.fail();
    return 0;
  }
  cCardIF::CalcAllCRC(record);
  if (!run.alive()) return 0;
  if (!_pSbrisa->setcardbuffer(record, 0, cCardIF::kRecordSize)) {
    run.fail(kCARD_JOB_NOT_POSTED);
    return 0;
  }
  _pSbrisa->setupdatestamp(card._update_stamp);
  _pSbrisa->setflag(card._flag);
  // The cast keeps the low 16 bits of the generation.
  if (withGeneration) _pSbrisa->setgeneration(static_cast<uint16_t>(card._generation));
  if (!run.postOrEnd(kCMD_WRITE, parameter)) return 0;
  const int a = run.wait();
  if (a < 0) return 0;
  if (a == kRet149) {
    run.fail(kCARD_JOB_UNIT_149);
    return 0;
  }
  run.record();
  if (a >= 128)
    run.fail();
  else
    run.succeed();
  return 0;
}

}  // namespace

int32_t editorRewriteCard(cJobDesc* job) { return rewrite(job, 0xE20001, false); }
int32_t forceRewriteCard(cJobDesc* job) { return rewrite(job, 0xE20011, true); }

// Sends just the flag and stamp, with no record, so the descriptor's buffer is not used.
int32_t writeCheatCounter(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_WRITING, kCARD_JOB_WRITE_FAILED);
  cRealCardIF& card = run.card();
  if (!run.alive()) return 0;
  _pSbrisa->setflag(card._flag);
  _pSbrisa->setupdatestamp(card._update_stamp);
  if (!run.postOrEnd(kCMD_WRITE_FLAG, 0)) return 0;
  const int a = run.wait();
  if (a < 0) return 0;
  if (a == kRet149) {
    run.fail(kCARD_JOB_UNIT_149);
    return 0;
  }
  run.record();
  if (a >= 128)
    run.fail();
  else
    run.succeed();
  return 0;
}

namespace {

// Shared by shutter close and eject. The card state is cleared only on an answer below 128; after
// a failure the card still counts as present and print requests aren't refused for lack of one.
int32_t returnCard(cJobDesc* job, int status, uint8_t command) {
  JobRun run(job, status, kCARD_JOB_EJECT_FAILED);
  if (!run.alive()) return 0;
  if (!run.postOrEnd(command, 0)) return 0;
  const int a = run.wait();
  if (a < 0) return 0;
  run.record();
  if (a >= 128) {
    run.fail(unitFailure(run.ret(), kCARD_JOB_EJECT_FAILED));
    return 0;
  }
  run.card()._card_state = cCardIF::kCARD_NONE;
  run.succeed();
  return 0;
}

}  // namespace

int32_t closeShutter(cJobDesc* job) { return returnCard(job, cCardIF::kSTATUS_CLOSING, kCMD_CLOSE_SHUTTER); }
int32_t ejectCard(cJobDesc* job) { return returnCard(job, cCardIF::kSTATUS_EJECTING, kCMD_EJECT); }

// The state is cleared first, so a failure leaves no card on record, except answer 5, which fails
// the job but marks a reissued card.
int32_t drawoutCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_DRAWING_OUT, kCARD_JOB_LOAD_FAILED);
  cRealCardIF& card = run.card();
  card._card_state = cCardIF::kCARD_NONE;
  if (!run.alive()) return 0;
  if (!run.postOrEnd(kCMD_DRAWOUT, 0, kCARD_JOB_LOAD_FAILED)) return 0;
  const int a = run.wait();
  if (a < 0) return 0;
  if (a >= 128) {
    run.record();
    run.fail();
  } else if (a == 5) {
    run.record();
    card._card_state = cCardIF::kCARD_REISSUED;
    run.fail();
  } else if (a == 3) {
    run.record();
    // Set after record(), which would otherwise overwrite it with the translated answer.
    card._error_code = 426;
    run.fail(kCARD_JOB_STOCK_EMPTY);
  } else {
    // A card fresh from the stocker carries no stamp and no flags.
    _pSbrisa->setupdatestamp(0);
    _pSbrisa->setflag(0);
    // Answer 4 is a new card; what remains here, such as 0, counts as a card with data.
    card._card_state = a == 4 ? cCardIF::kCARD_NEW : cCardIF::kCARD_DATA;
    run.succeed();
  }
  return 0;
}

// Only answer 5 succeeds. Anything else, 0 included, fails and leaves the wrong-side state set at
// the start.
int32_t createInterimCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_INTERIM, kCARD_JOB_READ_FAILED);
  cRealCardIF& card = run.card();
  card._card_state = cCardIF::kCARD_WRONG_SIDE;
  if (!run.alive()) return 0;
  if (!run.postOrEnd(kCMD_INTERIM, 0)) return 0;
  const int a = run.wait();
  if (a < 0) return 0;
  if (a == 5) {
    card._card_state = cCardIF::kCARD_REISSUED;
    run.succeed();
    return 0;
  }
  run.record();
  run.fail();
  return 0;
}

// Leaves _card_state as it was, whatever the outcome.
int32_t voidCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_VOIDING, kCARD_JOB_WRITE_FAILED);
  if (!run.alive()) return 0;
  if (!run.postOrEnd(kCMD_VOID, 0)) return 0;
  const int a = run.wait();
  if (a < 0) return 0;
  // A card already used up is as good as voided.
  if (a == 0 || a == 145) {
    run.succeed();
    return 0;
  }
  run.record();
  run.fail();
  return 0;
}

int32_t cleanCard(cJobDesc* job) {
  JobRun run(job, cCardIF::kSTATUS_CLEANING, kCARD_JOB_CLEAN_FAILED);
  if (!run.postOrEnd(kCMD_CLEAN_PRINTER, 0)) return 0;
  const int a = run.wait();
  if (a < 0) return 0;
  // Any answer but 0 fails, including those below 128.
  if (a != 0) {
    run.record();
    run.fail();
    return 0;
  }
  run.succeed();
  return 0;
}
