// The card interface's base: defaults, the record container and the start-up polling.
#include "game/playerdata/CardIF.h"

#include "cabinet/CardUnitMailbox.h"
#include "game/util/JobThread.h"

std::atomic<int> cCardIF::_printer_progress{0};
cJobDesc cCardIF::_jobDesc;

namespace {

// One table entry of the reflected CRC with polynomial 0x8408: eight shifts, with the polynomial
// folded in whenever a 1 drops out. Entry 1 comes out as 0x1189.
constexpr uint16_t crcEntry(uint32_t i) {
  uint32_t c = i;
  for (int b = 0; b < 8; ++b) c = (c & 1) != 0 ? (c >> 1) ^ 0x8408u : c >> 1;
  return static_cast<uint16_t>(c);
}

struct Table {
  uint16_t v[256];
};
constexpr Table makeTable() {
  Table t{};
  for (uint32_t i = 0; i < 256; ++i) t.v[i] = crcEntry(i);
  return t;
}
constexpr Table kTable = makeTable();

// The five CRC blocks: first word, CRC word (the block covers the words before it), bit.
struct Block {
  uint32_t first;
  uint32_t crc;
  int bit;
};
// Each block starts right after the CRC word before it. The first lies in the header; the other
// four start at word 88, byte 176, where the body begins.
constexpr Block kBlocks[5] = {{40, 87, 0x02}, {88, 232, 0x04}, {233, 471, 0x08}, {472, 521, 0x10}, {522, 666, 0x20}};

}  // namespace

// Writes 16 neighbouring entries; sixteen rows, starting at multiples of 16, fill the 256.
#define CRC_ROW(n)                                                                                                   \
  kTable.v[n], kTable.v[n + 1], kTable.v[n + 2], kTable.v[n + 3], kTable.v[n + 4], kTable.v[n + 5], kTable.v[n + 6], \
      kTable.v[n + 7], kTable.v[n + 8], kTable.v[n + 9], kTable.v[n + 10], kTable.v[n + 11], kTable.v[n + 12],       \
      kTable.v[n + 13], kTable.v[n + 14], kTable.v[n + 15]
const uint16_t cCardIF::crctable[256] = {
    CRC_ROW(0),   CRC_ROW(16),  CRC_ROW(32),  CRC_ROW(48),  CRC_ROW(64),  CRC_ROW(80),  CRC_ROW(96),  CRC_ROW(112),
    CRC_ROW(128), CRC_ROW(144), CRC_ROW(160), CRC_ROW(176), CRC_ROW(192), CRC_ROW(208), CRC_ROW(224), CRC_ROW(240),
};
#undef CRC_ROW

cCardIF* Card() { return tInterfaceSupport<cCardIF>::pInstance; }

void cCardIF::publish(cCardIF* card) {
  tInterfaceSupport<cCardIF>::pInstance = card;
  iCardIF::install(card);
}

void cCardIF::queue(cJobDesc* job, cJobDesc::JobFunc func, uint32_t parameter) {
  cJobThread* pool = cJobThread::_pInstance;
  if (job == nullptr || pool == nullptr) return;
  // The descriptor is filled before addJob, as a worker may start on it at once. The job holds a
  // plain pointer to this interface, which must outlive it.
  job->pJobFunc = func;
  job->pArg = this;
  job->ulParam = parameter;
  pool->addJob(job);
}

void cCardIF::refuse(cJobDesc* job, int errorCode, uint32_t result) {
  _status = kSTATUS_FAILED;
  if (errorCode != 0) _error_code = errorCode;
  if (job != nullptr) job->slResult = static_cast<int32_t>(result);
}

// Unlike refuse, needs a descriptor that is not null. With clearBusy false the interface stays
// busy after the outcome is stored.
void cCardIF::endJob(cJobDesc* job, int status, uint32_t result, bool clearBusy) {
  job->slResult = static_cast<int32_t>(result);
  _status = status;
  if (clearBusy) _busy.store(false, std::memory_order_release);
}

