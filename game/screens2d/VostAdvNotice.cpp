/*
 * Chooses the notices the attract screens need and runs them as tickers. A frame step reads the
 * cabinet's state into a plain struct, turns it into a bit set and lets applySet open, keep or
 * close the window's effect. While the set is not empty, its texts are joined into one string,
 * measured in the effect's font, turned into scrolling markup and handed to the text module. The
 * comment window takes a shorter path: it shows a stored text as it is, for as long as its phases
 * last.
 */
#include "game/screens2d/VostAdvNotice.h"

#include <cstdio>
#include <cstring>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/math/zirn_math.h"
#include "engine/system/System.h"
#include "game/app/EventManager.h"
#include "game/app/seam/OnlineService.h"
#include "game/network/NetStatMonitor.h"
#include "game/playerdata/CardIF.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostPath.h"
#include "game/util/Config.h"
#include "game/util/System.h"
#include "game/util/Utility.h"
#include "game/vostmodules/velm_fit_draw_ex.h"

namespace rscMessagesUTF8::nscVostAdvError1 {
const sMsgOne message0 = {"本日は閉店しました。免許証は使用できません。 ", "今天已经打烊。无法使用驾照。 "};
const sMsgOne message1 = {"ただいまの時間は免許証を使用できません。 ", "现在这个时间，无法使用驾照。 "};
// Both languages must keep two long conversions in this order, because joinNotices passes the text
// to snprintf as the format, with the minutes left and then that number less 20.
const sMsgOne message2 = {"あと%2ld分で閉店時刻です。あと%2ld分で免許証の使用受付を終了します。 ",
                          "还有%2ld分就要打烊了。 还有%2ld分就不能够使用驾照了。 "};
const sMsgOne message3 = {"現在、免許証は使用できません。 ", "现在，无法使用驾照。 "};
const sMsgOne message4 = {"現在、免許証は使用できません。カードリーダライタからの応答がありません。店員をお呼びください。 ",
                          "现在，无法使用驾照。读卡器无响应，请向店员求助。 "};
const sMsgOne message5 = {"現在、免許証の新規発行・更新はできません。店員に免許証の補充をお申し付けください。 ",
                          "现在，无法进行驾照的发行$u[00B7]更新。请要求店员补充驾照。 "};
}  // namespace rscMessagesUTF8::nscVostAdvError1

namespace rscMessagesUTF8::nscVostAdvError2 {
const sMsgOne message0 = {"現在、走り屋イベントモードのプレイ、および免許証の更新はできません。 ",
                          "现在，无法进行车手活动模式，以及驾照的更新。 "};
const sMsgOne message1 = {"現在、走り屋イベントモードはプレイできません。 ", "现在，无法进行车手活动模式。 "};
const sMsgOne message2 = {"現在、走り屋イベントモードはプレイできません。 ", "现在，无法进行车手活动模式。 "};
const sMsgOne message3 = {"現在、イベント時間外のため、走り屋イベントモードはプレイできません。 ",
                          "现在，由于还未到活动时间，因此无法进行车手活动模式。 "};
const sMsgOne message4 = {"現在、店内対戦モードはプレイできません。 ", "现在，无法进行店内对战模式。 "};
}  // namespace rscMessagesUTF8::nscVostAdvError2

namespace {

namespace e1 = rscMessagesUTF8::nscVostAdvError1;
namespace e2 = rscMessagesUTF8::nscVostAdvError2;
// The index is the bit number that cardNoticeSet gives out, so the order is fixed; entry 2 is the
// one step names as the format.
const sMsgOne* const kCardTable[] = {&e1::message0, &e1::message1, &e1::message2,
                                     &e1::message3, &e1::message4, &e1::message5};
// Indexed by the bits of onlineNoticeSet; none of these texts is a format.
const sMsgOne* const kOnlineTable[] = {&e2::message0, &e2::message1, &e2::message2, &e2::message3, &e2::message4};

const char kNoticePath[] = "A150_message_windows_m";
const char kCommentPath[] = "A000_common_msg";

// Phase 11 is left out although its neighbours show notices. The card notices vanish there
// altogether, while the online set can still hold bit 4.
bool showsPhase(long phase) { return phase > 0 && phase != 11; }

// Appends text to out (size bytes) as far as it goes.
void append(char* out, uint32_t size, const char* text) {
  const size_t used = std::strlen(out);
  // Stops when only the terminator still fits, which also keeps the subtraction below from
  // reaching zero or wrapping round.
  if (used + 1 >= size) return;
  std::snprintf(out + used, size - used, "%s", text);
}

// The opening, changing and closing rule of both notice windows: false when the step ends.
bool applySet(cVostEffect* effect, long trunk, uint32_t set, uint32_t& shown) {
  // An unchanged set goes on to the text work only if it has something to show; an unchanged 0
  // ends the step.
  if (set == shown) return set != 0;
  if (set == 0) {
    if (effect->bInitialized) effect->destroy();
    shown = 0;
    return false;
  }
  // Going from one non-empty set to another, such as 2 to 4, keeps the running effect and only
  // swaps its list; initialize is for a closed window.
  if (!effect->bInitialized) {
    effect->initialize(trunk);
  } else {
    effect->swapMomlist(0, 0, 0, 1);
  }
  shown = set;
  return true;
}

// Counts 1 a frame in Japanese and 2 otherwise. Neither notice window sets the counter back on
// closing, so a reopened ticker goes on from the old count.
void advanceScroll(int32_t& scroll) { scroll += isLanguageJapanese() ? 1 : 2; }

}  // namespace

