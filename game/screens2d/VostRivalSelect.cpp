/*
 * Turns a list of rivals and their stored battle results into numbers for the layers, texts and
 * lists of three trunks. The rival choice makes its defeat marks in initialize(), so setRivals()
 * and setSelector() reach the marks only after that call. start() then takes the course's pictures
 * and base number and raises bRefresh, and the next tick() with a selector draws the cursor once.
 * Later moves come in through changeCursor(), which redraws the details and slots and passes the
 * cursor on to the marks; decide() works from the last cursor given there.
 */
#include "game/screens2d/VostRivalSelect.h"

#include <cstring>
#include <string>

#include "game/app/GameSession.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostRivalTables.h"
#include "game/screens2d/VostSelectionWord.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/util/Utility.h"

namespace {

constexpr int32_t kStarsKey = 1;
constexpr int32_t kPortraitKey = 2;
constexpr int32_t kDecidedKey = 3;
constexpr int32_t kNameKey = 4;
constexpr int32_t kCourseKey = 5;
constexpr int32_t kCaptionKey = 6;
constexpr int32_t kConditionKey = 7;
constexpr int32_t kCarKey = 8;
constexpr int32_t kSmallKey = 9;
constexpr int32_t kFrameKey = 10;
constexpr int32_t kSlots = 6;
constexpr int32_t kSpecialCaption = 9;
// Paired by position with apszPicture of a course row: portrait 10, portrait glow 11, name 1, name
// glow 4, car 2. The two orders must change together.
constexpr long kPictureIds[5] = {10, 11, 1, 4, 2};
constexpr uint8_t kVeilable = 64;

bool isSpecial(const cRivalData* r) { return r != nullptr && std::strcmp(r->szRivalName, vostrival::kSpecialRival) == 0; }

int32_t resultOf(const cRivalData* r) {
  const cRivalBattleStatus* s = vostRivalStatus();
  return s != nullptr && r != nullptr ? s->getBattleResult(r->szRivalName) : -1;
}

bool beaten(int32_t result) {
  return result == cRivalBattleStatus::kRESULT_WON || result == cRivalBattleStatus::kRESULT_WON_AGAIN;
}

// Only the low byte of the flags counts: 0x40 passes, 0x3F and 0x100 do not. The battle status
// must also report the rival as veiled.
bool veiled(const cRivalData* r) {
  const cRivalBattleStatus* s = vostRivalStatus();
  return r != nullptr && (r->ulFlags & 0xFF) >= kVeilable && s != nullptr && s->isVeiledRival(r->szRivalName);
}

// Reading can write: a counter outside 0 to 99 is stored back clamped, so 120 becomes 99 in the
// record. Without a record the result is 0, which hides the special rival on the course choice.
int32_t storyCounter() {
  const cGameSession* session = cGameSession::_pInstance;
  iPlayerRecord* record = session != nullptr ? session->getCurrentPlayerRecord() : nullptr;
  if (record == nullptr) return 0;
  int16_t n = record->getStoryCounter();
  const int16_t clamped = n < 0 ? int16_t{0} : (n > 99 ? int16_t{99} : n);
  if (clamped != n) record->setStoryCounter(clamped);
  return clamped;
}

// An unknown car or one without a name gives a blank, so the text setter is not handed null.
const char* carName(uint16_t carId) {
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  return car != nullptr && car->pszName ? car->pszName.get() : " ";
}

}  // namespace

const cRivalBattleStatus* vostRivalStatus() {
  const cGameSession* session = cGameSession::_pInstance;
  const iPlayerRecord* record = session != nullptr ? session->getCurrentPlayerRecord() : nullptr;
  return record != nullptr ? record->getRivalBattleStatus() : nullptr;
}

// ---- Course marks ----

void cVostRival_CourseSelect::setRival(const VostRivalList& list) {
  // All six marks are blanked first, because a skipped rival draws nothing and would leave an
  // earlier mark standing.
  for (int32_t e = 0; e < kSlots; ++e) setLayerDraw2(2, e, 0, true);
  const bool special = storyCounter() > 0;
  for (size_t i = 0; i < list.size() && i < static_cast<size_t>(kSlots); ++i) {
    const cRivalData* r = list[i];
    if (r == nullptr || (isSpecial(r) && !special)) continue;
    const int32_t number = vostrival::characterNumber(r->szRivalName);
    if (number < 0) continue;
    // The entry is the list position, so a skipped rival leaves a gap and the others do not move
    // up.
    const int32_t entry = static_cast<int32_t>(i);
    setLayerDraw2(2, entry, number, true);
    // Veiled outranks beaten: a veiled rival gets colour 2 even when the player has won.
    setLayerDraw2_ColorID(2, entry, veiled(r) ? 2u : (beaten(resultOf(r)) ? 1u : 0u));
  }
}

