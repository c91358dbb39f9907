// The attract loop's notice windows: the comment window (cVostAdvComment), the card notices
// (cVostAdvError1) and the online notices (cVostAdvError2). Each owns one screen effect, opens
// by itself when it has something to say, runs its text as a ticker through a 440-pixel band
// at the top left and closes when nothing is to be said or the phase forbids it. The attract
// sequence steps them once a frame with its phase number (11 the rating screen; 10 to 14 the
// title, rating, event ranking, time-attack ranking and live race screens). Main thread only.
#pragma once

#include <cstdint>

#include "game/screens2d/VostMsg.h"

class cVostEffect;
class _velmFiTDrawEx;
class _sFiTFont;

namespace rscMessagesUTF8::nscVostAdvError1 {
extern const sMsgOne message0;  // the close time has passed
extern const sMsgOne message1;  // 1 to 20 minutes left
extern const sMsgOne message2;  // 21 to 30 minutes left ("%2ld" the minutes, then the minutes less 20)
extern const sMsgOne message3;  // the card unit is switched off
extern const sMsgOne message4;  // the card unit does not answer
extern const sMsgOne message5;  // out of blank cards
}  // namespace rscMessagesUTF8::nscVostAdvError1

namespace rscMessagesUTF8::nscVostAdvError2 {
extern const sMsgOne message0;  // not ready for online play
extern const sMsgOne message1;  // the match server is not reachable
extern const sMsgOne message2;  // the event server is not reachable
extern const sMsgOne message3;  // outside the event's daily entry hours
extern const sMsgOne message4;  // in-store linking without a paired link
}  // namespace rscMessagesUTF8::nscVostAdvError2

namespace vostadv {
// The ticker band of the notice windows: 440 pixels from 14 pixels off the screen's left edge.
inline constexpr int32_t kNoticeBandLeft = 14;
inline constexpr int32_t kNoticeBandWidth = 440;
inline constexpr uint32_t kJoinedSize = 512;
// The scrolling markup around a joined text: makeScrollStringForFiT writes its text and 64
// bytes more, so the output has that room (a 512-byte output would overflow on a long text).
inline constexpr uint32_t kOutputSize = kJoinedSize + 64;

// What the card notices depend on.
struct sCardState {
  bool bUnitOn = true;      // the cabinet's card-unit setting
  bool bAlive = true;       // the card unit answers
  bool bOutOfStock = false;
};
// What the online notices depend on.
struct sOnlineState {
  bool bLinkUp = false;
  bool bErrorLatched = false;
  bool bStoreNetUp = false;
  bool bAuthorized = false;
  bool bDBAlive = false;
  bool bMatchAlive = false;
  bool bEventAlive = false;
  bool bPaired = false;         // the store LAN has paired with the other cabinets
  int32_t slEntriable = 0;      // cEventManager::checkEventEntriable
  bool bInStoreLink = false;    // the cabinet is set up for in-store linking
  bool bJapan = true;
};

// The notice sets (bit n = message n) for a phase.
uint32_t cardNoticeSet(long phase, long minutesLeft, const sCardState& state);
uint32_t onlineNoticeSet(long phase, const sOnlineState& state);
// The cabinet's current states (settings, Card(), the network status monitor, the event
// manager); what is missing reads as switched off, silent or not ready.
sCardState readCardState();
sOnlineState readOnlineState();

// The texts of the set's bits in rising order, two spaces between, two more after two or more
// texts, into out (size bytes, always terminated). The text of bit formattedBit (-1: none) is a
// format of two values: minutesLeft, then minutesLeft - 20.
void joinNotices(const sMsgOne* const* table, uint32_t count, uint32_t set, long minutesLeft, bool chinese, char* out,
                 uint32_t size, int32_t formattedBit = -1);

// Measures a UTF-8 text in the module's font (getFitStringSize); tests of the tickers install a
// measure of their own (null puts the font's back).
using MeasureFn = bool (*)(_sFiTFont* font, const char* text, int32_t* width, bool chinese);
void setMeasure(MeasureFn measure);
bool measure(_sFiTFont* font, const char* text, int32_t* width, bool chinese);

// The FiT text module keyed 1 of the effect when it is one (null otherwise).
_velmFiTDrawEx* noticeTextModule(const cVostEffect* effect);
// The window's band as the font's clip rectangle, in coordinates centred on the screen.
void clipToBand(_velmFiTDrawEx* module, int32_t left, int32_t right);
}  // namespace vostadv

class cVostAdvComment {
public:
  static constexpr uint32_t kCommentSize = 256;
  cVostAdvComment();
  virtual ~cVostAdvComment();
  cVostAdvComment(const cVostAdvComment&) = delete;
  cVostAdvComment& operator=(const cVostAdvComment&) = delete;

  // The column and the text (at most 255 bytes kept; null clears it).
  void setComment(int column, char* text);
  void calc(long phase);
  bool isOpen() const;

  cVostEffect* pEffect = nullptr;
  int32_t slColumn = 1;
  char strComment[kCommentSize] = {};
};

class cVostAdvError1 {
public:
  static constexpr long kTrunk = 0;
  cVostAdvError1();
  virtual ~cVostAdvError1();
  cVostAdvError1(const cVostAdvError1&) = delete;
  cVostAdvError1& operator=(const cVostAdvError1&) = delete;

  // One step: the phase, the attract sequence's elapsed milliseconds (unused) and the minutes
  // till the close time (0 to 31).
  void calc(long phase, long elapsedMs, long minutesLeft);
  // The step on given states (calc reads the cabinet's).
  void step(long phase, long minutesLeft, const vostadv::sCardState& state);
  bool isOpen() const;

  cVostEffect* pEffect = nullptr;
  int32_t slScroll = 0;
  uint32_t ulShown = 0;
  char strJoined[vostadv::kJoinedSize] = {};
  char strOutput[vostadv::kOutputSize] = {};
};

class cVostAdvError2 {
public:
  static constexpr long kTrunk = 2;
  cVostAdvError2();
  virtual ~cVostAdvError2();
  cVostAdvError2(const cVostAdvError2&) = delete;
  cVostAdvError2& operator=(const cVostAdvError2&) = delete;

  void calc(long phase);
  void step(long phase, const vostadv::sOnlineState& state);
  bool isOpen() const;

  cVostEffect* pEffect = nullptr;
  int32_t slScroll = 0;
  uint32_t ulShown = 0;
  char strJoined[vostadv::kJoinedSize] = {};
  int32_t slWidth = -1;
  char strOutput[vostadv::kOutputSize] = {};
};
