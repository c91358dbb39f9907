// cVostNameEntry: the letter grid on which a new player composes the driver name while a new
// card is made (a sub-panel of the new-card input screen, trunk 2 of its resource). The
// cursor moves over 13 x 5 cells of three pages (hiragana, katakana, letters and signs); up to
// six full-width characters are entered, the voiced and semi-voiced marks turn the last kana,
// and the end key ends. An empty name becomes "ＰＬＡＹＥＲ"; a name holding a forbidden word
// is refused with a message and the entry starts over. Every text here is Shift-JIS, two
// bytes a character.
//
// The owner feeds the time-up flag, reads the pause flag (its timer stands still while it is
// set), polls execNameEntry and takes the name when it reports 3. Inputs are the pressed edges
// of the player input word: left 0x80, right 0x100, up 0x2000, down 0x4000, decide 0x10 or
// 0x1, cancel 0x20 or 0x2.
//
// Keys of its resource: 1 the page's picture (pattern = page), 2 the cursor over the 13 x 5
// cells, 3 the letter table (a line a cell, row after row, written for the page shown), 4 to 9
// the six character slots.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

struct sDialogMsg;

// The notice of a refused name (the shared message dialog's record).
namespace rscDialogMessagesUTF8 {
extern const sDialogMsg name_entry_ngword;
}  // namespace rscDialogMessagesUTF8

class cVostNameEntry : public cRawVostEffect {
public:
  static constexpr int32_t kColumns = 13;
  static constexpr int32_t kRows = 5;
  static constexpr int32_t kMaxCharacters = 6;
  static constexpr int32_t kTextBytes = 16;
  static constexpr int32_t kFinished = 3;

  enum STATE : int32_t {
    kSTATE_START = 0,
    kSTATE_ENTRY = 10,
    kSTATE_CHECK = 20,
    kSTATE_NGWORD = 30,
    kSTATE_NGWORD_WAIT = 31,
    kSTATE_NGWORD_CLOSE = 32,
    kSTATE_CLOSE = 40,
    kSTATE_CLOSE_WAIT = 41,
    kSTATE_FINISHED = 50,
  };
  // Cell kinds of the grid (the kind string's digits).
  enum CELL : char {
    kCELL_VOICED = '6',
    kCELL_SEMI_VOICED = '7',
    kCELL_PAGE = '8',
    kCELL_END = '9',
    kCELL_BLANK = 'X',
  };

  cVostNameEntry();
  ~cVostNameEntry() override;

  using cRawVostEffect::initialize;
  // The raw start; on success module list 0 (open) at once.
  bool initialize(VelkDataInst* inst, unsigned long trunkNo, float speed) override;
  // One step of the entry, then the display refresh (every tick before the end).
  void tick(float step) override;
  void onUpdate(float step) override { cRawVostEffect::onUpdate(step); }

  // 3 once finished, else -1.
  int32_t execNameEntry() const { return slState == kSTATE_FINISHED ? kFinished : -1; }
  const char* getEnteredName() const { return szName; }
  void drawNameEntry() {}

  // The grid's tables (Shift-JIS, two bytes a cell, row after row) and their lookups.
  static const char* pageText(int32_t page);
  // The cell's two bytes of a page as one code (lead byte high).
  static uint16_t cellCode(int32_t page, int32_t column, int32_t row);
  // The kind digit of a cell ('0' to '3' plain; '6' voiced key, '7' semi-voiced key, '8' page
  // key, '9' end key, 'X' blank); on page 2 the kinds below '8' are plain, and a blank
  // character is a blank on any page.
  static char cellKind(int32_t page, int32_t column, int32_t row);
  // The class of an entered character (1 to 3, 6 to 9, else 0).
  static int32_t characterClass(uint16_t code);
  // The voiced / semi-voiced form of a character; 0 when it has none.
  static uint16_t voicedForm(uint16_t code);
  static uint16_t semiVoicedForm(uint16_t code);
  static const char* defaultName();
  // The page a page key leads to (its rows 0 and 1 of the last column), -1 for any other cell.
  static int32_t pageKeyTarget(int32_t page, int32_t column, int32_t row);

  // ---- Fields, in order ----
  const char* pDefaultName;
  int32_t slColumns = kColumns;
  int32_t slCursorX = 0;
  int32_t slCursorY = 0;
  int32_t slPage = 2;
  int32_t slShownLength = 0;
  int32_t slEnteredLength = 0;
  int32_t slLastList = 0;
  char szName[kTextBytes] = {};
  char szDisplay[kTextBytes] = {};
  int32_t slBlink[kMaxCharacters] = {};
  bool bTimeUp = false;
  bool bPause = false;
  int32_t slDeadline = -1;
  int32_t slState = kSTATE_START;
  // The page the letter table (key 3) shows; -1 until it is written.
  int32_t slTablePage = -1;

private:
  // Every field but the time-up flag back to its construction value.
  void reset();
  // The entry step; true when it reports the end.
  bool entryStep(uint32_t pressed);
  bool moveCursor(uint32_t pressed);
  void previewCell(char kind, bool moved);
  void decideCell(char kind);
  void cancelLast();
  void setDefaultName();
  void refreshDisplay();
  void showTable();
  uint16_t lastCharacter() const;
  void putCode(char* text, int32_t slot, uint16_t code) const;
  uint16_t codeAt(const char* text, int32_t slot) const;
};
