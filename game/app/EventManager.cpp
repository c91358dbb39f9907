// The event manager: its records, their display texts, the entry window and the entry and
// regulation checks.
#include "game/app/EventManager.h"

#include <cstdio>
#include <cstring>

#include "game/app/EventDB.h"
#include "game/app/seam/CarTable.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/util/System.h"

namespace rscMessagesUTF8::nscEventManager {
// Starts the database jobs that fill the four event records, composes the records' missing texts,
// and answers whether a player may enter. Access to the records goes through recordLock: the
// getters and checks take it, then run checkInfoStrings, which relies on the composer made by
// initialize. calcEventRunningMinutes has to run after the current event has arrived, because
// checkEventEntriable reads only the two minutes it stored. isRegurationFulfilled then weighs the
// player's standing and car against the regulation.
const char titleFrame[] = "%s 【 %s】 ";
const char qualify[] = "地方予選 ";
const char final[] = "全国決勝 ";
}  // namespace rscMessagesUTF8::nscEventManager

namespace {

// The Shift-JIS title frame "%s 【%s】" and the round names "地方予選" and "全国決勝".
const char kTitleFrameSJIS[] = "%s \x81\x79%s\x81\x7A";
const char kQualifySJIS[] = "\x92\x6E\x95\xFB\x97\x5C\x91\x49";
const char kFinalSJIS[] = "\x91\x53\x8D\x91\x8C\x88\x8F\x9F";

constexpr uint32_t kLow(int32_t row) { return row < 32 ? 1u << row : 0u; }
// Two words are needed because shifting a 32-bit value by 32 or more is undefined. Row 19 gives
// low 0x00080000 and high 0; row 35 gives low 0 and high 1 << 3 = 0x00000008.
constexpr uint32_t kHigh(int32_t row) { return row >= 32 ? 1u << (row - 32) : 0u; }
#define EV_ROW(row, code) {code, kLow(row), kHigh(row)}

// The regulation's high word: the player and car rules, and the 21 bits of car rows 32 to 52.
constexpr uint32_t kRegStatus = 0x10000000;
constexpr uint32_t kRegTransmission = 0x08000000;
constexpr uint32_t kRegCarFlagSet = 0x40000000;
constexpr uint32_t kRegCarFlagClear = 0x20000000;
// The rule flags sit in bits 27-30 of the same word; this mask keeps them from being read as car
// bits.
constexpr uint32_t kRegHighCars = 0x001FFFFF;
constexpr uint32_t kCarFlagRegulated = 0x00010000;

constexpr int32_t kSecondsPerDay = 86400;

// The minute of the day of a time in seconds, in signed arithmetic.
int32_t minuteOfDay(int32_t seconds) { return (seconds % kSecondsPerDay) / 60; }

// A minute rounded to its whole hour: from half past up.
int32_t roundToHour(int32_t minute) {
  // 1100 has rest 20 and becomes 1080; 645 has rest 45 and becomes 660. From 1410 on the result is
  // 1440, which no minute of the day reaches.
  const int32_t rest = minute % 60;
  return rest >= 30 ? minute - rest + 60 : minute - rest;
}

// Copies a text into a field, cut to the field less one byte.
void copyField(char* field, size_t size, const char* text) {
  // The size must be at least 1, since size - 1 would wrap at 0. The cap leaves room for the
  // terminator written below.
  const size_t n = std::strlen(text) < size - 1 ? std::strlen(text) : size - 1;
  std::memcpy(field, text, n);
  field[n] = '\0';
}

// The title with its round name in brackets, cut to the field.
void frameTitle(char* field, size_t size, const char* frame, const char* title, const char* round) {
  // snprintf cuts and terminates a long title itself; only a negative return leaves the field to
  // be ended by hand.
  const int written = std::snprintf(field, size, frame, title, round);
  if (written < 0) field[0] = '\0';
}

}  // namespace

