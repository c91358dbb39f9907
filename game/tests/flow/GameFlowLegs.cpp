// Further legs of the game's flow end to end, on the driver of GameFlowDriver.h: the attract
// loop's whole cycle, the operator's test menu across restarts with its bookkeeping, and the
// developer menu behind its setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/tests/flow/GameFlowDriver.h"
#include "game/tests/flow/GoldenFrame.h"

using namespace gameflowtest;

namespace {

// The test menu's text on the debug-text overlay: 8 x 16 pixel cells, the page's title in the
// cell row 0 at (600, 56), the page's rows below it.
constexpr int kMenuX = 600;
constexpr int kMenuY = 56;
constexpr int kCellW = 8;
constexpr int kCellH = 16;
constexpr int kMenuColumns = 48;
constexpr int kMenuRows = 22;

// One cell's ink as a string of '#' and '.', to compare glyphs.
std::string cellInk(Display* display, Window window, int column, int row) {
  std::string ink(kCellW * kCellH, '.');
  const int x0 = kMenuX + column * kCellW;
  const int y0 = kMenuY + row * kCellH;
  gametest::eachPixel(display, window, x0, y0, x0 + kCellW, y0 + kCellH, [&](int x, int y, uint32_t p) {
    if (((p >> 16) & 0xFF) >= 128 || ((p >> 8) & 0xFF) >= 128 || (p & 0xFF) >= 128) {
      ink[static_cast<size_t>((y - y0) * kCellW + (x - x0))] = '#';
    }
  });
  return ink;
}
bool cellBlank(const std::string& ink) { return ink.find('#') == std::string::npos; }

// The ink of cells [column, column + count) of a row.
std::string cellsInk(Display* display, Window window, int column, int row, int count) {
  std::string ink;
  for (int c = column; c < column + count; ++c) ink += cellInk(display, window, c, row);
  return ink;
}

// The length of a row's text in cells: one after its last inked cell.
int rowLength(Display* display, Window window, int row) {
  int length = 0;
  for (int c = 0; c < kMenuColumns; ++c) {
    if (!cellBlank(cellInk(display, window, c, row))) length = c + 1;
  }
  return length;
}

// The lengths of the titles, which tell the pages apart.
constexpr int kMainTitle = 14;         // "GAME TEST MODE"
constexpr int kAssignmentsTitle = 16;  // "GAME ASSIGNMENTS"
constexpr int kBookkeepingTitle = 15;  // "BOOKKEEPING 1/3"

// The main menu's rows: the cursor starts on EXIT.
constexpr int kMainExitRow = 14;
constexpr int kGameAssignmentsRow = 6;
constexpr int kBookkeepingRow = 11;
// The game assignments page: ADVERTISE SOUND in row 2, its value from cell 31; EXIT in row 13.
constexpr int kAdvertiseRow = 2;
constexpr int kAdvertiseValue = 31;
constexpr int kValueCells = 8;
constexpr int kAssignmentsExitRow = 13;
// The bookkeeping's coin page: "COIN 1" in row 2, "COIN 2" in row 3, "TOTAL COINS" in row 4,
// each count right-aligned to cell 37; the digit of the label "COIN n" is cell 5.
constexpr int kCoin1Row = 2;
constexpr int kCoin2Row = 3;
constexpr int kTotalCoinsRow = 4;
constexpr int kCountLast = 37;
constexpr int kLabelDigit = 5;
// The golden frames' text rectangles: the game assignments page from its title to the row of
// ADVERTISE SOUND with its value, and the coin page from its title to TOTAL COINS with the counts.
constexpr gametest::Rect kAssignmentsText{kMenuX, kMenuY, kMenuX + 40 * kCellW, kMenuY + (kAdvertiseRow + 1) * kCellH};
constexpr gametest::Rect kCoinPageText{kMenuX, kMenuY, kMenuX + 40 * kCellW, kMenuY + (kTotalCoinsRow + 1) * kCellH};

// The operator at the test menu. Under load a short key press can fall between two of the
// program's frames and go unseen, so every step is a goal read from the screen (the cursor's row,
// the page's title, a value), with the button pressed again until the screen shows it.
class TestMenu {
public:
  TestMenu(Display* display, Window& window, const std::function<void(KeySym)>& tap)
      : display_(display), window_(window), tap_(tap) {}