namespace vostadv {

// Only the out-of-stock text can stand beside a closing-time text. With 25 minutes left and no
// blank cards the result is bits 5 and 2, 0x24; with 31 minutes or more no time bit is set.
uint32_t cardNoticeSet(long phase, long minutesLeft, const sCardState& state) {
  if (!showsPhase(phase)) return 0;
  uint32_t timeBit = 0;
  if (minutesLeft <= 0) {
    timeBit = 1u << 0;
  } else if (minutesLeft <= 20) {
    timeBit = 1u << 1;
  } else if (minutesLeft <= 30) {
    // Only 21 to 30 minutes get here, so the second number of this text, the minutes less 20, runs
    // from 1 to 10 and is never zero or negative.
    timeBit = 1u << 2;
  }
  // A unit that is off hides the no-answer text, and both of these returns drop the time bit
  // worked out above.
  if (!state.bUnitOn) return 1u << 3;
  if (!state.bAlive) return 1u << 4;
  if (state.bOutOfStock) return (1u << 5) | timeBit;
  return timeBit;
}

// The chain sets at most one of bits 0 to 3, the first fault in the order network, match server,
// event server, entry hours. Bit 4 is decided apart from it.
uint32_t onlineNoticeSet(long phase, const sOnlineState& s) {
  uint32_t set = 0;
  const bool ready = s.bLinkUp && !s.bErrorLatched && s.bStoreNetUp;
  const bool online = ready && s.bAuthorized && s.bDBAlive;
  if (showsPhase(phase)) {
    if (online && s.bMatchAlive && s.bEventAlive) {
      if (s.slEntriable == cEventManager::kENTRY_CLOSED) set |= 1u << 3;
    } else if (online && s.bMatchAlive) {
      set |= 1u << 2;
    } else if (online) {
      set |= 1u << 1;
    } else {
      set |= 1u << 0;
    }
  }
  // Stands outside the phase test, so a cabinet without its pairing shows this text in phase 0 and
  // phase 11 too.
  if (s.bInStoreLink && !(ready && s.bPaired)) set |= 1u << 4;
  // Outside Japan only bits 2 and 4 can remain: an offline cabinet with unpaired in-store linking
  // goes from 0x11 to 0x10, and without the linking to an empty set, which closes the window.
  if (!s.bJapan) set &= ~((1u << 0) | (1u << 1) | (1u << 3));
  return set;
}

sCardState readCardState() {
  sCardState state;
  const cConfig* config = cSystem::getConfig();
  // Without a configuration the unit counts as switched on; if the card interface is missing as
  // well, it then counts as silent and bit 4 results.
  state.bUnitOn = config == nullptr || config->bUseCardRW;
  cCardIF* card = Card();
  state.bAlive = card != nullptr && card->isCardIFAlive();
  state.bOutOfStock = card != nullptr && card->isOutOfStock();
  return state;
}

sOnlineState readOnlineState() {
  sOnlineState s;
  // Without a monitor the struct's false defaults stay, which onlineNoticeSet reads as not ready.
  if (const cNetStatMonitor* monitor = cNetStatMonitor::getInstance()) {
    s.bLinkUp = monitor->isEthernetLinkUp();
    s.bErrorLatched = monitor->isNetworkErrorPending();
    s.bStoreNetUp = monitor->isStoreNetworkLinked();
    s.bAuthorized = monitor->isOstravAuthorized();
    s.bDBAlive = monitor->isDBServerAlive();
    s.bMatchAlive = monitor->isMatchServerAlive();
    s.bEventAlive = monitor->isEventServerAlive();
    s.bPaired = monitor->bStoreMatchReady;
  }
  if (cEventManager* events = cEventManager::getInstance()) s.slEntriable = events->checkEventEntriable();
  const cConfig* config = cSystem::getConfig();
  s.bInStoreLink = config != nullptr && config->bJoinStoreNetwork;
  s.bJapan = isRegionJapan();
  return s;
}

// With set 0x24, 25 minutes and formattedBit 2, the result is message 2 with the numbers 25 and 5,
// two spaces, message 5 and two more spaces. Text beyond size is cut off without notice.
void joinNotices(const sMsgOne* const* table, uint32_t count, uint32_t set, long minutesLeft, bool chinese, char* out,
                 uint32_t size, int32_t formattedBit) {
  if (size == 0) return;
  out[0] = '\0';
  uint32_t texts = 0;
  for (uint32_t bit = 0; bit < count; ++bit) {
    if ((set & (1u << bit)) == 0) continue;
    if (texts++ > 0) append(out, size, "  ");
    const char* text = table[bit]->pick(chinese);
    // Only this text is used as a format; the others go through append, where a percent sign stays
    // an ordinary character.
    if (static_cast<int32_t>(bit) == formattedBit) {
      char formatted[kJoinedSize];
      std::snprintf(formatted, sizeof formatted, text, minutesLeft, minutesLeft - 20);
      append(out, size, formatted);
    } else {
      append(out, size, text);
    }
  }
  if (texts >= 2) append(out, size, "  ");
}

namespace {
bool fontMeasure(_sFiTFont* font, const char* text, int32_t* width, bool chinese) {
  return getFitStringSize(font, text, width, nullptr, true, chinese);
}
// Never null, since setMeasure puts the font's measure in place of a null, so measure can call it
// unchecked.
MeasureFn g_measure = &fontMeasure;
}  // namespace

void setMeasure(MeasureFn fn) { g_measure = fn != nullptr ? fn : &fontMeasure; }

bool measure(_sFiTFont* font, const char* text, int32_t* width, bool chinese) {
  return g_measure(font, text, width, chinese);
}

_velmFiTDrawEx* noticeTextModule(const cVostEffect* effect) {
  if (effect == nullptr) return nullptr;
  // The lookup asks for the module id as well as key 1, and the cast relies on that.
  return static_cast<_velmFiTDrawEx*>(effect->findMom(1, _velmFiTDrawEx::kId));
}

void clipToBand(_velmFiTDrawEx* module, int32_t left, int32_t right) {
  if (module == nullptr || module->getFont() == nullptr) return;
  // The unsigned sizes are made signed first because the left edge goes negative: on a 1280-pixel
  // screen the band from 14 to 454 becomes -626 to -186.
  const int32_t w = static_cast<int32_t>(_sSystem::ulWindowSizeX);
  const int32_t h = static_cast<int32_t>(_sSystem::ulWindowSizeY);
  // The font clips a glyph at its layout position plus the text's translation, the screen's
  // coordinates centred on the middle, and with the layout's y, which grows downwards: the top
  // is the smaller y, or every glyph counts as outside. The band clips across only: its text
  // leaf stands in the band, translated up to half the screen, and adding the translation to a
  // y that grows downwards reaches past the screen's half height, where a glyph would be cut.
  const _sSerial::_sRect rect{left - w / 2, -h, right - w / 2, h};
  module->getFont()->setClipRect(&rect);
}

}  // namespace vostadv