// The three counters are separate bit fields of the flag word: bits 19 to 23, 24 to 27 and 16 to
// 18. Clearing one leaves the others and the top four bits alone.
void cCardIF::clearCheatCounter0() { _flag &= ~0x00F80000u; }
void cCardIF::clearCheatCounter1() { _flag &= ~0x0F000000u; }
void cCardIF::clearCheatCounter2() { _flag &= ~0x00070000u; }

int cCardIF::incCheatConviction() {
  uint32_t count = _flag >> 28;
  // The count stops at 15, the most four bits hold; one more would wrap it to 0. A word of
  // 0x20000005 becomes 0x30000005 and returns 3.
  if (count <= 14) {
    ++count;
    _flag = (_flag & 0x0FFFFFFFu) | (count << 28);
  }
  return static_cast<int>(count);
}

uint32_t cCardIF::getDataSize(DATA_ACCESS_REGION region) {
  // Indexed by the region's value, so the order must follow DATA_ACCESS_REGION. Each whole is
  // header plus body: 176 + 1158 = 1334 and 176 + 1632 = 1808.
  static const uint32_t kSizes[8] = {kHeaderSize, kBodySize,      kHeaderSize, kRecordSize,
                                     kHeaderSize, kPlevoBodySize, kHeaderSize, kPlevoRecordSize};
  const int r = static_cast<int>(region);
  return r >= 0 && r <= 7 ? kSizes[r] : 0;
}

uint32_t cCardIF::getDataOffset(DATA_ACCESS_REGION region) {
  // The body follows the header of its group; everything else starts the buffer.
  return region == kDAR_BODY || region == kDAR_PLEVO_BODY ? kHeaderSize : 0;
}

uint16_t cCardIF::CalcCRC(const uint8_t* first, const uint8_t* last) {
  uint16_t crc = 0xFFFF;
  // Steps over whole words, so a change in a high byte does not alter the CRC. An empty range
  // gives 0xFFFF.
  for (const uint8_t* p = first; p < last; p += 2)
    crc = static_cast<uint16_t>((crc >> 8) ^ crctable[(crc ^ p[0]) & 0xFF]);
  return crc;
}

int cCardIF::CheckAllCRC(const void* record) {
  const auto* r = static_cast<const uint8_t*>(record);
  int bad = 0;
  for (const Block& b : kBlocks) {
    if (CalcCRC(r + 2 * b.first, r + 2 * b.crc) != arcade::cardunit::get16(r, 2 * b.crc)) bad |= b.bit;
  }
  return bad;
}

// Must run after the last change to the covered words, or CheckAllCRC reports their blocks.
void cCardIF::CalcAllCRC(void* record) {
  auto* r = static_cast<uint8_t*>(record);
  for (const Block& b : kBlocks) arcade::cardunit::set16(r, 2 * b.crc, CalcCRC(r + 2 * b.first, r + 2 * b.crc));
}

// Advances at most one step per call and never waits. It returns true only on a call that finds
// the polling finished or unusable.
bool cCardIF::initPolling(long elapsed) {
  (void)elapsed;
  switch (_polling_state) {
    case kPOLL_NONE:
      // The descriptor is static because the job outlasts this call and is looked at again on
      // later ones.
      _jobDesc.reset();
      reqInitialize(&_jobDesc);
      _polling_state = kPOLL_INITIALIZING;
      return false;
    case kPOLL_INITIALIZING:
      if (_jobDesc.getState() != cJobDesc::kSTATE_DONE) return false;
      // A card left in the slot goes back to its owner.
      reqEject(&_jobDesc);
      _status = kSTATUS_DONE;
      _polling_state = kPOLL_EJECTING;
      return false;
    case kPOLL_EJECTING:
      if (_jobDesc.getState() != cJobDesc::kSTATE_DONE) return false;
      _polling_state = kPOLL_DONE;
      _status = kSTATUS_DONE;
      return false;
    default:
      _status = kSTATUS_DONE;
      return true;
  }
}