  // Waits for the page with the title of `length` cells, drawn and steady; on the main menu's
  // first showing the cursor's arrow (on EXIT) is taken as the reference for cursorRow.
  bool waitForPage(int length, int seconds) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::string last;
    while (Clock::now() < until) {
      if (window_ != 0) {
        XSync(display_, False);
        const std::string now = screen();
        if (rowLength(display_, window_, 0) == length && now == last) {
          // The main menu's first showing waits for its arrow too.
          if (!arrow_.empty() || length != kMainTitle) return true;
          const std::string arrow = cells(0, kMainExitRow, 1);
          if (!cellBlank(arrow)) {
            arrow_ = arrow;
            return true;
          }
        }
        last = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ADD_FAILURE() << "no test menu page with a title of " << length << " cells in " << seconds << " s (title "
                  << (window_ != 0 ? rowLength(display_, window_, 0) : -1) << " cells)";
    return false;
  }

  // The service button until the cursor stands on `row`.
  bool cursorTo(int row) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      if (cursorRow() == row) return true;
      press(XK_F10);
    }
    ADD_FAILURE() << "the cursor did not reach row " << row << " (row " << cursorRow() << ")";
    return false;
  }
  // The test button until the page with the title of `length` cells shows.
  bool enter(int length) {
    for (int attempt = 0; attempt < 12; ++attempt) {
      press(XK_F9);
      // A page may settle only a moment after the screen first held still: its title is looked
      // for up to 2 s before the next press (which, on the main menu, would enter the row under
      // the cursor and start the round again).
      const auto until = Clock::now() + std::chrono::seconds(2);
      while (Clock::now() < until) {
        XSync(display_, False);
        if (rowLength(display_, window_, 0) == length) return waitForPage(length, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    ADD_FAILURE() << "the test button did not lead to the page with a title of " << length << " cells";
    return false;
  }
  // The test button until the cells differ from what they were.
  bool changeCells(int column, int row, int count) {
    const std::string before = cells(column, row, count);
    for (int attempt = 0; attempt < 12; ++attempt) {
      press(XK_F9);
      if (cells(column, row, count) != before) return true;
    }
    ADD_FAILURE() << "the test button did not change row " << row;
    return false;
  }

  std::string cells(int column, int row, int count) const { return cellsInk(display_, window_, column, row, count); }

private:
  // The menu's whole area, a byte a pixel.
  std::string screen() const {
    std::string ink;
    gametest::eachPixel(display_, window_, kMenuX, kMenuY, kMenuX + kMenuColumns * kCellW, kMenuY + kMenuRows * kCellH,
                        [&](int, int, uint32_t p) { ink += (p & 0x808080) != 0 ? '#' : '.'; });
    return ink;
  }
  // The row whose first cell shows the cursor's arrow; -1 without one.
  int cursorRow() const {
    XSync(display_, False);
    for (int r = 1; r < kMenuRows; ++r) {
      if (!arrow_.empty() && cells(0, r, 1) == arrow_) return r;
    }
    return -1;
  }
  // One press, then up to 8 s for the screen to change and settle (a press seen only after the
  // wait would take the menu a step further: the goals above allow for that).
  void press(KeySym key) {
    const std::string before = screen();
    tap_(key);
    const auto until = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < until) {
      XSync(display_, False);
      std::string last = screen();
      if (last != before) {
        for (int i = 0; i < 40; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          const std::string now = screen();
          if (now == last) return;
          last = now;
        }
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  Display* display_;
  Window& window_;
  std::function<void(KeySym)> tap_;
  std::string arrow_;
};

// The attract loop's credit line, a byte a pixel: its label (the rectangle expectAttractDrawn
// reads), then the credits and the coins towards the next one ("1/2"), which change with every
// coin the program counts; left of the blinking coin prompt.
std::string creditLine(Display* display, Window window) {
  XSync(display, False);
  std::string ink;
  gametest::eachPixel(display, window, 48, 700, 480, 744,
                      [&](int, int, uint32_t p) { ink += (p & 0x808080) != 0 ? '#' : '.'; });
  return ink;
}

// The bookkeeping's play page (2/3): "NUMBER OF GAMES" in row 2, its count right-aligned to cell
// 44; the story's "NUMBER OF KOUDOU" in row 5, its first plays right-aligned to cell 32 and its
// continues to cell 44; "NUMBER OF CARD SELL" and "NUMBER OF CARD PLAY" in rows 10 and 11, their
// counts to cell 44. The title "BOOKKEEPING n/m" has its page digit in cell 12 and the page
// count (3) in cell 14.
constexpr int kGamesRow = 2;
constexpr int kStoryPlaysRow = 5;
constexpr int kCardsSoldRow = 10;
constexpr int kCardsPlayedRow = 11;
constexpr int kPlayCountLast = 44;
constexpr int kFirstPlayLast = 32;
constexpr int kTitlePageCount = 14;

}  // namespace

// The operator's test menu after whole sessions of the game: a guest play paid with two coins and
// played through (the story's race to its time-up and the after-game steps), then one coin more in
// the attract loop; the test switch hands over to the test mode. There a setting is changed and
// the bookkeeping counts exactly those coins (3: in slot 1 and in the total) and the one play (one
// game, a first play of the story, no continue); after the test mode's EXIT and a restart the
// setting shows as it was left.
TEST_F(GameFlowEndToEnd, TheTestMenuKeepsASettingAcrossARestartAndCountsTheCoinsBefore) {
  // The session's race lasts 8 s: the rival table is read at the program's start, so the program
  // the fixture started is stopped at once and started again on the shortened table, with the
  // cabinet's memory as the data tree wrote it (whatever the stopped start-up wrote is gone).
  {
    kill(program_, SIGKILL);
    waitpid(program_, nullptr, 0);
    program_ = -1;
    const fs::path made = fs::path(VANTOR_DATATREE_MADE_DIR) / "cabinet-state";
    const fs::path state = fs::path(run_) / "cabinet-state";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(state)) {
      if (entry.path().filename() != "cardunit") fs::remove_all(entry.path(), error);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(made)) {
      if (entry.path().filename() == "cardunit") continue;
      fs::copy(entry.path(), state / entry.path().filename(), fs::copy_options::recursive, error);
      ASSERT_FALSE(error) << "restoring " << entry.path() << ": " << error.message();
    }
    fs::remove_all(fs::path(run_) / "boot", error);
    fs::remove(log_, error);
    shortenStoryRaces(run_, 8);
    if (HasFatalFailure()) return;
    from_ = 0;
    window = 0;
    startProgram();
  }
  bootToAttract();
  if (HasFatalFailure()) return;
  // Coins one at a time, each seen before the next is dropped, so that the count is exact however
  // loaded the machine (a tap can fall between two frames): the tap again until `seen` says the
  // program took it.
  const auto dropACoin = [&](const std::function<bool()>& seen, const char* what) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      tap(XK_F12);
      const auto until = Clock::now() + std::chrono::seconds(8 * kSlowBuild);
      while (Clock::now() < until) {
        if (seen()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    ADD_FAILURE() << what << " was not seen; flow log:\n" << logText();
    return false;
  };
  const auto creditChanged = [&] {
    const std::string before = creditLine(display, window);
    return [&, before] {
      const std::string now = creditLine(display, window);
      return now != before && std::count(now.begin(), now.end(), '#') >= 40;
    };
  };
  // The play's two coins: the first changes the credit line, the second too or starts the game.
  ASSERT_TRUE(dropACoin(creditChanged(), "the first coin"));
  {
    const std::function<bool()> changed = creditChanged();
    ASSERT_TRUE(dropACoin([&] { return logged("regist Game") || changed(); }, "the second coin"));
  }
  ASSERT_TRUE(await({"regist Game", "end Advertise 1", "regist GameEntry", "regist UserEntry"}, 40));
  // The guest play: no card (START at the insert screen), the new card declined, the car and the
  // mode shown first (the story), the rival shown first, its race to the time-up, the after-game
  // steps; the attract loop again.
  ASSERT_TRUE(await({"regist CreateCard", "end UserEntry 2"}, 60, [&] { tap(XK_Return); }));
  ASSERT_TRUE(await({"regist CarSelect", "end CreateCard 1"}, 60, [&] { tap(XK_Return); }));
  ASSERT_TRUE(await({"end CarSelect 0", "regist GameModeSelect", "end GameEntry 0"}, 90, [&] { tap(XK_Return); }));
  ASSERT_TRUE(await({"regist StoryMode", "regist RivalSelect"}, 90, [&] { tap(XK_Return); }));
  // (The story's load has taken over two minutes on a machine loaded past its cores.)
  ASSERT_TRUE(await({"regist StoryRace"}, 240, [&] { tap(XK_Return); }, std::chrono::milliseconds(500)));
  ASSERT_TRUE(await({"regist GameAfter", "regist Advertise", "end Game 1"}, 180, [&] { tap(XK_Return); }));
  expectAttractDrawn();
  // One coin more in the attract loop: counted, not played.
  ASSERT_TRUE(dropACoin(creditChanged(), "the coin after the session"));
  handOverToTestMode();
  if (HasFatalFailure()) return;

  const std::string eeprom = run_ + "/cabinet-state/eeprom.bin";
  const std::string eepromBefore = fileBytes(eeprom);
  TestMenu menu(display, window, [&](KeySym key) { tap(key); });
  restartProgram({"-t"});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(await({"regist Startup", "regist Testmode"}, 60));
  ASSERT_TRUE(findProgramWindow());
  ASSERT_TRUE(menu.waitForPage(kMainTitle, 60));

  // GAME ASSIGNMENTS (the service button moves the cursor, the test button enters), ADVERTISE
  // SOUND toggled by the test button, then EXIT, which stores the page.
  ASSERT_TRUE(menu.cursorTo(kGameAssignmentsRow));
  ASSERT_TRUE(menu.enter(kAssignmentsTitle));
  const std::string valueBefore = menu.cells(kAdvertiseValue, kAdvertiseRow, kValueCells);
  ASSERT_TRUE(menu.cursorTo(kAdvertiseRow));
  ASSERT_TRUE(menu.changeCells(kAdvertiseValue, kAdvertiseRow, kValueCells));
  const std::string valueChanged = menu.cells(kAdvertiseValue, kAdvertiseRow, kValueCells);
  // The page with the changed value: its title, the rows above ADVERTISE SOUND and the row with
  // the cursor and the new value.
  gametest::expectGoldenFrame(display, window, "test-menu-assignments", {}, {kAssignmentsText}, true, {},
                              30 * kSlowBuild);
  ASSERT_TRUE(menu.cursorTo(kAssignmentsExitRow));
  ASSERT_TRUE(menu.enter(kMainTitle));
  EXPECT_NE(fileBytes(eeprom), eepromBefore) << "the changed page was not stored";

  // BOOKKEEPING: the coin page counts the three coins, in slot 1 and in the total (each count a
  // single digit read against the title's page count "3"); slot 2 counts none ("0", unlike the
  // label digits "1" and "2").
  ASSERT_TRUE(menu.cursorTo(kBookkeepingRow));
  ASSERT_TRUE(menu.enter(kBookkeepingTitle));
  // The coin page: its title and the coin rows down to the total.
  gametest::expectGoldenFrame(display, window, "test-menu-bookkeeping", {}, {kCoinPageText}, true, {},
                              30 * kSlowBuild);
  const std::string one = menu.cells(kLabelDigit, kCoin1Row, 1);
  const std::string two = menu.cells(kLabelDigit, kCoin2Row, 1);
  const std::string three = menu.cells(kTitlePageCount, 0, 1);
  ASSERT_FALSE(cellBlank(one));
  ASSERT_FALSE(cellBlank(three));
  ASSERT_NE(one, two);
  ASSERT_NE(three, one);
  ASSERT_NE(three, two);
  EXPECT_EQ(menu.cells(kCountLast, kCoin1Row, 1), three) << "COIN 1 does not count 3";
  EXPECT_TRUE(cellBlank(menu.cells(kCountLast - 1, kCoin1Row, 1))) << "COIN 1 counts more than 9";
  EXPECT_EQ(menu.cells(kCountLast, kTotalCoinsRow, 1), three) << "TOTAL COINS does not count 3";
  EXPECT_TRUE(cellBlank(menu.cells(kCountLast - 1, kTotalCoinsRow, 1)));
  const std::string zero = menu.cells(kCountLast, kCoin2Row, 1);
  EXPECT_FALSE(cellBlank(zero));
  EXPECT_TRUE(zero != one && zero != two && zero != three) << "COIN 2 counts a coin it never had";
  EXPECT_TRUE(cellBlank(menu.cells(kCountLast - 1, kCoin2Row, 1)));

  // The play page, the next with the test button (its title differs from the coin page's in the
  // page digit): one game, one first play of the story and no continue.
  ASSERT_TRUE(menu.changeCells(0, 0, kBookkeepingTitle));
  ASSERT_TRUE(menu.waitForPage(kBookkeepingTitle, 10));
  EXPECT_EQ(menu.cells(12, 0, 1), two) << "the test button did not lead to the play page";
  EXPECT_EQ(menu.cells(kPlayCountLast, kGamesRow, 1), one) << "NUMBER OF GAMES does not count the one play";
  EXPECT_TRUE(cellBlank(menu.cells(kPlayCountLast - 1, kGamesRow, 1)));
  EXPECT_EQ(menu.cells(kFirstPlayLast, kStoryPlaysRow, 1), one) << "the story's first plays do not count the play";
  EXPECT_TRUE(cellBlank(menu.cells(kFirstPlayLast - 1, kStoryPlaysRow, 1)));
  EXPECT_EQ(menu.cells(kPlayCountLast, kStoryPlaysRow, 1), zero) << "the story counts a continue never played";
  // The guest play bought no card and played none.
  EXPECT_EQ(menu.cells(kPlayCountLast, kCardsSoldRow, 1), zero) << "NUMBER OF CARD SELL counts a card never sold";
  EXPECT_EQ(menu.cells(kPlayCountLast, kCardsPlayedRow, 1), zero) << "NUMBER OF CARD PLAY counts a guest play";

  // The pages go by with the test button, back to the main menu, whose EXIT ends the test mode.
  ASSERT_TRUE(menu.enter(kMainTitle));
  ASSERT_TRUE(menu.cursorTo(kMainExitRow));
  for (int attempt = 0; attempt < 4 && running(); ++attempt) {
    tap(XK_F9);
    exitStatus(10);
  }
  EXPECT_EQ(exitStatus(20), kHandOverStatus) << "the test mode's EXIT did not end it; output:\n" << output();

  // Restarted: the page shows the setting as it was left.
  restartProgram({"-t"});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(await({"regist Startup", "regist Testmode"}, 60));
  ASSERT_TRUE(findProgramWindow());
  ASSERT_TRUE(menu.waitForPage(kMainTitle, 60));
  ASSERT_TRUE(menu.cursorTo(kGameAssignmentsRow));
  ASSERT_TRUE(menu.enter(kAssignmentsTitle));
  EXPECT_EQ(menu.cells(kAdvertiseValue, kAdvertiseRow, kValueCells), valueChanged)
      << "ADVERTISE SOUND is not as it was left";
  EXPECT_NE(valueChanged, valueBefore);
}

namespace {

// The attract screens' area: below the news ticker, above the version plate and the foot (the
// credit line and the coin prompt), which every screen shares.
constexpr int kScreenTop = 60;
constexpr int kScreenBottom = 600;
// The news ticker over the attract screens and the online notices' ticker under their credit
// line, which scroll, and the coin prompt of their foot, which blinks; the title's name and its
// PRESS START.
constexpr gametest::Rect kNewsTicker{0, 0, 480, 48};
constexpr gametest::Rect kOnlineTicker{0, 732, 480, 768};
constexpr gametest::Rect kAttractCoinPrompt{512, 652, 848, 676};
constexpr gametest::Rect kTitleText{560, 256, 800, 352};

// The area, one byte a pixel (near-white or not).
std::string screenFrame(Display* display, Window window) {
  XSync(display, False);
  std::string frame;
  frame.reserve(1360 * (kScreenBottom - kScreenTop));
  gametest::eachPixel(display, window, 0, kScreenTop, 1360, kScreenBottom, [&](int, int, uint32_t p) {
    const bool white = ((p >> 16) & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && (p & 0xFF) >= 200;
    frame += white ? '#' : '.';
  });
  return frame;
}
// Each attract screen draws at least this many near-white pixels there (the least of them, the
// service's logo, some 1500; nothing drawn, none).
constexpr int kDrawnInk = 1000;

}  // namespace

// The attract loop before any coin: the makers' and service logos, the notices, the movie (a
// fresh cabinet's first pass; later passes alternate with the ghost replay), the title and the
// ranking board, each drawn; then the loop begins its next pass. The developer menu stays out of
// a cabinet's run.
TEST_F(GameFlowEndToEnd, TheAttractLoopCyclesItsScreensBeforeTheCoin) {
  int answers = 0;
  ASSERT_TRUE(await({"regist Startup", "regist Initialize", "regist Advertise"}, 180,
                    [&] { tap((answers++ % 2) == 0 ? XK_Return : XK_Shift_L); }));
  // The title holds still while it stands (but for the news ticker and the blinking coin
  // prompt): its golden frame, with its name and PRESS START as text. (The ranking board cross-fades
  // its tables all the time it stands.)
  struct Screen {
    const char* line;
    const char* what;
    const char* golden = nullptr;
  };
  const Screen screens[] = {
      {"regist TorvLogo", "the maker's logo"},
      {"regist seqLogo", "the service's logo"},
      {"regist seqLogo", "the middleware logo"},
      {"regist seqLogo", "the font notice"},
      {"regist seqLogo", "the traffic rules"},
      {"regist GameAdvertise", "the movie"},
      {"regist GameTitle", "the title", "attract-title"},
      {"regist Ranking", "the ranking board"},
  };
  std::string previous;
  for (size_t i = 0; i < std::size(screens); ++i) {
    const Screen& s = screens[i];
    ASSERT_TRUE(await({s.line}, 60)) << s.what;
    // Drawn while it stands: white over the screen, in a frame unlike the screen's before (which
    // may stand a frame or two after the next one is registered). A screen loads its pictures
    // first, on a loaded machine for seconds: it is read until it shows, the next screen comes,
    // or 30 s pass.
    const std::string next = i + 1 < std::size(screens) ? screens[i + 1].line : "end Ranking 0";
    int ink = 0;
    std::string frame;
    const auto until = Clock::now() + std::chrono::seconds(30 * kSlowBuild);
    while (Clock::now() < until) {
      frame = screenFrame(display, window);
      ink = static_cast<int>(std::count(frame.begin(), frame.end(), '#'));
      if ((ink >= kDrawnInk && frame != previous) || logged(next)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("%s: %d white pixels\n", s.what, ink);
    EXPECT_GE(ink, kDrawnInk) << s.what << " shows nothing";
    EXPECT_TRUE(frame != previous) << s.what << " looks as the screen before it";
    previous = frame;
    if (s.golden != nullptr) {
      gametest::expectGoldenFrame(display, window, s.golden, {kNewsTicker, kOnlineTicker, kAttractCoinPrompt}, {kTitleText}, true,
                                  [&] { return logged(next); }, 30 * kSlowBuild);
    }
  }
  ASSERT_TRUE(await({"end Ranking 0", "regist Advertise", "end Advertise 0", "regist TorvLogo"}, 60));
  expectAttractDrawn();
  for (const std::string& line : log()) {
    EXPECT_EQ(line.rfind("regist cSequence [", 0), std::string::npos) << "a developer's sequence in a cabinet run";
  }
}

namespace {

class GameFlowEndToEndDeveloper : public GameFlowEndToEnd {
protected:
  void SetUp() override {
    setenv("VANTOR_DEVELOPER_MENU", "1", 1);
    GameFlowEndToEnd::SetUp();
  }
  void TearDown() override {
    GameFlowEndToEnd::TearDown();
    unsetenv("VANTOR_DEVELOPER_MENU");
  }
};

// The developer menu's rows on the debug-text overlay: 8 x 16 cells from cell (3, 3), the first
// at (24, 56).
constexpr int kDevMenuRows = 17;
constexpr int kDevMenuX = 24;
constexpr int kDevMenuY = 56;

}  // namespace

// With its setting the developer menu stands where the attract loop would begin: its rows on the
// overlay, the cursor's row in yellow, no attract loop until it is left (Escape); then the attract
// loop begins. (The cabinet's run without the setting: the attract leg above.)
TEST_F(GameFlowEndToEndDeveloper, TheDeveloperMenuStandsBeforeTheAttractLoopOnlyWithItsSetting) {
  // The developer's sequences have no names of their own: "regist cSequence [<address>]".
  const auto unnamed = [](const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
      if (line.rfind("regist cSequence [", 0) == 0) names.push_back(line.substr(7));
    }
    return names;
  };
  // The boot's prompts answered until the menu is in: a START it saw would start its first row.
  int answers = 0;
  ASSERT_TRUE(await({"regist Startup", "regist Initialize", "end Initialize 1"}, 180, [&] {
    if (unnamed(log()).empty()) tap((answers++ % 2) == 0 ? XK_Return : XK_Shift_L);
  }));
  // The menu: the first such sequence, in place of the attract loop. (A START of the boot's
  // that came late may have started a row's tool after it: the Escapes below end that first.)
  const std::vector<std::string> sequences = unnamed(log());
  ASSERT_FALSE(sequences.empty()) << "no developer menu; flow log:\n" << logText();
  const std::string menu = sequences.front();
  int rows = 0;
  int yellow = 0;
  const auto until = Clock::now() + std::chrono::seconds(20 * kSlowBuild);
  while (rows < kDevMenuRows && Clock::now() < until) {
    XSync(display, False);
    rows = 0;
    for (int r = 0; r < kDevMenuRows; ++r) {
      const int y = kDevMenuY + r * kCellH;
      int lit = 0;
      gametest::eachPixel(display, window, kDevMenuX, y, kDevMenuX + 30 * kCellW, y + kCellH,
                          [&](int, int, uint32_t p) { lit += (p & 0x808080) != 0 ? 1 : 0; });
      rows += lit > 20 ? 1 : 0;
    }
    yellow = 0;
    gametest::eachPixel(display, window, kDevMenuX, kDevMenuY, kDevMenuX + 30 * kCellW, kDevMenuY + kCellH,
                        [&](int, int, uint32_t p) {
                          if (((p >> 16) & 0xFF) >= 160 && ((p >> 8) & 0xFF) >= 160 && (p & 0xFF) < 96) ++yellow;
                        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(rows, kDevMenuRows) << "the developer menu's rows do not show";
  EXPECT_GT(yellow, 20) << "no cursor row in yellow";
  EXPECT_EQ(findInOrder(log(), {"regist Advertise"}, 0, nullptr), -1) << "the attract loop runs beside the menu";
  // The menu's page: the first rows (the cursor's in yellow) as text, the whole window.
  gametest::expectGoldenFrame(display, window, "developer-menu", {},
                              {{kDevMenuX, kDevMenuY, kDevMenuX + 30 * kCellW, kDevMenuY + 4 * kCellH}}, true, {},
                              30 * kSlowBuild);
  // Left: the attract loop begins. (Escape every 3 s: a tool that a late START started ends at
  // the first, the menu at the next.)
  ASSERT_TRUE(await(
      {"regist Advertise", "end " + menu + " 1"}, 30, [&] { tap(XK_Escape); }, std::chrono::milliseconds(3000)));
  expectAttractDrawn();
}