// ---- Comment window ----

cVostAdvComment::cVostAdvComment() : pEffect(new cVostEffect(VOST_GAMEPATH(kCommentPath))) {}

cVostAdvComment::~cVostAdvComment() {
  pEffect->destroy();
  delete pEffect;
}

bool cVostAdvComment::isOpen() const { return pEffect->bInitialized; }

// The text is copied, so the caller may reuse its buffer. After a null the next calc finds an
// empty text and closes the window.
void cVostAdvComment::setComment(int column, char* text) {
  slColumn = column;
  if (text == nullptr) {
    std::memset(strComment, 0, sizeof strComment);
    return;
  }
  std::snprintf(strComment, sizeof strComment, "%s", text);
}

void cVostAdvComment::calc(long phase) {
  // Unlike the notices, the comment also shows in phase 11.
  if (strComment[0] != '\0' && phase >= 10 && phase <= 14) {
    if (!pEffect->bInitialized) pEffect->initialize(0L);
    // Text and column are set again each frame, so a new setComment shows at the next step without
    // reopening the window.
    pEffect->setFitTextEx(1, strComment, true);
    pEffect->setTransMatrixSoftCol(2, slColumn);
  } else if (pEffect->bInitialized) {
    pEffect->destroy();
  }
}

// ---- Card notices ----