// The model codes of our car data, in the order in which the event server gives out the
// regulation bits: the data tree's cars first.
const sEventRegulationRow evRegTable[kEventRegulationRows] = {
    EV_ROW(0, "ARV_KITE"),    EV_ROW(1, "ARV_LANCE"),   EV_ROW(2, "BRN_HOUND"),   EV_ROW(3, "BRN_OTTER"),
    EV_ROW(4, "BRN_WISP"),    EV_ROW(5, "CLD_GALE"),    EV_ROW(6, "CLD_FLINT"),   EV_ROW(7, "Resv"),
    EV_ROW(8, "Resv"),        EV_ROW(9, "Resv"),        EV_ROW(10, "CLD_QUILL"),  EV_ROW(11, "CLD_SHALE"),
    EV_ROW(12, "ARV_MOTH"),   EV_ROW(13, "BRN_ZEPHYR"), EV_ROW(14, "DRM_ASH"),    EV_ROW(15, "DRM_BIRCH"),
    EV_ROW(16, "Resv"),       EV_ROW(17, "Resv"),       EV_ROW(18, "Resv"),       EV_ROW(19, "DRM_CEDAR"),
    EV_ROW(20, "ELK_DUNE"),   EV_ROW(21, "ELK_FERN"),   EV_ROW(22, "ELK_GROVE"),  EV_ROW(23, "Resv"),
    EV_ROW(24, "Resv"),       EV_ROW(25, "Resv"),       EV_ROW(26, "FAL_HAWK"),   EV_ROW(27, "FAL_KESTREL"),
    EV_ROW(28, "FAL_MERLIN"), EV_ROW(29, "GRN_PEBBLE"), EV_ROW(30, "GRN_SHALE"),  EV_ROW(31, "GRN_SLATE"),
    EV_ROW(32, "Resv"),       EV_ROW(33, "Resv"),       EV_ROW(34, "Resv"),       EV_ROW(35, "HRT_BLAZE"),
    EV_ROW(36, "HRT_CINDER"), EV_ROW(37, "Resv"),       EV_ROW(38, "Resv"),       EV_ROW(39, "Resv"),
    EV_ROW(40, "HRT_EMBER"),  EV_ROW(41, "IVO_FROST"),  EV_ROW(42, "IVO_GLACIER"), EV_ROW(43, "IVO_RIME"),
    EV_ROW(44, "Resv"),       EV_ROW(45, "Resv"),       EV_ROW(46, "Resv"),       EV_ROW(47, "JSP_ONYX"),
    EV_ROW(48, "Resv"),       EV_ROW(49, "Resv"),       EV_ROW(50, "Resv"),       EV_ROW(51, "JSP_QUARTZ"),
    EV_ROW(52, "Resv"),
};
#undef EV_ROW

// The static is built on the first call, and C++ makes that safe between threads. The mutex is not
// recursive: code that holds it must not call the getters, checkEventEntriable or
// isRegurationFulfilled.
std::mutex& cEventManager::recordLock() {
  static std::mutex lock;
  return lock;
}

cEventManager::cEventManager() {
  current.clear();
  next.clear();
  personal.clear();
  last.clear();
}

cEventManager::~cEventManager() { terminate(); }

// A second call keeps the existing composer and only runs createTable again.
void cEventManager::initialize() {
  if (pComposer == nullptr) pComposer = new cEventNameComposer;
  pComposer->createTable();
}

// The null pointer makes a repeated call harmless, which matters because the destructor calls this
// as well. Afterwards no new texts are composed.
void cEventManager::terminate() {
  delete pComposer;
  pComposer = nullptr;
}

// On false nothing was started, so the job must not be waited for; updaterThread fails its update
// at once in that case. The job is given the address of the member, so the manager has to outlive
// it.
bool cEventManager::requestEventInfo(cJobDesc* job) {
  cEventDB* db = cEventDB::_pInstance;
  if (db == nullptr) return false;
  db->get(job, &current);
  return true;
}

// One job serves two records, the next event and the last result. updaterThread resets its job
// before passing it here a second time.
bool cEventManager::requestAdvertiseEventInfo(cJobDesc* job) {
  cEventDB* db = cEventDB::_pInstance;
  if (db == nullptr) return false;
  db->getAdvertiseInfo(job, &next, &last);
  return true;
}

bool cEventManager::requestPersonalEventResult(cJobDesc* job, iPlayerRecord* player) {
  cEventDB* db = cEventDB::_pInstance;
  if (db == nullptr) return false;
  db->getPersonalResult(job, &personal, player);
  return true;
}

template <class Record>
Record* cEventManager::withTexts(Record& record) {
  // The lock spans only the filling of the texts and ends on return. The pointer handed out is the
  // manager's own record, not a copy.
  std::lock_guard<std::mutex> hold(recordLock());
  checkInfoStrings(record);
  return &record;
}

cEventInfo* cEventManager::getCurrentEventInfo() { return withTexts(current); }
cEventInfo* cEventManager::getNextEventInfo() { return withTexts(next); }
cEventInfo* cEventManager::getPersonalEventResultInfo() { return withTexts(personal); }
cEventResult* cEventManager::getEventResult() { return withTexts(last); }

bool cEventManager::extractTitleName(const sNetEventName& name, char* dst, unsigned len) const {
  // Without a composer the caller still gets an empty string, provided the buffer exists and has
  // room for the terminator.
  if (pComposer == nullptr) {
    if (dst != nullptr && len > 0) dst[0] = '\0';
    return false;
  }
  return pComposer->extractTitle(name, dst, len);
}