// ---- Defeat marks ----

void cVostRivalDefeatMark::start() {
  for (unsigned long g = 0; g < static_cast<unsigned long>(kSlots); ++g) swapMomlist(1, g, 0, 1);
}

void cVostRivalDefeatMark::changeCursor(int32_t cursor) {
  slCursor = cursor;
  for (size_t i = 0; i < rivals.size() && i < static_cast<size_t>(kSlots); ++i) {
    const int32_t result = resultOf(rivals[i]);
    unsigned long n = 0;
    if (beaten(result)) {
      const bool here = static_cast<int32_t>(i) == cursor;
      // A first win shows 1 under the cursor and 3 elsewhere, a repeated win 2 and 4; 0 is left
      // for a rival not beaten.
      n = result == cRivalBattleStatus::kRESULT_WON ? (here ? 1 : 3) : (here ? 2 : 4);
    }
    // Groups run against the list: rival 0 uses group 5, rival 5 uses group 0, the same mirroring
    // as the slots of the rival choice.
    swapMomlist(1, static_cast<unsigned long>(kSlots - 1 - static_cast<int32_t>(i)), n, 1);
  }
}

// ---- Rival choice ----

cVostRivalSelect::~cVostRivalSelect() {
  if (pDefeatMarks != nullptr) {
    pDefeatMarks->destroy();
    delete pDefeatMarks;
  }
}

void cVostRivalSelect::destroy() {
  // The marks object itself stays allocated with its rivals and selector, and a later initialize()
  // uses it again; the destructor deletes it.
  if (pDefeatMarks != nullptr) pDefeatMarks->destroy();
  cRawVostEffect::destroy();
}

void cVostRivalSelect::enumResourceList(int32_t course, cResourceList* list) {
  if (list == nullptr) return;
  const sVostRivalCourseRow* row = vostrival::courseRow(vostword::courseKey(course));
  if (row == nullptr) return;
  // start() looks the pictures up in the storage by this same row and path, so both places must
  // build the path alike.
  for (const char* file : row->apszPicture) list->addFile(vostrival::picturePath("K020", file), cResourceList::kTYPE_SCENE_DATA_BASE);
}

bool cVostRivalSelect::initialize(VelkDataInst* data, unsigned long trunk) {
  const bool ok = cRawVostEffect::initialize(data, trunk, 1.0f);
  if (pDefeatMarks == nullptr) pDefeatMarks = new cVostRivalDefeatMark();
  pDefeatMarks->initialize(data, 2, 1.0f);
  pDefeatMarks->start();
  return ok;
}

void cVostRivalSelect::setRivals(const VostRivalList& list) {
  rivals = list;
  if (pDefeatMarks != nullptr) pDefeatMarks->rivals = list;
}

void cVostRivalSelect::setSelector(RivalCharacterSelector* selector) {
  pSelector = selector;
  if (pDefeatMarks != nullptr) pDefeatMarks->pSelector = selector;
}

void cVostRivalSelect::start(uint32_t course, cResourceStorage* storage) {
  ulCourse = course;
  // Raised before the early returns, so a course without a row still gets its first draw, with the
  // base number left as it was.
  bRefresh = true;
  const sVostRivalCourseRow* row = vostrival::courseRow(vostword::courseKey(static_cast<int32_t>(course)));
  if (row == nullptr) return;
  slBase = row->slBase;
  if (storage == nullptr) return;
  for (int i = 0; i < 5; ++i) {
    const std::string path = vostrival::picturePath("K020", row->apszPicture[i]);
    // A picture the storage lacks is passed over and the one in place stays.
    if (_sSerial::_sSceneDatabase* db = storage->getSceneDatabase(path.c_str())) replaceResource(kPictureIds[i], db);
  }
}

void cVostRivalSelect::tick(float) {
  // Without a selector the request stays pending, and the draw happens on the first tick after one
  // is set.
  if (pSelector == nullptr || !bRefresh) return;
  bRefresh = false;
  changeCursor(pSelector->getCursor());
  if (pDefeatMarks != nullptr) pDefeatMarks->changeCursor(pSelector->getCursor());
}