cVostAdvError1::cVostAdvError1() : pEffect(new cVostEffect(VOST_GAMEPATH(kNoticePath))) {}

cVostAdvError1::~cVostAdvError1() {
  pEffect->destroy();
  delete pEffect;
}

bool cVostAdvError1::isOpen() const { return pEffect->bInitialized; }

void cVostAdvError1::calc(long phase, long elapsedMs, long minutesLeft) {
  (void)elapsedMs;
  step(phase, minutesLeft, vostadv::readCardState());
}

void cVostAdvError1::step(long phase, long minutesLeft, const vostadv::sCardState& state) {
  const uint32_t set = vostadv::cardNoticeSet(phase, minutesLeft, state);
  if (!applySet(pEffect, kTrunk, set, ulShown)) return;
  const bool chinese = vostIsChinese();
  // Joined and measured every frame, because the minutes can change while the set does not: from
  // 25 to 24 bit 2 stays, but both numbers differ.
  vostadv::joinNotices(kCardTable, 6, ulShown, minutesLeft, chinese, strJoined, sizeof strJoined, 2);
  advanceScroll(slScroll);
  strOutput[0] = '\0';
  _velmFiTDrawEx* module = vostadv::noticeTextModule(pEffect);
  if (module == nullptr) return;
  module->bSnap = false;
  int32_t width = 0;
  // If measuring fails, strOutput stays empty and the window shows no text for this frame.
  if (vostadv::measure(module->getFont(), strJoined, &width, chinese)) {
    makeScrollStringForFiT(module->getFont(), strJoined, strOutput, sizeof strOutput, width,
                           vostadv::kNoticeBandWidth, slScroll, 0, 1);
    vostadv::clipToBand(module, vostadv::kNoticeBandLeft, vostadv::kNoticeBandLeft + vostadv::kNoticeBandWidth);
  }
  pEffect->setFitTextEx(1, strOutput, true);
}

// ---- Online notices ----

cVostAdvError2::cVostAdvError2() : pEffect(new cVostEffect(VOST_GAMEPATH(kNoticePath))) {}

cVostAdvError2::~cVostAdvError2() {
  pEffect->destroy();
  delete pEffect;
}

bool cVostAdvError2::isOpen() const { return pEffect->bInitialized; }

void cVostAdvError2::calc(long phase) { step(phase, vostadv::readOnlineState()); }

void cVostAdvError2::step(long phase, const vostadv::sOnlineState& state) {
  const uint32_t set = vostadv::onlineNoticeSet(phase, state);
  // Must be taken before applySet, which overwrites ulShown with the new set.
  const bool changed = set != ulShown;
  if (!applySet(pEffect, kTrunk, set, ulShown)) return;
  const bool chinese = vostIsChinese();
  // These texts hold no numbers, so joining once per change of the set is enough; -1 marks the
  // width as not yet measured.
  if (changed) {
    vostadv::joinNotices(kOnlineTable, 5, ulShown, 0, chinese, strJoined, sizeof strJoined);
    slWidth = -1;
  }
  advanceScroll(slScroll);
  strOutput[0] = '\0';
  _velmFiTDrawEx* module = vostadv::noticeTextModule(pEffect);
  if (module == nullptr) return;
  module->bSnap = false;
  // A failed measure leaves -1 and is tried again next frame, with an empty text until it
  // succeeds.
  if (slWidth == -1) {
    int32_t width = 0;
    if (vostadv::measure(module->getFont(), strJoined, &width, chinese)) slWidth = width;
  }
  if (slWidth != -1) {
    makeScrollStringForFiT(module->getFont(), strJoined, strOutput, sizeof strOutput, slWidth,
                           vostadv::kNoticeBandWidth, slScroll, 0, 1);
  }
  vostadv::clipToBand(module, vostadv::kNoticeBandLeft, vostadv::kNoticeBandLeft + vostadv::kNoticeBandWidth);
  pEffect->setFitTextEx(1, strOutput, true);
}
