// The file-backed card interface.
#include "game/playerdata/FileCardIF.h"

#include "cabinet/AtomicFile.h"
#include "cabinet/CardUnitMailbox.h"
#include "engine/system/Interface.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

#include <dirent.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

using arcade::cardunit::get16;
using arcade::cardunit::get32;
using arcade::cardunit::set16;
using arcade::cardunit::set32;

namespace {

constexpr uint32_t kRecordOffset = 20;
constexpr uint32_t kOldRecordOffset = 16;

// The waits of the print-like requests that only imitate the unit: milliseconds and the
// progress they end at (0: none).
struct Wait {
  double ms;
  int progressEnd;
};
constexpr Wait kWaits[] = {{6400, 0}, {40000, 1000}, {30000, 750}, {10000, 0}, {1600, 0}};
enum { kWAIT_CLEANING, kWAIT_PRINT, kWAIT_SEND_BUFFER, kWAIT_PRINT_INTERIM, kWAIT_VOID_STAMP };

unsigned int timeOfDaySeed() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  return static_cast<unsigned int>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
}

bool endsWithCrd(const char* name) {
  const size_t n = std::strlen(name);
  return n > 4 && std::strcmp(name + n - 4, ".crd") == 0;
}

}  // namespace

cFileCardIF::cFileCardIF(std::string folder) : _random_seed(timeOfDaySeed()), m_Folder(std::move(folder)) {}

cFileCardIF::~cFileCardIF() { terminate(); }

void cFileCardIF::initialize() {
  _enable = true;
  m_List.clear();
  m_Current = -1;
  _polling_state = kPOLL_NONE;
}

void cFileCardIF::terminate() {
  m_Cancel.store(true);
  while (m_Jobs.load() > 0) ::usleep(1000);
  m_Cancel.store(false);
  m_List.clear();
  m_Current = -1;
}

bool cFileCardIF::reqCancel() {
  m_Cancel.store(true);
  return true;
}

bool cFileCardIF::pause(double ms) {
  const double total = ms * _time_scale;
  double waited = 0;
  while (waited < total) {
    if (m_Cancel.load()) return false;
    const double slice = std::min(5.0, total - waited);
    ::usleep(static_cast<useconds_t>(slice * 1000));
    waited += slice;
  }
  return true;
}

// File side ------------------------------------------------------------------------------

bool cFileCardIF::decodeFile(const uint8_t* m, size_t size, sHeader* header, uint8_t* record) {
  if (m == nullptr || size < kOldFileSize) return false;
  const bool current = size == kFileSize;
  sHeader h;
  h.ulCardId = get32(m, 0);
  h.ulUpdateStamp = get32(m, 4);
  h.usPlaysLeft = get16(m, 8);
  h.sReissued = static_cast<int16_t>(get16(m, 10));
  h.usVoid = get16(m, 12);
  h.usGeneration = get16(m, 14);
  h.ulFlag = current ? get32(m, 16) : 0;
  if (header != nullptr) *header = h;
  if (record != nullptr) std::memcpy(record, m + (current ? kRecordOffset : kOldRecordOffset), kRecordSize);
  return true;
}

void cFileCardIF::encodeFile(const sHeader& h, const uint8_t* record, uint8_t* out) {
  set32(out, 0, h.ulCardId);
  set32(out, 4, h.ulUpdateStamp);
  set16(out, 8, h.usPlaysLeft);
  set16(out, 10, static_cast<uint16_t>(h.sReissued));
  set16(out, 12, h.usVoid);
  set16(out, 14, h.usGeneration);
  set32(out, 16, h.ulFlag);
  std::memcpy(out + kRecordOffset, record, kRecordSize);
}