void cVostRivalSelect::changeCursor(int32_t c) {
  slCursor = c;
  // List 0 belongs to cursor -1, which also finds no rival below; cursor 0 uses list 1.
  swapMomlist(0, 0, static_cast<unsigned long>(c + 1), 1);
  const cRivalData* r = c >= 0 && c < static_cast<int32_t>(rivals.size()) ? rivals[static_cast<size_t>(c)] : nullptr;
  if (r != nullptr) {
    // The base number moves the cursor into the course's part of the pictures: with base 2, cursor
    // 1 shows picture 3.
    setPatternListDraw2(kPortraitKey, 0, c + slBase, true);
    setPatternListDraw2(kNameKey, 0, slBase + c, true);
    setFitText2SJIS(kCarKey, carName(r->nCarID));
    setCopyDraw2_Count(kStarsKey, static_cast<int32_t>(r->ulStars));
    // Cursors 0 to 5 give captions 3 to 8, so the special rival's 9 does not collide with them.
    setFitText2(kCaptionKey, isSpecial(r) ? kSpecialCaption : c + 3, true);
    // Once the rival is beaten, the conditions shown come from the second course code.
    const uint32_t word = beaten(resultOf(r)) ? r->ulCourseCode2 : r->ulCourseCode;
    // Pictures 5 and 6 are numbered the other way round from the course indices; the other courses
    // use their index.
    const int32_t shown = ulCourse == 5 ? 6 : (ulCourse == 6 ? 5 : static_cast<int32_t>(ulCourse));
    setPatternListDraw2(kCourseKey, 0, shown, true);
    if (isLanguageJapanese()) {
      const cCourseDB* db = tSingletonSupport<cCourseDB>::_pInstance;
      const cCourseData* course = db != nullptr ? db->getCourse(static_cast<int32_t>(vostword::course(word))) : nullptr;
      // Only the lowest route bit is the index, so routes 0 and 1 pick names 0 and 1, and an
      // unchosen route (15) picks 1.
      const uint32_t route = vostword::route(word) & 1u;
      if (course != nullptr) {
        if (vostIsChinese()) {
          setFitTextArray2(kConditionKey, 0, course->szLocalDirName[route], true);
        } else {
          setFitTextArray2SJIS(kConditionKey, 0, course->szDirName[route]);
        }
      }
      namespace common = rscMessagesUTF8::nsCommon;
      setFitTextArray2Bilingual(kConditionKey, 1, vostword::weather(word) != 0 ? common::rainy : common::sunny, true);
      setFitTextArray2Bilingual(kConditionKey, 2, vostword::timeOf(word) != 0 ? common::night : common::noon, true);
    }
  }
  // Both layers are cleared in every slot, since the loop below fills at most one of them per slot
  // and the frame of the former cursor would otherwise remain.
  for (int32_t e = 0; e < kSlots; ++e) {
    setLayerDraw2(kSmallKey, e, 0, true);
    setLayerDraw2_ColorID(kSmallKey, e, 0);
    setLayerDraw2(kFrameKey, e, 0, true);
    setLayerDraw2_ColorID(kFrameKey, e, 0);
  }
  for (size_t i = 0; i < rivals.size() && i < static_cast<size_t>(kSlots); ++i) {
    const int32_t slot = kSlots - 1 - static_cast<int32_t>(i);
    const int32_t n = static_cast<int32_t>(i);
    const bool enabled = pSelector != nullptr && pSelector->isEnable(n);
    // The frame follows the selector's cursor and not the argument, so the selector must have
    // moved before this method is called.
    if (enabled && pSelector->getCursor() == n) {
      setLayerDraw2(kFrameKey, slot, n + 1, true);
    } else if (enabled) {
      setLayerDraw2(kSmallKey, slot, n + 1, true);
      if (veiled(rivals[i])) setLayerDraw2_ColorID(kSmallKey, slot, 1);
    } else if (!isSpecial(rivals[i])) {
      setLayerDraw2(kSmallKey, slot, n + 1, true);
      setLayerDraw2_ColorID(kSmallKey, slot, 1);
    }
  }
  if (pDefeatMarks != nullptr) pDefeatMarks->changeCursor(c);
}

void cVostRivalSelect::decide() {
  swapMomlist(0, 0, 10, 1);
  setPatternListDraw2(kDecidedKey, 0, slBase + slCursor, true);
}
