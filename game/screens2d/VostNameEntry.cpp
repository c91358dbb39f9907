// cVostNameEntry: the grid, the entry step, the forbidden-word check and the display line.
#include "game/screens2d/VostNameEntry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/app/Timer.h"
#include "game/screens2d/VostInput.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostSjis.h"
#include "game/screens2d/VostSound.h"
#include "game/util/NGWordChecker.h"

// The forbidden-word notice on the shared message dialog: a one-line notice, which the title-only
// layout (kind 0) shows in its title.
namespace rscDialogMessagesUTF8 {
// The two texts are the Japanese and the Chinese wording of the same notice.
const sDialogMsg name_entry_ngword = {0,
                                      false,
                                      {"使用禁止用語が入力されました。削除します。 "},
                                      {"因输入了禁用文字。将被删除。 "}};
}  // namespace rscDialogMessagesUTF8

namespace {

constexpr uint32_t kLeft = 0x80;
constexpr uint32_t kRight = 0x100;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
// Each mask joins two bits and is tested with != 0, so either bit alone is enough.
constexpr uint32_t kDecide = 0x10 | 0x1;
constexpr uint32_t kCancel = 0x20 | 0x2;

constexpr int32_t kPictureKey = 1;
constexpr int32_t kCursorKey = 2;
constexpr int32_t kTableKey = 3;
constexpr int32_t kFirstSlotKey = 4;
constexpr int32_t kMessageMs = 3000;
// The time given to the closing list 9 before the entry reports its end, measured in game time and
// not in ticks.
constexpr int32_t kCloseMs = 2000;

constexpr const char* kFullList = "./data/GAME/NGWORD_FULL.txt";
constexpr const char* kPartialList = "./data/GAME/NGWORD_PARTIAL.txt";

// The kinds, one digit a cell, row after row (the same on every page).
constexpr char kKinds[] = "01110200000080111020000008311102000000X011102060000X01110207000X9";
// sizeof counts the terminating zero, hence the minus one: 13 x 5 = 65 digits. One digit too few
// would shift the kind of the cells after it.
static_assert(sizeof kKinds - 1 == cVostNameEntry::kColumns * cVostNameEntry::kRows);

// The tables, made once from their texts by the code pages.
struct sTables {
  // Indexed by slPage. Each text runs row after row, 13 characters a row, with ■ holding the place
  // of an empty cell so that positions stay aligned with kKinds.
  std::string page[3];
  std::string blank, end;
  std::string class1, class2, class3, class6, class7, class8, class9;
  // Each From/To pair is parallel: the turned form stands at the same position as its source. か at
  // 0 gives が at 0, ウ at 20 gives ヴ at 20, so an insertion must be made in both.
  std::string voicedFrom, voicedTo, semiFrom, semiTo;
  std::string defaultName;
};

// Built on the first call and kept until the program ends, so the pointers that pageText and
// defaultName hand out stay valid.
const sTables& tables() {
  static const sTables t = [] {
    sTables s;
    s.page[0] = vostSjis(
        "あかさたなはまやらわぁゃ片いきしちにひみゆりをぃゅ英うくすつぬふむよるんぅょ■えけせてねへめ゛れっぇ＿■おこそとの"
        "ほも゜ろーぉ■終");
    s.page[1] = vostSjis(
        "アカサタナハマヤラワァャ平イキシチニヒミユリヲィュ英ウクスツヌフムヨルンゥョ■エケセテネヘメ゛レッェ＿■オコソトノ"
        "ホモ゜ローォ■終");
    s.page[2] = vostSjis(
        "ＡＢＣＤＥＦＧＨＩＪＫＬ片ＭＮＯＰＱＲＳＴＵＶＷＸ英ＹＺ１２３４５６７８９０■！？（）＜＞；：／＼＾〜■＋−＊＝・"
        "×○＠＿｜■■終");
    s.blank = vostSjis("■");
    s.end = vostSjis("終");
    s.class1 = vostSjis("かきくけこさしすせそたちつてとカキクケコサシスセソタチツテト");
    s.class2 = vostSjis("はひふへほハヒフヘホ");
    s.class3 = vostSjis("ウ");
    s.class6 = vostSjis("゛");
    s.class7 = vostSjis("゜");
    // The order is the page order: showTable indexes this text with a page number, 0 for 平, 1 for
    // 片, 2 for 英.
    s.class8 = vostSjis("平片英");
    s.class9 = vostSjis("終");
    s.voicedFrom = vostSjis("かきくけこさしすせそたちつてとはひふへほウカキクケコサシスセソタチツテトハヒフヘホ");
    s.voicedTo = vostSjis("がぎぐげござじずぜぞだぢづでどばびぶべぼヴガギグゲゴザジズゼゾダヂヅデドバビブベボ");
    s.semiFrom = vostSjis("はひふへほハヒフヘホ");
    s.semiTo = vostSjis("ぱぴぷぺぽパピプペポ");
    s.defaultName = vostSjis("ＰＬＡＹＥＲ");
    return s;
  }();
  return t;
}

// The index counts two-byte characters, not bytes. The bytes go through uint8_t because a plain
// char may be signed, and a sign-extended trail byte would overwrite the lead byte. The bytes 0x82
// 0xA0 give 0x82A0; past the end the result is 0.
uint16_t codeOf(const std::string& text, size_t character) {
  const size_t at = character * 2;
  if (at + 1 >= text.size()) return 0;
  return static_cast<uint16_t>((static_cast<uint8_t>(text[at]) << 8) | static_cast<uint8_t>(text[at + 1]));
}

// The character position of a code in a table of two-byte characters; -1 when absent.
int32_t find(const std::string& table, uint16_t code) {
  // Steps by whole characters, so a trail byte and the lead byte after it are never taken for a
  // code.
  for (size_t i = 0; i * 2 + 1 < table.size(); ++i) {
    if (codeOf(table, i) == code) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t gameNow() { return cTimer::getGameTime(); }

// Creates the shared dialog on first need. The result is null without a manager, so callers test
// it and the entry then runs on without a visible notice.
cVostMessageDialog* messageDialog() {
  cVostManager* manager = cVostManager::g_pVostManager;
  if (manager == nullptr) return nullptr;
  if (manager->getMessageDialog() == nullptr) manager->createMessageDialog();
  return manager->getMessageDialog();
}

// A negative deadline means that none is set, as after reset.
bool passed(int32_t deadline) { return deadline >= 0 && gameNow() >= deadline; }

}  // namespace

// ---- Tables ----

const char* cVostNameEntry::pageText(int32_t page) {
  return page >= 0 && page < 3 ? tables().page[page].c_str() : nullptr;
}

uint16_t cVostNameEntry::cellCode(int32_t page, int32_t column, int32_t row) {
  if (page < 0 || page >= 3 || column < 0 || column >= kColumns || row < 0 || row >= kRows) return 0;
  return codeOf(tables().page[page], static_cast<size_t>(row * kColumns + column));
}

char cVostNameEntry::cellKind(int32_t page, int32_t column, int32_t row) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return kCELL_BLANK;
  const uint16_t code = cellCode(page, column, row);
  // The character decides before the digit does: on page 2, column 10 of row 4 has the digit '0'
  // but holds ■, so it is a blank.
  if (code == codeOf(tables().blank, 0)) return kCELL_BLANK;
  const char kind = kKinds[row * kColumns + column];
  // Page 2 has signs where the kana pages have the marks: column 7 of row 3 has the digit '6' but
  // holds ：, which is entered like a letter. The page and end keys are not below '8' and keep
  // their kinds.
  if (page == 2 && kind < kCELL_PAGE) return '0';
  return kind;
}

// The class decides which mark fits: 1 and 3 take only the voiced mark, 2 takes both. Turned forms
// such as が or ぱ are in no table and give 0, so a second mark on them is refused.
int32_t cVostNameEntry::characterClass(uint16_t code) {
  const sTables& t = tables();
  if (find(t.class1, code) >= 0) return 1;
  if (find(t.class2, code) >= 0) return 2;
  if (find(t.class3, code) >= 0) return 3;
  if (find(t.class6, code) >= 0) return 6;
  if (find(t.class7, code) >= 0) return 7;
  if (find(t.class8, code) >= 0) return 8;
  if (find(t.class9, code) >= 0) return 9;
  return 0;
}

uint16_t cVostNameEntry::voicedForm(uint16_t code) {
  const int32_t k = find(tables().voicedFrom, code);
  return k >= 0 ? codeOf(tables().voicedTo, static_cast<size_t>(k)) : 0;
}

uint16_t cVostNameEntry::semiVoicedForm(uint16_t code) {
  const int32_t k = find(tables().semiFrom, code);
  return k >= 0 ? codeOf(tables().semiTo, static_cast<size_t>(k)) : 0;
}

const char* cVostNameEntry::defaultName() { return tables().defaultName.c_str(); }

// The two keys lead to the two pages other than the current one: from page 2, row 0 gives 0 and
// row 1 gives 1.
int32_t cVostNameEntry::pageKeyTarget(int32_t page, int32_t column, int32_t row) {
  if (page < 0 || page >= 3 || column != kColumns - 1 || row < 0 || row > 1) return -1;
  static constexpr int32_t kNext[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  return kNext[page][row];
}

// ---- Life ----

cVostNameEntry::cVostNameEntry() : pDefaultName(defaultName()) { reset(); }

cVostNameEntry::~cVostNameEntry() = default;

// The time-up flag is left alone because kSTATE_NGWORD_CLOSE still reads it after the reset of a
// refused name.
void cVostNameEntry::reset() {
  slColumns = kColumns;
  slCursorX = 0;
  slCursorY = 0;
  slPage = 2;
  slShownLength = 0;
  slEnteredLength = 0;
  slLastList = 0;
  std::memset(szName, 0, sizeof szName);
  std::memset(szDisplay, 0, sizeof szDisplay);
  // The cursor starts on this cell, so the first free slot holds its letter as a preview from the
  // beginning.
  putCode(szDisplay, 0, cellCode(2, 0, 0));  // "Ａ"
  std::fill(std::begin(slBlink), std::end(slBlink), 0);
  bPause = false;
  slDeadline = -1;
  slState = kSTATE_START;
  slTablePage = -1;
}

bool cVostNameEntry::initialize(VelkDataInst* inst, unsigned long trunkNo, float speed) {
  if (!cRawVostEffect::initialize(inst, trunkNo, speed)) return false;
  swapMomlist(0, 0, 0, 1);
  return true;
}

// ---- Text slots ----

uint16_t cVostNameEntry::codeAt(const char* text, int32_t slot) const {
  if (slot < 0 || slot >= kMaxCharacters) return 0;
  return static_cast<uint16_t>((static_cast<uint8_t>(text[slot * 2]) << 8) | static_cast<uint8_t>(text[slot * 2 + 1]));
}

void cVostNameEntry::putCode(char* text, int32_t slot, uint16_t code) const {
  // Slots past the sixth are ignored. decideCell relies on this when it writes the next preview
  // after the sixth character.
  if (slot < 0 || slot >= kMaxCharacters) return;
  text[slot * 2] = static_cast<char>(code >> 8);
  text[slot * 2 + 1] = static_cast<char>(code & 0xFF);
}

uint16_t cVostNameEntry::lastCharacter() const {
  return slEnteredLength > 0 ? codeAt(szName, slEnteredLength - 1) : 0;
}

// Clearing first and copying at most 15 bytes keeps the text terminated. The byte length is halved
// because a character takes two non-zero bytes: ＰＬＡＹＥＲ is 12 bytes and gives length 6.
void cVostNameEntry::setDefaultName() {
  std::memset(szName, 0, sizeof szName);
  std::strncpy(szName, pDefaultName, kTextBytes - 1);
  slEnteredLength = static_cast<int32_t>(std::strlen(szName) / 2);
  slShownLength = slEnteredLength;
}

// ---- The tick ----

void cVostNameEntry::tick(float) {
  // The display is rebuilt from the name at each tick, so a preview lasts for one tick only and
  // must be written again by previewCell.
  std::memcpy(szDisplay, szName, sizeof szDisplay);
  slShownLength = slEnteredLength;
  uint32_t pressed = vostPressed();
  // States fall through where nothing has to be waited for: a refused name passes from the entry
  // through the check to the notice's wait in a single tick.
  switch (slState) {
    case kSTATE_START:
      slState = kSTATE_ENTRY;
      [[fallthrough]];
    case kSTATE_ENTRY:
      if (!entryStep(pressed)) break;
      // The decide that ended the entry is spent: it does not also close the message below.
      pressed = 0;
      slState = kSTATE_CHECK;
      [[fallthrough]];
    case kSTATE_CHECK:
      // An empty name takes the default without going through the word check.
      if (slEnteredLength == 0) {
        setDefaultName();
        // The closing starts on the next tick. refreshDisplay at the end of this one first
        // switches to the list of the new length (six characters, list 6); done in the same tick
        // as list 9, that switch would replace the closing.
        slState = kSTATE_CLOSE;
        break;
      }
      if (!cNGWordChecker::hasNGWord(kFullList, kPartialList, szName)) {
        slState = kSTATE_CLOSE;
        break;
      }
      slState = kSTATE_NGWORD;
      [[fallthrough]];
    case kSTATE_NGWORD:
      bPause = true;
      if (cVostMessageDialog* dialog = messageDialog()) {
        dialog->set(rscDialogMessagesUTF8::name_entry_ngword);
        dialog->start();
      }
      // Set even when there is no dialog, so the entry still goes on after the delay.
      slDeadline = gameNow() + kMessageMs;
      slState = kSTATE_NGWORD_WAIT;
      [[fallthrough]];
    case kSTATE_NGWORD_WAIT:
      if ((pressed & kDecide) != 0 || passed(slDeadline)) {
        if ((pressed & kDecide) != 0) vostPlayCue("select_a");
        if (cVostMessageDialog* dialog = messageDialog()) dialog->end();
        // Also clears bPause and puts slState back to kSTATE_START, so the next state must be
        // assigned after this call.
        reset();
        slState = kSTATE_NGWORD_CLOSE;
      }
      break;
    case kSTATE_NGWORD_CLOSE:
      // A missing dialog counts as closed; otherwise the entry would wait here forever.
      if (const cVostMessageDialog* dialog = messageDialog(); dialog != nullptr && !dialog->isEnd()) break;
      // With the time gone there is no second try: the default name is taken and the panel closes.
      if (bTimeUp) {
        setDefaultName();
        slState = kSTATE_CLOSE;
      } else {
        // No length gives -1, so refreshDisplay is forced to switch to the list of the empty name.
        // The 0 left by reset would equal that length, and the refused name's list would stay on.
        slLastList = -1;
        slState = kSTATE_ENTRY;
      }
      break;
    case kSTATE_CLOSE:
      bPause = true;
      swapMomlist(0, 0, 9, 1);
      slDeadline = gameNow() + kCloseMs;
      slState = kSTATE_CLOSE_WAIT;
      break;
    case kSTATE_CLOSE_WAIT:
      if (passed(slDeadline)) slState = kSTATE_FINISHED;
      break;
    case kSTATE_FINISHED:
    default:
      return;
  }
  if (slState == kSTATE_FINISHED) return;
  refreshDisplay();
}

bool cVostNameEntry::moveCursor(uint32_t pressed) {
  int32_t dx = 0, dy = 0;
  // One direction a tick: with several bits set, left wins over right, then up, then down.
  if ((pressed & kLeft) != 0) {
    dx = -1;
  } else if ((pressed & kRight) != 0) {
    dx = 1;
  } else if ((pressed & kUp) != 0) {
    dy = -1;
  } else if ((pressed & kDown) != 0) {
    dy = 1;
  } else {
    return false;
  }
  // Blanks are handled by where the move starts. From another cell, a step onto a blank jumps to
  // the end key: on page 0, right from column 11 of row 2. From the end key the walk passes over
  // blanks: up skips rows 3 and 2 and stops on the page key in row 1. Without this exception the
  // cursor could not leave the end key to the left or upwards.
  const bool fromEnd = cellKind(slPage, slCursorX, slCursorY) == kCELL_END;
  const auto step = [&] {
    // Adding the size before the remainder keeps the result from going negative: left from column
    // 0 gives (0 - 1 + 13) % 13 = 12.
    slCursorX = (slCursorX + dx + kColumns) % kColumns;
    slCursorY = (slCursorY + dy + kRows) % kRows;
  };
  step();
  if (!fromEnd && cellKind(slPage, slCursorX, slCursorY) == kCELL_BLANK) {
    slCursorX = kColumns - 1;
    slCursorY = kRows - 1;
  } else {
    // A page has fewer blanks than cells, so the walk ends.
    for (int32_t guard = 0; guard < kColumns * kRows && cellKind(slPage, slCursorX, slCursorY) == kCELL_BLANK; ++guard) {
      step();
    }
  }
  vostPlayCue("cursol_move");
  return true;
}

// Shows in szDisplay what a decide on this cell would give, leaving szName untouched. A plain
// character appears in the first free slot; a fitting mark shows the last character turned, in
// that character's own slot. Other kinds show nothing.
void cVostNameEntry::previewCell(char kind, bool moved) {
  const int32_t n = slEnteredLength;
  const bool plain = kind >= '0' && kind <= '3';
  if (plain) {
    if (n >= kMaxCharacters) return;
    putCode(szDisplay, n, cellCode(slPage, slCursorX, slCursorY));
    // 10 lies in the visible part of the blink: the letter shows for nine ticks (counts 11 to 19)
    // before it is first hidden. Restarting on each move makes the new letter visible at once.
    if (moved || slBlink[n] < 0) slBlink[n] = 10;
    return;
  }
  if ((kind != kCELL_VOICED && kind != kCELL_SEMI_VOICED) || n < 1) return;
  const int32_t cls = characterClass(lastCharacter());
  const bool fits = kind == kCELL_VOICED ? cls >= 1 && cls <= 3 : cls == 2;
  if (!fits) return;
  const uint16_t form = kind == kCELL_VOICED ? voicedForm(lastCharacter()) : semiVoicedForm(lastCharacter());
  putCode(szDisplay, n - 1, form);
  if (moved || slBlink[n - 1] < 0) slBlink[n - 1] = 10;
  if (n < kMaxCharacters) putCode(szDisplay, n, 0);
  // The turned character is still a preview, so its slot must not count as entered; otherwise
  // refreshDisplay would mark it solid and it would not blink.
  slShownLength = n - 1;
}

void cVostNameEntry::decideCell(char kind) {
  const int32_t n = slEnteredLength;
  if (kind >= '0' && kind <= '3') {
    if (n >= kMaxCharacters) {
      vostPlayCue("miss");
      return;
    }
    const uint16_t code = cellCode(slPage, slCursorX, slCursorY);
    putCode(szName, n, code);
    std::memcpy(szDisplay, szName, sizeof szDisplay);
    // The cursor still stands on this letter, so the next slot previews it within the same tick.
    putCode(szDisplay, n + 1, code);
    slBlink[n] = -1;
    slEnteredLength = n + 1;
    vostPlayCue("select_a");
    return;
  }
  if (kind == kCELL_VOICED || kind == kCELL_SEMI_VOICED) {
    const int32_t cls = n > 0 ? characterClass(lastCharacter()) : 0;
    const bool fits = kind == kCELL_VOICED ? cls >= 1 && cls <= 3 : cls == 2;
    // Reached also with an empty name, whose class is taken as 0. The name stays as it was.
    if (!fits) {
      vostPlayCue("cancel");
      return;
    }
    const uint16_t form = kind == kCELL_VOICED ? voicedForm(lastCharacter()) : semiVoicedForm(lastCharacter());
    // The mark replaces the last character in place, so it also works on a full name and the
    // length does not change.
    putCode(szName, n - 1, form);
    std::memcpy(szDisplay, szName, sizeof szDisplay);
    slBlink[n - 1] = -1;
    if (n < kMaxCharacters) slBlink[n] = 0;
    vostPlayCue("select_a");
    return;
  }
  if (kind == kCELL_PAGE) {
    // The cursor stays on the key, whose target now depends on the new page: the key in row 0
    // leads from page 0 to page 1, and pressed again back to page 0.
    const int32_t next = pageKeyTarget(slPage, slCursorX, slCursorY);
    if (next < 0) return;
    slPage = next;
    vostPlayCue("select_b");
  }
}

void cVostNameEntry::cancelLast() {
  const int32_t n = slEnteredLength;
  if (n == 0) {
    vostPlayCue("miss");
    return;
  }
  vostPlayCue("cancel");
  // previewCell has already written this tick's preview into slot n. It is read before szDisplay
  // is overwritten and then moves to n - 1, the new free slot. A full name has no slot for one,
  // hence 0.
  const uint16_t preview = n < kMaxCharacters ? codeAt(szDisplay, n) : 0;
  putCode(szName, n - 1, 0);
  slEnteredLength = n - 1;
  std::memcpy(szDisplay, szName, sizeof szDisplay);
  putCode(szDisplay, n - 1, preview);
  slBlink[n - 1] = 0;
  slShownLength = slEnteredLength;
}

bool cVostNameEntry::entryStep(uint32_t pressed) {
  // Tested before any input, so a press in the tick in which the time runs out no longer changes
  // the name.
  if (bTimeUp) return true;
  const bool moved = moveCursor(pressed);
  const char kind = cellKind(slPage, slCursorX, slCursorY);
  previewCell(kind, moved);
  // A decide that comes with a cursor move is dropped, so the cell just reached is not entered by
  // the same press.
  if (!moved && (pressed & kDecide) != 0) {
    if (kind == kCELL_END) {
      vostPlayCue("select_a");
      return true;
    }
    decideCell(kind);
    // Takes back the shorter length that previewCell sets on a mark, so the turned character is
    // solid at once.
    slShownLength = slEnteredLength;
    return false;
  }
  // Unlike a decide, a cancel also works in a tick that moves the cursor.
  if ((pressed & kCancel) != 0) cancelLast();
  return false;
}

// The page's cells, one line of the table a cell, row after row; a blank cell shows nothing.
// Written when the page changes (a line lays itself out again on every text it is given).
void cVostNameEntry::showTable() {
  if (slTablePage == slPage) return;
  slTablePage = slPage;
  const uint16_t blank = codeOf(tables().blank, 0);
  for (int32_t row = 0; row < kRows; ++row) {
    for (int32_t column = 0; column < kColumns; ++column) {
      uint16_t code = cellCode(slPage, column, row);
      // A page key shows the page it leads to (the letters' keys lead back to the hiragana
      // from row 0 and to the katakana from row 1).
      if (const int32_t next = pageKeyTarget(slPage, column, row); next >= 0) code = codeOf(tables().class8, static_cast<size_t>(next));
      char text[3] = {' ', '\0', '\0'};
      if (code != 0 && code != blank) {
        text[0] = static_cast<char>(code >> 8);
        text[1] = static_cast<char>(code & 0xFF);
      }
      setFitTextArray2SJIS(kTableKey, row * kColumns + column, text);
    }
  }
}

void cVostNameEntry::refreshDisplay() {
  // -1 marks a slot as solid. In the other slots a count from 0 upwards drives the blink, one step
  // a tick.
  for (int32_t slot = 0; slot < kMaxCharacters; ++slot) {
    if (slot < slShownLength) {
      slBlink[slot] = -1;
    } else if (slBlink[slot] >= 0) {
      ++slBlink[slot];
    }
  }
  setTransMatrixSoftCol(kCursorKey, slCursorX);
  setTransMatrixSoftRow(kCursorKey, slCursorY);
  setPatternListDraw2(kPictureKey, 0, slPage, true);
  showTable();
  // Lengths 0 to 5 use lists 1 to 6, and length 6 shares list 6. After construction slLastList
  // equals the empty length, so the opening list 0 runs on until the length changes.
  const int32_t list = std::min(slShownLength, 5);
  if (list != slLastList) {
    swapMomlist(0, 0, static_cast<unsigned long>(list + 1), 1);
    slLastList = list;
  }
  for (int32_t slot = 0; slot < kMaxCharacters; ++slot) {
    const uint8_t lead = static_cast<uint8_t>(szDisplay[slot * 2]);
    const uint8_t trail = static_cast<uint8_t>(szDisplay[slot * 2 + 1]);
    // The <= admits one slot beyond the shown length, the preview. Out of each 20 counts, 0 to 5
    // hide it and 6 to 19 show it.
    const bool visible = slot <= slShownLength && lead != 0 && trail != 0 &&
                         (slBlink[slot] < 0 || slBlink[slot] % 20 >= 6);
    char text[3] = {' ', '\0', '\0'};
    if (visible) {
      text[0] = static_cast<char>(lead);
      text[1] = static_cast<char>(trail);
    }
    setFitText2SJIS(kFirstSlotKey + slot, text);
  }
}