bool cEventManager::extractTitleNameUTF8(const sNetEventName& name, char* dst, unsigned len) const {
  if (pComposer == nullptr) {
    if (dst != nullptr && len > 0) dst[0] = '\0';
    return false;
  }
  return pComposer->extractTitleUTF8(name, dst, len);
}

// The caller must hold recordLock, as this writes into the record. A record without an event, or
// with name format 0, is left alone.
void cEventManager::checkInfoStrings(cEventInfoBase& info) {
  if (!info.hasEvent() || info.name.getFormat() == 0) return;
  namespace msg = rscMessagesUTF8::nscEventManager;
  using Extract = bool (cEventManager::*)(const sNetEventName&, char*, unsigned) const;
  using Copy = bool (cEventNameComposer::*)(long, char*, unsigned) const;
  struct Field {
    char* text;
    unsigned size;
  };
  struct Texts {
    Field title, subTitle, note;
    Extract extract;
    Copy copySubTitle, copyNote;
    const char* frame;
    const char* qualify;
    const char* final;
  };
  // One row per encoding, so the loop below serves both. The fields point into the record itself,
  // and the member pointers pick the matching extract and copy methods.
  const Texts pages[] = {
      {{info.strTitle, sizeof info.strTitle}, {info.strSubTitle, sizeof info.strSubTitle},
       {info.strNote, sizeof info.strNote}, &cEventManager::extractTitleName, &cEventNameComposer::copySubTitle,
       &cEventNameComposer::copyRegulatonNote, kTitleFrameSJIS, kQualifySJIS, kFinalSJIS},
      {{info.strTitleUTF8, sizeof info.strTitleUTF8}, {info.strSubTitleUTF8, sizeof info.strSubTitleUTF8},
       {info.strNoteUTF8, sizeof info.strNoteUTF8}, &cEventManager::extractTitleNameUTF8,
       &cEventNameComposer::copySubTitleUTF8, &cEventNameComposer::copyRegulatonNoteUTF8, msg::titleFrame,
       msg::qualify, msg::final},
  };
  const bool twoRounds = (info.usFlags & event_flags::kTwoRounds) != 0;
  // Flags 5 give the qualifying name. Flags 6 have bit 2 but 6 & 5 = 4, so they give the final's
  // name, as does any other two-round value without bit 0.
  const bool qualifying = (info.usFlags & event_flags::kQualifying) == event_flags::kQualifying;

  // Each code page's texts: only those the server left empty are composed.
  for (const Texts& t : pages) {
    // The empty field is the only sign that work is left, so a filled text is kept and repeated
    // calls cost little.
    if (t.title.text[0] == '\0') {
      // The title goes to a buffer first because frameTitle reads it while writing the field. The
      // buffer has the larger UTF-8 size, but each row is limited to its own field's size.
      char title[cEventInfoBase::kTitleUTF8Size] = {};
      (this->*t.extract)(info.name, title, t.title.size);
      // An empty title is not framed: brackets alone would fill the field and stop a later call
      // from composing it.
      if (twoRounds && title[0] != '\0') {
        frameTitle(t.title.text, t.title.size, t.frame, title, qualifying ? t.qualify : t.final);
      } else {
        copyField(t.title.text, t.title.size, title);
      }
    }
    // Sub title and note stay empty without a composer and can be filled by a later call.
    if (pComposer == nullptr) continue;
    if (t.subTitle.text[0] == '\0') (pComposer->*t.copySubTitle)(info.usSubTitleID, t.subTitle.text, t.subTitle.size);
    if (t.note.text[0] == '\0') (pComposer->*t.copyNote)(info.usNoteID, t.note.text, t.note.size);
  }
}

void cEventManager::calcEventRunningMinutes() {
  int32_t open = 0;
  int32_t close = 0;
  uint32_t eventId = 0;
  int32_t baseTime = 0;
  uint16_t openMinutes = 0;
  uint16_t closeMinutes = 0;
  {
    // The four values are copied under one lock so that they belong to the same published record;
    // the arithmetic needs no lock.
    std::lock_guard<std::mutex> hold(recordLock());
    eventId = current.ulEventID;
    baseTime = current.ulBaseTime;
    openMinutes = current.usOpenMinutes;
    closeMinutes = current.usCloseMinutes;
  }
  if (eventId != cEventInfoBase::kNoEvent) {
    const int32_t base = minuteOfDay(baseTime);
    // The offsets count from the base time's minute of the day. A base of 36000 seconds is minute
    // 600; an opening offset of 45 gives 645, rounded to 660, and a closing offset of 500 gives
    // 1100, rounded to 1080. A sum past midnight is not wrapped.
    if (openMinutes != 0) open = roundToHour(base + openMinutes);
    if (closeMinutes != 0) close = roundToHour(base + closeMinutes);
  }
  slOpenMinute.store(open);
  slCloseMinute.store(close);
}