bool cFileCardIF::readFile(const std::string& name, sHeader* header, uint8_t* record) const {
  if (name.empty()) return false;
  std::ifstream in(m_Folder + "/" + name, std::ios::binary);
  if (!in) return false;
  // Anything longer than a card file is read no further than one.
  std::vector<uint8_t> bytes(kFileSize + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const size_t n = static_cast<size_t>(in.gcount());
  return decodeFile(bytes.data(), n, header, record);
}

bool cFileCardIF::writeFile(const std::string& name, const sHeader& header, const uint8_t* record) const {
  if (name.empty()) return false;
  uint8_t out[kFileSize];
  encodeFile(header, record, out);
  return arcade::writeFileAtomically(m_Folder + "/" + name, out, sizeof out);
}

std::string cFileCardIF::currentName() const {
  if (m_Current < 0 || m_Current >= static_cast<int>(m_List.size())) return std::string();
  return m_List[static_cast<size_t>(m_Current)].strFileName;
}

// Requests -------------------------------------------------------------------------------

void cFileCardIF::reqInitialize(cJobDesc* job) { queue(job, fileSearchJob, 0); }
void cFileCardIF::reqLoad(cJobDesc* job) {
  // A cancel counts from the request on: one that comes before the job starts still ends it.
  m_Cancel.store(false);
  queue(job, fileLoadJob, 0);
}
void cFileCardIF::reqEject(cJobDesc* job) { queue(job, fileEjectJob, 0); }
void cFileCardIF::reqCleaning(cJobDesc* job) { queue(job, fileWaitJob, kWAIT_CLEANING); }
void cFileCardIF::reqPrint(cJobDesc* job, int flags) {
  (void)flags;
  queue(job, fileWaitJob, kWAIT_PRINT);
}
void cFileCardIF::reqSendBuffer(cJobDesc* job) { queue(job, fileWaitJob, kWAIT_SEND_BUFFER); }
void cFileCardIF::reqPrintInterim(cJobDesc* job) { queue(job, fileWaitJob, kWAIT_PRINT_INTERIM); }
void cFileCardIF::reqVoidStamp(cJobDesc* job) { queue(job, fileWaitJob, kWAIT_VOID_STAMP); }
void cFileCardIF::reqVoidCard(cJobDesc* job) { queue(job, fileVoidJob, 0); }
void cFileCardIF::reqWriteCheatCounter(cJobDesc* job) { queue(job, fileCheatJob, 0); }

void cFileCardIF::reqRead(cJobDesc* job, DATA_ACCESS_REGION region) {
  if (job == nullptr) return;
  if (_card_state == kCARD_NONE) return refuse(job, 0, 0x7FFF0000u);
  queue(job, fileReadJob, static_cast<uint32_t>(region));
}

void cFileCardIF::reqWrite(cJobDesc* job, unsigned long flags) {
  if (job == nullptr) return;
  if (_card_state == kCARD_NONE) return refuse(job, 0, 0x7FFF0000u);
  queue(job, fileWriteJob, static_cast<uint32_t>(flags));
}

void cFileCardIF::reqDrawout(cJobDesc* job) {
  if (job == nullptr) return;
  if (_status != kSTATUS_DONE || _card_state != kCARD_NONE) {
    job->slResult = -1;
    return;
  }
  queue(job, fileDrawoutJob, 0);
}

void cFileCardIF::reqCreateInterim(cJobDesc* job) {
  if (job == nullptr) return;
  if (_status != kSTATUS_DONE || _card_state == kCARD_NONE) {
    job->slResult = -1;
    return;
  }
  queue(job, fileInterimJob, 0);
}

void cFileCardIF::dumpCardData(void* buffer, unsigned int length) {
  if (buffer == nullptr || length == 0) return;
  uint8_t record[kRecordSize];
  if (!readFile(currentName(), nullptr, record)) return;
  std::memcpy(buffer, record, std::min<unsigned int>(length, kRecordSize));
}

bool cFileCardIF::rewriteCard(void* record) {
  if (record == nullptr) return false;
  CalcAllCRC(record);
  sHeader h;
  readFile(currentName(), &h, nullptr);
  h.usPlaysLeft = kRewrittenPlays;
  h.ulUpdateStamp = _update_stamp;
  h.ulFlag = _flag;
  return writeFile(currentName(), h, static_cast<const uint8_t*>(record));
}

bool cFileCardIF::inheritCard(void* record) {
  if (record == nullptr) return false;
  CalcAllCRC(record);
  sHeader h;
  readFile(currentName(), &h, nullptr);
  h.usPlaysLeft = kRewrittenPlays;
  h.ulUpdateStamp = _update_stamp;
  h.ulFlag = _flag;
  ++h.usGeneration;
  _generation = h.usGeneration;
  return writeFile(currentName(), h, static_cast<const uint8_t*>(record));
}

// Jobs -----------------------------------------------------------------------------------

namespace {

// Counts the job in and out, so that terminate waits for it.
class FileJob {
public:
  FileJob(cJobDesc* job, std::atomic<int>& count, std::atomic<bool>& busy, std::atomic<int>& status, int running)
      : m_Count(count) {
    (void)job;
    m_Count.fetch_add(1);
    busy.store(true, std::memory_order_release);
    status = running;
  }
  ~FileJob() { m_Count.fetch_sub(1); }

private:
  std::atomic<int>& m_Count;
};

}  // namespace

int32_t cFileCardIF::fileSearchJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_INITIALIZING);
  std::vector<cCardFileInfo> found;
  if (DIR* d = ::opendir(self->m_Folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      if (endsWithCrd(e->d_name)) found.push_back({e->d_name});
    }
    ::closedir(d);
  }
  std::sort(found.begin(), found.end(),
            [](const cCardFileInfo& a, const cCardFileInfo& b) { return a.strFileName < b.strFileName; });
  self->m_List = found;
  self->m_Current = found.empty() ? -1 : 0;
  self->endJob(job, kSTATUS_DONE, 0);
  return 0;
}

