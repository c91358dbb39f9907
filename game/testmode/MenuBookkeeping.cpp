// The bookkeeping series and its three pages.
#include "game/testmode/MenuBookkeeping.h"

#include "cabinet/ArcadeManager.h"
#include "game/util/BookKeeping.h"

#include <iterator>

namespace {

// Shows the cabinet's counters as text on three pages that the series owns and numbers. Each page
// hands its base a fixed table of captions and pointers to text buffers, and its fill formats the
// current counters into those buffers, so a cell index must mean the same in the table and in
// fill. The coin page reads the platform's credit bookkeeping, the other two the game's
// bookkeeping record. The buffers are file-level, so two instances of one page would share them.
constexpr int kSlots = 26;
// A shortest time with this value is shown as 0 instead of as a huge time.
constexpr uint32_t kNoPlay = 0xFFFFFFFFu;

// Page 1.
char g_coinValue[9][TCL_BOOKKEEPING_PAGE::kValueSize];
// A null value pointer makes a row of caption only. Coins 3 and 4 differ by the false in their
// third field, but fill formats their cells all the same.
const TCL_BOOKKEEPING_ROW kCoinRows[] = {
    {"COIN 1              ", g_coinValue[0]},
    {"COIN 2              ", g_coinValue[1]},
    {"COIN 3              ", g_coinValue[2], false},
    {"COIN 4              ", g_coinValue[3], false},
    {"TOTAL COINS         ", g_coinValue[4]},
    {" ", nullptr},
    {"COIN CREDITS        ", g_coinValue[5]},
    {"SERVICE CREDITS     ", g_coinValue[6]},
    {"TOTAL CREDITS       ", g_coinValue[7]},
};

// Page 2.
char g_playValue[11][TCL_BOOKKEEPING_PAGE::kValueSize];
// A value cell has the number of its row in this table, so the rows without a value leave gaps:
// cells 1, 2 and 7 belong to no row.
const TCL_BOOKKEEPING_ROW kPlayRows[] = {
    {"NUMBER OF GAMES        ", g_playValue[0]},
    {" ", nullptr},
    {"                       FIRST PLAY /  CONTINUE", nullptr},
    {"NUMBER OF KOUDOU       ", g_playValue[3]},
    {"NUMBER OF TIME ATTACK  ", g_playValue[4]},
    {"NUMBER OF IN-SHOP VS   ", g_playValue[5]},
    {"NUMBER OF EVENT        ", g_playValue[6]},
    {" ", nullptr},
    {"NUMBER OF CARD SELL    ", g_playValue[8]},
    {"NUMBER OF CARD PLAY    ", g_playValue[9]},
    {"NUMBER OF CAR ADDITION ", g_playValue[10]},
};

// Page 3.
constexpr int kHistoRows = 20;
// Cells 0 to 4 hold the totals and the play lengths, the rest the histogram: its row n is cell 5 +
// n, so 4M00S, row 6, is in cell 11.
char g_timeValue[5 + kHistoRows][TCL_BOOKKEEPING_PAGE::kValueSize];
const TCL_BOOKKEEPING_ROW kTimeRows[] = {
    {"TOTAL TIME             ", g_timeValue[0]},
    {"PLAY  TIME             ", g_timeValue[1]},
    {" AVERAGE  PLAY TIME    ", g_timeValue[2]},
    {" LONGEST  PLAY TIME    ", g_timeValue[3]},
    {" SHORTEST PLAY TIME    ", g_timeValue[4]},
    {" ", nullptr},
    {"PLAY TIME HISTOGRAM", nullptr},
    {" ", nullptr},
    {" 0M00S - 0M59S          ", g_timeValue[5]},
    {" 1M00S - 1M59S          ", g_timeValue[6]},
    {" 2M00S - 2M29S          ", g_timeValue[7]},
    {" 2M30S - 2M59S          ", g_timeValue[8]},
    {" 3M00S - 3M29S          ", g_timeValue[9]},
    {" 3M30S - 3M59S          ", g_timeValue[10]},
    {" 4M00S - 4M29S          ", g_timeValue[11]},
    {" 4M30S - 4M59S          ", g_timeValue[12]},
    {" 5M00S - 5M29S          ", g_timeValue[13]},
    {" 5M30S - 5M59S          ", g_timeValue[14]},
    {" 6M00S - 6M29S          ", g_timeValue[15]},
    {" 6M30S - 6M59S          ", g_timeValue[16]},
    {" 7M00S - 7M29S          ", g_timeValue[17]},
    {" 7M30S - 7M59S          ", g_timeValue[18]},
    {" 8M00S - 8M29S          ", g_timeValue[19]},
    {" 8M30S - 8M59S          ", g_timeValue[20]},
    {" 9M00S - 9M29S          ", g_timeValue[21]},
    {" 9M30S - 9M59S          ", g_timeValue[22]},
    {"10M00S -10M29S          ", g_timeValue[23]},
    {"OVER    10M30S          ", g_timeValue[24]},
};
// The histogram cells each row adds up: [first, last].
constexpr int kHistoCells[kHistoRows][2] = {{0, 1},   {2, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},
                                            {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15},
                                            {16, 16}, {17, 17}, {18, 18}, {19, 19}, {20, 20}, {21, 31}};

}  // namespace

