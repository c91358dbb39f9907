// The artwork of the built-in card-face bitmaps: frames, bars and block letters of a small
// 5 x 7 letter set, scaled; the Japanese, Chinese and English sets differ by their frames.
#include "game/playerdata/PrintBitmaps.h"

#include <cstring>

namespace {

// 5 x 7 block letters, one row per byte, bit 4 the leftmost dot.
struct Letter {
  char c;
  uint8_t rows[7];
};
// Bit 4 is the left column, so 0x0E (01110) lights the middle three dots of a row. The set holds
// the digits and just the capitals listed; add an entry here before drawing a new character.
constexpr Letter kLetters[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
};

// Draws into a buffer it does not own, which must hold w x h bytes. The constructor clears that
// buffer, so a second Pen on the same bitmap wipes what the first one drew.
class Pen {
public:
  Pen(uint8_t* p, int w, int h) : m_p(p), m_w(w), m_h(h) { std::memset(p, 0, static_cast<size_t>(w) * h); }
  void dot(int x, int y, uint8_t v) {
    // Boxes, frames, letters and strokes all end up here, so this one test clips whatever runs
    // over an edge instead of writing into the neighbouring bitmap.
    if (x >= 0 && x < m_w && y >= 0 && y < m_h) m_p[y * m_w + x] = v;
  }
  void box(int x, int y, int w, int h, uint8_t v) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) dot(x + i, y + j, v);
  }
  // Draws four bars that overlap at the corners. On a 96 x 40 bitmap, frame(4, 1, v) fills rows 4
  // and 35 and columns 4 and 91.
  void frame(int inset, int thickness, uint8_t v) {
    box(inset, inset, m_w - 2 * inset, thickness, v);
    box(inset, m_h - inset - thickness, m_w - 2 * inset, thickness, v);
    box(inset, inset, thickness, m_h - 2 * inset, v);
    box(m_w - inset - thickness, inset, thickness, m_h - 2 * inset, v);
  }
  // Text centred in the bitmap, each dot scale x scale.
  void text(const char* s, int scale, uint8_t v, int dy = 0) {
    const int n = static_cast<int>(std::strlen(s));
    // A letter takes 6 dots, 5 of shape and 1 of gap, and the gap after the last one is taken off.
    // "INTERIM" at scale 4 is 7 * 24 - 4 = 164 wide, so in 232 dots it starts at x = 34.
    const int w = n * 6 * scale - scale, h = 7 * scale;
    int x = (m_w - w) / 2;
    const int y = (m_h - h) / 2 + dy;
    for (const char* c = s; *c != '\0'; ++c, x += 6 * scale) {
      for (const Letter& l : kLetters) {
        // A character without an entry matches nothing here and leaves a blank cell, because x
        // moves on in the outer loop all the same.
        if (l.c != *c) continue;
        for (int r = 0; r < 7; ++r)
          for (int b = 0; b < 5; ++b)
            if ((l.rows[r] >> (4 - b)) & 1) box(x + b * scale, y + r * scale, scale, scale, v);
      }
    }
  }
  // A diagonal stroke from the top right to the bottom left.
  void strike(int thickness, uint8_t v) {
    for (int y = 0; y < m_h; ++y) {
      // On a 24 x 48 emblem x runs from 23 in row 0 to 0 in row 47. A stroke 3 thick covers x - 1
      // to x + 1, and dot() cuts what falls outside.
      const int x = m_w - 1 - y * m_w / m_h;
      box(x - thickness / 2, y, thickness, 1, v);
    }
  }

private:
  uint8_t* m_p;
  int m_w, m_h;
};

// Frames by language: 0 Japanese (double line), 1 Chinese (thick), 2 English (thin).
void languageFrame(Pen& pen, int language) {
  if (language == 0) {
    pen.frame(0, 2, 255);
    pen.frame(4, 1, 200);
  } else if (language == 1) {
    pen.frame(0, 4, 255);
  } else {
    pen.frame(1, 1, 255);
  }
}

// The pixel buffers live as long as the program, since the public tables below keep pointers into
// them. A bitmap's size stands in three places that must agree: the array here, the Pen in draw()
// and the BMP entry.
uint8_t g_class[17][88 * 40];
uint8_t g_count[3][4][96 * 40];
uint8_t g_void[3][160 * 88];
uint8_t g_interim[232 * 40];
// First index 0 for the Japanese set and 1 for the Chinese one, then 8 courses x 2 (plain, struck
// through).
uint8_t g_area[2][16][24 * 48];

// Index 0 means no class. draw() starts at 1 and leaves that bitmap blank.
const char* const kClassNames[17] = {"",   "D3", "D2", "D1", "C3", "C2", "C1", "B3", "B2",
                                     "B1", "A3", "A2", "A1", "S3", "S2", "S1", "SS"};