int32_t cFileCardIF::fileLoadJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_LOADING);
  while (self->_card_state == kCARD_NONE) {
    if (self->m_Cancel.exchange(false)) {
      self->endJob(job, kSTATUS_DONE, 1);
      return 0;
    }
    ::usleep(5000);
  }
  if (!self->pause(1600)) {
    self->m_Cancel.store(false);
    self->endJob(job, kSTATUS_DONE, 1);
    return 0;
  }
  self->endJob(job, kSTATUS_LOADING, 0);
  return 0;
}

int32_t cFileCardIF::fileReadJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_READING);
  sHeader h;
  uint8_t record[kRecordSize];
  if (!self->readFile(self->currentName(), &h, record)) {
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0003u);
    return 0;
  }
  self->m_Header = h;
  self->_update_stamp = h.ulUpdateStamp;
  self->_generation = h.usGeneration;
  self->_flag = h.ulFlag;
  if (h.usVoid != 0) {
    self->_card_state = kCARD_USED_UP;
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0003u);
    return 0;
  }
  const auto region = static_cast<DATA_ACCESS_REGION>(job->ulParam);
  const uint32_t offset = getDataOffset(region);
  uint32_t size = getDataSize(region);
  // The file holds the current record only: a region past it reads as far as the record goes.
  if (offset >= kRecordSize) size = 0;
  if (offset + size > kRecordSize) size = kRecordSize - offset;
  if (job->pArg2 != nullptr && size > 0) std::memcpy(job->pArg2, record + offset, size);
  self->pause(4800);
  if (h.sReissued != 0)
    self->_card_state = kCARD_REISSUED;
  else if (h.usPlaysLeft == kNewCardPlays)
    self->_card_state = kCARD_NEW;
  else
    self->_card_state = kCARD_DATA;
  self->endJob(job, kSTATUS_DONE, 0);
  return 0;
}

int32_t cFileCardIF::fileWriteJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_WRITING);
  auto* record = static_cast<uint8_t*>(job->pArg2);
  sHeader h;
  if (record == nullptr || !self->readFile(self->currentName(), &h, nullptr)) {
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0004u);
    return 0;
  }
  CalcAllCRC(record);
  if (h.usPlaysLeft == kNewCardPlays)
    h.usPlaysLeft = kRewrittenPlays;
  else if (h.usPlaysLeft != 0)
    --h.usPlaysLeft;
  h.ulUpdateStamp = self->_update_stamp;
  h.ulFlag = self->_flag;
  if (!self->writeFile(self->currentName(), h, record)) {
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0004u);
    return 0;
  }
  self->m_Header = h;
  self->pause((job->ulParam & 1) != 0 ? 16000 : 6400);
  self->endJob(job, kSTATUS_DONE, 0);
  return 0;
}

int32_t cFileCardIF::fileCheatJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_WRITING);
  sHeader h;
  uint8_t record[kRecordSize];
  if (!self->readFile(self->currentName(), &h, record)) {
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0004u);
    return 0;
  }
  h.ulUpdateStamp = self->_update_stamp;
  h.ulFlag = self->_flag;
  const bool ok = self->writeFile(self->currentName(), h, record);
  self->pause(800);
  self->endJob(job, ok ? kSTATUS_DONE : kSTATUS_FAILED, ok ? 0u : 0x7FFE0004u);
  return 0;
}