int32_t cEventManager::checkEventEntriable() {
  const iNetworkStatus* status = iNetworkStatus::get();
  if (status == nullptr || !status->isReadyForEvents()) return kENTRY_NOT_READY;
  bool hasEvent = false;
  uint16_t lastDay = 0;
  {
    std::lock_guard<std::mutex> hold(recordLock());
    checkInfoStrings(current);
    hasEvent = current.hasEvent();
    lastDay = current.usLastDay;
  }
  if (!hasEvent) return kENTRY_NONE;
  // Compared in the same terms as the window: 45000 seconds into a day is minute 750.
  const int32_t now = minuteOfDay(static_cast<int32_t>(cSystem::getSystemTimeNow()));
  if (now < slOpenMinute.load()) return kENTRY_CLOSED;
  // With a window of 660 to 1080, minute 660 is open and 1080 no longer is. With both minutes at
  // 0, neither test holds and the last day decides.
  if (now < slCloseMinute.load()) return kENTRY_OPEN;
  return eventDateIsToday(lastDay) ? kENTRY_NONE : kENTRY_CLOSED;
}

// The checks run in a fixed order and the first that fails gives the code. The flags come from the
// current record but the regulation from the caller, so both must belong to the same event.
int32_t cEventManager::isRegurationFulfilled(unsigned long long regulation, const iPlayerRecord* player) {
  uint16_t flags = 0;
  {
    std::lock_guard<std::mutex> hold(recordLock());
    checkInfoStrings(current);
    flags = current.usFlags;
  }
  const cEventProgress* progress = player != nullptr ? player->getEventProgress() : nullptr;
  // Both bits of 0x0009 must be set. A missing standing passes here, as nothing shows an earlier
  // play.
  if ((flags & event_flags::kSingleEntry) == event_flags::kSingleEntry && progress != nullptr &&
      progress->slPlayCount > 0) {
    return kREG_PLAYED;
  }
  // Here a missing standing counts as not qualified, the opposite of the test above.
  if ((flags & event_flags::kFinal) == event_flags::kFinal && (progress == nullptr || progress->ucQualified == 0)) {
    return kREG_NOT_QUALIFIED;
  }
  const uint32_t lo = static_cast<uint32_t>(regulation);
  const uint32_t hi = static_cast<uint32_t>(regulation >> 32);
  // An empty regulation accepts even a player without a car, so this comes before the car is
  // looked up.
  if (lo == 0 && hi == 0) return kREG_OK;

  const uint32_t status = player != nullptr ? player->getStatusWord() : 0;
  if ((hi & kRegStatus) != 0 && (status & 1u) == 0) return kREG_STATUS;
  const cCarSpec* car = player != nullptr ? player->getCurrentCar() : nullptr;
  if (car == nullptr) return kREG_CAR;
  if ((hi & kRegTransmission) != 0 && car->getMissionType() != 0) return kREG_TRANSMISSION;
  // This rule and the next exclude each other: a regulation with both bits refuses every car that
  // gets this far.
  if ((hi & kRegCarFlagSet) != 0 && (car->CarFlags & kCarFlagRegulated) != 0) return kREG_CARFLAG_SET;
  if ((hi & kRegCarFlagClear) != 0 && (car->CarFlags & kCarFlagRegulated) == 0) return kREG_CARFLAG_CLEAR;
  // Without car bits the other rules were all there was, and the car table is not needed.
  if (lo == 0 && (hi & kRegHighCars) == 0) return kREG_OK;

  const iCarTable* cars = iCarTable::get();
  if (cars == nullptr) return kREG_CAR;
  // The identifier holds the maker above the low byte and the model in it: 0x0305 is maker 3,
  // model 5. Both are checked against the table's counts before the code is asked for.
  const int32_t maker = car->nCarID >> 8;
  const int32_t model = car->nCarID & 0xFF;
  if (maker >= cars->getMakerCount() || model >= cars->getModelCount(maker)) return kREG_CAR;
  const char* code = cars->getCarCode(car->nCarID);
  if (code == nullptr) return kREG_CAR;
  // The first row with the car's code decides. "DRM_CEDAR" in row 19 needs low bit 0x00080000;
  // "HRT_BLAZE" in row 35 needs high bit 0x00000008.
  for (const sEventRegulationRow& row : evRegTable) {
    if (std::strcmp(code, row.code) != 0) continue;
    const bool allowed = (lo & row.ulLowMask) != 0 || (hi & kRegHighCars & row.ulHighMask) != 0;
    return allowed ? kREG_OK : kREG_CAR;
  }
  // A car list is given but no row has this code, so no bit could allow the car.
  return kREG_CAR;
}
