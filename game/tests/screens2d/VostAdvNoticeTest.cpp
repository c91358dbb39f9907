// The attract loop's notice windows: the card and online notice sets over the cabinet's
// states and phases, the joined texts, and the windows' opening, replaying and scrolling on
// the data tree's A150 and A000 resources.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/screens2d/VostAdvNotice.h"
#include "game/screens2d/VostEffect.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/util/System.h"
#include "game/vostmodules/velm_fit_draw_ex.h"

namespace vostlayer_test {
namespace {

using vostadv::sCardState;
using vostadv::sOnlineState;

// Covers the order in which the states win: a unit switched off hides all the rest, a silent one
// hides the time and stock notices, and only an empty stock is added to the time notice. For
// example 25 minutes with an empty stock gives bits 2 and 5, while 25 minutes with a silent unit
// gives bit 4 alone.
TEST(VostAdvNoticeSets, CardNoticesByMinutesUnitStateAndPhase) {
  // The three values are unit on, alive and out of stock, in the order the failure message prints
  // them.
  const sCardState off{false, true, false};
  const sCardState silent{true, false, false};
  const sCardState empty{true, true, true};
  const sCardState fine{true, true, false};
  struct Case {
    long minutes;
    sCardState state;
    long phase;
    uint32_t set;
  };
  const Case cases[] = {
      // A working unit: the time bit alone.
      {0, fine, 10, 1u << 0}, {10, fine, 10, 1u << 1}, {15, fine, 12, 1u << 1},
      {25, fine, 12, 1u << 2}, {31, fine, 12, 0},
      // Switched off: bit 3 alone, the time notice dropped.
      {10, off, 12, 1u << 3}, {31, off, 12, 1u << 3}, {0, off, 10, 1u << 3},
      // Silent: bit 4 alone.
      {25, silent, 12, 1u << 4}, {31, silent, 12, 1u << 4},
      // Out of stock: bit 5 with the time bit.
      {15, empty, 12, (1u << 1) | (1u << 5)}, {25, empty, 12, (1u << 2) | (1u << 5)}, {31, empty, 12, 1u << 5},
      // Phases 0 and 11 show nothing whatever the state.
      {0, fine, 0, 0}, {10, off, 11, 0}, {15, empty, 11, 0}, {25, silent, 0, 0}, {0, fine, -3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vostadv::cardNoticeSet(c.phase, c.minutes, c.state), c.set)
        << "minutes " << c.minutes << " phase " << c.phase << " unit " << c.state.bUnitOn << c.state.bAlive
        << c.state.bOutOfStock;
  }
}

// Each state is a copy of a good one with one thing changed, so a wrong bit points to the field
// that caused it. An slEntriable of 0 means entry is open; 1 raises bit 3.
TEST(VostAdvNoticeSets, OnlineNoticesByMonitorPhaseAndRegion) {
  sOnlineState online;
  online.bLinkUp = online.bStoreNetUp = online.bAuthorized = online.bDBAlive = true;
  online.bMatchAlive = online.bEventAlive = true;
  online.slEntriable = 0;
  sOnlineState closed = online;
  closed.slEntriable = 1;
  sOnlineState noEvent = online;
  noEvent.bEventAlive = false;
  sOnlineState noMatch = online;
  noMatch.bMatchAlive = false;
  sOnlineState latched = online;
  latched.bErrorLatched = true;
  sOnlineState unlinked = online;
  unlinked.bInStoreLink = true;
  sOnlineState paired = unlinked;
  paired.bPaired = true;
  // Starts from the latched error and adds an unpaired in-store link, which would give bits 0 and
  // 4 in Japan. Abroad bit 0 is taken out and bit 4 is left.
  sOnlineState abroad = latched;
  abroad.bJapan = false;
  abroad.bInStoreLink = true;
  sOnlineState abroadEvent = noEvent;
  abroadEvent.bJapan = false;
  sOnlineState abroadClosed = closed;
  abroadClosed.bJapan = false;
  struct Case {
    const char* name;
    sOnlineState state;
    long phase;
    uint32_t set;
  };
  const Case cases[] = {
      {"all up", online, 12, 0},
      {"outside the entry hours", closed, 12, 1u << 3},
      {"event server down", noEvent, 12, 1u << 2},
      {"match server down", noMatch, 12, 1u << 1},
      {"error latched", latched, 12, 1u << 0},
      {"nothing", sOnlineState{}, 10, 1u << 0},
      {"in-store link unpaired", unlinked, 12, 1u << 4},
      {"in-store link paired", paired, 12, 0},
      {"phase 11 keeps bit 4 only", unlinked, 11, 1u << 4},
      {"phase 11 of a broken network", latched, 11, 0},
      {"phase 0", noMatch, 0, 0},
      {"abroad: bits 0 and 3 go, 4 stays", abroad, 12, 1u << 4},
      {"abroad: bit 2 stays", abroadEvent, 12, 1u << 2},
      {"abroad: bit 3 goes", abroadClosed, 12, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vostadv::onlineNoticeSet(c.phase, c.state), c.set) << c.name;
}

// The index is the notice's bit number, so bit 5 of a set picks message5. The order of this table
// must follow the bits that cardNoticeSet returns.
const sMsgOne* const kCard[] = {
    &rscMessagesUTF8::nscVostAdvError1::message0, &rscMessagesUTF8::nscVostAdvError1::message1,
    &rscMessagesUTF8::nscVostAdvError1::message2, &rscMessagesUTF8::nscVostAdvError1::message3,
    &rscMessagesUTF8::nscVostAdvError1::message4, &rscMessagesUTF8::nscVostAdvError1::message5,
};

TEST(VostAdvNoticeSets, JoinedTextsFormatTheMinutesAndSeparateByTwoSpaces) {
  char out[vostadv::kJoinedSize];
  // The minutes appear twice: 25 as given, and the time left for the licence, 5, padded to two
  // places with a space. The flag after the minutes chooses the Chinese text.
  vostadv::joinNotices(kCard, 6, 1u << 2, 25, false, out, sizeof out, 2);
  EXPECT_STREQ(out, "あと25分で閉店時刻です。あと 5分で免許証の使用受付を終了します。 ") << "one text: no trailing spaces";
  vostadv::joinNotices(kCard, 6, 1u << 2, 25, true, out, sizeof out, 2);
  EXPECT_STREQ(out, "还有25分就要打烊了。 还有 5分就不能够使用驾照了。 ");

  // With two notices each one is followed by two spaces, the last one too, so that the text can
  // run round without its end touching its beginning. A single notice gets none.
  vostadv::joinNotices(kCard, 6, (1u << 1) | (1u << 5), 15, false, out, sizeof out, 2);
  const std::string expected = std::string(rscMessagesUTF8::nscVostAdvError1::message1.japanese) + "  " +
                               rscMessagesUTF8::nscVostAdvError1::message5.japanese + "  ";
  EXPECT_EQ(std::string(out), expected);

  // A small buffer stays terminated inside its size.
  char tiny[8];
  // The fill leaves no zero byte in the buffer, so a length below 8 can only come from a
  // terminator that joinNotices wrote.
  std::memset(tiny, 'x', sizeof tiny);
  vostadv::joinNotices(kCard, 6, (1u << 1) | (1u << 5), 15, false, tiny, sizeof tiny, 2);
  EXPECT_LT(std::strlen(tiny), sizeof tiny);
}

// A measure of g_pixels pixels a byte: the ticker's arithmetic without a font.
int32_t g_pixels = 10;
bool pixelsPerByte(_sFiTFont*, const char* text, int32_t* width, bool) {
  *width = static_cast<int32_t>(std::strlen(text)) * g_pixels;
  return true;
}

class VostAdvNoticeWindows : public VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    system_ = std::make_unique<cSystem>();
    cSystem::_pInstance = system_.get();
    system_->Config.bChinese = false;
    system_->Config.nLanguage = 0;
    system_->Config.nRegion = 0;
    system_->Config.bUseCardRW = true;
    system_->Config.bJoinStoreNetwork = false;
    // A test changes the scale, so it is set back for each one.
    g_pixels = 10;
    vostadv::setMeasure(&pixelsPerByte);
  }
  void TearDown() override {
    vostadv::setMeasure(nullptr);
    cSystem::_pInstance = nullptr;
    system_.reset();
    VostLayerFixture::TearDown();
  }
  std::unique_ptr<cSystem> system_;
};

TEST_F(VostAdvNoticeWindows, CardWindowOpensReplaysWithoutResettingTheScrollAndCloses) {
  cVostAdvError1 window;
  const sCardState fine{true, true, false};
  // At 31 minutes with a working unit the set is empty. A closed window doesn't count its scroll
  // either, which is why it still reads 0.
  window.step(12, 31, fine);
  EXPECT_FALSE(window.isOpen()) << "nothing to say";
  EXPECT_EQ(window.slScroll, 0);

  window.step(12, 25, fine);
  ASSERT_TRUE(window.isOpen());
  EXPECT_EQ(window.pEffect->slEffectTrunkNo, 0);
  EXPECT_EQ(window.ulShown, 1u << 2);
  EXPECT_EQ(window.slScroll, 1) << "one pixel a frame in Japanese";
  EXPECT_NE(std::strstr(window.strJoined, "あと25分"), nullptr);
  ASSERT_NE(vostadv::noticeTextModule(window.pEffect), nullptr);
  EXPECT_FALSE(vostadv::noticeTextModule(window.pEffect)->bSnap);
  EXPECT_NE(std::strstr(window.strOutput, "$t["), nullptr) << "the scrolling markup";
  frame();

  // The same set: no replay; the minutes stay current.
  window.pEffect->ulSwapSecond = 77;
  window.step(12, 24, fine);
  EXPECT_EQ(window.pEffect->ulSwapSecond, 77u);
  EXPECT_NE(std::strstr(window.strJoined, "あと24分"), nullptr);

  // A change while open replays list 0 and keeps the scroll.
  const int32_t before = window.slScroll;
  window.step(12, 15, sCardState{true, true, true});
  EXPECT_EQ(window.pEffect->ulSwapSecond, 0u) << "list 0 replayed";
  EXPECT_EQ(window.ulShown, (1u << 1) | (1u << 5));
  EXPECT_EQ(window.slScroll, before + 1);

  // Phase 11 closes it; the scroll runs on through the next opening.
  window.step(11, 15, fine);
  EXPECT_FALSE(window.isOpen());
  EXPECT_EQ(window.ulShown, 0u);
  system_->Config.nLanguage = 1;
  window.step(12, 15, fine);
  EXPECT_TRUE(window.isOpen());
  // The replay above brought the scroll to before + 1, the closed frame added nothing, and this
  // frame adds 2.
  EXPECT_EQ(window.slScroll, before + 3) << "two pixels a frame in another language";
}

TEST_F(VostAdvNoticeWindows, OnlineWindowOpensOnTrunkTwoAndMeasuresOncePerSet) {
  cVostAdvError2 window;
  // The default state has the network down. Phase 12 turns that into bit 0, while phase 11 lets
  // only bit 4 through, so the same state gives two different sets below.
  sOnlineState state;
  state.bInStoreLink = true;
  // At 2 pixels a byte the text is narrower than the band, which selects the standing form of the
  // markup.
  g_pixels = 2;
  window.step(11, state);
  ASSERT_TRUE(window.isOpen()) << "bit 4 shows in phase 11 too";
  EXPECT_EQ(window.pEffect->slEffectTrunkNo, 2);
  EXPECT_EQ(window.ulShown, 1u << 4);
  EXPECT_EQ(window.slWidth, static_cast<int32_t>(std::strlen(window.strJoined)) * 2);
  EXPECT_STREQ(window.strJoined, rscMessagesUTF8::nscVostAdvError2::message4.japanese);

  // A joined text narrower than the band stands still; the scroll still counts.
  EXPECT_NE(std::strstr(window.strOutput, "$t[0:1]"), nullptr) << window.strOutput;
  // The set is still the same in the next step, so the width stays at 2 pixels a byte. A text is
  // measured only when its set changes; the step to phase 12 adds bit 0 and brings the new scale
  // in.
  g_pixels = 10;
  window.step(11, state);
  EXPECT_EQ(window.slWidth, static_cast<int32_t>(std::strlen(window.strJoined)) * 2) << "kept until the set changes";
  window.step(12, state);
  EXPECT_EQ(window.ulShown, (1u << 0) | (1u << 4));
  const std::string two = std::string(rscMessagesUTF8::nscVostAdvError2::message0.japanese) + "  " +
                          rscMessagesUTF8::nscVostAdvError2::message4.japanese + "  ";
  EXPECT_EQ(std::string(window.strJoined), two);
  // Wider than 440 pixels: it enters at the band's right edge and moves left.
  ASSERT_GT(window.slWidth, vostadv::kNoticeBandWidth);
  // The offset is the band's width less the scroll, so a scroll of 3 would give $t[437:1].
  // Searching backwards from position 0 tests only whether the output begins with this text.
  const std::string expected = "$t[" + std::to_string(440 - window.slScroll) + ":1]";
  EXPECT_EQ(std::string(window.strOutput).rfind(expected, 0), 0u) << window.strOutput;

  state.bInStoreLink = false;
  state.bJapan = false;
  window.step(12, state);
  EXPECT_FALSE(window.isOpen()) << "abroad bit 0 goes: nothing left";
}

// The window needs both a text and a phase from 10 to 14. Phases 9 and 15 are tried with a text
// set, so there only the phase can keep it shut; the empty comment is tried in good phases for the
// opposite reason.
TEST_F(VostAdvNoticeWindows, CommentWindowOpensOnlyWithATextInPhasesTenToFourteen) {
  cVostAdvComment comment;
  for (long phase : {0L, 10L, 12L, 14L}) {
    comment.calc(phase);
    EXPECT_FALSE(comment.isOpen()) << "an empty comment, phase " << phase;
  }
  char text[400];
  std::memset(text, 'a', sizeof text);
  text[sizeof text - 1] = '\0';
  comment.setComment(3, text);
  // The 399 letters are cut to 255 bytes with the terminator behind them.
  EXPECT_EQ(std::strlen(comment.strComment), 255u);
  comment.calc(9);
  EXPECT_FALSE(comment.isOpen());
  comment.calc(10);
  EXPECT_TRUE(comment.isOpen());
  comment.calc(15);
  EXPECT_FALSE(comment.isOpen());
  // A null text clears the comment, so the window stays shut in phase 12 as well.
  comment.setComment(1, nullptr);
  EXPECT_EQ(comment.strComment[0], '\0');
  comment.calc(12);
  EXPECT_FALSE(comment.isOpen());
}

}  // namespace
}  // namespace vostlayer_test