int32_t cFileCardIF::fileDrawoutJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_DRAWING_OUT);
  std::string name;
  for (int i = 0; i <= 999; ++i) {
    char candidate[32];
    std::snprintf(candidate, sizeof candidate, "VyntCrd%03d.crd", i);
    if (::access((self->m_Folder + "/" + candidate).c_str(), F_OK) != 0) {
      name = candidate;
      break;
    }
  }
  if (name.empty()) {
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0000u);
    return 0;
  }
  const uint32_t r1 = static_cast<uint32_t>(rand_r(&self->_random_seed));
  const uint32_t r2 = static_cast<uint32_t>(rand_r(&self->_random_seed));
  sHeader h;
  h.ulCardId = (r2 + (r1 << 16)) & 0x5EFFFFFFu;
  h.usPlaysLeft = kNewCardPlays;
  const uint8_t zero[kRecordSize] = {};
  if (!self->writeFile(name, h, zero)) {
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0000u);
    return 0;
  }
  self->m_List.push_back({name});
  self->m_Current = static_cast<int>(self->m_List.size()) - 1;
  self->m_Header = h;
  self->pause(2400);
  self->_card_state = kCARD_NEW;
  self->endJob(job, kSTATUS_DONE, 0);
  return 0;
}

int32_t cFileCardIF::fileInterimJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_INTERIM);
  sHeader h;
  uint8_t record[kRecordSize];
  bool ok = self->readFile(self->currentName(), &h, record);
  if (ok) {
    h.usPlaysLeft = kRewrittenPlays;
    h.sReissued = -1;
    ok = self->writeFile(self->currentName(), h, record);
  }
  self->pause(400);
  if (!ok) {
    self->endJob(job, kSTATUS_FAILED, 0x7FFE0003u);
    return 0;
  }
  self->m_Header = h;
  self->_card_state = kCARD_REISSUED;
  self->endJob(job, kSTATUS_DONE, 0);
  return 0;
}

int32_t cFileCardIF::fileVoidJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_VOIDING);
  sHeader h;
  uint8_t record[kRecordSize];
  bool ok = self->readFile(self->currentName(), &h, record);
  if (ok) {
    h.usVoid = 1;
    ok = self->writeFile(self->currentName(), h, record);
  }
  self->pause(1600);
  if (ok) self->m_Header = h;
  self->endJob(job, ok ? kSTATUS_DONE : kSTATUS_FAILED, ok ? 0u : 0x7FFE0004u);
  return 0;
}

int32_t cFileCardIF::fileEjectJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  FileJob run(job, self->m_Jobs, self->_busy, self->_status, kSTATUS_EJECTING);
  self->pause(2400);
  self->_card_state = kCARD_NONE;
  if (cSystem::_pInstance != nullptr) cSystem::_pInstance->Backup.update();
  self->endJob(job, kSTATUS_DONE, 0);
  return 0;
}

int32_t cFileCardIF::fileWaitJob(cJobDesc* job) {
  auto* self = static_cast<cFileCardIF*>(job->pArg);
  const Wait w = kWaits[job->ulParam < 5 ? job->ulParam : 0];
  FileJob run(job, self->m_Jobs, self->_busy, self->_status,
              job->ulParam == kWAIT_CLEANING ? kSTATUS_CLEANING : kSTATUS_PRINTING);
  if (w.progressEnd > 0) {
    // The progress climbs in steps of 25 over the wait.
    const int steps = w.progressEnd / 25;
    _printer_progress = 0;
    for (int i = 1; i <= steps; ++i) {
      self->pause(w.ms / steps);
      _printer_progress = 25 * i;
    }
  } else {
    self->pause(w.ms);
  }
  self->endJob(job, kSTATUS_DONE, 0);
  return 0;
}

// Developer keys -------------------------------------------------------------------------

void cFileCardIF::selectNext(int step) {
  const int n = static_cast<int>(m_List.size());
  if (n == 0) return;
  int i = m_Current < 0 ? 0 : m_Current;
  for (int tries = 0; tries < n; ++tries) {
    i = ((i + step) % n + n) % n;
    if (!m_List[static_cast<size_t>(i)].strFileName.empty()) {
      m_Current = i;
      return;
    }
  }
}

bool cFileCardIF::insertCurrent() {
  sHeader h;
  if (!readFile(currentName(), &h, nullptr)) return false;
  m_Header = h;
  _card_state = h.sReissued != 0 ? kCARD_REISSUED : kCARD_DATA;
  return true;
}

void cFileCardIF::emulation() {
  if (!_sInterface::checkStsOn(_sInterface::kPORT_1, 0x100)) return;
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, 0x1000000)) _show_list = !_show_list;
  if (_card_state != kCARD_NONE) {
    if (_sInterface::checkTrgOn(_sInterface::kPORT_1, 0x20000)) reqEject(&_jobDesc);
    return;
  }
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, 0x4)) selectNext(1);
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, 0x8)) selectNext(-1);
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, 0x1000) && _wait_insert) insertCurrent();
}