// Fills all the buffers in one pass. It returns a value only so that it can initialise g_drawn and
// thereby run before main().
bool draw() {
  for (int c = 1; c < 17; ++c) {
    Pen pen(g_class[c], 88, 40);
    pen.frame(0, 2, 255);
    // The field goes down before the text, which would otherwise be painted over. Its value runs
    // from 30 for class 1 to 120 for class 16, well below the 255 of the letters.
    pen.box(4, 4, 80, 32, static_cast<uint8_t>(24 + 6 * c));  // a grey field, darker up the classes
    pen.text(kClassNames[c], 4, 255);
  }
  std::memset(g_class[0], 0, sizeof g_class[0]);
  for (int language = 0; language < 3; ++language) {
    for (int n = 0; n < 4; ++n) {
      Pen pen(g_count[language][n], 96, 40);
      languageFrame(pen, language);
      const char digit[2] = {static_cast<char>('0' + n), '\0'};
      pen.text(digit, 4, 255);
      // With n = 2 the boxes at rows 8 and 17 get 255 and the one at row 26 gets 64.
      for (int k = 0; k < 3; ++k)  // the plays left as filled squares, the rest hollow
        pen.box(66 + 0 * k, 8 + 9 * k, 8, 6, static_cast<uint8_t>(k < n ? 255 : 64));
    }
    // One stamp per language, so it stands outside the loop over n. The second frame lies 8 dots
    // in, clear of the language frame, and "VOID" at scale 5 is 115 x 35 dots.
    Pen stamp(g_void[language], 160, 88);
    languageFrame(stamp, language);
    stamp.frame(8, 3, 255);
    stamp.text("VOID", 5, 255);
  }
  Pen interim(g_interim, 232, 40);
  interim.frame(0, 2, 255);
  interim.text("INTERIM", 4, 255);
  for (int language = 0; language < 2; ++language) {
    for (int course = 0; course < 8; ++course) {
      for (int struck = 0; struck < 2; ++struck) {
        // cPrintImage::setOccupiedArea computes the same index, so both must change together.
        // Course 3 struck through is entry 7 and shows the digit 4.
        Pen pen(g_area[language][2 * course + struck], 24, 48);
        pen.frame(0, language == 0 ? 1 : 2, 255);
        const char digit[2] = {static_cast<char>('1' + course), '\0'};
        pen.text(digit, 3, 255);
        // Drawn last, so that the stroke crosses the digit and the frame.
        if (struck != 0) pen.strike(3, 255);
      }
    }
  }
  return true;
}

// Runs draw() during static initialisation. Initialisers in other source files may run earlier and
// would then find the pixels still zero, so bitmaps should not be read before main().
[[maybe_unused]] const bool g_drawn = draw();

}  // namespace

#define BMP(w, h, p) \
  sGSBitmap { w, h, p }

// The entries are plain addresses, valid even before draw() has run. The extern declarations in
// the header give these const tables external linkage; without that include they would be local to
// this source file.
const sGSBitmap _class_mat_tbl[17] = {
    BMP(88, 40, g_class[0]),  BMP(88, 40, g_class[1]),  BMP(88, 40, g_class[2]),  BMP(88, 40, g_class[3]),
    BMP(88, 40, g_class[4]),  BMP(88, 40, g_class[5]),  BMP(88, 40, g_class[6]),  BMP(88, 40, g_class[7]),
    BMP(88, 40, g_class[8]),  BMP(88, 40, g_class[9]),  BMP(88, 40, g_class[10]), BMP(88, 40, g_class[11]),
    BMP(88, 40, g_class[12]), BMP(88, 40, g_class[13]), BMP(88, 40, g_class[14]), BMP(88, 40, g_class[15]),
    BMP(88, 40, g_class[16]),
};
// The first index of g_count is the language number that languageFrame() takes: 0 Japanese, 1
// Chinese, 2 English. The void stamps below follow the same numbering.
const sGSBitmap _count_mat_ja_tbl[4] = {BMP(96, 40, g_count[0][0]), BMP(96, 40, g_count[0][1]),
                                        BMP(96, 40, g_count[0][2]), BMP(96, 40, g_count[0][3])};
const sGSBitmap _count_mat_chn_tbl[4] = {BMP(96, 40, g_count[1][0]), BMP(96, 40, g_count[1][1]),
                                         BMP(96, 40, g_count[1][2]), BMP(96, 40, g_count[1][3])};
const sGSBitmap _count_mat_en_tbl[4] = {BMP(96, 40, g_count[2][0]), BMP(96, 40, g_count[2][1]),
                                        BMP(96, 40, g_count[2][2]), BMP(96, 40, g_count[2][3])};
const sGSBitmap _void_stamp_ja = BMP(160, 88, g_void[0]);
const sGSBitmap _void_stamp_chn = BMP(160, 88, g_void[1]);
const sGSBitmap _void_stamp_en = BMP(160, 88, g_void[2]);
const sGSBitmap _interim_mat = BMP(232, 40, g_interim);
// Expands to the 16 entries of one language in buffer order, so plain and struck emblems alternate
// as in g_area.
#define AREA(l)                                                                                     \
  {                                                                                                 \
    BMP(24, 48, g_area[l][0]), BMP(24, 48, g_area[l][1]), BMP(24, 48, g_area[l][2]),                \
        BMP(24, 48, g_area[l][3]), BMP(24, 48, g_area[l][4]), BMP(24, 48, g_area[l][5]),            \
        BMP(24, 48, g_area[l][6]), BMP(24, 48, g_area[l][7]), BMP(24, 48, g_area[l][8]),            \
        BMP(24, 48, g_area[l][9]), BMP(24, 48, g_area[l][10]), BMP(24, 48, g_area[l][11]),          \
        BMP(24, 48, g_area[l][12]), BMP(24, 48, g_area[l][13]), BMP(24, 48, g_area[l][14]),         \
        BMP(24, 48, g_area[l][15])                                                                  \
  }
const sGSBitmap _area_mat_ja_tbl[16] = AREA(0);
const sGSBitmap _area_mat_chn_tbl[16] = AREA(1);