TCL_MENU_BOOKKEEPING_ORVO::TCL_MENU_BOOKKEEPING_ORVO() {
  int slot = 0;
  m_pPages[slot++] = new TCL_MENU_BOOKKEEPING_COIN_ORVO(this);
  m_pPages[slot++] = new TCL_MENU_BOOKKEEPING_PLAYNUM_ORVO(this);
  m_pPages[slot++] = new TCL_MENU_BOOKKEEPING_PLAYTIME_ORVO(this);
  // Page numbers start at 1 and follow the order of creation. The cast needs each page here to be
  // a TCL_BOOKKEEPING_PAGE. The play time page has to stay last, as it alone carries the exit
  // guide.
  for (int i = 0; i < slot; ++i) {
    AddPageMenu(m_pPages[i]);
    static_cast<TCL_BOOKKEEPING_PAGE*>(m_pPages[i])->SetPageNumber(i + 1);
  }
}

TCL_MENU_BOOKKEEPING_ORVO::~TCL_MENU_BOOKKEEPING_ORVO() {
  for (int i = kPageSlots - 1; i >= 0; --i) delete m_pPages[i];
}

void TCL_MENU_BOOKKEEPING_ORVO::OnTick(uint32_t flags) { TCL_GENERAL_CONTINUOUS_MENU::OnTick(flags); }
void TCL_MENU_BOOKKEEPING_ORVO::OnExit() { TCL_GENERAL_CONTINUOUS_MENU::OnExit(); }

TCL_MENU_BOOKKEEPING_COIN_ORVO::TCL_MENU_BOOKKEEPING_COIN_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, kCoinRows, static_cast<int>(std::size(kCoinRows)), kSlots, kGuideContinue) {}

void TCL_MENU_BOOKKEEPING_COIN_ORVO::fill() {
  const AM_CREDIT_BOOKKEEPING& b = arcade::_sArcadeManager::_arcadeContext.creditBookkeeping;
  // The order must match the cells named in kCoinRows: value 4 is the coin total, value 7 the
  // credit total.
  const uint32_t values[8] = {b.coin[0],   b.coin[1],      b.coin[2],         b.coin[3],
                              b.totalCoin, b.coinCredit, b.serviceCredit, b.totalCredit};
  for (int i = 0; i < 8; ++i) countText(g_coinValue[i], values[i], "%18s");
}

TCL_MENU_BOOKKEEPING_PLAYNUM_ORVO::TCL_MENU_BOOKKEEPING_PLAYNUM_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, kPlayRows, static_cast<int>(std::size(kPlayRows)), kSlots, kGuideContinue) {}

void TCL_MENU_BOOKKEEPING_PLAYNUM_ORVO::fill() {
  const cBookKeeping& k = bookKeeping();
  countText(g_playValue[0], k.getPlayTotalCount(), "%22s");
  // KOUDOU, time attack, in-shop battle and event; network battles have no row.
  const int32_t modes[4] = {0, 1, 3, 4};
  // The mode numbers skip 2 but the cells do not, so mode 3 lands in cell 5. Only the low 16 bits
  // of each count are shown: 65536 would read as 0.
  for (int i = 0; i < 4; ++i) {
    countPairText(g_playValue[3 + i], k.getGameModePlayed(modes[i]) & 0xFFFFu,
                  k.getGameModeContinued(modes[i]) & 0xFFFFu, "%10s /%10s");
  }
  countText(g_playValue[8], k.getCardIssued() & 0xFFFFu, "%22s");
  countText(g_playValue[9], k.getCardPlayed() & 0xFFFFu, "%22s");
  uint32_t added = 0;
  // The number of added cars is summed over 32 car-type slots; a slot whose call returns false
  // adds nothing.
  for (int32_t slot = 0; slot < 32; ++slot) {
    uint32_t sum = 0, noCard = 0, useCard = 0, addition = 0;
    if (k.getChooseCarType(slot, &sum, &noCard, &useCard, &addition)) added += addition;
  }
  countText(g_playValue[10], added, "%22s");
}

// kSlots here is the class's own 32, which hides the file's 26. This table has 28 rows and would
// not fit in 26.
TCL_MENU_BOOKKEEPING_PLAYTIME_ORVO::TCL_MENU_BOOKKEEPING_PLAYTIME_ORVO(TCL_GENERAL_CONTINUOUS_MENU* owner)
    : TCL_BOOKKEEPING_PAGE(owner, kTimeRows, static_cast<int>(std::size(kTimeRows)), kSlots, kGuideExit) {}

void TCL_MENU_BOOKKEEPING_PLAYTIME_ORVO::fill() {
  const cBookKeeping& k = bookKeeping();
  timeDHMSText(g_timeValue[0], k.getTimeTotal(), "%18s");
  timeDHMSText(g_timeValue[1], k.getPlayTimeTotal(), "%18s");
  const uint32_t plays = k.getPlayTotalCount();
  // The test keeps a record without plays from dividing by zero. The division drops the remainder:
  // 5400 over 30 plays gives 180.
  timeMSText(g_timeValue[2], plays != 0 ? k.getPlayTimeTotal() / plays : 0, "%18s");
  timeMSText(g_timeValue[3], k.getTimeLongest(), "%18s");
  const uint32_t shortest = k.getTimeShortest();
  timeMSText(g_timeValue[4], shortest == kNoPlay ? 0 : shortest, "%18s");
  // Each histogram row adds up an inclusive range of 30-second cells. Row 0 takes cells 0 and 1
  // for its full minute, row 2 only cell 4 (from 4 * 30 = 120 seconds), and the last row cells 21
  // to 31. Each cell is cut to 16 bits, so the sum cannot overflow.
  for (int row = 0; row < kHistoRows; ++row) {
    uint32_t sum = 0;
    for (int cell = kHistoCells[row][0]; cell <= kHistoCells[row][1]; ++cell) {
      sum += k.getTimeHistoTotal(cell) & 0xFFFFu;
    }
    countText(g_timeValue[5 + row], sum, "%18s");
  }
}
